// The delimited-text import as the import command runs it, over a real notebook, with its dialog
// answered by the test.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>

#include "api/attribute_repository.h"
#include "api/system_attributes.h"
#include "commands/dialog_test_support.h"
#include "commands/import_modules.h"
#include "import/import_registration.h"
#include "import/importers/csv_import.h"
#include "import/importers/import_test_frame.h"
#include "import/importers/import_test_support.h"
#include "panes/note_list_columns.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// The blanks at both ends belong to the caption. Tests pass this exact string to SetMapTo when a
// field is to become the note's text.
const QString kText = QStringLiteral(" (Text) ");

// Runs the import module as taken from the registry, not a directly constructed importer, so
// registration, options, dialog and storage are exercised together. A test writes a file, makes a
// section and a frame, queues an answer for the dialog, calls module_->run and then reads the
// notes back through the manager.
class CsvImportTest : public ImportTargetTest {
 protected:
  void SetUp() override {
    // The notebook opens with the services the import folder adds, as in the program.
    RegisterImport(registry_);
    // The base set-up has to follow RegisterImport, because services registered after the notebook
    // is open would come too late for it. The options and theApp are in place before RunStartUp
    // and before a module can run.
    ImportTargetTest::SetUp();
    CreateOptions();
    theApp = &app_;
    registry_.RunStartUp();
    modules_ = ImportModulesOf(registry_);
    // The lookup yields a pointer and searches modules_, so the vector is kept as a member and is
    // not changed after this step.
    module_ = FindImportModule(modules_, 6);
  }
  // Undoes SetUp in reverse: the global pointer is cleared first, while app_ still exists, then
  // the options go, and the base class closes down last.
  void TearDown() override {
    theApp = nullptr;
    DestroyOptions();
    ImportTargetTest::TearDown();
  }
  // Asks the notebook for the display name, so that column captions and mapping targets in the
  // tests follow the names it really uses instead of repeating them as literals.
  QString Name(const KestrinCore::Uuid& id) {
    return AttributeFacade(manager_->GetAttributeRepository()->Find(id)).GetDisplayName();
  }
  // A note-list column per system attribute, captioned as the notebook names it.
  void AddColumns(ImportFrame& frame, std::initializer_list<int> systemIndexes) {
    for (const int index : systemIndexes) {
      const KestrinCore::Uuid& id = GetSystemAttributeId(index);
      // The added blanks make the caption differ from the bare attribute name. GetMapTo is
      // expected to give the bare name, so a default mapping that merely copied the caption would
      // be noticed.
      SetColumnAttribute(frame.tree.CreateColumn(QStringLiteral(" %1 ").arg(Name(id))), id);
    }
  }
  // Walks the section's tree items and returns the first note with exactly this title; with
  // duplicate titles the later ones are not reached. If none matches, the result is a facade
  // around a null note, which is why callers check GetNote() before relying on the values.
  NoteFacade FindNote(const AutoUuid& sectionId, const QString& title) {
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(sectionId.Get(), *GetNullUuid()));
    while (items->MoveNext()) {
      const NoteFacade note = NoteFacade::FromNoteId(*manager_, items->GetCurrent()->GetId());
      if (note.GetTitle() == title) return note;
    }
    return NoteFacade(nullptr, manager_);
  }

  // theApp points here between SetUp and TearDown. The messages it collects in shown let a test
  // check what the person was told.
  RecordingApp app_;
  std::vector<ImportModule> modules_;
  const ImportModule* module_ = nullptr;
};

