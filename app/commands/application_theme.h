// The application's skin follows the setting "UiThemeModeNew" and, for "SystemMode", the
// desktop's colour scheme. The theme-changed event is raised only when the skin really changed.
// UI thread only.
#pragma once

#include <QString>

namespace Kestrin {

inline constexpr char16_t kDarkThemeMode[] = u"DarkMode";
inline constexpr char16_t kLightThemeMode[] = u"LightMode";
inline constexpr char16_t kSystemThemeMode[] = u"SystemMode";

// The skin for the current setting; any value but the two dark cases gives the light skin.
QString GetSkinNameForTheme();
// The program's colours added to the skin in use, the code style sheet's flag and the shared
// list styles refreshed.
void RefreshThemeResources();
// Every application listener's OnThemeChanged, over a copy of the list.
void NotifyThemeChanged(const QString& themeMode);
// The skin of the setting when it differs from the current one, its resources and the event.
// Callers store the mode into the setting first.
void ApplyUiThemeMode(const QString& themeMode);
// At start: the skin of the setting, the resources in every case, no event.
void InitUiTheme();
// The desktop's colour scheme changed.
void FollowSystemThemeMode();

}  // namespace Kestrin
