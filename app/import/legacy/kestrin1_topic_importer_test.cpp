/*
 * Checks the first-generation reader on its own, then whole topics written to disk and imported
 * through the command's module. The fixture prepares a tree section and a frame for it; a test
 * builds the bytes, imports them and compares the outline, the notes and the messages collected by
 * the recording UI. Failed and cancelled imports must leave the outline empty.
 */
#include "import/legacy/kestrin1_topic_importer.h"

#include <gtest/gtest.h>

#include <QFile>

#include "base/localization_hook.h"
#include "commands/import_modules.h"
#include "import/importers/import_test_frame.h"
#include "import/importers/transacted_import.h"
#include "import/legacy/legacy_test_support.h"
#include "import/legacy/legacy_topic_format.h"
#include "import/legacy/legacy_topic_operation.h"

namespace Kestrin {
namespace {

class Version1ImportTest : public ImportTargetTest {
 protected:
  void SetUp() override {
    ImportTargetTest::SetUp();
    InstallResStringHook();  // as the program's start does: UI texts lose their context
    section_ = MakeSection(QStringLiteral("Topic"), KestrinCore::PerspectiveType::Tree, {});
    frame_ = std::make_unique<ImportFrame>(session_.get(), section_.Get(),
                                           KestrinCore::PerspectiveType::Tree);
  }
  // Through the import command's module, as the program runs it.
  ImportResult Import(const QByteArray& bytes, const QString& name = QStringLiteral("old.kbf")) {
    const QString path = FilePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    return LegacyTopicImportModule(ui_).run(*frame_, path);
  }
  // Clearing the cache first makes the lookup independent of objects the import left behind. It
  // also means that a facade from an earlier call should be used up before the next call. Without
  // a match the result wraps a null note.
  NoteFacade Find(const QString& title) {
    manager_->ClearCache();
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(section_.Get(), *GetNullUuid()));
    while (items->MoveNext()) {
      NoteFacade note = NoteFacade::FromNoteId(*manager_, items->GetCurrent()->GetId());
      if (note.GetTitle() == title) return note;
    }
    return NoteFacade(nullptr, manager_);
  }

