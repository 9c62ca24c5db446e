/*
 * Checks attaching and appending on a real note in an open notebook. The fixture opens a session,
 * starts a transaction and adds one note to the first section, and the tests read the results back
 * through a fresh facade on that note.
 */
#include "sessions/note_file_attach.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include "api/resource.h"
#include "interop/core_strings.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

class NoteFileAttachTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    session_ = OpenSession(QStringLiteral("Attach.knb"));
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
    transaction_ = std::make_unique<ScopedTransaction>(session_.get());
    note_ = AddTopLevelNote(*manager_, FirstSection(*manager_)->GetId());
  }
  // Ends the transaction while the session it was built on still exists.
  void TearDown() override { transaction_.reset(); }

  NoteFacade Facade() const { return NoteFacade(note_, manager_); }

  // Declared before the transaction, so it is also destroyed after it.
  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::EntityManager* manager_ = nullptr;
  std::unique_ptr<ScopedTransaction> transaction_;
  KestrinCore::Note* note_ = nullptr;
};

TEST_F(NoteFileAttachTest, FilesAreKeptWholeWithTheirTimes) {
  QTemporaryDir folder;
  const QString path = folder.filePath("report.pdf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("%PDF-1.4 body");
  file.close();
  const QDateTime modified = QDateTime::fromSecsSinceEpoch(1'600'000'000);
  // Reopened without truncating, since setFileTime needs an open file. The time is set after the
  // bytes were written and closed, so that the write cannot replace it.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
  file.close();

  EXPECT_EQ(AttachFileToNote(Facade(), path), AttachStatus::kAttached);
  EXPECT_EQ(Facade().GetExternalContentName(), QStringLiteral("report.pdf"));
  EXPECT_EQ(Facade().OpenExternalContentStream()->readAll(), QByteArray("%PDF-1.4 body"));
  // The path is absolute and the file exists, so its modification time of 1,600,000,000 seconds
  // has become the creation time.
  EXPECT_EQ(Facade().GetExternalContentResource()->GetCreated(), 1'600'000'000);

  EXPECT_EQ(AttachFileToNote(Facade(), folder.filePath("missing.pdf")), AttachStatus::kOpenFailed);
  EXPECT_TRUE(IsTooBigStatus(AttachStatus::kTooBigWithContent));
  EXPECT_FALSE(IsTooBigStatus(AttachStatus::kOpenFailed));
}

TEST_F(NoteFileAttachTest, AStreamIsStoredUnderItsName) {
  QBuffer stream;
  stream.setData("pasted");
  stream.open(QIODevice::ReadOnly);
  // A bare name serves only as the content's name; no file has to exist under it.
  ASSERT_TRUE(AttachStream(Facade(), QStringLiteral("notes.txt"), stream, QString()));
  EXPECT_EQ(Facade().GetExternalContentName(), QStringLiteral("notes.txt"));
  EXPECT_EQ(Facade().OpenExternalContentStream()->readAll(), QByteArray("pasted"));
}

TEST_F(NoteFileAttachTest, MarkupIsAppendedToTheContent) {
  AppendToNoteContent(Facade(), QStringLiteral("<p>one</p>"));
  AppendToNoteContent(Facade(), QString());
  // The "ü" takes two bytes in UTF-8, so this also covers the conversion on the way in and out.
  AppendToNoteContent(Facade(), QStringLiteral("<p>zwei ü</p>"));
  EXPECT_EQ(QString::fromUtf8(Facade().GetContentUtf8()),
            QStringLiteral("<p>one</p><p>zwei ü</p>"));
}

}  // namespace
}  // namespace Kestrin
