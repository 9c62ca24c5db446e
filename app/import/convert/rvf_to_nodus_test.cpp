/*
 * Runs a stub document view through the converter and checks both the printed markup and the note
 * that receives it. The first test hands the view's page straight to ApplyStyleChanger and needs
 * no note; the others go through Convert or ConvertToMarkup and count the note's pictures
 * afterwards, which shows which pending ones survive. The last test repeats storing and inserting
 * one level up, through TextImporter. GoogleTest builds a new fixture for each test, so a picture
 * or link set on the view does not carry over.
 */
#include "import/convert/rvf_to_nodus.h"

#include <gtest/gtest.h>

#include "api/resource.h"
#include "import/convert/import_test_notebook.h"
#include "import/convert/rich_document_test_view.h"
#include "import/convert/text_importer.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

std::unique_ptr<Graphic> Picture(GraphicFormat format) {
  auto graphic = std::make_unique<Graphic>();
  graphic->format = format;
  graphic->image = QImage(4, 4, QImage::Format_ARGB32);
  // A new QImage has uninitialised pixels; the fill gives the encoder defined ones.
  graphic->image.fill(Qt::transparent);
  return graphic;
}

class UpperLinks : public RvfToNodusLinkConverter {
 public:
  QString ConvertLink(const QString& target) override { return target.toUpper(); }
};

class RvfToNodusTest : public ImportNotebookTest {
 protected:
  StyleInfoList StylesWithCustom40() {
    StyleInfoList styles = GetDefaultStyleInfos();
    // Both ends of the custom range are included. Index 40 becomes a paragraph with the class
    // my-style, and the other custom indices become spans with an empty class name.
    for (int i = kFirstCustomStyleIndex; i <= kLastCustomStyleIndex; ++i) {
      styles.push_back(i == 40 ? StyleInfo{40, "p", "my-style", 2} : StyleInfo{i, "span", "", 1});
    }
    return styles;
  }
  QString Content() const { return QString::fromUtf8(facade_.GetContentUtf8()); }

  PageView view_;
};

TEST_F(RvfToNodusTest, TheStyleChangerDropsDefaultsAndMapsStyleClasses) {
  // The converter borrows the list, so the list is declared first and outlives it.
  const StyleInfoList styles = StylesWithCustom40();
  RvfToNodusConverter converter(view_, styles);
  // Blanks printed as character references are turned back, so that the expectations below can be
  // written as plain text.
  const QString page = QString::fromUtf8(converter.ApplyStyleChanger(view_.SaveHtml({})))
                           .replace(QStringLiteral("&#32;"), QStringLiteral(" "));

  // Removed declarations leave their blanks behind; a run left with no look of its own and the
  // heading's run give up their spans.
  EXPECT_TRUE(page.contains(QStringLiteral("<h1 style=\"   \">Title</h1>"))) << page.toStdString();
  // One paragraph holds several cases side by side: a color that is no default stays, one style
  // class turns into the strong element, another into a class name on its span.
  EXPECT_TRUE(
      page.contains(QStringLiteral("<p style=\"    color: red;\">plain "
                                   "<strong>bold</strong> <span class=\"comment\">remark"
                                   "</span> <var style=\"font-weight: normal;\">v</var> "
                                   "odd <a href=")))
      << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("<p><!-- pagebreak --></p>"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("<p class=\"my-style\">custom</p>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<ul><li style=\"  \">item</li></ul>")))
      << page.toStdString();
  // Both spellings of the empty element mean the same, so either passes.
  EXPECT_TRUE(page.contains(QStringLiteral("<hr/>")) || page.contains(QStringLiteral("<hr />")))
      << page.toStdString();

  // Without a list no class changes.
  const StyleInfoList none;
  RvfToNodusConverter plain(view_, none);
  const QString unchanged = QString::fromUtf8(plain.ApplyStyleChanger(view_.SaveHtml({})));
  // The same run became the h1 above; with an empty list it remains a span with its numbered
  // class.
  EXPECT_TRUE(unchanged.contains(QStringLiteral("<span class=\"rvts13\">Title</span>")));
  EXPECT_TRUE(unchanged.contains(QStringLiteral("<p class=\"rvps40\">custom</p>")));
  // Text without any element gives an empty array, not the text itself.
  EXPECT_EQ(plain.ApplyStyleChanger("not a page"), QByteArray());
}

TEST_F(RvfToNodusTest, StoresTheDocumentWithItsPicturesNamedAfterTheirIds) {
  view_.picture = Picture(GraphicFormat::Png);
  const StyleInfoList styles = StylesWithCustom40();
  UpperLinks links;
  RvfToNodusConverter converter(view_, styles);
  converter.SetLinkConverter(&links);
  ASSERT_EQ(converter.Convert(&facade_), RvfToNodusConverter::Result::kStored);
  // The picture has to reach the note as a resource, not as a file beside the page as well.
  EXPECT_FALSE(view_.pictureWrittenAsFile);

  const std::vector<KestrinCore::Resource*> pictures = Pictures();
  ASSERT_EQ(pictures.size(), 1u);
  const QString id = UuidToUnicodeString(pictures[0]->GetId());
  EXPECT_EQ(ToUnicodeString(pictures[0]->GetName()), id);
  EXPECT_EQ(ToUnicodeString(pictures[0]->GetExtension()), QStringLiteral("png"));
  const QString content = Content();
  // The resource's name and extension together form the file name in the markup: the id followed
  // by .png.
  EXPECT_TRUE(content.contains(QStringLiteral("src=\"") + id + QStringLiteral(".png\"")))
      << content.toStdString();
  EXPECT_TRUE(content.contains(QStringLiteral("href=\"HTTPS://EXAMPLE.COM/DOC\"")));
  EXPECT_TRUE(content.contains(QStringLiteral("<h1")));
  EXPECT_TRUE(content.contains(QStringLiteral("<strong>bold</strong> <span class=\"comment\">")))
      << content.toStdString();
  // Nothing of the page's head reaches the note.
  for (const char* head : {"<meta", "<title", "<style", "Normal"}) {
    EXPECT_FALSE(content.contains(QLatin1String(head))) << head << ": " << content.toStdString();
  }
  EXPECT_EQ(converter.GetCount(), 0);
}

