// How the program tells attributes apart and asks what kind an attribute is. Built-in
// attributes are recognised by their fixed ids, fetched from the library at each call, never by
// title. Both facades are plain values: each copy owns its own copy of the id; the attribute is
// borrowed from the notebook, which must outlive the facade.
#pragma once

#include <QString>

#include "api/attribute.h"
#include "api/object_deleter.h"
#include "api/uuid.h"

namespace Kestrin {

class KnownAttributeFacade {
 public:
  explicit KnownAttributeFacade(const KestrinCore::Uuid& attributeId);
  KnownAttributeFacade(const KnownAttributeFacade& other);
  KnownAttributeFacade& operator=(const KnownAttributeFacade& other);
  ~KnownAttributeFacade() = default;

  const KestrinCore::Uuid& GetAttributeId() const { return *attributeId_; }

  bool IsAttachments() const;
  bool IsComment() const;
  bool IsForm() const;
  bool IsIcon() const;
  bool IsIsLocked() const;
  bool IsPercentCompleted() const;
  bool IsPrimaryAttribute() const;
  bool IsPriority() const;
  bool IsSensitivity() const;
  bool IsTags() const;
  bool IsTemplate() const;
  bool IsTitle() const;
  bool IsUrl() const;
  bool IsHasAttachments() const;
  bool IsHasComment() const;
  bool IsHasExternalContent() const;
  bool IsHasFormatting() const;
  bool IsHasTags() const;
  bool IsHasText() const;
  bool IsIsClone() const;
  bool IsIsTask() const;
  bool IsLevel() const;
  bool IsNote() const;
  bool IsParentTitle() const;
  bool IsSize() const;
  bool IsTreePosition() const;

  bool IsCommentOrHasComment() const { return IsHasComment() || IsComment(); }
  bool IsTagsOrHasTags() const { return IsHasTags() || IsTags(); }
  // One of the computed attributes, which hold no stored values.
  bool IsVirtual() const;

  bool IsSystemAttribute(int index) const;
  bool IsVirtualAttribute(int index) const;

 private:
  KestrinCore::DestroyingPtr<KestrinCore::Uuid> attributeId_;
};

// Without an attribute (a null pointer) every query answers as for a plain text attribute of
// the common category: type Text, value type Text, built in, not editable, no name.
class AttributeFacade : public KnownAttributeFacade {
 public:
  explicit AttributeFacade(const KestrinCore::Attribute* attribute);

  const KestrinCore::Attribute* GetAttribute() const { return attribute_; }
  // The attribute's own id; the shared null id without one.
  const KestrinCore::Uuid& GetId() const;
  KestrinCore::AttributeType GetType() const;
  KestrinCore::ValueType GetValueType() const;
  bool IsSystemOrigin() const;
  bool IsUserOrigin() const;
  bool IsEditable() const;
  // The title exactly as stored.
  QString GetDisplayName() const;
  // The two setters change the attribute in memory; the caller's transaction stores it.
  void SetDisplayName(const QString& name) const;
  QString GetCategory() const;
  void SetCategory(const QString& category) const;
  bool IsCommonCategory() const;
  bool IsTemplateCategory() const;

  // Removing such an attribute makes the notes be indexed again: the identifying built-ins and
  // every text and text-list valued attribute.
  bool IsTextOrIdentifying() const;
  // Edited in a memo: the title, and text attributes marked multi-line.
  bool IsMultiLineText() const;
  // Number formats: 1 a whole number; 0 and 2 to 7 decimals; 8 (computer sizes) neither.
  bool IsTruncatedNumber() const;
  bool IsDecimalNumber() const;
  // A date/time attribute's format index; 0 for every other attribute.
  int GetDateTimeFormat() const;

  bool IsCheckbox() const { return IsType(KestrinCore::AttributeType::Checkbox); }
  bool IsCurrency() const { return IsType(KestrinCore::AttributeType::Currency); }
  bool IsDateTimeType() const { return IsType(KestrinCore::AttributeType::DateTime); }
  bool IsNumberType() const { return IsType(KestrinCore::AttributeType::Number); }
  bool IsSingleSelectList() const { return IsType(KestrinCore::AttributeType::SingleSelectList); }
  bool IsTextType() const { return IsType(KestrinCore::AttributeType::Text); }
  bool IsUrlType() const { return IsType(KestrinCore::AttributeType::Url); }
  bool IsMultiSelectList() const { return IsType(KestrinCore::AttributeType::MultiSelectList); }
  bool IsEmail() const { return IsType(KestrinCore::AttributeType::Email); }
  bool IsRating() const { return IsType(KestrinCore::AttributeType::Rating); }

  bool IsBooleanValued() const { return IsValueType(KestrinCore::ValueType::Boolean); }
  bool IsDateTimeValued() const { return IsValueType(KestrinCore::ValueType::DateTime); }
  bool IsNoteValued() const { return IsValueType(KestrinCore::ValueType::Note); }
  bool IsNumberValued() const { return IsValueType(KestrinCore::ValueType::Number); }
  bool IsTextValued() const { return IsValueType(KestrinCore::ValueType::Text); }
  bool IsTextCollectionValued() const {
    return IsValueType(KestrinCore::ValueType::TextCollection);
  }
  bool IsUuidValued() const { return IsValueType(KestrinCore::ValueType::Uuid); }
  bool IsDurationValued() const { return IsValueType(KestrinCore::ValueType::Duration); }
  bool IsLocationValued() const { return IsValueType(KestrinCore::ValueType::Location); }
  bool IsNoteCollectionValued() const {
    return IsValueType(KestrinCore::ValueType::NoteCollection);
  }
  bool IsColorCodeValued() const { return IsValueType(KestrinCore::ValueType::ColorCode); }

 private:
  bool IsType(KestrinCore::AttributeType type) const { return GetType() == type; }
  bool IsValueType(KestrinCore::ValueType type) const { return GetValueType() == type; }
  // The attribute's category is the library's name of the code; true without an attribute
  // when the code is the common one.
  bool IsCategory(int category) const;
  // The number format of a number attribute; -1 for any other.
  int NumberFormat() const;

  // Borrowed from the notebook.
  const KestrinCore::Attribute* attribute_;
};

}  // namespace Kestrin
