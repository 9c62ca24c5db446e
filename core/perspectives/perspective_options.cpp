// The options text of a perspective: its type, icon index and the program's oc flag.
#include <nlohmann/json.hpp>

#include "api/perspective.h"
#include "schema/built_in_tables.h"

namespace KestrinCore {
namespace {

constexpr uint64_t kLow16Bits = 0xFFFF;
constexpr uint64_t kLow32Bits = 0xFFFFFFFF;

}  // namespace

std::string PerspectiveOptionsToJson(const Perspective& perspective) {
  // nlohmann's object keeps its keys sorted: "ii", "oc", "pt".
  nlohmann::json document = nlohmann::json::object();
  document[BuiltInTables::PerspectiveTypeKey] =
      static_cast<int16_t>(static_cast<int32_t>(perspective.GetType()));
  document[BuiltInTables::PerspectiveIconIndexKey] =
      static_cast<uint64_t>(perspective.GetIconIndex() & kLow16Bits);
  document[BuiltInTables::PerspectiveOcFlagKey] = perspective.GetOcFlag();
  return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

PerspectiveOptions PerspectiveOptionsFromJson(const std::string& text) {
  PerspectiveOptions options;
  if (text.empty()) return options;
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, true, false);
  if (document.is_null() || document.empty()) return options;
  // Reading a key of anything but an object raises the library's type error.
  if (!document.is_object()) (void)document.at(BuiltInTables::PerspectiveTypeKey);
  const auto read = [&](const char* key) -> const nlohmann::json* {
    auto found = document.find(key);
    return found == document.end() ? nullptr : &*found;
  };
  if (const nlohmann::json* pt = read(BuiltInTables::PerspectiveTypeKey);
      pt != nullptr && pt->is_number_unsigned()) {
    options.type = static_cast<int32_t>(pt->get<uint64_t>() & kLow16Bits);
  }
  if (const nlohmann::json* ii = read(BuiltInTables::PerspectiveIconIndexKey);
      ii != nullptr && ii->is_number_unsigned()) {
    options.iconIndex = static_cast<uint32_t>(ii->get<uint64_t>() & kLow32Bits);
  }
  if (const nlohmann::json* oc = read(BuiltInTables::PerspectiveOcFlagKey);
      oc != nullptr && oc->is_boolean()) {
    options.ocFlag = oc->get<bool>();
  }
  return options;
}

}  // namespace KestrinCore
