/*
 * Builds documents with RichDocBuilder, AddParagraph or ReadRtf, writes them out with
 * SaveRichViewAsHtml or WriteRtf, and checks the files, the picture names and the link texts that
 * result. The output goes to a temporary folder that belongs to the fixture. The first test also
 * needs the tidy program on the path.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "editor/rich_doc_builder.h"
#include "editor/rich_doc_test_support.h"
#include "editor/rich_html_writer.h"
#include "editor/rich_links.h"
#include "editor/rtf_codec.h"
#include "platform/test_application.h"
#include "sessions/app_link_utils.h"

namespace Kestrin {
namespace {

class RichDocExportTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureTestApplication(); }
  // GoogleTest makes a new fixture for each test, so a file or folder written by one is not there
  // for the next; the check that "unused" is absent relies on this.
  QTemporaryDir dir_;
};

TEST_F(RichDocExportTest, HtmlFileWithPicturesInASubfolderPassesTidy) {
  RichDoc doc;
  RichDocBuilder build(doc);
  RichTextStyle bold;
  bold.bold = true;
  build.Text(QStringLiteral("Title & <more>"), bold);
  build.EndParagraph({});
  // Shown at twice its 5 by 4 pixels, so the checks below can tell the kept bytes (the file equals
  // Png(5, 4)) from the shown size (width 10, height 8).
  build.Picture(Png(5, 4), QSize(10, 8));
  build.Text(QStringLiteral(" link"), RichTextStyle(),
             QStringLiteral("https://example.com/?a=1&b=2"));
  build.EndParagraph({});
  RichParagraphLook item;
  item.listStyle = 1;
  build.Text(QStringLiteral("first"), RichTextStyle());
  build.EndParagraph(item);
  build.BeginTable();
  build.BeginRow();
  build.BeginCell();
  build.Text(QStringLiteral("cell"), RichTextStyle());
  build.EndCell({});
  build.EndTable();
  // With an empty size the builder takes the image's own, 2 by 2.
  build.Picture(Png(2, 2), QSize());
  build.Finish({});

  const QString file = dir_.filePath(QStringLiteral("out/page.html"));
  // The page's own folder must be there first: the export makes only the folders of the picture
  // prefix.
  ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("out"))));
  ASSERT_TRUE(SaveRichViewAsHtml(doc, file, QStringLiteral("My <page>"),
                                 QStringLiteral("page_files/deeper/img")));
  // The last part of the prefix is the start of a file name: "img" becomes img1.png, img2.png, in
  // the order of the pictures.
  EXPECT_EQ(ReadFile(dir_.filePath(QStringLiteral("out/page_files/deeper/img1.png"))), Png(5, 4));
  EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("out/page_files/deeper/img2.png"))));
  const QString page = QString::fromUtf8(ReadFile(file));
  EXPECT_TRUE(page.contains(QStringLiteral("<title>My &lt;page&gt;</title>")));
  EXPECT_TRUE(
      page.contains(QStringLiteral("src=\"page_files/deeper/img1.png\" width=\"10\" height=\"8\"")))
      << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("href=\"https://example.com/?a=1&amp;b=2\"")));

  QProcess tidy;
  // Parsed as XML, so an unclosed tag or a bare ampersand in the page counts as an error.
  tidy.start(QStringLiteral("tidy"),
             {QStringLiteral("-errors"), QStringLiteral("-q"), QStringLiteral("-xml"), file});
  ASSERT_TRUE(tidy.waitForFinished(30000));
  EXPECT_EQ(tidy.exitCode(), 0) << tidy.readAllStandardError().toStdString();
}

TEST_F(RichDocExportTest, NoSubfolderIsMadeForAPlainPrefixOrWithoutPictures) {
  RichDoc doc;
  doc.AddParagraph(QStringLiteral("text only"));
  const QString file = dir_.filePath(QStringLiteral("plain.html"));
  ASSERT_TRUE(SaveRichViewAsHtml(doc, file, QString(), QStringLiteral("unused/img")));
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("unused"))));
  EXPECT_FALSE(SaveRichViewAsHtml(doc, dir_.filePath(QStringLiteral("missing/x.html")), QString(),
                                  QString()));
}

TEST_F(RichDocExportTest, AppLinksAreWrittenInTheirAbsoluteForm) {
  const QString notebook = dir_.filePath(QStringLiteral("book.knb"));
  const QString absolute = CreateTagAppLinkText(notebook, QStringLiteral("urgent"));
  const QString internal = ConvertAppLinkText(absolute, notebook, true);
  // Were both forms equal, the checks below would pass without any conversion.
  ASSERT_NE(internal, absolute);

  // Read in: the stored form; written out: the absolute one again.
  const QByteArray rtf =
      "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"" + absolute.toUtf8() + "\"}{\\fldrslt tagged}}}";
  RichDoc doc;
  const RveImportEvents importEvents{notebook};
  RichReadHandlers read;
  read.readHyperlink = [&](const QString& target) { return importEvents.ReadHyperlink(target); };
  ASSERT_EQ(ReadRtf(rtf, doc, read), RtfReadResult::Read);
  EXPECT_EQ(doc.TagAt(0), internal);

  const RveExportEvents exportEvents{QString(), notebook, QString()};
  RichWriteHandlers write;
  write.writeHyperlink = [&](const QString& tag) { return exportEvents.WriteHyperlink(tag); };
  EXPECT_TRUE(WriteRtf(doc, write).contains("HYPERLINK \"" + absolute.toUtf8() + "\""));
  const QString file = dir_.filePath(QStringLiteral("links.html"));
  ASSERT_TRUE(SaveRichViewAsHtml(doc, file, QString(), QString(), write.writeHyperlink));
  EXPECT_TRUE(QString::fromUtf8(ReadFile(file)).contains(absolute.toHtmlEscaped()));
}

}  // namespace
}  // namespace Kestrin
