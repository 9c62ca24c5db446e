#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "base/command_bucket.h"
#include "commands/main_core.h"
#include "commands/main_form_collection.h"
#include "commands/shared_main_core_test_support.h"
#include "mainwindow/main_window.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// A window of another kind, as the tests' fakes are: its form is no main window form.
class PlainFormWindow final : public MainCore {
 public:
  QWidget* GetForm() override { return form; }
  QWidget* form = nullptr;
};

TEST(MainWindowCoreTest, TheFormIsFoundBehindItsOwnCoreAlone) {
  EnsureTestApplication();
  TestSharedMainCore application;
  CommandBucket bucket;
  application.bucket = &bucket;
  TMain* window = CreateMainWindow();
  MainCore& core = window->Core();
  EXPECT_EQ(core.GetForm(), window);
  EXPECT_EQ(MainWindowOf(&core), window);
  EXPECT_EQ(MainWindowOf(nullptr), nullptr);
  PlainFormWindow other;
  EXPECT_EQ(MainWindowOf(&other), nullptr);
  QWidget plain;
  other.form = &plain;
  EXPECT_EQ(MainWindowOf(&other), nullptr);

  // The collection holds the core and watches the form: a window freed without leaving it
  // counts no longer.
  MainFormCollection& windows = application.GetMainForms();
  EXPECT_TRUE(windows.Contains(&core));
  delete window;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(windows.GetCount(), 0);
}

}  // namespace
}  // namespace Kestrin
