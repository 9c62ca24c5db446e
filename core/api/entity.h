// What every persistent object of a notebook is: an entity of one kind with a fixed id, and the
// listener through which it reports changes of its properties.
#pragma once

#include <cstdint>

#include "api/destroyable.h"

namespace KestrinCore {

class Uuid;

// The kinds of entities; the value indexes every per-kind table of the unit of work. Stored in
// no file, but fixed: mappers, events and the program agree on the numbers.
enum class EntityType : int32_t {
  None = 0,
  Attribute = 1,
  Form = 2,
  FormattingRule = 3,
  Note = 4,
  Notebook = 5,
  Perspective = 6,
  Resource = 7,
  Section = 8,
  SectionGroup = 9,
  Tag = 10,
  TextStyle = 11,
};

inline constexpr int32_t kEntityTypeCount = 12;

// Implementations also provide HashCodeProvider (the hash code of the id) and
// PropertyChangedEventListenerSetter.
class Entity : public Destroyable {
 public:
  void Destroy() override = 0;
  ~Entity() override = default;
  virtual EntityType GetEntityType() const = 0;
  // Owned by the entity; may be the null id.
  virtual const Uuid& GetId() const = 0;
};

// Told after every effective change of an entity's properties; setters that store an equal
// value stay silent.
class PropertyChangedEventListener {
 public:
  virtual void OnPropertyChanged(Entity* entity) = 0;

 protected:
  ~PropertyChangedEventListener() = default;
};

class PropertyChangedEventListenerSetter {
 public:
  // Not owned; null removes the listener.
  virtual void SetPropertyChangedEventListener(PropertyChangedEventListener* listener) = 0;

 protected:
  ~PropertyChangedEventListenerSetter() = default;
};

}  // namespace KestrinCore