TEST_F(RvfToNodusTest, BitmapsBecomeJpegAndScriptLinksAreDropped) {
  view_.picture = Picture(GraphicFormat::Bitmap);
  // The leading blank and the mixed case would slip past a plain comparison with the start of the
  // address.
  view_.linkTag = QStringLiteral(" JavaScript:alert(1)");
  const StyleInfoList styles;
  RvfToNodusConverter converter(view_, styles);
  ASSERT_EQ(converter.Convert(&facade_), RvfToNodusConverter::Result::kStored);
  ASSERT_EQ(Pictures().size(), 1u);
  EXPECT_EQ(ToUnicodeString(Pictures()[0]->GetExtension()), QStringLiteral("jpg"));
  // A JPEG file begins with the bytes FF D8, so this checks the stored data and not just the
  // extension.
  EXPECT_EQ(OpenResourceStream(*Pictures()[0])->read(2), QByteArray("\xFF\xD8"));
  EXPECT_FALSE(Content().contains(QStringLiteral("alert"), Qt::CaseInsensitive));
}

TEST_F(RvfToNodusTest, PendingPicturesGoUnlessTheContentIsStoredOrKept) {
  view_.picture = Picture(GraphicFormat::Png);
  const StyleInfoList styles;
  {
    // The inner scope ends the converter's life, so the count after it shows what its destructor
    // removed.
    RvfToNodusConverter converter(view_, styles);
    EXPECT_FALSE(converter.ConvertToMarkup(&facade_).isEmpty());
    EXPECT_EQ(Pictures().size(), 1u);
    // The next conversion drops the first one's pending picture.
    converter.ConvertToMarkup(&facade_);
    EXPECT_EQ(Pictures().size(), 1u);
  }
  EXPECT_TRUE(Pictures().empty());
  {
    RvfToNodusConverter converter(view_, styles);
    converter.ConvertToMarkup(&facade_);
    // This empties the pending list, which leaves the destructor nothing to remove.
    converter.KeepResources();
  }
  EXPECT_EQ(Pictures().size(), 1u);
}

TEST_F(RvfToNodusTest, RefusedContentLeavesTheNoteAsItWas) {
  ASSERT_TRUE(facade_.TrySetContentUtf8("<p>old</p>"));
  view_.picture = Picture(GraphicFormat::Png);
  FillNoteUpTo(200);
  const StyleInfoList styles;
  RvfToNodusConverter converter(view_, styles);
  EXPECT_EQ(converter.Convert(&facade_), RvfToNodusConverter::Result::kTooLarge);
  EXPECT_EQ(Content(), QStringLiteral("<p>old</p>"));
  EXPECT_TRUE(Pictures().empty());

  // A picture that alone passes the limit is counted and left out.
  filler_.clear();
  // The first fill is undone before the second: the fixture's filler is emptied and the note's
  // attachment removed, so that the note has room again.
  facade_.RemoveAttachment(facade_.GetAttachments()[0]);
  FillNoteUpTo(20);
  converter.ConvertToMarkup(&facade_);
  EXPECT_EQ(converter.GetCount(), 1);
  EXPECT_TRUE(Pictures().empty());

  const NoteFacade nobody(nullptr, manager_.get());
  EXPECT_EQ(converter.Convert(&nobody), RvfToNodusConverter::Result::kTooLarge);
}

TEST_F(RvfToNodusTest, TheTextImporterStoresOrInsertsADocumentAndCountsWhatDidNotFit) {
  view_.picture = Picture(GraphicFormat::Png);
  const StyleInfoList styles = StylesWithCustom40();
  RecordingEditor editor;
  {
    TextImporter importer(&facade_, NotebookFile(), nullptr);
    EXPECT_EQ(importer.ImportRichView(view_, styles), RvfToNodusConverter::Result::kStored);
    EXPECT_TRUE(Content().contains(QStringLiteral("<h1")));
    importer.InsertRichView(editor, view_);
  }
  ASSERT_EQ(editor.inserted.size(), 1u);
  // The import and the insertion each convert the document and store a picture of their own;
  // neither is removed when the importer is destroyed.
  EXPECT_EQ(Pictures().size(), 2u);
  // The inserted copy maps the styles as the stored one does: no class the note has no rule for.
  EXPECT_TRUE(editor.inserted[0].contains("<h1")) << editor.inserted[0].toStdString();
  EXPECT_FALSE(editor.inserted[0].contains("rvts")) << editor.inserted[0].toStdString();

  ASSERT_TRUE(facade_.TrySetContentUtf8("<p></p>"));
  // Counted before the refused import, which must bring the note back to this number.
  const size_t before = Pictures().size();
  FillNoteUpTo(20);
  TextImporter importer(&facade_, NotebookFile(), nullptr);
  EXPECT_EQ(importer.ImportRichView(view_, styles), RvfToNodusConverter::Result::kTooLarge);
  EXPECT_TRUE(importer.IsContentTooLarge());
  // The picture is counted although the content is refused as well: the two are reported apart.
  EXPECT_EQ(importer.GetSkippedPictureCount(), 1);
  EXPECT_EQ(Pictures().size(), before);
  EXPECT_EQ(Content(), QStringLiteral("<p></p>"));
}

}  // namespace
}  // namespace Kestrin
