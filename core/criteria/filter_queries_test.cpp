/*
 * Checks the note queries in two ways: by their exact SQL text and bound parameters, and by the
 * notes they find in a small SQLite notebook that the fixture fills anew for each test. ListOf and
 * TextSet make the criteria, the query classes turn them into a script, and Ids, Number and Select
 * run it. ListOf destroys the criteria it is given, so a criterion can be handed over only once.
 * The last test needs no database and checks which exceptions are raised for a value type or
 * condition that has no translation.
 */
#include "criteria/filter_queries.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <gtest/gtest.h>

#include "api/criteria.h"
#include "api/perspective.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "criteria/criteria_list_impl.h"
#include "schema/built_in_tables.h"
#include "schema/database_schema.h"
#include "schema/system_attributes.h"
#include "storage/select_statement.h"
#include "values/value_conversion.h"
#include "values/value_impl.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::QueryInteger;
namespace SA = SystemAttribute;
namespace VA = VirtualAttribute;

template <class T>
using Owned = DestroyingPtr<T>;

std::string Id(const Uuid& id) { return UuidToStdString(id); }
const Uuid& System(int32_t index) { return SystemAttributeIdAt(index); }
const Uuid& Virtual(int32_t index) { return VirtualAttributeIdAt(index); }

// An ordering with fixed answers that the tests keep on the stack. Destroy deletes the object, so
// it suits the heap copies made by Clone but must not be called on a stack instance.
class FixedOrder : public OrderSpec {
 public:
  FixedOrder(const Uuid& id, ValueType type, int32_t direction)
      : id_(id), type_(type), direction_(direction) {}
  void Destroy() override { delete this; }
  const Uuid& GetAttributeId() const override { return id_; }
  ValueType GetValueType() const override { return type_; }
  int32_t GetDirection() const override { return direction_; }
  OrderSpec* Clone() const override { return new FixedOrder(id_, type_, direction_); }
  // Compares identity, not content: a clone does not equal its original.
  bool Equals(const OrderSpec& other) const override { return &other == this; }

 private:
  PocoUuid id_;
  ValueType type_;
  int32_t direction_;
};

// A small notebook: notes A (tagged Work, Home; title "O'Brien"; number 3.5; text "{note}"),
// B (tagged Work; number 7; child of A), C (nothing). Content: A "alpha beta", B "abc\" OR \"x".
class FilterQueryTest : public testing::Test {
 protected:
  FilterQueryTest() : session_(Testing::OpenPlainSession(folder_.File("n.knb"))) {
    CreateDatabaseSchemaForTest(*session_);
    // The fixture inserts no rows for its section or for the attributes number_ and text_, so its
    // notes and values refer to ids that exist nowhere else. Enforcement is off so that such rows
    // can be inserted.
    Execute(*session_, "PRAGMA foreign_keys = OFF");
    // A and C are top-level notes at positions 1 and 2, while B is at position 1 below A. Level
    // and tree position queries depend on this shape.
    AddNote(a_, "", 1);
    AddNote(b_, Id(a_), 1);
    AddNote(c_, "", 2);
    AddValue(a_, System(SA::Title), "text_value", "'O''Brien'");
    AddValue(b_, System(SA::Title), "text_value", "'b'");
    AddValue(a_, number_, "number_value", "3.5");
    AddValue(b_, number_, "number_value", "7");
    AddValue(a_, text_, "text_value", "'{note}'");
    AddValue(a_, System(SA::Comment), "text_value", "'said'");
    // normalized_name is the lower-case form of name and has to be kept in step with it by hand
    // here.
    Execute(*session_, "INSERT INTO tag(id, parent_id, name, normalized_name) VALUES ('" +
                           Id(work_) + "', NULL, 'Work', 'work'), ('" + Id(home_) +
                           "', NULL, 'Home', 'home')");
    // A gets two tags, so a join over its tags can yield it twice; the counting test needs that.
    AddValue(a_, System(SA::Tags), "tag_id_value", "'" + Id(work_) + "'");
    AddValue(a_, System(SA::Tags), "tag_id_value", "'" + Id(home_) + "'");
    AddValue(b_, System(SA::Tags), "tag_id_value", "'" + Id(work_) + "'");
    AddContent(a_, "alpha beta");
    AddContent(b_, "abc\" OR \"x");
    AddContent(c_, "x");
  }

