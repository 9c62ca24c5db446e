// ClipperRelay: hands a clip of the web clipper to the running program as the JSON text it came
// as, once the message has the shape of a clip.
#include "handover/instance_channel.h"
#include "relay.h"

namespace Kestrin {
namespace {

enum class Shape { String, Array };

struct ClipMember {
  const char* name;
  Shape shape;
  // The exact text a string member must hold, case included; null for any.
  const char* exactly;
};

// Tested in this order.
constexpr ClipMember kClipMembers[] = {
    {"type", Shape::String, "clip"},      {"html", Shape::String, nullptr},
    {"title", Shape::String, nullptr},    {"url", Shape::String, nullptr},
    {"template", Shape::String, nullptr}, {"comment", Shape::String, nullptr},
    {"tags", Shape::Array, nullptr},
};

bool IsClipMessage(const Json::Value& root) {
  if (!root.isObject()) return false;
  for (const ClipMember& expected : kClipMembers) {
    const Json::Value* member =
        root.find(expected.name, expected.name + std::char_traits<char>::length(expected.name));
    if (member == nullptr) return false;
    if (expected.shape == Shape::Array ? !member->isArray() : !member->isString()) return false;
    if (expected.exactly != nullptr && member->asString() != expected.exactly) return false;
  }
  return true;
}

// Anything that is no clip is dropped without a word: the program is not even started for it.
std::optional<RelayPayload> RelayClipMessage(const std::string& message) {
  const std::optional<Json::Value> root = ParseRelayMessage(message);
  if (!root || !IsClipMessage(*root)) return std::nullopt;
  return RelayPayload{JsonClipData, message};
}

}  // namespace
}  // namespace Kestrin

int main(int argc, char** argv) { return Kestrin::RunRelay(argc, argv, Kestrin::RelayClipMessage); }
