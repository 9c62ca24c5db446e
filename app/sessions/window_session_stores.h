// The interface state that one main window keeps per section it showed: view sessions, outline
// sessions and, per section, the group sessions of its perspectives. Closing a view leaves its
// entries, so opening the section again in the same window finds them; another window has
// stores of its own. The stores die with the window.
#pragma once

#include <vector>

#include "api/uuid.h"
#include "sessions/outline_session.h"
#include "sessions/perspective_group_session.h"
#include "sessions/session_store.h"
#include "sessions/view_session.h"

namespace Kestrin {

using PerspectiveGroupSessionStore = SessionStore<PerspectiveGroupSession>;

// What a view of a section borrows from its window's stores while it is open.
struct OpenedSectionSessions {
  OutlineSession* outline;
  PerspectiveGroupSessionStore* groups;
  ViewSession* view;
};

class WindowSessionStores {
 public:
  // The section's state objects, made with their defaults on first use.
  OpenedSectionSessions OpenSection(const KestrinCore::Uuid& notebookId,
                                    const KestrinCore::Uuid& sectionId);
  // A perspective's group session in a section's group-session store, made on first use.
  static PerspectiveGroupSession& GetGroupSession(PerspectiveGroupSessionStore& groups,
                                                  const KestrinCore::Uuid& perspectiveId);

  // The records of a restored workspace, in saved order: each one's copy replaces what its key
  // held. Records of the deleted-notes and templates sections are skipped.
  void RestoreViewSessions(const std::vector<ViewSessionInfo>& infos);
  void RestoreOutlineSessions(const std::vector<OutlineSessionInfo>& infos);
  void RestorePerspectiveGroupSessions(const std::vector<PerspectiveGroupSessionInfo>& infos);
  // An imported section's view and outline state: copies replace what the section had.
  void ReplaceSectionSessions(const KestrinCore::Uuid& notebookId,
                              const KestrinCore::Uuid& sectionId, const ViewSession& view,
                              const OutlineSession& outline);

  // Deep copies of everything the source holds, replacing what the same keys held here (a
  // cloned window starts with its source's interface state).
  void CopyFrom(const WindowSessionStores& source);

  SessionStore<ViewSession>& GetViewSessions() { return viewSessions_; }
  SessionStore<OutlineSession>& GetOutlineSessions() { return outlineSessions_; }
  SessionStore<PerspectiveGroupSessionStore>& GetGroupSessionStores() {
    return groupSessionStores_;
  }

 private:
  SessionStore<ViewSession> viewSessions_;
  SessionStore<OutlineSession> outlineSessions_;
  SessionStore<PerspectiveGroupSessionStore> groupSessionStores_;
};

// The deleted-notes and templates sections keep no restored interface state.
bool IsRestorableSection(const KestrinCore::Uuid& sectionId);

}  // namespace Kestrin
