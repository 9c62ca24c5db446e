// NoteFacade: how the program reads and writes one note of an open notebook. It borrows two
// pointers, the note (may be null) and the notebook's entity manager, and owns nothing; it must
// not outlive the core session of its notebook. Without a note every getter gives its default,
// every test false and every setter does nothing.
//
// Missing values: a getter gives a fixed default when the note holds no non-null value (the
// empty text, the empty date, 0, false, the null id), and a setter given that default removes
// the value, so the facade never writes an empty value. The integer defaults of the built-in
// attributes are Icon 0, % Completed 0, Priority 1 and Sensitivity 0; colour code 16 is no
// background. A text of blanks is a text and is stored.
//
// The facade never begins, commits or flushes: it works inside the caller's scoped transaction.
// What it returns from the notebook (resources, the formatting) stays the notebook's; streams and
// lists it makes are the caller's.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "api/character_formatting.h"
#include "api/entity_manager.h"
#include "api/note.h"
#include "api/note_service.h"
#include "api/resource.h"
#include "api/uuid.h"
#include "api/value.h"
#include "base/font_formatting.h"
#include "interop/auto_uuid.h"
#include "platform/date_time.h"

namespace Kestrin {

// What a resource adder gives back: the added resource (the notebook's) when status is 1, else
// null. Status 4: no note, or the attribute is missing; 12: the note would pass its maximum
// size; any other value is the notebook's storage failure.
struct AddResourceResult {
  KestrinCore::Resource* resource = nullptr;
  int32_t status = 0;
};

// A read stream over a stored resource's bytes: it borrows them, so the resource must keep its
// data while the stream is read.
std::unique_ptr<QBuffer> OpenResourceStream(KestrinCore::Resource& resource);

class NoteFacade {
 public:
  NoteFacade(KestrinCore::Note* note, KestrinCore::EntityManager* manager)
      : note_(note), manager_(manager) {}
  // The note of that id in that notebook; the facade has no note when none has the id.
  static NoteFacade FromNoteId(KestrinCore::EntityManager& manager, const KestrinCore::Uuid& id);

  KestrinCore::Note* GetNote() const { return note_; }
  KestrinCore::EntityManager* GetEntityManager() const { return manager_; }
  KestrinCore::NoteService* GetNoteService() const;

  // Identity; the null id, 0 or the empty text without a note.
  const KestrinCore::Uuid& GetId() const;
  QString GetIdString() const;
  const KestrinCore::Uuid& GetSectionId() const;
  const KestrinCore::Uuid& GetTemplateId() const;
  const KestrinCore::Uuid& GetFormId() const;
  const KestrinCore::Uuid& GetPrimaryAttributeId() const;
  // 0 for a top-level note.
  int GetLevel() const;
  // The ancestors' titles from the top down to the parent, joined by "\"; empty at the top.
  QString GetOutlinePath() const;

  // Generic access by attribute id. ContainsValue: an entry, perhaps holding a null value;
  // HasValue: an entry whose value is not null.
  bool ContainsValue(const KestrinCore::Uuid& attributeId) const;
  bool HasValue(const KestrinCore::Uuid& attributeId) const;
  bool HasSystemValue(int index) const;
  QString GetText(const KestrinCore::Uuid& attributeId) const;
  bool GetBoolean(const KestrinCore::Uuid& attributeId) const;
  // Truncated toward zero; NaN gives 0 and numbers beyond 32 bits are clamped to the range.
  int GetInteger(const KestrinCore::Uuid& attributeId, int defaultValue) const;
  double GetNumber(const KestrinCore::Uuid& attributeId) const;
  DateTime GetDateTime(const KestrinCore::Uuid& attributeId) const;
  QString GetDurationText(const KestrinCore::Uuid& attributeId) const;
  // Any kind of value as the library writes it.
  QString GetValueText(const KestrinCore::Uuid& attributeId) const;
  AutoUuid GetNoteLink(const KestrinCore::Uuid& attributeId) const;
  AutoUuid GetUuid(const KestrinCore::Uuid& attributeId) const;
  QStringList GetTexts(const KestrinCore::Uuid& attributeId) const;

