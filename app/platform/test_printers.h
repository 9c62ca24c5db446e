// How the tests' failure messages show Qt values: a QString as its text in quotes, not as the
// bytes of the object.
#pragma once

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
