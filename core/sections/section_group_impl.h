// A section group entity. The notebook id, parent and origin never change once it is made.
#pragma once

#include <memory>

#include "api/mixins.h"
#include "api/section_group.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "storage/entity_identity.h"

namespace KestrinCore {

// The getters return references into objects the group owns. A setter swaps in a new object
// instead of editing the old one, so a reference taken from GetTitle or GetDefaultNoteTemplateId
// dangles after a successful change.
class SectionGroupImpl : public SectionGroup,
                         public HashCodeProvider,
                         public PropertyChangedEventListenerSetter {
 public:
  // Clones every argument.
  SectionGroupImpl(const Uuid& id, const Uuid& notebookId, const Uuid& parentId, Origin origin,
                   const String& title, const Uuid& defaultNoteTemplateId);
  // A random id and no default template.
  SectionGroupImpl(const Uuid& notebookId, const Uuid& parentId, Origin origin,
                   const String& title);
  // identity_ is built with this object's address, so a group is duplicated through
  // CloneWithNewId, never by copying members.
  SectionGroupImpl(const SectionGroupImpl&) = delete;
  SectionGroupImpl& operator=(const SectionGroupImpl&) = delete;

  // Requires a group made with new; the pointer is dead afterwards.
  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::SectionGroup; }
  const Uuid& GetId() const override { return identity_.GetId(); }
  SectionGroup* CloneWithNewId(const Uuid& notebookId, const Uuid& parentId) const override;
  const Uuid& GetNotebookId() const override { return *notebookId_; }
  const Uuid& GetParentId() const override { return *parentId_; }
  // Goes by the null parent id alone: the system root answers true, while the user root, whose
  // parent is the system root, answers false.
  bool IsRoot() const override { return parentId_->IsNull(); }
  Origin GetOrigin() const override { return origin_; }
  const String& GetTitle() const override { return *title_; }
  void SetTitle(const String& title) override;
  const Uuid& GetDefaultNoteTemplateId() const override { return *defaultNoteTemplateId_; }
  void SetDefaultNoteTemplateId(const Uuid& templateId) override;
  uint32_t GetHashCode() const override { return identity_.GetHashCode(); }
  void SetPropertyChangedEventListener(PropertyChangedEventListener* listener) override {
    identity_.SetListener(listener);
  }

 private:
  EntityIdentity identity_;
  std::unique_ptr<PocoUuid> notebookId_;
  std::unique_ptr<PocoUuid> parentId_;
  Origin origin_;
  std::unique_ptr<StringImpl> title_;
  // The pointer is always set, because the getter dereferences it unchecked; a null id inside
  // stands for no template.
  std::unique_ptr<PocoUuid> defaultNoteTemplateId_;
};

}  // namespace KestrinCore
