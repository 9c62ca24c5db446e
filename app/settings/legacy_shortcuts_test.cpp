/*
 * Checks the shortcut conversion at three levels: the name table, the rewriting of a list of
 * lines, and whole files compared byte by byte. The list test passes its own command identifiers,
 * while the file test relies on the default list and works in a temporary folder that is removed
 * at the end.
 */
#include "settings/legacy_shortcuts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "base/legacy_encoding.h"

namespace Kestrin {
namespace {

TEST(LegacyShortcutsTest, TableRowsAreUnique) {
  const auto& rows = GetLegacyCommandNames();
  // Adding or removing a row means changing both counts. A repeated older name would lower the
  // second one; its later row could never be reached, as the conversion stops at the first match.
  EXPECT_EQ(rows.size(), 186u);
  QStringList names;
  for (const auto& row : rows) names << QString::fromUtf16(row.olderName);
  names.removeDuplicates();
  EXPECT_EQ(names.size(), 186);
}

TEST(LegacyShortcutsTest, NamesConvertByTheirOwnRow) {
  QStringList lines{
      QStringLiteral("EditCopy=Ctrl+C"),         QStringLiteral("EditCopyLink=Shift+Ctrl+L"),
      QStringLiteral("editcopy=Ctrl+C"),         QStringLiteral("Unknown=Alt+X"),
      QStringLiteral("TabelAlignCellMiddle"),    QStringLiteral("EditCurrentFilter=Ctrl+F7"),
      QStringLiteral("GoForwardTopic=Alt+Right")};
  // The last two entries supply the families for the two bare targets; the other expected names
  // come straight from the table.
  ConvertLegacyShortcutNames(
      lines, {QStringLiteral("Common.Copy"), QStringLiteral("View.EditCurrentPerspective"),
              QStringLiteral("Window.GoForwardNotebook")});
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Common.Copy=Ctrl+C"),
                                QStringLiteral("View.CopyNoteLink=Shift+Ctrl+L"),
                                QStringLiteral("editcopy=Ctrl+C"), QStringLiteral("Unknown=Alt+X"),
                                QStringLiteral("Table.AlignCellsMiddle"),
                                QStringLiteral("View.EditCurrentPerspective=Ctrl+F7"),
                                QStringLiteral("Window.GoForwardNotebook=Alt+Right")}));
  // Without a command of that name the table's text stays.
  QStringList alone{QStringLiteral("EditCurrentFilter=Ctrl+F7")};
  ConvertLegacyShortcutNames(alone, {});
  EXPECT_EQ(alone, QStringList{QStringLiteral("EditCurrentPerspective=Ctrl+F7")});
}

TEST(LegacyShortcutsTest, FilesKeepTheirEncoding) {
  QTemporaryDir folder;
  const QString older = folder.filePath(QStringLiteral("old.dat"));
  const QString current = folder.filePath(QStringLiteral("new/custom_shortcuts.dat"));
  // The literals are split after the mark because a hex escape takes in all hex digits that
  // follow, and "E" and "C" are such digits. The UTF-16 samples give their length, since their
  // zero bytes would otherwise end the string.
  const struct {
    QByteArray bytes;
    QByteArray expected;
  } cases[] = {
      {"EditCopy=Ctrl+C\r\nFileOpen=Ctrl+O",
       "Common.Copy=Ctrl+C\r\nApplication.OpenNotebook=Ctrl+O\r\n"},
      {"Other=Ctrl+C\n", "Other=Ctrl+C\r\n"},
      {"\xEF\xBB\xBF"
       "EditCut=Ctrl+X\r\n",
       "\xEF\xBB\xBF"
       "Common.Cut=Ctrl+X\r\n"},
      {QByteArray("\xFF\xFE"
                  "E\0=\0X\0",
                  8),
       QByteArray("\xFF\xFE"
                  "E\0=\0X\0\r\0\n\0",
                  12)},
      {EncodeLegacyText(QString::fromUtf16(u"EditCut=Ctrl+\u00C4")),
       EncodeLegacyText(QString::fromUtf16(u"Common.Cut=Ctrl+\u00C4\r\n"))},
  };
  for (const auto& c : cases) {
    QFile source(older);
    ASSERT_TRUE(source.open(QIODevice::WriteOnly | QIODevice::Truncate));
    source.write(c.bytes);
    // Closing flushes the buffered bytes, which the conversion then reads through a separate
    // QFile.
    source.close();
    // The "new" folder is missing on the first pass, so this also covers its creation; later
    // passes replace the file of the pass before.
    ConvertLegacyShortcutsFile(older, current);
    QFile result(current);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), c.expected);
  }
  EXPECT_ANY_THROW(ConvertLegacyShortcutsFile(folder.filePath(QStringLiteral("missing")), current));
}

}  // namespace
}  // namespace Kestrin
