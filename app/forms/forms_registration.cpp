#include "forms/forms_registration.h"

#include "forms/view_command_services_impl.h"
#include "forms/view_frame_placement.h"
#include "sessions/view.h"

namespace Kestrin {

void RegisterForms(ProgramRegistry& registry) {
  registry.AddStartUp(RegisterViewFrameFactory);
  registry.AddStartUp(InstallViewCommandServices);
  registry.AddShutDown([] { SetViewFrameFactory({}); });
  registry.AddShutDown(RemoveViewCommandServices);
}

}  // namespace Kestrin
