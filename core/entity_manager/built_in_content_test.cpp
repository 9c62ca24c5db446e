// The built-in content a notebook gets when the factory opens it.
#include <memory>
#include <string>
#include <vector>

#include <Poco/Data/Session.h>
#include <gtest/gtest.h>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/built_in_attributes.h"
#include "api/character_formatting.h"
#include "api/color.h"
#include "api/connection.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/form.h"
#include "api/form_repository.h"
#include "api/formatting_rule.h"
#include "api/formatting_rule_repository.h"
#include "api/object_deleter.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "api/system_perspectives.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "cipher/test_support_cipher.h"
#include "entity_manager/entity_manager_impl.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::QueryColumn;
using Testing::QueryInteger;
using Testing::QueryText;

// A manager is released through its own Destroy(), not with delete, so the unique_ptr needs this
// deleter. unique_ptr skips the deleter for a null pointer, which lets Open() return an empty
// Manager after a failure.
struct Closer {
  void operator()(EntityManager* manager) const { manager->Destroy(); }
};
using Manager = std::unique_ptr<EntityManager, Closer>;

// Fixture for notebooks opened through the real factory. The parameter is the password, so each
// test body runs once for every value in the instantiation at the end. The tests check content in
// two ways: through the repositories, and with SQL on the manager's own session.
class BuiltInContentTest : public testing::TestWithParam<const char*> {
 protected:
  // The file name is fixed within the test's folder, so the first call in a test creates the
  // notebook and a later call reopens what the first one left. The checks are EXPECT because
  // ASSERT only works in functions returning void. A failed creation therefore comes back as a
  // null Manager, which callers have to test before using it.
  Manager Open() {
    const StringImpl name(folder_.File("n.knb"));
    const StringImpl password(GetParam());
    Fallible<Connection>* connection = CreateDatabaseFileConnection(&name, &password);
    EXPECT_TRUE(connection->IsValid());
    // The value is taken out before the Fallible around it is destroyed; the connection itself
    // lives on and is handed to the factory.
    Connection* opened = connection->GetValue();
    connection->Destroy();
    Fallible<EntityManager>* result = GetEntityManagerFactory()->Create(opened, 2);
    EXPECT_TRUE(result->IsValid()) << static_cast<int>(result->GetErrorCode());
    Manager manager(result->IsValid() ? result->GetValue() : nullptr);
    result->Destroy();
    return manager;
  }
  // The cast relies on the factory building an EntityManagerImpl. The session belongs to the
  // manager's storage, so the reference is dead once the manager is reset, and a test that reopens
  // the notebook must fetch it again.
  static Poco::Data::Session& Session(EntityManager& manager) {
    return *static_cast<EntityManagerImpl&>(manager).GetStorage()->GetSession();
  }

  // Declared before the folder, so it is constructed first and destroyed last, and covers every
  // Open() of a test.
  Testing::CheapKeyDerivation cheapKeys_;
  Testing::TemporaryFolder folder_;
};

