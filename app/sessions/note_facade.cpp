/*
 * Gives typed read and write access to the values, formatting, tags and resources of one library
 * note. Getters go through FindValue, which turns a missing note, a missing entry and a null value
 * into one null answer, so they can fall back to an empty result or a default. Most setters build
 * a library value and hand it to StoreValue, and many turn empty or default input into a removal.
 * Tags and resources go through the manager's services instead. Methods are const because they
 * change the note, not the facade. The size limit is tested by the Try setters and the methods
 * that read files, not by the plain stream setters.
 */
#include "sessions/note_facade.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <set>
#include <unordered_set>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attribute_value_map.h"
#include "api/core_values.h"
#include "api/entity_limits.h"
#include "api/formatting.h"
#include "api/large_object.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_service.h"
#include "api/system_attributes.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/tag_service.h"
#include "api/values.h"
#include "base/string_utils.h"
#include "interop/core_conversions.h"
#include "interop/core_formatting.h"
#include "interop/core_objects.h"
#include "interop/core_strings.h"
#include "interop/core_times.h"
#include "sessions/core_lookups.h"
#include "sessions/tag_parser.h"
#include "sessions/value_conversions.h"
#include "startup/external_memory_stream.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;
using KestrinCore::Resource;
using KestrinCore::Uuid;
using KestrinCore::Value;

namespace Index = SystemAttributeIndex;
// These indexes share one numbering with SystemAttributeIndex: they are passed to the same
// SystemId and HasSystemValue calls.
constexpr int kCompletedAt = 4;
constexpr int kCreated = 5;
constexpr int kDueDate = 8;
constexpr int kReminderAt = 20;
constexpr int kSourceUrl = 23;
constexpr int kStartedAt = 24;
constexpr int kUpdated = 29;
// An index for GetSystemTemplateId, not for the attribute numbering above.
constexpr int kTaskTemplateIndex = 3;

// The getter returns this default when no value is stored and the setter removes the value when
// given it, so both must use the same constant. For priority, SetPriority(1) removes the entry and
// GetPriority then answers 1.
constexpr int kDefaultIcon = 0;
constexpr int kDefaultPercentCompleted = 0;
constexpr int kDefaultPriority = 1;
constexpr int kDefaultSensitivity = 0;

// The tag separator kind ", " of the tag parser.
constexpr int kCommaSpaceSeparator = 1;

const Uuid& SystemId(int index) { return GetSystemAttributeId(index); }

// Takes ownership of an object a factory just made. A null is reported as std::bad_alloc, so
// callers can use the result without testing it.
template <class T>
DestroyingPtr<T> Made(T* made) {
  if (made == nullptr) throw std::bad_alloc();
  return DestroyingPtr<T>(made);
}

// A set handed to the library that borrows its elements: the tags stay the notebook's. In the
// order added; a note may get thousands, so membership is a hash look-up.
template <class T>
class BorrowedSet : public KestrinCore::Collection<T*> {
 public:
  // The enumerator reads this set's own vector, so it must not outlive the set. The receiver frees
  // it through Destroy.
  KestrinCore::Enumerator<T*>* GetEnumerator() const override { return new Each(items_); }
  void Add(T* item) override {
    // insert reports whether the pointer was new; a tag added twice keeps its first place in the
    // order.
    if (members_.insert(item).second) items_.push_back(item);
  }
  void Clear() override {
    items_.clear();
    members_.clear();
  }
  bool Contains(T* item) const override { return members_.count(item) != 0; }
  int32_t GetCount() const override { return static_cast<int32_t>(items_.size()); }
  bool IsEmpty() const override { return items_.empty(); }
  void Remove(T* item) override {
    // The vector is searched only when the hash set held the item. Erasing shifts the rest, which
    // keeps their order but takes linear time.
    if (members_.erase(item) != 0) std::erase(items_, item);
  }

 private:
  class Each : public KestrinCore::Enumerator<T*> {
   public:
    explicit Each(const std::vector<T*>& items) : items_(items) {}
    void Destroy() override { delete this; }
    // The index starts at the largest size_t, so the first increment wraps to 0 and lands on the
    // first element. An empty set ends at once, as 0 < 0 is false.
    bool MoveNext() override { return ++index_ < items_.size(); }
    // Valid only after MoveNext returned true.
    T* GetCurrent() override { return items_[index_]; }

   private:
    const std::vector<T*>& items_;
    size_t index_ = static_cast<size_t>(-1);
  };

  std::vector<T*> items_;
  std::unordered_set<T*> members_;
};

// An open stream with no bytes, so that callers asking for absent content get something readable
// instead of null.
std::unique_ptr<QBuffer> EmptyReadStream() {
  auto stream = std::make_unique<QBuffer>();
  stream->open(QIODevice::ReadOnly);
  return stream;
}

// The whole file, read by the library into an object whose bytes a resource shares, so the
// file is in memory once; null when it cannot be opened for reading.
DestroyingPtr<KestrinCore::LargeObject> ReadWholeFile(const QString& filePath) {
  return DestroyingPtr<KestrinCore::LargeObject>(
      CreateLargeObjectFromFile(*ToCoreString(filePath)));
}

// Cuts toward zero, 2.9 to 2 and -2.9 to -2. Converting a double outside the int range, or NaN, is
// undefined in C++, so those inputs are caught first: NaN becomes 0 and the others stop at the
// nearest int limit.
int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(value);
}