// Follows one file through the whole path: the dialog's preview and default mapping, the commit,
// the stored outline and values, and finally undo and redo. The expected values cover both
// accepted fields and fields that fall back to a default.
TEST_F(CsvImportTest, TheImportCommandsModuleMakesOneNotePerRecordWithLevelsAndValues) {
  ASSERT_NE(module_, nullptr);
  EXPECT_EQ(module_->filter,
            QStringLiteral("Delimited (CSV) Text Files (*.csv, *.txt)|*.csv;*.txt"));
  namespace S = SystemAttributeIndex;
  const QString path = FilePath(QStringLiteral("notes.csv"));
  // RFC 4180 quoting: a delimiter, doubled quotes and CR LF inside fields; a word, 65 and -2 as
  // levels give -1 (placed at the top).
  WriteFile(path,
            "\xEF\xBB\xBFtitle,Level,Body,priority,Sensitivity,url\r\n"
            "Top,0,\"first, with \"\"quotes\"\"\r\nand a line\",7,2,\r\n"
            "Child,1,,0,9,\r\n"
            "Deep,5,,x,,\r\n"
            "https://example.org/page,word,,,,\r\n"
            "Mail,65,,2,3,https://kept.example/\r\n"
            "Last,-2,,,,\r\n");
  const AutoUuid section =
      MakeSection(QStringLiteral("Csv"), KestrinCore::PerspectiveType::Tree, {});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  AddColumns(frame, {S::kTitle, S::kPriority, S::kSensitivity, S::kUrl});
  ScopedTestProgress progress(frame);
  // Set before run, because the dialog takes its starting values from the options. The accepted
  // index 0 is written back on commit, as checked after the run.
  GetOptions()->textQualifier = 9;  // outside the list: the first entry
  // The answer must be queued before run, which opens the dialog and returns a result only after
  // it has been closed.
  AnswerNextDialog<TCsvImportDialog>([this](TCsvImportDialog& dialog) {
    EXPECT_EQ(dialog.TextQualifierEdit->currentIndex(), 0);
    // The preview shows the first record, not the name row, because the first row is skipped by
    // default.
    EXPECT_EQ(dialog.MappingList->topLevelItem(0)->text(1), QStringLiteral("Top"));
    EXPECT_EQ(dialog.GetMapTo(0), Name(GetSystemAttributeId(SystemAttributeIndex::kTitle)));
    EXPECT_EQ(dialog.GetMapTo(1), Name(GetVirtualAttributeId(VirtualAttributeIndex::kLevel)));
    // Body is mapped by hand. Nothing is set for priority, Sensitivity and url, so the values
    // checked below depend on the match by field name, which ignores case: "priority" finds
    // Priority.
    dialog.SetMapTo(2, kText);
    dialog.OkButton->click();
  });
  ASSERT_EQ(module_->run(frame, path), ImportResult::kCommitted);
  // One progress text per record: six records follow the name row.
  EXPECT_EQ(progress.texts.size(), 6u);
  EXPECT_EQ(GetOptions()->textQualifier, 0);

  // A note can be at most one level below the note before it. Deep asks for 5 but follows Child at
  // level 1, so it lands at 2. Each leading blank in an outline line stands for one level.
  EXPECT_EQ(Outline(section),
            Lines({QStringLiteral("Top"), QStringLiteral(" Child"), QStringLiteral("  Deep"),
                   QStringLiteral("https://example.org/page"), QStringLiteral("Mail"),
                   QStringLiteral("Last")}));
  // Without this, the reads below could be answered from objects the import left in memory and
  // would prove nothing about what was stored. The same holds for the clearing around undo and
  // redo.
  manager_->ClearCache();
  const NoteFacade top = FindNote(section, QStringLiteral("Top"));
  ASSERT_NE(top.GetNote(), nullptr);
  const QString content = QString::fromUtf8(top.GetContentUtf8());
  // The content is markup: the doubled quotes of the file become one quote each, written as
  // &quot;, and the CR LF pair becomes a single <br/>, not two.
  EXPECT_TRUE(content.contains(QStringLiteral("first, with &quot;quotes&quot;<br/>and a line")))
      << content.toStdString();
  EXPECT_EQ(top.GetPriority(), 1);  // 7 is out of range
  EXPECT_EQ(top.GetSensitivity(), 2);
  EXPECT_EQ(top.GetUrl(), QString());
  const NoteFacade child = FindNote(section, QStringLiteral("Child"));
  // Child's 0 is a valid value and must survive as 0; a rejected priority such as Top's 7 gives 1
  // instead.
  EXPECT_EQ(child.GetPriority(), 0);
  EXPECT_EQ(child.GetSensitivity(), 0);  // 9 is out of range
  // With its url field empty, a note whose title is itself a web address gets that address as its
  // URL. Mail has an ordinary title and keeps the address from its own field.
  EXPECT_EQ(FindNote(section, QStringLiteral("https://example.org/page")).GetUrl(),
            QStringLiteral("https://example.org/page"));
  const NoteFacade mail = FindNote(section, QStringLiteral("Mail"));
  EXPECT_EQ(mail.GetUrl(), QStringLiteral("https://kept.example/"));
  EXPECT_EQ(mail.GetPriority(), 2);
  EXPECT_EQ(mail.GetSensitivity(), 3);

  // One undo step takes every note away; redone, each comes back with all its values.
  const Lines imported = Outline(section);
  manager_->ClearCache();
  ASSERT_TRUE(manager_->GetRevisionService()->Undo());
  manager_->ClearCache();
  EXPECT_EQ(Outline(section), Lines{});
  ASSERT_TRUE(manager_->GetRevisionService()->Redo());
  manager_->ClearCache();
  EXPECT_EQ(Outline(section), imported);
  const NoteFacade redone = FindNote(section, QStringLiteral("Mail"));
  EXPECT_EQ(redone.GetUrl(), QStringLiteral("https://kept.example/"));
  EXPECT_EQ(redone.GetPriority(), 2);
  EXPECT_EQ(redone.GetSensitivity(), 3);
  EXPECT_EQ(QString::fromUtf8(FindNote(section, QStringLiteral("Top")).GetContentUtf8()), content);
}

