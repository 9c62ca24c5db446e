#include "export/treepad_export.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "export/export_test_support.h"
#include "sessions/node_iterator.h"
#include "sessions/notebook_opening.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

class TreePadExportTest : public ExportNotebookTest {
 protected:
  QList<QByteArray> Export(NodeIteratorKind range, bool plainText,
                           const QString& name = QStringLiteral("report.hjt")) {
    const QString path = out_.filePath(name);
    const auto notes = CreateNodeIterator(&tree_, range);
    // The null factory exports without a progress display.
    EXPECT_TRUE(WriteTreePadFile(path, *manager_, NotebookFile(), *notes, plainText, nullptr));
    const QByteArray bytes = ReadFileBytes(path);
    // Every line ends with CR LF.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    // The split leaves the CR on each line and an empty piece after the last line end; both are
    // taken off, so tests compare bare text.
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines) line.chop(line.endsWith('\r') ? 1 : 0);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  // Removed with its contents when the fixture goes, so no test sees another's files.
  QTemporaryDir out_;
};

// The tree has no rows here, so the iterator has no first node and the base level falls back to 0.
TEST_F(TreePadExportTest, ZeroNotesWriteTheHeaderAndTheRootNamedAfterTheFile) {
  const QList<QByteArray> lines = Export(NodeIteratorKind::kAllNodes, true);
  const QList<QByteArray> expected = {
      "<Treepad version 4.0>",
      "dt=text",
      "<node>",
      "report",
      "0",
      "This item was created, because TreePad does not support multiple root notes.",
      "<end node> 5P9i0s8y19Z"};
  EXPECT_EQ(lines, expected);
}

// The selected note lies at depth 3 below a, b and c, yet its block has to say 1 and its child's
// block 2.
TEST_F(TreePadExportTest, LevelsCountFromTheFirstNoteAndTextsSurviveTheBlockEnd) {
  TreeListNode* a = AddNote(QStringLiteral("a"));
  TreeListNode* b = AddNote(QStringLiteral("b"), QString(), a);
  TreeListNode* c = AddNote(QStringLiteral("c"), QString(), b);
  TreeListNode* deep =
      AddNote(QStringLiteral("Caf\u00e9 deep"),
              QStringLiteral("<p>\u00fcber</p><p>&lt;end node&gt; 5P9i0s8y19Z</p>"), c);
  AddNote(QStringLiteral("child"), QString(), deep);
  deep->SetSelected(true);

  const QList<QByteArray> lines = Export(NodeIteratorKind::kSelectedBranches, true);
  // Guards the fixed indexes below, which would otherwise read past the end of a short file.
  ASSERT_GE(lines.size(), 7 + 11);
  EXPECT_EQ(lines[7], "dt=text");
  EXPECT_EQ(lines[9], "Caf\xe9 deep");  // the legacy code page
  EXPECT_EQ(lines[10], "1");
  // The literal is in two parts because b and e are hex digits and would be read into the escape
  // before them.
  EXPECT_EQ(lines[11],
            "\xc3\xbc"
            "ber");  // UTF-8 text
  EXPECT_EQ(lines[12], "<end node>  5P9i0s8y19Z");
  // The level follows the title. A missing title gives -1 + 1 = 0, which the next check catches.
  const int childLevel = lines.indexOf("child") + 1;
  ASSERT_GT(childLevel, 0);
  EXPECT_EQ(lines[childLevel], "2");
  // A note without text: the level line, then the empty line, then the end.
  EXPECT_EQ(lines[childLevel + 1], "");
  EXPECT_EQ(lines[childLevel + 2], "<end node> 5P9i0s8y19Z");
  // Root, selected note and child close one block each; the guarded line in the text has two
  // blanks and does not count.
  EXPECT_EQ(lines.count("<end node> 5P9i0s8y19Z"), 3);

  const QList<QByteArray> rtf = Export(NodeIteratorKind::kSelectedBranches, false);
  EXPECT_EQ(rtf[7], "dt=RTF");
  EXPECT_TRUE(rtf[11].startsWith("{\\rtf"));
}