TEST_P(BuiltInContentTest, NewNotebookGetsTheBuiltInAttributesInTheirOrder) {
  Manager manager = Open();
  ASSERT_NE(manager, nullptr);
  Poco::Data::Session& session = Session(*manager);
  // Sorting by rowid gives the order in which the rows were inserted, which is the order this test
  // pins down.
  const std::vector<std::string> titles =
      QueryColumn(session, "SELECT title FROM attribute WHERE origin = 0 ORDER BY rowid");
  ASSERT_EQ(titles.size(), 44u);
  // A few positions stand for the whole order: the first and last title, index 9, and the
  // neighbours 30 and 31. Inserting an attribute in between shifts the later indexes and changes
  // the count of 44.
  EXPECT_EQ(titles.front(), "Title");
  EXPECT_EQ(titles[9], "Comment");
  EXPECT_EQ(titles[30], "Source URL");
  EXPECT_EQ(titles[31], "Has Comment");
  EXPECT_EQ(titles.back(), "Has Attachments");
  EXPECT_EQ(QueryText(session, "SELECT category FROM attribute WHERE title = 'Is Task'"), "Task");
  const std::string priority =
      QueryText(session, "SELECT data FROM attribute WHERE title = 'Priority'");
  EXPECT_NE(priority.find("Low"), std::string::npos) << priority;
  EXPECT_NE(priority.find("High"), std::string::npos) << priority;

  // Another run over a complete notebook changes nothing; then a lost setting comes back and a
  // renamed title stays. (An opening of a current file does not run it.)
  const std::string before = QueryText(session, "SELECT group_concat(data, '|') FROM attribute");
  AttributeRepository* attributes = manager->GetAttributeRepository();
  // Nothing is missing at this point, so the joined data of all attributes must come out identical
  // to the text taken before.
  CreateMissingAttributes(attributes);
  ASSERT_EQ(manager->Flush(), ErrorCode::Success);
  EXPECT_EQ(QueryText(session, "SELECT group_concat(data, '|') FROM attribute"), before);
  Attribute* comment = attributes->Find(SystemAttributeIdAt(SystemAttribute::Comment));
  ASSERT_NE(comment, nullptr);
  // Two edits with different outcomes: the new title must survive the next run, while the
  // multiline setting must be put back.
  comment->SetTitle(StringImpl("Remarks"));
  AsTextAttribute(comment)->SetMultiline(false);
  ASSERT_EQ(manager->Flush(), ErrorCode::Success);
  CreateMissingAttributes(manager->GetAttributeRepository());
  ASSERT_EQ(manager->Flush(), ErrorCode::Success);
  // The old manager has to go first. In a plain assignment Open() would run before the old value
  // is released, and the file would be opened while still in use.
  manager.reset();
  manager = Open();
  Poco::Data::Session& again = Session(*manager);
  EXPECT_EQ(QueryInteger(again, "SELECT COUNT(*) FROM attribute"), 44);
  // The joined text holds only the data column, so the renamed title does not disturb the
  // comparison. Equality shows that the multiline setting was restored exactly as first created.
  EXPECT_EQ(QueryText(again, "SELECT group_concat(data, '|') FROM attribute"), before);
  Attribute* reread =
      manager->GetAttributeRepository()->Find(SystemAttributeIdAt(SystemAttribute::Comment));
  EXPECT_EQ(AsStdString(reread->GetTitle()), "Remarks");
  EXPECT_TRUE(AsTextAttribute(reread)->IsMultiline());
  EXPECT_TRUE(IsTemplateAttribute(*manager->GetAttributeRepository()->Find(
      SystemAttributeIdAt(SystemAttribute::TemplateName))));
  EXPECT_FALSE(IsTemplateAttribute(
      *manager->GetAttributeRepository()->Find(SystemAttributeIdAt(SystemAttribute::Template))));
  EXPECT_EQ(AsStdString(*::GetCategoryString(4)), "Template");
  EXPECT_EQ(AsStdString(*::GetCategoryString(1)), "Common");
  // Index 5 lies behind the last category, 4, and yields an empty string object, not a null
  // pointer.
  EXPECT_TRUE(::GetCategoryString(5)->IsEmpty());
}

// Covers both sides of the refill rule: Priority is left with no items and gets its own back,
// while Sensitivity holds one item of the user's and must not be topped up.
TEST_P(BuiltInContentTest, EmptiedItemListsAreRefilledAndOwnItemsKept) {
  {
    // The inner scope closes this manager before the notebook is reopened below, so the later
    // checks read what was stored and not objects still in memory.
    Manager manager = Open();
    ASSERT_NE(manager, nullptr);
    auto* priority = AsFixedSelectAttribute(
        manager->GetAttributeRepository()->Find(SystemAttributeIdAt(SystemAttribute::Priority)));
    auto* sensitivity = AsFixedSelectAttribute(
        manager->GetAttributeRepository()->Find(SystemAttributeIdAt(SystemAttribute::Sensitivity)));
    // Changed along with the items to show that refilling the list leaves the attribute's other
    // settings alone.
    priority->SetHeaderIcon(7);
    priority->GetItems().Clear();
    sensitivity->GetItems().Clear();
    DestroyingPtr<FixedSelectItem> own(CreateFixedSelectItem(StringImpl("Mine"), 0, 9));
    sensitivity->GetItems().Add(own.get());
    CreateMissingAttributes(manager->GetAttributeRepository());
    ASSERT_EQ(manager->Flush(), ErrorCode::Success);
  }
  Manager manager = Open();
  auto* priority = AsFixedSelectAttribute(
      manager->GetAttributeRepository()->Find(SystemAttributeIdAt(SystemAttribute::Priority)));
  auto* sensitivity = AsFixedSelectAttribute(
      manager->GetAttributeRepository()->Find(SystemAttributeIdAt(SystemAttribute::Sensitivity)));
  // Asserted, not just expected, because the next line reads item 0.
  ASSERT_EQ(priority->GetItems().GetCount(), 3);
  EXPECT_EQ(AsStdString(priority->GetItems().Get(0)->GetText()), "Low");
  EXPECT_EQ(priority->GetHeaderIcon(), 7);
  ASSERT_EQ(sensitivity->GetItems().GetCount(), 1);
  EXPECT_EQ(AsStdString(sensitivity->GetItems().Get(0)->GetText()), "Mine");
}

