// Releases the note locks this installation's user holds in a notebook as the notebook closes,
// and every lapsed lock of anyone, so that no lock of ours outlives the notebook being open and
// another user is not kept read-only for the rest of a lock's 17 minutes. Read-only and backup
// notebooks are left as they are. UI thread only.
#pragma once

#include "base/shared_types.h"
#include "sessions/core_session.h"
#include "sessions/open_core_sessions.h"

namespace Kestrin {

class UnlockUserNotesService final : public Service, public OpenCoreSessionsEventListener {
 public:
  // Borrowed; must outlive the service.
  explicit UnlockUserNotesService(OpenCoreSessions* openSessions);
  ~UnlockUserNotesService() override;
  UnlockUserNotesService(const UnlockUserNotesService&) = delete;
  UnlockUserNotesService& operator=(const UnlockUserNotesService&) = delete;

  // The release does not consult it: locks go also while the service is off.
  bool IsEnabled() const override { return enabled_; }
  void Enable() override { enabled_ = true; }
  void Disable() override { enabled_ = false; }

  void OnCoreSessionClosing(CoreSession* session) override;

 private:
  bool enabled_ = true;
  OpenCoreSessions* openSessions_;
};

}  // namespace Kestrin