// One of the three entries is enough. IsTask asks this of the note and then of its template.
bool HasAnyDateEntry(const KestrinCore::Note& note) {
  return note.HasSystemValue(kStartedAt) || note.HasSystemValue(kDueDate) ||
         note.HasSystemValue(kCompletedAt);
}

}  // namespace

std::unique_ptr<QBuffer> OpenResourceStream(Resource& resource) {
  // The stream is laid over the resource's own bytes. The resource must stay alive with its data
  // unchanged for as long as the stream is read.
  const KestrinCore::LargeObject& data = resource.GetData();
  return std::make_unique<ExternalMemoryStream>(reinterpret_cast<const char*>(data.GetData()),
                                                static_cast<qint64>(data.GetSize()));
}

NoteFacade NoteFacade::FromNoteId(KestrinCore::EntityManager& manager, const Uuid& id) {
  // The result of Find is kept even when it is null. Such a facade answers reads with null ids,
  // empty texts and defaults, and its setters do nothing.
  return NoteFacade(manager.GetNoteRepository()->Find(id), &manager);
}

// Null without a manager. Methods that call through the result need a facade made with one.
KestrinCore::NoteService* NoteFacade::GetNoteService() const {
  return manager_ != nullptr ? manager_->GetNoteService() : nullptr;
}

const Uuid& NoteFacade::GetId() const { return note_ ? note_->GetId() : *GetNullUuid(); }

QString NoteFacade::GetIdString() const { return UuidToUnicodeString(GetId()); }

const Uuid& NoteFacade::GetSectionId() const {
  // A note may have no outline, and then it has no section either.
  if (note_ == nullptr || note_->GetOutline() == nullptr) return *GetNullUuid();
  return note_->GetOutline()->GetSectionId();
}

const Uuid& NoteFacade::GetTemplateId() const {
  return note_ ? note_->GetTemplateId() : *GetNullUuid();
}

const Uuid& NoteFacade::GetFormId() const { return note_ ? note_->GetFormId() : *GetNullUuid(); }

const Uuid& NoteFacade::GetPrimaryAttributeId() const {
  return note_ ? note_->GetPrimaryAttributeId() : *GetNullUuid();
}

int NoteFacade::GetLevel() const { return note_ ? note_->GetLevel() : 0; }

QString NoteFacade::GetOutlinePath() const {
  if (note_ == nullptr) return QString();
  // The lineage string is handed over to the caller, so it is held here until its text has been
  // converted.
  const DestroyingPtr<KestrinCore::String> path(
      manager_->GetOutlineService()->GetNoteLineage(note_));
  return ToUnicodeString(path.get());
}

// Generic access.

const Value* NoteFacade::FindValue(const Uuid& attributeId) const {
  // The typed getters rest on this: null stands for no note, no entry, or an entry whose value is
  // null. The pointer belongs to the note's value map, so it should be used up before that
  // attribute is changed.
  if (note_ == nullptr) return nullptr;
  const Value* value = note_->GetAttributeValueMap().GetValue(attributeId);
  return value != nullptr && !value->IsNull() ? value : nullptr;
}

// Takes over a value fresh from a factory and destroys it on return, after the map has been given
// it by reference. The note must not be null; callers test that first.
void NoteFacade::StoreValue(Value* value, const Uuid& attributeId) const {
  const DestroyingPtr<Value> owned(Made(value));
  note_->GetAttributeValueMap().SetValue(*owned, attributeId);
}

// Asks whether the map has an entry, without the null test of FindValue. An entry holding a null
// value can therefore count here and not in HasValue.
bool NoteFacade::ContainsValue(const Uuid& attributeId) const {
  return note_ != nullptr && note_->GetAttributeValueMap().HasValue(attributeId);
}

bool NoteFacade::HasValue(const Uuid& attributeId) const { return FindValue(attributeId); }

// Same question as ContainsValue for a built-in attribute, asked by index. False without a note,
// which lets callers use it as their null test.
bool NoteFacade::HasSystemValue(int index) const {
  return note_ != nullptr && note_->GetAttributeValueMap().HasSystemValue(index);
}

QString NoteFacade::GetText(const Uuid& attributeId) const {
  const Value* value = FindValue(attributeId);
  return value ? GetTextValueText(*value) : QString();
}

// An absent value reads as false, matching SetBoolean, which removes the entry for false. The cast
// only satisfies the non-const parameter of the conversion; the value is just read.
bool NoteFacade::GetBoolean(const Uuid& attributeId) const {
  const Value* value = FindValue(attributeId);
  return value && AsBooleanValue(const_cast<Value*>(value))->GetValue();
}

// Numbers are stored as doubles, so the result is cut to an int: a stored 2.9 reads as 2. The
// default stands in only when there is no value, not for a stored 0.
int NoteFacade::GetInteger(const Uuid& attributeId, int defaultValue) const {
  const Value* value = FindValue(attributeId);
  return value ? TruncateToInt(AsNumberValue(const_cast<Value*>(value))->GetValue()) : defaultValue;
}

double NoteFacade::GetNumber(const Uuid& attributeId) const {
  const Value* value = FindValue(attributeId);
  return value ? AsNumberValue(const_cast<Value*>(value))->GetValue() : 0.0;
}

// The stored time is Unix time and callers work in local time; SetDateTime makes the opposite
// conversion.
DateTime NoteFacade::GetDateTime(const Uuid& attributeId) const {
  const Value* value = FindValue(attributeId);
  return value ? UnixTimeToLocalDateTime(AsDateTimeValue(const_cast<Value*>(value))->GetValue())
               : DateTime::Empty();
}

