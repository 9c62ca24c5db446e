#include "settings/settings_lifecycle.h"

#include "base/file_locations.h"
#include "base/look_and_feel.h"
#include "settings/dictionary_packages.h"
#include "settings/legacy_conversions.h"
#include "settings/native_messaging.h"
#include "settings/options.h"
#include "settings/shortcut_texts.h"

namespace Kestrin {

void PrepareSettings() { PrepareSpellChecking(); }

void StartSettings() {
  SetLegacyShortcutParser(&ParseShortcutText);
  CreateOptions();
  GetOptions()->Load();
  ApplyThemeMode(GetOptions()->uiThemeMode);
  if (IsPortable()) RegisterNativeMessagingHosts();
}

void StopSettings() {
  if (GetOptions() == nullptr) return;
  GetOptions()->SaveSettingsJson();
  if (IsPortable()) UnregisterNativeMessagingHosts();
  DestroyOptions();
}

ProgramSteps SettingsProgramSteps() {
  ProgramSteps steps;
  steps.beforeApplication = &PrepareSettings;
  steps.afterSetUp = &StartSettings;
  steps.beforeExit = &StopSettings;
  return steps;
}

}  // namespace Kestrin
