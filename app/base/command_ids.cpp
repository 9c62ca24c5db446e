/*
 * Builds the identifier list once from KESTRIN_COMMAND_IDS and answers exact membership from a
 * hash set over that list.
 */
#include "base/command_ids.h"

#include <unordered_set>

namespace Kestrin {

const std::vector<std::string>& GetCommandIdentifiers() {
#define KESTRIN_LIST_COMMAND_ID(family, name) CommandIds::family::name,
  static const std::vector<std::string> table = {KESTRIN_COMMAND_IDS(KESTRIN_LIST_COMMAND_ID)};
#undef KESTRIN_LIST_COMMAND_ID
  return table;
}

bool IsCommandIdentifier(std::string_view text) {
  // The set holds views into the strings of the static list, which is finished first, destroyed
  // later and never changed, so the views stay valid.
  static const std::unordered_set<std::string_view> known(GetCommandIdentifiers().begin(),
                                                          GetCommandIdentifiers().end());
  return known.count(text) != 0;
}

}  // namespace Kestrin