QString NoteFacade::GetDurationText(const Uuid& attributeId) const {
  const Value* value = FindValue(attributeId);
  if (value == nullptr) return QString();
  const DestroyingPtr<KestrinCore::String> text(
      DurationValueToText(*AsDurationValue(const_cast<Value*>(value))));
  return ToUnicodeString(text.get());
}

QString NoteFacade::GetValueText(const Uuid& attributeId) const {
  const Value* value = FindValue(attributeId);
  if (value == nullptr) return QString();
  const DestroyingPtr<KestrinCore::String> text(value->ToString());
  return ToUnicodeString(text.get());
}

AutoUuid NoteFacade::GetNoteLink(const Uuid& attributeId) const {
  const Value* value = FindValue(attributeId);
  // There are two ways to have no link: no value at all, or a note value whose id pointer is null.
  // Both give a default AutoUuid.
  const Uuid* id = value ? AsNoteValue(const_cast<Value*>(value))->GetValue() : nullptr;
  return id ? AutoUuid(*id) : AutoUuid();
}

AutoUuid NoteFacade::GetUuid(const Uuid& attributeId) const {
  const Value* value = FindValue(attributeId);
  return value ? AutoUuid(AsUuidValue(const_cast<Value*>(value))->GetValue()) : AutoUuid();
}

QStringList NoteFacade::GetTexts(const Uuid& attributeId) const {
  const Value* value = FindValue(attributeId);
  return value ? TextCollectionToStrings(*value) : QStringList();
}

void NoteFacade::RemoveValue(const Uuid& attributeId) const {
  if (note_ != nullptr) note_->GetAttributeValueMap().RemoveValue(attributeId);
}

void NoteFacade::AddEmptyValue(const Uuid& attributeId) const {
  // An entry that is already there is left alone, so real data is never replaced by the empty
  // value.
  if (note_ == nullptr || ContainsValue(attributeId)) return;
  const KestrinCore::Attribute* attribute = manager_->GetAttributeRepository()->Find(attributeId);
  if (attribute == nullptr) return;
  // A null value still has a type, which is why the attribute is looked up first. The getters
  // treat the stored value as absent.
  StoreValue(CreateNullValue(attribute->GetValueType()), attributeId);
}

void NoteFacade::AddEmptySystemValue(int index) const { AddEmptyValue(SystemId(index)); }

void NoteFacade::SetText(const QString& text, const Uuid& attributeId) const {
  // A title set as a plain text value, as imported columns are, keeps the title's rules.
  if (UuidEquals(attributeId, SystemId(Index::kTitle))) return SetTitle(text);
  // Empty text is kept as no entry, and GetText reads that back as an empty string. The title has
  // already branched off above, so emptying it does not remove it.
  if (text.isEmpty()) return RemoveValue(attributeId);
  if (note_ != nullptr) StoreValue(CreateTextValue(*ToCoreString(text)), attributeId);
}

// Only true is ever stored. IsLocked depends on this, as it tests for the entry and not for what
// the entry holds.
void NoteFacade::SetBoolean(bool value, const Uuid& attributeId) const {
  if (!value) return RemoveValue(attributeId);
  if (note_ != nullptr) StoreValue(CreateBooleanValue(true), attributeId);
}

void NoteFacade::SetNumber(int value, const Uuid& attributeId) const {
  // A double holds any 32-bit int exactly, so nothing is lost on the way through.
  SetDouble(static_cast<double>(value), attributeId);
}

void NoteFacade::SetDouble(double value, const Uuid& attributeId) const {
  // Zero is stored like other numbers; only SetNumberOrRemove drops a value.
  if (note_ != nullptr) StoreValue(CreateNumberValue(value), attributeId);
}

// The default must be the one the matching getter falls back on, or a removed value would read
// back as a different number.
void NoteFacade::SetNumberOrRemove(int value, const Uuid& attributeId, int defaultValue) const {
  if (value == defaultValue) return RemoveValue(attributeId);
  SetNumber(value, attributeId);
}

void NoteFacade::SetDateTime(const DateTime& value, const Uuid& attributeId) const {
  // The empty date has no Unix time of its own to store; removing the entry makes GetDateTime
  // return the empty date again.
  if (value.IsEmpty()) return RemoveValue(attributeId);
  if (note_ != nullptr)
    StoreValue(CreateDateTimeValue(LocalDateTimeToUnixTime(value)), attributeId);
}

void NoteFacade::SetDurationFromText(const QString& text, const Uuid& attributeId) const {
  if (note_ == nullptr) return;
  // The text is parsed before anything is changed. If parsing gives a null value, the old duration
  // is removed, not kept. StoreValue is not used because the parsed value has to be examined
  // first.
  const DestroyingPtr<Value> value(Made(CreateDurationValueFromText(*ToCoreString(text))));
  if (value->IsNull()) return RemoveValue(attributeId);
  note_->GetAttributeValueMap().SetValue(*value, attributeId);
}

void NoteFacade::SetNoteLink(const Uuid& noteId, const Uuid& attributeId) const {
  if (note_ != nullptr) StoreValue(CreateNoteValue(noteId), attributeId);
}

void NoteFacade::SetUuid(const Uuid& id, const Uuid& attributeId) const {
  if (note_ != nullptr) StoreValue(CreateUuidValue(id), attributeId);
}

