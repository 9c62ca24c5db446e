#include "editor/docx_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextList>
#include <QUrl>
#include <iterator>
#include <set>

#include "editor/docx_reader.h"
#include "editor/rich_doc_builder.h"
#include "editor/rich_doc_test_support.h"
#include "editor/rich_html_import.h"
#include "editor/rtf_codec.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// A part of a streamed document: a heading-like bold line, a numbered list, a link and a
// picture of the colour.
void FillPart(RichDoc& doc, const QString& name, QColor color) {
  RichDocBuilder build(doc);
  RichTextStyle look;
  look.bold = true;
  look.color = color;
  build.Text(name, look);
  build.EndParagraph({});
  RichParagraphLook numbered;
  numbered.listStyle = 1;
  for (const char* item : {"first", "second"}) {
    build.Text(name + QLatin1Char(' ') + QLatin1String(item), RichTextStyle());
    build.EndParagraph(numbered);
  }
  build.Text(QStringLiteral("site"), RichTextStyle(), QStringLiteral("https://example.com/"));
  build.Picture(Png(3, 2, color), QSize(30, 20));
  build.Finish({});
}

class DocxStreamWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureTestApplication(); }
  QTemporaryDir folder_;
};

// Parts over one growing sheet, as the section exporter hands them on, read back as one
// document: each part's lists count from one, each picture is its own, styles of both exist.
TEST_F(DocxStreamWriterTest, PartsWrittenOneAfterTheOtherReadBackAsOneDocument) {
  const QString path = folder_.filePath(QStringLiteral("notes.docx"));
  WriteFile(path, "earlier");
  const QColor colors[] = {Qt::red, Qt::blue, Qt::green};
  {
    DocxStreamWriter writer;
    std::unique_ptr<RichDoc> part;
    for (const QColor& color : colors) {
      // Each part is made over the sheet the last one left, which then goes, lists and all.
      auto next = std::make_unique<RichDoc>(part ? std::move(part->Styles()) : RichStyleSheet());
      part = std::move(next);
      FillPart(*part, color.name(), color);
      ASSERT_TRUE(writer.Append(*part));
    }
    ASSERT_TRUE(writer.Finish(path));
  }
  RichDoc read;
  ASSERT_EQ(ReadDocx(ReadFile(path), read), DocxReadResult::Read);
  std::vector<QColor> pictures;
  std::map<QString, int> numbers;
  std::set<QTextList*> lists;
  for (QTextBlock block = read.Document().begin(); block.isValid(); block = block.next()) {
    if (QTextList* list = block.textList()) {
      numbers[block.text()] = list->itemNumber(block) + 1;
      lists.insert(list);
    }
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) {
        const QImage image = read.Document()
                                 .resource(QTextDocument::ImageResource,
                                           QUrl(it.fragment().charFormat().toImageFormat().name()))
                                 .value<QImage>();
        pictures.push_back(image.isNull() ? QColor() : image.pixelColor(0, 0));
      }
  }
  EXPECT_EQ(pictures, std::vector<QColor>(std::begin(colors), std::end(colors)));
  EXPECT_EQ(lists.size(), std::size(colors));
  const QString text = read.PlainText();
  std::set<QRgb> bold;
  for (const RichTextStyle& style : read.Styles().textStyles)
    if (style.bold) bold.insert(style.color.rgb());
  int at = -1;
  for (const QColor& color : colors) {
    EXPECT_EQ(numbers[color.name() + QStringLiteral(" first")], 1) << color.name().toStdString();
    EXPECT_EQ(numbers[color.name() + QStringLiteral(" second")], 2) << color.name().toStdString();
    EXPECT_GT(text.indexOf(color.name()), at);
    at = text.indexOf(color.name());
    // Every part's bold colour is a style of the package.
    EXPECT_TRUE(bold.count(color.rgb())) << color.name().toStdString();
  }
  EXPECT_EQ(Links(read).count(QStringLiteral("site=https://example.com/")), int(std::size(colors)));

  DocxStreamWriter nowhere;
  RichDoc empty;
  ASSERT_TRUE(nowhere.Append(empty));
  EXPECT_FALSE(nowhere.Finish(folder_.filePath(QStringLiteral("missing/notes.docx"))));
}

// A cell outside any table around a table (as a page's stray markup leaves it in a note) gives
// a document whose outer cell ends before its nested table: both writers finish on it, in
// bounded memory, where they ran on past the cell for good.
TEST(RichWritersOnBrokenCellsTest, FinishOnACellThatEndsBeforeItsNestedTable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QString markup = QStringLiteral("<td>\n<table>\n<tr>\n<td></td>\n<td>\n<p>") +
                         QString(64, QLatin1Char('x')) +
                         QStringLiteral("</p>\n</td>\n</tr>\n</table>\n</td>\n");
  const auto write = [&markup](bool docx) {
    alarm(30);
    const struct rlimit bound { rlim_t{4} << 30, rlim_t{4} << 30 };
    setrlimit(RLIMIT_AS, &bound);
    EnsureTestApplication();
    RichDoc doc;
    HtmlImporter importer(doc, QString(), nullptr);
    importer.SetCleaned(true);
    importer.Import(markup.toUtf8(), QString());
    const QByteArray written = docx ? WriteDocx(doc) : WriteRtf(doc);
    std::exit(written.isEmpty() || written.size() > (1 << 20) ? 1 : 0);
  };
  EXPECT_EXIT(write(false), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(write(true), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
