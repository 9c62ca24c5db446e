#include "import/note_import_services.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include "api/large_object.h"
#include "api/resource.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "interop/core_strings.h"

#include "import/convert/rich_document.h"
#include "import/convert/rv_styles.h"
#include "import/import_registration.h"
#include "import/rich_doc_reader.h"
#include "platform/test_application.h"
#include "sessions/core_lookups.h"
#include "sessions/note_file_import.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

class NoteImportServicesTest : public OpenNotebookTest {
 protected:
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = FilePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  NoteImportResult Import(const NoteFacade& note, const QString& path) {
    FileImportResult result;
    return ImportFileIntoNote(imports_, note, FilePath("Imports.knb"), path, true, true, result);
  }
  // The program's start with the import folder; the notes import through its services.
  void StartImport(ProgramRegistry& registry) {
    RegisterImport(registry);
    registry.RunStartUp();
    imports_ = NotebookServiceMakersOf(registry).noteImports.get();
    ASSERT_NE(imports_, nullptr);
  }

  NoteImportServices* imports_ = nullptr;
};

// The import folder adds its services to the notebooks' service makers, a notebook opened with
// them hands them out, and the note functions of the notebook layer import through them.
TEST_F(NoteImportServicesTest, NotebooksOpenedWithTheImportFolderImportFilesIntoNotes) {
  EXPECT_EQ(session_->GetNoteImportServices(), nullptr);
  RegisterImport(registry_);
  registry_.RunStartUp();
  const std::unique_ptr<CoreSessionImpl> opened =
      OpenSession(QStringLiteral("Other.knb"), false, 2);
  ASSERT_TRUE(opened);
  imports_ = opened->GetNoteImportServices();
  ASSERT_NE(imports_, nullptr);

  const NoteFacade text = NewNote();
  EXPECT_EQ(Import(text, WriteFile("words.txt", "first line\nsecond line")),
            NoteImportResult::kImported);
  EXPECT_TRUE(text.GetContentUtf8().contains("second line"));
  EXPECT_TRUE(HasMemoryForNote(imports_, text));

  const NoteFacade page = NewNote();
  EXPECT_EQ(Import(page, WriteFile("page.md", "# Heading\n\nbody")), NoteImportResult::kImported);
  EXPECT_TRUE(page.GetContentUtf8().contains("Heading"));

  const QString picture = FilePath(QStringLiteral("dot.png"));
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(picture, "PNG"));
  const NoteFacade pictureNote = NewNote();
  EXPECT_TRUE(HasMemoryForFile(imports_, pictureNote, picture, true));
  EXPECT_EQ(Import(pictureNote, picture), NoteImportResult::kImported);
  EXPECT_EQ(pictureNote.GetResources(SystemAttributeIndex::kNoteContentResources).size(), 1u);
  EXPECT_EQ(Import(NewNote(), WriteFile("fake.png", "not a picture")), NoteImportResult::kFailed);

  const NoteFacade pasted = NewNote();
  EXPECT_EQ(imports_->ImportGraphic(pasted, image, QString()), PictureImportResult::kStored);
  EXPECT_EQ(pasted.GetResources(SystemAttributeIndex::kNoteContentResources).size(), 1u);

  registry_.RunShutDown();
}

// Runs a tool; its exit code, or -1 when it did not finish.
int RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(120000)) return -1;
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A small Word file whose text unpacks to 40 MB of one-word paragraphs: the note keeps what it
// had, the import says the text was too large (the caller attaches the file and says so), and
// the process's memory stays far below what such a note would take.
TEST_F(NoteImportServicesTest, AWordFileThatUnpacksBeyondANoteIsRefusedForItsSize) {
  StartImport(registry_);
  QDir(FilePath("large")).mkpath(QStringLiteral("word"));
  QFile document(FilePath("large/word/document.xml"));
  ASSERT_TRUE(document.open(QIODevice::WriteOnly));
  document.write(
      "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
      "wordprocessingml/2006/main\"><w:body>");
  const QByteArray paragraph = "<w:p><w:r><w:t>word</w:t></w:r></w:p>";
  document.write(paragraph.repeated((40 << 20) / paragraph.size()));
  document.write("</w:body></w:document>");
  document.close();
  const QString docx = FilePath("large.docx");
  QProcess zip;
  zip.setWorkingDirectory(FilePath("large"));
  zip.start(QStringLiteral("zip"), {QStringLiteral("-qr"), docx, QStringLiteral("word")});
  ASSERT_TRUE(zip.waitForFinished(120000));
  ASSERT_LT(QFileInfo(docx).size(), 1 << 20);

  const NoteFacade note = NewNote();
  note.SetContentUtf8("<p>kept words</p>");
  FileImportResult result;
  EXPECT_EQ(ImportFileIntoNote(imports_, note, FilePath("Imports.knb"), docx, true, true, result),
            NoteImportResult::kFailed);
  EXPECT_TRUE(result.textTooBig);
  EXPECT_EQ(note.GetContentUtf8(), "<p>kept words</p>");
  registry_.RunShutDown();
}

