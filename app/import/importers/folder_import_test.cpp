/*
 * Imports small folder trees written to disk and compares the resulting outline, along with some
 * dates, URLs and progress texts. Each fixture test writes files below root_, runs a new
 * FolderImporter through Import and reads the notes back through Sorted, Outline or Find. The last
 * test calls the naming and date rules directly and needs no notebook.
 */
#include "import/importers/folder_import.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>

#include "import/importers/import_test_frame.h"

namespace Kestrin {
namespace {

OptionSet Options(std::initializer_list<int> elements) {
  OptionSet set;
  for (const int element : elements) set.Include(element);
  return set;
}

// Leaves out keeping the original, links-only mode and relative links.
const OptionSet kDefaults =
    Options({FolderImportOption::kAutoAssignState, FolderImportOption::kImportFileExtension,
             FolderImportOption::kImportHtmlTitle, FolderImportOption::kImportWordFiles,
             FolderImportOption::kPreserveImportedDates,
             FolderImportOption::kSkipFilesFoldersImport, FolderImportOption::kSmartFolderImport});

class FolderImportTest : public ImportTargetTest {
 protected:
  void SetUp() override {
    // The base must be set up first, as the section and the frame need its session.
    ImportTargetTest::SetUp();
    section_ = MakeSection(QStringLiteral("Files"), KestrinCore::PerspectiveType::Tree,
                           {QStringLiteral("Anchor")});
    frame_ = std::make_unique<ImportFrame>(session_.get(), section_.Get(),
                                           KestrinCore::PerspectiveType::Tree);
    root_ = FilePath(QStringLiteral("Tree"));
  }
  // A failed ASSERT here leaves only this helper, not the test that called it. The file is closed
  // on return, so the import sees all its bytes.
  void Write(const QString& relative, const QByteArray& bytes) {
    const QString path = root_ + u'/' + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  ImportResult Import(OptionSet options, const QString& folder = QString()) {
    // A new importer for each run: the set of entered folders and the cancel flag live as long as
    // the object and would affect a second import.
    FolderImporter importer(*frame_, options);
    importer.SetFolderPath(folder.isEmpty() ? root_ : folder);
    return importer.Run();
  }
  // The outline below the anchor, sorted: the walk keeps the file system's order.
  Lines Sorted() {
    Lines lines = Outline(section_);
    // Lines are indented by depth and a space sorts before letters, so deeper notes come first,
    // and capitals precede small letters. The sorted list proves depth and title, not which parent
    // a note has.
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  NoteFacade Find(const QString& title) {
    // Makes the lookup load the notes afresh instead of finding cached ones.
    manager_->ClearCache();
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
        manager_->GetNoteRepository()->GetTreeItems(section_.Get(), *GetNullUuid()));
    while (items->MoveNext()) {
      const NoteFacade note = NoteFacade::FromNoteId(*manager_, items->GetCurrent()->GetId());
      if (note.GetTitle() == title) return note;
    }
    // Not found: the facade holds a null note, which callers can test through GetNote.
    return NoteFacade(nullptr, manager_);
  }

  AutoUuid section_;
  std::unique_ptr<ImportFrame> frame_;
  QString root_;
};

TEST_F(FolderImportTest, PageFoldersSmartFoldersDotFilesLoopsLinksAndDates) {
  Write(QStringLiteral("Report.html"),
        "<html><head><title>Report</title></head><body><p>report</p></body></html>");
  // This folder is skipped for its ending, while "Report_Files" below differs in case and is
  // imported.
  Write(QStringLiteral("Report_files/pic.txt"), "skipped");
  Write(QStringLiteral("Report_Files/kept.txt"), "kept");
  Write(QStringLiteral("Topic/inner.txt"), "inner");
  // Both this file and "Topic.html" share the name of the folder "Topic", so neither gets its own
  // note; the folder's note stands for them.
  Write(QStringLiteral("Topic.txt"), "topic text");
  Write(QStringLiteral("Topic.html"), "<html><body><p>topic page</p></body></html>");
  Write(QStringLiteral(".hidden.txt"), "hidden");
  Write(QStringLiteral(".dot/inside.txt"), "hidden");
  Write(QStringLiteral("sub/page3.html"),
        "<html><body><p><a href=\"../Report.html#top\">up</a> <a "
        "href=\"https://example.org/\">web</a>"
        "</p></body></html>");
  // Points back to the folder being imported, to prove that the walk ends.
  ASSERT_TRUE(QFile::link(root_, root_ + QStringLiteral("/sub/loop")));
  QFile dated(root_ + QStringLiteral("/Report_Files/kept.txt"));
  ASSERT_TRUE(dated.open(QIODevice::ReadWrite));
  const QDateTime modified(QDate(2019, 5, 6), QTime(7, 8, 9), Qt::UTC);
  // Set after the content is written, since writing would change the modification time again. Qt
  // needs the file open for this call.
  ASSERT_TRUE(dated.setFileTime(modified, QFileDevice::FileModificationTime));
  dated.close();

  ScopedTestProgress progress(*frame_);
  ASSERT_EQ(Import(kDefaults), ImportResult::kCommitted);
  // "loop" appears without children: its note is created before ImportFolder finds that the folder
  // was entered already. The dot entries are missing.
  EXPECT_EQ(Sorted(), (Lines{"  inner.txt", "  kept.txt", "  loop", "  page3.html", " Report.html",
                             " Report_Files", " Topic", " sub", "Anchor", "Tree"}));
  EXPECT_EQ(Find(QStringLiteral("kept.txt")).GetNote()->GetUpdated(), modified.toSecsSinceEpoch());
  ASSERT_FALSE(progress.texts.empty());
  EXPECT_EQ(progress.texts.back(), QStringLiteral("Converting links..."));
  // Eight are the three folders "Report_Files", "Topic" and "sub", the link "loop" and four files;
  // the top note is not counted.
  EXPECT_NE(std::find(progress.texts.begin(), progress.texts.end(),
                      QStringLiteral("Importing notes: 8 notes ready (hold ESC to cancel)")),
            progress.texts.end());
}

TEST_F(FolderImportTest, WithoutTheOptionsEveryFolderAndFileIsItsOwnNote) {
  Write(QStringLiteral("Topic/inner.txt"), "inner");
  Write(QStringLiteral("Topic.txt"), "topic");
  Write(QStringLiteral("a.b.txt"), "ab");
  Write(QStringLiteral("Report_files/pic.txt"), "kept");
  ASSERT_EQ(Import(Options({})), ImportResult::kCommitted);
  // "Topic" appears twice, once for the folder and once for the file without its extension.
  // "a.b.txt" loses only the last part.
  EXPECT_EQ(Sorted(), (Lines{"  inner", "  pic", " Report_files", " Topic", " Topic", " a.b",
                             "Anchor", "Tree"}));
}

TEST_F(FolderImportTest, LinksOnlyPointsToTheFilesRelativeToTheNotebook) {
  Write(QStringLiteral("doc.txt"), "text");
  ASSERT_EQ(Import(Options({FolderImportOption::kLinksOnly, FolderImportOption::kRelativeLinks,
                            FolderImportOption::kImportFileExtension})),
            ImportResult::kCommitted);
  const NoteFacade note = Find(QStringLiteral("doc.txt"));
  ASSERT_NE(note.GetNote(), nullptr);
  // Relative to the notebook's folder, which here holds "Tree".
  EXPECT_EQ(note.GetUrl(), QStringLiteral("Tree/doc.txt"));
  EXPECT_TRUE(note.GetContentUtf8().isEmpty());
}

TEST_F(FolderImportTest, EscAndAnEmptyFolder) {
  Write(QStringLiteral("a.txt"), "a");
  Write(QStringLiteral("b.txt"), "b");
  Write(QStringLiteral("c.txt"), "c");
  {
    // Lives in its own block so that the cancelling progress is gone before the second import.
    ScopedTestProgress progress(*frame_, 1);
    EXPECT_EQ(Import(kDefaults), ImportResult::kCancelled);
  }
  // The top note is gone as well: a cancelled import leaves the outline as it was.
  EXPECT_EQ(Outline(section_), (Lines{"Anchor"}));
  const QString empty = FilePath(QStringLiteral("Empty"));
  QDir().mkpath(empty);
  EXPECT_EQ(Import(kDefaults, empty), ImportResult::kCommitted);
  // An empty folder still commits and yields just its top note.
  EXPECT_EQ(Outline(section_), (Lines{"Anchor", "Empty"}));
}

TEST(FolderImportRulesTest, PageFoldersAndContentFiles) {
  EXPECT_TRUE(IsPageFolder(QStringLiteral("/x/Report_files")));
  // The trailing slash is ignored.
  EXPECT_TRUE(IsPageFolder(QStringLiteral("/x/Seite-Dateien/")));
  EXPECT_TRUE(IsPageFolder(QStringLiteral("/x/a.files")));
  EXPECT_FALSE(IsPageFolder(QStringLiteral("/x/Report_Files")));
  // No separator before "files", so no match.
  EXPECT_FALSE(IsPageFolder(QStringLiteral("/x/files")));
  // The extension check ignores case, unlike the folder endings above.
  for (const char* name : {"a.rtf", "a.DOCX", "a.md", "a.htm", "a.TXT"})
    EXPECT_TRUE(IsContentFileKind(QString::fromUtf8(name))) << name;
  for (const char* name : {"a.png", "a.csv", "a"})
    EXPECT_FALSE(IsContentFileKind(QString::fromUtf8(name))) << name;
  // A missing path gives cleared flags, not an exception.
  EXPECT_FALSE(ReadFileDates(QStringLiteral("/no/such/path")).hasCreated);
}

}  // namespace
}  // namespace Kestrin
