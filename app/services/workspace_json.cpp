/*
 * Fixes the workspace text to the compact writer's ASCII escaping mode.
 */
#include "services/workspace_json.h"

#include "services/compact_json.h"

namespace Kestrin {

std::string WriteWorkspaceJson(const nlohmann::ordered_json& value) {
  return WriteCompactJson(value, JsonEscaping::Ascii);
}

}  // namespace Kestrin
