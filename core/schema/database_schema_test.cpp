/*
 * Checks how a notebook file is created, upgraded, accepted or refused, with real files and once
 * each for an empty and a non-empty password. BuildLegacyNotebook makes a current schema with a
 * few telling rows and takes it back to an older version; OpenCurrent then runs the opening and
 * compares the result with a newly created file. Sessions are closed between such steps, so the
 * checks see what reached the file, and refusals are checked by comparing its bytes. Versions are
 * user_version numbers, the major times 100 plus the minor: 4308 is 43.8.
 */
#include "schema/database_schema.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <Poco/Data/SQLite/Utility.h>

#include "base/exceptions.h"
#include "base/test_support_database.h"
#include "cipher/cipher_vfs.h"
#include "cipher/test_support_cipher.h"
#include "schema/schema_statements.h"
#include "schema/test_support_schema.h"
#include "sql/database_constants.h"
#include "storage/sqlite_session.h"

namespace KestrinCore {
namespace {

using namespace Testing;

// The upgrade of a 0.x file is expected to list these two attributes in perspective_attribute,
// Title at position 0 and Tags at 1, under exactly these ids.
const char* const kTitleId = "e001a001-22a6-4ebd-abf4-08892c479f58";
const char* const kTagsId = "e001a019-2b98-43fb-a4e3-5a0ac040ae3a";
const char* const kSourceUrlId = "aaaaaaaa-0000-4000-8000-000000000001";
const char* const kPerspectiveId = "bbbbbbbb-0000-4000-8000-000000000001";
const char* const kLinkStyleId = "cccccccc-0000-4000-8000-000000000001";
// Sibling groups are named by their section's id, so it must be a real identifier.
const char* const kSectionId = "dddddddd-0000-4000-8000-000000000001";

// The defaults build a file that gives the upgrade steps something to change. A test switches one
// of them off to see a step meet a file without it.
struct LegacyOptions {
  bool duplicatePositions = true;
  bool linkStyle = true;
  bool tagNameIndex = true;
  // The settings say the one-time repair ran, so the version steps are seen alone.
  bool repairRecorded = true;
  // Index rows of notes n1 ("東京 café_bar Tower") and n2 ("京都 cafe bar").
  bool indexedText = false;
};

// A notebook session, keyed when the password is not empty.
std::unique_ptr<Poco::Data::Session> OpenNotebook(const std::string& fileName,
                                                  const std::string& password) {
  auto session = CreateSqliteSessionForCore(fileName);
  // The key must be set before a statement reads the file, since the pages of an encrypted file
  // cannot be read without it.
  if (!password.empty()) SetSessionEncryption(*session, password);
  // SQLite keeps this setting per connection, not in the file, so each opening has to make it
  // again.
  Execute(*session, "PRAGMA foreign_keys = ON");
  return session;
}

void SetUserVersion(Poco::Data::Session& session, int version) {
  Execute(session, "PRAGMA user_version = " + std::to_string(version));
}

// A small notebook in the shape that files of the given version have, holding the rows that
// each later upgrade step changes: siblings sharing a position, the attribute "Source URL",
// a sort by Tags as text, a style "link" and no style "link---internal". Versions below 42
// lack section.options; below 41 (the 0.x files) they lack perspective_attribute.
void BuildLegacyNotebook(const std::string& fileName, const std::string& password, int userVersion,
                         const LegacyOptions& options = {}) {
  auto session = OpenNotebook(fileName, password);
  // SQLite takes a new page size only while the database is still empty, so this comes before the
  // first CREATE.
  Execute(*session, "PRAGMA page_size = 8192");
  for (const std::string& statement : SchemaCreationStatements()) Execute(*session, statement);
  // The rows go in while the schema is still the current one, so each INSERT has the current
  // columns; section gets its options, for example, even if the column is dropped below. Foreign
  // keys are on, so parents come before children: notebook, group, section, perspective, and the
  // attributes before the order_spec that names one. Notes n1, n2 and n3 get the positions 5, 5
  // (or 7) and 1.
  Execute(*session,
          "INSERT INTO notebook VALUES('nb', 'Notebook', 0, NULL);"
          "INSERT INTO section_group VALUES('g', 'nb', NULL, 0, 'Group', NULL);"
          "INSERT INTO section VALUES('" +
              std::string(kSectionId) +
              "', 'g', 0, 0, 'Section', 0, 0, 0, NULL, NULL, NULL);"
              "INSERT INTO perspective VALUES('" +
              std::string(kPerspectiveId) + "', '" + kSectionId +
              "', 1, 0, 'View', 0, NULL);"
              "INSERT INTO attribute VALUES('" +
              kTitleId +
              "', 0, 13, 1, 1, 'Title', '', NULL);"
              "INSERT INTO attribute VALUES('" +
              kTagsId +
              "', 0, 15, 1, 1, 'Tags', '', NULL);"
              "INSERT INTO attribute VALUES('" +
              kSourceUrlId +
              "', 0, 19, 1, 1, 'source URL', '', NULL);"
              "INSERT INTO order_spec VALUES('" +
              kPerspectiveId + "', '" + kTagsId +
              "', 8, 0, 0, 0);"
              "INSERT INTO note VALUES('n1', '" +
              kSectionId + "', NULL, 5), ('n2', '" + kSectionId + "', NULL, " +
              (options.duplicatePositions ? "5" : "7") + "), ('n3', '" + kSectionId +
              "', NULL, 1);");
  if (options.linkStyle) {
    Execute(*session, "INSERT INTO text_style VALUES('" + std::string(kLinkStyleId) +
                          "', 0, 'Link', 'link', 'a', 'color: blue;', NULL, NULL)");
  }
  if (!options.tagNameIndex) Execute(*session, "DROP INDEX tag_normalized_name");
  if (options.repairRecorded) {
    // ReadFlag takes the 1 as true. Without this row the opening would add the repair's three
    // follow-ups to the result of each upgrade.
    Execute(*session, std::string("INSERT INTO config VALUES('") + kHtmlMarkupRepairKey + "', 1)");
  }
  if (options.indexedText) {
    // Counted from 0, the title is column 1 and the long text column 8, the number that the
    // highlight query of the index test uses.
    Execute(*session,
            "INSERT INTO search_note_data VALUES('n1', 'Trip', '', '', '', '', '', '', "
            "'\xE6\x9D\xB1\xE4\xBA\xAC caf\xC3\xA9_bar Tower', '', '', '', 'true'), "
            "('n2', 'Other', '', '', '', '', '', '', '\xE4\xBA\xAC\xE9\x83\xBD cafe bar', '', "
            "'', '', 'true')");
  }
  RevertSchemaToVersion(*session, userVersion);
  // Version 50, which is 0.50, is below both limits and loses the column and the table; 4100 loses
  // only the column; 4200 and later keep both.
  if (userVersion < 4200) Execute(*session, "ALTER TABLE section DROP COLUMN options");
  if (userVersion < 4100) Execute(*session, "DROP TABLE perspective_attribute");
  Execute(*session, "DROP VIEW IF EXISTS tag_lineage");
  // Stamped last, when the shape is done. This number is what an opening goes by when it chooses
  // the steps to run.
  SetUserVersion(*session, userVersion);
}

// Every case runs on a plain and on an encrypted file.
class SchemaFileTest : public testing::Test {
 protected:
  Testing::CheapKeyDerivation cheapKeys_;

