/*
 * Runs vault imports on files built byte by byte. VaultBytes lays out the records, Write stores
 * them, and the fixture's Import runs a VaultImport that collects messages instead of showing
 * them. The tests then compare the result code, the messages and the section's outline, in which
 * leading spaces stand for the level.
 */
#include "import/importers/vault_import.h"

#include <gtest/gtest.h>

#include <QFile>

#include "import/importers/import_test_frame.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {
namespace {

struct VaultRecord {
  QByteArray title;
  QByteArray text;
  uint16_t level;
};

// Writes the lowest byte first: 0x0102 in two bytes becomes 02 01. Bytes of the value beyond the
// size are dropped.
void AppendUInt(QByteArray& bytes, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The layout of the format: count, then per record L1, title, L2, 1 or 3 unused bytes, text,
// level and two unused words.
QByteArray VaultBytes(const std::vector<VaultRecord>& records, int64_t count = -1) {
  QByteArray bytes;
  // A negative count means the true number of records; any other value lets the header disagree
  // with what follows.
  AppendUInt(bytes, count >= 0 ? static_cast<uint64_t>(count) : records.size(), 4);
  for (const VaultRecord& r : records) {
    AppendUInt(bytes, static_cast<uint64_t>(r.title.size()), 1);
    bytes.append(r.title);
    AppendUInt(bytes, static_cast<uint64_t>(r.text.size()), 4);
    // The filler isn't zero, so skipping one byte too few would show up in the text. The same
    // holds for the unused words below, which would be read as the next record's title length.
    bytes.append(r.text.size() <= 255 ? 1 : 3, '\x7f');
    bytes.append(r.text);
    AppendUInt(bytes, r.level, 2);
    AppendUInt(bytes, 0xBEEF, 2);
    AppendUInt(bytes, 0xBEEF, 2);
  }
  return bytes;
}

// Replaces both message functions, so a failing import records its text and no box has to be
// answered.
class VaultImport : public VaultTransactedImport {
 public:
  using VaultTransactedImport::VaultTransactedImport;
  std::vector<QString> messages;

 protected:
  void ShowProtectedMessage(const QString& message) override { messages.push_back(message); }
  void ShowFailure(const QString& message) override { messages.push_back(message); }
};

class VaultImportTest : public ImportTargetTest {
 protected:
  // The file is closed by its destructor when the function returns, so the bytes are on disk
  // before the import opens the path.
  QString Write(const QByteArray& bytes) {
    const QString path = FilePath(QStringLiteral("notes.vlt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QString Text(const QString& title) {
    // Without this the notes could come from the cache and not from what the import stored.
    manager_->ClearCache();
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(section_.Get(), *GetNullUuid()));
    while (items->MoveNext()) {
      const NoteFacade note = NoteFacade::FromNoteId(*manager_, items->GetCurrent()->GetId());
      if (note.GetTitle() == title) return QString::fromUtf8(note.GetContentUtf8());
    }
    return QStringLiteral("<missing>");
  }
  void SetUp() override {
    ImportTargetTest::SetUp();
    section_ = MakeSection(QStringLiteral("Vault"), KestrinCore::PerspectiveType::Tree,
                           {QStringLiteral("Anchor")});
    frame_ = std::make_unique<ImportFrame>(session_.get(), section_.Get(),
                                           KestrinCore::PerspectiveType::Tree);
  }
  ImportResult Import(const QByteArray& bytes, std::vector<QString>* messages = nullptr) {
    VaultImport import(*frame_, Write(bytes));
    const ImportResult result = import.Run();
    // The list is replaced and not extended, so a caller that reuses one vector sees the messages
    // of the latest import only.
    if (messages) *messages = import.messages;
    return result;
  }

  AutoUuid section_;
  std::unique_ptr<ImportFrame> frame_;
};

TEST_F(VaultImportTest, LevelsNestTheNotesAndLongTextsSkipThreeBytes) {
  // 255 and 256 are the two sides of the limit: the first text is preceded by one unused byte, the
  // second by three. A wrong skip would also misplace all records after it.
  const QByteArray longText(256, 'w');
  const QByteArray text255(255, 'v');
  ScopedTestProgress progress(*frame_);
  ASSERT_EQ(Import(VaultBytes({{"One", "first \xe9t\xe9", 0},
                               {"Two", text255, 1},
                               {"Three", longText, 1},
                               {QByteArray("Fo\0ur", 5), "", 0}})),
            ImportResult::kCommitted);
  // The last title was written as five bytes with a NUL in the middle and ends there, as "Fo". The
  // explicit length of 5 is needed to get the NUL into the array.
  EXPECT_EQ(Outline(section_), (Lines{"Anchor", "One", " Two", " Three", "Fo"}));
  EXPECT_TRUE(Text(QStringLiteral("One")).contains(QStringLiteral("first \u00e9t\u00e9")));
  EXPECT_TRUE(Text(QStringLiteral("Three")).contains(QString(256, u'w')));
  EXPECT_TRUE(Text(QStringLiteral("Two")).contains(QString(255, u'v')));
  EXPECT_EQ(progress.texts.back(),
            QStringLiteral("Importing notes: 4 notes ready (hold ESC to cancel)"));
}

TEST_F(VaultImportTest, TheStartingLevelIsThatOfTheSelectedRow) {
  // The anchor sits at tree level 2, its row selected: level 0 follows it, level 1 goes below
  // the new note.
  {
    ScopedTransaction transaction(session_.get());
    KestrinCore::Outline* outline = manager_->GetOutline(section_.Get());
    KestrinCore::Note* top = manager_->GetNoteRepository()->GetFirstTopLevelNote(section_.Get());
    // The inner call adds the untitled note at level 1, the outer one adds "Deep" below it at
    // level 2.
    KestrinCore::Note* anchor = outline->AddLastChild(outline->AddLastChild(top));
    NoteFacade(anchor, manager_).SetTitle(QStringLiteral("Deep"));
    frame_->shownNote = anchor->GetId();
    transaction.Commit();
  }
  // The frame's rows are a tree of their own and have to be built to match: three steps below the
  // root is level 2.
  frame_->tree.GetRoot()->AddChild()->AddChild()->AddChild()->SetSelected(true);
  ASSERT_EQ(Import(VaultBytes({{"Next", "", 0}, {"Child", "", 1}})), ImportResult::kCommitted);
  Lines outline = Outline(section_);
  outline.erase(outline.begin() + 1);  // the untitled middle note
  // Starting from level 2, the record levels 0 and 1 become 2 and 3.
  EXPECT_EQ(outline, (Lines{"Anchor", "  Deep", "  Next", "   Child"}));
}

TEST_F(VaultImportTest, ProtectedShortAndEmptyFiles) {
  std::vector<QString> messages;
  EXPECT_EQ(Import(QByteArray("\xff\xff\xff\xff", 4), &messages), ImportResult::kFailed);
  EXPECT_EQ(messages, std::vector<QString>{
                          QStringLiteral("Could not open file, because of password protection!")});
  // A count of zero is a valid file and commits without adding a note.
  EXPECT_EQ(Import(QByteArray(4, '\0')), ImportResult::kCommitted);

  // A record cut short, a text longer than the file, a count that cannot fit, a stub of a count.
  QByteArray cut = VaultBytes({{"A", "", 0}, {"B", "text", 0}});
  // A record ends in six bytes, the level and two unused words. Cutting three leaves the level
  // readable and makes the final skip run past the end.
  cut.chop(3);
  QByteArray huge = VaultBytes({{"A", "", 0}});
  // Bytes 0 to 3 are the count, 4 the title length and 5 the "A", so the text length starts at 6.
  // The two changed bytes make it 65535, far more than the file holds.
  huge[6] = '\xff';
  huge[7] = '\xff';
  for (const QByteArray& bad :
       {cut, huge, VaultBytes({{"A", "", 0}}, 1000), QByteArray("\1\0", 2)}) {
    EXPECT_EQ(Import(bad, &messages), ImportResult::kFailed);
    EXPECT_EQ(messages.size(), 1u);
  }
  // One of the bad files fails only after "A" had been read, so this also shows that finished
  // notes are withdrawn.
  EXPECT_EQ(Outline(section_), (Lines{"Anchor"}));
}

TEST_F(VaultImportTest, EscStopsTheImportAndLeavesNothing) {
  ScopedTestProgress progress(*frame_, 2);
  EXPECT_EQ(Import(VaultBytes({{"A", "", 0}, {"B", "", 0}, {"C", "", 0}})),
            ImportResult::kCancelled);
  // Two reports and no third: the import stops right after the second note, and both notes made by
  // then disappear again.
  EXPECT_EQ(progress.texts.size(), 2u);
  EXPECT_EQ(Outline(section_), (Lines{"Anchor"}));
}

TEST_F(VaultImportTest, TheEntryFunctionRunsTheImport) {
  EXPECT_EQ(ImportVaultFile(*frame_, Write(VaultBytes({{"A", "", 0}}))), ImportResult::kCommitted);
  EXPECT_EQ(ImportVaultFile(*frame_, FilePath(QStringLiteral("missing.vlt"))),
            ImportResult::kFailed);
  EXPECT_EQ(Outline(section_), (Lines{"Anchor", "A"}));
}

}  // namespace
}  // namespace Kestrin