// Runs the same file twice into the same section, first cancelled and then accepted. The final
// outline of exactly six notes therefore also shows that the cancelled run added none.
TEST_F(CsvImportTest, IndentationGivesLevelsWithoutAFieldNameRowAndCancelStoresNothing) {
  const QString path = FilePath(QStringLiteral("indent.txt"));
  // Semicolons, apostrophes, no name row; the first indented title fixes the unit of two blanks.
  WriteFile(path,
            "A;x\n"
            "'  B; b';x\n"
            "    C;x\n"
            "   D;x\n"
            "\tE;x\n"
            "      F;x\n");
  const AutoUuid section =
      MakeSection(QStringLiteral("Indent"), KestrinCore::PerspectiveType::Tree, {});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  AddColumns(frame, {SystemAttributeIndex::kTitle});

  AnswerNextDialog<TCsvImportDialog>(
      [](TCsvImportDialog& dialog) { dialog.CancelButton->click(); });
  EXPECT_EQ(module_->run(frame, path), ImportResult::kCancelled);
  // After the cancelled run the options still hold their defaults. The second run starts from
  // them, which matters for the click on FirstRowEdit below.
  EXPECT_EQ(GetOptions()->fieldDelimiter, 0);
  EXPECT_TRUE(GetOptions()->skipFirstRow);

  ScopedTestProgress progress(frame);
  const QString title = Name(GetSystemAttributeId(SystemAttributeIndex::kTitle));
  AnswerNextDialog<TCsvImportDialog>([title](TCsvImportDialog& dialog) {
    // Index 1 is the semicolon here and index 1 of the qualifier list is the apostrophe. Index 0
    // stands for comma and double quote, under which the row "A;x" would be a single field.
    dialog.DelimitersEdit->setCurrentIndex(1);
    dialog.TextQualifierEdit->setCurrentIndex(1);
    // A click toggles the box: it starts checked from the default, so this leaves it unchecked and
    // row "A" is imported as a record.
    dialog.FirstRowEdit->click();
    dialog.AutoDetectLevelEdit->setChecked(true);
    // Two mapping rows show that the dialog has split the file again after the delimiter was
    // changed.
    ASSERT_EQ(dialog.MappingList->topLevelItemCount(), 2);
    // Without a name row there is no field name to match, so the title has to be assigned by hand.
    dialog.SetMapTo(0, title);
    dialog.OkButton->click();
  });
  ASSERT_EQ(module_->run(frame, path), ImportResult::kCommitted);
  EXPECT_EQ(GetOptions()->fieldDelimiter, 1);
  EXPECT_EQ(GetOptions()->textQualifier, 1);
  EXPECT_FALSE(GetOptions()->skipFirstRow);
  EXPECT_TRUE(GetOptions()->autoDetectLevel);
  // Three blanks and a tab are no whole number of units; six blanks are three.
  EXPECT_EQ(Outline(section),
            Lines({QStringLiteral("A"), QStringLiteral(" B; b"), QStringLiteral("  C"),
                   QStringLiteral("D"), QStringLiteral("E"), QStringLiteral(" F")}));
}

