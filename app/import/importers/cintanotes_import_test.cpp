/*
 * Tests the import from the section chooser to the whole run, on real SQLite files. The chooser
 * test stands alone; the others share a fixture that builds a fresh notebook for each test through
 * outside programs, so python3 and sqlite3 must be installed. The reading and formatting tests
 * call Open first and work on that notebook directly, while the failure test passes file paths to
 * RunCintaNotesImport and leaves the fixture's own connection unset. The last test hands the
 * produced RTF to LibreOffice and searches the HTML that comes back.
 */
#include "import/importers/cintanotes_import.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include "api/connection.h"
#include "api/core_values.h"
#include "api/section_repository.h"
#include "base/file_locations.h"
#include "commands/dialog_test_support.h"
#include "import/importers/cintanotes_test_database.h"
#include "import/importers/import_test_frame.h"
#include "import/importers/transacted_import.h"

namespace Kestrin {
namespace {

// The ids are out of order and one image differs from 16, so comparing a selection with this list
// also checks that the dialog keeps order and image.
const ThirdPartySections kSections = {{4, "Work", 16}, {9, "Empty", 16}, {2, "Home", 3}};

TEST(ChooseImportSectionsDialogTest, TicksAndOkButton) {
  EnsureTestApplication();
  TChooseImportSectionsDialog dialog(nullptr, kSections);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choose Sections"));
  EXPECT_EQ(dialog.GetHelpKeyword(), QStringLiteral("copy-perspective-dialog"));
  EXPECT_TRUE(dialog.OkButton->isEnabled());
  EXPECT_EQ(dialog.GetSelectedSections(), kSections);

  dialog.SelectNoneButton->click();
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  EXPECT_TRUE(dialog.GetSelectedSections().empty());
  // Row 2 is Home: rows follow the order of the sections passed in, and a single tick is enough to
  // enable OK.
  dialog.SectionsEdit->item(2)->setCheckState(Qt::Checked);
  EXPECT_TRUE(dialog.OkButton->isEnabled());
  EXPECT_EQ(dialog.GetSelectedSections(), ThirdPartySections({kSections[2]}));
  dialog.SectionsEdit->item(2)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  dialog.SelectAllButton->click();
  EXPECT_TRUE(dialog.OkButton->isEnabled());
  EXPECT_EQ(dialog.GetSelectedSections(), kSections);

  TChooseImportSectionsDialog empty(nullptr, {});
  EXPECT_FALSE(empty.OkButton->isEnabled());
}

class CintaNotesImportTest : public ImportTargetTest {
 protected:
  void SetUp() override {
    ImportTargetTest::SetUp();
    path_ = FilePath(QStringLiteral("cinta.db"));
    MakeCintaNotesDatabase(path_);
    prompts_.showInformation = [this](const QString& message) { messages_.push_back(message); };
  }
  void TearDown() override {
    // The database was created from the connection's raw pointer, so it goes first. The members
    // are declared in the order that gives the same sequence on destruction.
    database_.reset();
    connection_.reset();
  }
  KestrinCore::Database& Open() {
    // The result object is released on return, while the connection taken out of it stays in
    // connection_ for as long as the database uses it. The returned reference is good until
    // TearDown or another Open.
    const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> made(
        CreateDatabaseFileConnection(ToCoreString(path_).get(), GetEmptyString()));
    EXPECT_TRUE(made && made->IsValid());
    connection_.reset(made->GetValue());
    database_.reset(CreateDatabase(connection_.get()));
    return *database_;
  }
  int SectionCount() {
    manager_->ClearCache();
    return int(manager_->GetSectionRepository()->CountSectionsOfGroup(GetUserRootSectionGroupId()));
  }

