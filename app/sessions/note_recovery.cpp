/*
 * Turns a note's text into a record, seals it when the connection has a password, and mirrors held
 * records into JSON files, one per notebook path and note id. Keep writes through
 * WriteRecoveryFile, and Forget deletes at the path GetRecoveryFilePath derives. ReadRecoveryFiles
 * rebuilds the records; a sealed one has no title or text until OpenSealedNoteText gets a
 * connection. Sealing and opening share the JSON keys and the lower-cased note id, so a change to
 * one side must reach the other.
 */
#include "sessions/note_recovery.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

#include "api/connection.h"
#include "api/database_file.h"
#include "api/large_object.h"
#include "api/object_deleter.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

constexpr int kLocalDataFolder = 1;
const QString kFilePrefix = QStringLiteral("note-");
const QString kFileSuffix = QStringLiteral(".json");
const QString kNotebookKey = QStringLiteral("notebook");
const QString kNoteIdKey = QStringLiteral("noteId");
const QString kTitleKey = QStringLiteral("title");
const QString kTextKey = QStringLiteral("text");
const QString kSealedKey = QStringLiteral("sealed");

using LargeObjectPtr = KestrinCore::DestroyingPtr<KestrinCore::LargeObject>;

LargeObjectPtr ToLargeObject(const QByteArray& bytes) {
  return LargeObjectPtr(CreateLargeObject(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                          static_cast<uint32_t>(bytes.size())));
}

QByteArray ToByteArray(const KestrinCore::LargeObject& object) {
  return QByteArray(reinterpret_cast<const char*>(object.GetData()),
                    static_cast<qsizetype>(object.GetSize()));
}

// What binds a sealed text to its note: a file renamed onto another note's does not open.
LargeObjectPtr SealedFor(const QString& noteId) { return ToLargeObject(noteId.toLower().toUtf8()); }

// The path must match exactly, the id in any case. GetRecoveryFilePath lower-cases the id alone,
// so the two agree and a held text has one file.
bool SameNote(const UnstoredNoteText& text, const QString& notebookPath, const QString& noteId) {
  return text.notebookPath == notebookPath && text.noteId.compare(noteId, Qt::CaseInsensitive) == 0;
}

}  // namespace

UnstoredNoteText MakeUnstoredNoteText(KestrinCore::Connection* connection, QString notebookPath,
                                      QString noteId, QString title, QByteArray text) {
  UnstoredNoteText made{std::move(notebookPath),
                        std::move(noteId),
                        std::move(title),
                        std::move(text),
                        false,
                        QByteArray()};
  // A null connection counts as no password, and the text is then written in the clear.
  made.protectedNotebook =
      connection != nullptr && !QString::fromUtf8(connection->GetPassword().c_str()).isEmpty();
  if (!made.protectedNotebook) return made;
  // Title and text are sealed as one object, so they open together or not at all. The text passes
  // through QString and has to be UTF-8 to come back byte for byte.
  QJsonObject words;
  words.insert(kTitleKey, made.title);
  words.insert(kTextKey, QString::fromUtf8(made.text));
  // Uses made.noteId because noteId has been moved from.
  const LargeObjectPtr sealed(
      SealWithNotebookKey(connection, *SealedFor(made.noteId),
                          *ToLargeObject(QJsonDocument(words).toJson(QJsonDocument::Compact))));
  // A failed seal leaves sealed empty beside protectedNotebook true, the pair WriteRecoveryFile
  // refuses.
  if (sealed) made.sealed = ToByteArray(*sealed);
  return made;
}

bool OpenSealedNoteText(KestrinCore::Connection& connection, UnstoredNoteText& text) {
  if (text.sealed.isEmpty()) return false;
  const LargeObjectPtr plain(
      OpenWithNotebookKey(&connection, *SealedFor(text.noteId), *ToLargeObject(text.sealed)));
  if (!plain) return false;
  const QJsonDocument document = QJsonDocument::fromJson(ToByteArray(*plain));
  // The checks stand before the first assignment; that is what leaves the text unchanged on
  // failure.
  if (!document.isObject()) return false;
  text.title = document.object().value(kTitleKey).toString();
  text.text = document.object().value(kTextKey).toString().toUtf8();
  return true;
}

// The newline parts path and id: without it "/a" with "b1" and "/ab" with "1" would both hash
// "/ab1".
QString GetRecoveryFilePath(const QString& folder, const QString& notebookPath,
                            const QString& noteId) {
  // The same note gives the same name, so a later refusal replaces the earlier file.
  const QByteArray key = notebookPath.toUtf8() + '\n' + noteId.toLower().toUtf8();
  return QDir(folder).filePath(
      kFilePrefix +
      QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()) +
      kFileSuffix);
}