// The caller says which id means "no link"; that id removes the entry and others are stored.
void NoteFacade::SetNoteLinkOrRemove(const Uuid& noteId, const Uuid& attributeId,
                                     const Uuid& emptyId) const {
  if (UuidEquals(noteId, emptyId)) return RemoveValue(attributeId);
  SetNoteLink(noteId, attributeId);
}

void NoteFacade::SetUuidOrRemove(const Uuid& id, const Uuid& attributeId,
                                 const Uuid& emptyId) const {
  if (UuidEquals(id, emptyId)) return RemoveValue(attributeId);
  SetUuid(id, attributeId);
}

void NoteFacade::SetTexts(const QStringList& texts, const Uuid& attributeId) const {
  if (texts.isEmpty()) return RemoveValue(attributeId);
  if (note_ != nullptr) {
    // The temporary value lives until the end of this statement, long enough for the map to take
    // what it needs.
    note_->GetAttributeValueMap().SetValue(*StringsToTextCollectionValue(texts), attributeId);
  }
}

// Built-in attributes.

QString NoteFacade::GetComment() const { return GetText(SystemId(Index::kComment)); }
// As SetText does the work, an empty comment, URL or source URL removes its entry.
void NoteFacade::SetComment(const QString& text) const { SetText(text, SystemId(Index::kComment)); }
QString NoteFacade::GetUrl() const { return GetText(SystemId(Index::kUrl)); }
void NoteFacade::SetUrl(const QString& text) const { SetText(text, SystemId(Index::kUrl)); }
void NoteFacade::SetSourceUrl(const QString& text) const { SetText(text, SystemId(kSourceUrl)); }
DateTime NoteFacade::GetCompletedAt() const { return GetDateTime(SystemId(kCompletedAt)); }
void NoteFacade::SetCompletedAt(const DateTime& value) const {
  SetDateTime(value, SystemId(kCompletedAt));
}
DateTime NoteFacade::GetCreated() const { return GetDateTime(SystemId(kCreated)); }
void NoteFacade::SetCreated(const DateTime& value) const { SetDateTime(value, SystemId(kCreated)); }
DateTime NoteFacade::GetDueDate() const { return GetDateTime(SystemId(kDueDate)); }
void NoteFacade::SetDueDate(const DateTime& value) const { SetDateTime(value, SystemId(kDueDate)); }
DateTime NoteFacade::GetReminderAt() const { return GetDateTime(SystemId(kReminderAt)); }
void NoteFacade::SetReminderAt(const DateTime& value) const {
  SetDateTime(value, SystemId(kReminderAt));
}
DateTime NoteFacade::GetStartedAt() const { return GetDateTime(SystemId(kStartedAt)); }
void NoteFacade::SetStartedAt(const DateTime& value) const {
  SetDateTime(value, SystemId(kStartedAt));
}
DateTime NoteFacade::GetUpdated() const { return GetDateTime(SystemId(kUpdated)); }
void NoteFacade::SetUpdated(const DateTime& value) const {
  // Written through the note's own setter, while GetUpdated reads the entry like the other dates.
  if (note_ != nullptr) note_->SetUpdated(LocalDateTimeToUnixTime(value));
}

int NoteFacade::GetIcon() const { return GetInteger(SystemId(Index::kIcon), kDefaultIcon); }
// Icon, percentage, priority and sensitivity share one pattern: the default is stored as no entry.
// SetPercentCompleted(0) removes the entry, SetPercentCompleted(50) stores 50.
void NoteFacade::SetIcon(int value) const {
  SetNumberOrRemove(value, SystemId(Index::kIcon), kDefaultIcon);
}
int NoteFacade::GetPercentCompleted() const {
  return GetInteger(SystemId(Index::kPercentCompleted), kDefaultPercentCompleted);
}
void NoteFacade::SetPercentCompleted(int value) const {
  SetNumberOrRemove(value, SystemId(Index::kPercentCompleted), kDefaultPercentCompleted);
}
int NoteFacade::GetPriority() const {
  return GetInteger(SystemId(Index::kPriority), kDefaultPriority);
}
void NoteFacade::SetPriority(int value) const {
  SetNumberOrRemove(value, SystemId(Index::kPriority), kDefaultPriority);
}
int NoteFacade::GetSensitivity() const {
  return GetInteger(SystemId(Index::kSensitivity), kDefaultSensitivity);
}
void NoteFacade::SetSensitivity(int value) const {
  SetNumberOrRemove(value, SystemId(Index::kSensitivity), kDefaultSensitivity);
}

int NoteFacade::GetBackgroundColorCode() const {
  return GetColorCode(SystemId(Index::kNoteBackground));
}

void NoteFacade::SetBackgroundColorCode(int code) const {
  SetColorCode(code, SystemId(Index::kNoteBackground));
}

// No entry reads as kNoColorCode, the same code that makes SetColorCode remove the entry, so the
// two stay in step.
int NoteFacade::GetColorCode(const Uuid& attributeId) const {
  const Value* value = FindValue(attributeId);
  return value ? AsColorCodeValue(const_cast<Value*>(value))->GetValue()
               : KestrinCore::kNoColorCode;
}