  // An empty parent becomes an unquoted NULL, which makes the note a top-level one.
  void AddNote(const Uuid& id, const std::string& parent, int position) {
    Execute(*session_, "INSERT INTO note(id, section_id, parent_id, position) VALUES ('" + Id(id) +
                           "', '" + Id(section_) + "', " +
                           (parent.empty() ? "NULL" : "'" + parent + "'") + ", " +
                           std::to_string(position) + ")");
  }
  // The literal goes into the SQL as it is, so a text must arrive quoted and with its inner quotes
  // doubled, as in 'O''Brien', and a number bare.
  void AddValue(const Uuid& note, const Uuid& attribute, const char* column,
                const std::string& literal) {
    Execute(*session_, std::string("INSERT INTO attribute_value(note_id, attribute_id, ") + column +
                           ") VALUES ('" + Id(note) + "', '" + Id(attribute) + "', " + literal +
                           ")");
  }
  void AddContent(const Uuid& note, const std::string& text) {
    std::string quoted;
    // Doubles single quotes for the SQL literal: it's becomes it''s.
    for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    Execute(*session_,
            "INSERT INTO search_note_data(note_id, title, tags, template, comment, url, custom, "
            "has, text, attachments, filename, filetype, alwaystrue) VALUES ('" +
                Id(note) + "', '', '', '', '', '', '', '', '" + quoted +
                "', '', '', '', '\xEE\x80\x80')");
  }

  // A set loses row order and repeated ids, so a test that cares about duplicates has to count
  // instead.
  std::set<std::string> Ids(const FilterQueryBuilder& query) {
    std::set<std::string> ids;
    auto rows = ExecuteSelectScript(*session_, query.ToScript());
    for (bool more = rows->moveFirst(); more; more = rows->moveNext()) {
      // Read by name because a grouped query returns g1 beside the id.
      ids.insert(rows->value("id").convert<std::string>());
    }
    return ids;
  }
  // For counts and existence tests, which give one row even when no note matches. A query for ids
  // may give no row to read.
  int64_t Number(const FilterQueryBuilder& query) {
    auto rows = ExecuteSelectScript(*session_, query.ToScript());
    return rows->value(0, 0).convert<int64_t>();
  }
  std::set<std::string> Select(const CriteriaList& list) {
    return Ids(SelectNotesFromCriteriaQuery(&list));
  }

  // Must stay declared before session_: the session opens a file in this folder while the members
  // are constructed, and it is destroyed before the folder is.
  Testing::TemporaryFolder folder_;
  std::unique_ptr<Poco::Data::Session> session_;
  // Default construction gives each of these a new id, and the tests rely on all of them being
  // different.
  PocoUuid section_, a_, b_, c_, number_, text_, work_, home_;
};

// Takes over the criteria. The list keeps its own copy of each, so the original is destroyed right
// after Add and the caller must not use it again.
CriteriaListImpl ListOf(std::vector<Criterion*> criteria,
                        CriteriaMatching matching = CriteriaMatching::All) {
  CriteriaListImpl list;
  list.SetMatching(matching);
  for (Criterion* criterion : criteria) {
    list.Add(*criterion);
    criterion->Destroy();
  }
  return list;
}

// The collection is created from a serialized text with one entry per line, so Red and blue are
// passed as two lines.
Criterion* TextSet(const Uuid& attribute, Condition condition, std::vector<std::string> texts) {
  std::string lines;
  for (const std::string& text : texts) lines += (lines.empty() ? "" : "\n") + text;
  // Destroyed on return, while the criterion made from it lives on with its own value.
  Owned<Value> value(CreateTextCollectionValueFromSerializedString(lines));
  return CreateCriterion(&attribute, condition, value.get());
}

