/*
 * Puts the note classes into a notebook's registry: the mapper, the source of notes to index, the
 * repository, the note and outline services, and the steps for default templates and markup
 * passes. The attribute repository has to be in its slot beforehand, or nothing at all is
 * registered. The steps are handed over as closures that keep only the entity manager and ask it
 * for the note service or the templates outline when they run.
 */
#include "notes/notes_registration.h"

#include <memory>

#include "api/entity_manager.h"
#include "api/section.h"
#include "base/exceptions.h"
#include "notes/default_note_templates.h"
#include "notes/note_index_walk.h"
#include "notes/note_mapper.h"
#include "notes/note_markup_passes.h"
#include "notes/note_repository_impl.h"
#include "notes/note_service_impl.h"
#include "notes/outline_impl.h"
#include "notes/outline_service_impl.h"
#include "schema/system_sections.h"
#include "storage/subsystem_registry.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {

namespace {

// The markup work an upgrade asks for, run through the note service the entity manager hands
// out, as every later content change is.
template <class Pass>
SubsystemRegistry::Step MarkupPassOverAllNotes(EntityManager* entityManager, Pass pass) {
  // The service is looked up when the step runs, not when it is built. Without one the step ends
  // quietly and no note is changed.
  return [entityManager, pass] {
    NoteService* service = entityManager->GetNoteService();
    if (service == nullptr) return;
    NoteMarkupPasses passes(*entityManager, *service);
    (passes.*pass)();
  };
}

OutlineImpl& TemplatesOutline(EntityManager& entityManager) {
  // The cast gives null both for a missing outline and for one of another class; either way the
  // step fails with an exception.
  auto* outline = dynamic_cast<OutlineImpl*>(entityManager.GetOutline(TemplatesSectionId()));
  if (outline == nullptr) throw InvalidOperationException();
  return *outline;
}

}  // namespace

void RegisterNotes(SubsystemRegistry& registry) {
  RepositorySlots& repositories = registry.Repositories();
  if (!repositories.attributes) return;
  // Only the attribute slot is checked above. Resources and tags are passed as their slots stand
  // now, so a repository put there later would not reach this mapper.
  auto mapper = std::make_unique<NoteMapper>(
      registry.GetSession(), registry.GetUnitOfWork(), &registry.GetEntityManager(),
      repositories.attributes.get(), repositories.resources.get(), repositories.tags.get());
  mapper->SetFilterQueries(&registry.Services().noteFilterQueries);
  // Taken before the move: the unit of work gets the pointer, the mapper stays in place, and the
  // index source below still needs it.
  NoteMapper& noteMapper = *mapper;
  registry.GetUnitOfWork().SetMapper(std::move(mapper));
  EntityManager* entityManager = &registry.GetEntityManager();
  registry.Services().notesToIndex =
      std::make_unique<StoredNotesOfMapper>(registry.GetSession(), noteMapper, *entityManager,
                                            registry.GetUnitOfWork(), *repositories.attributes);
  // Kept as the concrete type to set the result factories; the slot then takes ownership.
  auto* notes = new NoteRepositoryImpl(entityManager);
  notes->SetResultFactories(&registry.Services().noteResults);
  repositories.notes.reset(notes);
  // Gets the same result factories as the repository, so both must find that registry member
  // alive.
  registry.Services().notes = std::make_unique<NoteServiceImpl>(
      entityManager, &registry.Services().noteCriteria, &registry.Services().noteResults);
  registry.Services().outlines = std::make_unique<OutlineServiceImpl>(entityManager);
  registry.SetDefaultContent("CreateMissingDefaultNoteTemplates", [entityManager] {
    CreateMissingDefaultNoteTemplates(TemplatesOutline(*entityManager));
  });
  registry.SetDefaultContent("AddMissingDefaultNoteTemplateValues", [entityManager] {
    AddMissingDefaultNoteTemplateValues(TemplatesOutline(*entityManager));
  });
  // Ties each markup pass to the schema follow-up that calls for it; nothing runs at this point.
  registry.AddFollowUp(
      SchemaFollowUp::FixLineHeights,
      MarkupPassOverAllNotes(entityManager, &NoteMarkupPasses::FixLineHeightsOfAllNotes));
  registry.AddFollowUp(
      SchemaFollowUp::ProcessLinkedNotes,
      MarkupPassOverAllNotes(entityManager, &NoteMarkupPasses::ProcessLinkedNotesOfAllNotes));
  registry.AddFollowUp(SchemaFollowUp::ProcessResourceReferences,
                       MarkupPassOverAllNotes(
                           entityManager, &NoteMarkupPasses::ProcessResourceReferencesOfAllNotes));
}

}  // namespace KestrinCore
