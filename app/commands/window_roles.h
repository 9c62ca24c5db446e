// A main window held as a whole (MainCore*: from the collection of main windows, the active
// window, a view) answers in each of its roles. A caller that holds the window only to reach one
// role names that role alone and needs no picture of the rest.
#pragma once

namespace Kestrin {

class MainCore;

// WINDOW in ROLE: MainWindowRole or one of the Window* roles that MainCore sums; null for null.
template <class Role>
Role* RoleOf(MainCore* window);

}  // namespace Kestrin
