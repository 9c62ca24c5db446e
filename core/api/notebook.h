// The notebook entity: the settings that belong to a notebook file as a whole.
#pragma once

#include <cstdint>

#include "api/entity.h"
#include "api/export.h"

namespace KestrinCore {

class Uuid;

// Implementations also provide HashCodeProvider and PropertyChangedEventListenerSetter; the
// entity manager is the listener of the notebook it hands out.
class Notebook : public Entity {
 public:
  void Destroy() override = 0;
  ~Notebook() override = default;
  // Colour codes 0 to 16; 16 is no colour.
  virtual uint32_t GetColorCode() const = 0;
  virtual void SetColorCode(uint32_t colorCode) = 0;
  // The null id when the notebook names no default template.
  virtual const Uuid& GetDefaultNoteTemplateId() const = 0;
  virtual void SetDefaultNoteTemplateId(const Uuid& templateId) = 0;
};

}  // namespace KestrinCore

extern "C" {

// A new notebook with a random id, colour 16 and no default template; the caller owns it until
// it is registered with a unit of work. Null when it could not be made.
KESTRIN_CORE_API KestrinCore::Notebook* CreateNotebook();
KESTRIN_CORE_API KestrinCore::Notebook* CreateNotebookForTest();
}
