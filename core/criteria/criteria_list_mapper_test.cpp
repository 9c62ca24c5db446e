#include "criteria/criteria_list_mapper.h"

#include <map>
#include <memory>
#include <string>

#include <Poco/Data/Session.h>
#include <gtest/gtest.h>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/criteria_copier.h"
#include "api/entity_resolver.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "criteria/criteria_list_impl.h"
#include "schema/database_schema.h"
#include "values/value_impl.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::QueryColumn;
using Testing::QueryInteger;
using Testing::QueryText;

template <class T>
using Owned = DestroyingPtr<T>;

// Each test gets its own folder and database with the schema in place. Members are destroyed in
// reverse order, so the session closes before the folder that holds its file goes.
class CriteriaListMapperTest : public testing::Test {
 protected:
  CriteriaListMapperTest() : session_(Testing::OpenPlainSession(folder_.File("n.knb"))) {
    CreateDatabaseSchemaForTest(*session_);
    // The owners and referenced attributes are not this test's subject.
    Execute(*session_, "PRAGMA foreign_keys = OFF");
  }

  Testing::TemporaryFolder folder_;
  std::unique_ptr<Poco::Data::Session> session_;
  // Ids without owner rows behind them, which works because foreign keys are switched off.
  PocoUuid rule_;
  PocoUuid perspective_;
};

// Covers a quoted text, a typed null, a date, a note link and a fraction, so both value columns
// and the case where neither is filled are used.
TEST_F(CriteriaListMapperTest, ListsRoundTripWithTheirModeTypesAndNulls) {
  PocoUuid text;
  PocoUuid date;
  PocoUuid note;
  PocoUuid number;
  PocoUuid linked;
  CriteriaListImpl list;
  list.SetMatching(CriteriaMatching::Any);
  // The quote would break the statement if the text were spliced into the SQL instead of bound.
  list.Add(*Owned<Criterion>(CreateTextCriterion(text, Condition::StartsWith, "a'b")));
  list.Add(*Owned<Criterion>(CreateEmptyCriterion(text, Condition::IsEmpty, ValueType::Text)));
  list.Add(*Owned<Criterion>(CreateDateTimeCriterion(date, Condition::Before, 1700000000)));
  list.Add(*Owned<Criterion>(CreateNoteCriterion(note, Condition::Is, linked)));
  list.Add(*Owned<Criterion>(CreateNumberCriterion(number, Condition::MoreThan, 0.5)));
  CriteriaListMapper mapper(*session_);
  mapper.SaveCriteriaListForPerspective(perspective_, list);

  EXPECT_EQ(QueryInteger(*session_, "SELECT COUNT(*) FROM criteria_list"), 1);
  // One root with code 1 for Any, then five criteria with code 2, in the order the mapper itself
  // reads them.
  EXPECT_EQ(QueryColumn(*session_,
                        "SELECT item_type FROM criteria_list_item ORDER BY parent_id "
                        "IS NOT NULL, position"),
            (std::vector<std::string>{"1", "2", "2", "2", "2", "2"}));
  // Each row is joined as simple value, note id and type, with '-' for NULL. The null text reads
  // "-|-|8": no value, but its type is kept. The literal type numbers make the test fail if the
  // enumerators are renumbered.
  EXPECT_EQ(QueryColumn(*session_,
                        "SELECT IFNULL(simple_value, '-') || '|' || "
                        "IFNULL(note_id_value, '-') || '|' || value_type FROM "
                        "criteria_list_item WHERE parent_id IS NOT NULL ORDER BY "
                        "position"),
            (std::vector<std::string>{"a'b|-|8", "-|-|8", "1700000000|-|1",
                                      "-|" + UuidToStdString(linked) + "|3", "0.5|-|4"}));

  Owned<CriteriaList> loaded = mapper.FindCriteriaListForPerspective(perspective_);
  EXPECT_EQ(loaded->GetMatching(), CriteriaMatching::Any);
  ASSERT_EQ(loaded->GetCount(), list.GetCount());
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    // Compared pair by pair, so the order of the criteria is checked too.
    EXPECT_TRUE(static_cast<const CriterionImpl&>(loaded->GetItem(i)) ==
                static_cast<const CriterionImpl&>(list.GetItem(i)))
        << i;
  }
  // The null must come back as a null of type Text, not as an empty text.
  EXPECT_TRUE(loaded->GetItem(1).GetValue().IsNull());
  EXPECT_EQ(loaded->GetItem(1).GetValue().GetValueType(), ValueType::Text);
}