TEST_P(BuiltInContentTest, NewNotebookGetsTheDefaultFormsAndKeepsTheUsersChanges) {
  Manager manager = Open();
  ASSERT_NE(manager, nullptr);
  Poco::Data::Session& session = Session(*manager);
  // The placeholder takes a form id through FormatSql. Sorting by position makes the expected
  // lists check the order of the fields as well as their presence.
  const std::string fieldsOf =
      "SELECT a.title FROM form_field f JOIN attribute a ON a.id = f.attribute_id WHERE "
      "f.form_id = '%s' ORDER BY f.position";
  const std::string bookmark = UuidToStdString(GetSystemFormId(0));
  const std::string task = UuidToStdString(GetSystemFormId(1));
  // Valid form indexes are 0 and 1; the first index behind them gives a null id.
  EXPECT_TRUE(GetSystemFormId(2).IsNull());
  EXPECT_EQ(QueryColumn(session, "SELECT title || ':' || origin FROM form ORDER BY id"),
            (std::vector<std::string>{"Bookmark:0", "Task:0"}));
  EXPECT_EQ(QueryColumn(session, FormatSql(fieldsOf, bookmark)), (std::vector<std::string>{"URL"}));
  EXPECT_EQ(QueryColumn(session, FormatSql(fieldsOf, task)),
            (std::vector<std::string>{"Started At", "Due Date", "Priority", "% Completed",
                                      "Reminder At"}));
  // Every field must have a multiplier of 1. A NULL would not be counted, since NULL <> 1 is not
  // true in SQL.
  EXPECT_EQ(QueryInteger(session, "SELECT COUNT(*) FROM form_field WHERE height_multiplier <> 1"),
            0);

  FormRepository* forms = manager->GetFormRepository();
  // One form is renamed and the other removed, so a single run shows both rules: an existing form
  // keeps the user's title, and a missing one is created again under its default title.
  forms->Find(GetSystemFormId(1))->SetTitle(StringImpl("Chores"));
  forms->Remove(forms->Find(GetSystemFormId(0)));
  ASSERT_EQ(manager->Flush(), ErrorCode::Success);
  CreateMissingDefaultFormTemplates(forms);
  ASSERT_EQ(manager->Flush(), ErrorCode::Success);
  EXPECT_EQ(QueryColumn(session, "SELECT title FROM form ORDER BY id"),
            (std::vector<std::string>{"Bookmark", "Chores"}));
}

