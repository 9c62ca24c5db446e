/*
 * Runs the held texts, the recovery files and the sealing against real files, each test in a
 * temporary folder of its own that goes when the test ends. Text builds a record by hand and
 * leaves it unprotected; Notebook opens a real connection, which the sealing test needs for its
 * key. The first test goes through UnstoredNoteTexts, while the others call the file and sealing
 * functions directly. The notes mostly share one id, so it is the notebook path that tells them
 * apart.
 */
#include "sessions/note_recovery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "api/connection.h"
#include "api/database.h"
#include "api/object_deleter.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

constexpr char kNote[] = "33333333-3333-3333-3333-333333333333";

// The title has an accented letter and quotes, so UTF-8 and JSON escaping are both tried. A caller
// that sets protectedNotebook on the result gets a protected text without a seal.
UnstoredNoteText Text(const QString& notebook, const QByteArray& body) {
  return {
      notebook,    QString::fromLatin1(kNote), QStringLiteral("Caf\u00E9 \"plans\""), body, false,
      QByteArray()};
}

using ConnectionPtr = KestrinCore::DestroyingPtr<KestrinCore::Connection>;

// A notebook file with a table in it, so that an encrypted one holds its salt.
ConnectionPtr Notebook(const QString& file, const QString& password) {
  const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> opened(
      CreateDatabaseFileConnection(ToCoreString(file).get(), ToCoreString(password).get()));
  if (!opened || !opened->IsValid()) return nullptr;
  ConnectionPtr connection(opened->GetValue());
  const KestrinCore::DestroyingPtr<KestrinCore::Database> database(
      CreateDatabase(connection.get()));
  // IF NOT EXISTS lets the same helper open a file a second time, as the sealing test does.
  database->Execute(*ToCoreString(QStringLiteral("CREATE TABLE IF NOT EXISTS t(v)")));
  return connection;
}

// A file that does not open reads as empty, which would satisfy a check that some words are
// absent.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each held text is in its file at once, so a crash keeps it too; a stored one's file goes.
TEST(UnstoredNoteTextsTest, OneTextAndOneFilePerNoteUntilItIsStored) {
  QTemporaryDir home;
  const QString folder = home.filePath(QStringLiteral("Recovery/"));
  // Sorted by text because files written in quick succession may share a modification time, which
  // orders the reading.
  const auto files = [&folder] {
    std::vector<QByteArray> texts;
    for (const RecoveryFile& file : ReadRecoveryFiles(folder)) texts.push_back(file.text.text);
    std::sort(texts.begin(), texts.end());
    return texts;
  };
  UnstoredNoteTexts texts(folder);
  texts.Keep(Text(QStringLiteral("/a/Journal.knb"), "<p>first</p>"));
  texts.Keep(Text(QStringLiteral("/a/Journal.knb"), "<p>first and more</p>"));
  // The same note id in a copy of the notebook is another note.
  texts.Keep(Text(QStringLiteral("/b/Journal.knb"), "<p>copy</p>"));
  // Protected but never sealed: held in memory, refused by WriteRecoveryFile.
  UnstoredNoteText secret = Text(QStringLiteral("/c/Secret.knb"), "<p>secret</p>");
  secret.protectedNotebook = true;
  texts.Keep(secret);
  // Four keeps, three texts: the second replaced the first. Two files, since the secret has none.
  ASSERT_EQ(texts.GetAll().size(), 3u);
  EXPECT_EQ(files(), (std::vector<QByteArray>{"<p>copy</p>", "<p>first and more</p>"}));
  EXPECT_TRUE(texts.Holds(Text(QStringLiteral("/a/Journal.knb"), "<p>first and more</p>")));
  EXPECT_FALSE(texts.Holds(Text(QStringLiteral("/a/Journal.knb"), "<p>first</p>")));

  // The page's id may come in another case than the one kept.
  texts.Forget(QStringLiteral("/a/Journal.knb"), QString::fromLatin1(kNote).toUpper());
  texts.Forget(QStringLiteral("/c/Secret.knb"), QString::fromLatin1(kNote));
  ASSERT_EQ(texts.GetAll().size(), 1u);
  EXPECT_EQ(texts.GetAll().front().text, "<p>copy</p>");
  EXPECT_EQ(files(), (std::vector<QByteArray>{"<p>copy</p>"}));
  EXPECT_EQ(texts.TakeAll().size(), 1u);
  EXPECT_TRUE(texts.IsEmpty());
}

