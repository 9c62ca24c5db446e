// The stored note and the root note of an outline.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "api/attribute_value_map.h"
#include "api/mixins.h"
#include "api/note.h"
#include "storage/entity_identity.h"
#include "values/attribute_value_map_impl.h"

namespace KestrinCore {

// InvalidArgumentException when the parent is the note or one of its descendants.
void CheckNotUnderItself(const Note& note, const Note& parent);

class NoteImpl : public Note, public HashCodeProvider, public AttributeValueMapEventListener {
 public:
  // A new note: "Created" and "Updated" hold the current second, and the wanted position 0 is
  // recorded. The outline is not owned and may be null.
  NoteImpl(const Uuid& id, Outline* outline, const Uuid& parentId);
  // A loaded note: takes the map as it is, records no wanted position.
  NoteImpl(const Uuid& id, Outline* outline, const Uuid& parentId,
           std::unique_ptr<AttributeValueMapImpl> values);
  NoteImpl(const NoteImpl&) = delete;
  NoteImpl& operator=(const NoteImpl&) = delete;
  ~NoteImpl() override = default;

  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::Note; }
  const Uuid& GetId() const override { return identity_.GetId(); }
  NoteEventListener* GetEventListener() const override { return listener_; }
  void SetEventListener(NoteEventListener* listener) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  Outline* GetOutline() const override { return outline_; }
  bool IsRoot() const override { return false; }
  bool HasParent() const override { return !parentId_->IsNull(); }
  Note* GetParent() const override;
  // Refuses the note itself and its descendants (CheckNotUnderItself) before anything changes.
  void SetParent(const Note& parent) override;
  int32_t GetLevel() const override;
  uint64_t GetPosition() const override;
  const Uuid& GetTemplateId() const override;
  void SetTemplateId(const Uuid& templateId) override;
  const String& GetTemplateName() const override;
  void SetTemplateName(const String& name) override;
  bool IsClone() const override { return !GetCloneGroupId().IsNull(); }
  void AddClone(Note& clone) override;
  const Uuid& GetCloneGroupId() const override;
  void SetCloneGroupId(const Uuid& cloneGroupId) override;
  const Uuid& GetPrimaryAttributeId() const override;
  void SetPrimaryAttributeId(const Uuid& attributeId) override;
  const Uuid& GetFormId() const override;
  void SetFormId(const Uuid& formId) override;
  const String& GetTitle() const override;
  void SetTitle(const String& title) override;
  const String& GetComment() const override;
  void SetComment(const String& comment) override;
  int64_t GetCreated() const override;
  int64_t GetUpdated() const override;
  void SetUpdated(int64_t seconds) override;
  int64_t GetReminderAt() const override;
  void SetReminderAt(int64_t seconds) override;
  const CharacterFormatting& GetFormatting() const override;
  void SetFormatting(const CharacterFormatting& formatting) override;
  const AttributeValueMap& GetAttributeValueMap() const override { return *values_; }
  AttributeValueMap& GetAttributeValueMap() override { return *values_; }
  // The same map, with what changed since its rows were written.
  AttributeValueMapImpl& GetValues() { return *values_; }
  bool HasSystemValue(int32_t index) const override { return values_->HasSystemValue(index); }

  uint32_t GetHashCode() const override { return identity_.GetHashCode(); }

  void OnValueChanged(const Uuid& attributeId) override;
  void OnValuesCleared() override;

  // Records the wanted sibling position for the next write of the row; announces "Tree
  // Position" unless the same position is recorded already.
  void SetNewPosition(uint64_t position);
  // The recorded position, which is forgotten; empty when none is recorded.
  std::optional<uint64_t> TakeNewPosition();
  bool HasNewPosition() const { return newPosition_.has_value(); }
  // Moves the note into another section's outline.
  void SetOutline(Outline* outline);
  // Writes "Updated" without telling anyone; now when no time is given.
  void StampUpdated(std::optional<int64_t> seconds = std::nullopt);
  const Uuid& GetParentId() const { return *parentId_; }
  // The attributes (as stored id texts) whose value rows could not be read when the note was
  // loaded. An update leaves their rows alone, unless the note has a value of its own for one.
  const std::set<std::string>& GetUnreadAttributeIds() const { return unreadAttributeIds_; }
  void SetUnreadAttributeIds(std::set<std::string> ids) { unreadAttributeIds_ = std::move(ids); }

 private:
  void Notify(const Uuid& attributeId);
  const Value* SystemValue(int32_t index) const { return values_->GetSystemValue(index); }
  const Uuid& UuidOf(int32_t index) const;
  const String& TextOf(int32_t index) const;
  int64_t SecondsOf(int32_t index) const;
  void SetText(int32_t index, const String& text);
  void SetUuid(int32_t index, const Uuid& id);

  EntityIdentity identity_;
  NoteEventListener* listener_ = nullptr;
  Outline* outline_;
  bool inUpdate_ = false;
  bool changedWhileUpdating_ = false;
  std::unique_ptr<PocoUuid> parentId_;
  std::unique_ptr<AttributeValueMapImpl> values_;
  std::optional<uint64_t> newPosition_;
  std::set<std::string> unreadAttributeIds_;
};

// The top of one outline's tree: no id, no row, no values.
class RootNoteImpl : public Note, public HashCodeProvider {
 public:
  explicit RootNoteImpl(Outline* outline) : outline_(outline) {}

  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::Note; }
  const Uuid& GetId() const override;
  NoteEventListener* GetEventListener() const override { return nullptr; }
  void SetEventListener(NoteEventListener*) override {}
  void BeginUpdate() override;
  void EndUpdate() override;
  Outline* GetOutline() const override { return outline_; }
  bool IsRoot() const override { return true; }
  bool HasParent() const override { return false; }
  Note* GetParent() const override { return nullptr; }
  void SetParent(const Note&) override {}
  int32_t GetLevel() const override { return -1; }
  uint64_t GetPosition() const override { return 0; }
  const Uuid& GetTemplateId() const override;
  void SetTemplateId(const Uuid&) override;
  const String& GetTemplateName() const override;
  void SetTemplateName(const String&) override;
  bool IsClone() const override { return false; }
  void AddClone(Note&) override;
  const Uuid& GetCloneGroupId() const override;
  void SetCloneGroupId(const Uuid&) override;
  const Uuid& GetPrimaryAttributeId() const override;
  void SetPrimaryAttributeId(const Uuid&) override;
  const Uuid& GetFormId() const override;
  void SetFormId(const Uuid&) override;
  const String& GetTitle() const override;
  void SetTitle(const String&) override;
  const String& GetComment() const override;
  void SetComment(const String&) override;
  int64_t GetCreated() const override;
  int64_t GetUpdated() const override;
  void SetUpdated(int64_t) override;
  int64_t GetReminderAt() const override;
  void SetReminderAt(int64_t) override;
  const CharacterFormatting& GetFormatting() const override;
  void SetFormatting(const CharacterFormatting&) override;
  const AttributeValueMap& GetAttributeValueMap() const override;
  AttributeValueMap& GetAttributeValueMap() override;
  bool HasSystemValue(int32_t) const override;

  uint32_t GetHashCode() const override;

 private:
  Outline* outline_;
};

}  // namespace KestrinCore
