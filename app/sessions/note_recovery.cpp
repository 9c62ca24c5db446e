#include "sessions/note_recovery.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

#include "startup/app.h"

namespace Kestrin {
namespace {

constexpr int kLocalDataFolder = 1;
const QString kFilePrefix = QStringLiteral("note-");
const QString kFileSuffix = QStringLiteral(".json");

bool SameNote(const UnstoredNoteText& text, const QString& notebookPath, const QString& noteId) {
  return text.notebookPath == notebookPath && text.noteId.compare(noteId, Qt::CaseInsensitive) == 0;
}

}  // namespace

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
  if (!folder_.isEmpty() && !text.protectedNotebook && WriteRecoveryFile(folder_, text).isEmpty())
    qWarning("Kestrin: a refused note text could not be kept in '%s'", qUtf8Printable(folder_));
  texts_.push_back(std::move(text));
}

void UnstoredNoteTexts::Forget(const QString& notebookPath, const QString& noteId) {
  const auto held = std::remove_if(texts_.begin(), texts_.end(), [&](const UnstoredNoteText& text) {
    return SameNote(text, notebookPath, noteId);
  });
  if (held == texts_.end()) return;
  texts_.erase(held, texts_.end());
  if (!folder_.isEmpty()) RemoveRecoveryFile(GetRecoveryFilePath(folder_, notebookPath, noteId));
}

bool UnstoredNoteTexts::Holds(const UnstoredNoteText& text) const {
  return std::any_of(texts_.begin(), texts_.end(), [&text](const UnstoredNoteText& held) {
    return SameNote(held, text.notebookPath, text.noteId) && held.text == text.text;
  });
}

std::vector<UnstoredNoteText> UnstoredNoteTexts::TakeAll() { return std::exchange(texts_, {}); }

QString GetRecoveryFolder() {
  if (theApp == nullptr) return QString();
  return theApp->GetAppFolder(kLocalDataFolder) + QStringLiteral("Recovery/");
}

QString WriteRecoveryFile(const QString& folder, const UnstoredNoteText& text) {
  if (text.protectedNotebook || folder.isEmpty() || !QDir().mkpath(folder)) return QString();
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QJsonObject object;
  object.insert(QStringLiteral("notebook"), text.notebookPath);
  object.insert(QStringLiteral("noteId"), text.noteId);
  object.insert(QStringLiteral("title"), text.title);
  object.insert(QStringLiteral("text"), QString::fromUtf8(text.text));
  const QString path = GetRecoveryFilePath(folder, text.notebookPath, text.noteId);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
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
    read.text.notebookPath = object.value(QStringLiteral("notebook")).toString();
    read.text.noteId = object.value(QStringLiteral("noteId")).toString();
    read.text.title = object.value(QStringLiteral("title")).toString();
    read.text.text = object.value(QStringLiteral("text")).toString().toUtf8();
    if (!document.isObject() || read.text.notebookPath.isEmpty() || read.text.noteId.isEmpty())
      continue;
    files.push_back(std::move(read));
  }
  // The directory lists the newest first.
  std::reverse(files.begin(), files.end());
  return files;
}

bool RemoveRecoveryFile(const QString& path) { return QFile::remove(path) || !QFile::exists(path); }

}  // namespace Kestrin
