/*
 * Checks the stream and file functions on real documents: what an RTF insertion brings in and
 * leaves out, what failed reads answer, and how an app link changes form on its way in and out.
 * The link test stores a link through the engine's own format, then exports the same document as
 * RTF and HTML.
 */
#include "editor/rich_doc_io.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/test_application.h"
#include "sessions/app_link_utils.h"

namespace Kestrin {
namespace {

class RichDocImportStreamsTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureTestApplication(); }
  QTemporaryDir dir_;
};

TEST_F(RichDocImportStreamsTest, RtfGoesInAtTheCaretWithLinksAndWithoutBookmarks) {
  RichDoc doc;
  doc.AddParagraph(QStringLiteral("start"));
  // The insertion goes in at the caret, so moving it to the end makes the first paragraph read
  // continue "start" as "startsee".
  doc.Caret().movePosition(QTextCursor::End);
  const QByteArray rtf =
      R"({\rtf1 {\*\bkmkstart mark}see https://example.com/x{\*\bkmkend mark}\par})";
  EXPECT_TRUE(InsertRtfStreamDirect(doc, rtf, QString()));
  EXPECT_TRUE(doc.PlainText().startsWith(QStringLiteral("startsee https://example.com/x")))
      << doc.PlainText().toStdString();
  EXPECT_TRUE(doc.Bookmarks().isEmpty());
  // The RTF holds the address as bare text without a link field, so this link can only come from
  // the address scan after reading.
  bool linked = false;
  for (const RichItem& item : doc.Items())
    linked |= item.tag == QLatin1String("https://example.com/x");
  EXPECT_TRUE(linked);

  // A list-index error answers false and still brings the text.
  RichDoc listed;
  // The text refers to list 4 although the RTF defines no lists.
  EXPECT_FALSE(InsertRtfStreamDirect(listed, R"({\rtf1\pard\ls4 kept\par})", QString()));
  EXPECT_TRUE(listed.PlainText().contains(QStringLiteral("kept")));
  EXPECT_FALSE(InsertRtfStreamDirect(listed, "no rtf", QString()));
  EXPECT_FALSE(InsertDocxFile(listed, dir_.filePath("missing.docx"), QString()));
}

TEST_F(RichDocImportStreamsTest, AppLinksAreStoredForTheNotebookAndWrittenAbsolute) {
  const QString notebook = dir_.filePath(QStringLiteral("book.knb"));
  // Both forms are computed because the notebook's path lies in a temporary folder. The source
  // document holds the absolute one, so the stored form must come from the insertion.
  const QString absolute = CreateTagAppLinkText(notebook, QStringLiteral("urgent"));
  const QString internal = ConvertAppLinkText(absolute, notebook, true);
  RichDoc source;
  source.AddParagraph(QStringLiteral("see "));
  source.AddText(QStringLiteral("tag"), 1, absolute);

  RichDoc doc;
  ASSERT_TRUE(InsertRvfStream(doc, source.Save(), notebook));
  QString stored;
  for (const RichItem& item : doc.Items())
    if (!item.tag.isEmpty()) stored = item.tag;
  EXPECT_EQ(stored, internal);
  EXPECT_FALSE(InsertRvfStream(doc, "foreign bytes", notebook));

  // The document now holds the stored form, yet both exports must write the absolute one.
  EXPECT_TRUE(SaveRtfStream(doc, notebook).contains("HYPERLINK \"" + absolute.toUtf8() + "\""));
  const QString file = dir_.filePath(QStringLiteral("out.html"));
  ASSERT_TRUE(SaveHtmlFile(doc, file, QStringLiteral("T"), QString(), notebook));
  QFile html(file);
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  // Compared in escaped form, as HTML writes characters such as & as entities.
  EXPECT_TRUE(QString::fromUtf8(html.readAll()).contains(absolute.toHtmlEscaped()));
}

}  // namespace
}  // namespace Kestrin
