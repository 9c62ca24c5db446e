/*
 * Carries out the perspective operations of a notebook by asking the perspective mapper for
 * places, titles and lists and by handing adds, removals and changes to the entity manager. The
 * object is also the listener of the perspectives it holds: once added, a perspective reports its
 * changes back here, where they become pending updates and domain events. Position queries run
 * against the rows, so pending changes are flushed before the mapper is used. Each public call
 * does its work inside GuardInterface, null checks included.
 */
#include "perspectives/perspective_repository_impl.h"

#include <Poco/Exception.h>

#include "api/domain_events.h"
#include "api/entity_manager.h"
#include "api/unit_of_work.h"
#include "base/boundary_guard.h"
#include "base/implementation_of.h"
#include "perspectives/perspective_impl.h"
#include "perspectives/perspective_mapper.h"
#include "storage/repository_steps.h"

namespace KestrinCore {
namespace {

PerspectiveImpl& ImplOf(Perspective* perspective) {
  return ImplementationOf<PerspectiveImpl>(perspective, "perspective");
}

}  // namespace

// The flush matters beyond freshness: the mapper's lists leave out perspectives with pending
// changes, so without it a perspective just renamed would be missing from the result. The
// reference cast throws std::bad_cast if another kind of mapper is registered.
PerspectiveMapper& PerspectiveRepositoryImpl::QueryMapper() {
  return dynamic_cast<PerspectiveMapper&>(
      MapperAfterFlush(*entityManager_, EntityType::Perspective));
}

// The new place is one behind the highest stored one: 1 in an empty section, 5 behind places 1 to
// 4. Two adds in a row get different places because the query for the second first writes the
// first.
void PerspectiveRepositoryImpl::Add(Perspective* perspective) {
  GuardInterface("PerspectiveRepository::Add", [&] {
    if (perspective == nullptr) throw Poco::NullPointerException("no perspective to add");
    PerspectiveImpl& impl = ImplOf(perspective);
    // The place is taken before the listener is set: adding raises event 21 only.
    impl.SetNewPosition(QueryMapper().GetMaxPosition(perspective->GetSectionId()) + 1);
    impl.SetEventListener(this);
    AddEntity(*entityManager_, impl, this, DomainEventKind::PerspectiveAdded);
  });
}

void PerspectiveRepositoryImpl::Remove(Perspective* perspective) {
  GuardInterface("PerspectiveRepository::Remove", [&] {
    if (perspective == nullptr) throw Poco::NullPointerException("no perspective to remove");
    // Detached before the removal is registered, so that a change made later through a kept
    // pointer cannot register the perspective as changed again.
    perspective->SetEventListener(nullptr);
    RemoveEntity(*entityManager_, *perspective, DomainEventKind::PerspectiveRemoved);
  });
}

// Asks the entity manager by id instead of running a mapper query, so nothing is flushed. A null
// result passes through the cast as null.
Perspective* PerspectiveRepositoryImpl::FindById(const Uuid& id) {
  return GuardInterface("PerspectiveRepository::FindById", [&] {
    return dynamic_cast<Perspective*>(entityManager_->FindEntity(id, EntityType::Perspective));
  });
}

// The list is new and the caller destroys it; the perspectives in it stay with their owner.
DestroyableList<Perspective*>* PerspectiveRepositoryImpl::FindAll() {
  return GuardInterface("PerspectiveRepository::FindAll", [&] { return QueryMapper().FindAll(); });
}

DestroyableList<Perspective*>* PerspectiveRepositoryImpl::FindBySection(const Uuid& sectionId) {
  return GuardInterface("PerspectiveRepository::FindBySection",
                        [&] { return QueryMapper().FindBySection(sectionId); });
}

DestroyableList<Perspective*>* PerspectiveRepositoryImpl::FindByOrigin(int32_t origin) {
  return GuardInterface("PerspectiveRepository::FindByOrigin",
                        [&] { return QueryMapper().FindByOrigin(origin); });
}

DestroyableList<Perspective*>* PerspectiveRepositoryImpl::FindTemplatePerspectives() {
  return GuardInterface("PerspectiveRepository::FindTemplatePerspectives",
                        [&] { return QueryMapper().FindTemplatePerspectives(); });
}

int32_t PerspectiveRepositoryImpl::CountBySection(const Uuid& sectionId) {
  return GuardInterface("PerspectiveRepository::CountBySection",
                        [&] { return QueryMapper().CountBySection(sectionId); });
}

int32_t PerspectiveRepositoryImpl::CountByOrigin(int32_t origin) {
  return GuardInterface("PerspectiveRepository::CountByOrigin",
                        [&] { return QueryMapper().CountByOrigin(origin); });
}

String* PerspectiveRepositoryImpl::MakeUniqueTitle(const String& title, const Uuid& sectionId) {
  return GuardInterface("PerspectiveRepository::MakeUniqueTitle", [&] {
    // Fetched once, so the flush runs once however many candidate titles the predicate is asked
    // about.
    PerspectiveMapper& mapper = QueryMapper();
    return MakeUniqueTitleWith(
        title, [&](const String& text) { return mapper.IsTitleUnique(text, sectionId); });
  });
}

int32_t PerspectiveRepositoryImpl::GetPosition(const Uuid& perspectiveId) {
  return GuardInterface("PerspectiveRepository::GetPosition", [&] {
    return static_cast<int32_t>(QueryMapper().GetPosition(perspectiveId));
  });
}

// Listeners get the id and the entity manager, not a pointer to the perspective.
void PerspectiveRepositoryImpl::Raise(DomainEventKind kind, const Perspective& perspective) {
  entityManager_->GetDomainEvents()->Post(
      kind, CreateEntityDomainEventArgs(perspective.GetId(), entityManager_));
}

void PerspectiveRepositoryImpl::PlaceAt(Perspective* perspective, uint32_t position) {
  // A stored perspective becomes changed here (event 22) before it is moved (event 23).
  ImplOf(perspective).SetNewPosition(position);
  Raise(DomainEventKind::PerspectiveMoved, *perspective);
}

// Behind place 4 means asking for place 5. An otherId without a stored perspective reads as 0 and
// so asks for place 1.
void PerspectiveRepositoryImpl::MoveAfter(Perspective* perspective, const Uuid& otherId) {
  GuardInterface("PerspectiveRepository::MoveAfter", [&] {
    if (perspective == nullptr) throw Poco::NullPointerException("no perspective to move");
    PlaceAt(perspective, QueryMapper().GetPosition(otherId) + 1);
  });
}

// Asks for the very place the other one holds; storing the perspective then moves that one and
// those behind it.
void PerspectiveRepositoryImpl::MoveBefore(Perspective* perspective, const Uuid& otherId) {
  GuardInterface("PerspectiveRepository::MoveBefore", [&] {
    if (perspective == nullptr) throw Poco::NullPointerException("no perspective to move");
    PlaceAt(perspective, QueryMapper().GetPosition(otherId));
  });
}

// Registers the pending update; the two callbacks below raise an event and store nothing
// themselves.
void PerspectiveRepositoryImpl::OnPropertyChanged(Entity* entity) {
  GuardInterface("PerspectiveRepository::OnPropertyChanged", [&] {
    if (entity != nullptr)
      RegisterChangedEntity(*entityManager_, *entity, DomainEventKind::PerspectiveChanged);
  });
}

void PerspectiveRepositoryImpl::OnPerspectiveChanged(Perspective* perspective) {
  GuardInterface("PerspectiveRepository::OnPerspectiveChanged", [&] {
    if (perspective == nullptr) return;
    Raise(DomainEventKind::PerspectiveViewChanged, *perspective);
  });
}

void PerspectiveRepositoryImpl::OnPerspectiveAttributesChanged(Perspective* perspective) {
  GuardInterface("PerspectiveRepository::OnPerspectiveAttributesChanged", [&] {
    if (perspective == nullptr) return;
    Raise(DomainEventKind::PerspectiveAttributesChanged, *perspective);
  });
}

}  // namespace KestrinCore
