#include "startup/application_session.h"

namespace Kestrin {

void ApplicationSession::AddListener(ApplicationSessionEventListener* listener) {
  listeners_.AddListener(listener);
}

void ApplicationSession::RemoveListener(ApplicationSessionEventListener* listener) {
  listeners_.RemoveListener(listener);
}

void ApplicationSession::SetAutoPasteEnabled(bool enabled) {
  if (enabled == autoPasteEnabled_) return;
  autoPasteEnabled_ = enabled;
  listeners_.Raise(&ApplicationSessionEventListener::OnAutoPasteChanged, autoPasteEnabled_);
}

}  // namespace Kestrin