// Covers fields whose text must be converted for the attribute's type. The dialog is accepted
// unchanged, so all four fields reach their attributes through the default mapping.
TEST_F(CsvImportTest, CurrencyCheckBoxAndTagsFieldsAreReadAsTheirAttributesWant) {
  // The two custom attributes must exist in the notebook before the frame's columns can refer to
  // them.
  const CoreUuidPtr amount = FindOrCreateColumnAttribute(
      *manager_, {QStringLiteral("Amount"), 2, 0, QString()}, QString());
  const CoreUuidPtr done =
      FindOrCreateColumnAttribute(*manager_, {QStringLiteral("Done"), 3, 0, QString()}, QString());
  const QString path = FilePath(QStringLiteral("values.csv"));
  WriteFile(path,
            "Title,Amount,Done,Tags\n"
            "One,\"$ -1,234.5\",TRUE,\"red, green\"\n"
            "Two,abc,yes,\n");
  const AutoUuid section =
      MakeSection(QStringLiteral("Values"), KestrinCore::PerspectiveType::Tree, {});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  AddColumns(frame, {SystemAttributeIndex::kTitle, SystemAttributeIndex::kTags});
  SetColumnAttribute(frame.tree.CreateColumn(QStringLiteral("amount")), *amount);
  SetColumnAttribute(frame.tree.CreateColumn(QStringLiteral("Done")), *done);
  ScopedTestProgress progress(frame);
  AnswerNextDialog<TCsvImportDialog>([](TCsvImportDialog& dialog) { dialog.OkButton->click(); });
  ASSERT_EQ(module_->run(frame, path), ImportResult::kCommitted);

  manager_->ClearCache();
  const NoteFacade one = FindNote(section, QStringLiteral("One"));
  ASSERT_NE(one.GetNote(), nullptr);
  // Only digits, separators and the sign stay; the locale reads the rest.
  bool parsed = false;
  // "$ -1,234.5" is reduced to "-1,234.5" and then read by the system locale. Where the comma
  // groups thousands this gives -1234.5; where the comma is the decimal sign the text does not
  // parse and 0 is expected. Computing the value here keeps the test independent of the machine's
  // locale.
  const double expected = QLocale::system().toDouble(QStringLiteral("-1,234.5"), &parsed);
  EXPECT_DOUBLE_EQ(one.GetNumber(*amount), parsed ? expected : 0.0);
  // "TRUE" checks the box, while "yes" in the second record does not count as true.
  EXPECT_TRUE(one.GetBoolean(*done));
  // The quoted comma separates tags, not fields. The tags come back in alphabetical order, not in
  // the order of the file.
  EXPECT_EQ(one.GetTagsText(), QStringLiteral("green, red"));
  const NoteFacade two = FindNote(section, QStringLiteral("Two"));
  EXPECT_FALSE(two.GetBoolean(*done));
  EXPECT_TRUE(two.GetTagsText().isEmpty());
}