TEST_F(TreePadExportTest, PlainTextKeepsFormattedWordsOnTheirLineAndListsNested) {
  AddNote(QStringLiteral("n"),
          QStringLiteral("<p>a <b>bold</b>, <i>it</i> and <u>under</u> end</p>"
                         "<ul><li>top<ul><li>inner</li></ul></li><li>next</li></ul>"
                         "<ol start=\"3\"><li>third</li><li>fourth</li></ol>"));
  const QList<QByteArray> lines = Export(NodeIteratorKind::kAllNodes, true);
  // Skips the title and the level to reach the first text line; a missing title gives 1 and fails
  // the next check.
  const qsizetype text = lines.indexOf("n") + 2;
  ASSERT_GT(text, 1);
  ASSERT_GE(lines.size(), text + 7);
  // Bullets and numbers stay, as the list showed them.
  EXPECT_EQ(lines.mid(text, 7),
            (QList<QByteArray>{"a bold, it and under end", "    \xE2\x80\xA2 top",
                               "        \xE2\x80\xA2 inner", "    \xE2\x80\xA2 next", "",
                               "    3. third", "    4. fourth"}));
}

TEST_F(TreePadExportTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
  AddNote(QStringLiteral("a"));
  const auto notes = CreateNodeIterator(&tree_, NodeIteratorKind::kAllNodes);
  // The folder "missing" does not exist and QSaveFile does not create it, so the export already
  // stops at opening.
  EXPECT_FALSE(WriteTreePadFile(out_.filePath(QStringLiteral("missing/x.hjt")), *manager_,
                                NotebookFile(), *notes, true, nullptr));
}

}  // namespace
}  // namespace Kestrin

namespace Kestrin {
namespace {

using TreePadSessionTest = SessionsTest;

// Runs the export twice on one session: first the chooser returns nothing, then a path that
// differs from the suggestion.
TEST_F(TreePadSessionTest, TheFileIsAskedForBesideTheNotebookAndCancelWritesNothing) {
  EnsureTestApplication();
  const std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("report.knb"));
  ASSERT_TRUE(session);
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  KestrinCore::Note* note = AddTopLevelNote(manager, FirstSection(manager)->GetId());
  NoteFacade(note, &manager).SetTitle(QStringLiteral("Only"));
  TreeList tree;
  AttachNoteNodeData(tree.GetRoot()->AddChild(), note->GetId());

  QString suggested;
  auto notes = CreateNodeIterator(&tree, NodeIteratorKind::kAllNodes);
  ExportToTreePad(session.get(), notes.get(), true, nullptr, false, SystemDesktopLauncher(),
                  [&](const QString& path) {
                    suggested = path;
                    return QString();
                  });
  EXPECT_EQ(suggested, FilePath(QStringLiteral("report.hjt")));
  EXPECT_FALSE(QFile::exists(suggested));

  const QString chosen = FilePath(QStringLiteral("chosen.hjt"));
  // The second export gets an iterator of its own, so it does not depend on where the first one
  // stood.
  notes = CreateNodeIterator(&tree, NodeIteratorKind::kAllNodes);
  ExportToTreePad(session.get(), notes.get(), false, nullptr, false, SystemDesktopLauncher(),
                  [&](const QString&) { return chosen; });
  // Splitting at LF leaves the CR on each line, hence the "\r" in the expected values.
  const QList<QByteArray> lines = ReadFileBytes(chosen).split('\n');
  ASSERT_GT(lines.size(), 9);
  // The root takes its name from the chosen file, not from the notebook, which is called "report".
  EXPECT_EQ(lines[3], "chosen\r");
  EXPECT_EQ(lines[7], "dt=RTF\r");
  EXPECT_EQ(lines[9], "Only\r");
}

}  // namespace
}  // namespace Kestrin