// Equal texts share one parameter: in the HasAnyOf case the attribute id is bound once as :p2 and
// used by both EXISTS clauses, between red as :p1 and blue as :p3. Red is lower-cased before it is
// bound. Levels count from 1 but tree.depth from 0, so level 0 is written as depth -1. LessThan
// with a missing value adds no condition and therefore selects all notes.
TEST_F(FilterQueryTest, GoldenTextsOfTheBuilders) {
  PocoUuid attribute("00000000-0000-4000-8000-0000000000aa");
  const std::string u = Id(attribute);
  // Every text of a criterion is bound; only the builders' own ids stay in the statement.
  struct Case {
    Criterion* criterion;
    std::string expected;
    // Listed in the order :p1, :p2 and so on. It stays empty for the two Level cases, which bind
    // no text.
    std::vector<std::string> bound = {};
  } cases[] = {
      {CreateNumberCriterion(attribute, Condition::Equals, 3.5),
       "SELECT n.id FROM note n LEFT OUTER JOIN attribute_value v1 ON v1.note_id = n.id AND "
       "v1.attribute_id = :p1 WHERE v1.number_value = 3.500000;",
       {u}},
      {CreateTextCriterion(attribute, Condition::Contains, "O'Brien"),
       "SELECT n.id FROM note n LEFT OUTER JOIN attribute_value v1 ON v1.note_id = n.id AND "
       "v1.attribute_id = :p1 WHERE v1.text_value LIKE :p2;",
       {u, "%O'Brien%"}},
      {CreateBooleanCriterion(attribute, Condition::Is, false),
       "SELECT n.id FROM note n LEFT OUTER JOIN attribute_value v1 ON v1.note_id = n.id AND "
       "v1.attribute_id = :p1 WHERE (v1.number_value IS NULL OR v1.number_value = 0);",
       {u}},
      {TextSet(attribute, Condition::HasAnyOf, {"Red", "blue"}),
       "SELECT DISTINCT n.id FROM note n LEFT OUTER JOIN attribute_value v1 ON v1.note_id = n.id "
       "WHERE (EXISTS (SELECT NULL FROM attribute_value iav WHERE iav.text_value IN (:p1) AND "
       "iav.note_id = n.id AND iav.attribute_id = :p2) OR EXISTS (SELECT NULL FROM "
       "attribute_value iav WHERE iav.text_value IN (:p3) AND iav.note_id = n.id AND "
       "iav.attribute_id = :p2));",
       {"red", u, "blue"}},
      {CreateEmptyCriterion(Virtual(VA::Level), Condition::Equals, ValueType::Number),
       "SELECT n.id FROM note n LEFT OUTER JOIN tree ON tree.id = n.id WHERE tree.depth = NULL;"},
      {CreateNumberCriterion(Virtual(VA::Level), Condition::Equals, 0),
       "SELECT n.id FROM note n LEFT OUTER JOIN tree ON tree.id = n.id WHERE tree.depth = -1;"},
      {CreateUuidCriterion(Virtual(VA::Note), Condition::ChildOf, attribute),
       "SELECT n.id FROM note n WHERE n.parent_id = :p1;",
       {u}},
      // A missing value compares as missing rather than printing an incomplete comparison.
      {CreateEmptyCriterion(attribute, Condition::Equals, ValueType::Number),
       "SELECT n.id FROM note n LEFT OUTER JOIN attribute_value v1 ON v1.note_id = n.id AND "
       "v1.attribute_id = :p1 WHERE v1.number_value IS NULL;",
       {u}},
      {CreateEmptyCriterion(attribute, Condition::LessThan, ValueType::Number),
       "SELECT n.id FROM note n LEFT OUTER JOIN attribute_value v1 ON v1.note_id = n.id AND "
       "v1.attribute_id = :p1;",
       {u}},
  };
  for (Case& c : cases) {
    CriteriaListImpl list = ListOf({c.criterion});
    const SelectNotesFromCriteriaQuery query(&list);
    EXPECT_EQ(query.ToString(), c.expected);
    // ToString shows the parameter names but not their texts, so the texts need a check of their
    // own.
    EXPECT_EQ(query.ToScript().parameters.Texts(), c.bound) << c.expected;
  }
}

