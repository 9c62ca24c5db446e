// The definition of a typed note field. Every note value is keyed by an attribute id.
#pragma once

#include <cstdint>

#include "api/attribute_type.h"
#include "api/collections.h"
#include "api/entity.h"
#include "api/nullable.h"
#include "api/value.h"

namespace KestrinCore {

class String;

// 0 for the built-in attributes, 1 for those a user made.
enum class Origin : int32_t { BuiltIn = 0, User = 1 };

// Any other code than 1 counts as hidden (read-only).
enum class AttributeVisibility : int32_t { Hidden = 0, Visible = 1 };
enum class AttributeEditable : int32_t { ReadOnly = 0, Editable = 1 };

// A picture of the program's field images; the library keeps and compares the code only. 0 is
// the default and, as a header icon, means none.
using AttributeIcon = int32_t;

// Getters hand out the attribute's own objects; callers clone what they keep.
class Attribute : public Entity {
 public:
  void Destroy() override = 0;
  ~Attribute() override = default;
  // Equal definitions: kind, editable flag, title, category and the typed settings that define
  // the kind (never id, origin, visibility or default value; select lists in any order).
  virtual bool Equals(const Attribute& other) const = 0;
  // A new attribute under a new random id; the caller owns it.
  virtual Attribute* CloneWithNewId() const = 0;
  virtual Origin GetOrigin() const = 0;
  virtual AttributeType GetType() const = 0;
  virtual ValueType GetValueType() const = 0;
  virtual bool IsVisible() const = 0;
  virtual bool IsEditable() const = 0;
  virtual const String& GetTitle() const = 0;
  virtual void SetTitle(const String& title) = 0;
  virtual const String& GetCategory() const = 0;
  virtual void SetCategory(const String& category) = 0;
  // A null value when there is no default.
  virtual const Value& GetDefaultValue() const = 0;
  // Attachment attributes ignore it: their default stays null.
  virtual void SetDefaultValue(const Value& value) = 0;
};

// The typed attributes. Setters that store an equal setting stay silent; the others tell the
// attribute's listener once per call.
class AttachmentAttribute : public Attribute {
 public:
  virtual bool IsMultiFile() const = 0;
  virtual void SetMultiFile(bool multiFile) = 0;
};

class CheckboxAttribute : public Attribute {
 public:
  virtual AttributeIcon GetHeaderIcon() const = 0;
  virtual void SetHeaderIcon(AttributeIcon icon) = 0;
  virtual AttributeIcon GetCheckedIcon() const = 0;
  virtual void SetCheckedIcon(AttributeIcon icon) = 0;
};

// Format 0 truncated, 1 to 6 that many decimals.
class CurrencyAttribute : public Attribute {
 public:
  virtual int32_t GetFormat() const = 0;
  virtual void SetFormat(int32_t format) = 0;
  // Empty for none.
  virtual const String& GetCurrencyCode() const = 0;
  virtual void SetCurrencyCode(const String& code) = 0;
};

// Format: one of the program's ten date/time patterns, 0 to 9.
class DateTimeAttribute : public Attribute {
 public:
  virtual int32_t GetFormat() const = 0;
  virtual void SetFormat(int32_t format) = 0;
};

// One choice of a fixed-select attribute; immutable.
class FixedSelectItem : public Destroyable {
 public:
  void Destroy() override = 0;
  ~FixedSelectItem() override = default;
  virtual const String& GetText() const = 0;
  virtual AttributeIcon GetIcon() const = 0;
  virtual int32_t GetValue() const = 0;
};

// A note stores the value of the chosen item as a Number. The list's Add, Set and Insert keep
// copies of the items given; the list destroys what leaves it.
class FixedSelectAttribute : public Attribute {
 public:
  virtual AttributeIcon GetHeaderIcon() const = 0;
  virtual void SetHeaderIcon(AttributeIcon icon) = 0;
  virtual const List<FixedSelectItem*>& GetItems() const = 0;
  virtual List<FixedSelectItem*>& GetItems() = 0;
};

// The pick list the editor offers; Add, Set and Insert keep copies of the texts given.
class SelectAttribute : public Attribute {
 public:
  virtual const List<String*>& GetValues() const = 0;
  virtual List<String*>& GetValues() = 0;
};

class SingleSelectAttribute : public SelectAttribute {};
class MultiSelectAttribute : public SelectAttribute {};

// Format 0 all decimals, 1 an integer, 2 to 7 one to six decimals, 8 computer size units.
class NumberAttribute : public Attribute {
 public:
  virtual int32_t GetFormat() const = 0;
  virtual void SetFormat(int32_t format) = 0;
  virtual bool HasIncrement() const = 0;
  virtual const Nullable<float>& GetIncrement() const = 0;
  virtual void SetIncrement(Nullable<float> increment) = 0;
  // Advances the default value by the increment, so it always holds the next note's value.
  virtual void ApplyIncrement() = 0;
};

class RatingAttribute : public Attribute {
 public:
  virtual uint8_t GetMaximalRating() const = 0;
  virtual void SetMaximalRating(uint8_t maximalRating) = 0;
};

class TextAttribute : public Attribute {
 public:
  virtual bool IsMultiline() const = 0;
  virtual void SetMultiline(bool multiline) = 0;
};

}  // namespace KestrinCore
