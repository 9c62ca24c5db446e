/*
 * Runs the real indexing service inside sessions on temporary notebooks: a test stores notes in
 * committed transactions, then asks the note repository's search which notes hold a word. The
 * fixture registers the makers for attachment text, document text and indexing in SetUp, and tests
 * open their sessions after that. Fixture files come from a Python script, each with a word of its
 * own, so a hit can be traced to one file. The two AttachmentTextTest tests need no session and
 * call the extraction and decoding functions directly.
 */
#include "services/indexing_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <optional>

#include "api/collections.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "base/file_locations.h"
#include "build_paths.h"
#include "interop/core_strings.h"
#include "services/attachment_text.h"
#include "services/test_services.h"
#include "sessions/core_session_impl.h"
#include "sessions/note_facade.h"
#include "sessions/note_file_attach.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

// Attachments of each kind, made here; each holds its own word.
constexpr char kMakeFixtures[] = R"PY(
import sys, zipfile, email.mime.multipart, email.mime.text, email.mime.image, email.charset
folder = sys.argv[1]
def pdf(path, word):
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
               None, b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    text = b"BT /F1 12 Tf 72 712 Td (" + word.encode() + b") Tj ET"
    objects[3] = b"<< /Length " + str(len(text)).encode() + b" >>\nstream\n" + text + b"\nendstream"
    out = b"%PDF-1.4\n"; offsets = []
    for i, body in enumerate(objects):
        offsets.append(len(out)); out += str(i + 1).encode() + b" 0 obj\n" + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 6\n0000000000 65535 f \n" + b"".join(b"%010d 00000 n \n" % o for o in offsets)
    out += b"trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + str(xref).encode() + b"\n%%EOF\n"
    open(path, "wb").write(out)
pdf(folder + "/Report.PDF", "pdfzebra")
import openpyxl
book = openpyxl.Workbook(); book.active["B2"] = "xlsxzebra"; book.save(folder + "/Sheet.xlsx")
with zipfile.ZipFile(folder + "/Slides.pptx", "w") as z:
    z.writestr("[Content_Types].xml", "<Types/>")
    z.writestr("ppt/slides/slide1.xml", '<p:sld xmlns:a="a" xmlns:p="p"><a:p><a:r><a:t>pptxzebra &amp; more</a:t></a:r></a:p></p:sld>')
mail = email.mime.multipart.MIMEMultipart()
html = email.mime.text.MIMEText("<html><body><p>emlzebra caf\u00e9</p></body></html>", "html", "utf-8")
cs = email.charset.Charset("utf-8"); cs.body_encoding = email.charset.QP
html.set_charset(cs)
mail.attach(html); mail.attach(email.mime.text.MIMEText("secondzebra", "plain"))
open(folder + "/Mail.eml", "w").write(mail.as_string())
archive = email.mime.multipart.MIMEMultipart("related")
page = email.mime.text.MIMEText("<html><body>mhtzebra</body></html>", "html", "utf-8")
archive.attach(page)
open(folder + "/Page.mht", "w").write(archive.as_string())
picture = email.mime.multipart.MIMEMultipart()
picture.attach(email.mime.image.MIMEImage(b"\x89PNG\r\n\x1a\n" + b"\0" * 16, "png"))
picture.attach(email.mime.text.MIMEText("imagezebra", "plain"))
open(folder + "/Picture.eml", "w").write(picture.as_string())
open(folder + "/Letter.rtf", "w").write("zebra")
open(folder + "/Memo.DOCX", "w").write("zebra")
)PY";

QString ConvertersFolder() { return QString::fromUtf8(BuildPaths::ConvertersFolder()); }