TEST(RecoveryFilesTest, AWrittenTextReadsBackWholeForItsOwnerAlone) {
  QTemporaryDir home;
  const QString folder = home.filePath(QStringLiteral("Recovery/"));
  // Quotes, newline and backslash need JSON escapes, and the last character before the closing tag
  // takes four UTF-8 bytes and a surrogate pair in QString.
  const QByteArray body = "<p>Line \"one\"\n\\ and \u00FCml\u00E4uts \xF0\x9F\x93\x9D</p>";
  UnstoredNoteText text = Text(QStringLiteral("/home/p/Notebooks/Journal.knb"), body);
  text.text = QByteArray("<p>older</p>");
  ASSERT_FALSE(WriteRecoveryFile(folder, text).isEmpty());
  // A later refusal of the same note replaces its file.
  text.text = body;
  const QString path = WriteRecoveryFile(folder, text);
  ASSERT_FALSE(path.isEmpty());

  const std::vector<RecoveryFile> read = ReadRecoveryFiles(folder);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].path, path);
  EXPECT_EQ(read[0].text.notebookPath, text.notebookPath);
  EXPECT_EQ(read[0].text.noteId, text.noteId);
  EXPECT_EQ(read[0].text.title, text.title);
  EXPECT_EQ(read[0].text.text, body);
  const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  EXPECT_FALSE(QFileInfo(path).permissions() & others);
  EXPECT_FALSE(QFileInfo(folder).permissions() & others);

  EXPECT_TRUE(RemoveRecoveryFile(path));
  // The second removal finds no file and still answers true.
  EXPECT_TRUE(RemoveRecoveryFile(path));
  EXPECT_TRUE(ReadRecoveryFiles(folder).empty());
}

