// Domain events: what repositories and services announce about added, changed and removed
// entities, delivered to the program's listeners once per outermost commit.
#pragma once

#include <cstdint>

#include "api/destroyable.h"
#include "api/export.h"
#include "api/mixins.h"

namespace KestrinCore {

class EntityManager;
class Uuid;

// The kinds are a contract with the program's listeners; 0 and 32 are never posted.
enum class DomainEventKind : int32_t {
  None = 0,
  AttributeAdded = 1,
  AttributeChanged = 2,
  AttributeRemoved = 3,
  FormAdded = 4,
  FormChanged = 5,
  FormRemoved = 6,
  FormattingRuleAdded = 7,
  FormattingRuleChanged = 8,
  FormattingRuleMoved = 9,
  FormattingRuleRemoved = 10,
  NoteAdded = 11,
  NoteAttachmentsChanged = 12,
  NoteChanged = 13,
  NoteTreePositionChanged = 14,
  NoteFormChanged = 15,
  NoteLockChanged = 16,
  NoteTemplateChanged = 17,
  NoteContentChanged = 18,
  NoteRemoved = 19,
  NotebookChanged = 20,
  PerspectiveAdded = 21,
  PerspectiveChanged = 22,
  PerspectiveMoved = 23,
  PerspectiveRemoved = 24,
  PerspectiveAttributesChanged = 25,
  PerspectiveViewChanged = 26,
  ResourceAdded = 27,
  ResourceChanged = 28,
  ResourceDataChanged = 29,
  ResourceRemoved = 30,
  SectionGroupAdded = 31,
  Unused32 = 32,
  SectionsSorted = 33,
  SectionGroupRemoved = 34,
  SectionAdded = 35,
  SectionOrGroupChanged = 36,
  SectionMoved = 37,
  SectionRemoved = 38,
  TagAdded = 39,
  TagChanged = 40,
  TagRemoved = 41,
  TextStyleAdded = 42,
  TextStyleChanged = 43,
  TextStyleRemoved = 44,
};

inline constexpr int32_t kDomainEventKindCount = 45;

// Two args are equal when they name the same entity id of the same entity manager; the queue
// keeps one event per entity and kind until it is delivered.
class DomainEventArgs : public Equatable<DomainEventArgs> {
 public:
  virtual ~DomainEventArgs() = default;
  virtual const Uuid& GetEntityId() const = 0;
  // May be null.
  virtual EntityManager* GetEntityManager() const = 0;
};

class DomainEventListener {
 public:
  // args stay the manager's and are valid only during the call. An exception fails the commit
  // that delivers the event.
  virtual void OnDomainEvent(DomainEventKind kind, const DomainEventArgs& args) = 0;

 protected:
  ~DomainEventListener() = default;
};

class DomainEventManager : public Destroyable {
 public:
  void Destroy() override = 0;
  // Destroys every queued args object.
  ~DomainEventManager() override = default;
  // A listener added twice is called twice. Listeners are not owned.
  virtual void AddListener(DomainEventKind kind, DomainEventListener* listener) = 0;
  // Removes every occurrence; safe during a delivery, where the listener is not called again.
  virtual void RemoveListener(DomainEventKind kind, DomainEventListener* listener) = 0;
  // Takes ownership of args; an event equal to one already queued under the kind is dropped.
  virtual void Post(DomainEventKind kind, DomainEventArgs* args) = 0;
  // Calls the listeners for every queued event in the order posted; events posted meanwhile
  // wait for the next delivery.
  virtual void Deliver() = 0;
};

}  // namespace KestrinCore

extern "C" {

// New args with a clone of the id; the caller destroys them with delete or hands them to Post.
// Null only when memory runs out.
KESTRIN_CORE_API KestrinCore::DomainEventArgs* CreateEntityDomainEventArgs(
    const KestrinCore::Uuid& id, KestrinCore::EntityManager* entityManager);
// Args with the null id and no entity manager.
KESTRIN_CORE_API KestrinCore::DomainEventArgs* CreateEmptyDomainEventArgs();
// A new empty manager that the caller destroys.
KESTRIN_CORE_API KestrinCore::DomainEventManager* CreateDomainEventManagerForTest();
}