QStringList NoteFacade::GetLinkedNoteTitles(const Uuid& attributeId) const {
  QStringList titles;
  const Value* value = FindValue(attributeId);
  // The manager is needed because the value holds only ids; the titles come from the linked notes
  // themselves.
  if (value == nullptr || manager_ == nullptr) return titles;
  const DestroyingPtr<KestrinCore::Enumerator<Uuid*>> links(
      AsNoteCollectionValue(const_cast<Value*>(value))->GetValue().GetEnumerator());
  // An id whose note is not found is passed over, so there can be fewer titles than links and
  // positions need not match.
  while (links->MoveNext())
    if (const KestrinCore::Note* linked = manager_->GetNoteRepository()->Find(*links->GetCurrent()))
      titles << GetNoteDisplayTitle(*linked);
  return titles;
}

void NoteFacade::SetColorCode(int code, const Uuid& attributeId) const {
  if (code == KestrinCore::kNoColorCode) return RemoveValue(attributeId);
  if (note_ != nullptr) StoreValue(CreateColorCodeValue(code), attributeId);
}

// The presence of the entry is the lock. This works because SetLocked(false) removes the entry and
// does not store false.
bool NoteFacade::IsLocked() const { return HasSystemValue(Index::kIsLocked); }
void NoteFacade::SetLocked(bool locked) const { SetBoolean(locked, SystemId(Index::kIsLocked)); }

// Presence tests.

bool NoteFacade::IsClone() const { return HasValue(SystemId(Index::kCloneGroup)); }
// Needs an actual completion date. HasCompletedAt below asks only for the entry, so the two can
// differ after an empty value was added for that attribute.
bool NoteFacade::IsCompleted() const { return HasValue(SystemId(kCompletedAt)); }
bool NoteFacade::HasCompletedAt() const { return HasSystemValue(kCompletedAt); }
bool NoteFacade::HasComment() const { return HasSystemValue(Index::kComment); }
bool NoteFacade::HasDueDate() const { return HasSystemValue(kDueDate); }
bool NoteFacade::HasForm() const { return HasSystemValue(Index::kForm); }
bool NoteFacade::HasBackground() const { return HasSystemValue(Index::kNoteBackground); }
bool NoteFacade::HasReminderAt() const { return HasSystemValue(kReminderAt); }
bool NoteFacade::HasStartedAt() const { return HasSystemValue(kStartedAt); }
bool NoteFacade::HasTags() const { return HasSystemValue(Index::kTags); }
bool NoteFacade::HasUrl() const { return HasSystemValue(Index::kUrl); }
bool NoteFacade::HasContent() const { return HasSystemValue(Index::kNoteContent); }
bool NoteFacade::HasAttachments() const { return HasSystemValue(Index::kAttachments); }
bool NoteFacade::HasExternalContent() const { return HasSystemValue(Index::kExternalContent); }

bool NoteFacade::HasTaskTemplate() const {
  return note_ != nullptr &&
         UuidEquals(note_->GetTemplateId(), GetSystemTemplateId(kTaskTemplateIndex));
}

// A note is a task if it uses the task template, has one of the three date entries itself, or uses
// a template that has one. The template look-up comes last, as it is needed only when the note's
// own data does not decide.
bool NoteFacade::IsTask() const {
  if (note_ == nullptr) return false;
  if (HasTaskTemplate() || HasAnyDateEntry(*note_)) return true;
  const KestrinCore::Note* templateNote =
      manager_->GetNoteRepository()->Find(note_->GetTemplateId());
  // The note may have no template that can be found, and then it is not a task.
  return templateNote != nullptr && HasAnyDateEntry(*templateNote);
}

// Formatting.

const KestrinCore::CharacterFormatting& NoteFacade::GetFormatting() const {
  // Without a note a shared empty formatting is returned, so callers always get a valid reference.
  return note_ ? note_->GetFormatting() : *GetEmptyCharacterFormatting();
}

bool NoteFacade::HasFormatting() const {
  return note_ != nullptr && note_->GetFormatting().HasAnyFormatting();
}

namespace {

DestroyingPtr<KestrinCore::CharacterFormatting> CloneOf(
    const KestrinCore::CharacterFormatting& formatting) {
  // The cast is to a reference, so a formatting object that is not Cloneable raises std::bad_cast
  // instead of giving null.
  return Made(
      dynamic_cast<const KestrinCore::Cloneable<KestrinCore::CharacterFormatting>&>(formatting)
          .Clone());
}

}  // namespace

void NoteFacade::ApplyFontFormatting(const FontFormatting& fontFormatting) const {
  if (!fontFormatting.HasAnyProperty() || note_ == nullptr) return;
  // The change is made on a copy of the current formatting, so properties the font does not touch
  // keep their values. The note learns of the change only through SetFormatting, which gets the
  // finished copy.
  const DestroyingPtr<KestrinCore::CharacterFormatting> changed = CloneOf(GetFormatting());
  ToCharacterFormatting(fontFormatting, *changed);
  note_->SetFormatting(*changed);
}

void NoteFacade::ApplyCharacterFormatting(
    const KestrinCore::CharacterFormatting& formatting) const {
  if (note_ == nullptr) return;
  const DestroyingPtr<KestrinCore::CharacterFormatting> changed = CloneOf(GetFormatting());
  // Merges into a copy in the same way as ApplyFontFormatting, but from a library formatting
  // object.
  ApplyCharacterFormattingToAnother(&formatting, changed.get());
  note_->SetFormatting(*changed);
}

void NoteFacade::ClearFormatting() const {
  if (note_ == nullptr) return;
  // Clearing means setting a newly made, untouched formatting. The temporary is destroyed once the
  // statement ends.
  note_->SetFormatting(*Made(CreateCharacterFormatting()));
}

void NoteFacade::ApplyTemplate(const Uuid& templateId) const {
  if (note_ != nullptr) GetNoteService()->ApplyTemplate(note_, templateId);
}

