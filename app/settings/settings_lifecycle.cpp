#include "settings/settings_lifecycle.h"

#include "base/file_locations.h"
#include "settings/dictionary_packages.h"
#include "settings/legacy_conversions.h"
#include "settings/native_messaging.h"
#include "settings/options.h"
#include "settings/shortcut_texts.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"

namespace Kestrin {

void PrepareSettings() { PrepareSpellChecking(); }

void ApplyThemeSettings() {
  const Options* options = GetOptions();
  ApplyThemeMode(options->uiThemeMode);
  if (SharedResources != nullptr)
    ApplyThemeToSharedStyles(*SharedResources, options->GetTreePaneFormatting(),
                             options->treePaneColor);
}

void StartSettings() {
  SetLegacyShortcutParser(&ParseShortcutText);
  CreateSharedResources();
  CreateOptions();
  GetOptions()->Load();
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