  QString path_;
  std::vector<QString> messages_;
  // The sections are chosen in the program's dialog; the messages are recorded.
  CintaNotesPrompts prompts_;
  KestrinCore::DestroyingPtr<KestrinCore::Connection> connection_;
  KestrinCore::DestroyingPtr<KestrinCore::Database> database_;
};

TEST_F(CintaNotesImportTest, SectionsAndNotesAsTheQueriesRead) {
  KestrinCore::Database& database = Open();
  const ThirdPartySections sections = ReadCintaNotesSections(database);
  EXPECT_EQ(sections, ThirdPartySections({{1, "Work", 16}, {2, "Empty", 16}, {3, "Home", 16}}));
  // DISTINCT matters because of the TextFormat join: note 10 has seven format rows and would
  // otherwise come back seven times with equal columns.
  EXPECT_EQ(
      CintaNotesItemsQuery(7),
      QStringLiteral("SELECT DISTINCT n.id, nd.c0title AS title, nd.c1text AS text, "
                     "nd.c2remarks AS comment, n.link,\nCASE WHEN tf.noteid IS NULL THEN 0 "
                     "ELSE 1 END AS has_text_format\nFROM Notes n\nLEFT JOIN NotesData_content "
                     "nd ON nd.docid = n.id\nLEFT JOIN TextFormat tf ON tf.noteid = n.id\nWHERE "
                     "sectionid = 7"));
  auto items = CreateCintaNotesItemEnumerator(database, 1);
  // Keyed by id because the query has no ORDER BY, so notes 10 and 11 may arrive in either order.
  std::map<int, CintaNotesItem> read;
  while (items->MoveNext()) read[items->GetCurrent()->id] = *items->GetCurrent();
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[10].title, QStringLiteral("Formatted"));
  EXPECT_TRUE(read[10].hasTextFormat);
  EXPECT_TRUE(read[10].comment.isEmpty());
  // Note 11 has a ParaFormat row but no TextFormat row, and the flag depends on TextFormat alone.
  EXPECT_FALSE(read[11].hasTextFormat);
  EXPECT_EQ(read[11].comment, QStringLiteral("a remark"));
  EXPECT_EQ(read[11].link, QStringLiteral("https://example.org/"));
  EXPECT_FALSE(CreateCintaNotesItemEnumerator(database, 2)->MoveNext());
}

TEST_F(CintaNotesImportTest, FormattedTextBecomesRtfWithEveryRow) {
  KestrinCore::Database& database = Open();
  CintaNotesItemImporter importer(database, *session_);
  CintaNotesItem item;
  // This must be the id of a stored note: the text comes from the item, but its format rows are
  // looked up in the database.
  item.id = 10;
  // Stored offsets count a line break as one character, so CR LF must shrink to one before ranges
  // are applied. The underline row starts at 36, which is then the "i" of "Third"; with
  // two-character breaks it would be the "T".
  item.text = QStringLiteral("Bold and italic words\r\nSecond line\r\nThird");
  item.hasTextFormat = true;
  const QByteArray rtf = importer.FormatText(item);
  // Bold and italic over the same range; the sum row (3) and the link-like row (64) do nothing.
  EXPECT_TRUE(rtf.contains("\\b\\i\\cf2 Bold}")) << rtf.toStdString();
  // Finding the words with both outer spaces in one piece shows that neither ignored row split the
  // run.
  EXPECT_TRUE(rtf.contains(" and italic ")) << rtf.toStdString();
  // The link is TextFormat row 4, over "words" (start 16, length 5); its target stands in the
  // NoteLinks row with the same id, 4.
  EXPECT_TRUE(rtf.contains("HYPERLINK \"cn-uid-77\""));
  // The second paragraph a bullet, the third centred with 2 × 48 points first-line indent.
  EXPECT_TRUE(rtf.contains("\\ls1"));
  // RTF measures indents in twips, 20 to the point: 2 × 48 × 20 = 1920.
  EXPECT_TRUE(rtf.contains("\\qc\\fi1920"));
  // The underline row ran past the text and was clipped to it.
  EXPECT_TRUE(rtf.contains("\\ul\\cf2 ird}")) << rtf.toStdString();
  // The markers of unformatted text stand in style 0.
  EXPECT_TRUE(rtf.contains("DXKHXVLXTX"));
  EXPECT_TRUE(rtf.contains("\\fs1734"));
}

TEST_F(CintaNotesImportTest, FilesThatCannotBeImported) {
  const AutoUuid group(GetUserRootSectionGroupId());
  // Counted before the first attempt, so the comparison at the end covers all three runs.
  const int before = SectionCount();
  // Not a database at all.
  const QString junk = FilePath(QStringLiteral("junk.db"));
  {
    // The inner scope closes the file, which flushes the bytes to disk before the import opens it.
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'j'));
  }
  EXPECT_EQ(RunCintaNotesImport(*session_, group.Get(), junk, {}, prompts_), ImportResult::kFailed);
  EXPECT_TRUE(messages_.empty());
  // The copy of the user's file was made where only the user can read it.
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther;
  EXPECT_FALSE(QFileInfo(GetAppFolder(AppFolderKind::Temporary)).permissions() & others);
  // A notebook without sections.
  const QString empty = FilePath(QStringLiteral("empty.db"));
  QProcess sqlite;
  // The Sections table alone is enough, because a notebook without sections is turned down before
  // its notes are needed.
  sqlite.start(
      QStringLiteral("sqlite3"),
      {empty, QStringLiteral(
                  "CREATE TABLE Sections(id INTEGER, name TEXT, color INTEGER, num INTEGER);")});
  ASSERT_TRUE(sqlite.waitForFinished());
  EXPECT_EQ(RunCintaNotesImport(*session_, group.Get(), empty, {}, prompts_),
            ImportResult::kFailed);
  // Exactly one message: the junk file before it failed without adding any.
  EXPECT_EQ(messages_, std::vector<QString>({QStringLiteral("CintaNotes notebook is empty!")}));
  // Cancelled in the chooser.
  AnswerNextDialog<TChooseImportSectionsDialog>(
      [](TChooseImportSectionsDialog& dialog) { dialog.CancelButton->click(); });
  // The answer has to be set up before this call, since the chooser opens inside it and waits to
  // be closed.
  EXPECT_EQ(RunCintaNotesImport(*session_, group.Get(), path_, {}, prompts_),
            ImportResult::kCancelled);
  EXPECT_EQ(SectionCount(), before);
}

