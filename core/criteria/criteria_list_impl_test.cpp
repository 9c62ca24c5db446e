/*
 * Tests the condition tables, the change notifications of a list and its text form. Condition
 * checks go through the exported functions, so they cover the forwarding as well as the tables.
 * The list tests work on CriteriaListImpl directly, because the listener can only be set there. A
 * small repository and a counting listener stand in for the collaborators.
 */
#include "criteria/criteria_list_impl.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/criteria.h"
#include "api/object_deleter.h"
#include "api/values.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "schema/system_attributes.h"
#include "values/value_impl.h"

namespace KestrinCore {
namespace {

template <class T>
using Owned = DestroyingPtr<T>;

// Finds the attributes it was given; everything else answers nothing.
class TitleRepository : public AttributeRepository {
 public:
  // The repository is a local variable in the test, so there is nothing to delete.
  void Destroy() override {}
  EntityManager* GetEntityManager() const override { return nullptr; }
  void Add(Attribute* attribute) override {
    // The map takes ownership of the attribute and frees it with the repository. The text form of
    // the id serves as an ordered map key.
    attributes_[UuidToStdString(attribute->GetId())].reset(attribute);
  }
  void Remove(Attribute*) override {}
  Attribute* Find(const Uuid& id) override {
    auto found = attributes_.find(UuidToStdString(id));
    // The pointer is borrowed and remains valid only while the repository holds the attribute.
    return found == attributes_.end() ? nullptr : found->second.get();
  }
  Attribute* FindByTitle(const String&) override { return nullptr; }
  Attribute* FindByTypeAndTitle(int32_t, const String&) override { return nullptr; }
  DestroyableList<Attribute*>* GetAll() override { return nullptr; }
  DestroyableList<Attribute*>* GetByOrigin(int32_t) override { return nullptr; }
  DestroyableList<Attribute*>* GetVisible() override { return nullptr; }
  DestroyableList<Attribute*>* GetVisibleSorted(int32_t) override { return nullptr; }
  DestroyableList<Attribute*>* GetByCategory(const String&) override { return nullptr; }
  DestroyableList<String*>* GetCategories() override { return nullptr; }
  int32_t CountByOrigin(int32_t) override { return 0; }
  String* MakeUniqueTitle(const String& title) override { return new StringImpl(title); }