// The two criteria take the numbers 1 and 2. The group key stands at number 4 but is on the first
// criterion's attribute, so it reuses v1 and its join. The sort key is on a new attribute and gets
// v5. Parameters are numbered in the order they are added: section, then the attributes of v1, v2
// and v5.
TEST_F(FilterQueryTest, AliasesFollowListPositionsAndAttributes) {
  const PocoUuid attributeA(number_);
  PocoUuid attributeB, attributeC;
  CriteriaListImpl list = ListOf({CreateNumberCriterion(attributeA, Condition::MoreThan, 1),
                                  CreateNumberCriterion(attributeB, Condition::MoreThan, 2)},
                                 CriteriaMatching::Any);
  FixedOrder group(attributeA, ValueType::Number, 0);
  FixedOrder sort(attributeC, ValueType::Number, 1);
  SelectNotesFromPerspectiveQuery query(&list, &group, {&sort});
  // The section stays outside the brackets around the OR; inside them, every note of the section
  // would match.
  query.SetSection(section_);
  const std::string text = query.ToString();
  EXPECT_EQ(text,
            "SELECT n.id, v1.number_value AS g1 FROM note n LEFT OUTER JOIN attribute_value "
            "v1 ON v1.note_id = n.id AND v1.attribute_id = :p2 LEFT OUTER JOIN attribute_value "
            "v2 ON v2.note_id = n.id AND v2.attribute_id = :p3 LEFT OUTER JOIN attribute_value "
            "v5 ON v5.note_id = n.id AND v5.attribute_id = :p4 WHERE n.section_id = :p1 AND "
            "(v1.number_value > 1.000000 OR v2.number_value > 2.000000) ORDER BY g1 ASC, "
            "v5.number_value DESC;");
  EXPECT_EQ(
      query.ToScript().parameters.Texts(),
      (std::vector<std::string>{Id(section_), Id(attributeA), Id(attributeB), Id(attributeC)}));
  // The numbers 3.5 and 7 both exceed 1. No note has a value for attributeB, but under Any the
  // first condition is enough.
  EXPECT_EQ(Ids(query).size(), 2u);

  // B has Work without Home, so only A meets both conditions. They must not be tested against one
  // shared tag row, since no single tag is both work and home.
  CriteriaListImpl tags = ListOf({TextSet(System(SA::Tags), Condition::HasAnyOf, {"work"}),
                                  TextSet(System(SA::Tags), Condition::HasAllOf, {"home"})});
  const std::string tagged = SelectNotesFromCriteriaQuery(&tags).ToString();
  EXPECT_NE(tagged.find("nt.note_id = n.id"), std::string::npos);
  EXPECT_EQ(Ids(SelectNotesFromCriteriaQuery(&tags)), (std::set<std::string>{Id(a_)}));
}

// The perspective's query is compared with one built from its parts, so the expected SQL need not
// be spelled out again.
TEST_F(FilterQueryTest, APerspectiveGivesItsEffectiveCriteriaItsGroupAndThenItsSortSpec) {
  const PocoUuid attributeA(number_);
  PocoUuid attributeB, attributeC;
  Owned<Perspective> perspective(CreatePerspective(PerspectiveType::List));
  perspective->GetCriteria().Add(
      *Owned<Criterion>(CreateNumberCriterion(attributeA, Condition::MoreThan, 1)));
  // Follows the perspective's own criterion in the effective list and so gets the alias v2 that is
  // looked for below.
  perspective->GetAdditionalCriteria().Add(
      *Owned<Criterion>(CreateNumberCriterion(attributeB, Condition::MoreThan, 2)));
  FixedOrder group(attributeA, ValueType::Number, 0);
  FixedOrder sort(attributeC, ValueType::Number, 1);
  // On the same attribute as the additional criterion, so it sorts by the existing alias v2.
  FixedOrder extra(attributeB, ValueType::Number, 0);
  perspective->SetGroupSpec(&group);
  perspective->SetSortSpec(&sort);

  const std::string withExtra =
      SelectNotesFromPerspectiveQuery(perspective.get(), &extra).ToString();
  EXPECT_EQ(withExtra, SelectNotesFromPerspectiveQuery(&perspective->GetEffectiveCriteria(), &group,
                                                       {&extra, &sort})
                           .ToString());
  // The comparison above uses the effective criteria on both sides and would hold even if the
  // additional criterion were lost. This check shows that it is there.
  EXPECT_NE(withExtra.find("v2.number_value > 2.000000"), std::string::npos) << withExtra;
  EXPECT_EQ(SelectNotesFromPerspectiveQuery(perspective.get()).ToString(),
            SelectNotesFromPerspectiveQuery(&perspective->GetEffectiveCriteria(), &group, {&sort})
                .ToString());
}

