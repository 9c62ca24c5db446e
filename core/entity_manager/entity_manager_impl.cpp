/*
 * Opens a notebook file and then runs its transactions, tying the storage, a unit of work holding
 * loaded entities and pending changes, a queue of domain events, and the services that subsystems
 * put into shared slots. The constructor registers the subsystems, brings the schema up to date,
 * fills in built-in content and commits it all as one outer transaction; CreateEntityManager turns
 * the known ways this can fail into error codes. Transaction scopes nest: Commit writes the unit
 * of work's changes, delivers queued events when the outermost scope closes, then commits the
 * storage. Failures meet in Fail, which keeps the first code in state_, so enclosing scopes fail
 * too until the storage transaction has ended.
 */
#include "entity_manager/entity_manager_impl.h"

#include <Poco/Data/DataException.h>
#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Exception.h>

#include "api/notebook.h"
#include "attributes/attributes_registration.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "base/fallible_impl.h"
#include "criteria/criteria_registration.h"
#include "entity_manager/entity_randomizer.h"
#include "entity_manager/import_service_impl.h"
#include "forms/forms_registration.h"
#include "notes/notes_registration.h"
#include "perspectives/perspectives_registration.h"
#include "resources/resources_registration.h"
#include "revisions/revision_service_impl.h"
#include "revisions/revisions_registration.h"
#include "search/search_registration.h"
#include "sections/notebook_service_impl.h"
#include "sections/sections_registration.h"
#include "sql/database_constants.h"
#include "storage/lost_connection.h"
#include "styles/styles_registration.h"
#include "tags/tags_registration.h"

