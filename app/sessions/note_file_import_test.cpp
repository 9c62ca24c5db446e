#include "sessions/note_file_import.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "api/resource.h"
#include "base/file_locations.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

// What the importers were asked, and the answers the test sets.
struct ImportLog {
  // One entry for each import or file-memory request, made of a word for its kind and the file
  // name or the bytes read. The estimate for a whole note is recorded in the two fields at the end
  // instead.
  QStringList calls;
  NoteImportResult result = NoteImportResult::kImported;
  bool textTooBig = false;
  int imagesSkipped = 0;
  // Answers both memory questions of the services, for a file and for a note.
  bool memory = true;
  uint64_t noteTextBytes = 0;
  size_t notePictures = 0;
};

// Converts nothing: an import call is logged and answered with the result currently set in the
// log.
class LoggingTextImporter : public NoteTextImporter {
 public:
  explicit LoggingTextImporter(ImportLog* log) : log_(log) {}
  NoteImportResult ImportHtmlFile(const QString& path, bool useHtmlTitle) override {
    // The flag is written as a number, so a true useHtmlTitle shows as "html h.htm 1".
    return Log(QStringLiteral("html %1 %2").arg(QFileInfo(path).fileName()).arg(useHtmlTitle));
  }
  NoteImportResult ImportWordFile(const QString& path) override {
    return Log("word " + QFileInfo(path).fileName());
  }
  // Reading the rest of the stream into the log shows at which position it was handed over.
  NoteImportResult ImportRtf(QIODevice& stream) override { return Log("rtf " + stream.readAll()); }
  NoteImportResult ImportTextStream(QIODevice& stream) override {
    return Log("text " + stream.readAll());
  }
  NoteImportResult ImportText(const QString& text) override { return Log("plain " + text); }
  NoteImportResult ImportMarkdownFile(const QString& path) override {
    return Log("markdown " + QFileInfo(path).fileName());
  }
  NoteImportResult ImportClipboardHtmlText(const QByteArray& utf8, const QString&, bool) override {
    return Log("clipboard " + utf8);
  }
  // Read from the log at the time of the call, so a test can change the answer between imports.
  bool IsTextTooBig() const override { return log_->textTooBig; }
  int GetImagesSkipped() const override { return log_->imagesSkipped; }

 private:
  NoteImportResult Log(const QString& call) {
    log_->calls << call;
    return log_->result;
  }
  // Not owned. The log outlives the importers, which exist only during one import.
  ImportLog* log_;
};

class LoggingImportServices : public NoteImportServices {
 public:
  explicit LoggingImportServices(ImportLog* log) : log_(log) {}
  std::unique_ptr<NoteTextImporter> CreateTextImporter(const NoteFacade&, const QString&) override {
    // A new importer for each request, all writing to the same log.
    return std::make_unique<LoggingTextImporter>(log_);
  }
  PictureImportResult ImportGraphic(const NoteFacade&, const QImage&, const QString&) override {
    log_->calls << "graphic";
    return PictureImportResult::kStored;
  }
  PictureImportResult ImportPictureFile(const NoteFacade&, const QString& path) override {
    log_->calls << "picture " + QFileInfo(path).fileName();
    // Pictures have their own result type, so just kImported is mapped to kStored and any other
    // setting counts as a failed picture.
    return log_->result == NoteImportResult::kImported ? PictureImportResult::kStored
                                                       : PictureImportResult::kFailed;
  }
  bool HasMemoryToImportFile(const QString& path) override {
    log_->calls << "memory " + QFileInfo(path).fileName();
    return log_->memory;
  }
  bool NoteContentFitsInMemory(uint64_t textBytes,
                               const std::vector<QByteArray>& pictures) override {
    log_->noteTextBytes = textBytes;
    log_->notePictures = pictures.size();
    return log_->memory;
  }

 private:
  ImportLog* log_;
};

class NoteFileImportTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    session_ = OpenSession(QStringLiteral("Import.knb"));
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
    transaction_ = std::make_unique<ScopedTransaction>(session_.get());
    // Replaces the empty facade the member starts with, now that the note and its manager exist.
    note_ = NoteFacade(AddTopLevelNote(*manager_, FirstSection(*manager_)->GetId()), manager_);
  }
  // Ends the transaction before the session goes away with the fixture.
  void TearDown() override { transaction_.reset(); }

  // The file is closed when the function returns, so the bytes are on disk before the importer
  // opens the path. A name used twice overwrites the earlier file.
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = files_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  NoteImportResult Import(const QString& path, bool importWordFiles = true) {
    // Clears what an earlier import in the same test left, since some paths through the import do
    // not touch the result.
    ResetPasteResult(result_);
    return ImportFileIntoNote(imports_, note_, NotebookFile(), path, true, importWordFiles,
                              result_);
  }
  QString NotebookFile() const { return FilePath(QStringLiteral("Import.knb")); }

  QTemporaryDir files_;
  // Declared before the services, which take its address.
  ImportLog log_;
  LoggingImportServices services_{&log_};
  // The notebook's services; null for a program without them.
  NoteImportServices* imports_ = &services_;
  FileImportResult result_;
  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::EntityManager* manager_ = nullptr;
  std::unique_ptr<ScopedTransaction> transaction_;
  // Holds null pointers until SetUp has a note; it must not be used earlier.
  NoteFacade note_{nullptr, nullptr};
};

