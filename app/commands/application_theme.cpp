/*
 * Turns the theme setting into a skin name and replaces the skin in use when the two differ. The
 * current skin is read and set through the shared main core while there is one, otherwise directly
 * as the active skin. A change keeps a fixed order: the skin, then the resources refreshed from
 * it, then the event, so listeners are told last.
 */
#include "commands/application_theme.h"

#include "commands/shared_main_core.h"
#include "settings/options.h"
#include "startup/app.h"
#include "widgets/browser_resources.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"
#include "widgets/skin.h"

namespace Kestrin {
namespace {

QString ThemeSetting() {
  Options* options = GetOptions();
  return options == nullptr ? QString() : options->uiThemeMode;
}

QString CurrentSkinName() {
  if (SharedMainCore* shared = GetSharedMainCore()) return shared->GetSkinName();
  const Skin* skin = GetActiveSkin();
  return skin == nullptr ? QString() : skin->name;
}

void SetSkin(const QString& name) {
  if (SharedMainCore* shared = GetSharedMainCore()) {
    shared->SetSkinName(name);
    return;
  }
  SetActiveSkin(CreateBuiltInSkin(name));
}

}  // namespace

QString GetSkinNameForTheme() {
  // Without options the mode is empty, which matches neither name and so ends at the light mode.
  const QString mode = ThemeSetting();
  // Exact comparisons: "darkmode" is no dark mode.
  return ChooseSkinName(mode == QLatin1String("SystemMode") || mode == QLatin1String("DarkMode")
                            ? mode
                            : QString::fromUtf16(kLightThemeMode));
}

void RefreshThemeResources() {
  EnhanceCurrentSkin();
  RefreshEditorThemeFlag();
  Options* options = GetOptions();
  if (SharedResources != nullptr && options != nullptr)
    ApplyThemeToSharedStyles(*SharedResources, options->GetTreePaneFormatting(),
                             options->treePaneColor);
}

void NotifyThemeChanged(const QString& themeMode) {
  if (theApp == nullptr) return;
  const ApplicationThemeChangedEventArgs args(themeMode);
  theApp->GetEventDispatcher()->Raise(&ApplicationEventListener::OnThemeChanged, args);
}

// The skin comes from the stored setting; the argument only travels on to the listeners. A mode
// that is not stored yet would therefore have no effect on the skin.
void ApplyUiThemeMode(const QString& themeMode) {
  const QString skin = GetSkinNameForTheme();
  if (skin == CurrentSkinName()) return;
  SetSkin(skin);
  RefreshThemeResources();
  NotifyThemeChanged(themeMode);
}

void InitUiTheme() {
  const QString skin = GetSkinNameForTheme();
  if (skin != CurrentSkinName()) SetSkin(skin);
  RefreshThemeResources();
}

void FollowSystemThemeMode() {
  const QString mode = ThemeSetting();
  if (mode == QLatin1String("SystemMode")) ApplyUiThemeMode(mode);
}

}  // namespace Kestrin
