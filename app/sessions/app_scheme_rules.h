// The rules of the program's origin that need an open notebook or the settings (see
// startup/app_scheme_handler.h for the addresses): the editor content style sheet of the
// page's notebook, link hints, note-title suggestions and resource bytes. Installed at start
// over the open-notebook list; they run on the UI thread.
#pragma once

#include "startup/app_scheme_handler.h"

namespace KestrinCore {
class EntityManager;
}  // namespace KestrinCore

namespace Kestrin {

class OpenCoreSessions;

inline constexpr int kAutoCompleteLinkLimit = 10;
inline constexpr int kAutoCompleteTitleLength = 128;

class NotebookAppRequestRules : public AppRequestRules {
 public:
  // The list is borrowed and must outlive the rules.
  explicit NotebookAppRequestRules(OpenCoreSessions* sessions) : sessions_(sessions) {}

  MemoryStreamPtr OpenBody(const AppRequest& request) override;

 private:
  // Null without a session id or when no session has it.
  KestrinCore::EntityManager* GetEntityManager(const AppRequest& request) const;
  MemoryStreamPtr CreateLinkHint(const AppRequest& request) const;
  MemoryStreamPtr CreateAutoCompleteLinks(const AppRequest& request) const;

  OpenCoreSessions* sessions_;
};

}  // namespace Kestrin
