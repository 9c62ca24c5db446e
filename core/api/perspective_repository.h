#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/repository.h"

namespace KestrinCore {

class Perspective;
class String;
class Uuid;

class PerspectiveRepository : public Repository {
 public:
  virtual void Add(Perspective* perspective) = 0;
  virtual void Remove(Perspective* perspective) = 0;
  virtual Perspective* FindById(const Uuid& id) = 0;
  // New lists that borrow their perspectives, ordered by position.
  virtual DestroyableList<Perspective*>* FindAll() = 0;
  // The null id gives the perspectives without a section.
  virtual DestroyableList<Perspective*>* FindBySection(const Uuid& sectionId) = 0;
  virtual DestroyableList<Perspective*>* FindByOrigin(int32_t origin) = 0;
  // The templates section's perspectives but its default one, ordered by title.
  virtual DestroyableList<Perspective*>* FindTemplatePerspectives() = 0;
  virtual int32_t CountBySection(const Uuid& sectionId) = 0;
  virtual int32_t CountByOrigin(int32_t origin) = 0;
  virtual String* MakeUniqueTitle(const String& title, const Uuid& sectionId) = 0;
  virtual int32_t GetPosition(const Uuid& perspectiveId) = 0;
  virtual void MoveAfter(Perspective* perspective, const Uuid& otherId) = 0;
  virtual void MoveBefore(Perspective* perspective, const Uuid& otherId) = 0;
};

}  // namespace KestrinCore