  void RemoveValue(const KestrinCore::Uuid& attributeId) const;
  // Stores the null value of the attribute's value type unless the note has an entry already;
  // nothing for an attribute the notebook lacks.
  void AddEmptyValue(const KestrinCore::Uuid& attributeId) const;
  void AddEmptySystemValue(int index) const;
  void SetText(const QString& text, const KestrinCore::Uuid& attributeId) const;
  void SetBoolean(bool value, const KestrinCore::Uuid& attributeId) const;
  void SetNumber(int value, const KestrinCore::Uuid& attributeId) const;
  void SetDouble(double value, const KestrinCore::Uuid& attributeId) const;
  void SetNumberOrRemove(int value, const KestrinCore::Uuid& attributeId, int defaultValue) const;
  void SetDateTime(const DateTime& value, const KestrinCore::Uuid& attributeId) const;
  // A text that is no duration, or a zero duration, removes the value.
  void SetDurationFromText(const QString& text, const KestrinCore::Uuid& attributeId) const;
  void SetNoteLink(const KestrinCore::Uuid& noteId, const KestrinCore::Uuid& attributeId) const;
  void SetUuid(const KestrinCore::Uuid& id, const KestrinCore::Uuid& attributeId) const;
  void SetNoteLinkOrRemove(const KestrinCore::Uuid& noteId, const KestrinCore::Uuid& attributeId,
                           const KestrinCore::Uuid& emptyId) const;
  void SetUuidOrRemove(const KestrinCore::Uuid& id, const KestrinCore::Uuid& attributeId,
                       const KestrinCore::Uuid& emptyId) const;
  void SetTexts(const QStringList& texts, const KestrinCore::Uuid& attributeId) const;

  // The built-in attributes.
  QString GetComment() const;
  void SetComment(const QString& text) const;
  QString GetUrl() const;
  void SetUrl(const QString& text) const;
  void SetSourceUrl(const QString& text) const;
  DateTime GetCompletedAt() const;
  // A real date also makes % Completed 100 (the library's rule).
  void SetCompletedAt(const DateTime& value) const;
  DateTime GetCreated() const;
  void SetCreated(const DateTime& value) const;
  DateTime GetDueDate() const;
  void SetDueDate(const DateTime& value) const;
  DateTime GetReminderAt() const;
  void SetReminderAt(const DateTime& value) const;
  DateTime GetStartedAt() const;
  void SetStartedAt(const DateTime& value) const;
  DateTime GetUpdated() const;
  // Through the note, never removed.
  void SetUpdated(const DateTime& value) const;
  int GetIcon() const;
  void SetIcon(int value) const;
  int GetPercentCompleted() const;
  void SetPercentCompleted(int value) const;
  int GetPriority() const;
  void SetPriority(int value) const;
  int GetSensitivity() const;
  void SetSensitivity(int value) const;
  int GetBackgroundColorCode() const;
  void SetBackgroundColorCode(int code) const;
  // A colour code attribute's value: 0 to 15, the library's "no colour" without one; storing
  // "no colour" removes the value.
  int GetColorCode(const KestrinCore::Uuid& attributeId) const;
  // The display titles of the notes a link collection names, in its order; links to notes
  // that are gone are left out.
  QStringList GetLinkedNoteTitles(const KestrinCore::Uuid& attributeId) const;
  void SetColorCode(int code, const KestrinCore::Uuid& attributeId) const;
  bool IsLocked() const;
  void SetLocked(bool locked) const;

  // Presence tests: IsClone and IsCompleted need a non-null value, the others an entry.
  bool IsClone() const;
  bool IsCompleted() const;
  bool HasCompletedAt() const;
  bool HasComment() const;
  bool HasDueDate() const;
  bool HasForm() const;
  bool HasBackground() const;
  bool HasReminderAt() const;
  bool HasStartedAt() const;
  bool HasTags() const;
  bool HasUrl() const;
  bool HasContent() const;
  bool HasAttachments() const;
  bool HasExternalContent() const;
  bool HasTaskTemplate() const;
  // The task template, or a start, due or completion date on the note or its template note.
  bool IsTask() const;

  // The note-wide character formatting; the library's shared empty one without a note.
  const KestrinCore::CharacterFormatting& GetFormatting() const;
  bool HasFormatting() const;
  bool HasNoFormatting() const { return !HasFormatting(); }
  // Sets only the properties the font state names; the others keep their setting.
  void ApplyFontFormatting(const FontFormatting& fontFormatting) const;
  void ApplyCharacterFormatting(const KestrinCore::CharacterFormatting& formatting) const;
  void ClearFormatting() const;

