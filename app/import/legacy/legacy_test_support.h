// What the tests of the older topics share: a recording stand-in for the message boxes and the
// password dialog, and writers of the little-endian records the binary entries are made of.
#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <vector>

#include "import/legacy/legacy_importer.h"

namespace Kestrin {

class RecordingLegacyUi : public LegacyImportUi {
 public:
  RecordingLegacyUi() { SetLegacyImportUi(this); }
  ~RecordingLegacyUi() override { SetLegacyImportUi(nullptr); }

  void ShowInformation(const QString& message) override { messages.push_back(message); }
  void ShowError(const QString& message) override { errors.push_back(message); }
  // Answers with the next queued password; an empty queue cancels.
  bool AskPassword(const QString&, QString& password) override {
    prefilled.push_back(password);
    if (passwords.empty()) return false;
    password = passwords.front();
    passwords.pop_front();
    return true;
  }

  std::vector<QString> messages;
  std::vector<QString> errors;
  std::vector<QString> prefilled;
  std::deque<QString> passwords;
};

// Int32, String8 and String16 records in the order they are appended.
class EntryWriter {
 public:
  EntryWriter& Int(int32_t value) {
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
    return *this;
  }
  EntryWriter& Ints(std::initializer_list<int32_t> values) {
    for (int32_t v : values) Int(v);
    return *this;
  }
  EntryWriter& Bytes8(const QByteArray& text) {
    Int(static_cast<int32_t>(text.size()));
    bytes.append(text);
    return *this;
  }
  EntryWriter& Utf8(const QString& text) { return Bytes8(text.toUtf8()); }
  EntryWriter& Latin1(const QString& text) { return Bytes8(text.toLatin1()); }
  EntryWriter& Wide(const QString& text) {
    Int(static_cast<int32_t>(text.size()));
    for (QChar c : text) {
      bytes.append(static_cast<char>(c.unicode() & 0xFF));
      bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return *this;
  }
  QByteArray bytes;
};

}  // namespace Kestrin

#include <QDir>
#include <QFile>
#include <QProcess>
#include <map>

namespace Kestrin {

// A zip archive of the entries written by Info-ZIP's zip, encrypted when a password is given.
inline bool WriteZipArchive(const QString& path, const std::map<QString, QByteArray>& entries,
                            const QString& password = QString()) {
  const QString folder = path + QStringLiteral(".entries");
  QDir().mkpath(folder);
  QStringList arguments{QStringLiteral("-q"), QStringLiteral("-j")};
  if (!password.isEmpty()) arguments << QStringLiteral("-P") << password;
  arguments << path;
  for (const auto& [name, bytes] : entries) {
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes);
    arguments << file.fileName();
  }
  QFile::remove(path);
  const bool made = QProcess::execute(QStringLiteral("zip"), arguments) == 0;
  QDir(folder).removeRecursively();
  return made;
}

}  // namespace Kestrin
