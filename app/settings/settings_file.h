// "settings.json": one JSON object whose members are sections ("Options", "Dialogs", "Tips"),
// each owned by one writer. Writing a section reads the whole file, replaces that member, keeps
// every other one, and replaces the file in one step: the new text goes to a temporary file in
// the same folder, is flushed to disk and renamed over the old file, so a crash or a full disk
// leaves the old settings readable. A settings file that is a symbolic link stays one: the
// replacement goes over the link's target. The text is UTF-8 without byte-order mark, members
// sorted by the bytes of their keys, indented by four spaces.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "base/exceptions.h"
#include "settings/settings_json.h"

namespace Kestrin {

// A settings file that could not be read or written after its retries.
class SettingsFileException : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
};

inline constexpr char16_t kOptionsSection[] = u"Options";
inline constexpr char16_t kDialogsSection[] = u"Dialogs";
inline constexpr char16_t kTipsSection[] = u"Tips";
// Beside the settings file: the text of a root that no longer parsed when a section was written.
inline constexpr char16_t kDamagedSettingsSuffix[] = u".bad";

// The named member of the file's root as a new object, read once; an empty object when the
// file is missing or unreadable, holds no JSON, or the member is missing or no object.
JsonObjectPtr ReadSettingsSection(const QString& fileName, const QString& section);
// The same with the retries of a write; raises SettingsFileException when the file exists but
// cannot be read.
JsonObjectPtr ReadSettingsSectionForUpdate(const QString& fileName, const QString& section);
// Run after the new text is on disk and before it replaces the file; tests stop the process
// there.
using BeforeSettingsReplace = std::function<void()>;

// Replaces one member of the root and rewrites the file; raises SettingsFileException after
// the retries. A root that does not parse is kept beside the file with the suffix ".bad".
void WriteSettingsSection(const QString& fileName, const QString& section,
                          const KestrinCore::JsonObject& value,
                          const BeforeSettingsReplace& beforeReplace = {});

// Removes what saves killed before their rename left behind: the regular files named after the
// settings file with a dot and six letters or digits, changed before the given time. A linked
// file's temporaries lie beside its target.
void RemoveStaleSettingsTemporaries(const QString& fileName, const QDateTime& before);

// A warning to the program's log, when it has one that writes warnings.
void LogSettingsWarning(const QString& text, const char* file, int line);

}  // namespace Kestrin
