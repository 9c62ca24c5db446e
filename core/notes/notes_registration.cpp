#include "notes/notes_registration.h"

#include <memory>

#include "notes/note_mapper.h"
#include "storage/subsystem_registry.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {

void RegisterNotes(SubsystemRegistry& registry) {
  RepositorySlots& repositories = registry.Repositories();
  if (!repositories.attributes) return;
  auto mapper = std::make_unique<NoteMapper>(
      registry.GetSession(), registry.GetUnitOfWork(), &registry.GetEntityManager(),
      repositories.attributes.get(), repositories.resources.get(), repositories.tags.get());
  mapper->SetFilterQueries(&registry.Services().noteFilterQueries);
  registry.GetUnitOfWork().SetMapper(std::move(mapper));
}

}  // namespace KestrinCore