TEST_F(FilterQueryTest, QueriesFindCountAndTestTheFixtureNotes) {
  CriteriaListImpl work = ListOf({TextSet(System(SA::Tags), Condition::HasAnyOf, {"Work"})});
  EXPECT_EQ(Select(work), (std::set<std::string>{Id(a_), Id(b_)}));
  // Several tags per note must not count a note twice.
  CriteriaListImpl tagged =
      ListOf({CreateBooleanCriterion(Virtual(VA::HasTags), Condition::Is, true)});
  // A has two tags and B has one, so counting joined rows would give 3.
  EXPECT_EQ(Number(CountNotesFromCriteriaQuery(&tagged)), 2);
  CriteriaListImpl untagged =
      ListOf({CreateBooleanCriterion(Virtual(VA::HasTags), Condition::Is, false)});
  EXPECT_EQ(Select(untagged), (std::set<std::string>{Id(c_)}));
  CriteriaListImpl none =
      ListOf({CreateBooleanCriterion(Virtual(VA::HasTags), Condition::IsNot, true)});
  // Is false and IsNot true have to select the same note, the one without tags.
  EXPECT_EQ(Select(none), (std::set<std::string>{Id(c_)}));

  CriteriaListImpl braces = ListOf({CreateTextCriterion(text_, Condition::Matches, "{note}")});
  // The braces must reach the comparison unexpanded: expanded to the table name, the text would no
  // longer equal A's value.
  EXPECT_EQ(Select(braces), (std::set<std::string>{Id(a_)}));
  CriteriaListImpl parent =
      ListOf({CreateTextCriterion(Virtual(VA::ParentTitle), Condition::Contains, "O'Brien")});
  // B is found through the title of its parent A. A has that title itself but no parent, so it
  // does not match.
  EXPECT_EQ(Select(parent), (std::set<std::string>{Id(b_)}));
  CriteriaListImpl children =
      ListOf({CreateUuidCriterion(Virtual(VA::Note), Condition::ParentOf, b_)});
  // ParentOf selects the notes that are the parent of the given one: for B, that is A.
  EXPECT_EQ(Select(children), (std::set<std::string>{Id(a_)}));
  CriteriaListImpl level =
      ListOf({CreateNumberCriterion(Virtual(VA::Level), Condition::Equals, 2)});
  // Top-level notes are level 1, which leaves B alone at level 2.
  EXPECT_EQ(Select(level), (std::set<std::string>{Id(b_)}));
  CriteriaListImpl first =
      ListOf({CreateNumberCriterion(Virtual(VA::TreePosition), Condition::Equals, 1)});
  // B is also stored at position 1, but below A. Finding A alone shows that the tree position is
  // not the position among siblings.
  EXPECT_EQ(Select(first), (std::set<std::string>{Id(a_)}));
  CriteriaListImpl empty;
  // Without criteria there is no WHERE clause, so the presence of a single note makes this 1.
  EXPECT_EQ(Number(ExistNotesFromCriteriaQuery(&empty)), 1);
  EXPECT_EQ(ExistNotesFromCriteriaQuery(&empty).ToString(),
            "SELECT EXISTS (SELECT 1 FROM note n);");
  CriteriaListImpl nobody = ListOf({CreateNumberCriterion(number_, Condition::MoreThan, 100)});
  EXPECT_EQ(Number(ExistNotesFromCriteriaQuery(&nobody)), 0);
}

// A criterion's text is bound, never part of the statement: quotes and SQL in it are text.
TEST_F(FilterQueryTest, TextsWithQuotesAndSqlAreComparedAsTheyStand) {
  // Would end a string literal and its bracket and then drop the note table if it became part of
  // the statement.
  const std::string drop = "'); DROP TABLE note; --";
  const Uuid& title = System(SA::Title);
  struct Case {
    Criterion* criterion;
    // C has no title, yet it is expected for DoesNotMatch and DoesNotContain: a missing text
    // counts as one that does not match.
    std::set<std::string> expected;
  } cases[] = {
      {CreateTextCriterion(title, Condition::Matches, "O'Brien"), {Id(a_)}},
      {CreateTextCriterion(title, Condition::StartsWith, "O'B"), {Id(a_)}},
      {CreateTextCriterion(title, Condition::EndsWith, "'Brien"), {Id(a_)}},
      {CreateTextCriterion(title, Condition::DoesNotMatch, "O'Brien"), {Id(b_), Id(c_)}},
      {CreateTextCriterion(title, Condition::DoesNotContain, drop), {Id(a_), Id(b_), Id(c_)}},
      {CreateTextCriterion(title, Condition::Contains, drop), {}},
      {CreateTextCriterion(Virtual(VA::ParentTitle), Condition::StartsWith, "O'"), {Id(b_)}},
      {CreateTextCriterion(System(SA::NoteContent), Condition::Contains, drop), {}},
      {TextSet(System(SA::Tags), Condition::HasAnyOf, {drop, "Home"}), {Id(a_)}},
      {TextSet(text_, Condition::HasAnyOf, {drop, "{note}"}), {Id(a_)}},
  };
  for (Case& c : cases) {
    CriteriaListImpl list = ListOf({c.criterion});
    const SelectNotesFromCriteriaQuery query(&list);
    SCOPED_TRACE(query.ToString());
    // O' occurs in the criteria's texts but in none of the builders' own SQL, so finding it would
    // mean that a text had entered the statement.
    EXPECT_EQ(query.ToString().find("O'"), std::string::npos);
    EXPECT_EQ(query.ToString().find("DROP"), std::string::npos);
    EXPECT_EQ(Ids(query), c.expected);
  }
  // All three notes must still be there after every case has run.
  EXPECT_EQ(QueryInteger(*session_, "SELECT count(*) FROM note"), 3);
}

