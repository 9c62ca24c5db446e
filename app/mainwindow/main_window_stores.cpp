#include "mainwindow/main_window_stores.h"

#include "sessions/window_session_stores.h"

namespace Kestrin {

void WindowSessionStoresDeleter::operator()(WindowSessionStores* stores) const { delete stores; }

WindowSessionStoresPtr MakeWindowSessionStores() {
  return WindowSessionStoresPtr(new WindowSessionStores());
}

WindowSessionStoresPtr CopyWindowSessionStores(const WindowSessionStores* source) {
  WindowSessionStoresPtr stores = MakeWindowSessionStores();
  if (source != nullptr) stores->CopyFrom(*source);
  return stores;
}

SessionStore<OutlineSession>& GetOutlineSessionsOf(WindowSessionStores& stores) {
  return stores.GetOutlineSessions();
}

SessionStore<ViewSession>& GetViewSessionsOf(WindowSessionStores& stores) {
  return stores.GetViewSessions();
}

}  // namespace Kestrin