void NoteFacade::Unclone() const {
  if (note_ != nullptr) GetNoteService()->UncloneNote(note_);
}

// Title and tags.

QString NoteFacade::GetTitle() const {
  // HasSystemValue is false for a null note, so the note is not used in that case.
  return HasSystemValue(Index::kTitle) ? ToUnicodeString(note_->GetTitle()) : QString();
}

void NoteFacade::SetTitle(const QString& text) const {
  // Blank text is ignored and the old title stays; this setter cannot remove a title.
  if (note_ == nullptr || IsBlank(text)) return;
  // Line breaks are taken out first, which keeps the title on one line.
  note_->SetTitle(*ToCoreString(RemoveLineBreaks(text)));
}

QString NoteFacade::GetDisplayTitle() const {
  return note_ ? GetNoteDisplayTitle(*note_) : QString();
}

QString NoteFacade::GetTagsText() const {
  // Also covers the null note, so the service is asked only when there is one with a tags entry.
  if (!HasTags()) return QString();
  const DestroyingPtr<KestrinCore::DestroyableCollection<KestrinCore::Tag*>> tags(
      Made(GetNoteService()->GetTags(note_, SystemId(Index::kTags))));
  // Joined with the same separator kind that SetTags parses by, so the text can be edited and
  // given back.
  const DestroyingPtr<KestrinCore::String> text(manager_->GetTagService()->JoinLineages(
      *tags, *ToCoreString(TagSeparator(kCommaSpaceSeparator))));
  return ToUnicodeString(text.get());
}

// Replaces the note's tags with those in the text. Names without a tag yet are created, so the
// call can add tags to the notebook as well as change the note.
void NoteFacade::SetTags(const QString& text) const {
  if (note_ == nullptr) return;
  TagParser parser(QString(), kCommaSpaceSeparator);
  parser.AddTags(text, kCommaSpaceSeparator);
  // Membership is by tag pointer: two names that lead to the same tag give it once, at its first
  // place.
  BorrowedSet<KestrinCore::Tag> tags;
  KestrinCore::TagService* service = manager_->GetTagService();
  for (const QString& name : parser.GetTags()) {
    // A name that yields no tag is left out and the others are still set.
    if (KestrinCore::Tag* tag = service->FindOrCreateByLineage(*ToCoreString(name))) tags.Add(tag);
  }
  GetNoteService()->SetTags(note_, tags, SystemId(Index::kTags));
}

// Adds one tag beside those the note has, creating it if needed. For several tags AddTags sets the
// value only once.
void NoteFacade::AddTag(const QString& lineage) const {
  if (note_ == nullptr) return;
  if (KestrinCore::Tag* tag =
          manager_->GetTagService()->FindOrCreateByLineage(*ToCoreString(lineage))) {
    GetNoteService()->AddTag(note_, tag, SystemId(Index::kTags));
  }
}

void NoteFacade::AddTags(const QStringList& lineages) const {
  if (note_ == nullptr || lineages.isEmpty()) return;
  // Every tag is found or made first and the note's value set once: a value changed per tag
  // would be written whole again by each look-up, which writes the pending changes first.
  BorrowedSet<KestrinCore::Tag> tags;
  {
    // SetTags takes the full set, so the tags the note already has must go in first. A note with a
    // and b, given b and c, ends with a, b, c. The block releases the library's collection before
    // the look-ups start.
    const DestroyingPtr<KestrinCore::DestroyableCollection<KestrinCore::Tag*>> held(
        Made(GetNoteService()->GetTags(note_, SystemId(Index::kTags))));
    const DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Tag*>> each(held->GetEnumerator());
    while (each->MoveNext()) tags.Add(each->GetCurrent());
  }
  KestrinCore::TagService* service = manager_->GetTagService();
  for (const QString& lineage : lineages) {
    if (KestrinCore::Tag* tag = service->FindOrCreateByLineage(*ToCoreString(lineage)))
      tags.Add(tag);
  }
  GetNoteService()->SetTags(note_, tags, SystemId(Index::kTags));
}

void NoteFacade::RemoveTag(const Uuid& tagId) const {
  if (note_ == nullptr) return;
  // The tag is only looked up here, never created; an unknown id leaves the note as it is.
  if (const KestrinCore::Tag* tag = manager_->GetTagRepository()->Find(tagId)) {
    GetNoteService()->RemoveTag(note_, tag, SystemId(Index::kTags));
  }
}

// Content.

Resource* NoteFacade::GetContentResource() const {
  return note_ ? GetNoteService()->GetResource(note_, SystemId(Index::kNoteContent)) : nullptr;
}

AutoUuid NoteFacade::GetContentResourceId() const {
  // Notes without a content entry are answered without asking the service for the resource.
  if (!HasContent()) return AutoUuid();
  const Resource* content = GetContentResource();
  return content ? AutoUuid(content->GetId()) : AutoUuid();
}

// The result is never null: a note without content gives an empty stream. With content, the stream
// borrows the resource's bytes, so it should be closed before the content is set again.
std::unique_ptr<QBuffer> NoteFacade::OpenContentStream() const {
  Resource* content = GetContentResource();
  return content ? OpenResourceStream(*content) : EmptyReadStream();
}

