/*
 * Builds small notebooks, exports them as text, RTF, Word, HTML or an engine document, and checks
 * the result by reading it back. The fixture holds the notebook, an icon list and a temporary
 * folder, and makes a fresh exporter for each save. Options are changed between exports, so one
 * notebook can serve several cases. Where outside tools take part, such as unzip, pandoc or
 * LibreOffice, an empty answer from them skips the checks that need it, while the checks made in
 * the process run regardless.
 */
#include "export/section_exporter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>

#include "editor/rich_edit.h"
#include "editor/rich_styles.h"
#include "export/export_test_support.h"
#include "import/convert/import_test_notebook.h"
#include "sessions/resource_utils.h"
#include "startup/external_memory_stream.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// The exporter is given addresses of the notebook's manager, the tree and the icon list, so these
// must outlive each exporter a test makes. Tests keep exporters as temporaries or locals, which
// end before the fixture does.
class SectionExporterTest : public ExportNotebookTest {
 protected:
  // The base set-up runs first, then the icon list is filled up to the offset plus the state icon
  // count, so the highest state icon index still finds a picture. The modulo keeps the hue within
  // the 0 to 359 that QColor takes.
  void SetUp() override {
    ExportNotebookTest::SetUp();
    for (int i = 0; i < kStateImageCount + kStateImageOffset; ++i) {
      QPixmap picture(16, 16);
      picture.fill(QColor::fromHsv(i % 360, 200, 200));
      images_.Add(picture);
    }
  }

  // The memory check is copied into the source here, so a test must set fitsInMemory_ before it
  // calls this; a later change does not reach an exporter already made. The progress factory is
  // null, so these exports run without one.
  std::unique_ptr<SectionExporter> Exporter(const SectionExportOptions& options,
                                            NodeIteratorKind range = NodeIteratorKind::kAllNodes,
                                            KestrinCore::Nullable<DocumentDimensions> dims = {}) {
    return CreateSectionExporter({manager_.get(), NotebookFile(), fitsInMemory_}, range, &tree_,
                                 StandardStyleSheet(), dims, &images_, nullptr, options);
  }
  // Each call writes the same notes.txt again, so the text returned is that of the latest options.
  // A failed save is reported with EXPECT because ASSERT returns without a value, which a function
  // returning QString cannot do.
  QString PlainText(const SectionExportOptions& options) {
    const QString path = out_.filePath(QStringLiteral("notes.txt"));
    EXPECT_TRUE(Exporter(options)->SaveText(path));
    return QString::fromUtf8(ReadFileBytes(path));
  }
  // The comparison adds 1 for a picture item and 0 for any other.
  static int Pictures(RichDoc& doc) {
    int count = 0;
    for (const RichItem& item : doc.Items()) count += item.kind == RichItemKind::Picture;
    return count;
  }

  ImageList images_{QStringLiteral("tree editor"), QSize(16, 16), ImageList::Kind::Transparent};
  QTemporaryDir out_;
  // Empty: the exporter's own check.
  NoteMemoryCheck fitsInMemory_;
};

// The first note has a title but no text, so each section choice gives a different number of
// dividers: text only has two writers and one divider, the other two choices have three writers
// and two dividers.
TEST_F(SectionExporterTest, SeparatorsStandOnlyBetweenWhatTheSectionChoiceWrites) {
  AddNote(QStringLiteral("Empty"));
  AddNote(QStringLiteral("Full"), QStringLiteral("<p>Second text</p>"));
  AddNote(QStringLiteral("Third"), QStringLiteral("<p>Third text</p>"));
  SectionExportOptions options;
  options.customDivider = true;
  options.customDividerText = QStringLiteral("----");

  options.section = 1;  // text only: no divider before the first text
  // Trimming removes only the outer white space, so the blank line between the first text and the
  // divider is part of what is expected.
  EXPECT_EQ(PlainText(options).trimmed(), QStringLiteral("Second text\n\n----\nThird text"));
  options.section = 0;  // titles only: dividers between titles, never before the first
  EXPECT_EQ(PlainText(options).trimmed(), QStringLiteral("Empty\n----\nFull\n----\nThird"));
  options.section = 2;
  // With both parts written, the divider stands between notes and not between a title and its own
  // text. The note without text still counts, through its title.
  EXPECT_EQ(PlainText(options).trimmed(),
            QStringLiteral("Empty\n----\nFull\nSecond text\n----\nThird\nThird text"));
}

