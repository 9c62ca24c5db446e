#include "info/attributes/attributes_registration.h"

#include "info/attributes/state_images_dialog.h"
#include "options/options_choosers.h"

namespace Kestrin {

void RegisterInfoAttributes(ProgramRegistry& registry) {
  registry.AddStartUp([] { SetStateImageChooser(ChooseStateyInDialog); });
  registry.AddShutDown([] { SetStateImageChooser(nullptr); });
}

}  // namespace Kestrin
