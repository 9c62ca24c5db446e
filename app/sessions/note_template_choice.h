// Which note template the notes made by an import get.
#pragma once

#include "api/entity_manager.h"
#include "api/uuid.h"

namespace Kestrin {

// The section's default note template while the setting "ImportUsesDefaultTemplate" is on (also
// before the settings exist), else the library's general default note template.
const KestrinCore::Uuid& ChooseNoteTemplateId(KestrinCore::EntityManager& manager,
                                              const KestrinCore::Uuid& sectionId);

}  // namespace Kestrin