QByteArray NoteFacade::GetContentUtf8() const {
  Resource* content = GetContentResource();
  if (content == nullptr) return QByteArray();
  const KestrinCore::LargeObject& data = content->GetData();
  // This constructor copies the bytes, so unlike the stream from OpenContentStream the result
  // stays valid when the content changes.
  return QByteArray(reinterpret_cast<const char*>(data.GetData()),
                    static_cast<qsizetype>(data.GetSize()));
}

void NoteFacade::SetContentUtf8(const QByteArray& utf8) const {
  if (note_ == nullptr) return;
  // The stream only wraps the caller's bytes, which need to last no longer than this call. The
  // size limit is not tested here; TrySetContentUtf8 does that.
  const ExternalMemoryStream stream(utf8.constData(), utf8.size());
  SetContentStream(stream);
}

void NoteFacade::SetContentStream(const QBuffer& stream) const {
  if (note_ == nullptr) return;
  // The library copies the borrowed bytes once, into its own large object.
  const ExternalMemoryStreamLargeObject data(stream);
  GetNoteService()->SetAttributeData(note_, data, SystemId(Index::kNoteContent));
}

bool NoteFacade::TrySetContentUtf8(const QByteArray& utf8) const {
  const ExternalMemoryStream stream(utf8.constData(), utf8.size());
  return TrySetContentStream(stream);
}

// Sets the content only if the note then stays within its size limit; otherwise it returns false
// and changes nothing. The new content replaces the old, so the old size is taken off the total.
// With a maximum of 100, a total of 90 and old content of 30, the rest is 60: a size of 40 fits
// exactly and 41 is refused.
bool NoteFacade::TrySetContentStream(const QBuffer& stream) const {
  if (note_ == nullptr) return false;
  const Resource* content = GetContentResource();
  const uint64_t old = content ? content->GetDataSize() : 0;
  const uint64_t total = GetResourcesSize();
  // The sizes are unsigned, so the difference is held at 0 when the total is not above the old
  // size.
  const uint64_t rest = total > old ? total - old : 0;
  const uint64_t size = static_cast<uint64_t>(stream.size());
  const uint64_t maximum = GetMaxNoteSize();
  // The first test must come first: it keeps maximum - size from wrapping below zero. Subtracting
  // also avoids a sum of size and rest that could overflow.
  if (maximum < size || maximum - size < rest) return false;
  SetContentStream(stream);
  return true;
}

// The size limit.

uint32_t NoteFacade::GetMaxNoteSize() const { return manager_->GetLimits()->GetMaxNoteSize(); }

// The size that the limit is measured against. TrySetContentStream counts on it including the
// content.
uint32_t NoteFacade::GetResourcesSize() const {
  return note_ ? GetNoteService()->GetAttachmentsSize(note_) : 0;
}

// Filling the note exactly is allowed: with a maximum of 100 and 60 in use, 40 more bytes fit and
// 41 do not.
bool NoteFacade::CanAddBytes(uint64_t count) const {
  if (note_ == nullptr) return false;
  const uint64_t maximum = GetMaxNoteSize();
  // Keeps the subtraction below from wrapping to a huge number, which would let an oversized count
  // through.
  if (count > maximum) return false;
  return maximum - count >= GetResourcesSize();
}

uint64_t NoteFacade::GetFreeBytes() const {
  if (note_ == nullptr) return 0;
  const uint64_t maximum = GetMaxNoteSize();
  const uint64_t used = GetResourcesSize();
  // A note already over the limit has 0 free bytes, not a wrapped difference.
  return maximum > used ? maximum - used : 0;
}

// Resources.

std::vector<Resource*> NoteFacade::GetResources(int index) const {
  return GetResourcesForAttribute(SystemId(index));
}

// Copies the pointers out of the library's collection, which is destroyed on return. The resources
// are not the caller's to delete.
std::vector<Resource*> NoteFacade::GetResourcesForAttribute(const Uuid& attributeId) const {
  std::vector<Resource*> found;
  if (note_ == nullptr) return found;
  const DestroyingPtr<KestrinCore::DestroyableCollection<Resource*>> resources(
      Made(GetNoteService()->GetResources(note_, attributeId)));
  found.reserve(static_cast<size_t>(resources->GetCount()));
  const DestroyingPtr<KestrinCore::Enumerator<Resource*>> each(Made(resources->GetEnumerator()));
  while (each->MoveNext()) found.push_back(each->GetCurrent());
  return found;
}

std::vector<Resource*> NoteFacade::GetAttachments() const {
  std::vector<Resource*> attachments = GetResources(Index::kAttachments);
  std::sort(attachments.begin(), attachments.end(), [](const Resource* a, const Resource* b) {
    // Only Less counts as before, which gives std::sort the strict order it requires. Attachments
    // with equal names may come out in either order.
    return CompareTexts(&a->GetFileName(), &b->GetFileName()) == KestrinCore::Ordering::Less;
  });
  return attachments;
}

AddResourceResult NoteFacade::AddResource(int index, const QBuffer& stream, const QString& name,
                                          const QString& extension, const QString& source) const {
  return AddResourceForAttribute(SystemId(index), stream, name, extension, source);
}

AddResourceResult NoteFacade::AddResourceForAttribute(const Uuid& attributeId,
                                                      const QBuffer& stream, const QString& name,
                                                      const QString& extension,
                                                      const QString& source) const {
  // The only failure decided here; other codes come from the service's answer.
  if (note_ == nullptr) return {nullptr, KestrinCore::ErrorCode::InvalidArgument};
  // The temporary object lives until AddResourceData returns, which covers its whole use.
  return AddResourceData(attributeId, ExternalMemoryStreamLargeObject(stream), name, extension,
                         source);
}

