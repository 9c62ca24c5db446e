// The interface of a main window as the rest of the program sees it, the sum of its roles; the
// main window form implements it, and the collection of main windows holds it. A caller that
// needs only part of a window takes the narrowest role it uses.
#pragma once

#include "commands/window_focus.h"
#include "commands/window_form.h"
#include "commands/window_panes.h"
#include "commands/window_popups.h"
#include "commands/window_requests.h"
#include "commands/window_status.h"
#include "commands/window_toolbars.h"
#include "commands/window_view_host.h"

namespace Kestrin {

class MainCore : public WindowForm,
                 public WindowViewHost,
                 public WindowPanes,
                 public WindowFocus,
                 public WindowPopups,
                 public WindowToolbars,
                 public WindowStatus,
                 public WindowRequests {};

}  // namespace Kestrin