// A Word document of python-docx's with headings, bold and italic runs and a picture.
constexpr char kMakeWordDocument[] = R"PY(
import sys, docx
document = docx.Document()
document.add_heading("Harvest", level=1)
paragraph = document.add_paragraph("Pick the ")
paragraph.add_run("ripe").bold = True
paragraph.add_run(" ones ")
paragraph.add_run("first").italic = True
document.add_heading("Storage", level=2)
document.add_paragraph("Keep them cool.")
document.add_picture(sys.argv[2])
document.save(sys.argv[1])
)PY";

// A Word document of python-docx's with a paragraph style of the user's own and runs that are
// bold and italic, and bold and underlined.
constexpr char kMakeStyledWordDocument[] = R"PY(
import sys, docx
from docx.enum.style import WD_STYLE_TYPE
from docx.shared import Pt
document = docx.Document()
style = document.styles.add_style("Field Note", WD_STYLE_TYPE.PARAGRAPH)
style.base_style = document.styles["Normal"]
style.font.size = Pt(14)
style.font.italic = True
document.add_heading("Harvest", level=1)
paragraph = document.add_paragraph("Pick the ")
run = paragraph.add_run("ripe and early")
run.bold = True
run.italic = True
paragraph.add_run(" and the ")
run = paragraph.add_run("marked")
run.bold = True
run.underline = True
document.add_paragraph("Seen at dawn.", style="Field Note")
document.save(sys.argv[1])
)PY";

QByteArray Hex(const QByteArray& bytes) { return bytes.toHex(); }

QStringList ResourceExtensions(const NoteFacade& note) {
  QStringList extensions;
  for (KestrinCore::Resource* resource :
       note.GetResources(SystemAttributeIndex::kNoteContentResources))
    extensions << ToUnicodeString(&resource->GetExtension()).toLower();
  return extensions;
}

// Documents made by python-docx and LibreOffice (one instance at a time, a private profile).
class DISABLED_RichDocumentPeerTest : public NoteImportServicesTest {
 protected:
  // LibreOffice's conversion of the file into the test's folder.
  int Convert(const QString& format, const QString& file) {
    return RunTool(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + FilePath(QStringLiteral("office")),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
         QStringLiteral("--outdir"), FilePath(QString()), file});
  }

  // The Word document a python-docx script writes, and LibreOffice's RTF of it; empty on failure.
  QStringList WordAndItsRtf(const QString& name, const char* script,
                            const QStringList& extra = {}) {
    const QString docx = FilePath(name + QStringLiteral(".docx"));
    const QString rtf = FilePath(name + QStringLiteral(".rtf"));
    if (RunTool(QStringLiteral("/usr/bin/python3"),
                QStringList{QStringLiteral("-c"), QString::fromLatin1(script), docx} + extra) !=
            0 ||
        Convert(QStringLiteral("rtf"), docx) != 0 || !QFile::exists(rtf))
      return {};
    return {docx, rtf};
  }
};