// Three nested notes give depths 0, 1 and 2. With a step of 20 pixels the deepest is indented by 2
// x 20 = 40, and its outline level is its depth plus one, 3.
TEST_F(SectionExporterTest, NotesAreIndentedAndOutlinedByTheirLevelBelowTheFirst) {
  TreeListNode* top = AddNote(QStringLiteral("Top"));
  TreeListNode* child = AddNote(QStringLiteral("Child"), QString(), top);
  AddNote(QStringLiteral("Grandchild"),
          QStringLiteral("<p>deep text</p><ul><li>deep item</li></ul>"), child);
  SectionExportOptions options;
  options.defaultIndent = 20;

  const std::unique_ptr<RichEdit> edit = Exporter(options)->GetDocument();
  ASSERT_TRUE(edit);
  RichDoc& doc = edit->Doc();
  // Both blocks start out invalid and stay so if the loop finds no paragraph with exactly that
  // text, which the assertion below then reports before their formats are read.
  QTextBlock title;
  QTextBlock text;
  for (QTextBlock b = doc.Document().begin(); b.isValid(); b = b.next()) {
    if (b.text() == QLatin1String("Grandchild")) title = b;
    if (b.text() == QLatin1String("deep text")) text = b;
  }
  ASSERT_TRUE(title.isValid() && text.isValid());
  // The paragraph's block format holds an index into the document's style table. The indent is
  // checked in that style and again as the block's own left margin, since the two are stored
  // apart.
  const RichParaStyle& titleStyle =
      doc.Styles().ParaStyle(title.blockFormat().intProperty(kParaStyleProperty));
  EXPECT_EQ(titleStyle.leftIndent, 40);
  EXPECT_EQ(titleStyle.outlineLevel, 3);
  EXPECT_EQ(title.blockFormat().leftMargin(), 40);
  // The note's own paragraphs move in by the same step.
  EXPECT_EQ(doc.Styles().ParaStyle(text.blockFormat().intProperty(kParaStyleProperty)).leftIndent,
            40);

  // Plain text shows depth as one tab per level, whatever the pixel step is. Only the start is
  // compared, because the deepest note's text follows its title.
  EXPECT_TRUE(PlainText(options).startsWith(QStringLiteral("Top\n\tChild\n\t\tGrandchild\n")));

  // Word keeps the indent (twips) and the outline level (from 0), and the page of the defaults.
  const QString docx = out_.filePath(QStringLiteral("notes.docx"));
  // This is the one export here that passes page dimensions, which the page width check below
  // relies on.
  ASSERT_TRUE(Exporter(options, NodeIteratorKind::kAllNodes, GetDefaultDocumentDimensions())
                  ->SaveDocx(docx));
  // With -p, unzip prints the archive entry to standard output, so the document's XML is read
  // without unpacking anything to disk.
  const QString xml = RunTool(QStringLiteral("unzip"),
                              {QStringLiteral("-p"), docx, QStringLiteral("word/document.xml")});
  if (!xml.isEmpty()) {
    EXPECT_TRUE(xml.contains(QLatin1String("<w:outlineLvl w:val=\"2\"/>"))) << xml.toStdString();
    // The list item keeps the note's indent on top of its level's: past level 3 (1080 twips)
    // by at least the 40 pixels of its depth.
    static const QRegularExpression item(QStringLiteral(
        "(?s)<w:p>(?:(?!</w:p>).)*<w:ilvl w:val=\"2\"/>(?:(?!</w:p>).)*<w:ind w:left=\"(\\d+)\""
        "(?:(?!</w:p>).)*deep item"));
    // The pattern steps over characters only while no closing paragraph tag begins there, so the
    // list level, the indent and the text must all come from the same paragraph.
    const QRegularExpressionMatch listed = item.match(xml);
    ASSERT_TRUE(listed.hasMatch()) << xml.toStdString();
    // At 96 pixels to the inch a pixel is 15 twips, so 40 pixels are 600 and the item must stand
    // at 1680 twips or more.
    EXPECT_GE(listed.captured(1).toInt(), 1080 + 40 * 15);
    // The second search is for a prefix, so a width such as 12240 twips, which is 8.5 inches,
    // passes as well.
    EXPECT_TRUE(xml.contains(QLatin1String("<w:pgSz w:w=\"12246\"")) ||
                xml.contains(QLatin1String("w:w=\"1224")))
        << xml.toStdString();
  }
  const QString words = RunTool(QStringLiteral("docx2txt"), {docx, QStringLiteral("-")});
  if (!words.isEmpty()) {
    EXPECT_TRUE(words.contains(QLatin1String("deep text")));
  }
  const QString plain =
      RunTool(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("docx"),
                                         QStringLiteral("-t"), QStringLiteral("plain"), docx});
  if (!plain.isEmpty()) {
    EXPECT_TRUE(plain.contains(QLatin1String("Grandchild")));
  }
  const QString indent =
      RunTool(QStringLiteral("python3"),
              {QStringLiteral("-c"),
               QStringLiteral(
                   "import docx,sys\n"
                   "for p in docx.Document(sys.argv[1]).paragraphs:\n"
                   "  if p.text == 'Grandchild': print(round(p.paragraph_format.left_indent.pt))"),
               docx});
  if (!indent.isEmpty()) {
    // Points are 72 to the inch against 96 pixels, so 40 x 72 / 96 = 30.
    EXPECT_EQ(indent.trimmed(), QStringLiteral("30"));  // 40 pixels
  }
}

