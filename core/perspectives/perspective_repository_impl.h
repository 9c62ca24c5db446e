// The notebook's perspectives: adds, removes, finds, counts and places them, and turns every
// change of a perspective into a pending update and the domain events 21 to 26. Every query
// but FindById writes the pending perspective changes first.
#pragma once

#include "api/domain_events.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"

namespace KestrinCore {

class EntityManager;
class PerspectiveMapper;

class PerspectiveRepositoryImpl : public PerspectiveRepository, public PerspectiveEventListener {
 public:
  // Not owned; the entity manager owns the repository.
  explicit PerspectiveRepositoryImpl(EntityManager* entityManager)
      : entityManager_(entityManager) {}

  void Destroy() override { delete this; }
  EntityManager* GetEntityManager() const override { return entityManager_; }
  // Behind the section's last perspective; the unit of work owns it from now on. Event 21.
  void Add(Perspective* perspective) override;
  // Event 24; later changes of the perspective reach nobody.
  void Remove(Perspective* perspective) override;
  // Null for the null id, an unknown one, and when the notebook cannot be read.
  Perspective* FindById(const Uuid& id) override;
  DestroyableList<Perspective*>* FindAll() override;
  DestroyableList<Perspective*>* FindBySection(const Uuid& sectionId) override;
  DestroyableList<Perspective*>* FindByOrigin(int32_t origin) override;
  DestroyableList<Perspective*>* FindTemplatePerspectives() override;
  int32_t CountBySection(const Uuid& sectionId) override;
  int32_t CountByOrigin(int32_t origin) override;
  String* MakeUniqueTitle(const String& title, const Uuid& sectionId) override;
  int32_t GetPosition(const Uuid& perspectiveId) override;
  // The place is written with the perspective's next store, the others making room. Event 23.
  void MoveAfter(Perspective* perspective, const Uuid& otherId) override;
  void MoveBefore(Perspective* perspective, const Uuid& otherId) override;

  void OnPropertyChanged(Entity* entity) override;
  void OnPerspectiveChanged(Perspective* perspective) override;
  void OnPerspectiveAttributesChanged(Perspective* perspective) override;

 private:
  PerspectiveMapper& QueryMapper();
  void PlaceAt(Perspective* perspective, uint32_t position);
  void Raise(DomainEventKind kind, const Perspective& perspective);

  EntityManager* entityManager_;
};

}  // namespace KestrinCore
