// Notebooks opened the way the program opens them, through the entity manager factory, for
// tests of what the subsystems register.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <Poco/Data/Session.h>

#include "api/collections.h"
#include "api/domain_events.h"
#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "base/poco_uuid.h"

namespace KestrinCore {
class SubsystemRegistry;
}

namespace KestrinCore::Testing {

// The entity manager of the file, created when missing; encrypted with a password. Fails the
// test (and gives null) when the file does not open.
DestroyingPtr<EntityManager> OpenNotebook(const std::string& fileName,
                                          const std::string& password = "");
Poco::Data::Session& SessionOf(EntityManager& manager);
// What the subsystems registered when the notebook opened.
SubsystemRegistry& RegistryOf(EntityManager& manager);
// Writes the pending changes in a transaction of their own; a failure fails the test.
void CommitOrFail(EntityManager& manager);

// The titles of the list's entities in list order; destroys the list, not the entities.
template <class T>
std::vector<std::string> TitlesOf(DestroyableList<T*>* list) {
  DestroyingPtr<DestroyableList<T*>> owned(list);
  std::vector<std::string> titles;
  for (int32_t i = 0; i < owned->GetCount(); ++i)
    titles.push_back(owned->Get(i)->GetTitle().c_str());
  return titles;
}
// The rows a note needs above it: a notebook, a section group and the section.
void InsertSectionRows(Poco::Data::Session& session, const std::string& sectionId);
// The section of tests that need only one.
inline const std::string kSection = "5ec00000-0000-4000-8000-000000000001";

// One entity of every kind a user makes, committed into an open notebook: a group nested in a
// group under the user root with a section in it, a section in the user root, a text attribute,
// a form with a field of it, a tag under a tag, a text style, a rule on the attribute, and in
// the nested section a note "A" (value, tag, form and a content resource whose markup links to
// "B") with its child "B", plus two clones titled "C" in the other section.
struct SampleContent {
  PocoUuid outerGroup, innerGroup, section, topSection;
  PocoUuid attribute, form, parentTag, childTag, style, rule;
  PocoUuid a, b, c, d, cloneGroup;
};
SampleContent FillSampleContent(EntityManager& manager);
// The markup of the note's Note Content.
std::string ContentOf(EntityManager& manager, const Uuid& noteId);
// The application link to a note, as note markup holds it.
std::string NoteLinkTo(const Uuid& noteId);

// Counts the domain events the entity manager delivers, by kind.
class DomainEventCounter : public DomainEventListener {
 public:
  DomainEventCounter(EntityManager& manager, std::initializer_list<DomainEventKind> kinds);
  ~DomainEventCounter();
  DomainEventCounter(const DomainEventCounter&) = delete;
  DomainEventCounter& operator=(const DomainEventCounter&) = delete;

  void OnDomainEvent(DomainEventKind kind, const DomainEventArgs& args) override;
  int Count(DomainEventKind kind) const;
  void Reset() { counts_.clear(); }

 private:
  EntityManager& manager_;
  std::vector<DomainEventKind> kinds_;
  std::map<DomainEventKind, int> counts_;
};

}  // namespace KestrinCore::Testing