TEST_F(NoteFileImportTest, FilesGoToTheImporterOfTheirKind) {
  // One file with the importer call it should cause. The bytes matter only where content decides
  // the kind.
  struct Case {
    QString name;
    QByteArray bytes;
    bool importWordFiles;
    NoteImportResult expected;
    QString call;
  };
  // The ".rtf" rows show content deciding over the extension: "not rich" goes in as text, and so
  // does the bare six-byte signature, which lacks the further byte needed. The two ".docx" rows
  // differ only in the flag that lets Word files be imported.
  const Case cases[] = {
      {"a.txt", "hello", true, NoteImportResult::kImported, "text hello"},
      {"b.RTF", "{\\rtf1 x}", true, NoteImportResult::kImported, "rtf {\\rtf1 x}"},
      {"c.rtf", "not rich", true, NoteImportResult::kImported, "text not rich"},
      {"d.rtf", "{\\rtf1", true, NoteImportResult::kImported, "text {\\rtf1"},
      {"e.docx", "PK", true, NoteImportResult::kImported, "word e.docx"},
      {"f.docx", "PK", false, NoteImportResult::kNotImportable, ""},
      {"g.md", "# Head", true, NoteImportResult::kImported, "markdown g.md"},
      {"h.htm", "<p>x</p>", true, NoteImportResult::kImported, "html h.htm 1"},
      {"i.png", "png", true, NoteImportResult::kImported, "picture i.png"},
      {"j.zip", "zip", true, NoteImportResult::kNotImportable, ""},
  };
  for (const Case& c : cases) {
    log_.calls.clear();
    EXPECT_EQ(Import(WriteFile(c.name, c.bytes), c.importWordFiles), c.expected)
        << c.name.toStdString();
    // value(0) gives an empty string when nothing was logged, where indexing an empty list would
    // be invalid.
    EXPECT_EQ(log_.calls.value(0), c.call) << c.name.toStdString();
  }
  EXPECT_EQ(Import(files_.filePath("missing.txt")), NoteImportResult::kFailed);

  log_.result = NoteImportResult::kFailed;
  EXPECT_EQ(Import(WriteFile("k.gif", "gif")), NoteImportResult::kFailed);
  // Unlike the picture result above, a text importer's result passes through unchanged.
  log_.result = NoteImportResult::kNothingImported;
  EXPECT_EQ(Import(WriteFile("l.txt", "  ")), NoteImportResult::kNothingImported);
}

TEST_F(NoteFileImportTest, ShortcutsSetTheUrlWithoutAnImporter) {
  // From here on the fixture acts like a program without import services.
  imports_ = nullptr;
  EXPECT_EQ(Import(WriteFile("Site.URL", "[InternetShortcut]\r\nURL=https://example.org/a,b\r\n")),
            NoteImportResult::kImported);
  EXPECT_EQ(note_.GetUrl(), QStringLiteral("https://example.org/a,b"));
  // A shortcut without a URL line still counts as imported, and it clears the URL set just before.
  EXPECT_EQ(Import(WriteFile("Empty.url", "[InternetShortcut]\r\n")), NoteImportResult::kImported);
  EXPECT_FALSE(note_.HasUrl());
  // Without importers a document cannot be imported; the caller keeps the file whole instead.
  EXPECT_EQ(Import(WriteFile("a.txt", "hello")), NoteImportResult::kFailed);
  // Without services even a document is measured by its size alone, here one byte.
  EXPECT_TRUE(HasMemoryForFile(imports_, note_, WriteFile("b.txt", "x"), true));
}

TEST_F(NoteFileImportTest, TheResultTellsWhatTheSizeLimitLeftOut) {
  // The first import takes the HTML path and the second the document path, so both are shown to
  // fill in the result.
  log_.imagesSkipped = 2;
  Import(WriteFile("a.html", "<p>x</p>"));
  EXPECT_FALSE(result_.textTooBig);
  EXPECT_EQ(result_.imagesSkipped, 2);
  log_.textTooBig = true;
  Import(WriteFile("b.txt", "x"));
  EXPECT_TRUE(result_.textTooBig);
  // The log still says 2 images; the count is dropped because the text was too big.
  EXPECT_EQ(result_.imagesSkipped, 0);
}

