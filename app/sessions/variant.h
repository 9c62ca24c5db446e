// The value a grid cell or an editor holds. Two empty states differ: Unassigned (the cell was
// never given a value, as when selected notes disagree) and Null (the cell holds "no value").
#pragma once

#include <QString>

#include "platform/date_time.h"

namespace Kestrin {

class Variant {
 public:
  enum class Kind { Unassigned, Null, Boolean, Number, Text, Date };

  Variant() = default;
  explicit Variant(bool value) : kind_(Kind::Boolean), boolean_(value) {}
  explicit Variant(double value) : kind_(Kind::Number), number_(value) {}
  explicit Variant(const QString& text) : kind_(Kind::Text), text_(text) {}
  explicit Variant(const DateTime& date) : kind_(Kind::Date), date_(date) {}
  static Variant Null();

  Kind GetKind() const { return kind_; }
  bool IsUnassigned() const { return kind_ == Kind::Unassigned; }
  bool IsNull() const { return kind_ == Kind::Null; }
  // Unassigned or Null.
  bool IsEmpty() const { return IsUnassigned() || IsNull(); }

  // The held value; another kind gives false, 0, the empty text or the empty date.
  bool AsBoolean() const { return kind_ == Kind::Boolean && boolean_; }
  double AsNumber() const { return kind_ == Kind::Number ? number_ : 0.0; }
  const QString& AsText() const;
  DateTime AsDate() const { return kind_ == Kind::Date ? date_ : DateTime::Empty(); }

  // The text form: empty for both empty states, "True" or "False", a number in the user's locale
  // (no group separators), a date as the editors write it.
  QString ToText() const;

  bool operator==(const Variant& other) const;

 private:
  Kind kind_ = Kind::Unassigned;
  bool boolean_ = false;
  double number_ = 0.0;
  QString text_;
  DateTime date_;
};

}  // namespace Kestrin
