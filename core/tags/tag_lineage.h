// Lineage texts: a tag's names from the top level down, joined by "/". There is no escaping, so
// a name holding "/" cannot be told from a deeper lineage.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KestrinCore {

inline constexpr char kLineageSeparator = '/';

// Cut at every "/", trim ASCII white space from each piece, drop the empty pieces.
std::vector<std::string> SplitLineage(std::string_view lineage);
// One "/" between neighbours; nothing trimmed or dropped.
std::string JoinLineage(const std::vector<std::string>& names);
// The text brought into the form lineages are stored and built in: split, then joined, so
// ' Work / Home ' and 'Work//Home/' both read 'Work/Home'.
std::string NormalizeLineage(std::string_view lineage);
bool IsLineageText(std::string_view text);

}  // namespace KestrinCore