// Shows that a field's target does not depend on the view's columns, and which forms of date text
// are accepted.
TEST_F(CsvImportTest, MappedFieldsAreWrittenWithoutAColumnAndIsoDatesAreRead) {
  const QString path = FilePath(QStringLiteral("tasks.csv"));
  WriteFile(path,
            "Title,Priority,Due Date\n"
            "Day,2,2024-01-02\n"
            "Time,0,2024-03-04T05:06:07\n"
            "Blank,0,2024-03-04 05:06\n"
            "Zoned,0,2024-03-04T05:06:07Z\n"
            "Offset,0,2024-03-04T07:06:07+02:00\n"
            "Nonsense,0,2024-02-30\n");
  const AutoUuid section =
      MakeSection(QStringLiteral("Tasks"), KestrinCore::PerspectiveType::Tree, {});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  // The view lists the title alone: Priority and Due Date have no column.
  AddColumns(frame, {SystemAttributeIndex::kTitle});
  ScopedTestProgress progress(frame);
  AnswerNextDialog<TCsvImportDialog>([](TCsvImportDialog& dialog) {
    EXPECT_EQ(dialog.GetMapTo(1), QStringLiteral("Priority"));
    EXPECT_EQ(dialog.GetMapTo(2), QStringLiteral("Due Date"));
    dialog.OkButton->click();
  });
  ASSERT_EQ(module_->run(frame, path), ImportResult::kCommitted);
  manager_->ClearCache();
  EXPECT_EQ(FindNote(section, QStringLiteral("Day")).GetPriority(), 2);
  // Zoned and Offset name the same instant: 07:06:07 at +02:00 is 05:06:07 UTC. Both are expected
  // in local time, so the result holds in whatever time zone the test runs.
  const QDateTime utc(QDate(2024, 3, 4), QTime(5, 6, 7), Qt::UTC);
  // Text without a zone is taken as local time. A date alone means midnight, and a blank may stand
  // in for the T with the seconds left out, which then count as 0.
  const struct {
    const char* title;
    QDateTime expected;
  } cases[] = {
      {"Day", QDateTime(QDate(2024, 1, 2), QTime(0, 0))},
      {"Time", QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7))},
      {"Blank", QDateTime(QDate(2024, 3, 4), QTime(5, 6))},
      {"Zoned", utc.toLocalTime()},
      {"Offset", utc.toLocalTime()},
  };
  for (const auto& item : cases) {
    const NoteFacade note = FindNote(section, QString::fromUtf8(item.title));
    ASSERT_NE(note.GetNote(), nullptr) << item.title;
    EXPECT_EQ(note.GetDueDate().ToQDateTime(), item.expected) << item.title;
  }
  // 30 February does not exist, so the field gives no due date instead of rolling over into March.
  EXPECT_FALSE(FindNote(section, QStringLiteral("Nonsense")).HasDueDate());
}

// Every target the dialog offers for a field stores it: the note's text under its attribute's
// own name as under " (Text) ", the comment, the icon.
TEST_F(CsvImportTest, EveryMappableTargetStoresItsField) {
  namespace S = SystemAttributeIndex;
  const QString path = FilePath(QStringLiteral("targets.csv"));
  WriteFile(path, "Title,Content,Comment,Icon\nOne,body words,a remark,3\n");
  const AutoUuid section =
      MakeSection(QStringLiteral("Targets"), KestrinCore::PerspectiveType::Tree, {});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  AddColumns(frame, {S::kTitle});
  // Checking the offered targets before the dialog opens makes a missing one fail under its own
  // name, not later as an unexplained empty value.
  const QStringList offered = GetImportFieldItems(*manager_);
  const QString content = Name(GetSystemAttributeId(S::kNoteContent));
  const QString comment = Name(GetSystemAttributeId(S::kComment));
  const QString icon = Name(GetSystemAttributeId(S::kIcon));
  for (const QString& target : {content, comment, icon})
    ASSERT_TRUE(offered.contains(target)) << target.toStdString();
  ScopedTestProgress progress(frame);
  AnswerNextDialog<TCsvImportDialog>([&](TCsvImportDialog& dialog) {
    // Field 0 is left alone, since Title already finds its attribute by name.
    dialog.SetMapTo(1, content);
    dialog.SetMapTo(2, comment);
    dialog.SetMapTo(3, icon);
    dialog.OkButton->click();
  });
  ASSERT_EQ(module_->run(frame, path), ImportResult::kCommitted);
  manager_->ClearCache();
  const NoteFacade one = FindNote(section, QStringLiteral("One"));
  ASSERT_NE(one.GetNote(), nullptr);
  EXPECT_TRUE(QString::fromUtf8(one.GetContentUtf8()).contains(QStringLiteral("body words")))
      << one.GetContentUtf8().toStdString();
  EXPECT_EQ(one.GetComment(), QStringLiteral("a remark"));
  // The field's text "3" is stored as the icon's number.
  EXPECT_EQ(one.GetIcon(), 3);
}