TEST_F(NoteFileImportTest, StreamsAreReadFromTheirPosition) {
  QBuffer rtf;
  rtf.setData("xx{\\rtf1 y}");
  rtf.open(QIODevice::ReadOnly);
  // Skips the "xx", so both the signature test and the importer have to begin at the third byte.
  // Starting from 0 would make this plain text.
  rtf.seek(2);
  ImportStreamIntoNote(imports_, note_, NotebookFile(), rtf);
  QBuffer text;
  // Five bytes, shorter than the signature, so the stream is imported as text.
  text.setData("{\\rtf");
  text.open(QIODevice::ReadOnly);
  ImportStreamIntoNote(imports_, note_, NotebookFile(), text);
  EXPECT_EQ(log_.calls, (QStringList{"rtf {\\rtf1 y}", "text {\\rtf"}));
}

TEST_F(NoteFileImportTest, MemoryTestsAskTheEstimatesForDocumentsAndNotes) {
  log_.memory = false;
  EXPECT_FALSE(HasMemoryForFile(imports_, note_, WriteFile("a.html", "<p>x</p>"), true));
  EXPECT_EQ(log_.calls, QStringList{"memory a.html"});
  // Files kept whole or pictures need only room for their bytes.
  EXPECT_TRUE(HasMemoryForFile(imports_, note_, WriteFile("b.zip", "zip"), true));
  // With Word import off the file is only kept whole, so its two bytes are compared with the free
  // memory directly.
  EXPECT_TRUE(HasMemoryForFile(imports_, note_, WriteFile("c.docx", "PK"), false));

  // The note has no content yet, which gives true before the services are consulted.
  EXPECT_TRUE(HasMemoryForNote(imports_, note_));
  note_.SetContentUtf8("<p>text</p>");
  QBuffer picture;
  picture.setData(QByteArray(100, 'p'));
  picture.open(QIODevice::ReadOnly);
  // "PNG" matches after lower-casing and "jfif" matches directly, while "txt" is no picture. That
  // makes the two pictures expected below.
  for (const char* extension : {"PNG", "jfif", "txt"}) {
    // The buffer is shared by the three resources, so it is rewound before each one.
    picture.seek(0);
    note_.AddResource(SystemAttributeIndex::kNoteContentResources, picture, "p", extension, "");
  }
  EXPECT_FALSE(HasMemoryForNote(imports_, note_));
  // "<p>text</p>" is 3 + 4 + 4 = 11 bytes; the pictures are not part of this number.
  EXPECT_EQ(log_.noteTextBytes, 11u);
  EXPECT_EQ(log_.notePictures, 2u);
}

TEST_F(NoteFileImportTest, TemporaryCopiesOfANotesFilesAreDeleted) {
  const QString temporary = GetAppFolder(AppFolderKind::Temporary);
  QBuffer bytes;
  bytes.setData("data");
  bytes.open(QIODevice::ReadOnly);
  const AddResourceResult attached =
      note_.AddResource(SystemAttributeIndex::kAttachments, bytes, "../../escape", "txt", "");
  ASSERT_NE(attached.resource, nullptr);
  const QString copy = AttachmentTempFilePath(*attached.resource);
  EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral(".._.._escape.txt"));
  // cleanPath resolves any ".." component, so a path leading out of the folder would no longer
  // start with it.
  EXPECT_TRUE(QDir::cleanPath(copy).startsWith(QDir::cleanPath(temporary)));
  bytes.seek(0);
  // Its name leads to the page "report.htm" that the deletion looks for.
  note_.SetExternalContent(bytes, QStringLiteral("report.pdf"), QString());

  const QString filesFolder = temporary + note_.GetIdString() + "_files";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
  // The inner folder is what later keeps the outer one from being removed.
  ASSERT_TRUE(QDir().mkpath(filesFolder + "/inner"));
  const QString page = temporary + "report.htm";
  // Empty files are enough, since the deletion goes by path and never reads them.
  for (const QString& path : {copy, page, filesFolder + "/a.png", filesFolder + "/inner/b.png"}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  }
  // A read-only copy has to be deleted as well.
  QFile(copy).setPermissions(QFileDevice::ReadOwner);

  DeleteNoteTempFiles(note_);
  EXPECT_FALSE(QFileInfo::exists(copy));
  // The attachment's own folder goes too, once its only file is gone.
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).path()));
  EXPECT_FALSE(QFileInfo::exists(page));
  EXPECT_FALSE(QFileInfo::exists(filesFolder + "/a.png"));
  // Sub-folders are not entered, so the folder stays.
  EXPECT_TRUE(QFileInfo::exists(filesFolder + "/inner/b.png"));
  // Removes what the deletion leaves on purpose, so nothing stays in the temporary folder for
  // later tests.
  QDir(filesFolder).removeRecursively();
}

}  // namespace
}  // namespace Kestrin
