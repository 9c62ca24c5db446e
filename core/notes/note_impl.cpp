#include "notes/note_impl.h"

#include "api/core_values.h"
#include "api/formatting.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "base/exceptions.h"
#include "base/text_utilities.h"
#include "schema/system_attributes.h"

namespace KestrinCore {

namespace {

int64_t NowSeconds() { return ToEpochDateTime(Now()); }

const String& EmptyString() { return *GetEmptyString(); }

NoteRepository* RepositoryOf(Outline* outline) {
  if (outline == nullptr) return nullptr;
  EntityManager* entityManager = outline->GetEntityManager();
  return entityManager ? entityManager->GetNoteRepository() : nullptr;
}

const Uuid& TreePositionId() { return GetVirtualAttributeId(VirtualAttribute::TreePosition); }

// Ends the walk up from a parent in a damaged file whose parents form a cycle.
constexpr int kMaxAncestorSteps = 10000;

}  // namespace

NoteImpl::NoteImpl(const Uuid& id, Outline* outline, const Uuid& parentId)
    : identity_(this, id),
      outline_(outline),
      parentId_(new PocoUuid(parentId)),
      values_(new AttributeValueMapImpl()),
      newPosition_(0) {
  const DestroyingPtr<DateTimeValueImpl> now(DateTimeValueImpl::FromSeconds(NowSeconds()));
  values_->StoreValueIfChanged(*now, GetSystemAttributeId(SystemAttribute::Created));
  values_->StoreValueIfChanged(*now, GetSystemAttributeId(SystemAttribute::Updated));
  values_->SetListener(this);
}

NoteImpl::NoteImpl(const Uuid& id, Outline* outline, const Uuid& parentId,
                   std::unique_ptr<AttributeValueMapImpl> values)
    : identity_(this, id),
      outline_(outline),
      parentId_(new PocoUuid(parentId)),
      values_(std::move(values)) {
  values_->SetListener(this);
}

void NoteImpl::SetEventListener(NoteEventListener* listener) {
  listener_ = listener;
  identity_.SetListener(listener);
}

void NoteImpl::BeginUpdate() {
  inUpdate_ = true;
  changedWhileUpdating_ = false;
}

void NoteImpl::EndUpdate() {
  inUpdate_ = false;
  if (!changedWhileUpdating_) return;
  changedWhileUpdating_ = false;
  Notify(NullUuid());
}

void NoteImpl::Notify(const Uuid& attributeId) {
  if (inUpdate_) {
    changedWhileUpdating_ = true;
    return;
  }
  identity_.NotifyPropertyChanged();
  if (listener_) listener_->OnNotePropertyChanged(*this, attributeId);
}

Note* NoteImpl::GetParent() const {
  if (parentId_->IsNull()) return outline_ ? outline_->GetRoot() : nullptr;
  NoteRepository* repository = RepositoryOf(outline_);
  return repository ? repository->Find(*parentId_) : nullptr;
}

void CheckNotUnderItself(const Note& note, const Note& parent) {
  // A note under itself or its own descendant would leave the tree with its whole branch.
  const Note* ancestor = &parent;
  for (int steps = 0; ancestor != nullptr && !ancestor->IsRoot(); ++steps) {
    if (ancestor == &note || PocoValueOf(ancestor->GetId()) == PocoValueOf(note.GetId()) ||
        steps > kMaxAncestorSteps) {
      throw InvalidArgumentException("A note cannot be placed below itself or its own notes");
    }
    ancestor = ancestor->GetParent();
  }
}

void NoteImpl::SetParent(const Note& parent) {
  if (parentId_->Equals(parent.GetId())) return;
  CheckNotUnderItself(*this, parent);
  parentId_ = std::make_unique<PocoUuid>(parent.GetId());
  Notify(TreePositionId());
}

int32_t NoteImpl::GetLevel() const {
  if (!HasParent()) return 0;
  NoteRepository* repository = RepositoryOf(outline_);
  return repository ? repository->GetLevelForNote(GetId()) : 0;
}

uint64_t NoteImpl::GetPosition() const {
  NoteRepository* repository = RepositoryOf(outline_);
  return repository ? repository->GetStoredPosition(GetId()) : 0;
}

const Uuid& NoteImpl::UuidOf(int32_t index) const {
  const Value* value = SystemValue(index);
  if (value == nullptr || value->IsNull()) return NullUuid();
  switch (value->GetValueType()) {
    case ValueType::Uuid:
      return static_cast<const UuidValue*>(value)->GetValue();
    case ValueType::Note:
      return *static_cast<const NoteValue*>(value)->GetValue();
    default:
      return NullUuid();
  }
}

const String& NoteImpl::TextOf(int32_t index) const {
  const Value* value = SystemValue(index);
  if (value == nullptr || value->IsNull() || value->GetValueType() != ValueType::Text) {
    return EmptyString();
  }
  return *static_cast<const TextValue*>(value)->GetValue();
}

int64_t NoteImpl::SecondsOf(int32_t index) const {
  const Value* value = SystemValue(index);
  if (value == nullptr || value->IsNull() || value->GetValueType() != ValueType::DateTime) {
    return 0;
  }
  return static_cast<const DateTimeValue*>(value)->GetValue();
}

void NoteImpl::SetText(int32_t index, const String& text) {
  values_->SetSystemValue(TextValueImpl(text), index);
}

void NoteImpl::SetUuid(int32_t index, const Uuid& id) {
  values_->SetSystemValue(UuidValueImpl(id), index);
}

const Uuid& NoteImpl::GetTemplateId() const { return UuidOf(SystemAttribute::Template); }

void NoteImpl::SetTemplateId(const Uuid& templateId) {
  values_->SetSystemValue(NoteValueImpl(templateId), SystemAttribute::Template);
}

const String& NoteImpl::GetTemplateName() const { return TextOf(SystemAttribute::TemplateName); }

void NoteImpl::SetTemplateName(const String& name) { SetText(SystemAttribute::TemplateName, name); }

void NoteImpl::AddClone(Note& clone) {
  if (!IsClone()) {
    const PocoUuid groupId;
    SetCloneGroupId(groupId);
  }
  if (listener_) listener_->OnCloneAdded(*this, clone);
}

const Uuid& NoteImpl::GetCloneGroupId() const { return UuidOf(SystemAttribute::CloneGroup); }

void NoteImpl::SetCloneGroupId(const Uuid& cloneGroupId) {
  if (cloneGroupId.IsNull()) {
    values_->RemoveSystemValue(SystemAttribute::CloneGroup);
  } else {
    SetUuid(SystemAttribute::CloneGroup, cloneGroupId);
  }
}

const Uuid& NoteImpl::GetPrimaryAttributeId() const {
  return UuidOf(SystemAttribute::PrimaryAttribute);
}

void NoteImpl::SetPrimaryAttributeId(const Uuid& attributeId) {
  SetUuid(SystemAttribute::PrimaryAttribute, attributeId);
}

const Uuid& NoteImpl::GetFormId() const { return UuidOf(SystemAttribute::Form); }

void NoteImpl::SetFormId(const Uuid& formId) { SetUuid(SystemAttribute::Form, formId); }

const String& NoteImpl::GetTitle() const { return TextOf(SystemAttribute::Title); }

void NoteImpl::SetTitle(const String& title) { SetText(SystemAttribute::Title, title); }

const String& NoteImpl::GetComment() const { return TextOf(SystemAttribute::Comment); }

void NoteImpl::SetComment(const String& comment) { SetText(SystemAttribute::Comment, comment); }

int64_t NoteImpl::GetCreated() const { return SecondsOf(SystemAttribute::Created); }

int64_t NoteImpl::GetUpdated() const { return SecondsOf(SystemAttribute::Updated); }

void NoteImpl::SetUpdated(int64_t seconds) {
  // Written past the map's listener, which would stamp the current time over it.
  StampUpdated(seconds);
  Notify(GetSystemAttributeId(SystemAttribute::Updated));
}

int64_t NoteImpl::GetReminderAt() const { return SecondsOf(SystemAttribute::ReminderAt); }

void NoteImpl::SetReminderAt(int64_t seconds) {
  const DestroyingPtr<DateTimeValueImpl> value(DateTimeValueImpl::FromSeconds(seconds));
  values_->SetSystemValue(*value, SystemAttribute::ReminderAt);
}

const CharacterFormatting& NoteImpl::GetFormatting() const {
  const Value* value = SystemValue(SystemAttribute::Formatting);
  if (value != nullptr && !value->IsNull() && value->GetValueType() == ValueType::Formatting) {
    return *static_cast<const FormattingValue*>(value)->GetValue();
  }
  return *GetEmptyCharacterFormatting();
}

void NoteImpl::SetFormatting(const CharacterFormatting& formatting) {
  if (formatting.Equals(GetFormatting())) return;
  if (formatting.HasAnyFormatting()) {
    values_->SetSystemValue(FormattingValueImpl(formatting), SystemAttribute::Formatting);
  } else {
    values_->RemoveSystemValue(SystemAttribute::Formatting);
  }
  Notify(GetSystemAttributeId(SystemAttribute::Formatting));
}

void NoteImpl::OnValueChanged(const Uuid& attributeId) {
  StampUpdated();
  Notify(attributeId);
}

void NoteImpl::OnValuesCleared() {
  StampUpdated();
  Notify(NullUuid());
}

void NoteImpl::SetNewPosition(uint64_t position) {
  if (newPosition_ == position) return;
  newPosition_ = position;
  Notify(TreePositionId());
}

std::optional<uint64_t> NoteImpl::TakeNewPosition() {
  std::optional<uint64_t> position = newPosition_;
  newPosition_.reset();
  return position;
}

void NoteImpl::SetOutline(Outline* outline) {
  if (outline == outline_) return;
  outline_ = outline;
  StampUpdated();
  Notify(TreePositionId());
}

void NoteImpl::StampUpdated(std::optional<int64_t> seconds) {
  const DestroyingPtr<DateTimeValueImpl> value(
      DateTimeValueImpl::FromSeconds(seconds ? *seconds : NowSeconds()));
  values_->StoreValueIfChanged(*value, GetSystemAttributeId(SystemAttribute::Updated));
}

const Uuid& RootNoteImpl::GetId() const { return NullUuid(); }
uint32_t RootNoteImpl::GetHashCode() const { return NullUuid().GetHashCode(); }

// The root stands for the section's top level and holds nothing a caller could read or change.
void RootNoteImpl::BeginUpdate() { throw InvalidOperationException(); }
void RootNoteImpl::EndUpdate() { throw InvalidOperationException(); }
const Uuid& RootNoteImpl::GetTemplateId() const { throw InvalidOperationException(); }
void RootNoteImpl::SetTemplateId(const Uuid&) { throw InvalidOperationException(); }
const String& RootNoteImpl::GetTemplateName() const { throw InvalidOperationException(); }
void RootNoteImpl::SetTemplateName(const String&) { throw InvalidOperationException(); }
void RootNoteImpl::AddClone(Note&) { throw InvalidArgumentException(); }
const Uuid& RootNoteImpl::GetCloneGroupId() const { throw InvalidOperationException(); }
void RootNoteImpl::SetCloneGroupId(const Uuid&) { throw InvalidOperationException(); }
const Uuid& RootNoteImpl::GetPrimaryAttributeId() const { throw InvalidOperationException(); }
void RootNoteImpl::SetPrimaryAttributeId(const Uuid&) { throw InvalidOperationException(); }
const Uuid& RootNoteImpl::GetFormId() const { throw InvalidOperationException(); }
void RootNoteImpl::SetFormId(const Uuid&) { throw InvalidOperationException(); }
const String& RootNoteImpl::GetTitle() const { throw InvalidOperationException(); }
void RootNoteImpl::SetTitle(const String&) { throw InvalidOperationException(); }
const String& RootNoteImpl::GetComment() const { throw InvalidOperationException(); }
void RootNoteImpl::SetComment(const String&) { throw InvalidOperationException(); }
int64_t RootNoteImpl::GetCreated() const { throw InvalidOperationException(); }
int64_t RootNoteImpl::GetUpdated() const { throw InvalidOperationException(); }
void RootNoteImpl::SetUpdated(int64_t) { throw InvalidOperationException(); }
int64_t RootNoteImpl::GetReminderAt() const { throw InvalidOperationException(); }
void RootNoteImpl::SetReminderAt(int64_t) { throw InvalidOperationException(); }
const CharacterFormatting& RootNoteImpl::GetFormatting() const {
  throw InvalidOperationException();
}
void RootNoteImpl::SetFormatting(const CharacterFormatting&) { throw InvalidOperationException(); }
const AttributeValueMap& RootNoteImpl::GetAttributeValueMap() const {
  throw InvalidOperationException();
}
AttributeValueMap& RootNoteImpl::GetAttributeValueMap() { throw InvalidOperationException(); }
bool RootNoteImpl::HasSystemValue(int32_t) const { throw InvalidOperationException(); }

}  // namespace KestrinCore
