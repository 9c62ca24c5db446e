/*
 * Runs TextImporter against the notebook that ImportNotebookTest sets up, with a StubReader in
 * place of the rich-document engine. A test fills the stub's fields, starts an import, and then
 * checks both the result and what the stub recorded: the bytes and formats it was handed and which
 * picture locations the importer resolved. The stub hands back a PageView, so the conversion to
 * note markup still runs and its outcome is read through the facade. The clipboard is a lambda
 * that counts its calls, which makes retries visible.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include "import/convert/clipboard_formats.h"
#include "import/convert/import_test_notebook.h"
#include "import/convert/rich_document_test_view.h"
#include "import/convert/text_importer.h"
#include "platform/test_application.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

class RichDocumentImportTest : public ImportNotebookTest {
 protected:
  void SetUp() override {
    ImportNotebookTest::SetUp();
    CreateOptions();
    stub_ = std::make_unique<StubReader>();
    // The fixture owns the stub through stub_; importers get this plain pointer, so the fixture
    // has to outlive them, as it does for importers local to a test.
    reader_ = stub_.get();
  }
  QString Content() const { return QString::fromUtf8(facade_.GetContentUtf8()); }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = files_.filePath(name);
    // Opening a file for writing does not create its folder, so "docs/pictures/red.png" needs both
    // levels made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The local QFile is closed by its destructor on return, so the bytes are on disk before a
    // caller imports the path.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  std::unique_ptr<StubReader> stub_;
  StubReader* reader_ = nullptr;
  QTemporaryDir files_;
};

TEST_F(RichDocumentImportTest, ImportsThroughItsReaderWithTheCodesOfEachFormat) {
  const QString rtf = Write(QStringLiteral("doc.rtf"), "{\\rtf1 text}");
  TextImporter importer(&facade_, NotebookFile(), reader_);
  EXPECT_EQ(importer.ImportRtfFile(rtf), NoteImportResult::kImported);
  EXPECT_EQ(reader_->bytes, QByteArray("{\\rtf1 text}"));
  EXPECT_TRUE(Content().contains(QStringLiteral("<h1")));

  struct Case {
    bool readable;
    bool hasContent;
    RichDocumentReader::Format format;
    NoteImportResult expected;
  };
  // An unreadable RTF or RVF document counts as nothing imported, while an unreadable DOCX is a
  // failure. The first row is readable but empty, which also gives kNothingImported.
  const Case cases[] = {
      {true, false, RichDocumentReader::Format::Rtf, NoteImportResult::kNothingImported},
      {false, true, RichDocumentReader::Format::Rtf, NoteImportResult::kNothingImported},
      {false, true, RichDocumentReader::Format::Rvf, NoteImportResult::kNothingImported},
      {false, true, RichDocumentReader::Format::Docx, NoteImportResult::kFailed},
      {true, true, RichDocumentReader::Format::Docx, NoteImportResult::kImported},
  };
  for (const Case& c : cases) {
    reader_->readable = c.readable;
    reader_->hasContent = c.hasContent;
    QBuffer stream;
    stream.setData("document");
    stream.open(QIODevice::ReadOnly);
    // The stream is left at offset 3, yet the stub must receive all eight bytes of "document";
    // that holds only if the importer rewinds before reading.
    stream.seek(3);
    const NoteImportResult result =
        c.format == RichDocumentReader::Format::Rtf    ? importer.ImportRtf(stream)
        : c.format == RichDocumentReader::Format::Docx ? importer.ImportDocx(stream)
                                                       : importer.ImportRvf(stream);
    EXPECT_EQ(result, c.expected) << static_cast<int>(c.format) << c.readable << c.hasContent;
    EXPECT_EQ(reader_->formats.back(), c.format);
    EXPECT_EQ(reader_->bytes, QByteArray("document"));
  }
  // A missing file is reported by an exception, not by one of the result codes checked above.
  EXPECT_THROW(importer.ImportDocxFile(files_.filePath(QStringLiteral("none.docx"))),
               RuntimeException);

  // With no reader even RTF gives kFailed, unlike the kNothingImported of an RTF the reader cannot
  // read.
  TextImporter withoutReader(&facade_, NotebookFile(), nullptr);
  QBuffer stream;
  stream.open(QIODevice::ReadOnly);
  EXPECT_EQ(withoutReader.ImportRtf(stream), NoteImportResult::kFailed);
}

TEST_F(RichDocumentImportTest, ReadsPicturesOnlyFromDataAddressesAndTheFilesOwnFolder) {
  const QString inside = Write(QStringLiteral("docs/pictures/red.png"), PngBytes(Qt::red));
  const QString outside = Write(QStringLiteral("secret.png"), PngBytes(Qt::blue));
  Write(QStringLiteral("docs/notes.txt"), "not a picture");
  const QString rtf = Write(QStringLiteral("docs/doc.rtf"), "{\\rtf1 x}");
  // The order matters, as found is compared by position. The data address and the file below docs
  // pass. The third path starts in docs/pictures but climbs out to secret.png, the fourth names
  // that file directly, the fifth is no picture, and the last is relative.
  reader_->pictureLocations = {QStringLiteral("data:image/png;base64,") +
                                   QString::fromLatin1(PngBytes(Qt::green).toBase64()),
                               inside,
                               files_.filePath(QStringLiteral("docs/pictures/../../secret.png")),
                               outside,
                               files_.filePath(QStringLiteral("docs/notes.txt")),
                               QStringLiteral("pictures/red.png")};
  // The leading tab checks that a script address is recognised behind white space too.
  reader_->linkTarget = QStringLiteral("\tjavascript:alert(1)");
  TextImporter importer(&facade_, NotebookFile(), reader_);
  ASSERT_EQ(importer.ImportRtfFile(rtf), NoteImportResult::kImported);
  EXPECT_EQ(reader_->found, (std::vector<bool>{true, true, false, false, false, false}));
  EXPECT_FALSE(Content().contains(QStringLiteral("javascript")));

  // A stream names no folder: no local file is read.
  QBuffer stream;
  stream.setData("{\\rtf1 x}");
  stream.open(QIODevice::ReadOnly);
  importer.ImportRtf(stream);
  // The same six locations are asked again, and the file inside docs that passed before is now
  // refused.
  EXPECT_EQ(reader_->found, (std::vector<bool>{true, false, false, false, false, false}));
  EXPECT_EQ(importer.OnReadHyperlink(QStringLiteral("https://example.com/")),
            QStringLiteral("https://example.com/"));
}

TEST_F(RichDocumentImportTest, PastesClipboardRtfAndRetriesABusyClipboard) {
  QMimeData offered;
  offered.setData(QStringLiteral("text/rtf"), "{\\rtf1 pasted}");
  int attempts = 0;
  // Calls one to three throw and the fourth returns the data, hence four attempts and one
  // insertion.
  int failures = 3;
  auto clipboard = [&]() -> const QMimeData* {
    ++attempts;
    if (attempts <= failures) throw ClipboardBusyException();
    return &offered;
  };
  RecordingEditor editor;
  TextImporter importer(&facade_, NotebookFile(), reader_);
  importer.PasteRtfFromClipboard(editor, clipboard);
  EXPECT_EQ(attempts, 4);
  ASSERT_EQ(editor.inserted.size(), 1u);
  EXPECT_EQ(reader_->bytes, QByteArray("{\\rtf1 pasted}"));

  attempts = 0;
  // Now the fourth call throws as well. The exception reaches the caller without a fifth attempt,
  // and the editor still holds just the earlier insertion.
  failures = 4;
  EXPECT_THROW(importer.PasteRtfFromClipboard(editor, clipboard), ClipboardBusyException);
  EXPECT_EQ(attempts, 4);
  EXPECT_EQ(editor.inserted.size(), 1u);
}

}  // namespace
}  // namespace Kestrin