  // The two suites below have parameters of different types, so each takes the password out of its
  // own.
  virtual std::string Password() const = 0;
  std::string File() const { return folder_.File("notebook.knb"); }
  // A new session on each call. Used as *Open() within one statement, it is closed at the
  // statement's end, so its change is in the file before the next opening.
  std::unique_ptr<Poco::Data::Session> Open() { return OpenNotebook(File(), Password()); }
  void Build(int userVersion, const LegacyOptions& options = {}) {
    // Tests build several versions in turn under one file name; on a file left from the last round
    // the CREATE statements would fail.
    std::filesystem::remove(File());
    BuildLegacyNotebook(File(), Password(), userVersion, options);
  }

  // Upgrades or creates the file and checks it ends current and sound, with the full-text table
  // and the indexes of notes and values of a new file.
  SchemaUpdateResult OpenCurrent() {
    const std::string password = Password();
    auto session = Open();
    // The password is passed again although the session is already keyed: the step to 42.0 closes
    // and reopens the connection, which then needs the key once more.
    DatabaseSchema schema(*session, password);
    const SchemaUpdateResult result = schema.CreateOrUpgrade();
    EXPECT_EQ(QueryInteger(*session, "PRAGMA user_version"), 4308);
    // Compares the stored CREATE texts, in name order so that the joined strings can be equal.
    // Indexes that SQLite makes by itself for keys have a NULL text and are left out.
    const std::string indexes =
        "SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master WHERE tbl_name IN "
        "('note', 'attribute_value', 'search_note_vtable') AND sql IS NOT NULL ORDER BY name)";
    {
      // A plain file will do for the encrypted runs too, since only the schema texts are compared.
      // The folder is declared before the session and so outlives it.
      const TemporaryFolder fresh;
      auto newFile = OpenNotebook(fresh.File("new.knb"), "");
      CreateDatabaseSchemaForTest(*newFile);
      EXPECT_EQ(QueryText(*session, indexes), QueryText(*newFile, indexes));
    }
    EXPECT_EQ(QueryText(*session, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(QueryColumn(*session, "PRAGMA foreign_key_check").size(), 0u);
    EXPECT_FALSE(schema.NeedsAnyUpdate());
    EXPECT_FALSE(schema.NeedsMajorUpdate());
    return result;
  }
  std::string Text(const std::string& sql) { return QueryText(*Open(), sql); }

  TemporaryFolder folder_;
};

class DatabaseSchemaTest : public SchemaFileTest, public testing::WithParamInterface<const char*> {
 protected:
  std::string Password() const override { return GetParam(); }
};

TEST_P(DatabaseSchemaTest, NewFileGetsTheWholeSchema) {
  {
    auto session = Open();
    DatabaseSchema schema(*session, Password());
    // The constructor leaves an empty file at version 0. The update checks leave that version out,
    // so a new file does not count as an old one.
    EXPECT_TRUE(schema.IsNew());
    EXPECT_FALSE(schema.NeedsAnyUpdate());
    EXPECT_FALSE(schema.NeedsMajorUpdate());
  }
  const SchemaUpdateResult result = OpenCurrent();
  EXPECT_EQ(result.outcome, SchemaOutcome::Created);
  // A new file skips the search for repairs in CreateOrUpgrade, and Create has recorded them as
  // done for later openings.
  EXPECT_TRUE(result.followUps.empty());
  auto session = Open();
  const auto count = [&](const std::string& type) {
    // The pattern 'search_note_vtable_%' needs at least one more character after the table's name,
    // so it leaves out the full-text module's own tables while search_note_vtable itself is
    // counted.
    return QueryInteger(
        *session, "SELECT count(*) FROM sqlite_master WHERE type = '" + type +
                      "' AND sql IS NOT NULL AND name NOT LIKE 'search_note_vtable_%' AND name NOT "
                      "LIKE 'sqlite_%'");
  };
  EXPECT_EQ(count("table"), 25);  // 24 and the full-text table
  EXPECT_EQ(count("index"), 44);
  EXPECT_EQ(count("trigger"), 4);
  EXPECT_EQ(count("view"), 2);
  EXPECT_EQ(QueryInteger(*session, "PRAGMA page_size"), 8192);

  // sqlite_master keeps each text from the object's name on.
  std::vector<std::string> statements = SchemaCreationStatements();
  statements.push_back(TagLineageViewStatement());
  // A multiset, so that an object missing, changed or expected twice breaks the equality.
  std::multiset<std::string> expected;
  for (std::string text : statements) {
    // SQLite stores the text without IF NOT EXISTS and without the final semicolon: "CREATE TABLE
    // IF NOT EXISTS t(x);" is kept as "CREATE TABLE t(x)". The expected texts are cut the same
    // way.
    const std::string ifNotExists = " IF NOT EXISTS";
    const size_t at = text.find(ifNotExists);
    if (at != std::string::npos) text.erase(at, ifNotExists.size());
    if (text.back() == ';') text.pop_back();
    expected.insert(text);
  }
  const std::vector<std::string> texts =
      QueryColumn(*session,
                  "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE "
                  "'search_note_vtable_%' AND name NOT LIKE 'sqlite_%'");
  EXPECT_EQ(std::multiset<std::string>(texts.begin(), texts.end()), expected);
}

TEST_P(DatabaseSchemaTest, CreateOnAFileWithTablesFailsAndChangesNothing) {
  OpenCurrent();
  const std::vector<uint8_t> before = ReadFileBytes(File());
  {
    auto session = Open();
    DatabaseSchema schema(*session, Password());
    // The constructor has run the view statement again before this. The unchanged bytes below show
    // that it writes nothing once the view exists, and that the failed Create leaves no trace
    // either.
    EXPECT_THROW(schema.Create(), Poco::Exception);
  }
  EXPECT_EQ(ReadFileBytes(File()), before);
}

TEST_P(DatabaseSchemaTest, EveryOpeningHasTheTagLineageView) {
  Build(4308);  // without the view
  auto session = Open();
  // The constructor alone must add the view; CreateOrUpgrade is not called. At 4308 the file needs
  // no update, so its tables are checked first and the view is made after that.
  DatabaseSchema schema(*session, Password());
  EXPECT_EQ(QueryInteger(*session, "SELECT count(*) FROM sqlite_master WHERE name = 'tag_lineage'"),
            1);
}

// A current file whose tables are not the schema's is refused before anything is written, its
// view included; tables and views of its own, and a missing search index, which the opening
// makes again, are no reason.
TEST_P(DatabaseSchemaTest, ACurrentFileWithOtherTablesIsRefusedUnchanged) {
  struct Case {
    const char* change;
    bool refused;
  };
  // The check looks up each table of the schema by name and compares the columns in both
  // directions. So an added column is refused like a dropped one, and a renamed note table is a
  // missing one, while a file's own tables are never looked at.
  const Case cases[] = {
      {"ALTER TABLE note ADD COLUMN extra TEXT", true},
      {"ALTER TABLE config ADD COLUMN extra TEXT", true},
      {"DROP TABLE tag", true},
      {"DROP TABLE revision_item", true},
      {"ALTER TABLE section DROP COLUMN options", true},
      {"ALTER TABLE note RENAME TO notes", true},
      {"CREATE TABLE other(x); CREATE VIEW others AS SELECT x FROM other", false},
      {"DROP TABLE search_note_vtable; DROP TABLE search_note_data", false},
  };
  for (const Case& test : cases) {
    Build(4308);
    Execute(*Open(), test.change);
    const std::vector<uint8_t> before = ReadFileBytes(File());
    {
      auto session = Open();
      if (test.refused) {
        EXPECT_THROW(DatabaseSchema(*session, Password()), InvalidDatabaseException) << test.change;
      } else {
        EXPECT_NO_THROW(DatabaseSchema(*session, Password())) << test.change;
      }
    }
    // An accepted file is not compared, because its opening writes the lineage view that the
    // builder left out.
    if (test.refused) {
      EXPECT_EQ(ReadFileBytes(File()), before) << test.change;
    }
  }
  // A later minor version's tables may have grown: that file wants the newer program.
  Build(4308);
  Execute(*Open(), "ALTER TABLE note ADD COLUMN extra TEXT");
  // 43.9 is past the current 43.8 but still of major 43, so its tables are checked like a current
  // file's. The extra column that gives InvalidDatabaseException at 4308 is here reported as a
  // file of a newer program.
  SetUserVersion(*Open(), 4309);
  auto session = Open();
  EXPECT_THROW(DatabaseSchema(*session, Password()), UnsupportedFutureFileFormatException);
}

// An upgraded file is checked once its steps ran: tables an older version did not have are
// made by them, and any other is missing still.
TEST_P(DatabaseSchemaTest, AnUpgradedFileIsCheckedAfterItsSteps) {
  Build(4100);
  EXPECT_EQ(OpenCurrent().outcome, SchemaOutcome::Upgraded);
  Build(4100);
  // No step makes this table. The constructor accepts the file, since an outdated one is not
  // checked there; the check at the end of the upgrade then finds the table missing.
  Execute(*Open(), "DROP TABLE user_note");
  auto session = Open();
  DatabaseSchema schema(*session, Password());
  EXPECT_THROW(schema.CreateOrUpgrade(), InvalidDatabaseException);
}

TEST_P(DatabaseSchemaTest, CurrentFilesAreLeftUntouched) {
  // 4309 and 4312 are later minors of the supported major, so they must be opened without steps
  // and keep their own number.
  for (const int version : {4308, 4309, 4312}) {
    Build(4308);
    {
      auto session = Open();
      SetUserVersion(*session, version);
      DatabaseSchema schema(*session,
                            Password());  // adds the lineage view that the builder left out
    }
    // Taken after the first opening, which has written the view. From here on another opening has
    // nothing left to add.
    const std::vector<uint8_t> before = ReadFileBytes(File());
    auto session = Open();
    DatabaseSchema schema(*session, Password());
    EXPECT_FALSE(schema.NeedsAnyUpdate());
    EXPECT_FALSE(schema.NeedsMajorUpdate());
    const SchemaUpdateResult result = schema.CreateOrUpgrade();
    EXPECT_EQ(result.outcome, SchemaOutcome::UpToDate) << version;
    EXPECT_TRUE(result.followUps.empty());
    // Closes the connection before the bytes are read. The schema manager still refers to the
    // session, but its destructor touches only its copy of the password.
    session.reset();
    EXPECT_EQ(ReadFileBytes(File()), before) << version;
  }
}

// Notes read by a parser that gave up on HTML had their index text and lists stored empty: a
// file whose settings do not say the notes were read again asks for it, once.
TEST_P(DatabaseSchemaTest, TheHtmlMarkupRepairIsAskedForUntilItIsRecorded) {
  const std::set<SchemaFollowUp> repairFollowUps{SchemaFollowUp::ProcessResourceReferences,
                                                 SchemaFollowUp::ProcessLinkedNotes,
                                                 SchemaFollowUp::ReindexNoteTexts};
  // One version that goes through the upgrade and one that is already current: the repair depends
  // on the recorded flag, not on the file's version.
  for (const int version : {4300, 4308}) {
    Build(version, LegacyOptions{.repairRecorded = false});
    auto session = Open();
    DatabaseSchema schema(*session, Password());
    SchemaUpdateResult result = schema.CreateOrUpgrade();
    std::set<SchemaFollowUp> expected = repairFollowUps;
    // 43.0 is below 43.1, so the line heights come on top of the repair's own follow-ups.
    if (version < 4301) expected.insert(SchemaFollowUp::FixLineHeights);
    EXPECT_EQ(result.followUps, expected) << version;
    EXPECT_EQ(result.repairs, std::set<std::string>{kHtmlMarkupRepairKey}) << version;
    // Asked for again until recorded.
    EXPECT_EQ(schema.CreateOrUpgrade().repairs, result.repairs) << version;
    // The file is at 4308 by now, so the line heights are no longer asked for. Recording the key
    // removes what is left, and the next result is empty for both versions.
    schema.RecordRepairs(result);
    result = schema.CreateOrUpgrade();
    EXPECT_TRUE(result.followUps.empty()) << version;
    EXPECT_TRUE(result.repairs.empty()) << version;
  }
  // A new file holds nothing to repair.
  std::filesystem::remove(File());
  EXPECT_TRUE(OpenCurrent().repairs.empty());
  auto session = Open();
  EXPECT_TRUE(DatabaseSchema(*session, Password()).CreateOrUpgrade().followUps.empty());
}

TEST_P(DatabaseSchemaTest, UnsupportedVersionsAreRefusedWithoutAWrite) {
  struct Case {
    int version;
    bool future;
  };
  // 4005 is major 40 and 100 is major 1, both below the oldest supported major 41; 4400 and 5001
  // are above 43. A major of 0 is not refused, which is why 50 can be an upgrade case further
  // down.
  for (const Case& c : {Case{4005, false}, Case{100, false}, Case{4400, true}, Case{5001, true}}) {
    Build(c.version);
    const std::vector<uint8_t> before = ReadFileBytes(File());
    {
      auto session = Open();
      // The constructor does not throw for these versions: it returns before the table check and
      // the view statement, and the refusal comes from CreateOrUpgrade.
      DatabaseSchema schema(*session, Password());
      EXPECT_FALSE(schema.IsNew());
      if (c.future) {
        EXPECT_FALSE(schema.NeedsAnyUpdate());
        EXPECT_THROW(schema.CreateOrUpgrade(), UnsupportedFutureFileFormatException);
      } else {
        // The answer only compares version numbers, so it is true even for a file too old to be
        // upgraded.
        EXPECT_TRUE(schema.NeedsMajorUpdate());
        EXPECT_THROW(schema.CreateOrUpgrade(), UnsupportedLegacyFileFormatException);
      }
    }
    EXPECT_EQ(ReadFileBytes(File()), before) << c.version;
  }
}

TEST_P(DatabaseSchemaTest, FileThatIsNoDatabaseIsInvalid) {
  {
    std::ofstream out(File(), std::ios::binary);
    out << std::string(8192, 'x');
  }
  auto session = OpenNotebook(File(), "");  // a key would be refused before any schema work
  // The statement includes the constructor, which already reads the version and may be the one to
  // throw.
  EXPECT_THROW({ DatabaseSchema(*session).CreateOrUpgrade(); }, InvalidDatabaseException);
}

// Each flag tells whether its change lies above the starting version and must show in the result.
// A file at 4302 has 43.2 behind it, so its notes keep their positions, but 43.3 still renames its
// attribute. The line heights are a follow-up for every start below 43.1, not a step.
struct UpgradeCase {
  int from;
  bool fixLineHeights;
  bool renumbered;                  // 43.2
  bool renamed;                     // 43.3
  bool retyped;                     // 43.5
  bool perspectiveAttributesAdded;  // 41.0
};

class UpgradeTest : public SchemaFileTest,
                    public testing::WithParamInterface<std::tuple<UpgradeCase, const char*>> {
 protected:
  std::string Password() const override { return std::get<1>(GetParam()); }
};

TEST_P(UpgradeTest, RunsExactlyTheStepsAboveTheFileVersion) {
  const UpgradeCase c = std::get<0>(GetParam());
  Build(c.from);
  {
    auto session = Open();
    DatabaseSchema schema(*session, Password());
    EXPECT_TRUE(schema.NeedsAnyUpdate());
    EXPECT_EQ(schema.NeedsMajorUpdate(), c.from < 4300);
  }
  const SchemaUpdateResult result = OpenCurrent();
  EXPECT_EQ(result.outcome, SchemaOutcome::Upgraded);
  EXPECT_EQ(result.followUps.count(SchemaFollowUp::FixLineHeights), c.fixLineHeights ? 1u : 0u);
  // With the count above, this proves that there is no other follow-up; the builder has recorded
  // the one-time repair.
  EXPECT_EQ(result.followUps.size(), c.fixLineHeights ? 1u : 0u);

  using Texts = std::vector<std::string>;
  auto session = Open();
  // Renumbering keeps the old order and leaves gaps of 1024: n3 at 1 comes first and gets 2048,
  // then n1 and n2, tied at 5, get 3072 and 4096. Without the step the positions stay 5, 5 and 1.
  EXPECT_EQ(
      QueryColumn(*session, "SELECT id || '=' || position FROM note ORDER BY id"),
      c.renumbered ? (Texts{"n1=3072", "n2=4096", "n3=2048"}) : (Texts{"n1=5", "n2=5", "n3=1"}));
  // The row is stored as "source URL", so the step has to find the title without regard to case.
  EXPECT_EQ(QueryText(*session,
                      std::string("SELECT title FROM attribute WHERE id = '") + kSourceUrlId + "'"),
            c.renamed ? "Source URL (user)" : "source URL");
  EXPECT_EQ(QueryText(*session, "SELECT value_type FROM order_spec"), c.retyped ? "7" : "8");
  // Every upgraded file has section.options and the style "Link - Internal" based on "link".
  EXPECT_EQ(QueryInteger(*session,
                         "SELECT count(*) FROM pragma_table_info('section') WHERE "
                         "name = 'options'"),
            1);
  EXPECT_EQ(QueryText(*session,
                      "SELECT name || '|' || origin || '|' || wrapper_tag || '|' || "
                      "definition || '|' || base_style_id || '|' || "
                      "coalesce(options, 'null') FROM text_style WHERE identifier = "
                      "'link---internal'"),
            std::string("Link - Internal|0|a|color: #008000;|") + kLinkStyleId + "|null");
  // Only the 0.x file lacks the table, and the step that makes it also fills it. From 4100 on the
  // table exists, the builder leaves it empty, and no later step adds rows.
  EXPECT_EQ(QueryColumn(*session,
                        "SELECT attribute_id || '@' || position FROM perspective_attribute "
                        "ORDER BY position"),
            c.perspectiveAttributesAdded
                ? (Texts{std::string(kTitleId) + "@0", std::string(kTagsId) + "@1"})
                : Texts{});
  EXPECT_EQ(QueryInteger(*session,
                         "SELECT count(*) FROM sqlite_master WHERE name IN "
                         "('tag_normalized_name', 'perspective_attribute_perspective_id', "
                         "'tag_lineage')"),
            3);
}

// The empty password stands for a plain file. The quote in the other would end an SQL string early
// if the key were put into one unescaped.
const char* const kPasswords[] = {"", "se'cret"};

// Test names may hold only letters, digits and underscores, so the password itself cannot be part
// of one.
std::string PasswordName(const char* password) { return *password ? "Encrypted" : "Plain"; }

// Seven starting versions with two passwords give 14 runs. Neighbouring cases show the limits:
// 4300 and 4301 differ only in the line heights, 4301 and 4302 only in the renumbering.
INSTANTIATE_TEST_SUITE_P(
    FromEachOlderVersion, UpgradeTest,
    testing::Combine(testing::Values(UpgradeCase{50, true, true, true, true, true},
                                     UpgradeCase{4100, true, true, true, true, false},
                                     UpgradeCase{4200, true, true, true, true, false},
                                     UpgradeCase{4300, true, true, true, true, false},
                                     UpgradeCase{4301, false, true, true, true, false},
                                     UpgradeCase{4302, false, false, true, true, false},
                                     UpgradeCase{4305, false, false, false, false, false}),
                     testing::ValuesIn(kPasswords)),
    [](const testing::TestParamInfo<std::tuple<UpgradeCase, const char*>>& info) {
      return "From" + std::to_string(std::get<0>(info.param).from) +
             PasswordName(std::get<1>(info.param));
    });

TEST_P(DatabaseSchemaTest, StepsRecordTheirVersionSoAnInterruptedUpgradeResumes) {
  Build(4200);
  {
    // The index cannot be built again while a table holds its name: step 43.4 fails.
    auto session = Open();
    // The session is opened without a schema manager, so no step runs yet and the file stays at
    // 4200.
    Execute(*session, "DROP INDEX tag_normalized_name");
    Execute(*session, "CREATE TABLE tag_normalized_name(x)");
  }
  {
    auto session = Open();
    DatabaseSchema schema(*session, Password());
    EXPECT_THROW(schema.CreateOrUpgrade(), Poco::Exception);
  }
  auto session = Open();
  // 43.2 and 43.3 were committed together with their version; 43.4 failed and left no version
  // behind. 43.5 was not reached, so the sort by Tags still has value type 8 below.
  EXPECT_EQ(QueryInteger(*session, "PRAGMA user_version"), 4303);
  EXPECT_EQ(QueryText(*session, "SELECT position FROM note WHERE id = 'n3'"), "2048");
  EXPECT_EQ(QueryText(*session,
                      std::string("SELECT title FROM attribute WHERE id = '") + kSourceUrlId + "'"),
            "Source URL (user)");
  EXPECT_EQ(QueryText(*session, "SELECT value_type FROM order_spec"), "8");
  Execute(*session, "DROP TABLE tag_normalized_name");
  Execute(*session, "UPDATE note SET position = 1 WHERE id = 'n3'");  // 43.2 must not run again
  // The file must be closed and its changes finished before OpenCurrent opens it with a connection
  // of its own.
  session.reset();

  const SchemaUpdateResult result = OpenCurrent();
  EXPECT_EQ(result.outcome, SchemaOutcome::Upgraded);
  EXPECT_TRUE(result.followUps.empty());  // 43.3 is not below 43.1
  EXPECT_EQ(Text("SELECT position FROM note WHERE id = 'n3'"), "1");
  EXPECT_EQ(Text("SELECT value_type FROM order_spec"), "7");
}

TEST_P(DatabaseSchemaTest, UpgradedIndexFindsOneCjkLetterAndAnswersOtherWordsAsBefore) {
  // Before the upgrade a single letter out of a CJK word finds nothing; afterwards 京 finds both 東京
  // and 京都. The other rows must not change: the accent of café is ignored, and the underscore
  // joins café_bar into one word, so "cafe" finds only n2.
  struct Case {
    const char* match;
    const char* before;
    const char* after;
  } cases[] = {
      {"\xE6\x9D\xB1", "", "n1"},                // 東
      {"\xE4\xBA\xAC", "", "n1,n2"},             // 京
      {"\xE6\x9D\xB1\xE4\xBA\xAC", "n1", "n1"},  // 東京
      {"cafe_bar", "n1", "n1"},
      {"cafe", "n2", "n2"},
      {"title:trip OR tower", "n1", "n1"},
      {"bar NOT tower", "n2", "n2"},
  };
  Build(4306, LegacyOptions{.indexedText = true});
  // The inner query sorts the ids, so that two hits read "n1,n2". With no hit group_concat gives
  // NULL, which coalesce turns into the empty text.
  const auto found = [&](const char* match) {
    return Text(std::string("SELECT coalesce(group_concat(note_id), '') FROM (SELECT note_id "
                            "FROM search_note_vtable WHERE search_note_vtable MATCH '") +
                match + "' ORDER BY note_id)");
  };
  // Run on the old index first, so that the difference afterwards is known to come from the
  // upgrade.
  for (const Case& c : cases) EXPECT_EQ(found(c.match), c.before) << c.match;
  EXPECT_EQ(OpenCurrent().outcome, SchemaOutcome::Upgraded);
  for (const Case& c : cases) EXPECT_EQ(found(c.match), c.after) << c.match;
  // The brackets enclose one letter of 東京, not the whole word: the new index holds each letter as
  // a word of its own.
  EXPECT_EQ(Text("SELECT highlight(search_note_vtable, 8, '[', ']') FROM search_note_vtable "
                 "WHERE search_note_vtable MATCH '\xE6\x9D\xB1'"),
            "[\xE6\x9D\xB1]\xE4\xBA\xAC caf\xC3\xA9_bar Tower");
  // The triggers keep the new table in step.
  Execute(*Open(), "UPDATE search_note_data SET text = '\xE5\x8C\x97' WHERE note_id = 'n2'");
  // The new text of n2 no longer has 京, so the old entry must be gone from the index as well as
  // the new one added.
  EXPECT_EQ(found("\xE4\xBA\xAC"), "n1");
  EXPECT_EQ(found("\xE5\x8C\x97"), "n2");
}

TEST_P(DatabaseSchemaTest, FileWithoutTheTagNameIndexStillUpgrades) {
  // At 4303 step 43.4 is still to come, and it has to build the index even when there is no old
  // one to replace.
  Build(4303, LegacyOptions{.tagNameIndex = false});
  OpenCurrent();
  EXPECT_EQ(Text("SELECT count(*) FROM sqlite_master WHERE name = 'tag_normalized_name'"), "1");
}

TEST_P(DatabaseSchemaTest, InternalLinkStyleWithoutALinkStyleHasNoBase) {
  // The new style is normally based on the style "link". With none in the file its base must be
  // NULL, and the upgrade must still succeed.
  Build(4305, LegacyOptions{.linkStyle = false});
  OpenCurrent();
  EXPECT_EQ(Text("SELECT coalesce(base_style_id, 'null') FROM text_style WHERE identifier = "
                 "'link---internal'"),
            "null");
}

TEST_P(DatabaseSchemaTest, InternalLinkStyleThatExistsIsKept) {
  Build(4305);
  Execute(*Open(),
          "INSERT INTO text_style VALUES('mine', 1, 'Mine', 'link---internal', 'a', "
          "'color: red;', NULL, NULL)");
  OpenCurrent();
  // If the step added a style of its own next to the user's, two ids would be joined here.
  EXPECT_EQ(Text("SELECT group_concat(id) FROM text_style WHERE identifier = 'link---internal'"),
            "mine");
}

TEST_P(DatabaseSchemaTest, SiblingsWithDistinctPositionsAreNotRenumbered) {
  // 4300 is below 43.2, so the step does run; it leaves the notes alone because 5, 7 and 1 hold no
  // tie.
  Build(4300, LegacyOptions{.duplicatePositions = false});
  OpenCurrent();
  EXPECT_EQ(Text("SELECT group_concat(position) FROM (SELECT position FROM note ORDER BY id)"),
            "5,7,1");
}

// Runs an action the first time the connection compiles a read of the schema table.
struct OnFirstSchemaRead {
  std::function<void()> action;
  bool done = false;
  // SQLite calls this while it compiles a statement, which makes it a way to act between two reads
  // of the opening. The action must work through another connection, because SQLite forbids a
  // callback to change the one that called it.
  static int Authorize(void* self, int code, const char* table, const char*, const char*,
                       const char*) {
    auto& hook = *static_cast<OnFirstSchemaRead*>(self);
    // Depending on its version, SQLite reports the schema table under the old or the new name.
    if (!hook.done && code == SQLITE_READ && table != nullptr &&
        (std::strcmp(table, "sqlite_master") == 0 || std::strcmp(table, "sqlite_schema") == 0)) {
      // Set before the action, so that a nested call cannot start it again.
      hook.done = true;
      hook.action();
    }
    // Allows the access in every case: the hook watches the opening and must not change its
    // result.
    return SQLITE_OK;
  }
};

// Two programs open one new file at once. When the other one's creation lands between the
// opening's read of the version and its look at the schema, the opening must still see one
// state of the file: a new file that it waits to create, never a foreign database.
TEST_P(DatabaseSchemaTest, AnOpeningSeesOneStateOfAFileAnotherConnectionCreates) {
  auto opener = Open();
  // Either end of the race is allowed. The flag only settles which outcome the opener has to
  // report at the end.
  bool otherCommitted = false;
  OnFirstSchemaRead hook;
  hook.action = [&] {
    auto other = Open();
    // Prepared before the time-out is set to 0, since preparing a session sets a time-out too.
    // Waiting would be pointless here: the opener runs in this same thread and cannot release its
    // lock until the action returns.
    DatabaseSchema otherSchema(*other, Password());
    // Refused at once rather than after the busy time-out while the opening reads.
    Execute(*other, "PRAGMA busy_timeout = 0");
    try {
      Execute(*other, "BEGIN IMMEDIATE");
      otherSchema.CreateOrUpgrade();
      Execute(*other, "COMMIT");
      otherCommitted = true;
    } catch (const Poco::Exception&) {
      Execute(*other, "ROLLBACK");
    }
  };
  sqlite3* db = Poco::Data::SQLite::Utility::dbHandle(*opener);
  sqlite3_set_authorizer(db, &OnFirstSchemaRead::Authorize, &hook);
  std::unique_ptr<DatabaseSchema> schema;
  EXPECT_NO_THROW(schema = std::make_unique<DatabaseSchema>(*opener, Password()));
  // Removed before the opener goes on, so that its later statements no longer call into the hook,
  // a local object.
  sqlite3_set_authorizer(db, nullptr, nullptr);
  // If the hook never ran, the two openings did not overlap and the test would prove nothing.
  ASSERT_TRUE(hook.done);
  ASSERT_NE(schema, nullptr);
  // Takes the write lock before CreateOrUpgrade reads the version again, so no other connection
  // can create the schema between that read and the opener's own creation.
  Execute(*opener, "BEGIN IMMEDIATE");
  const SchemaOutcome outcome = schema->CreateOrUpgrade().outcome;
  Execute(*opener, "COMMIT");
  EXPECT_EQ(outcome, otherCommitted ? SchemaOutcome::UpToDate : SchemaOutcome::Created);
  EXPECT_EQ(QueryInteger(*opener, "PRAGMA user_version"), 4308);
}

INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, DatabaseSchemaTest, testing::ValuesIn(kPasswords),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return PasswordName(info.param);
                         });

}  // namespace
}  // namespace KestrinCore
