/*
 * Keeps one process-wide dialogs host: the setter takes ownership and destroys the previous host,
 * and the getter lends a pointer that is null until a host is set.
 */
#include "views/entity_dialog_services.h"

namespace Kestrin {
namespace {

std::unique_ptr<EntityDialogsHost>& Host() {
  static std::unique_ptr<EntityDialogsHost> host;
  return host;
}

}  // namespace

void SetEntityDialogsHost(std::unique_ptr<EntityDialogsHost> host) { Host() = std::move(host); }
EntityDialogsHost* GetEntityDialogsHost() { return Host().get(); }

}  // namespace Kestrin
