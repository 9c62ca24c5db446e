// The settings' share of the program's run: the browser engine is pointed at the dictionaries
// before the application object exists, and at the stored theme's colour scheme before it
// starts; once the folders are ready the shared resources and the options are made, what killed
// saves left is removed, the options loaded, their notebooks folder made and their theme applied
// to the program and the shared styles (and a portable copy registers the web clipper); at exit
// they are saved, the registration is taken back, and the options and the shared resources go.
#pragma once

namespace Kestrin {

void PrepareSettings();
// Before the engine starts: its pages follow the theme of the stored settings.
void PrepareEngineColorScheme();
void StartSettings();
// The theme of the settings, then the shared styles re-coloured for it.
void ApplyThemeSettings();
void StopSettings();

}  // namespace Kestrin
