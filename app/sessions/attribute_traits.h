// The older versions' one-integer identifiers of note-list columns, which older topic files,
// the column descriptions handed to plug-ins and parts of the import code still use: a negative
// legacy id for each built-in column, and for a user column its value type code (0 text,
// 1 number, 2 currency, 3 check box, 4 single-select, 5 multi-select, 6 to 15 date and time).
// AttributeTraits holds one legacy id and, when its maker knew it, the notebook attribute that
// stands for it.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <string>

#include "api/attribute.h"
#include "api/uuid.h"
#include "interop/core_conversions.h"

namespace Kestrin {

enum class BuiltinAttributeType : int32_t {
  Title = -1,
  CommentPreview = -2,
  Created = -3,
  Id = -4,
  Modified = -5,
  Type = -6,
  Sensitivity = -7,
  EmbeddedFileName = -8,
  EmbeddedFileSize = -9,
  TextSize = -10,
  WebDocumentLink = -11,
  Parent = -12,
  Priority = -13,
  TagsPreview = -14,
  Tags = -15,
  StartedAt = -16,
  DueDate = -17,
  FinishedAt = -18,
  PercentCompleted = -19,
  StateIndex = -20,
  EmbeddedFileCreatedAt = -21,
  EmbeddedFileModifiedAt = -22,
  Level = -23,
  Comment = -24,
  TreePosition = -25,
  ReminderAt = -26,
  IsTask = -27,
  Flag = -28,
};

class AttributeTraits {
 public:
  explicit AttributeTraits(int32_t id);
  // Keeps a clone of the attribute id.
  AttributeTraits(int32_t id, const KestrinCore::Uuid& attributeId);
  AttributeTraits(const AttributeTraits& other);
  AttributeTraits& operator=(const AttributeTraits& other);
  ~AttributeTraits() = default;

  // Null stands for the title column (-1) without an attribute id.
  static AttributeTraits FromAttribute(const KestrinCore::Attribute* attribute);

  int32_t GetId() const { return id_; }
  bool HasAttributeId() const { return attributeId_ != nullptr; }
  // The held attribute id, else the built-in attribute of the id, else the null id. Never
  // null; lent by the traits or by the library.
  const KestrinCore::Uuid& GetAttributeId() const;

  bool IsUserColumn() const { return IsUserColumn(id_); }
  bool IsStoredBuiltIn() const { return IsStoredBuiltIn(id_); }
  bool IsDerivedBuiltIn() const { return IsDerivedBuiltIn(id_); }
  bool IsEditable() const;
  bool IsTextValued() const;
  bool IsNumberValued() const;
  bool IsBooleanValued() const;
  bool IsDateValued() const;
  bool IsCurrency() const;
  bool IsEditableDate() const { return IsDateValued() && IsEditable(); }

  static bool IsUserColumn(int32_t id) { return id >= 0; }
  // Built-in columns of stored values, each with a system attribute.
  static bool IsStoredBuiltIn(int32_t id);
  // Built-in columns of computed values; only some have a virtual attribute.
  static bool IsDerivedBuiltIn(int32_t id);
  // The system attribute index of a stored built-in id; any other id raises
  // InvalidArgumentException.
  static int32_t SystemAttributeIndexOf(int32_t id);
  // The column name that older topic files give a built-in column; empty for -27, -28 and every
  // other id.
  static QString ColumnNameOf(int32_t id);
  // A built-in attribute's legacy id, else the user-column code of its type.
  static int32_t LegacyIdOf(const KestrinCore::Attribute& attribute);
  // Checkbox 3, Currency 2, Date/time 6, Number 1, Single-Select List 4, any other type 0.
  static int32_t LegacyTypeOf(const KestrinCore::Attribute& attribute);

 private:
  int32_t id_;
  CoreUuidPtr attributeId_;  // may be empty
};

// The built-in attributes that stand for a legacy id, keyed by the attribute id's canonical
// text. Built on first use, since the keys come from the library.
const std::map<std::string, int32_t>& AttributeTypesMap();

}  // namespace Kestrin