TEST_F(CriteriaListMapperTest, OwnersAreKeptApartAndEverySaveGetsNewIds) {
  CriteriaMatching modes[] = {CriteriaMatching::Any, CriteriaMatching::All};
  CriteriaListMapper mapper(*session_);
  // One id owning both kinds of list: each is found by its own column.
  CriteriaListImpl anyList;
  // This list has no criteria, so its Any can only come back through the root item.
  anyList.SetMatching(modes[0]);
  mapper.SaveCriteriaListForPerspective(rule_, anyList);
  CriteriaListImpl allList;
  // The rule's id doubles as the attribute id; with foreign keys off any id will do.
  allList.Add(*Owned<Criterion>(CreateBooleanCriterion(rule_, Condition::Is, true)));
  mapper.SaveCriteriaListForFormattingRule(rule_, allList);

  EXPECT_EQ(mapper.FindCriteriaListForPerspective(rule_)->GetMatching(), CriteriaMatching::Any);
  EXPECT_TRUE(mapper.FindCriteriaListForPerspective(rule_)->IsEmpty());
  EXPECT_EQ(mapper.FindCriteriaListForFormattingRule(rule_)->GetCount(), 1u);
  // The id owns nothing, so the lookup must give an empty list rather than a null pointer.
  EXPECT_TRUE(mapper.FindCriteriaListForFormattingRule(perspective_)->IsEmpty());

  // The perspective's row has NULL in this column, so the query finds just the rule's list.
  const std::string firstId =
      QueryText(*session_, "SELECT id FROM criteria_list WHERE formatting_rule_id IS NOT NULL");
  mapper.DeleteCriteriaListForFormattingRule(rule_);
  mapper.SaveCriteriaListForFormattingRule(rule_, allList);
  EXPECT_NE(
      QueryText(*session_, "SELECT id FROM criteria_list WHERE formatting_rule_id IS NOT NULL"),
      firstId);
  // One rule list and one perspective list: the delete removed the old rule list and left the
  // other, though both have the same owner id.
  EXPECT_EQ(QueryInteger(*session_, "SELECT COUNT(*) FROM criteria_list"), 2);
}

// Maps every id to a fixed counterpart, as an import's resolver would.
class MappingResolver : public EntityResolver {
 public:
  // Only attribute, form and note ids are replaced. The other kinds come back as given, so a
  // changed id shows which method was asked.
  const Uuid& ResolveAttributeId(const Uuid&) override { return attribute; }
  const Uuid& ResolveCloneGroupId(const Uuid& id) override { return id; }
  const Uuid& ResolveFormId(const Uuid&) override { return form; }
  const Uuid& ResolveFormattingRuleId(const Uuid& id) override { return id; }
  const Uuid& ResolveNoteId(const Uuid&) override { return note; }
  const Uuid& ResolvePerspectiveId(const Uuid& id) override { return id; }
  const Uuid& ResolveResourceId(const Uuid& id) override { return id; }
  const Uuid& ResolveSectionGroupId(const Uuid& id) override { return id; }
  const Uuid& ResolveSectionId(const Uuid& id) override { return id; }
  const Uuid& ResolveTagId(const Uuid& id) override { return id; }
  // The methods return references to these members, so the resolver has to outlive the ids it
  // hands out.
  PocoUuid attribute;
  PocoUuid form;
  PocoUuid note;
};

