/*
 * Adapts the free dialog functions to the host interface of the View commands and adds that host
 * to the registry. The host keeps no state, so one shared instance is enough.
 */
#include "info/perspectives/perspectives_registration.h"

#include "info/perspectives/perspective_dialogs.h"
#include "views/view_command_services.h"

namespace Kestrin {
namespace {

class PerspectiveDialogsHostImpl final : public PerspectiveDialogsHost {
 public:
  void RunPerspectives(QWidget* owner, View& view,
                       const KestrinCore::Uuid& perspectiveId) override {
    ShowPerspectivesDialog(view, perspectiveId, owner);
  }
  bool RunColumns(QWidget* owner, View& view, SectionSession& section, TreeList& tree) override {
    return ShowColumnsDialog(view, section, tree, owner);
  }
  std::vector<AutoUuid> ChoosePerspectivesToCopy(QWidget* owner, View& view) override {
    // The qualification is needed: inside the class the bare name finds this method, whose
    // parameters come in the other order.
    return Kestrin::ChoosePerspectivesToCopy(view, owner);
  }
};

}  // namespace

void RegisterInfoPerspectives(ProgramRegistry& registry) {
  ViewCommandServices services;
  services.perspectiveDialogs = std::make_shared<PerspectiveDialogsHostImpl>();
  registry.Add(std::move(services));
}

}  // namespace Kestrin
