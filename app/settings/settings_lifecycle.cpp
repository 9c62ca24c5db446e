#include "settings/settings_lifecycle.h"

#include <QDateTime>
#include <QDir>

#include "base/file_locations.h"
#include "interop/core_json.h"
#include "settings/dictionary_packages.h"
#include "settings/native_messaging.h"
#include "settings/options.h"
#include "settings/settings_file.h"
#include "startup/engine_set_up.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"
#include "widgets/skin.h"

namespace Kestrin {

namespace {

// When this run began: a settings temporary older than that was left by a save that was killed.
QDateTime& RunStart() {
  static QDateTime start;
  return start;
}

}  // namespace

void PrepareSettings() {
  RunStart() = QDateTime::currentDateTime();
  PrepareSpellChecking();
}

void PrepareEngineColorScheme() {
  // The options are not loaded yet; the theme is read from the file they come from.
  const JsonObjectPtr stored =
      ReadSettingsSection(GetSettingsJsonFile(), QString::fromUtf16(kOptionsSection));
  const QString mode = CoreJsonGetString(*stored, QStringLiteral("UiThemeModeNew"),
                                         QString::fromUtf16(kDefaultUiThemeMode));
  SetEnginePreferredColorScheme(ChooseSkinName(mode) == DarkSkinName);
}

void ApplyThemeSettings() {
  const Options* options = GetOptions();
  ApplyThemeMode(options->uiThemeMode);
  if (SharedResources != nullptr)
    ApplyThemeToSharedStyles(*SharedResources, options->GetTreePaneFormatting(),
                             options->treePaneColor);
}

void StartSettings() {
  CreateSharedResources();
  CreateOptions();
  RemoveStaleSettingsTemporaries(GetSettingsJsonFile(),
                                 RunStart().isValid() ? RunStart() : QDateTime::currentDateTime());
  GetOptions()->Load();
  // The last of the application folders: the one the settings name for notebooks.
  QDir().mkpath(GetOptions()->GetResolvedFileLocation(kNotebooksLocation));
  ApplyThemeSettings();
  if (IsPortable()) RegisterNativeMessagingHosts();
}

void StopSettings() {
  if (GetOptions() == nullptr) {
    DestroySharedResources();
    return;
  }
  GetOptions()->SaveSettingsJson();
  if (IsPortable()) UnregisterNativeMessagingHosts();
  DestroyOptions();
  DestroySharedResources();
}

}  // namespace Kestrin
