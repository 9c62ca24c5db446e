// The orderly end of the program and the small operations on the active main window's
// visibility.
#pragma once

namespace Kestrin {

// False at start, true from the first step of the exit on, never reset.
bool IsApplicationTerminating();
// First asks every window's editor for its last text; when a notebook refuses one and the exit
// is not unattended, the person may stay, and then nothing else happens. Otherwise marks the
// program terminating, tells later starts and the application's listeners, saves the window
// state and the settings, hides and then frees every main window (the active one last) once
// their notebooks are closed, keeps the texts the notebooks refused in recovery files, and ends
// the event loop. Nothing once the program is terminating.
void BeginApplicationExit();
// A signal or the end of the desktop session asked for the exit: it asks nothing, never reset.
void MarkExitUnattended();
// The placement of the first opened main window under "Main", then the settings file.
void SaveMainWindowState();
// Closes every open notebook.
void CloseAllNotebooks();
// Shows the active main window (also out of the tray or minimised) and brings it forward.
void ShowActiveMainWindow();
// Minimises the active main window and hides it; without a system tray it stays minimised, so
// the user keeps a way back to it.
void HideActiveWindowToTray();
// The active main window sits in the tray: hidden.
bool IsActiveWindowInTray();

// Tests only: a new run of the program in the same process.
void ResetApplicationTerminatingForTest();

}  // namespace Kestrin
