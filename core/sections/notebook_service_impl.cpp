#include "sections/notebook_service_impl.h"

#include <Poco/Data/SQLite/SQLiteException.h>

#include "api/entity_manager.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"

namespace KestrinCore {

ErrorCode NotebookServiceImpl::GiveUp() {
  // The rows go back to their old ids; entities that the randomizer already re-keyed in memory
  // do not, which is why the caller must close the notebook after this answer.
  entityManager_->AbandonTransaction();
  return ErrorCode::ConstraintViolation;
}

ErrorCode NotebookServiceImpl::RandomizeNotebook(Notebook* notebook) try {
  const InterfaceScope interfaceScope;
  if (notebook == nullptr) return ErrorCode::InvalidArgument;
  if (!randomizer_) return ErrorCode::OperationFailed;
  entityManager_->BeginTransaction();
  try {
    randomizer_(*notebook);
  } catch (const Poco::Data::SQLite::ConstraintViolationException&) {
    return GiveUp();
  } catch (const ConstraintViolationException&) {
    return GiveUp();
  } catch (...) {
    // Other failures pass, but never with our transaction level left open.
    entityManager_->AbandonTransaction();
    throw;
  }
  return entityManager_->Commit();
} catch (...) {
  GuardInterfaceFailure("NotebookService::RandomizeNotebook");
}

}  // namespace KestrinCore