 private:
  std::map<std::string, Owned<Attribute>> attributes_;
};

class CountingListener : public CriteriaListEventListener {
 public:
  void OnCriteriaListChanged() override { ++calls; }
  int calls = 0;
};

const Uuid& SystemId(int32_t index) { return SystemAttributeIdAt(index); }
const Uuid& VirtualId(int32_t index) { return VirtualAttributeIdAt(index); }

TEST(ConditionTest, ValuelessConditionsAreEmptinessAndRelativeDates) {
  // The codes sit on both sides of each border: 13 to 15 for emptiness, 21 and 22 for the start of
  // the relative dates, 34 and 35 for their end. 39 is the last known code, and 40 and -1 lie
  // outside the table.
  struct Case {
    int32_t code;
    bool valueless;
  } cases[] = {{0, false}, {13, false}, {14, true},  {15, true},  {21, false}, {22, true},
               {34, true}, {35, false}, {39, false}, {40, false}, {-1, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsValuelessCondition(static_cast<Condition>(c.code)), c.valueless) << c.code;
  }
}

TEST(ConditionTest, ConditionSetsFollowBuiltInAttributesThenTypes) {
  // This id belongs to no built-in attribute, so the rows using it reach the type rules. The table
  // holds references to ids, so it must be declared before the table and outlive it.
  PocoUuid user;
  using AT = AttributeType;
  using VT = ValueType;
  struct Case {
    const Uuid& id;
    AttributeType type;
    ValueType valueType;
    uint32_t set;
  } cases[] = {
      {SystemId(SystemAttribute::NoteContent), AT::Text, VT::Text, 6},
      {SystemId(SystemAttribute::Tags), AT::Tags, VT::TagCollection, 4},
      {VirtualId(VirtualAttribute::HasComment), AT::Checkbox, VT::Boolean, 0},
      {VirtualId(VirtualAttribute::IsTask), AT::Checkbox, VT::Boolean, 0},
      {VirtualId(VirtualAttribute::Level), AT::Number, VT::Number, 5},
      {VirtualId(VirtualAttribute::Note), AT::Note, VT::Note, 3},
      {VirtualId(VirtualAttribute::ParentTitle), AT::Text, VT::Text, 7},
      {VirtualId(VirtualAttribute::TreePosition), AT::Number, VT::Number, 5},
      // Falls through to the type rules.
      {VirtualId(VirtualAttribute::HasAttachments), AT::Checkbox, VT::Boolean, 0},
      {user, AT::Text, VT::Text, 7},
      {user, AT::FixedSelect, VT::Text, 0},
      {user, AT::MultiSelectList, VT::TextCollection, 4},
      {user, AT::DateTime, VT::DateTime, 1},
      {user, AT::Duration, VT::Duration, 5},
      {user, AT::Location, VT::Location, 2},
      {user, AT::Uuid, VT::Uuid, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetConditionSet(&c.id, c.type, c.valueType), c.set)
        << UuidToStdString(c.id) << " " << static_cast<int>(c.type);
    // Pointers are compared, not contents: both ways to a set must end at the same table entry.
    EXPECT_EQ(GetConditionsArray(&c.id, c.type, c.valueType), GetConditionSetArray(c.set));
  }
}

TEST(ConditionTest, SetArraysHoldTheirConditionsInOrder) {
  // 2 is the emptiness set itself, 8 is the first number past the eight sets, and the last is the
  // largest possible one. All three must give the same two conditions.
  for (uint32_t set : {2u, 8u, 0xFFFFFFFFu}) {
    const ConditionSetArray* array = GetConditionSetArray(set);
    ASSERT_EQ(array->count, 2u);
    EXPECT_EQ(array->items[0], Condition::IsEmpty);
    EXPECT_EQ(array->items[1], Condition::IsNotEmpty);
  }
  const ConditionSetArray* dates = GetConditionSetArray(1);
  ASSERT_EQ(dates->count, 20u);
  EXPECT_EQ(dates->items[0], Condition::Yesterday);
  EXPECT_EQ(dates->items[19], Condition::IsNotEmpty);
  // "is not on" exists as a condition but must not be offered for dates.
  for (uint32_t i = 0; i < dates->count; ++i) EXPECT_NE(dates->items[i], Condition::NotOn);
  // The number set lists "more than" before "less than", although their codes run the other way
  // round, so the order must come from the set and not from the codes.
  EXPECT_EQ(GetConditionSetArray(5)->items[2], Condition::MoreThan);
  EXPECT_EQ(GetConditionSetArray(7)->count, 8u);
  EXPECT_NE(GetConditionSetArray(0), GetConditionSetArray(3));  // same codes, own arrays
}

TEST(CriteriaListTest, NotifiesOncePerChangeAndKeepsCopies) {
  CriteriaListImpl list;
  CountingListener listener;
  // The list only borrows the listener, which is destroyed first here. That works because
  // destroying a list does not notify.
  list.SetEventListener(&listener);
  PocoUuid attribute;
  Owned<Criterion> criterion(CreateTextCriterion(attribute, Condition::Contains, "abc"));
  list.SetMatching(CriteriaMatching::All);  // unchanged: silent
  EXPECT_EQ(listener.calls, 0);
  // Adding the same criterion twice is allowed and gives two elements, each reported separately.
  list.Add(*criterion);
  list.Add(*criterion);
  criterion.reset();  // the list holds its own copies
  EXPECT_EQ(listener.calls, 2);
  // The original is already gone, so this reads the text from the list's own element.
  EXPECT_EQ(
      AsStdString(*std::unique_ptr<String, ObjectDeleter>(list.GetItem(1).GetValue().ToString())),
      "abc");
  list.RemoveAt(5);  // ignored, silent
  EXPECT_EQ(listener.calls, 2);
  list.RemoveAt(0);
  EXPECT_EQ(list.GetCount(), 1u);
  list.SetMatching(CriteriaMatching::Any);
  CriteriaListImpl empty;
  list.AddCriteria(empty);
  // Three more calls since the last check of 2: the removal, the new matching mode and the append
  // of an empty list.
  EXPECT_EQ(listener.calls, 5);
  list.Clear();
  list.Clear();  // an empty list still tells
  EXPECT_EQ(listener.calls, 7);
  // Clear removes the criteria but keeps the matching mode.
  EXPECT_EQ(list.GetMatching(), CriteriaMatching::Any);
}

TEST(CriteriaListTest, SelfAssignmentKeepsTheListAndSelfAppendIsRefused) {
  CriteriaListImpl list;
  PocoUuid attribute;
  Owned<Criterion> criterion(CreateNumberCriterion(attribute, Condition::MoreThan, 3));
  list.Add(*criterion);
  list.SetMatching(CriteriaMatching::Any);
  // Matching was set to a non-default mode beforehand, so a self-assignment that reset the list
  // would show in the mode as well as in the count.
  list.Assign(list);
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.GetMatching(), CriteriaMatching::Any);
  EXPECT_THROW(list.AddCriteria(list), InvalidArgumentException);
  // The append is refused before anything is added, so the count is still 1.
  EXPECT_EQ(list.GetCount(), 1u);
  // With one element, index 1 is the first one out of range.
  EXPECT_THROW(list.GetItem(1), InvalidArgumentException);