// One note keeps the icon it was made with, one gets icon 3 and one gets icon 159. The picture
// counts show that the first and last both count as having no icon: choice 1 draws only icon 3,
// choice 2 draws all three.
TEST_F(SectionExporterTest, TitleLinesCarryIconsNumbersUrlsAndComments) {
  TreeListNode* plain = AddNote(QStringLiteral("Plain"));
  TreeListNode* flagged = AddNote(QStringLiteral("Flagged"), QString(), plain);
  TreeListNode* none = AddNote(QStringLiteral("None"));
  Facade(flagged).SetIcon(3);
  Facade(none).SetIcon(159);
  Facade(none).SetUrl(QStringLiteral("https://example.org/u"));
  Facade(none).SetComment(QStringLiteral("a remark"));
  SectionExportOptions options;
  // With titles only, the pictures counted can come from nowhere but the title lines.
  options.section = 0;

  struct Case {
    int stateImages;
    int pictures;
  } cases[] = {{0, 0}, {1, 1}, {2, 3}};
  for (const Case& c : cases) {
    options.stateImages = c.stateImages;
    const std::unique_ptr<RichEdit> edit = Exporter(options)->GetDocument();
    ASSERT_TRUE(edit);
    EXPECT_EQ(Pictures(edit->Doc()), c.pictures) << c.stateImages;
  }

  // Icons are turned off again because the loop leaves choice 2 set, and the checks below are
  // about text alone.
  options.stateImages = 0;
  options.numbering = true;
  // Full numbers are asked for, so the child shows its parent's number as well, 1.1.
  options.relativeNumbering = false;
  const QString text = PlainText(options);
  EXPECT_TRUE(text.contains(
      QStringLiteral("1. Plain\n\t1.1. Flagged\n2. None (https://example.org/u) , a remark")))
      << text.toStdString();

  // In the engine document the address is an item of its own: its text has the brackets, while its
  // tag holds the bare address to open.
  const std::unique_ptr<RichEdit> edit = Exporter(options)->GetDocument();
  bool linked = false;
  for (const RichItem& item : edit->Doc().Items())
    linked = linked || (item.text == QLatin1String("(https://example.org/u)") &&
                        item.tag == QLatin1String("https://example.org/u"));
  EXPECT_TRUE(linked);
}