// Esc arrives after work on the records has begun, so this checks that the import is all or
// nothing: One and Two must not remain although their progress was already reported.
TEST_F(CsvImportTest, EscBetweenRecordsAbandonsTheWholeImport) {
  const QString path = FilePath(QStringLiteral("many.csv"));
  WriteFile(path, "Title\nOne\nTwo\nThree\n");
  const AutoUuid section =
      MakeSection(QStringLiteral("Esc"), KestrinCore::PerspectiveType::Tree, {});
  ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
  AddColumns(frame, {SystemAttributeIndex::kTitle});
  // The second argument makes the progress double report Esc at the second text. Exactly two texts
  // are expected below, so the third record is never announced.
  ScopedTestProgress progress(frame, 2);
  // Taken before the run: an abandoned import must leave the revision count where it was, so there
  // is no empty undo step either.
  const uint32_t revisions = Revisions();
  AnswerNextDialog<TCsvImportDialog>([](TCsvImportDialog& dialog) { dialog.OkButton->click(); });
  // Counted before the run, so that messages shown earlier do not disturb the check for exactly
  // one new message.
  const qsizetype messages = app_.shown.size();
  EXPECT_EQ(module_->run(frame, path), ImportResult::kCancelled);
  EXPECT_EQ(progress.texts.size(), 2u);
  EXPECT_EQ(Revisions(), revisions);
  EXPECT_TRUE(Outline(section).empty());
  // The person hears that Esc took effect, and the list is built again without the notes.
  ASSERT_EQ(app_.shown.size(), messages + 1);
  EXPECT_TRUE(app_.shown.back().contains(QStringLiteral("cancelled")))
      << app_.shown.back().toStdString();
  EXPECT_EQ(frame.rebuilds, 1);
}