TEST(RecoveryFilesTest, NothingOfAProtectedNotebookAndNoStrangeFileIsRead) {
  QTemporaryDir home;
  const QString folder = home.filePath(QStringLiteral("Recovery/"));
  UnstoredNoteText secret = Text(QStringLiteral("/p/Secret.knb"), "<p>secret words</p>");
  secret.protectedNotebook = true;
  // Both refusals come before mkpath, so the folder is not there yet and has to be made below.
  EXPECT_TRUE(WriteRecoveryFile(folder, secret).isEmpty());
  EXPECT_TRUE(WriteRecoveryFile(QString(), Text(QStringLiteral("/p/A.knb"), "x")).isEmpty());

  ASSERT_TRUE(QDir().mkpath(folder));
  // ASSERT_TRUE needs a void function and returns from this lambda alone, not from the test.
  const auto put = [&folder](const char* name, const QByteArray& bytes) {
    QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  // Three ways to be passed over: JSON cut short, no noteId, and a record with path and id whose
  // name lacks the note- prefix.
  put("note-broken.json", "{\"notebook\": \"/p/A.knb\", \"text\":");
  put("note-no-id.json", "{\"notebook\": \"/p/A.knb\", \"text\": \"x\"}");
  put("other.json", "{\"notebook\": \"/p/A.knb\", \"noteId\": \"1\", \"text\": \"x\"}");
  EXPECT_TRUE(ReadRecoveryFiles(folder).empty());
  // Reading skips the files without deleting them.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}

// A protected notebook's words reach the file only sealed under its key, and only that notebook,
// opened again with its password, opens them, for their own note.
TEST(RecoveryFilesTest, AProtectedNotebooksTextIsSealedUnderItsOwnKey) {
  QTemporaryDir home;
  const QString folder = home.filePath(QStringLiteral("Recovery/"));
  const QString secretFile = home.filePath(QStringLiteral("Secret.knb"));
  const QString title = QStringLiteral("Plans for the garden");
  const QByteArray body = "<p>Words typed while the disk was full \xF0\x9F\x93\x9D</p>";
  QString path;
  {
    // The block closes this connection before the file is read, so what opens the seal later is a
    // fresh one.
    const ConnectionPtr secret = Notebook(secretFile, QStringLiteral("pw 42"));
    ASSERT_NE(secret, nullptr);
    const UnstoredNoteText text =
        MakeUnstoredNoteText(secret.get(), secretFile, QString::fromLatin1(kNote), title, body);
    EXPECT_TRUE(text.protectedNotebook);
    EXPECT_EQ(text.text, body) << "the editor's copy stays as it is";
    path = WriteRecoveryFile(folder, text);
    ASSERT_FALSE(path.isEmpty());
  }
  const QByteArray bytes = FileBytes(path);
  for (const QByteArray& clear : {QByteArray("Words typed"), title.toUtf8(), QByteArray("pw 42")})
    EXPECT_FALSE(bytes.contains(clear)) << clear.constData();
  // The id stays readable, and finding it shows the file was really read: empty bytes would pass
  // the checks above.
  EXPECT_TRUE(bytes.contains(kNote));

  std::vector<RecoveryFile> read = ReadRecoveryFiles(folder);
  ASSERT_EQ(read.size(), 1u);
  UnstoredNoteText kept = read[0].text;
  EXPECT_TRUE(kept.protectedNotebook && kept.title.isEmpty() && kept.text.isEmpty());
  EXPECT_EQ(kept.notebookPath, secretFile);

  const ConnectionPtr again = Notebook(secretFile, QStringLiteral("pw 42"));
  // Same password, other file: the password alone must not be enough to open the seal.
  const ConnectionPtr sameWords =
      Notebook(home.filePath(QStringLiteral("Other.knb")), QStringLiteral("pw 42"));
  const ConnectionPtr plain = Notebook(home.filePath(QStringLiteral("Plain.knb")), QString());
  UnstoredNoteText otherNote = kept;
  otherNote.noteId = QStringLiteral("44444444-4444-4444-4444-444444444444");
  UnstoredNoteText changed = kept;
  // Flips the lowest bit of the middle byte; in 100 bytes that is the one at index 50.
  changed.sealed[changed.sealed.size() / 2] ^= 1;
  struct Case {
    const char* what;
    KestrinCore::Connection* connection;
    UnstoredNoteText text;
  };
  // Taken by value, since OpenSealedNoteText needs a text it may change and the list's elements
  // are const.
  for (Case c :
       {Case{"another notebook with the same password", sameWords.get(), kept},
        Case{"a plain notebook", plain.get(), kept}, Case{"another note", again.get(), otherNote},
        Case{"a changed byte", again.get(), changed}}) {
    EXPECT_FALSE(OpenSealedNoteText(*c.connection, c.text)) << c.what;
    EXPECT_TRUE(c.text.text.isEmpty() && c.text.title.isEmpty()) << c.what;
  }
  // The untouched seal opens after the refusals, so those came from the key, id or byte that
  // differed.
  ASSERT_TRUE(OpenSealedNoteText(*again, kept));
  EXPECT_EQ(kept.title, title);
  EXPECT_EQ(kept.text, body);

  // A plain notebook's text is kept as before, readable as it is.
  const UnstoredNoteText open = MakeUnstoredNoteText(plain.get(), QStringLiteral("/p/Plain.knb"),
                                                     QString::fromLatin1(kNote), title, body);
  EXPECT_FALSE(open.protectedNotebook);
  // The path need not be the connection's own file: the empty password alone decides, and the
  // return comes before any sealing.
  EXPECT_TRUE(open.sealed.isEmpty());
}

}  // namespace
}  // namespace Kestrin
