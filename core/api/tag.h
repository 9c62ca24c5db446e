// A tag: a named label that notes carry through tag attributes. Tags form a forest through
// their parent ids; a tag's lineage is the names from its top-level ancestor down to itself,
// joined by "/". Getters hand out the tag's own objects.
#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/entity.h"
#include "api/export.h"

namespace KestrinCore {

class String;
class Uuid;

// The colour code of a tag without a colour.
inline constexpr uint32_t kTagNoColor = 16;

class Tag : public Entity {
 public:
  void Destroy() override = 0;
  ~Tag() override = default;
  // A new unstored tag under a new random id with this name and colour; the caller owns it.
  virtual Tag* CopyWithParent(const Uuid& parentId) const = 0;
  virtual const String& GetNormalizedName() const = 0;
  virtual const String& GetName() const = 0;
  // Tells the listener even when the name stays the same.
  virtual void SetName(const String& name) = 0;
  // The null id for a top-level tag.
  virtual const Uuid& GetParentId() const = 0;
  virtual uint32_t GetColorCode() const = 0;
  virtual void SetColorCode(uint32_t colorCode) = 0;
};

}  // namespace KestrinCore

extern "C" {

// New tags under a new random id, without colour; the caller destroys them. CreateTag answers
// null for the empty name.
KESTRIN_CORE_API KestrinCore::Tag* CreateTag(const KestrinCore::String& name);
KESTRIN_CORE_API KestrinCore::Tag* CreateChildTag(const KestrinCore::String& name,
                                                  const KestrinCore::Uuid& parentId);
KESTRIN_CORE_API KestrinCore::Tag* RecreateTag(const KestrinCore::Uuid& id,
                                               const KestrinCore::String& name,
                                               const KestrinCore::Uuid& parentId,
                                               uint32_t colorCode);
// Lineage texts. Splitting cuts at "/", trims ASCII white space and drops empty names; joining
// puts one "/" between names and drops nothing. Every result is new and the caller's.
KESTRIN_CORE_API bool IsTagLineage(const KestrinCore::String& text);
KESTRIN_CORE_API KestrinCore::DestroyableList<KestrinCore::String*>* LineageToTagNames(
    const KestrinCore::String& lineage);
KESTRIN_CORE_API KestrinCore::String* TagNamesToLineage(
    const KestrinCore::Collection<KestrinCore::String*>& names);
// The last name; the text unchanged when it holds none.
KESTRIN_CORE_API KestrinCore::String* GetNameFromLineage(const KestrinCore::String& lineage);
// The lineage with its last name replaced; the name alone when the text is no lineage.
KESTRIN_CORE_API KestrinCore::String* GetLineageWithName(const KestrinCore::String& lineage,
                                                         const KestrinCore::String& name);
// The lineage with the lower-cased child name appended.
KESTRIN_CORE_API KestrinCore::String* GetLineageWithChildName(const KestrinCore::String& lineage,
                                                              const KestrinCore::String& childName);
}