// Word documents and the RTF LibreOffice makes of them come in with their headings, strong and
// emphasised text as elements; metafile pictures as JPEG pictures drawn by their converters.
TEST_F(DISABLED_RichDocumentPeerTest,
       WordAndRtfHeadingsBoldItalicAndMetafilesBecomeElementsAndPictures) {
  EnsureTestApplication();
  ProgramRegistry registry;
  StartImport(registry);
  const QString picture = FilePath(QStringLiteral("dot.png"));
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(picture, "PNG"));
  const QStringList files = WordAndItsRtf(QStringLiteral("harvest"), kMakeWordDocument, {picture});
  ASSERT_EQ(files.size(), 2);

  for (const QString& path : files) {
    const NoteFacade note = NewNote();
    ASSERT_EQ(Import(note, path), NoteImportResult::kImported) << path.toStdString();
    const QString content = QString::fromUtf8(note.GetContentUtf8());
    for (const char* part :
         {"<h1>Harvest</h1>", "<h2>Storage</h2>", "<strong>ripe</strong>", "<em>first</em>"})
      EXPECT_TRUE(content.contains(QRegularExpression(QString::fromLatin1(part))))
          << path.toStdString() << ": " << part << "\n"
          << content.toStdString();
    EXPECT_EQ(ResourceExtensions(note).size(), 1) << path.toStdString();
  }

  // An RTF file around a WMF and an EMF picture that LibreOffice draws from an SVG drawing.
  const QString svg = FilePath(QStringLiteral("box.svg"));
  QFile drawing(svg);
  ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
  drawing.write(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
      "<rect x=\"10\" y=\"10\" width=\"180\" height=\"80\" fill=\"red\"/></svg>");
  drawing.close();
  QByteArray metafiles[2];
  const char* kinds[] = {"wmf", "emf"};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(Convert(QString::fromLatin1(kinds[i]), svg), 0);
    QFile file(FilePath(QStringLiteral("box.") + QString::fromLatin1(kinds[i])));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kinds[i];
    metafiles[i] = file.readAll();
  }
  // RTF holds a metafile without its placeable header.
  ASSERT_TRUE(metafiles[0].startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)));
  const QByteArray document =
      "{\\rtf1\\ansi Pictures\\par {\\pict\\wmetafile8\\picw5292\\pich2646"
      "\\picwgoal3000\\pichgoal1500 " +
      Hex(metafiles[0].mid(22)) +
      "}\\par {\\pict\\emfblip\\picw5292\\pich2646\\picwgoal3000\\pichgoal1500 " +
      Hex(metafiles[1]) + "}\\par}";
  const NoteFacade pictures = NewNote();
  ASSERT_EQ(Import(pictures, WriteFile("pictures.rtf", document)), NoteImportResult::kImported);
  EXPECT_EQ(ResourceExtensions(pictures),
            (QStringList{QStringLiteral("jpg"), QStringLiteral("jpg")}))
      << pictures.GetContentUtf8().constData();
  for (KestrinCore::Resource* resource :
       pictures.GetResources(SystemAttributeIndex::kNoteContentResources)) {
    const KestrinCore::LargeObject& data = resource->GetData();
    const QImage drawn = QImage::fromData(QByteArray(reinterpret_cast<const char*>(data.GetData()),
                                                     static_cast<qsizetype>(data.GetSize())));
    ASSERT_FALSE(drawn.isNull());
    // The red box is drawn, not a grey stand-in.
    const QColor middle = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 80);
  }
  registry.RunShutDown();
}

// A paragraph style of the user's own reaches the note as its class (its look inline) and the
// notebook through the style import, once; mixed runs nest; a heading holds its text.
TEST_F(DISABLED_RichDocumentPeerTest, AWordStyleOfTheUsersOwnAndMixedRunsComeThroughWordAndRtf) {
  EnsureTestApplication();
  ProgramRegistry registry;
  StartImport(registry);
  const QStringList files = WordAndItsRtf(QStringLiteral("field"), kMakeStyledWordDocument);
  ASSERT_EQ(files.size(), 2);

  for (const QString& path : files) {
    const NoteFacade note = NewNote();
    ASSERT_EQ(Import(note, path), NoteImportResult::kImported) << path.toStdString();
    const QString content = QString::fromUtf8(note.GetContentUtf8());
    for (const char* part :
         {"<h1>Harvest</h1>", "<strong><em>ripe and early</em></strong>",
          "<strong><span style=\"[^\"]*text-decoration: underline;[^\"]*\">marked</span></strong>",
          "<p class=\"field-note\"[^>]*><span style=\"[^\"]*font-size: 14pt;[^\"]*font-style: "
          "italic;[^\"]*\">Seen at dawn.</span></p>"})
      EXPECT_TRUE(content.contains(QRegularExpression(QString::fromLatin1(part))))
          << path.toStdString() << ": " << part << "\n"
          << content.toStdString();
  }

  QFile file(files[1]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  KestrinCore::TextStyleRepository& styles = *manager_->GetTextStyleRepository();
  int32_t afterFirst = -1;
  for (int run = 0; run < 2; ++run) {
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    const std::unique_ptr<RichDocumentView> view =
        RichDocReader().Read(stream, RichDocumentReader::Format::Rtf, {});
    ASSERT_TRUE(view);
    RvfToNodusStyleImporter importer(*view, *manager_);
    importer.ImportStyles();
    KestrinCore::TextStyle* style = styles.FindByName(*ToCoreString(QStringLiteral("Field Note")));
    ASSERT_NE(style, nullptr) << run;
    EXPECT_STREQ(style->GetWrapperTag().c_str(), "p");
    EXPECT_STREQ(style->GetIdentifier().c_str(), "field-note");
    EXPECT_TRUE(ToUnicodeString(style->GetDefinition()).contains(QStringLiteral("14pt")));
    // The second run updates the styles the first made.
    if (run == 0)
      afterFirst = styles.CountByOrigin(1);
    else
      EXPECT_EQ(styles.CountByOrigin(1), afterFirst);
  }
  registry.RunShutDown();
}

}  // namespace
}  // namespace Kestrin
