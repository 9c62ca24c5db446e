/*
 * Converts a main window to one of its roles by an implicit upcast, with the template instantiated
 * here so that callers need only its declaration.
 */
#include "commands/main_core.h"

#include "commands/window_roles.h"

namespace Kestrin {

template <class Role>
Role* RoleOf(MainCore* window) {
  return window;
}

// A new role needs its own line here, or its callers fail to link.
template MainWindowRole* RoleOf<MainWindowRole>(MainCore*);
template WindowForm* RoleOf<WindowForm>(MainCore*);
template WindowViewHost* RoleOf<WindowViewHost>(MainCore*);
template WindowPanes* RoleOf<WindowPanes>(MainCore*);
template WindowFocus* RoleOf<WindowFocus>(MainCore*);
template WindowPopups* RoleOf<WindowPopups>(MainCore*);
template WindowToolbars* RoleOf<WindowToolbars>(MainCore*);
template WindowStatus* RoleOf<WindowStatus>(MainCore*);
template WindowRequests* RoleOf<WindowRequests>(MainCore*);

}  // namespace Kestrin
