/*
 * Gives a Variant its text form and its equality, both chosen by the kind it holds; fields that
 * belong to other kinds are not looked at.
 */
#include "sessions/variant.h"

#include <QLocale>

#include "sessions/date_time_text.h"

namespace Kestrin {
namespace {

// As many digits as a double keeps.
constexpr int kNumberPrecision = 15;

}  // namespace

Variant Variant::Null() {
  Variant value;
  value.kind_ = Kind::Null;
  return value;
}

const QString& Variant::AsText() const {
  // Outlives the call, so a reference can be returned even when no text is held.
  static const QString empty;
  return kind_ == Kind::Text ? text_ : empty;
}

QString Variant::ToText() const {
  switch (kind_) {
    case Kind::Unassigned:
    case Kind::Null:
      return QString();
    case Kind::Boolean:
      return boolean_ ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Number: {
      QLocale locale;
      // With separators, a US locale would write 1234.5 as "1,234.5".
      locale.setNumberOptions(QLocale::OmitGroupSeparator);
      return locale.toString(number_, 'g', kNumberPrecision);
    }
    case Kind::Text:
      return text_;
    case Kind::Date:
      return DateTimeText().ToText(date_);
  }
  return QString();
}

bool Variant::operator==(const Variant& other) const {
  // Unassigned therefore differs from Null, and the number 1 from the text "1".
  if (kind_ != other.kind_) return false;
  switch (kind_) {
    case Kind::Boolean:
      return boolean_ == other.boolean_;
    case Kind::Number:
      return number_ == other.number_;
    case Kind::Text:
      return text_ == other.text_;
    case Kind::Date:
      return date_ == other.date_;
    default:
      return true;
  }
}

}  // namespace Kestrin
