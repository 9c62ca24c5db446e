/*
 * Builds outline files byte by byte, imports them into a section that holds "Anchor" and "After",
 * and compares the outline that results. AoBytes lays the records out as the importer reads them,
 * Import writes them to a file and runs the import, and Note finds a note by its title afterwards.
 * RTF goes to a recording reader, so a test can see which bytes were handed over.
 */
#include "import/importers/action_outline_import.h"

#include <gtest/gtest.h>

#include <QFile>

#include "import/convert/rich_document.h"
#include "import/importers/import_test_frame.h"
#include "import/importers/import_test_support.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {
namespace {

// The child count is written as given and not compared with the records that follow, so a test can
// announce whatever nesting it needs.
struct AoRecord {
  QByteArray title;  // the whole title block
  QByteArray text;
  uint32_t children;
};

// Lowest byte first, as ReadUInt32 expects: 0x11223344 is written as 44 33 22 11.
void AppendUInt32(QByteArray& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void AppendBlock(QByteArray& bytes, const QByteArray& block) {
  AppendUInt32(bytes, static_cast<uint32_t>(block.size()));
  bytes.append(block);
}

// The header padded to 17 bytes, two ignored values, then per record the title block, the text
// block, the extra block of version 2 and the child count.
QByteArray AoBytes(const QByteArray& header, const std::vector<AoRecord>& records) {
  // The last argument also cuts a longer header, so the records start at byte 25 whatever the
  // text: 17 for the header and 8 for the two values.
  QByteArray bytes = header.leftJustified(17, '\0', true);
  AppendUInt32(bytes, 0x11111111);
  AppendUInt32(bytes, 0x22222222);
  const bool version2 = header.contains("[2.0]");
  for (const AoRecord& r : records) {
    AppendBlock(bytes, r.title);
    AppendBlock(bytes, r.text);
    if (version2) AppendBlock(bytes, "extra");
    AppendUInt32(bytes, r.children);
  }
  return bytes;
}
// Both headers are exactly 17 characters long and need no padding.
const QByteArray kV1 = "[GP][AO][1.0][01]";
const QByteArray kV2 = "[GP][AO][2.0][01]";

class ActionOutlineImportTest : public ImportTargetTest {
 protected:
  void SetUp() override {
    // The notebook's importers read RTF with a reader that records what it was given.
    NotebookServiceMakers services;
    services.richDocuments = std::make_shared<RecordingReader>(&rtf_);
    registry_.Add(std::move(services));
    ImportTargetTest::SetUp();
    section_ = MakeSection(QStringLiteral("Outline"), KestrinCore::PerspectiveType::Tree,
                           {QStringLiteral("Anchor"), QStringLiteral("After")});
    frame_ = std::make_unique<ImportFrame>(session_.get(), section_.Get(),
                                           KestrinCore::PerspectiveType::Tree);
  }
  ImportResult Import(const QByteArray& bytes) {
    const QString path = FilePath(QStringLiteral("outline.ao"));
    QFile file(path);
    // Truncation matters where one test imports several files: they share a path, and the rest of
    // a longer one must not stay behind.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    return ImportActionOutlineFile(*frame_, path);
  }
  NoteFacade Note(const QString& title) {
    // The cache is emptied so that the search sees the notes as stored, not as an earlier call
    // left them in memory.
    manager_->ClearCache();
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(section_.Get(), *GetNullUuid()));
    while (items->MoveNext()) {
      const NoteFacade note = NoteFacade::FromNoteId(*manager_, items->GetCurrent()->GetId());
      if (note.GetTitle() == title) return note;
    }
    // The failure is recorded without ending the test, so the function still has to return a
    // facade, here one without a note.
    ADD_FAILURE() << "no note " << title.toStdString();
    return NoteFacade(nullptr, nullptr);
  }

  AutoUuid section_;
  std::unique_ptr<ImportFrame> frame_;
  std::vector<QByteArray> rtf_;
};

TEST_F(ActionOutlineImportTest, TitlesTakeTheLastPieceAndTheirMarkers) {
  // With "Anchor" as the shown note the records go in right after it, which is why "After" comes
  // last in the expected outline.
  frame_->shownNote = manager_->GetNoteRepository()->GetFirstTopLevelNote(section_.Get())->GetId();
  // Titles with zero bytes inside are given with their length, as the plain constructor would stop
  // at the first zero.
  ASSERT_EQ(Import(AoBytes(kV1, {{QByteArray("abc\0def", 7), "", 0},
                                 {QByteArray("ghi\0", 4), "", 0},
                                 {QByteArray("\x01\x04\x01\x01\x01xProjects"), "", 0},
                                 {"\x01\x01\x06Tasks", "", 0},
                                 {"\x01\x01\x02NoIcon", "", 0},
                                 {"http://example.org/a", "", 0},
                                 {"mailto:a@example.org", "", 0},
                                 {QByteArray("x\0\0", 3), "", 0},
                                 {"Never", "", 0}})),
            ImportResult::kCommitted);
  // The empty title after two zero bytes ends the records.
  EXPECT_EQ(Outline(section_), (Lines{"Anchor", "def", "ghi", "Projects", "Tasks", "NoIcon",
                                      "http://example.org/a", "mailto:a@example.org", "After"}));
  // Title code 6 stands for icon 10.
  EXPECT_EQ(Note(QStringLiteral("Tasks")).GetIcon(), 10);
  EXPECT_EQ(Note(QStringLiteral("http://example.org/a")).GetUrl(),
            QStringLiteral("http://example.org/a"));
  // A mail address stays a title only; it is not taken as the note's address.
  EXPECT_TRUE(Note(QStringLiteral("mailto:a@example.org")).GetUrl().isEmpty());
}

TEST_F(ActionOutlineImportTest, ChildCountsNestTheRecordsAndALateRecordFollowsTheTopOne) {
  // Below the root: the first goes last in the section; the record after the last announced
  // child follows the top-level record.
  frame_->listKind = NoteListKind::kFlatList;
  frame_->GetDefaultPerspective()->SetType(KestrinCore::PerspectiveType::Tree);
  // Top waits for two children and One for one. Deep uses up One's count and Two the rest of
  // Top's, so Late finds no open level and goes after Top. The style record ends a version 2 file,
  // so "Never" must not appear.
  ASSERT_EQ(Import(AoBytes(kV2, {{"Top", "", 2},
                                 {"One", "", 1},
                                 {"Deep", "", 0},
                                 {"Two", "", 0},
                                 {"Late", "", 0},
                                 {"TPF0 TNodeStyleHolder", "", 0},
                                 {"Never", "", 0}})),
            ImportResult::kCommitted);
  EXPECT_EQ(Outline(section_), (Lines{"Anchor", "After", "Top", " One", "  Deep", " Two", "Late"}));
}

// Records which documents went to the rich-text reader.
TEST_F(ActionOutlineImportTest, TextsArePlainOrRtfInAnyCase) {
  // The nine bytes of the first text have a zero after "caf\xe9"; what follows it must be dropped,
  // and E9 must come out as an accented e.
  const ImportResult result =
      Import(AoBytes(kV1, {{"Plain", QByteArray("caf\xe9\0junk", 9), 0},
                           {"Rich", "{\\RTF1\\ansi {\\b Bold} words}", 0}}));
  ASSERT_EQ(result, ImportResult::kCommitted);
  const QString plain = QString::fromUtf8(Note(QStringLiteral("Plain")).GetContentUtf8());
  EXPECT_TRUE(plain.contains(QStringLiteral("caf\u00e9")));
  EXPECT_FALSE(plain.contains(QStringLiteral("junk")));
  // The reader gets the document with its capitals, although the importer recognised it in lower
  // case.
  EXPECT_EQ(rtf_, std::vector<QByteArray>{"{\\RTF1\\ansi {\\b Bold} words}"});
}

TEST_F(ActionOutlineImportTest, BadHeadersAndCutRecordsLeaveNothing) {
  // Two bytes are missing from the child count of "B". By then "A" has been read in full and
  // placed, so this case shows that notes already made are taken back too.
  QByteArray cut = AoBytes(kV1, {{"A", "", 0}, {"B", "text", 0}});
  cut.chop(2);
  QByteArray huge = AoBytes(kV1, {{"A", "", 0}});
  // Byte 25 starts the first title's length, and its fourth byte is the highest: 1 becomes
  // 0x7F000001.
  huge[25 + 3] = '\x7f';  // a title length far beyond the file
  // The four files fail in turn on an unknown version, a header of 13 bytes where 17 are read, a
  // cut last record and a length beyond the end.
  for (const QByteArray& bad :
       {AoBytes("[GP][AO][3.0][01]", {{"A", "", 0}}), QByteArray("[GP][AO][1.0]"), cut, huge}) {
    EXPECT_EQ(Import(bad), ImportResult::kFailed);
  }
  EXPECT_EQ(Outline(section_), (Lines{"Anchor", "After"}));
}

TEST_F(ActionOutlineImportTest, EscStopsBetweenNotes) {
  // The import is cancelled at its first progress text, when "A" is made and "B" is not. The
  // outline must then be as it was before.
  ScopedTestProgress progress(*frame_, 1);
  EXPECT_EQ(Import(AoBytes(kV1, {{"A", "", 0}, {"B", "", 0}})), ImportResult::kCancelled);
  EXPECT_EQ(progress.texts, std::vector<QString>{QStringLiteral("Importing notes: 1 note ready")});
  EXPECT_EQ(Outline(section_), (Lines{"Anchor", "After"}));
}

}  // namespace
}  // namespace Kestrin