  RecordingLegacyUi ui_;
  AutoUuid section_;
  std::unique_ptr<ImportFrame> frame_;
};

TEST(Version1ReaderTest, BlocksDropTheirFirstCharacterAndNumbersSkipWhiteSpace) {
  // After 12, the spaces and both line ends are skipped, so the block of 5 is "xabcd". The block
  // of 1 consumes the "7" and yields nothing, which leaves one character, too few for a block of
  // 10.
  Version1TextReader reader("  12 \r\n\r\n xabcd7\n");
  int number = 0;
  ASSERT_TRUE(reader.ReadNumber(number));
  EXPECT_EQ(number, 12);
  EXPECT_EQ(reader.ReadBlock(5), QByteArray("abcd"));
  EXPECT_EQ(reader.ReadBlock(1), QByteArray());
  EXPECT_THROW(reader.ReadBlock(10), LegacyTopicCorrupted);
  Version1TextReader lines("kbfz\nab\n");
  // The first read stops because the buffer is full, the second because it meets the newline.
  EXPECT_EQ(lines.ReadLine(4), QByteArray("kbf"));
  EXPECT_EQ(lines.ReadLine(3), QByteArray("z\n"));
}

TEST(Version1ReaderTest, OlderIconNumbers) {
  // 0, 2, 5 and 9 have no case of their own and go through the default, 0 by way of the clamp.
  const int cases[][2] = {{1, 0}, {2, 0}, {3, 6}, {4, 1}, {5, 3},
                          {6, 3}, {7, 4}, {8, 5}, {9, 7}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(MapVersion1StateIcon(c[0]), c[1]) << c[0];
}

TEST_F(Version1ImportTest, NodesNestUnderTheRootWithIconsUrlsAndTexts) {
  // The third value is the parent's index, with 0 for the root: the second record names 1 and so
  // lands below the first one. The fourth is the older icon number, which is why 5 is expected
  // back as 3.
  ASSERT_EQ(Import(Version1Bytes({{"first text", "https://example.org", 0, 3},
                                  {"", "HTTPS://EXAMPLE.ORG", 1, 5},
                                  {"", "Second", 0, 2}})),
            ImportResult::kCommitted);
  EXPECT_EQ(Outline(section_),
            (Lines{"Root", " https://example.org", "  HTTPS://EXAMPLE.ORG", " Second"}));
  const NoteFacade web = Find(QStringLiteral("https://example.org"));
  EXPECT_EQ(web.GetUrl(), QStringLiteral("https://example.org"));
  EXPECT_TRUE(QString::fromUtf8(web.GetContentUtf8()).contains(QStringLiteral("first text")));
  const NoteFacade capitals = Find(QStringLiteral("HTTPS://EXAMPLE.ORG"));
  EXPECT_TRUE(capitals.GetUrl().isEmpty());
  EXPECT_EQ(capitals.GetIcon(), 3);
  EXPECT_EQ(Find(QStringLiteral("Second")).GetIcon(), 0);
  // Older icon 4 is the one number that maps to 1, so this value shows that the root's own record
  // at the end was read.
  EXPECT_EQ(Find(QStringLiteral("Root")).GetIcon(), 1);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(Version1ImportTest, ARootWithoutRecordIsTitledNote) {
  // The input ends after the child, so no root length is found and the root takes the untitled
  // text.
  ASSERT_EQ(Import(Version1Bytes({{"", "Child", 0, 1}}, false)), ImportResult::kCommitted);
  EXPECT_EQ(Outline(section_), (Lines{"Note", " Child"}));
}

TEST_F(Version1ImportTest, EscapeAfterANodeLeavesNothing) {
  ScopedTestProgress progress(*frame_, 1);
  // Two nodes are needed so that one is still outstanding when the cancel is noticed. The root,
  // made before both, must vanish too.
  EXPECT_EQ(Import(Version1Bytes({{"", "A", 0, 1}, {"", "B", 0, 1}})), ImportResult::kCancelled);
  EXPECT_TRUE(Outline(section_).empty());
  ASSERT_FALSE(progress.texts.empty());
  EXPECT_EQ(progress.texts.front(), QStringLiteral("Importing old.kbf (hold ESC to cancel):"));
}

TEST_F(Version1ImportTest, FilesThatAreNoTopicsAreReported) {
  struct Case {
    QByteArray bytes;
    QString message;
  };
  QByteArray noMarker = Version1Bytes({});
  noMarker.replace("xx", "yy");
  // Only the root exists when this record is read, so index 5 points at nothing.
  QByteArray parentOutside = Version1Bytes({{"", "A", 5, 1}});
  // The last case has a complete header and marker, but no characters follow the count of 99999,
  // so the size check refuses it before a note is made.
  const Case cases[] = {
      {"kbx\r\n", "Input file is not valid Kestrin 1.x file!"},
      {noMarker, "Error reading old.kbf. Required data does not exist!"},
      {parentOutside, "The topic is corrupted and can't be opened."},
      {"kbf\r\n1\r\n" + QByteArray("2\r\n#a\r\n").repeated(5) + "3\r\nxx\r\n99999\r\n",
       "The topic is corrupted and can't be opened."},
  };
  for (const Case& c : cases) {
    ui_.messages.clear();
    EXPECT_EQ(Import(c.bytes), ImportResult::kCancelled);
    EXPECT_EQ(ui_.messages, std::vector<QString>{c.message});
    EXPECT_TRUE(Outline(section_).empty());
  }
  ui_.messages.clear();
  EXPECT_EQ(LegacyTopicImportModule(ui_).run(*frame_, FilePath(QStringLiteral("missing.kbf"))),
            ImportResult::kCancelled);
  ASSERT_EQ(ui_.messages.size(), 1u);
  // The full path is expected, whereas the importer's own message for a file it can't open carries
  // just the file name.
  EXPECT_TRUE(ui_.messages[0].contains(FilePath(QStringLiteral("missing.kbf"))));
}

}  // namespace
}  // namespace Kestrin