// Three notes must give two breaks. A break is stored as a "before" policy on the paragraph that
// starts the next page, so the last block must not carry one.
TEST_F(SectionExporterTest, PageBreaksStartEveryNoteButTheFirstAndNeverEndTheDocument) {
  for (const QString& title :
       {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")})
    AddNote(title, QStringLiteral("<p>text of %1</p>").arg(title));
  SectionExportOptions options;
  options.pageBreak = true;
  const std::unique_ptr<RichEdit> edit = Exporter(options)->GetDocument();
  ASSERT_TRUE(edit);
  int breaks = 0;
  // The policy is a set of flags, so the one bit is tested, and the resulting true or false is
  // added as 1 or 0.
  for (QTextBlock b = edit->Doc().Document().begin(); b.isValid(); b = b.next())
    breaks += (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
  EXPECT_EQ(breaks, 2);
  EXPECT_FALSE(edit->Doc().Document().lastBlock().blockFormat().pageBreakPolicy() &
               QTextFormat::PageBreak_AlwaysBefore);

  // LibreOffice lays the RTF out as one page per note.
  const QString rtf = out_.filePath(QStringLiteral("notes.rtf"));
  ASSERT_TRUE(Exporter(options)->SaveRtf(rtf));
  const QString plain = RunTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), rtf});
  if (!plain.isEmpty()) {
    EXPECT_TRUE(plain.contains(QLatin1String("text of Three")));
  }
  // The conversion is run for the file it leaves in the output folder; its printed output only
  // tells whether it ran. Without any, the test ends here, as there is no PDF to count pages in.
  if (RunTool(QStringLiteral("soffice"),
              {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
               QStringLiteral("--outdir"), out_.path(), rtf})
          .isEmpty())
    return;
  const QString info =
      RunTool(QStringLiteral("pdfinfo"), {out_.filePath(QStringLiteral("notes.pdf"))});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))))
      << info.toStdString();
}

// The same page is saved twice: first without icons, where neither a picture folder nor a credit
// may appear, then with one icon, where both must.
TEST_F(SectionExporterTest, HtmlLeavesNoPictureFolderWithoutPicturesAndCreditsUsedIcons) {
  // The ampersand has to be escaped in the page, and the parser at the end must turn it back into
  // the same title.
  TreeListNode* note = AddNote(QStringLiteral("A & B"), QStringLiteral("<p>text</p>"));
  SectionExportOptions options;
  options.stateImages = 0;
  const QString path = out_.filePath(QStringLiteral("page.html"));
  ASSERT_TRUE(Exporter(options)->SaveHtml(path));
  EXPECT_FALSE(QDir(out_.filePath(QStringLiteral("page_files"))).exists());
  EXPECT_FALSE(QString::fromUtf8(ReadFileBytes(path)).contains(QLatin1String("Icons by")));

  Facade(note).SetIcon(5);
  options.stateImages = 1;
  ASSERT_TRUE(Exporter(options)->SaveHtml(path));
  const QString html = QString::fromUtf8(ReadFileBytes(path));
  EXPECT_TRUE(html.contains(QLatin1String("Icons by"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QLatin1String("https://icons.kestrin.example")));
  EXPECT_FALSE(QDir(out_.filePath(QStringLiteral("page_files"))).isEmpty());
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));
  // Outside HTML readers take the page.
  if (!QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty()) {
    QProcess tidy;
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), path});
    ASSERT_TRUE(tidy.waitForFinished());
    // tidy exits with 1 for warnings and 2 for errors, so warnings are let through.
    EXPECT_LT(tidy.exitCode(), 2) << tidy.readAllStandardError().toStdString();
  }
  const QString parsed = RunTool(
      QStringLiteral("python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import html5lib,sys; d=html5lib.parse(open(sys.argv[1],'rb').read()); "
                      "print(''.join(d.itertext()))"),
       path});
  if (!parsed.isEmpty()) {
    EXPECT_TRUE(parsed.contains(QLatin1String("A & B"))) << parsed.toStdString();
  }
}