  // The service's status is dropped: callers test the template themselves.
  void ApplyTemplate(const KestrinCore::Uuid& templateId) const;
  void Unclone() const;

  // Title: a blank text is ignored, line breaks are removed from any other. Every title the
  // program sets goes through here, SetText of the Title attribute included; the core note's
  // own setter stores any text.
  QString GetTitle() const;
  void SetTitle(const QString& text) const;
  QString GetDisplayTitle() const;

  // Tags as lineage texts joined by ", ". SetTags creates missing tags and their parents; the
  // empty text clears the note's tags.
  QString GetTagsText() const;
  void SetTags(const QString& text) const;
  void AddTag(const QString& lineage) const;
  void AddTags(const QStringList& lineages) const;
  void RemoveTag(const KestrinCore::Uuid& tagId) const;

  // The note text, held as the Note Content resource.
  KestrinCore::Resource* GetContentResource() const;
  AutoUuid GetContentResourceId() const;
  // Never null: an empty stream when the note has no content.
  std::unique_ptr<QBuffer> OpenContentStream() const;
  QByteArray GetContentUtf8() const;
  // The bytes are wrapped, not copied, on their way to the library.
  void SetContentUtf8(const QByteArray& utf8) const;
  void SetContentStream(const QBuffer& stream) const;
  // Store only when the content fits the note's maximum size, the old content discounted;
  // whether it was stored.
  bool TrySetContentUtf8(const QByteArray& utf8) const;
  bool TrySetContentStream(const QBuffer& stream) const;

  // The size limit: the bytes of all the note's resources together.
  uint32_t GetResourcesSize() const;
  bool CanAddBytes(uint64_t count) const;
  // The most bytes CanAddBytes still accepts; 0 without a note.
  uint64_t GetFreeBytes() const;

  // Resources by system index or attribute id, in the collection's order.
  std::vector<KestrinCore::Resource*> GetResources(int index) const;
  std::vector<KestrinCore::Resource*> GetResourcesForAttribute(
      const KestrinCore::Uuid& attributeId) const;
  // Sorted by file name, ignoring case.
  std::vector<KestrinCore::Resource*> GetAttachments() const;
  AddResourceResult AddResource(int index, const QBuffer& stream, const QString& name,
                                const QString& extension, const QString& source) const;
  AddResourceResult AddResourceForAttribute(const KestrinCore::Uuid& attributeId,
                                            const QBuffer& stream, const QString& name,
                                            const QString& extension, const QString& source) const;
  // Null for a missing file, one over the limit, or one that cannot be opened for reading.
  KestrinCore::Resource* AddAttachmentFromFile(const QString& filePath) const;
  void RemoveResource(int index, KestrinCore::Resource* resource) const;
  void RemoveResourceForAttribute(const KestrinCore::Uuid& attributeId,
                                  KestrinCore::Resource* resource) const;
  void RemoveAttachment(KestrinCore::Resource* resource) const;

  // External content: a document held as the note's body.
  KestrinCore::Resource* GetExternalContentResource() const;
  QString GetExternalContentName() const;
  uint32_t GetExternalContentSize() const;
  std::unique_ptr<QBuffer> OpenExternalContentStream() const;
  // Shrinking always fits, also on a note already over its maximum.
  bool CanResizeExternalContent(int64_t newSize) const;
  // Replaces the bytes of existing external content without a size test (callers test
  // CanResizeExternalContent first), else adds it; the resource or null.
  KestrinCore::Resource* SetExternalContent(const QBuffer& stream, const QString& path,
                                            const QString& source) const;
  KestrinCore::Resource* SetExternalContentFromFile(const QString& filePath) const;
  void RemoveExternalContent() const;

 private:
  const KestrinCore::Value* FindValue(const KestrinCore::Uuid& attributeId) const;
  void StoreValue(KestrinCore::Value* value, const KestrinCore::Uuid& attributeId) const;
  uint32_t GetMaxNoteSize() const;
  // The resource shares the bytes when the library made the object.
  AddResourceResult AddResourceData(const KestrinCore::Uuid& attributeId,
                                    const KestrinCore::LargeObject& data, const QString& name,
                                    const QString& extension, const QString& source) const;
  KestrinCore::Resource* SetExternalContentData(const KestrinCore::LargeObject& data,
                                                const QString& path, const QString& source) const;

  KestrinCore::Note* note_;
  KestrinCore::EntityManager* manager_;
};

}  // namespace Kestrin
