// A note: its row holds its id, section, parent and sibling position; everything else (title,
// dates, template, form, formatting, clone group, user fields) lives in its attribute value
// map. The root note of an outline stands for the section's top level: it has the null id, no
// row and no values, and its value operations raise InvalidOperationException.
#pragma once

#include <cstdint>

#include "api/entity.h"
#include "api/export.h"

namespace KestrinCore {

class AttributeValueMap;
class CharacterFormatting;
class Note;
class Outline;
class String;
class Uuid;

// Hears every change of a note (the note repository): first OnPropertyChanged, then
// OnNotePropertyChanged with the attribute that changed, or the null id after a batch.
class NoteEventListener : public PropertyChangedEventListener {
 public:
  virtual void OnNotePropertyChanged(Note& note, const Uuid& attributeId) = 0;
  // The note has become a clone source for the clone; the listener copies the values.
  virtual void OnCloneAdded(Note& note, Note& clone) = 0;

 protected:
  ~NoteEventListener() = default;
};

// Getters hand out the note's own objects or shared constants, never to be destroyed. Dates are
// whole seconds since 1970-01-01 UTC; a missing value reads as the null id, the empty string,
// 0 or the empty formatting.
class Note : public Entity {
 public:
  void Destroy() override = 0;
  ~Note() override = default;
  virtual NoteEventListener* GetEventListener() const = 0;
  // Not owned; null removes the listener.
  virtual void SetEventListener(NoteEventListener* listener) = 0;
  // Changes between BeginUpdate and EndUpdate are announced once, with the null attribute id,
  // at EndUpdate; batches do not nest.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual Outline* GetOutline() const = 0;
  virtual bool IsRoot() const = 0;
  virtual bool HasParent() const = 0;
  // The outline's root for a top-level note; null when the parent cannot be found.
  virtual Note* GetParent() const = 0;
  // Announces "Tree Position" when the parent changes; "Updated" stays.
  virtual void SetParent(const Note& parent) = 0;
  // 0 for a top-level note, -1 for the root.
  virtual int32_t GetLevel() const = 0;
  // The position stored in the note's row, 0 without one.
  virtual uint64_t GetPosition() const = 0;
  virtual const Uuid& GetTemplateId() const = 0;
  virtual void SetTemplateId(const Uuid& templateId) = 0;
  virtual const String& GetTemplateName() const = 0;
  virtual void SetTemplateName(const String& name) = 0;
  virtual bool IsClone() const = 0;
  // Makes this note a clone-group member if it is none yet, then lets the listener copy its
  // values into the clone.
  virtual void AddClone(Note& clone) = 0;
  virtual const Uuid& GetCloneGroupId() const = 0;
  // The null id removes the clone group.
  virtual void SetCloneGroupId(const Uuid& cloneGroupId) = 0;
  virtual const Uuid& GetPrimaryAttributeId() const = 0;
  virtual void SetPrimaryAttributeId(const Uuid& attributeId) = 0;
  virtual const Uuid& GetFormId() const = 0;
  virtual void SetFormId(const Uuid& formId) = 0;
  virtual const String& GetTitle() const = 0;
  virtual void SetTitle(const String& title) = 0;
  virtual const String& GetComment() const = 0;
  virtual void SetComment(const String& comment) = 0;
  virtual int64_t GetCreated() const = 0;
  virtual int64_t GetUpdated() const = 0;
  // Stores exactly these seconds and always announces "Updated".
  virtual void SetUpdated(int64_t seconds) = 0;
  virtual int64_t GetReminderAt() const = 0;
  virtual void SetReminderAt(int64_t seconds) = 0;
  virtual const CharacterFormatting& GetFormatting() const = 0;
  // An empty formatting removes the value.
  virtual void SetFormatting(const CharacterFormatting& formatting) = 0;
  virtual const AttributeValueMap& GetAttributeValueMap() const = 0;
  virtual AttributeValueMap& GetAttributeValueMap() = 0;
  virtual bool HasSystemValue(int32_t index) const = 0;
};

}  // namespace KestrinCore

// Each returns a new object that the caller destroys, or null when it could not be made; ids
// and outlines are only read.
extern "C" {

// A new note with a random id, under the parent (the null id for the top level).
KESTRIN_CORE_API KestrinCore::Note* CreateNote(KestrinCore::Outline* outline,
                                               const KestrinCore::Uuid& parentId);
KESTRIN_CORE_API KestrinCore::Note* CreateNoteWithId(const KestrinCore::Uuid& id,
                                                     KestrinCore::Outline* outline,
                                                     const KestrinCore::Uuid& parentId);
// A top-level note in no outline, titled unless the title is empty.
KESTRIN_CORE_API KestrinCore::Note* CreateNoteForTest(const KestrinCore::String& title);
KESTRIN_CORE_API KestrinCore::Note* CreateRootNote(KestrinCore::Outline* outline);
// The fixed id of a built-in note template (0 to 3), the library's; else the null id.
KESTRIN_CORE_API const KestrinCore::Uuid& GetSystemTemplateId(int32_t index);
KESTRIN_CORE_API bool IsProtectedTemplateId(const KestrinCore::Uuid& id);
KESTRIN_CORE_API bool IsSystemTemplateId(const KestrinCore::Uuid& id);
// A file URI for an absolute path (drive, UNC or POSIX form), the path with forward slashes
// for a relative one.
KESTRIN_CORE_API KestrinCore::String* CreateUriFromPath(const KestrinCore::String& path);
}