// Knows a single attribute and answers only Find by id in earnest; the rest are stubs that satisfy
// the interface.
class OneAttributeRepository : public AttributeRepository {
 public:
  // Takes ownership of the attribute, which is freed together with the repository.
  explicit OneAttributeRepository(Attribute* attribute) : attribute_(attribute) {}
  // Does nothing because the test keeps the repository on the stack.
  void Destroy() override {}
  EntityManager* GetEntityManager() const override { return nullptr; }
  void Add(Attribute*) override {}
  void Remove(Attribute*) override {}
  Attribute* Find(const Uuid& id) override {
    // Compares id values, not addresses, so a copy of the id finds the attribute. An unknown id
    // gives null, which the last case of the copier test relies on.
    return PocoValueOf(id) == PocoValueOf(attribute_->GetId()) ? attribute_.get() : nullptr;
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
  Owned<Attribute> attribute_;
};

// The attribute type, not only the value type, decides what happens to the inner id: Form and Uuid
// cases both carry a Uuid value, yet only the Form case has it mapped.
TEST(CriteriaCopierTest, KnownAttributesMapTheirIdsNotesAndForms) {
  struct Case {
    AttributeType type;
    bool known;
    ValueType valueType;
  } cases[] = {
      {AttributeType::Note, true, ValueType::Note},
      {AttributeType::Form, true, ValueType::Uuid},
      {AttributeType::Uuid, true, ValueType::Uuid},
      {AttributeType::Note, false, ValueType::Note},
  };
  for (const Case& c : cases) {
    Attribute* attribute = CreateAttribute(c.type, AttributeEditable::Editable, nullptr, nullptr);
    const PocoUuid attributeId(attribute->GetId());
    OneAttributeRepository attributes(attribute);
    MappingResolver resolver;
    const CriteriaCopier copier(&attributes, resolver);
    PocoUuid referenced;
    // For the unknown case a fresh id is used, which the repository cannot find.
    PocoUuid source = c.known ? attributeId : PocoUuid();
    Owned<Criterion> criterion(c.valueType == ValueType::Note
                                   ? CreateNoteCriterion(source, Condition::Is, referenced)
                                   : CreateUuidCriterion(source, Condition::Is, referenced));
    CriteriaListImpl list;
    list.SetMatching(CriteriaMatching::Any);
    list.Add(*criterion);
    Owned<CriteriaList> copy = copier.CopyCriteriaList(list);
    ASSERT_EQ(copy->GetCount(), 1u);
    EXPECT_EQ(copy->GetMatching(), CriteriaMatching::Any);
    const Criterion& copied = copy->GetItem(0);
    // A known attribute's id becomes the resolver's; an unknown one is kept as it was.
    EXPECT_EQ(UuidToStdString(copied.GetAttributeId()),
              UuidToStdString(c.known ? static_cast<const Uuid&>(resolver.attribute) : source));
    // NoteValue returns a pointer and UuidValue a reference, so the address is taken to treat both
    // alike.
    const Uuid* inner = c.valueType == ValueType::Note
                            ? static_cast<const NoteValue&>(copied.GetValue()).GetValue()
                            : &static_cast<const UuidValue&>(copied.GetValue()).GetValue();
    // The four cases expect, in order, the resolver's note, the resolver's form, the referenced id
    // unchanged, and again the referenced id unchanged, since without a known attribute even a
    // note link is left alone.
    const Uuid& expected = !c.known                         ? static_cast<const Uuid&>(referenced)
                           : c.valueType == ValueType::Note ? resolver.note
                           : c.type == AttributeType::Form  ? resolver.form
                                                            : referenced;
    EXPECT_EQ(UuidToStdString(*inner), UuidToStdString(expected)) << static_cast<int>(c.type);
  }
}

}  // namespace
}  // namespace KestrinCore
