// Resource URIs: how note markup names a stored resource, the id's text followed by a dot and
// the extension ("0a1b2c3d-0000-4000-8000-00112233aabb.png"), optionally behind the address
// under which the program's browser serves resources ("https://app/"). Ids are read in either
// case, with all four hyphens or none.
#pragma once

#include "api/export.h"

namespace KestrinCore {
class Resource;
class String;
class Uuid;
}  // namespace KestrinCore

extern "C" {

// New objects that the caller destroys; null only when one could not be made.
KESTRIN_CORE_API KestrinCore::String* CreateUriForResource(const KestrinCore::Resource& resource);
// The id the text names, or a new null id when it names none.
KESTRIN_CORE_API KestrinCore::Uuid* ExtractResourceIdFromUri(const KestrinCore::String& text);
// The whole text is a resource URI.
KESTRIN_CORE_API bool IsResourceEntityUri(const KestrinCore::String& text);
// The URI with its id replaced and any address prefix dropped; other texts unchanged.
KESTRIN_CORE_API KestrinCore::String* ReplaceUriResourceId(const KestrinCore::String& text,
                                                           const KestrinCore::Uuid& newId);
}
