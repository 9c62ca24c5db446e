/*
 * Each add method has the outline create the note in its place and sends it through Fill, which
 * asks the note service for the default values and then for the template's.
 */
#include "notes/outline_builder_impl.h"

#include "api/entity_manager.h"
#include "api/note_service.h"
#include "api/outline.h"
#include "base/exceptions.h"

namespace KestrinCore {

// Gives back the same note in every case, without added values if there is no manager or note
// service. The note is in the outline by then, and an exception from a value step does not take it
// out.
Note* OutlineBuilderImpl::Fill(Note* note, const Uuid& templateId) {
  EntityManager* manager = outline_->GetEntityManager();
  NoteService* notes = manager ? manager->GetNoteService() : nullptr;
  if (notes == nullptr) return note;
  // Defaults first, so the template fills only what they left without a value.
  notes->ApplyDefaultValues(note);
  if (!templateId.IsNull()) notes->ApplyTemplate(note, templateId);
  return note;
}

Note* OutlineBuilderImpl::AddBefore(Note* reference, const Uuid& templateId) {
  return Fill(outline_->AddBefore(reference), templateId);
}

Note* OutlineBuilderImpl::AddAfter(Note* reference, const Uuid& templateId) {
  return Fill(outline_->AddAfter(reference), templateId);
}

Note* OutlineBuilderImpl::AddTopLevelNote(const Uuid& templateId) {
  return Fill(outline_->AddTopLevelNote(), templateId);
}

Note* OutlineBuilderImpl::AddFirstChild(Note* parent, const Uuid& templateId) {
  return Fill(outline_->AddFirstChild(parent), templateId);
}

Note* OutlineBuilderImpl::AddLastChild(Note* parent, const Uuid& templateId) {
  return Fill(outline_->AddLastChild(parent), templateId);
}

}  // namespace KestrinCore
