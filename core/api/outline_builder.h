// Creates fresh notes in one section's outline: each new note gets the attributes' default
// values and then, unless the template id is null, the values of that template note. The notes
// belong to the unit of work; the caller destroys only the builder.
#pragma once

#include "api/destroyable.h"
#include "api/export.h"

namespace KestrinCore {

class Note;
class Outline;
class Uuid;

// The operations without a template id apply the builder's own. The sibling operations need a
// reference note with a parent: given the outline's root they raise InvalidArgumentException.
// A template id that names no note only leaves the template out.
class OutlineBuilder : public Destroyable {
 public:
  void Destroy() override = 0;
  ~OutlineBuilder() override = default;
  // Borrowed from the entity manager.
  virtual Outline* GetOutline() = 0;
  virtual const Uuid& GetTemplateId() const = 0;
  virtual Note* AddBefore(Note* reference) = 0;
  virtual Note* AddBefore(Note* reference, const Uuid& templateId) = 0;
  virtual Note* AddAfter(Note* reference) = 0;
  virtual Note* AddAfter(Note* reference, const Uuid& templateId) = 0;
  virtual Note* AddTopLevelNote() = 0;
  virtual Note* AddTopLevelNote(const Uuid& templateId) = 0;
  virtual Note* AddFirstChild(Note* parent) = 0;
  virtual Note* AddFirstChild(Note* parent, const Uuid& templateId) = 0;
  virtual Note* AddLastChild(Note* parent) = 0;
  virtual Note* AddLastChild(Note* parent, const Uuid& templateId) = 0;
};

}  // namespace KestrinCore

extern "C" {

// A builder that applies no template; null when it cannot be made.
KESTRIN_CORE_API KestrinCore::OutlineBuilder* CreateOutlineBuilder(KestrinCore::Outline* outline);
// A builder that applies the template (a copy of the id is kept) wherever none is given.
KESTRIN_CORE_API KestrinCore::OutlineBuilder* CreateOutlineBuilderWithDefaultTemplate(
    KestrinCore::Outline* outline, const KestrinCore::Uuid& templateId);
}
