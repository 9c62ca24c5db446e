/*
 * Picks the template by reading the option afresh at each call, so a changed setting counts from
 * the next call on.
 */
#include "sessions/note_template_choice.h"

#include "api/outline.h"
#include "sessions/core_lookups.h"
#include "sessions/notebook_opening.h"
#include "settings/options.h"

namespace Kestrin {

const KestrinCore::Uuid& ChooseNoteTemplateId(KestrinCore::EntityManager& manager,
                                              const KestrinCore::Uuid& sectionId) {
  const Options* options = GetOptions();
  if (options && !options->importUsesDefaultTemplate) return GetDefaultNoteTemplateId();
  // The outline is dereferenced directly, so sectionId must name a section that has one.
  return GetOutlineDefaultTemplateId(*manager.GetOutline(sectionId));
}

}  // namespace Kestrin