// Files written by Python's csv module (RFC 4180 quoting) in UTF-8 with a mark and in UTF-16 read
// as Python's reader reads them. Intended difference: a short row is filled up to the first
// row's width, where Python's reader gives fewer fields.
TEST_F(CsvImportTest, DISABLED_FilesWrittenByPythonsCsvModuleImportAsPythonReadsThem) {
  const QString script = QStringLiteral(R"(
import csv, sys
rows = [["Title", "Body"], ["Plain", "a, b"], ["Quote", 'say "hi"'], ["Lines", "one\r\ntwo"],
        ["Accents \u00e9\u00df", "\u00fcber"], ["Short"]]
for name, encoding in (("utf8.csv", "utf-8-sig"), ("utf16.csv", "utf-16")):
    with open(sys.argv[1] + "/" + name, "w", encoding=encoding, newline="") as f:
        csv.writer(f).writerows(rows)
with open(sys.argv[1] + "/utf8.csv", encoding="utf-8-sig", newline="") as f:
    for row in list(csv.reader(f))[1:]:
        print(row[0])
)");
  QProcess python;
  // With -c, the argument after the script becomes sys.argv[1]; here it is the test folder, to
  // which the script adds the file names.
  python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, FilePath(QString())});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  Lines expected;
  // Trimming removes a CR that may precede the LF, and the empty piece after the last line end is
  // dropped.
  for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split(u'\n'))
    if (!line.trimmed().isEmpty()) expected.push_back(line.trimmed());
  // Five data rows, "Short" included. A shorter list would make the outline comparison below prove
  // less than intended.
  ASSERT_EQ(expected.size(), 5u);

  // Each encoding gets its own section, so both outlines can be compared with the same list of
  // titles.
  for (const QString& name : {QStringLiteral("utf8.csv"), QStringLiteral("utf16.csv")}) {
    const AutoUuid section = MakeSection(name, KestrinCore::PerspectiveType::Tree, {});
    ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
    AddColumns(frame, {SystemAttributeIndex::kTitle});
    ScopedTestProgress progress(frame);
    AnswerNextDialog<TCsvImportDialog>([](TCsvImportDialog& dialog) {
      dialog.SetMapTo(1, kText);
      dialog.OkButton->click();
    });
    ASSERT_EQ(module_->run(frame, FilePath(name)), ImportResult::kCommitted) << name.toStdString();
    EXPECT_EQ(Outline(section), expected) << name.toStdString();
    manager_->ClearCache();
    const auto content = [&](const QString& title) {
      return QString::fromUtf8(FindNote(section, title).GetContentUtf8());
    };
    EXPECT_TRUE(content(QStringLiteral("Plain")).contains(QStringLiteral("a, b")));
    EXPECT_TRUE(content(QStringLiteral("Quote")).contains(QStringLiteral("say &quot;hi&quot;")));
    EXPECT_TRUE(content(QStringLiteral("Lines")).contains(QStringLiteral("one<br/>two")));
    // expected[3] is the accented title as Python printed it. The literal is split because a hex
    // escape takes in all hex digits that follow: "\xBCber" would swallow the b and the e.
    EXPECT_TRUE(content(expected[3])
                    .contains(QString::fromUtf8("\xC3\xBC"
                                                "ber")));
  }
}

// Files that LibreOffice Calc writes from a spreadsheet made by openpyxl: semicolons with
// apostrophes as qualifiers in UTF-8, and commas with double quotes in Windows-1252 (the euro sign
// as byte 0x80). Calc writes LF line ends and doubles the qualifier inside a field; an empty last
// cell leaves a trailing delimiter, which the width rule gives back as an empty field.
class CalcCsvImportTest : public CsvImportTest {};