namespace KestrinCore {
namespace {

constexpr const char* kInnerScopeAbandoned = "an inner transaction scope was abandoned";
constexpr const char* kRollbackFailed = "; rollback failed: ";

// Picks the most telling text an exception offers. For a Poco exception, what() gives just the
// class name, so displayText(), which adds the message, is tried first. A KestrinCoreException
// with an empty text falls through to what().
std::string TextOf(const std::exception& e) {
  if (const auto* poco = dynamic_cast<const Poco::Exception*>(&e)) return poco->displayText();
  if (const auto* own = dynamic_cast<const KestrinCoreException*>(&e)) {
    if (!own->GetText().empty()) return own->GetText();
  }
  return e.what();
}

}  // namespace

// Initialization follows the order of the members in the class, so storage_ is already set when
// the unit of work takes its pointer. It must come from storage_.get(), since the parameter is
// null once moved from.
EntityManagerImpl::EntityManagerImpl(std::unique_ptr<NotebookStorage> storage,
                                     EntityManagerProfile profile)
    : limits_(EntityLimitsForProfile(profile)),
      storage_(std::move(storage)),
      unitOfWork_(std::make_unique<UnitOfWorkImpl>(storage_.get())),
      noteLocksCache_(std::make_unique<PocoNoteLocksCache>(kNoteLockCacheExpiryMs)) {
  // The destructor removes this object for the same three events, so the two lists must change
  // together.
  for (UnitOfWorkEvent event : {UnitOfWorkEvent::TransactionBegun, UnitOfWorkEvent::ChangesWritten,
                                UnitOfWorkEvent::Committed}) {
    unitOfWork_->AddListener(event, this);
  }

  // Registration fills the service slots that the next steps read: InstallCopyServices looks up
  // the notebook service, and the cache below wraps the note service. With that slot null,
  // GetNoteService answers null.
  RegisterSubsystems();
  InstallCopyServices();
  // The note service is handed out behind its cache.
  if (services_.notes) {
    cachedNoteService_ =
        std::make_unique<CachedNoteService>(services_.notes.get(), noteLocksCache_.get());
  }

  // Comes before the schema is created or upgraded, so a check that throws ends the opening before
  // either happens.
  storage_->CheckConsistency();
  SchemaUpdate update;
  if (storage_->GetFileFormatVersion() == FileFormatVersion(0, 0)) {
    // Another process may be creating the same file: wait for its commit, then find it made.
    storage_->BeginWriteTransaction();
    update = storage_->CreateOrUpgradeSchema();
  } else {
    // An upgrade commits each of its steps on its own, outside our transaction.
    update = storage_->CreateOrUpgradeSchema();
    storage_->BeginTransaction();
  }
  // The transaction begun in either branch above stays open until the Commit below. The Flush
  // calls made inside these helpers are inner scopes: their results can be ignored because a
  // failure stays in state_ and comes back from that final Commit.
  CreateDefaultContent(update.outcome);
  if (update.outcome != SchemaOutcome::Created) {
    RunFollowUps(update);
    // With the follow-ups' changes, so a repair that failed is asked for again.
    if (!update.repairs.empty()) storage_->RecordRepairs(update);
  }
  const ErrorCode result = Commit();
  if (result != ErrorCode::Success) throw CommitFailedException(result);
  // Taken after our own commit, as the baselines for RefreshIfChangedElsewhere; taken earlier, the
  // opening's own writes could look like somebody else's change.
  dataVersion_ = storage_->GetDataVersion();
  if (auto* revisions = dynamic_cast<RevisionServiceImpl*>(services_.revisions.get())) {
    revisions->SetLastRevisionId(revisions->GetLastRevisionId());
  }
}

EntityManagerImpl::~EntityManagerImpl() {
  // The index rows left for later go with the notebook's close; one that cannot be written is
  // indexed when the file opens next, as its mark says.
  if (services_.index) {
    // An exception that left a destructor would terminate the program, so a failure here is logged
    // and the close goes on.
    try {
      services_.index->IndexPendingNotes();
    } catch (...) {
      LogCurrentException("Writing the index rows left for later as the notebook closes");
    }
  }
  for (UnitOfWorkEvent event : {UnitOfWorkEvent::TransactionBegun, UnitOfWorkEvent::ChangesWritten,
                                UnitOfWorkEvent::Committed}) {
    unitOfWork_->RemoveListener(event, this);
  }
  // Empties the unit of work while the repositories and services still exist, since members are
  // destroyed after this body has run.
  unitOfWork_->Clear();
}

void EntityManagerImpl::RegisterSubsystems() {
  Poco::Data::Session* session = storage_->GetSession();
  // Without a session registry_ stays null and the slots stay empty; the methods that use the
  // registry test for that.
  if (session == nullptr) return;
  registry_ = std::make_unique<SubsystemRegistry>(*session, *unitOfWork_, *this, domainEvents_,
                                                  limits_, repositories_, services_);
  // Bottom up: each subsystem finds the slots of those below it filled.
  RegisterAttributes(*registry_);
  RegisterForms(*registry_);
  RegisterResources(*registry_);
  RegisterTags(*registry_);
  RegisterStyles(*registry_);
  RegisterRevisions(*registry_);
  RegisterNotes(*registry_);
  RegisterSections(*registry_);
  RegisterCriteria(*registry_);
  RegisterPerspectives(*registry_);
  RegisterSearch(*registry_);
}

void EntityManagerImpl::InstallCopyServices() {
  if (!registry_) return;
  services_.imports = std::make_unique<ImportServiceImpl>(this);
  services_.exports = std::make_unique<ExportServiceImpl>(this);
  if (auto* notebooks = dynamic_cast<NotebookServiceImpl*>(services_.notebook.get())) {
    // The callback captures this object, which owns the notebook service through services_.
    notebooks->SetRandomizer([this](Notebook& notebook) { RandomizeIds(notebook); });
  }
}

void EntityManagerImpl::RandomizeIds(Notebook& notebook) {
  // Flush has to come before ClearCache, so that the changes are written before the entities that
  // carry them are dropped.
  EntityRandomizer(this, this, unitOfWork_.get()).RandomizeNotebook(&notebook);
  // The rewritten markup goes with the caller's transaction (a failure here fails its commit).
  // The entities loaded before still carry their old ids: dropping them all makes the next
  // lookup read the new ones.
  Flush();
  ClearCache();
  noteLocksCache_->Clear();
}

// Builds the list by outcome, then looks up each name in the registry. UpToDate gives 1 call,
// Created gives 9 (the notebook row, attributes, five defaults for a new file, formatting rules,
// perspectives), and an upgrade gives 5, with the note template values in place of those five
// defaults. The names are lookup keys, so they must match what the subsystems register.
std::vector<DefaultContentCall> EntityManagerImpl::DefaultContentCalls(SchemaOutcome outcome) {
  // Each subsystem's call gets its function when that subsystem is part of the library. The
  // notebook row comes first: everything else hangs off the notebook's id, so it is found (or
  // made) on every opening.
  std::vector<DefaultContentCall> calls{{"LoadNotebookRow", {}}};
  if (outcome != SchemaOutcome::UpToDate) {
    calls.push_back({"CreateMissingAttributes", {}});
    if (outcome == SchemaOutcome::Created) {
      calls.push_back({"CreateMissingDefaultSectionGroups", {}});
      calls.push_back({"CreateMissingDefaultSections", {}});
      calls.push_back({"CreateMissingDefaultFormTemplates", {}});
      calls.push_back({"CreateMissingDefaultNoteTemplates", {}});
      calls.push_back({"CreateMissingDefaultTextStyles", {}});
    } else {
      calls.push_back({"AddMissingDefaultNoteTemplateValues", {}});
    }
    calls.push_back({"CreateMissingDefaultFormattingRules", {}});
    calls.push_back({"CreateMissingDefaultPerspectives", {}});
  }
  if (registry_) {
    for (DefaultContentCall& call : calls) {
      if (const SubsystemRegistry::Step* step = registry_->FindDefaultContent(call.name)) {
        call.run = *step;
      }
    }
  }
  return calls;
}

void EntityManagerImpl::CreateDefaultContent(SchemaOutcome outcome) {
  for (const DefaultContentCall& call : DefaultContentCalls(outcome)) {
    if (!call.run) continue;
    call.run();
    // Each call sees the rows of the previous ones, and starts from an empty cache.
    Flush();
    ClearCache();
  }
}

// Runs the steps in the order the schema update lists its follow-ups, writing after each step so
// that the next one can read its rows. A follow-up for which nothing is registered is passed over.
void EntityManagerImpl::RunFollowUps(const SchemaUpdate& update) {
  if (!registry_) return;
  for (SchemaFollowUp followUp : update.followUps) {
    const std::vector<SubsystemRegistry::Step>* steps = registry_->FindFollowUps(followUp);
    if (steps == nullptr) continue;
    for (const SubsystemRegistry::Step& step : *steps) {
      step();
      Flush();
    }
  }
}

bool EntityManagerImpl::IsFileFormatSupported() {
  return GetFileFormatState() == FileFormatState::Supported;
}

// An Unreadable file counts as unsupported here, which makes Commit refuse to write when the
// connection is lost.
bool EntityManagerImpl::IsFileFormatUnsupported() {
  return GetFileFormatState() != FileFormatState::Supported;
}

// Compares the major number alone: a file whose major equals the supported maximum is accepted
// whatever its minor. A lost connection is answered as Unreadable instead of raising an exception.
FileFormatState EntityManagerImpl::GetFileFormatState() {
  return GuardInterface("EntityManager::GetFileFormatState", [&]() -> FileFormatState {
    return OrWhenConnectionLost(
        "EntityManager::GetFileFormatState",
        [&] {
          const FileFormatVersion version = storage_->GetFileFormatVersion();
          return version.major <= DatabaseConstants::MaxSupportedSchemaMajorVersion
                     ? FileFormatState::Supported
                     : FileFormatState::Unsupported;
        },
        [] { return FileFormatState::Unreadable; });
  });
}

bool EntityManagerImpl::Reconnect() {
  return GuardInterface("EntityManager::Reconnect", [&]() -> bool {
    // True here means that the file can be read, even if its format is too new; the storage
    // reconnects just for an unreadable one.
    if (GetFileFormatState() != FileFormatState::Unreadable) return true;
    return storage_->Reconnect();
  });
}

bool EntityManagerImpl::ReattachReturnedFile() {
  return GuardInterface("EntityManager::ReattachReturnedFile",
                        [&]() -> bool { return storage_->ReattachReturnedFile(); });
}

bool EntityManagerImpl::RefreshIfChangedElsewhere() {
  return GuardInterface("EntityManager::RefreshIfChangedElsewhere", [&]() -> bool {
    uint32_t version = 0;
    try {
      version = storage_->GetDataVersion();
    } catch (const Poco::Data::SQLite::CantOpenDBFileException&) {
      // An unfinished write on a disk turned read-only keeps the file from being read until it
      // can be written: nobody else changed it meanwhile. The next look asks again.
      return false;
    }
    if (version <= dataVersion_) return false;
    // Stored before the revisions are compared, so one version is judged once. With 5 stored and 7
    // read, dataVersion_ becomes 7; if the newest revision is 40 and 40 is known, the answer is
    // false, and with 42 it is true and 42 becomes the known one. A second call that still reads 7
    // stops at the test above. When the file cannot be opened, the 5 is kept for the next look.
    dataVersion_ = version;
    // Another connection changed the notebook when it stored a revision newer than the one
    // this service knows; without a revision service, any commit of another one counts.
    auto* revisions = dynamic_cast<RevisionServiceImpl*>(services_.revisions.get());
    if (revisions == nullptr) return true;
    const uint64_t newest = revisions->GetLastRevisionId();
    if (newest <= revisions->GetLastKnownRevisionId()) return false;
    revisions->SetLastRevisionId(newest);
    return true;
  });
}

// With no transaction open this is a complete one. Inside another it writes the pending changes,
// while the domain events and the final database commit wait for the outermost scope.
ErrorCode EntityManagerImpl::Flush() {
  BeginTransaction();
  return Commit();
}

void EntityManagerImpl::BeginTransaction() {
  return GuardInterface("EntityManager::BeginTransaction", [&] { storage_->BeginTransaction(); });
}

bool EntityManagerImpl::IsTransaction() const { return storage_->IsTransaction(); }

// Reads the code before resetting it, and resets it just when no scope is left open. If the inner
// of two scopes fails with OperationFailed, the code survives, so the outer Commit fails with it
// as well; once that has ended the transaction, the next one starts from Success.
ErrorCode EntityManagerImpl::EndOfTransactionResult() {
  const ErrorCode result = state_;
  if (!storage_->IsTransaction()) state_ = ErrorCode::Success;
  return result;
}

// Closes one scope and reports failure by code, not by exception. A transaction already marked as
// failed skips the writing and goes straight to Fail.
ErrorCode EntityManagerImpl::Commit() {
  try {
    if (state_ == ErrorCode::Success) {
      // Caught below and turned into OperationFailed, before the unit of work has written
      // anything.
      if (IsFileFormatUnsupported()) throw KestrinCoreException();
      unitOfWork_->Commit();
      // Listeners hear the changes before the final database commit, so an exception of
      // theirs can still fail it.
      if (state_ == ErrorCode::Success && storage_->NextCommitWillEndTransaction()) {
        domainEvents_.Deliver();
      }
    }
    // Listeners can also have abandoned a nested scope during delivery. The empty text is never
    // stored, since Fail keeps the text of the first failure.
    if (state_ != ErrorCode::Success) return Fail(state_, std::string());
    storage_->CommitTransaction();
    // The two out-of-memory handlers must stay ahead of the std::exception one, which would
    // otherwise take them and report OperationFailed.
    return EndOfTransactionResult();
  } catch (const Poco::Data::SQLite::NoMemoryException& e) {
    return Fail(ErrorCode::OutOfMemory, TextOf(e));
  } catch (const OutOfMemoryException& e) {
    return Fail(ErrorCode::OutOfMemory, TextOf(e));
  } catch (const std::exception& e) {
    return Fail(ErrorCode::OperationFailed, TextOf(e));
  } catch (...) {
    return Fail(ErrorCode::OperationFailed, "unknown exception");
  }
}

ErrorCode EntityManagerImpl::Fail(ErrorCode code, const std::string& text) {
  unitOfWork_->DiscardChanges();
  domainEvents_.DiscardPending();
  // Later failures in the same transaction keep the first code and text, which name the cause and
  // not its consequences.
  if (state_ == ErrorCode::Success) {
    state_ = code;
    lastErrorText_ = std::make_unique<StringImpl>(text);
  }
  try {
    storage_->AbandonTransaction();
  } catch (const std::exception& e) {
    // A failing rollback extends the text and leaves the code alone: "disk full" becomes "disk
    // full; rollback failed: " followed by the second exception's text.
    const std::string previous = lastErrorText_ ? lastErrorText_->Text() : std::string();
    lastErrorText_ = std::make_unique<StringImpl>(previous + kRollbackFailed + TextOf(e));
  }
  return EndOfTransactionResult();
}

// An inner scope cannot undo its part alone, so it marks the whole transaction as failed and the
// enclosing Commit then reports TransactionAbandoned, unless an earlier failure set the code. The
// outermost scope, or a call with no transaction open, goes to Rollback, which leaves no failure
// behind.
void EntityManagerImpl::AbandonTransaction() {
  if (!storage_->IsTransaction() || storage_->NextCommitWillEndTransaction()) {
    Rollback();
  } else {
    Fail(ErrorCode::TransactionAbandoned, kInnerScopeAbandoned);
  }
}

void EntityManagerImpl::Rollback() {
  return GuardInterface("EntityManager::Rollback", [&] {
    // Reset even when no transaction is open, so a code left from a failure cannot block the next
    // Commit.
    state_ = ErrorCode::Success;
    if (!storage_->IsTransaction()) return;
    storage_->RollbackTransaction();
    unitOfWork_->DiscardChanges();
    domainEvents_.DiscardPending();
  });
}

void EntityManagerImpl::ClearCache() {
  return GuardInterface("EntityManager::ClearCache", [&] { unitOfWork_->Clear(); });
}

// Asks the unit of work first, so an entity already loaded is returned as the same object, without
// a query. Null answers both a null id and a lost connection.
Entity* EntityManagerImpl::FindEntity(const Uuid& id, EntityType type) {
  return GuardInterface("EntityManager::FindEntity", [&]() -> Entity* {
    if (id.IsNull()) return nullptr;
    if (Entity* loaded = unitOfWork_->FindLoaded(id, type)) return loaded;
    return OrWhenConnectionLost(
        "EntityManager::FindEntity", [&] { return unitOfWork_->GetMapper(type)->Find(id); },
        []() -> Entity* { return nullptr; });
  });
}

Notebook* EntityManagerImpl::GetNotebook() {
  return GuardInterface("EntityManager::GetNotebook", [&]() -> Notebook* {
    if (notebookId_ == nullptr) return nullptr;
    auto* notebook = dynamic_cast<Notebook*>(FindEntity(*notebookId_, EntityType::Notebook));
    // Set on each call, because after ClearCache the lookup may yield a new object without a
    // listener. Through it, changes to the notebook reach OnPropertyChanged. A null notebook fails
    // the cast and is returned as null.
    if (auto* setter = dynamic_cast<PropertyChangedEventListenerSetter*>(notebook)) {
      setter->SetPropertyChangedEventListener(this);
    }
    return notebook;
  });
}

Outline* EntityManagerImpl::GetOutline(const Uuid& sectionId) {
  // Without the note subsystem an outline could create nothing.
  if (!repositories_.notes) return nullptr;
  // Indexing inserts an empty slot for a new id, and the reference lets the next line fill it in
  // place. The map keeps ownership, so later calls for that section return the same pointer.
  std::unique_ptr<OutlineImpl>& outline = outlines_[UuidToStdString(sectionId)];
  if (!outline) outline = std::make_unique<OutlineImpl>(this, sectionId);
  return outline.get();
}

// The text outlasts the transaction: neither a successful commit nor Rollback clears it. The
// reference holds until the next failure replaces the string; the shared empty one is never
// deleted, so it stays valid even during program exit.
const String& EntityManagerImpl::GetLastErrorText() const {
  static const StringImpl* const empty = new StringImpl();
  return lastErrorText_ ? *lastErrorText_ : *empty;
}

void EntityManagerImpl::SetNotebookId(const Uuid& id) {
  // Replaces the stored id object, so a pointer obtained earlier from GetNotebookId no longer
  // holds.
  notebookId_ = std::make_unique<PocoUuid>(id);
}

void EntityManagerImpl::ChangeOutlineId(const Uuid& oldId, const Uuid& newId) {
  auto found = outlines_.find(UuidToStdString(oldId));
  if (found == outlines_.end()) return;
  // Moved out before erase, which would destroy it. The same object goes back under the new key,
  // so pointers that callers hold stay valid; an outline already stored under the new id is
  // destroyed. An outline never requested needs no change, as GetOutline makes it from the new id.
  std::unique_ptr<OutlineImpl> outline = std::move(found->second);
  outlines_.erase(found);
  outline->SetSectionId(newId);
  outlines_[UuidToStdString(newId)] = std::move(outline);
}

// Marks the notebook as changed so that the next Commit writes it, and queues an event that waits
// for the outermost commit. Entities of other types are ignored.
void EntityManagerImpl::OnPropertyChanged(Entity* entity) {
  if (entity == nullptr || entity->GetEntityType() != EntityType::Notebook) return;
  unitOfWork_->RegisterDirty(entity);
  domainEvents_.Post(DomainEventKind::NotebookChanged,
                     new EntityDomainEventArgs(entity->GetId(), this));
}

// The subscribed events need no work here; a value outside these three is rejected with an
// exception.
void EntityManagerImpl::OnUnitOfWorkEvent(UnitOfWorkEvent event) {
  switch (event) {
    case UnitOfWorkEvent::TransactionBegun:
    case UnitOfWorkEvent::ChangesWritten:
    case UnitOfWorkEvent::Committed:
      return;
    default:
      throw InvalidArgumentException();
  }
}

// If the constructor throws, the destructor body does not run, but the members already built are
// destroyed, the storage among them.
Fallible<EntityManager>* CreateEntityManager(std::unique_ptr<NotebookStorage> storage,
                                             EntityManagerProfile profile) {
  try {
    return new FallibleImpl<EntityManager>(new EntityManagerImpl(std::move(storage), profile));
  } catch (const InvalidDatabaseException&) {
    return new FallibleImpl<EntityManager>(ErrorCode::InvalidDatabase);
  } catch (const Poco::Data::SQLite::CorruptImageException&) {
    // A damaged page that the opening read.
    LogCurrentException("CreateEntityManager");
    return new FallibleImpl<EntityManager>(ErrorCode::InvalidDatabase);
  } catch (const UnsupportedLegacyFileFormatException&) {
    return new FallibleImpl<EntityManager>(ErrorCode::UnsupportedLegacyFileFormat);
  } catch (const UnsupportedFutureFileFormatException&) {
    return new FallibleImpl<EntityManager>(ErrorCode::UnsupportedFutureFileFormat);
  } catch (const CommitFailedException& e) {
    // Passes on the code of the opening's own Commit, such as OutOfMemory or OperationFailed.
    return new FallibleImpl<EntityManager>(e.GetErrorCode());
  }
}

}  // namespace KestrinCore
