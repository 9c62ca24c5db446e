/*
 * Builds the revision service in one allocation with the two stores it borrows, all three working
 * on the registry's one session, and puts it in the registry's service slot.
 */
#include "revisions/revisions_registration.h"

#include <memory>

#include "revisions/revision_mapper.h"
#include "revisions/revision_service_impl.h"
#include "schema/config_repository.h"
#include "storage/subsystem_registry.h"

namespace KestrinCore {
namespace {

// Made before the service and freed after it.
struct RevisionStores {
  explicit RevisionStores(Poco::Data::Session& session)
      : mapper(std::make_unique<RevisionMapper>(session)),
        config(std::make_unique<ConfigRepository>(session)) {}
  std::unique_ptr<RevisionMapper> mapper;
  std::unique_ptr<ConfigRepository> config;
};

// The order of the bases matters: C++ constructs them left to right and destroys them in reverse.
// As members, the stores would not exist yet when RevisionServiceImpl's constructor receives their
// pointers.
class NotebookRevisionService : private RevisionStores, public RevisionServiceImpl {
 public:
  NotebookRevisionService(EntityManager* entityManager, Poco::Data::Session& session)
      : RevisionStores(session),
        RevisionServiceImpl(entityManager, mapper.get(), config.get(), session) {}
};

}  // namespace

void RegisterRevisions(SubsystemRegistry& registry) {
  registry.Services().revisions = std::make_unique<NotebookRevisionService>(
      &registry.GetEntityManager(), registry.GetSession());
}

}  // namespace KestrinCore
