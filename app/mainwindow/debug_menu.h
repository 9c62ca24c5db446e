// The "&Debug" menu of a main window: small developer tools against the active view and the open
// notebooks. Only a debug build has it, and even there every window hides it; items that need an
// active view frame do nothing without one.
#pragma once

#include <QString>
#include <functional>

class QMenu;

namespace Kestrin {

class ViewFrameCore;
class WindowRequests;
class WindowViewHost;
struct MainWindowParts;

inline constexpr const char* kSandboxMessage =
    "This is a sample task dialog with a verification checkbox.";
inline constexpr const char* kSandboxVerification = "&Do not show this sample again";

// What the sandbox reports for the way its dialog was closed.
QString SandboxResultText(bool accepted, bool checked);

// The tools that change a view's notes belong to the note lists, above this folder, which add
// them to the main windows' parts (MainWindowParts); an item whose tool is missing does nothing.
struct DeveloperNoteTools {
  std::function<void(ViewFrameCore& frame)> fillDates;
  std::function<void(ViewFrameCore& frame)> removeTexts;
  std::function<void(ViewFrameCore& frame, bool weekStartsOnMonday)> generateDiary;
};

// The developer tools of a frame's embedded browsers (its note editor's page and its web
// preview) belong to the frame, also above this folder and added the same way.
struct DeveloperFrameTools {
  std::function<void(ViewFrameCore& frame)> showEditorDevTools;
  std::function<void(ViewFrameCore& frame)> showBrowserDevTools;
};

// The window's developer items, placed around the menu's "DebugCrash" in the menu's order: the
// frame tools run on the views' active frame, the reload goes to the requests; the parts are
// the window's, kept while the menu is.
void AddDebugItems(WindowViewHost& views, WindowRequests& requests, const MainWindowParts& parts,
                   QMenu& menu);
// Fills the window's Debug menu with them; does nothing in a release build.
void FillDebugMenu(WindowViewHost& views, WindowRequests& requests, const MainWindowParts& parts,
                   QMenu& menu);

// "Crash App": after a yes to its question, raises the error the crash reporting is tried with
// and hands it to the program's crash report, as an error escaping an event would be.
void CrashOnRequest();

}  // namespace Kestrin
