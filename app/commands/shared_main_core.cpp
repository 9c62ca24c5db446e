#include "commands/shared_main_core.h"

#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/window_roles.h"

namespace Kestrin {
namespace {

SharedMainCore* theCore = nullptr;

}  // namespace

SharedMainCore* GetSharedMainCore() { return theCore; }

QObject* GetSharedMainForm() { return theCore != nullptr ? theCore->GetForm() : nullptr; }

CommandContainer* SharedMainCore::GetActiveCommandContainer() const {
  MainWindowRole* window = RoleOf<MainWindowRole>(GetActiveMainForm());
  if (window == nullptr) return nullptr;
  if (Window* own = window->GetWindow()) return own;
  return dynamic_cast<CommandContainer*>(window);
}

SharedMainCore::SharedMainCore() : forms_(std::make_unique<MainFormCollectionImpl>()) {
  theCore = this;
}

// Only the registered object clears the place: a newer one may have taken it.
SharedMainCore::~SharedMainCore() {
  if (theCore == this) theCore = nullptr;
}

}  // namespace Kestrin
