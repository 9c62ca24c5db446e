/*
 * Tests the collection of main windows and the application object through which it is reached. The
 * collection's entries watch each window's form, so the tests free a form to stand for a closing
 * window, then look at live counts and at snapshots taken earlier. The application tests build and
 * destroy instances in a chosen order, since the global getters answer according to which instance
 * is alive.
 */
#include "commands/main_form_collection.h"

#include <gtest/gtest.h>

#include <memory>

#include "commands/shared_main_core_test_support.h"
#include "commands/test_main_core.h"
#include "commands/window_roles.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

class MainFormCollectionTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  MainFormCollectionImpl collection;
  // Destroyed before the collection, as members go in reverse order, so the collection outlives
  // windows that a test left in it.
  TestMainCore a, b;
};

TEST_F(MainFormCollectionTest, HoldsEachWindowOnceInTheOrderAdded) {
  collection.Add(&a);
  collection.Add(&a);
  EXPECT_EQ(collection.GetCount(), 1);
  collection.Add(&b);
  collection.Remove(&a);
  collection.Remove(&a);  // absent: nothing changes
  // Stops the test on a wrong size, since the next line indexes element 0.
  ASSERT_EQ(collection.GetAll().size(), 1u);
  EXPECT_EQ(collection.GetAll()[0].Get(), &b);
  EXPECT_EQ(collection.GetCount(), 1);
  EXPECT_FALSE(collection.Contains(&a));
  EXPECT_TRUE(collection.Contains(&b));
}

// A window held as a whole answers as itself in each role.
TEST_F(MainFormCollectionTest, AHeldWindowAnswersAsItselfInEveryRoleAndNullStaysNull) {
  collection.Add(&a);
  MainCore* whole = collection.GetAll()[0].Get();
  EXPECT_EQ(RoleOf<WindowPanes>(whole)->GetForm(), a.form.get());
  EXPECT_EQ(RoleOf<WindowPopups>(whole)->GetPopupVars(), &a.popupVars);
  EXPECT_EQ(RoleOf<MainWindowRole>(whole)->GetWindowSession(), &a.session);
  EXPECT_EQ(RoleOf<WindowViewHost>(nullptr), nullptr);
}

TEST_F(MainFormCollectionTest, ASnapshotSkipsAWindowFreedWhileItIsWalked) {
  collection.Add(&a);
  collection.Add(&b);
  // A separate vector: removing b below shrinks the collection but not this copy, whose second
  // entry turns null once b's form is gone.
  const std::vector<MainFormEntry> snapshot = collection.GetAll();
  collection.Remove(&b);
  b.form.reset();  // b closes while the snapshot is walked
  ASSERT_EQ(snapshot.size(), 2u);
  EXPECT_EQ(snapshot[0].Get(), &a);
  EXPECT_EQ(snapshot[1].Get(), nullptr);

  // A form freed without removing itself counts no longer.
  a.form.reset();
  EXPECT_EQ(collection.GetCount(), 0);
  EXPECT_FALSE(collection.Contains(&a));
}

TEST(SharedMainCoreTest, TheApplicationObjectHoldsTheCollectionOfMainWindows) {
  // Holds only while no application object is alive in the process, so a test that left one behind
  // would break this one.
  EXPECT_EQ(GetMainFormCollection(), nullptr);
  {
    TestSharedMainCore application;
    ASSERT_EQ(GetMainFormCollection(), &application.GetMainForms());
    EXPECT_EQ(GetMainFormCollection()->GetCount(), 0);
  }
  EXPECT_EQ(GetMainFormCollection(), nullptr);
}

TEST(SharedMainCoreTest, TheApplicationObjectIsReachableExactlyWhileItLives) {
  EXPECT_EQ(GetSharedMainCore(), nullptr);
  auto older = std::make_unique<TestSharedMainCore>();
  EXPECT_EQ(GetSharedMainCore(), older.get());
  auto newer = std::make_unique<TestSharedMainCore>();
  EXPECT_EQ(GetSharedMainCore(), newer.get());
  // The older one leaving does not take the newer one's place away.
  older.reset();
  EXPECT_EQ(GetSharedMainCore(), newer.get());
  newer.reset();
  EXPECT_EQ(GetSharedMainCore(), nullptr);
}

}  // namespace
}  // namespace Kestrin