TEST_P(BuiltInContentTest, NewNotebookGetsTheSystemPerspectivesAndAMainPerspectivePerSection) {
  Manager manager = Open();
  ASSERT_NE(manager, nullptr);
  Poco::Data::Session& session = Session(*manager);
  const std::string templates = UuidToStdString(GetTemplatesSectionId());
  const std::string deletedNotes = UuidToStdString(GetDeletedNotesSectionId());
  const std::string byPosition =
      "SELECT title || '=' || position FROM perspective WHERE section_id = '%s' ORDER BY "
      "position";
  // The seven system perspectives take positions 1 to 7 of the Templates section, and the
  // section's own "Main" follows at 8.
  EXPECT_EQ(QueryColumn(session, FormatSql(byPosition, templates)),
            (std::vector<std::string>{"Recent=1", "Tagged=2", "Tasks=3", "Overdue=4", "Reminders=5",
                                      "Attachments=6", "Completed=7", "Main=8"}));
  // Eight in the Templates section plus the "Main" of the deleted notes section make 9.
  EXPECT_EQ(QueryInteger(session, "SELECT COUNT(*) FROM perspective WHERE origin = 0"), 9);
  // Each section's "Main" is its default: a tree, except the Templates section's sorted list.
  const std::string mainOf =
      "SELECT p.options FROM perspective p JOIN section s ON s.default_perspective_id = p.id "
      "WHERE s.id = '%s' AND p.title = 'Main'";
  // The options are compared as stored text, so a change in key order or spacing fails here even
  // if the meaning stays the same.
  EXPECT_EQ(QueryText(session, FormatSql(mainOf, deletedNotes)), R"({"ii":1,"oc":false,"pt":0})");
  EXPECT_EQ(QueryText(session, FormatSql(mainOf, templates)), R"({"ii":7,"oc":false,"pt":1})");
  // Counts over all sections: of the "Main" perspectives only one has an order specification.
  EXPECT_EQ(QueryInteger(session,
                         "SELECT COUNT(*) FROM order_spec o JOIN perspective p ON "
                         "p.id = o.perspective_id WHERE p.title = 'Main'"),
            1);

  // Deleted defaults come back: a system perspective behind the others, a section's "Main" as
  // its new default. A second run adds nothing.
  PerspectiveRepository* perspectives = manager->GetPerspectiveRepository();
  SectionRepository* sections = manager->GetSectionRepository();
  perspectives->Remove(perspectives->FindById(GetSystemPerspectiveId(SystemPerspective::Tagged)));
  Section* trash = sections->Find(GetDeletedNotesSectionId());
  ASSERT_NE(trash, nullptr);
  // The id is copied before the next line clears it from the section, because it is still needed
  // to find the perspective to remove.
  const PocoUuid oldMain(trash->GetDefaultPerspectiveId());
  trash->SetDefaultPerspectiveId(NullUuid());
  perspectives->Remove(perspectives->FindById(oldMain));
  ASSERT_EQ(manager->Flush(), ErrorCode::Success);
  for (int run = 0; run < 2; ++run) {
    CreateMissingDefaultPerspectives(perspectives, sections);
    ASSERT_EQ(manager->Flush(), ErrorCode::Success);
  }
  // "Tagged" had position 2. The gap stays open, and the perspective returns behind the highest
  // position in use, 8, and so gets 9.
  EXPECT_EQ(QueryColumn(session, FormatSql(byPosition, templates)),
            (std::vector<std::string>{"Recent=1", "Tasks=3", "Overdue=4", "Reminders=5",
                                      "Attachments=6", "Completed=7", "Main=8", "Tagged=9"}));
  // The query joins through default_perspective_id, so it finds a row only if the recreated "Main"
  // was also set as the section's default.
  EXPECT_EQ(QueryText(session, FormatSql(mainOf, deletedNotes)), R"({"ii":1,"oc":false,"pt":0})");
  EXPECT_EQ(QueryInteger(session, "SELECT COUNT(*) FROM perspective"), 9);

  AttributeRepository* attributes = manager->GetAttributeRepository();
  struct Case {
    const Uuid& id;
    int32_t direction;
  };
  // Stored and virtual attributes are mixed on purpose of coverage: both kinds must be found
  // through the same repository and have a default direction.
  const Case cases[] = {{SystemAttributeIdAt(SystemAttribute::Created), 1},
                        {VirtualAttributeIdAt(VirtualAttribute::Size), 1},
                        {SystemAttributeIdAt(SystemAttribute::Title), 0},
                        {SystemAttributeIdAt(SystemAttribute::DueDate), 0},
                        {VirtualAttributeIdAt(VirtualAttribute::Level), 0}};
  for (const Case& c : cases) {
    const Attribute* attribute = attributes->Find(c.id);
    ASSERT_NE(attribute, nullptr) << UuidToStdString(c.id);
    EXPECT_EQ(GetDefaultOrderDirection(*attribute), c.direction) << UuidToStdString(c.id);
  }
}