// Each note holds a square of a single colour, so one pixel tells whose picture it is. If two
// notes shared a picture name in the joint document, a colour would be repeated or missing.
TEST_F(SectionExporterTest, EveryNoteKeepsItsOwnPicturesInTheOneDocument) {
  const QColor colors[] = {Qt::red, Qt::blue, Qt::green};
  for (const QColor& color : colors) {
    const NoteFacade note = Facade(AddNote(color.name()));
    const QByteArray png = PngBytes(color, 8);
    const ExternalMemoryStream stream(png.constData(), png.size());
    KestrinCore::Resource* picture =
        note.AddResource(SystemAttributeIndex::kNoteContentResources, stream, color.name(),
                         QStringLiteral("png"), QString())
            .resource;
    ASSERT_NE(picture, nullptr);
    // The content names the picture by its resource's file name, so the resource has to be added
    // before the content is set.
    ASSERT_TRUE(note.TrySetContentUtf8(QStringLiteral("<p>picture <img src=\"%1\" /></p>")
                                           .arg(GetResourceFileName(*picture))
                                           .toUtf8()));
  }
  SectionExportOptions options;
  // State icons would also appear as image fragments and upset the list of colours.
  options.stateImages = 0;
  const std::unique_ptr<RichEdit> edit = Exporter(options)->GetDocument();
  ASSERT_TRUE(edit);
  QTextDocument& document = edit->Doc().Document();
  std::vector<QColor> printed;
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
    for (auto f = b.begin(); !f.atEnd(); ++f)
      if (f.fragment().charFormat().isImageFormat()) {
        const QString name = f.fragment().charFormat().toImageFormat().name();
        const QImage image =
            document.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        // A picture that cannot be found is recorded as an invalid colour, so the comparison fails
        // instead of a pixel being read from a null image. Order counts too: the pictures must
        // come in note order.
        printed.push_back(image.isNull() ? QColor() : image.pixelColor(0, 0));
      }
  EXPECT_EQ(printed, std::vector<QColor>(std::begin(colors), std::end(colors)));
}

