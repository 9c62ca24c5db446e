// A main window's session stores behind a small seam: the stores' header and the notebook
// sessions' header name different things alike, so no file of the window includes both.
#pragma once

#include <memory>

namespace Kestrin {

class OutlineSession;
class ViewSession;
class WindowSessionStores;
template <class T>
class SessionStore;

struct WindowSessionStoresDeleter {
  void operator()(WindowSessionStores* stores) const;
};
using WindowSessionStoresPtr = std::unique_ptr<WindowSessionStores, WindowSessionStoresDeleter>;

WindowSessionStoresPtr MakeWindowSessionStores();
// Deep copies of the source's stores; empty ones for no source.
WindowSessionStoresPtr CopyWindowSessionStores(const WindowSessionStores* source);
SessionStore<OutlineSession>& GetOutlineSessionsOf(WindowSessionStores& stores);
SessionStore<ViewSession>& GetViewSessionsOf(WindowSessionStores& stores);

}  // namespace Kestrin