TEST_P(BuiltInContentTest, NewNotebookGetsTheDefaultRulesInTheirChainAndMissingOnesReturnInPlace) {
  Manager manager = Open();
  ASSERT_NE(manager, nullptr);
  Poco::Data::Session& session = Session(*manager);
  const std::string byPriority = "SELECT title FROM formatting_rule ORDER BY priority";
  const std::vector<std::string> chain{"Empty notes",
                                       "Notes with attachments",
                                       "External documents with content",
                                       "Empty bookmarks",
                                       "Bookmarks",
                                       "Completed notes",
                                       "Overdue notes"};
  EXPECT_EQ(QueryColumn(session, byPriority), chain);
  EXPECT_EQ(QueryInteger(session,
                         "SELECT COUNT(*) FROM formatting_rule WHERE origin = 0 AND "
                         "enabled = 1 AND section_id IS NULL"),
            7);
  // The seven rules have indexes 0 to 6, and index 7 gives a null id.
  EXPECT_TRUE(GetSystemFormattingRuleId(7).IsNull());
  FormattingRuleRepository* rules = manager->GetFormattingRuleRepository();
  // The index of a rule is not its place in the chain: "Overdue notes" has index 5 but comes last,
  // at place 6 counted from 0.
  const FormattingRule* overdue = rules->Find(GetSystemFormattingRuleId(5));
  ASSERT_NE(overdue, nullptr);
  ASSERT_EQ(overdue->GetCriteria().GetCount(), 2u);
  EXPECT_EQ(overdue->GetCriteria().GetItem(1).GetCondition(), Condition::BeforeToday);
  EXPECT_EQ(overdue->GetFormatting().GetColor().GetRed(), 255);

  // A second run changes nothing; removed rules come back behind their predecessors.
  CreateMissingDefaultFormattingRules(rules);
  EXPECT_EQ(QueryColumn(session, byPriority), chain);
  // Both rules are gone before the run. Comparing the whole chain afterwards fails if either is
  // merely appended at the end.
  for (int32_t index : {3, 2}) rules->Remove(rules->Find(GetSystemFormattingRuleId(index)));
  ASSERT_EQ(manager->Flush(), ErrorCode::Success);
  CreateMissingDefaultFormattingRules(rules);
  ASSERT_EQ(manager->Flush(), ErrorCode::Success);
  EXPECT_EQ(QueryColumn(session, byPriority), chain);
}

// A notebook as the 41.0 program left it: its built-in styles without "Link - Internal", no
// section options, no lineage view. Opening it upgrades it and the content is complete again.
TEST_P(BuiltInContentTest, ANotebookUpgradedFrom41GainsTheMissingBuiltInContent) {
  {
    // Starts from a complete, current notebook and strips it with SQL, so no stored old file is
    // needed.
    Manager manager = Open();
    ASSERT_TRUE(manager);
    Poco::Data::Session& session = Session(*manager);
    Execute(session, "DELETE FROM text_style WHERE name = 'Link - Internal'");
    Execute(session, "DELETE FROM formatting_rule");
    Execute(session, "ALTER TABLE section DROP COLUMN options");
    Execute(session, "DROP VIEW IF EXISTS tag_lineage");
    // The lowered version number is what makes the next opening treat the file as an old one and
    // run the upgrade.
    Execute(session, "PRAGMA user_version = 4100");
  }
  Manager manager = Open();
  ASSERT_TRUE(manager);
  Poco::Data::Session& session = Session(*manager);
  EXPECT_EQ(QueryInteger(session, "PRAGMA user_version"), 4308);
  EXPECT_EQ(QueryInteger(session, "SELECT count(*) FROM text_style WHERE origin = 0"), 13);
  // Joins the style table to itself to check that the restored style is linked to its base style,
  // not only present.
  EXPECT_EQ(QueryText(session,
                      "SELECT b.name FROM text_style s JOIN text_style b ON "
                      "b.id = s.base_style_id WHERE s.name = 'Link - Internal'"),
            "Link");
  EXPECT_EQ(QueryInteger(session, "SELECT count(*) FROM formatting_rule WHERE origin = 0"), 7);
  EXPECT_EQ(QueryInteger(session, "SELECT count(*) FROM attribute WHERE origin = 0"), 44);
}

// The second password contains a single quote, so code that put it unescaped into a quoted SQL
// text would fail.
INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, BuiltInContentTest, testing::Values("", "se'cret"));

}  // namespace
}  // namespace KestrinCore