// B's content is abc" OR "x and C's is x. Read as search syntax, the first criterion would mean
// abc or x and find C as well; taken literally it finds B alone.
TEST_F(FilterQueryTest, NoteContentIsMatchedAsLiteralTextAlsoUnderAny) {
  CriteriaListImpl literal =
      ListOf({CreateTextCriterion(System(SA::NoteContent), Condition::Contains, "abc\" OR \"x")});
  EXPECT_EQ(Select(literal), (std::set<std::string>{Id(b_)}));
  CriteriaListImpl quote =
      ListOf({CreateTextCriterion(System(SA::NoteContent), Condition::Contains, "it's")});
  // No content holds this text. The single quote must lead to an empty result and not to an SQL
  // error.
  EXPECT_TRUE(Select(quote).empty());
  // A matches by its content alone and B by its number alone, so the content condition has to work
  // as one branch of an OR.
  CriteriaListImpl any =
      ListOf({CreateTextCriterion(System(SA::NoteContent), Condition::Contains, "alpha"),
              CreateNumberCriterion(number_, Condition::Equals, 7)},
             CriteriaMatching::Any);
  EXPECT_EQ(Select(any), (std::set<std::string>{Id(a_), Id(b_)}));
  CriteriaListImpl without =
      ListOf({CreateTextCriterion(System(SA::NoteContent), Condition::DoesNotContain, "alpha")});
  EXPECT_EQ(Select(without), (std::set<std::string>{Id(b_), Id(c_)}));
}

// Values beyond what a whole number or six decimals hold compare as the huge numbers they are,
// not as whatever a conversion left of them (a criterion fuzzer's find: 1e300 became 0).
TEST_F(FilterQueryTest, HugeAndEndlessNumbersCompareAsTheyAre) {
  const double inf = std::numeric_limits<double>::infinity();
  // C has no number, so comparisons on number_ can give A and B at most, while size, level and
  // tree position exist for all three notes.
  const std::set<std::string> all{Id(a_), Id(b_), Id(c_)}, numbered{Id(a_), Id(b_)}, none;
  struct Case {
    const Uuid& attribute;
    Condition condition;
    double value;
    std::set<std::string> expected;
  };
  // WholeNumberInRange turns 1e300 and 1e19 into the largest 64-bit integer, about 9.2e18, and
  // -1e300 into the smallest, so the comparisons keep their direction. The last case expects no
  // note at all: C's missing number must not count as equal to a value that is no number.
  const Case cases[] = {
      {Virtual(VA::Size), Condition::LessThan, 1e300, all},
      {Virtual(VA::Size), Condition::MoreThan, 1e300, none},
      {Virtual(VA::Size), Condition::LessThan, inf, all},
      {Virtual(VA::Size), Condition::MoreOrEqual, -1e300, all},
      {Virtual(VA::Size), Condition::Equals, 18446744073709551616.0, none},
      {Virtual(VA::Level), Condition::LessThan, 1e300, all},
      {Virtual(VA::Level), Condition::MoreThan, -1e300, all},
      {Virtual(VA::TreePosition), Condition::LessThan, 1e19, all},
      {number_, Condition::LessThan, 1e300, numbered},
      {number_, Condition::MoreThan, -1e300, numbered},
      {number_, Condition::MoreThan, 1e20, none},
      {number_, Condition::LessThan, inf, numbered},
      {number_, Condition::MoreThan, -inf, numbered},
      {number_, Condition::Equals, std::nan(""), none},
  };
  for (const Case& c : cases) {
    CriteriaListImpl list = ListOf({CreateNumberCriterion(c.attribute, c.condition, c.value)});
    // The cases have no names, so a failure prints the condition's code, the value and the SQL.
    EXPECT_EQ(Select(list), c.expected) << static_cast<int>(c.condition) << " " << c.value << ": "
                                        << SelectNotesFromCriteriaQuery(&list).ToString();
  }
}