// Disabled like the Python test. It needs soffice on the path and openpyxl installed for the
// interpreter at /usr/bin/python3.
TEST_F(CalcCsvImportTest, DISABLED_FilesWrittenByLibreOfficeCalcImportWithTheirDelimiters) {
  const QString script = QStringLiteral(R"(
import openpyxl, sys
book = openpyxl.Workbook()
for row in [["Title", "Body", "Priority"], ["Plain", "a; b, c", 2], ["Quote", "it's \"so\"", 0],
            ["Lines", "one\ntwo", 1], ["Accents \u00e9\u00df", "\u00fcber \u20ac", None]]:
    book.active.append(row)
book.save(sys.argv[1])
)");
  const QString sheet = FilePath(QStringLiteral("records.xlsx"));
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, sheet});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();

  // Pairs an export setting with the dialog choices that must read it back. In the first case, 59
  // and 39 are the character codes of semicolon and apostrophe, index 1 in both lists; in the
  // second, 44 and 34 are comma and double quote, index 0 in both.
  struct Case {
    const char* filter;  // Calc's CSV options: delimiter, qualifier, character set, first row
    int delimiterIndex;
    int qualifierIndex;
  };
  const Case cases[] = {{"59,39,76,1", 1, 1}, {"44,34,1,1", 0, 0}};
  for (const Case& c : cases) {
    // Both exports are named records.csv after the sheet, so each case gets its own folder, such
    // as 59_39_76_1, and cannot pick up the other's file.
    const QString folder = FilePath(QString::fromLatin1(c.filter).replace(u',', u'_'));
    QProcess calc;
    // A profile inside the test folder keeps the conversion apart from the user's own settings and
    // from an office instance that is already running, which could otherwise take over the call.
    calc.start(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + FilePath(QStringLiteral("calc-profile")),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"),
         QStringLiteral("csv:Text - txt - csv (StarCalc):") + QString::fromLatin1(c.filter),
         QStringLiteral("--outdir"), folder, sheet});
    ASSERT_TRUE(calc.waitForFinished(180000));
    ASSERT_EQ(calc.exitCode(), 0) << calc.readAllStandardError().toStdString();
    const QString path = folder + QStringLiteral("/records.csv");
    // Checked separately, since an exit code of 0 does not prove that a file was written.
    ASSERT_TRUE(QFile::exists(path)) << c.filter;

    const AutoUuid section =
        MakeSection(QString::fromLatin1(c.filter), KestrinCore::PerspectiveType::Tree, {});
    ImportFrame frame(session_.get(), section.Get(), KestrinCore::PerspectiveType::Tree);
    AddColumns(frame, {SystemAttributeIndex::kTitle, SystemAttributeIndex::kPriority});
    ScopedTestProgress progress(frame);
    AnswerNextDialog<TCsvImportDialog>([&](TCsvImportDialog& dialog) {
      // Both choices are set in each case, because an accepted dialog stores them in the options:
      // the second case would otherwise start with the semicolon and apostrophe of the first. They
      // precede the preview check, which depends on them.
      dialog.DelimitersEdit->setCurrentIndex(c.delimiterIndex);
      dialog.TextQualifierEdit->setCurrentIndex(c.qualifierIndex);
      EXPECT_EQ(dialog.MappingList->topLevelItem(0)->text(1), QStringLiteral("Plain")) << c.filter;
      dialog.SetMapTo(1, kText);
      dialog.OkButton->click();
    });
    ASSERT_EQ(module_->run(frame, path), ImportResult::kCommitted) << c.filter;
    const QString accents = QString::fromUtf8("Accents \xC3\xA9\xC3\x9F");
    EXPECT_EQ(Outline(section), Lines({QStringLiteral("Plain"), QStringLiteral("Quote"),
                                       QStringLiteral("Lines"), accents}))
        << c.filter;
    manager_->ClearCache();
    const auto content = [&](const QString& title) {
      return QString::fromUtf8(FindNote(section, title).GetContentUtf8());
    };
    EXPECT_TRUE(content(QStringLiteral("Plain")).contains(QStringLiteral("a; b, c"))) << c.filter;
    // The text it's "so" holds both qualifiers, so in each case one of the marks is doubled in the
    // file and the other stands as it is. Both must come out single, as entities.
    EXPECT_TRUE(
        content(QStringLiteral("Quote")).contains(QStringLiteral("it&#39;s &quot;so&quot;")))
        << content(QStringLiteral("Quote")).toStdString();
    EXPECT_TRUE(content(QStringLiteral("Lines")).contains(QStringLiteral("one<br/>two")))
        << c.filter;
    // In the Windows-1252 case the euro sign is a single byte that Latin-1 would turn into a
    // control character, so this also checks the choice of character set. The literal is split for
    // the same reason as in the Python test.
    EXPECT_TRUE(
        content(accents).contains(QString::fromUtf8("\xC3\xBC"
                                                    "ber \xE2\x82\xAC")))
        << content(accents).toStdString();
    // Plain and Quote have priorities other than the default 1, so they show that the column was
    // really read. Lines has 1 in the sheet, which could not be told apart from an empty cell.
    EXPECT_EQ(FindNote(section, QStringLiteral("Plain")).GetPriority(), 2);
    EXPECT_EQ(FindNote(section, QStringLiteral("Quote")).GetPriority(), 0);
    EXPECT_EQ(FindNote(section, accents).GetPriority(), 1);  // the empty cell: the default
  }
}

}  // namespace
}  // namespace Kestrin