// Shared end of the ways to add a resource. The note must not be null, and the size limit is not
// checked here.
AddResourceResult NoteFacade::AddResourceData(const Uuid& attributeId,
                                              const KestrinCore::LargeObject& data,
                                              const QString& name, const QString& extension,
                                              const QString& source) const {
  // Ownership is given up with release because the service takes it; keeping the owning pointer
  // would delete the resource twice.
  Resource* resource = Made(CreateResource(*ToCoreString(name), *ToCoreString(extension),
                                           *ToCoreString(source), data))
                           .release();
  // The service takes the resource in every case; it stays alive only when it was added.
  const int32_t status = GetNoteService()->AttachResource(note_, resource, attributeId);
  // After a failure the pointer may already be dead, so the caller gets null and the status code
  // instead.
  return {status == KestrinCore::ErrorCode::Success ? resource : nullptr, status};
}

Resource* NoteFacade::AddAttachmentFromFile(const QString& filePath) const {
  const QFileInfo file(filePath);
  // The size is taken from the file's directory data, so a file that is too large is refused
  // before it is read into memory.
  if (note_ == nullptr || !file.exists() || !CanAddBytes(static_cast<uint64_t>(file.size()))) {
    return nullptr;
  }
  const DestroyingPtr<KestrinCore::LargeObject> data = ReadWholeFile(filePath);
  // A file can exist and still not be readable.
  if (!data) return nullptr;
  // Only the last suffix is split off: "notes.tar.gz" gives the name "notes.tar" and the extension
  // "gz". The full path is kept as the source.
  return AddResourceData(SystemId(Index::kAttachments), *data, file.completeBaseName(),
                         file.suffix(), filePath)
      .resource;
}

void NoteFacade::RemoveResource(int index, Resource* resource) const {
  RemoveResourceForAttribute(SystemId(index), resource);
}

void NoteFacade::RemoveResourceForAttribute(const Uuid& attributeId, Resource* resource) const {
  // After the detach the caller should not use the pointer again.
  if (note_ != nullptr) GetNoteService()->DetachResource(note_, resource, attributeId);
}

void NoteFacade::RemoveAttachment(Resource* resource) const {
  RemoveResource(Index::kAttachments, resource);
}

// External content.

Resource* NoteFacade::GetExternalContentResource() const {
  // False for a null note too, so the callers below need no test of their own.
  if (!HasExternalContent()) return nullptr;
  return GetNoteService()->GetResource(note_, SystemId(Index::kExternalContent));
}

QString NoteFacade::GetExternalContentName() const {
  const Resource* resource = GetExternalContentResource();
  return resource ? ToUnicodeString(resource->GetFileName()) : QString();
}

uint32_t NoteFacade::GetExternalContentSize() const {
  const Resource* resource = GetExternalContentResource();
  return resource ? resource->GetFileSize() : 0;
}

std::unique_ptr<QBuffer> NoteFacade::OpenExternalContentStream() const {
  // As with the content stream, absence gives an empty stream and a present resource lends its own
  // bytes.
  Resource* resource = GetExternalContentResource();
  return resource ? OpenResourceStream(*resource) : EmptyReadStream();
}

// Staying equal or shrinking is always allowed, even in a note over the limit. Growth needs room
// for the difference only: from 30 to 50 bytes, 20 must fit. Without external content the current
// size is 0 and the whole new size counts.
bool NoteFacade::CanResizeExternalContent(int64_t newSize) const {
  const int64_t current = GetExternalContentSize();
  if (newSize <= current) return true;
  // The difference is positive here, so the cast to unsigned keeps its value.
  return CanAddBytes(static_cast<uint64_t>(newSize - current));
}

Resource* NoteFacade::SetExternalContent(const QBuffer& stream, const QString& path,
                                         const QString& source) const {
  if (note_ == nullptr) return nullptr;
  // Writes without a size test; CanResizeExternalContent answers that question beforehand.
  return SetExternalContentData(ExternalMemoryStreamLargeObject(stream), path, source);
}

Resource* NoteFacade::SetExternalContentData(const KestrinCore::LargeObject& data,
                                             const QString& path, const QString& source) const {
  // An existing resource keeps its identity and only its data is replaced, so pointers to it
  // remain good. The path and source given are then not used.
  if (Resource* current = GetExternalContentResource()) {
    current->SetData(data);
    return current;
  }
  // First external content: the path serves only to give the name and extension, and no file is
  // opened here.
  const QFileInfo file(path);
  return AddResourceData(SystemId(Index::kExternalContent), data, file.completeBaseName(),
                         file.suffix(), source)
      .resource;
}

Resource* NoteFacade::SetExternalContentFromFile(const QString& filePath) const {
  const QFileInfo file(filePath);
  if (note_ == nullptr || !file.exists() || !CanAddBytes(static_cast<uint64_t>(file.size()))) {
    return nullptr;
  }
  const DestroyingPtr<KestrinCore::LargeObject> data = ReadWholeFile(filePath);
  if (!data) return nullptr;
  // The path is passed twice, once to name a new resource and once as its source.
  return SetExternalContentData(*data, filePath, filePath);
}

void NoteFacade::RemoveExternalContent() const {
  // Nothing happens when there is no external content, so the call can be repeated.
  if (Resource* resource = GetExternalContentResource()) {
    RemoveResource(Index::kExternalContent, resource);
  }
}

}  // namespace Kestrin