  CriteriaListImpl other;
  other.Assign(list);
  EXPECT_EQ(other.GetMatching(), CriteriaMatching::Any);
  // The comparison is defined on CriterionImpl, and the casts are valid because CriteriaListImpl
  // stores its elements as that type.
  EXPECT_TRUE(static_cast<const CriterionImpl&>(other.GetItem(0)) ==
              static_cast<const CriterionImpl&>(list.GetItem(0)));
}

TEST(CriteriaListTest, TextFormNamesAttributesConditionsAndValues) {
  TitleRepository attributes;
  const StringImpl titleText("Title");
  Attribute* title =
      CreateAttribute(AttributeType::Text, AttributeEditable::Editable, &titleText, nullptr);
  const StringImpl dueText("Due Date");
  Attribute* due =
      CreateAttribute(AttributeType::DateTime, AttributeEditable::Editable, &dueText, nullptr);
  const StringImpl doneText("Done");
  Attribute* done =
      CreateAttribute(AttributeType::Checkbox, AttributeEditable::Editable, &doneText, nullptr);
  // From here on the repository owns the attributes; the raw pointers stay usable for reading ids
  // because it outlives the cases.
  attributes.Add(title);
  attributes.Add(due);
  attributes.Add(done);
  // Never added to the repository, so looking it up finds nothing and the text must say "Unknown".
  PocoUuid unknown;

  struct Case {
    // The table holds raw pointers that each case's loop must destroy.
    std::vector<Criterion*> criteria;
    CriteriaMatching matching;
    std::string expected;
  } cases[] = {
      {{CreateTextCriterion(title->GetId(), Condition::Contains, "abc"),
        CreateEmptyCriterion(due->GetId(), Condition::Today, ValueType::DateTime)},
       CriteriaMatching::Any,
       "Title contains 'abc' or Due Date is today"},
      {{CreateEmptyCriterion(unknown, Condition::IsEmpty, ValueType::Text)},
       CriteriaMatching::All,
       "Unknown is empty"},
      {{CreateBooleanCriterion(done->GetId(), Condition::Is, true),
        CreateBooleanCriterion(done->GetId(), Condition::Is, false)},
       CriteriaMatching::All,
       "Done is true and Done is false"},
      // A value-taking condition with a null value shows no value.
      {{CreateEmptyCriterion(title->GetId(), Condition::Contains, ValueType::Text)},
       CriteriaMatching::All,
       "Title contains"},
      {{}, CriteriaMatching::Any, ""},
  };
  for (Case& c : cases) {
    Owned<CriteriaList> list(CreateCriteriaList());
    list->SetMatching(c.matching);
    for (Criterion* criterion : c.criteria) {
      // Add builds its own element from the criterion, so the original can be destroyed on the
      // next line, before the text is made.
      list->Add(*criterion);
      criterion->Destroy();
    }
    // The exported function returns a new string that the caller has to free, hence the owner.
    Owned<String> text(CriteriaListToString(list.get(), &attributes));
    EXPECT_EQ(AsStdString(*text), c.expected);
  }
}

}  // namespace
}  // namespace KestrinCore
