// The notebook entity: one per file, holding the colour and the default note template of the
// notebook as a whole.
#pragma once

#include <cstdint>
#include <memory>

#include "api/mixins.h"
#include "api/notebook.h"
#include "base/poco_uuid.h"
#include "storage/entity_identity.h"

namespace KestrinCore {

class NotebookImpl : public Notebook,
                     public HashCodeProvider,
                     public PropertyChangedEventListenerSetter {
 public:
  // A new notebook: a random id, colour 16, no default template.
  NotebookImpl();
  // Clones both ids.
  NotebookImpl(const Uuid& id, uint32_t colorCode, const Uuid& defaultNoteTemplateId);
  NotebookImpl(const NotebookImpl&) = delete;
  NotebookImpl& operator=(const NotebookImpl&) = delete;

  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::Notebook; }
  const Uuid& GetId() const override { return identity_.GetId(); }
  uint32_t GetColorCode() const override { return colorCode_; }
  // Any value is stored, without a range check.
  void SetColorCode(uint32_t colorCode) override;
  const Uuid& GetDefaultNoteTemplateId() const override { return *defaultNoteTemplateId_; }
  void SetDefaultNoteTemplateId(const Uuid& templateId) override;
  uint32_t GetHashCode() const override { return identity_.GetHashCode(); }
  void SetPropertyChangedEventListener(PropertyChangedEventListener* listener) override {
    identity_.SetListener(listener);
  }

  // The randomizer gives a loaded notebook the id its row now has.
  void SetId(const Uuid& id) { identity_.SetId(id); }

 private:
  EntityIdentity identity_;
  uint32_t colorCode_;
  std::unique_ptr<PocoUuid> defaultNoteTemplateId_;
};

}  // namespace KestrinCore