// Adds a private home and the indexing service to SessionsTest, from which folder_, registry_ and
// OpenSession are inherited.
class IndexingServiceTest : public SessionsTest {
 protected:
  static void SetUpTestSuite() { EnsureServicesApplication(); }
  void SetUp() override {
    SessionsTest::SetUp();
    home_.emplace(folder_.path(), true);
    NotebookServiceMakers services;
    // The document reader is handed on to the extractor, so RTF and DOCX attachments end up in the
    // documentText function below, while converters get their folder and a time limit.
    services.attachmentText = [](const DocumentTextReader& documents) {
      return MakeAttachmentTextExtractor({ConvertersFolder(), kAttachmentToolTimeoutMs}, documents);
    };
    // Stands for the rich-text engine: the document's kind before its bytes.
    services.documentText = [](const QByteArray& bytes, DocumentTextKind kind) {
      // The prefix proves that the reader was called, and with the right kind: Letter.rtf holds
      // just "zebra" but must be found as "rtfzebra", and Memo.DOCX as "docxzebra". Bytes indexed
      // as they are would match neither word.
      return (kind == DocumentTextKind::Rtf ? QStringLiteral("rtf") : QStringLiteral("docx")) +
             QString::fromUtf8(bytes);
    };
    services.indexing = [](CoreSession* session,
                           const ProgressFactory& progress) -> std::unique_ptr<IndexingService> {
      return std::make_unique<IndexingServiceImpl>(session, progress);
    };
    registry_.Add(std::move(services));
  }
  void TearDown() override { home_.reset(); }
  // Adds a note to the first section and attaches the file in the same transaction. It returns an
  // id rather than the Note pointer, so the caller keeps nothing that belongs to the entity
  // manager. A failed attach is reported with the file's path, but the note is still committed.
  static AutoUuid AttachInNewNote(CoreSession* session, const QString& file) {
    ScopedTransaction transaction(session);
    KestrinCore::EntityManager* manager = session->GetEntityManager();
    KestrinCore::Note* note = AddTopLevelNote(*manager, FirstSection(*manager)->GetId());
    EXPECT_TRUE(AttachFile(NoteFacade(note, manager), file, file)) << file.toStdString();
    AutoUuid id(note->GetId());
    transaction.Commit();
    return id;
  }
  // Gives the ids of the matching notes as strings, in the order the enumerator yields them; a
  // null enumerator counts as no match. Repeated hits are kept, so comparing with a one-element
  // vector also proves that the note was found just once.
  static std::vector<QString> Search(CoreSession* session, const QString& word) {
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::SearchItem*>> found(
        session->GetEntityManager()->GetNoteRepository()->SearchItems(*ToCoreString(word),
                                                                      *GetNullUuid()));
    std::vector<QString> ids;
    while (found && found->MoveNext())
      ids.push_back(UuidToUnicodeString(found->GetCurrent()->GetNoteId()));
    return ids;
  }
  // Writes the fixture files and returns their folder. The folder is made first because the script
  // does not create it. With -c, Python passes the next argument as sys.argv[1], which the script
  // takes as its target; the script also needs the openpyxl module.
  QString Fixtures() {
    const QString folder = folder_.filePath(QStringLiteral("fixtures"));
    QDir().mkpath(folder);
    RunTool(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(kMakeFixtures), folder});
    return folder;
  }

  // Optional, so that it can be made after the base class's SetUp and ended in TearDown, before
  // the fixture itself goes.
  std::optional<ScopedPrivateHome> home_;
};

// One round per attachment kind, all in the same notebook. Since the words differ, a result of
// exactly one id shows that the text came from that file and was filed under the right note.
// Report.PDF and Memo.DOCX also check that an extension in capitals is recognised.
TEST_F(IndexingServiceTest, ASearchForAWordInsideAnAttachmentFindsItsNote) {
  const QString fixtures = Fixtures();
  std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Notes.knb"));
  // Makes sure the session took the service from the registered maker; the searches below would
  // otherwise test something else.
  ASSERT_NE(dynamic_cast<IndexingServiceImpl*>(session->GetIndexingService()), nullptr);
  struct Case {
    const char* file;
    const char* word;
  };
  const Case cases[] = {{"Report.PDF", "pdfzebra"},   {"Sheet.xlsx", "xlsxzebra"},
                        {"Slides.pptx", "pptxzebra"}, {"Mail.eml", "emlzebra"},
                        {"Page.mht", "mhtzebra"},     {"Letter.rtf", "rtfzebra"},
                        {"Memo.DOCX", "docxzebra"}};
  for (const Case& c : cases) {
    const AutoUuid note =
        AttachInNewNote(session.get(), fixtures + u'/' + QString::fromLatin1(c.file));
    EXPECT_EQ(Search(session.get(), QString::fromLatin1(c.word)),
              std::vector<QString>{UuidToUnicodeString(note.Get())})
        << c.file;
  }
  // Only a message's first part counts.
  EXPECT_TRUE(Search(session.get(), QStringLiteral("secondzebra")).empty());
  // The first part of this message is a picture and the second is text holding "imagezebra". The
  // search must stay empty: a first part without text does not make the next one count.
  AttachInNewNote(session.get(), fixtures + QStringLiteral("/Picture.eml"));
  EXPECT_TRUE(Search(session.get(), QStringLiteral("imagezebra")).empty());
  // Extraction may put files in the temporary folder but has to remove them again. entryList is
  // also empty when the folder does not exist, which is equally fine here.
  EXPECT_TRUE(QDir(GetTempResourcesFolder()).entryList(QDir::Files).isEmpty());
}

// Uses the same Sheet.xlsx whose word is found in the test above, so the empty result can only
// come from Disable.
TEST_F(IndexingServiceTest, DisabledItLeavesNewNotesUnindexed) {
  const QString fixtures = Fixtures();
  std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Notes.knb"));
  session->GetIndexingService()->Disable();
  AttachInNewNote(session.get(), fixtures + QStringLiteral("/Sheet.xlsx"));
  EXPECT_TRUE(Search(session.get(), QStringLiteral("xlsxzebra")).empty());
}