// LibreOffice reads the RTF the import makes for a formatted note as the note was formatted.
class DISABLED_CintaNotesPeerTest : public CintaNotesImportTest {};

// GoogleTest skips a suite whose name starts with DISABLED_ unless disabled tests are asked for,
// so soffice is needed only then.
TEST_F(DISABLED_CintaNotesPeerTest, LibreOfficeSeesBoldItalicAndTheLink) {
  KestrinCore::Database& database = Open();
  CintaNotesItemImporter importer(database, *session_);
  CintaNotesItem item;
  item.id = 10;
  item.text = QStringLiteral("Bold and italic words\nSecond line\nThird");
  item.hasTextFormat = true;
  const QString rtf = FilePath(QStringLiteral("formatted.rtf"));
  {
    QFile file(rtf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(importer.FormatText(item));
  }
  const QString out = FilePath(QStringLiteral("lo"));
  QProcess soffice;
  // A profile folder of its own keeps this run apart from a LibreOffice the user may have open,
  // which could otherwise take over the request.
  soffice.start(
      QStringLiteral("soffice"),
      {QStringLiteral("-env:UserInstallation=file://") + FilePath(QStringLiteral("profile")),
       QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("html"),
       QStringLiteral("--outdir"), out, rtf});
  ASSERT_TRUE(soffice.waitForFinished(180000));
  QFile html(out + QStringLiteral("/formatted.html"));
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(html.readAll());
  // Either nesting of the two tags is accepted, as both mean bold italic.
  EXPECT_TRUE(
      page.contains(QRegularExpression(QStringLiteral("<b>\\s*<i>\\s*Bold|<i>\\s*<b>\\s*Bold"))))
      << page.toStdString();
  // LibreOffice writes the target relative to its output folder.
  EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("href=\"[./]*cn-uid-77\""))))
      << page.toStdString();
  // 2 × 48 points of first-line indent.
  EXPECT_TRUE(page.contains(QStringLiteral("text-indent: 1.33in"))) << page.toStdString();
}

}  // namespace
}  // namespace Kestrin
