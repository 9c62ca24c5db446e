#include "settings/settings_file.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QThread>
#include <cstdio>
#include <optional>

#include "logging/logger.h"

namespace Kestrin {
namespace {

constexpr int kFileRetries = 4;
constexpr unsigned long kRetryPauseMs = 100;
constexpr int32_t kSettingsIndent = 4;
constexpr char16_t kTemporarySuffix[] = u".XXXXXX";
// As many links as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;

QString DecodeUtf8OrAnsi(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes);
}

// The file's text; empty when it does not exist, nullopt when it exists but cannot be read.
std::optional<QString> TryReadText(const QString& fileName) {
  QFile file(fileName);
  if (!file.exists()) return QString();
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return DecodeUtf8OrAnsi(bytes);
}

QString ReadTextWithRetries(const QString& fileName) {
  for (int attempt = 0;; ++attempt) {
    if (std::optional<QString> text = TryReadText(fileName)) return *text;
    if (attempt == kFileRetries)
      throw SettingsFileException(QStringLiteral("Cannot read \"%1\"").arg(fileName));
    QThread::msleep(kRetryPauseMs);
  }
}

JsonObjectPtr SectionOf(const QString& text, const QString& section) {
  const JsonObjectPtr root = ParseJsonText(text);
  return JsonObjectPtr(CoreJsonGetObject(*root, section));
}

// The file a name stands for: a link (or a chain of them) is followed to its end, so that a
// replacement goes over the target and the link stays.
QString FinalTarget(const QString& fileName) {
  QString target = QFileInfo(fileName).absoluteFilePath();
  for (int hop = 0; hop < kMaxLinkHops && QFileInfo(target).isSymLink(); ++hop)
    target = QFileInfo(target).symLinkTarget();
  return target;
}

// Writes the whole text to a new file beside the target, flushes it to disk, then renames it
// over the target; a failure leaves the target untouched.
bool TryReplaceFile(const QString& fileName, const QByteArray& bytes,
                    const BeforeSettingsReplace& beforeReplace) {
  const QFileInfo info(FinalTarget(fileName));
  if (!QDir().mkpath(info.absolutePath())) return false;
  QTemporaryFile temporary(info.absoluteFilePath() + QString::fromUtf16(kTemporarySuffix));
  temporary.setAutoRemove(true);
  if (!temporary.open()) return false;
  if (temporary.write(bytes) != bytes.size() || !temporary.flush()) return false;
  if (::fsync(temporary.handle()) != 0) return false;
  // Naming the temporary gives the unnamed file the system may have made its place in the folder.
  const QByteArray from = QFile::encodeName(temporary.fileName());
  const QByteArray to = QFile::encodeName(info.absoluteFilePath());
  if (beforeReplace) beforeReplace();
  if (std::rename(from.constData(), to.constData()) != 0) return false;
  temporary.setAutoRemove(false);
  return true;
}

void ReplaceFileWithRetries(const QString& fileName, const QByteArray& bytes,
                            const BeforeSettingsReplace& beforeReplace = {}) {
  for (int attempt = 0;; ++attempt) {
    if (TryReplaceFile(fileName, bytes, beforeReplace)) return;
    if (attempt == kFileRetries)
      throw SettingsFileException(QStringLiteral("Cannot write \"%1\"").arg(fileName));
    QThread::msleep(kRetryPauseMs);
  }
}

bool IsBlankText(const QString& text) { return text.trimmed().isEmpty(); }

}  // namespace

JsonObjectPtr ReadSettingsSection(const QString& fileName, const QString& section) {
  const std::optional<QString> text = TryReadText(fileName);
  return SectionOf(text.value_or(QString()), section);
}

JsonObjectPtr ReadSettingsSectionForUpdate(const QString& fileName, const QString& section) {
  return SectionOf(ReadTextWithRetries(fileName), section);
}

void WriteSettingsSection(const QString& fileName, const QString& section,
                          const KestrinCore::JsonObject& value,
                          const BeforeSettingsReplace& beforeReplace) {
  const QString oldText = ReadTextWithRetries(fileName);
  JsonObjectPtr root = ParseJsonText(oldText);
  if (!IsJsonObject(*root)) {
    // No JSON, or JSON that is no object: start from an empty root, but keep a damaged text so
    // that the other sections are not lost for good.
    if (!IsBlankText(oldText)) {
      LogSettingsWarning(
          QStringLiteral("The settings file \"%1\" is damaged; it is kept with the suffix \".bad\"")
              .arg(fileName),
          __FILE__, __LINE__);
      ReplaceFileWithRetries(fileName + QString::fromUtf16(kDamagedSettingsSuffix),
                             oldText.toUtf8());
    }
    root = NewJsonObject();
  }
  CoreJsonSetObject(*root, section, value);
  ReplaceFileWithRetries(fileName, CoreJsonToText(*root, kSettingsIndent).toUtf8(), beforeReplace);
}

void RemoveStaleSettingsTemporaries(const QString& fileName, const QDateTime& before) {
  // Beside the name and, for a link, beside its target.
  QStringList files{QFileInfo(fileName).absoluteFilePath()};
  const QString target = FinalTarget(fileName);
  if (target != files.front()) files << target;
  for (const QString& file : files) {
    const QFileInfo info(file);
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(info.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    const QFileInfoList entries =
        info.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
      if (entry.isSymLink() || !pattern.match(entry.fileName()).hasMatch()) continue;
      if (entry.lastModified() >= before) continue;
      if (!QFile::remove(entry.absoluteFilePath()))
        LogSettingsWarning(QStringLiteral("Cannot remove \"%1\"").arg(entry.absoluteFilePath()),
                           __FILE__, __LINE__);
    }
  }
}

void LogSettingsWarning(const QString& text, const char* file, int line) {
  Logger* logger = GetLogger();
  if (logger != nullptr && logger->IsWarningEnabled()) logger->Warning(text, file, line);
}

}  // namespace Kestrin
