// One transaction per open notebook, for an action over notes of several notebooks. It commits
// and rolls back only the transactions it began itself: another caller's open work in the same
// notebook is left to that caller. Left without a commit, it rolls back what it began.
#pragma once

#include <QString>
#include <vector>

#include "sessions/core_session.h"

namespace Kestrin {

class OpenCoreSessions;

class MassTransaction {
 public:
  // Borrowed; begins nothing yet.
  explicit MassTransaction(OpenCoreSessions* openSessions) : openSessions_(openSessions) {}
  // Never throws.
  ~MassTransaction();
  MassTransaction(const MassTransaction&) = delete;
  MassTransaction& operator=(const MassTransaction&) = delete;

  // Begins a transaction in the open notebook of that file unless one is open there already; a
  // file of no open notebook is ignored.
  void Begin(const QString& fileName);
  // In the order of the open notebooks. When one fails, the others not committed yet are
  // rolled back and the CommitException names the notebook's file.
  void Commit();
  void Rollback();

 private:
  OpenCoreSessions* openSessions_;
  std::vector<SessionId> begun_;
};

}  // namespace Kestrin
