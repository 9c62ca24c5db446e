// Fills the placeholders of a UI text: "%s" takes a text, "%d" an integer, "%%" is one per-cent
// sign, in the order the placeholders stand. Surplus arguments are ignored ("1 note" formats
// with the count it does not show); a placeholder without an argument stays as it is written.
#pragma once

#include <QString>
#include <initializer_list>
#include <variant>

namespace Kestrin {

using FormatArgument = std::variant<QString, long long>;

QString FormatText(const QString& format, std::initializer_list<FormatArgument> arguments);

}  // namespace Kestrin