// The editor's stores of a long note being typed leave its index row for later: a search run
// right after a store still finds the note by the words just stored, and so does one after the
// notebook closed and opened again.
TEST_F(IndexingServiceTest, ANoteStoredWhileTypedIsFoundByItsLastWords) {
  std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("Notes.knb"));
  // Each store is a transaction of its own and replaces the whole content: "<p>alpha zebra</p>"
  // becomes "<p>alpha quagga</p>", so the earlier word must disappear from the index.
  const auto store = [&](const KestrinCore::Uuid& id, const char* word) {
    ScopedTransaction transaction(session.get());
    NoteFacade::FromNoteId(*session->GetEntityManager(), id)
        .SetContentUtf8(QByteArray("<p>alpha ") + word + "</p>");
    transaction.Commit();
  };
  // Declared outside the block because the id is needed throughout the test, while the transaction
  // that creates the note has to end before store opens its own.
  AutoUuid id;
  {
    ScopedTransaction transaction(session.get());
    KestrinCore::EntityManager* manager = session->GetEntityManager();
    id = AutoUuid(AddTopLevelNote(*manager, FirstSection(*manager)->GetId())->GetId());
    transaction.Commit();
  }
  const std::vector<QString> found{UuidToUnicodeString(id.Get())};
  session->GetIndexingService()->SetTextsIndexedLater(true);
  // The search follows the commit directly, with nothing in between that could bring a postponed
  // row up to date.
  for (const char* word : {"zebra", "quagga"}) {
    store(id.Get(), word);
    EXPECT_EQ(Search(session.get(), QString::fromLatin1(word)), found) << word;
  }
  // The second store removed "zebra" from the note, so the late row must replace the old one
  // rather than add to it.
  EXPECT_TRUE(Search(session.get(), QStringLiteral("zebra")).empty());
  // No search follows this store, so its row is still outstanding when late indexing is switched
  // off and the session closes.
  store(id.Get(), "okapi");
  session->GetIndexingService()->SetTextsIndexedLater(false);
  // Ends the first session before the file is opened again. Assigning the new session straight
  // away would open it while the old one still existed.
  session.reset();
  session = OpenSession(QStringLiteral("Notes.knb"));
  EXPECT_EQ(Search(session.get(), QStringLiteral("okapi")), found);
  // The row from the "quagga" store was written earlier, by the search in the loop; it must not
  // survive beside the one for "okapi".
  EXPECT_TRUE(Search(session.get(), QStringLiteral("quagga")).empty());
}

// The script stands in for a converter: it writes partial output to its second argument and then
// sleeps for 30 seconds, far beyond the limit of 300 ms passed below. The partial text must be
// dropped and its file removed.
TEST(AttachmentTextTest, AConverterThatHangsIsEndedAtTheLimitAndLeavesNoFile) {
  QTemporaryDir tools;
  QFile script(tools.filePath(QStringLiteral("antiword.sh")));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\necho partial > \"$2\"\nsleep 30\n");
  // Closing writes out the buffered text; a script still open for writing might also be refused
  // execution. QFile does not set the execute bit on a new file, so it is added next.
  script.close();
  script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
  QElapsedTimer timer;
  timer.start();
  EXPECT_TRUE(ExtractAttachmentText(QStringLiteral("id"), QStringLiteral("DOC"),
                                    QByteArray(1500, 'x'), {tools.path(), 300})
                  .isEmpty());
  // The bound lies well above the 300 ms limit, to allow for a slow machine, and well below the
  // script's 30 seconds, so waiting for the script to finish fails the test.
  EXPECT_LT(timer.elapsed(), 10000);
  EXPECT_TRUE(QDir(GetTempResourcesFolder()).entryList(QDir::Files).isEmpty());
  // Kinds without a reader give nothing, documents too when no document reader is given.
  for (const char* extension : {"ppt", "odt", "txt", "rtf", "docx"})
    EXPECT_TRUE(ExtractAttachmentText(QStringLiteral("id"), QString::fromLatin1(extension), "zebra")
                    .isEmpty());
}

TEST(AttachmentTextTest, ConverterOutputIsReadInItsEncoding) {
  struct Case {
    QByteArray bytes;
    QString text;
  };
  // The first case is little-endian UTF-16 with its byte order mark: 2 bytes plus 4 characters of
  // 2 bytes make 10. The length is given because the zero bytes would otherwise end the array
  // early. The literals are split after the marks because a following "c" or "a" would be read as
  // part of the hex escape. Bytes without a mark are read as UTF-8, and a UTF-8 mark is left out
  // of the text.
  const Case cases[] = {{QByteArray("\xFF\xFE"
                                    "c\0a\0f\0\xE9\0",
                                    10),
                         QStringLiteral("caf\u00E9")},
                        {"caf\xC3\xA9", QStringLiteral("caf\u00E9")},
                        {"\xEF\xBB\xBF"
                         "abc",
                         QStringLiteral("abc")}};
  for (const Case& c : cases) EXPECT_EQ(DecodeConverterOutput(c.bytes), c.text);
}

}  // namespace
}  // namespace Kestrin
