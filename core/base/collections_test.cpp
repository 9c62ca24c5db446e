#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "base/release_policy.h"
#include "base/set_collection.h"
#include "base/vector_list.h"

namespace KestrinCore {
namespace {

// Counts every Destroy so a test sees exactly which elements a container let go of.
class Counted : public Destroyable {
 public:
  explicit Counted(std::vector<const Counted*>* destroyed) : destroyed_(destroyed) {}
  void Destroy() override {
    destroyed_->push_back(this);
    delete this;
  }

 private:
  std::vector<const Counted*>* destroyed_;
};

using OwningList = VectorList<Counted*, DestroyReleasePolicy>;
using BorrowingList = VectorList<Counted*, NoReleasePolicy>;

template <class T>
std::vector<T> Drain(Enumerator<T>* e) {
  std::vector<T> seen;
  while (e->MoveNext()) seen.push_back(e->GetCurrent());
  EXPECT_FALSE(e->MoveNext());
  e->Destroy();
  return seen;
}

TEST(VectorListTest, SearchInsertAndRemoveByValue) {
  int a = 1, b = 2, c = 3, x = 4;
  auto* list = new VectorList<int*, NoReleasePolicy>();
  list->Add(&a);
  list->Add(&b);
  list->Add(&a);
  EXPECT_EQ(list->IndexOf(&a), 0);
  EXPECT_FALSE(list->Contains(&c));
  EXPECT_EQ(list->IndexOf(&c), -1);
  list->Remove(&c);
  EXPECT_EQ(list->GetCount(), 3);
  list->Remove(&a);
  EXPECT_EQ(list->Items(), (std::vector<int*>{&b, &a}));

  list->Insert(list->GetCount(), &x);
  list->Insert(0, &c);
  EXPECT_EQ(list->Items(), (std::vector<int*>{&c, &b, &a, &x}));
  list->Set(1, &x);
  EXPECT_EQ(list->Get(1), &x);
  list->Get(1) = &a;  // Get hands out the element in place
  EXPECT_EQ(list->Items()[1], &a);
  list->RemoveAt(0);
  EXPECT_EQ(list->Items(), (std::vector<int*>{&a, &a, &x}));
  list->Destroy();
}

TEST(VectorListTest, EqualityIsByAddressNotContents) {
  int first = 7, second = 7;
  VectorList<int*, NoReleasePolicy> list;
  list.Add(&first);
  EXPECT_FALSE(list.Contains(&second));
  EXPECT_EQ(list.IndexOf(&second), -1);
}

TEST(VectorListTest, OwningListDestroysExactlyTheElementsThatLeave) {
  std::vector<const Counted*> destroyed;
  auto* e0 = new Counted(&destroyed);
  auto* e1 = new Counted(&destroyed);
  auto* e2 = new Counted(&destroyed);
  auto* e3 = new Counted(&destroyed);
  auto* replacement = new Counted(&destroyed);
  auto* list = new OwningList();
  for (Counted* e : {e0, e1, e2, e3}) list->Add(e);

  list->RemoveAt(1);
  EXPECT_EQ(destroyed, (std::vector<const Counted*>{e1}));
  list->Remove(e3);
  EXPECT_EQ(destroyed, (std::vector<const Counted*>{e1, e3}));
  list->Set(0, replacement);  // the overwritten element stays alive: e0 is ours again
  EXPECT_EQ(destroyed.size(), 2u);
  list->Remove(e0);  // no longer in the list
  EXPECT_EQ(destroyed.size(), 2u);

  list->Reserve(16);
  list->Clear();
  EXPECT_EQ(destroyed, (std::vector<const Counted*>{e1, e3, replacement, e2}));
  EXPECT_EQ(list->GetCapacity(), 16);
  EXPECT_TRUE(list->IsEmpty());

  auto* last = new Counted(&destroyed);
  list->Add(last);
  list->Destroy();
  EXPECT_EQ(destroyed.back(), last);
  EXPECT_EQ(destroyed.size(), 5u);
  e0->Destroy();
}

TEST(VectorListTest, BorrowingListDestroysNothing) {
  std::vector<const Counted*> destroyed;
  std::vector<Counted*> elements;
  for (int i = 0; i < 5; ++i) elements.push_back(new Counted(&destroyed));
  auto* list = new BorrowingList();
  for (Counted* e : elements) list->Add(e);
  list->RemoveAt(0);
  list->Remove(elements[1]);
  list->Clear();
  for (Counted* e : elements) list->Add(e);
  list->Destroy();
  EXPECT_TRUE(destroyed.empty());
  for (Counted* e : elements) e->Destroy();
}

TEST(VectorListTest, EnumeratorsWalkForwardAndBackward) {
  int a = 0, b = 0, c = 0;
  VectorList<int*, NoReleasePolicy> list;
  EXPECT_TRUE(Drain(list.GetEnumerator()).empty());
  EXPECT_TRUE(Drain(list.GetReverseEnumerator()).empty());
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  EXPECT_EQ(Drain(list.GetEnumerator()), (std::vector<int*>{&a, &b, &c}));
  EXPECT_EQ(Drain(list.GetReverseEnumerator()), (std::vector<int*>{&c, &b, &a}));
}

TEST(VectorListTest, ReserveGrowsToExactlyTheCountAndRejectsWhatA32BitSizeCannotHold) {
  VectorList<int*, NoReleasePolicy> list;
  list.Reserve(10);
  EXPECT_EQ(list.GetCapacity(), 10);
  EXPECT_EQ(list.GetCount(), 0);
  list.Reserve(4);
  EXPECT_EQ(list.GetCapacity(), 10);

  int a = 0;
  list.Add(&a);
  try {
    list.Reserve((1u << 30) - 1 + 1);
    FAIL() << "no length error";
  } catch (const std::length_error& error) {
    EXPECT_STREQ(error.what(), "vector too long");
  }
  EXPECT_EQ(list.GetCapacity(), 10);
  EXPECT_EQ(list.Items(), (std::vector<int*>{&a}));
}

TEST(SetCollectionTest, HoldsDistinctPointersInAddressOrder) {
  int values[3] = {5, 5, 5};  // equal contents, three distinct elements
  auto* set = new SetCollection<int*, NoReleasePolicy>();
  set->Add(&values[2]);
  set->Add(&values[0]);
  set->Add(&values[1]);
  set->Add(&values[0]);
  EXPECT_EQ(set->GetCount(), 3);
  EXPECT_EQ(Drain(set->GetEnumerator()), (std::vector<int*>{&values[0], &values[1], &values[2]}));
  int other = 5;
  EXPECT_FALSE(set->Contains(&other));
  set->Remove(&other);
  EXPECT_EQ(set->GetCount(), 3);
  set->Remove(&values[1]);
  EXPECT_FALSE(set->Contains(&values[1]));
  set->Clear();
  EXPECT_TRUE(set->IsEmpty());
  EXPECT_TRUE(Drain(set->GetEnumerator()).empty());
  set->Destroy();
}

TEST(SetCollectionTest, OwningSetDestroysWhatLeavesAndNeverADuplicate) {
  std::vector<const Counted*> destroyed;
  auto* a = new Counted(&destroyed);
  auto* b = new Counted(&destroyed);
  auto* c = new Counted(&destroyed);
  auto* set = new SetCollection<Counted*, DestroyReleasePolicy>();
  set->Add(a);
  set->Add(a);  // already there: neither stored twice nor destroyed
  set->Add(b);
  EXPECT_TRUE(destroyed.empty());
  EXPECT_EQ(set->GetCount(), 2);
  set->Remove(c);
  EXPECT_TRUE(destroyed.empty());
  set->Remove(a);
  EXPECT_EQ(destroyed, (std::vector<const Counted*>{a}));
  set->Add(c);
  set->Clear();
  EXPECT_EQ(destroyed.size(), 3u);
  auto* d = new Counted(&destroyed);
  set->Add(d);
  set->Destroy();
  EXPECT_EQ(destroyed.back(), d);
  EXPECT_EQ(destroyed.size(), 4u);
}

TEST(SetCollectionTest, BorrowingSetDestroysNothing) {
  std::vector<const Counted*> destroyed;
  auto* a = new Counted(&destroyed);
  auto* b = new Counted(&destroyed);
  auto* set = new SetCollection<Counted*, NoReleasePolicy>();
  set->Add(a);
  set->Add(b);
  set->Remove(a);
  set->Destroy();
  EXPECT_TRUE(destroyed.empty());
  a->Destroy();
  b->Destroy();
}

}  // namespace
}  // namespace KestrinCore
