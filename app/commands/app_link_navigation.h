// Following application links in a main window: the notebook is opened when needed, the view of
// the linked section is brought forward, the linked note is made reachable and selected, and a
// tag link shows the notes of its tag. Every step that can run events is followed by a check
// that the window (or view) still exists. Failures are silent falses; opening a notebook shows
// its own messages. UI thread only.
#pragma once

#include <QString>
#include <set>

#include "api/uuid.h"
#include "sessions/auto_app_link.h"

namespace Kestrin {

class WindowViewHost;
class Window;

// The link's notebook beside the base file when the link names one (relative names are
// relative to the base's folder), else the base file.
QString ResolveAppLinkFileName(const AutoAppLink& link, const QString& baseFile);

bool OpenAppLinkInActiveWindow(const QString& text);
// False for no link, a notebook that cannot be found or opened, or a target that cannot be
// shown; the window is brought to the front on success.
bool OpenAppLinkInWindow(const QString& text, WindowViewHost& window);
// In a clone of the active window, shown when the link opened.
bool OpenAppLinkInNewWindow(const QString& text);
// The search pane's result opener. With the flags 1 and 2 the link opens in a clone of the
// active window, which is then put into editor mode; otherwise a note link opens in the active
// window. The frame that shows the note is handed the search text to mark. True when it opened.
bool OpenSearchResult(const QString& link, const QString& searchText, const std::set<int>& flags);

bool GoToNoteLink(const AutoAppLink& link, const QString& path, WindowViewHost& window);
bool GoToSectionLink(const AutoAppLink& link, const QString& path, WindowViewHost& window);
// An existing view of the notebook's section made active; nothing is opened.
bool ShowSectionInWindow(const QString& path, const KestrinCore::Uuid& sectionId, Window& window);
// The view of the note's section, switched to its default perspective when the note is not
// reachable in the current one.
void ShowNoteSectionView(const QString& path, const KestrinCore::Uuid& noteId,
                         WindowViewHost& window);

}  // namespace Kestrin