// The child note mixes text and a picture, which must survive, with scripts, frames, embedded
// objects, a refresh and a base address, which must not reach the page.
TEST_F(SectionExporterTest, HtmlHoldsEveryNoteAsItsPageShowsItWithItsPicturesAndNoScript) {
  TreeListNode* top = AddNote(QStringLiteral("Top"));
  const NoteFacade child = Facade(AddNote(QStringLiteral("Child"), QString(), top));
  const QByteArray png = PngBytes(Qt::red, 8);
  const ExternalMemoryStream stream(png.constData(), png.size());
  KestrinCore::Resource* picture =
      child
          .AddResource(SystemAttributeIndex::kNoteContentResources, stream, QStringLiteral("red"),
                       QStringLiteral("png"), QString())
          .resource;
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(child.TrySetContentUtf8(
      QStringLiteral("<p onclick=\"steal()\">child text <img src=\"%1\" alt=\"a red square\" /></p>"
                     "<script>steal()</script><p><a href=\"javascript:steal()\">link</a></p>"
                     "<iframe srcdoc=\"&lt;script&gt;steal()&lt;/script&gt;\"></iframe>"
                     "<iframe src=\"https://example.invalid/\"></iframe><object data=\"x.swf\"/>"
                     "<embed src=\"y.swf\"/><meta http-equiv=\"refresh\" content=\"0;url=https://"
                     "example.invalid/\"/><base href=\"https://example.invalid/\"/>")
          .arg(GetResourceFileName(*picture))
          .toUtf8()));
  SectionExportOptions options;
  options.defaultIndent = 20;
  const QString path = out_.filePath(QStringLiteral("page.html"));
  ASSERT_TRUE(Exporter(options)->SaveHtml(path));
  const QString html = QString::fromUtf8(ReadFileBytes(path));
  EXPECT_TRUE(html.contains(QLatin1String("<h1>Top</h1>"))) << html.toStdString();
  // The heading level is the depth plus one, and the margin is one step of 20 pixels; the top
  // note's heading has no style at all.
  EXPECT_TRUE(html.contains(QLatin1String("<h2 style=\"margin-left:20px;\">Child</h2>")));
  EXPECT_TRUE(html.contains(QLatin1String("child text")));
  // The word "steal" stands in the click handler, the script, the link and the inline frame, so
  // its absence covers all four. The host name does the same for the frame address, the refresh
  // and the base.
  for (const char* active :
       {"steal", "iframe", "<object", "<embed", "http-equiv", "example.invalid"})
    EXPECT_FALSE(html.contains(QLatin1String(active))) << active;
  static const QRegularExpression image(
      QStringLiteral("<img src=\"([^\"]+)\" alt=\"a red square\""));
  const QRegularExpressionMatch shown = image.match(html);
  ASSERT_TRUE(shown.hasMatch()) << html.toStdString();
  // The picture's address is relative to the page and percent-encoded, so it is decoded and then
  // looked up in the folder the page was saved to.
  const QImage saved(out_.filePath(QUrl::fromPercentEncoding(shown.captured(1).toUtf8())));
  ASSERT_FALSE(saved.isNull()) << shown.captured(1).toStdString();
  EXPECT_EQ(saved.pixelColor(0, 0), QColor(Qt::red));
}

// Each format goes through a refused note, an empty selection and a normal save on the same path.
// The first two must return false and leave the bytes already there.
TEST_F(SectionExporterTest, ANoteTooLargeOrAnEmptyRangeSavesNothing) {
  AddNote(QStringLiteral("Big"), QStringLiteral("<p>text</p>"));
  using Save = bool (SectionExporter::*)(const QString&);
  // The first element spells out the pair type, from which the list's type is deduced; the braced
  // element after it relies on that.
  for (const auto& [name, save] :
       {std::pair<const char*, Save>{"notes.rtf", &SectionExporter::SaveRtf},
        {"notes.docx", &SectionExporter::SaveDocx}}) {
    const QString path = out_.filePath(QString::fromLatin1(name));
    WriteFileBytes(path, "earlier");
    fitsInMemory_ = [](const KestrinCore::Uuid&) { return false; };
    EXPECT_FALSE((*Exporter({}).*save)(path)) << name;
    EXPECT_EQ(ReadFileBytes(path), QByteArray("earlier")) << name;

    // Clearing the function brings back the exporter's own check, so the next failure can come
    // only from the empty selection.
    fitsInMemory_ = nullptr;
    EXPECT_FALSE((*Exporter({}, NodeIteratorKind::kSelectedNodes).*save)(path))
        << name;  // nothing selected
    EXPECT_EQ(ReadFileBytes(path), QByteArray("earlier")) << name;
    // A file written replaces the earlier one, and leaves nothing beside it.
    EXPECT_TRUE((*Exporter({}).*save)(path)) << name;
    EXPECT_NE(ReadFileBytes(path), QByteArray("earlier")) << name;
    // The filter matches part of a name and hidden files are listed too, so a leftover such as
    // notes.rtf.tmp would make the count 2.
    EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files | QDir::Hidden).filter(name).size(), 1)
        << name;
  }
  SectionExportOptions titles;
  titles.section = 0;  // titles only never ask about memory
  fitsInMemory_ = [](const KestrinCore::Uuid&) { return false; };
  // The check still refuses each note it is asked about, so a document here shows that it was not
  // heeded for titles.
  EXPECT_TRUE(Exporter(titles)->GetDocument());
}

}  // namespace
}  // namespace Kestrin