void UnstoredNoteTexts::Keep(UnstoredNoteText text) {
  texts_.erase(std::remove_if(texts_.begin(), texts_.end(),
                              [&text](const UnstoredNoteText& held) {
                                return SameNote(held, text.notebookPath, text.noteId);
                              }),
               texts_.end());
  // Must run before the move below. A failed write costs the file, not the held text.
  if (!folder_.isEmpty() && WriteRecoveryFile(folder_, text).isEmpty())
    qWarning("Kestrin: a refused note text could not be kept in '%s'", qUtf8Printable(folder_));
  texts_.push_back(std::move(text));
}

void UnstoredNoteTexts::Forget(const QString& notebookPath, const QString& noteId) {
  const auto held = std::remove_if(texts_.begin(), texts_.end(), [&](const UnstoredNoteText& text) {
    return SameNote(text, notebookPath, noteId);
  });
  // With nothing held, the folder is left alone, even if an earlier run's file for the note is
  // there.
  if (held == texts_.end()) return;
  texts_.erase(held, texts_.end());
  if (!folder_.isEmpty()) RemoveRecoveryFile(GetRecoveryFilePath(folder_, notebookPath, noteId));
}

// The title is not compared: a new title with the same text still counts as held.
bool UnstoredNoteTexts::Holds(const UnstoredNoteText& text) const {
  return std::any_of(texts_.begin(), texts_.end(), [&text](const UnstoredNoteText& held) {
    return SameNote(held, text.notebookPath, text.noteId) && held.text == text.text;
  });
}

// The recovery files stay on disk.
std::vector<UnstoredNoteText> UnstoredNoteTexts::TakeAll() { return std::exchange(texts_, {}); }

QString GetRecoveryFolder() {
  if (theApp == nullptr) return QString();
  // No separator is added, so the app folder has to end with one.
  return theApp->GetAppFolder(kLocalDataFolder) + QStringLiteral("Recovery/");
}

QString WriteRecoveryFile(const QString& folder, const UnstoredNoteText& text) {
  // The seal check comes first, so a refused text does not even make the folder.
  if ((text.protectedNotebook && text.sealed.isEmpty()) || folder.isEmpty() ||
      !QDir().mkpath(folder))
    return QString();
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QJsonObject object;
  object.insert(kNotebookKey, text.notebookPath);
  object.insert(kNoteIdKey, text.noteId);
  if (text.protectedNotebook) {
    object.insert(kSealedKey, QString::fromLatin1(text.sealed.toBase64()));
  } else {
    object.insert(kTitleKey, text.title);
    object.insert(kTextKey, QString::fromUtf8(text.text));
  }
  const QString path = GetRecoveryFilePath(folder, text.notebookPath, text.noteId);
  // QSaveFile writes beside the target and renames on commit, so a failure keeps the note's
  // earlier file.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  // Narrowed before the first byte is written.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return QString();
  }
  return file.commit() ? path : QString();
}

std::vector<RecoveryFile> ReadRecoveryFiles(const QString& folder) {
  std::vector<RecoveryFile> files;
  if (folder.isEmpty()) return files;
  const QFileInfoList entries =
      QDir(folder).entryInfoList({kFilePrefix + u'*' + kFileSuffix}, QDir::Files, QDir::Time);
  for (const QFileInfo& entry : entries) {
    QFile file(entry.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject object = document.object();
    RecoveryFile read;
    read.path = entry.absoluteFilePath();
    read.text.notebookPath = object.value(kNotebookKey).toString();
    read.text.noteId = object.value(kNoteIdKey).toString();
    // The key's presence alone marks a protected notebook.
    if (object.contains(kSealedKey)) {
      read.text.protectedNotebook = true;
      read.text.sealed = QByteArray::fromBase64(object.value(kSealedKey).toString().toLatin1());
    } else {
      read.text.title = object.value(kTitleKey).toString();
      read.text.text = object.value(kTextKey).toString().toUtf8();
    }
    // Broken JSON gives an empty object, so its fields are blank and it is skipped here; a missing
    // title or text does not skip a file.
    if (!document.isObject() || read.text.notebookPath.isEmpty() || read.text.noteId.isEmpty())
      continue;
    files.push_back(std::move(read));
  }
  // The directory lists the newest first.
  std::reverse(files.begin(), files.end());
  return files;
}

// A file already absent counts as removed, so a second call is true as well.
bool RemoveRecoveryFile(const QString& path) { return QFile::remove(path) || !QFile::exists(path); }

}  // namespace Kestrin
