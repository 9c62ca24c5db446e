// Resource URIs of note markup: the id's text, a dot and the extension, optionally behind the
// address under which the program's browser serves notebook resources.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "api/object_deleter.h"
#include "api/uuid.h"

namespace KestrinCore {

class Resource;

// The host of that address; the program's scheme handler serves resources under the same name.
inline constexpr const char* kResourceHostName = "app";

// The id's 36-character text, a dot and the extension (the dot also for an empty extension).
std::string CreateUriForResource(const Resource& resource);
// The whole text is a resource URI.
bool IsResourceEntityUri(std::string_view text);
// A new id: the one the URI names, or the null id for any other text, also for an id written
// with only some of its hyphens.
DestroyingPtr<Uuid> ExtractResourceIdFromUri(std::string_view text);
// The URI with its id replaced and an address prefix dropped; any other text unchanged.
std::string ReplaceUriResourceId(std::string_view text, const Uuid& newId);

}  // namespace KestrinCore
