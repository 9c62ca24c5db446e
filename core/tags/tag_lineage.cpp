/*
 * Cuts lineage texts into names and joins names into texts, without any shared state. Normalizing
 * and the lineage test both build on the split, so its rules for trimming and empty pieces decide
 * their results too.
 */
#include "tags/tag_lineage.h"

namespace KestrinCore {
namespace {

bool IsAsciiSpace(char c) {
  // Compares single bytes, so the bytes of a multi-byte UTF-8 character never match and such
  // characters stay whole.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view piece) {
  while (!piece.empty() && IsAsciiSpace(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && IsAsciiSpace(piece.back())) piece.remove_suffix(1);
  return piece;
}

}  // namespace

std::vector<std::string> SplitLineage(std::string_view lineage) {
  std::vector<std::string> names;
  size_t start = 0;
  // The last piece ends at the end of the text, which moves start to size + 1 and ends the loop.
  // For "a/" the second round starts at 2, the size, and drops an empty piece.
  while (start <= lineage.size()) {
    size_t end = lineage.find(kLineageSeparator, start);
    if (end == std::string_view::npos) end = lineage.size();
    const std::string_view name = Trim(lineage.substr(start, end - start));
    if (!name.empty()) names.emplace_back(name);
    start = end + 1;
  }
  return names;
}

std::string JoinLineage(const std::vector<std::string>& names) {
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += kLineageSeparator;
    joined += names[i];
  }
  return joined;
}

std::string NormalizeLineage(std::string_view lineage) {
  return JoinLineage(SplitLineage(lineage));
}

bool IsLineageText(std::string_view text) {
  // Without a separator there can be only one name, so the split is spared.
  if (text.find(kLineageSeparator) == std::string_view::npos) return false;
  return SplitLineage(text).size() >= 2;
}

}  // namespace KestrinCore
