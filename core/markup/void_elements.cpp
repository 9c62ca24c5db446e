/*
 * Looks a name up in a fixed table by linear search, folding only the caller's name, so the
 * table's entries must stay in lower case.
 */
#include "markup/void_elements.h"

#include <algorithm>
#include <array>

namespace KestrinCore {
namespace {

constexpr std::array<std::string_view, 16> kVoidElements{
    "area",  "base",   "br",   "col",  "command", "embed",  "hr",    "img",
    "input", "keygen", "link", "meta", "param",   "source", "track", "wbr"};

// ASCII only: a locale's letter case must not make "LINK" something else.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IsVoidElementName(std::string_view name) {
  return std::any_of(kVoidElements.begin(), kVoidElements.end(), [&](std::string_view voidName) {
    // The sizes must be compared first: std::equal takes its length from name alone and would read
    // past a shorter entry.
    return name.size() == voidName.size() &&
           std::equal(name.begin(), name.end(), voidName.begin(),
                      [](char a, char b) { return LowerAscii(a) == b; });
  });
}

}  // namespace KestrinCore
