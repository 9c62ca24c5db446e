// The exported creators of tags and the lineage text functions.
#include "api/tag.h"

#include "api/object_deleter.h"
#include "base/boundary_guard.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/unicode.h"
#include "base/vector_list.h"
#include "tags/tag_impl.h"
#include "tags/tag_lineage.h"

using namespace KestrinCore;

extern "C" {

// Refuses an empty name with null, but does not trim: a name of two spaces makes a tag. The new
// tag is top-level, as its parent is the null id.
Tag* CreateTag(const String& name) {
  return Guard("CreateTag", nullptr, [&]() -> Tag* {
    if (name.IsEmpty()) return nullptr;
    return new TagImpl(PocoUuid(), name, NullUuid(), kTagNoColor);
  });
}

// Takes the parent id as given, without looking it up. Unlike CreateTag it accepts an empty name.
Tag* CreateChildTag(const String& name, const Uuid& parentId) {
  return Guard("CreateChildTag", nullptr,
               [&]() -> Tag* { return new TagImpl(PocoUuid(), name, parentId, kTagNoColor); });
}

// Keeps the given id instead of making a new one, so a tag that already exists elsewhere can be
// rebuilt with its identity.
Tag* RecreateTag(const Uuid& id, const String& name, const Uuid& parentId, uint32_t colorCode) {
  return Guard("RecreateTag", nullptr,
               [&]() -> Tag* { return new TagImpl(id, name, parentId, colorCode); });
}

bool IsTagLineage(const String& text) {
  return Guard("IsTagLineage", false, [&] { return IsLineageText(text.c_str()); });
}

// The caller destroys the list. A text without names, such as "/", gives an empty list, not null.
DestroyableList<String*>* LineageToTagNames(const String& lineage) {
  return Guard("LineageToTagNames", nullptr, [&]() -> DestroyableList<String*>* {
    auto* names = new VectorList<String*, DestroyReleasePolicy>();
    for (std::string& name : SplitLineage(lineage.c_str())) names->Add(new StringImpl(name));
    return names;
  });
}

// Empty names are kept, so "a", "" and "b" give "a//b", which splits back into only two names.
String* TagNamesToLineage(const Collection<String*>& names) {
  return Guard("TagNamesToLineage", nullptr, [&]() -> String* {
    std::vector<std::string> texts;
    DestroyingPtr<Enumerator<String*>> items(names.GetEnumerator());
    while (items->MoveNext()) texts.emplace_back(items->GetCurrent()->c_str());
    return new StringImpl(JoinLineage(texts));
  });
}

String* GetNameFromLineage(const String& lineage) {
  return Guard("GetNameFromLineage", nullptr, [&]() -> String* {
    const std::vector<std::string> names = SplitLineage(lineage.c_str());
    // Without a single name the text itself comes back: "/" gives "/", while " c " gives the
    // trimmed "c".
    return names.empty() ? new StringImpl(lineage) : new StringImpl(names.back());
  });
}

String* GetLineageWithName(const String& lineage, const String& name) {
  return Guard("GetLineageWithName", nullptr, [&]() -> String* {
    // A text with fewer than two names has no parent part to keep, so the new name replaces it
    // whole: "a" with "x" gives "x".
    if (!IsLineageText(lineage.c_str())) return new StringImpl(name);
    std::vector<std::string> names = SplitLineage(lineage.c_str());
    // IsLineageText has ensured at least two names, so there is a last one to replace.
    names.back() = name.c_str();
    return new StringImpl(JoinLineage(names));
  });
}

String* GetLineageWithChildName(const String& lineage, const String& childName) {
  return Guard("GetLineageWithChildName", nullptr, [&]() -> String* {
    std::vector<std::string> names = SplitLineage(lineage.c_str());
    // Only the added name is lower-cased; the names before it keep their case.
    names.push_back(ToLowerCase(childName.c_str()));
    return new StringImpl(JoinLineage(names));
  });
}
}