// Every builder with every condition it offers gives a statement SQLite accepts, alone and
// together with the others (alias clashes show only then).
TEST_F(FilterQueryTest, EveryBuilderAndConditionPrepares) {
  struct Family {
    const Uuid& attribute;
    ValueType type;
    std::vector<Condition> conditions;
  };
  using C = Condition;
  const std::vector<C> flags = {C::Is, C::IsNot, C::IsEmpty, C::IsNotEmpty};
  const std::vector<C> numbers = {C::Is,       C::IsNot,     C::Equals,      C::Differs,
                                  C::LessThan, C::MoreThan,  C::LessOrEqual, C::MoreOrEqual,
                                  C::IsEmpty,  C::IsNotEmpty};
  std::vector<C> dates = {C::On,         C::NotOn,     C::Before,  C::After,
                          C::OnOrBefore, C::OnOrAfter, C::IsEmpty, C::IsNotEmpty};
  // Adds the thirteen conditions with the codes 22 to 34 by number, for 21 date conditions in all.
  // If the enum is renumbered, this range has to follow.
  for (int code = 22; code <= 34; ++code) dates.push_back(static_cast<C>(code));
  const std::vector<C> texts = {C::Contains, C::DoesNotContain, C::StartsWith, C::EndsWith,
                                C::Matches,  C::DoesNotMatch,   C::IsEmpty,    C::IsNotEmpty};
  const std::vector<C> sets = {C::HasAllOf, C::HasAnyOf, C::HasNoneOf, C::IsEmpty, C::IsNotEmpty};
  // New attributes without stored values. They are declared before the families because those hold
  // references to them.
  PocoUuid date, uuid, note, resource, duration, multi;
  const std::vector<Family> families = {
      {number_, ValueType::Number, numbers},
      {duration, ValueType::Duration, numbers},
      {date, ValueType::DateTime, dates},
      {text_, ValueType::Text, texts},
      {uuid, ValueType::Uuid, flags},
      {note, ValueType::Note, flags},
      {resource, ValueType::Resource, {C::IsEmpty, C::IsNotEmpty}},
      {multi, ValueType::TextCollection, sets},
      {System(SA::Form), ValueType::Uuid, flags},
      {System(SA::NoteContent),
       ValueType::Text,
       {C::Contains, C::DoesNotContain, C::IsEmpty, C::IsNotEmpty}},
      {System(SA::Tags), ValueType::TextCollection, sets},
      {System(SA::Template), ValueType::Note, flags},
      {Virtual(VA::HasAttachments), ValueType::Boolean, flags},
      {Virtual(VA::HasComment), ValueType::Boolean, flags},
      {Virtual(VA::HasExternalContent), ValueType::Boolean, flags},
      {Virtual(VA::HasFormatting), ValueType::Boolean, flags},
      {Virtual(VA::HasTags), ValueType::Boolean, flags},
      {Virtual(VA::HasText), ValueType::Boolean, flags},
      {Virtual(VA::IsClone), ValueType::Boolean, flags},
      {Virtual(VA::IsTask), ValueType::Boolean, flags},
      {Virtual(VA::Level), ValueType::Number, numbers},
      {Virtual(VA::Note), ValueType::Uuid, {C::Is, C::IsNot, C::ChildOf, C::ParentOf}},
      {Virtual(VA::ParentTitle), ValueType::Text, texts},
      {Virtual(VA::Size), ValueType::Number, numbers},
      {Virtual(VA::TreePosition), ValueType::Number, numbers},
  };
  // Valueless conditions are handled first, whatever the type. For the others the switch supplies
  // a value of the type that the attribute's builder works with.
  const auto make = [&](const Family& f, Condition condition) -> Criterion* {
    if (IsValuelessCondition(condition))
      return CreateValuelessCriterion(&f.attribute, condition, f.type);
    switch (f.type) {
      case ValueType::Boolean:
        return CreateBooleanCriterion(f.attribute, condition, true);
      case ValueType::Number:
        return CreateNumberCriterion(f.attribute, condition, 2);
      case ValueType::Duration: {
        Owned<Value> value(CreateDurationValue(60'000'000));
        return CreateCriterion(&f.attribute, condition, value.get());
      }
      case ValueType::DateTime:
        return CreateDateTimeCriterion(f.attribute, condition, 1'700'000'000);
      case ValueType::Text:
        // Combines a single quote, a table placeholder and a percent sign, which LIKE and Poco's
        // format both treat specially.
        return CreateTextCriterion(f.attribute, condition, "it's {note} 100%");
      case ValueType::TextCollection:
        return TextSet(f.attribute, condition, {"Work", "it's"});
      case ValueType::Note:
        return CreateNoteCriterion(f.attribute, condition, a_);
      // Reached by the Uuid families, ChildOf and ParentOf on Note among them; a_ is the id of a
      // stored note.
      default:
        return CreateUuidCriterion(f.attribute, condition, a_);
    }
  };
  // Holds a second criterion for each combination, because ListOf destroys the one that is tested
  // alone.
  std::vector<Criterion*> everything;
  for (const Family& f : families) {
    for (Condition condition : f.conditions) {
      CriteriaListImpl list = ListOf({make(f, condition)});
      const SelectNotesFromCriteriaQuery select(&list);
      // The statement is executed, but its rows are not compared: what counts here is that SQLite
      // accepts it.
      EXPECT_NO_THROW(Ids(select)) << select.ToString();
      const CountNotesFromCriteriaQuery count(&list);
      EXPECT_NO_THROW(Number(count)) << count.ToString();
      everything.push_back(make(f, condition));
    }
    // Grouping and ordering by the attribute, as a perspective would (Note has neither).
    if (&f.attribute == &Virtual(VA::Note)) continue;
    // The address comparison above works because Family holds a reference to the built-in id; with
    // a copy in Family it would never be true.
    CriteriaListImpl none;
    // One ordering serves as both group key and sort key. Both uses share the alias v2 for an
    // ordinary attribute, but for Tags they get t2 and t3.
    FixedOrder order(f.attribute, f.type, 1);
    const SelectNotesFromPerspectiveQuery grouped(&none, &order, {&order});
    EXPECT_NO_THROW(Ids(grouped)) << grouped.ToString();
  }
  // All 155 criteria over 25 attributes go into one statement, joined first with AND and then with
  // OR.
  for (CriteriaMatching matching : {CriteriaMatching::All, CriteriaMatching::Any}) {
    // ListOf destroys what it is given, so each round works on copies and the originals last for
    // both. The cast requires every criterion made above to be a CriterionImpl.
    std::vector<Criterion*> copies;
    for (Criterion* c : everything)
      copies.push_back(new CriterionImpl(static_cast<CriterionImpl&>(*c)));
    CriteriaListImpl all = ListOf(copies, matching);
    const SelectNotesFromCriteriaQuery sql(&all);
    EXPECT_NO_THROW(Ids(sql)) << sql.ToString();
  }
  for (Criterion* c : everything) c->Destroy();
}

// The two failures come at different moments. No builder fits a location value, so the factory
// itself raises. A number criterion with Contains does get a builder, which raises only when asked
// for its condition.
TEST(CriterionQueryBuilderTest, UnsupportedKindsAndConditionsRaise) {
  PocoUuid attribute;
  NoteCriterionQueryBuilderFactory factory;
  SqlParameters parameters;
  LocationValueImpl location;
  // The attribute is a new id and not a built-in one, so the factory has only the value type to go
  // by.
  Owned<Criterion> onLocation(CreateCriterion(&attribute, Condition::Is, &location));
  EXPECT_THROW(factory.CreateQueryBuilder(*onLocation, "v1", parameters),
               Poco::NotImplementedException);
  Owned<Criterion> wrong(CreateNumberCriterion(attribute, Condition::Contains, 1));
  EXPECT_THROW(factory.CreateQueryBuilder(*wrong, "v1", parameters)->GetWhereClause(),
               Poco::InvalidArgumentException);
}

}  // namespace
}  // namespace KestrinCore
