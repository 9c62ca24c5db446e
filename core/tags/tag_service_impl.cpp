/*
 * Works on tags as a tree: finds or creates them by lineage, and renames, merges, moves and
 * deletes them together with the note values that hold them. Public lineage lookups normalize
 * their text and then use FindNormalized, which compares whole lineages built by walking up the
 * parents. Rename can turn into Merge, and Merge calls itself or Move for the children. Some steps
 * read SQL and others the loaded objects, so pending changes are flushed before the queries that
 * depend on them.
 */
#include "tags/tag_service_impl.h"

#include <algorithm>
#include <vector>

#include <Poco/Exception.h>

#include "api/attribute_value_map.h"
#include "api/entity_manager.h"
#include "api/note.h"
#include "api/object_deleter.h"
#include "api/string.h"
#include "api/tag.h"
#include "api/unit_of_work.h"
#include "api/value.h"
#include "api/values.h"
#include "base/boundary_guard.h"
#include "base/implementation_of.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/unicode.h"
#include "tags/tag_impl.h"
#include "tags/tag_lineage.h"
#include "tags/tag_mapper.h"
#include "tags/tag_repository_impl.h"

namespace KestrinCore {
namespace {

TagImpl& Impl(Tag* tag) { return ImplementationOf<TagImpl>(tag, "tag"); }

bool SameId(const Uuid& a, const Uuid& b) { return PocoValueOf(a) == PocoValueOf(b); }

// ASCII letters without case, every other byte as a signed value: names that begin with a
// non-ASCII letter sort first.
bool NameLess(const std::string& a, const std::string& b) {
  auto key = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    // A UTF-8 "Ä" begins with byte 0xC3, which is -61 as a signed value and so sorts before "a"
    // with 97.
    return static_cast<signed char>(c);
  };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char x, char y) { return key(x) < key(y); });
}

String* SortAndJoin(std::vector<std::string> texts, const String& separator) {
  // Texts that differ only in ASCII case compare as equal; the stable sort leaves them in the
  // order they were given.
  std::stable_sort(texts.begin(), texts.end(), NameLess);
  std::string joined;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) joined += separator.c_str();
    joined += texts[i];
  }
  return new StringImpl(joined);
}

// Strips separators at both ends only: "//a//b/" becomes "a//b". White space stays, and a text of
// nothing but separators becomes empty.
std::string TrimSeparators(std::string text) {
  const size_t first = text.find_first_not_of(kLineageSeparator);
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(kLineageSeparator);
  return text.substr(first, last - first + 1);
}

}  // namespace

void TagServiceImpl::FlushTags() {
  if (entityManager_->GetUnitOfWork()->HasChanges(EntityType::Tag)) entityManager_->Flush();
}

// Collects names from the tag upwards, then reverses them so the top level comes first. Names go
// in as stored, with their case and spaces.
std::string TagServiceImpl::LineageOf(const Tag& tag) {
  std::vector<std::string> names;
  names.reserve(10);
  names.emplace_back(tag.GetName().c_str());
  // The bound ends the walk on a damaged file whose parent links form a cycle.
  const Tag* current = &tag;
  while (!current->GetParentId().IsNull() &&
         names.size() < static_cast<size_t>(TagMapper::kMaxDepth)) {
    current = tags_->Find(current->GetParentId());
    // If a parent can't be found, the lineage starts at the highest tag that was reached.
    if (current == nullptr) break;
    names.emplace_back(current->GetName().c_str());
  }
  std::reverse(names.begin(), names.end());
  return JoinLineage(names);
}

// Expects a normalized lineage, because the text is compared with the whole lineage of each
// candidate. The last name narrows the search: for "work/home" the tags named "home" under any
// parent are fetched, and the one whose full path matches is returned.
Tag* TagServiceImpl::FindNormalized(const std::string& lineage) {
  const std::vector<std::string> names = SplitLineage(lineage);
  if (names.empty()) return nullptr;
  // Destroying this list does not destroy the tags in it, so a candidate can be returned from the
  // loop.
  DestroyingPtr<DestroyableList<Tag*>> candidates(tags_->FindAllByName(StringImpl(names.back())));
  for (int32_t i = 0; i < candidates->GetCount(); ++i) {
    Tag* candidate = candidates->Get(i);
    if (SameTexts(LineageOf(*candidate), lineage)) return candidate;
  }
  return nullptr;
}

// Creates the missing levels from the top down by recursion. With only "a" present, "a/b/c" asks
// for "a/b", which asks for "a" and finds it; then "b" is added under "a" and "c" under "b".
Tag* TagServiceImpl::FindOrCreateNormalized(const std::string& lineage) {
  if (Tag* found = FindNormalized(lineage)) return found;
  std::vector<std::string> names = SplitLineage(lineage);
  if (names.empty()) return nullptr;
  const std::string name = names.back();
  names.pop_back();
  Tag* tag = nullptr;
  if (names.empty()) {
    tag = CreateTag(StringImpl(name));
  } else {
    // The shortened lineage is joined from split names, so it is still normalized and needs no
    // second pass. The parent must exist first because the child stores its id.
    Tag* parent = FindOrCreateNormalized(JoinLineage(names));
    if (parent == nullptr) return nullptr;
    tag = CreateChildTag(StringImpl(name), parent->GetId());
  }
  if (tag == nullptr) return nullptr;
  // Hands the tag over to the unit of work, so the returned pointer is not the caller's to
  // destroy.
  tags_->Add(tag);
  return tag;
}

Tag* TagServiceImpl::FindOrCreateByLineage(const String& lineage) {
  return GuardInterface("TagService::FindOrCreateByLineage",
                        [&] { return FindOrCreateNormalized(NormalizeLineage(lineage.c_str())); });
}

Tag* TagServiceImpl::FindByLineage(const String& lineage) {
  return GuardInterface("TagService::FindByLineage",
                        [&] { return FindNormalized(NormalizeLineage(lineage.c_str())); });
}

// Repeated names are kept, and the result is in sorted order, not in the order of the collection.
String* TagServiceImpl::JoinNames(const Collection<Tag*>& tags, const String& separator) {
  return GuardInterface("TagService::JoinNames", [&] {
    std::vector<std::string> names;
    DestroyingPtr<Enumerator<Tag*>> items(tags.GetEnumerator());
    while (items->MoveNext()) names.emplace_back(items->GetCurrent()->GetName().c_str());
    return SortAndJoin(std::move(names), separator);
  });
}

String* TagServiceImpl::JoinLineages(const Collection<Tag*>& tags, const String& separator) {
  return GuardInterface("TagService::JoinLineages", [&] {
    std::vector<std::string> lineages;
    DestroyingPtr<Enumerator<Tag*>> items(tags.GetEnumerator());
    while (items->MoveNext()) lineages.push_back(LineageOf(*items->GetCurrent()));
    return SortAndJoin(std::move(lineages), separator);
  });
}

// If another tag already has the lineage the new name would give, the tag is merged into that one
// instead of renamed.
void TagServiceImpl::Rename(Tag* tag, const String& newName) {
  GuardInterface("TagService::Rename", [&] {
    TagImpl& renamed = Impl(tag);
    std::vector<std::string> names = SplitLineage(LineageOf(renamed));
    // A name made of white space alone yields no pieces; the empty entry gives back() something to
    // replace.
    if (names.empty()) names.emplace_back();
    names.back() = newName.c_str();
    Tag* existing = FindNormalized(NormalizeLineage(JoinLineage(names)));
    // A tag given the name it already has finds itself here, and it must not be merged into
    // itself.
    if (existing != nullptr && !SameId(existing->GetId(), renamed.GetId())) {
      Merge(&renamed, existing);
      // Merge has removed the renamed tag by now, so nothing may touch it after this.
      return;
    }
    renamed.SetName(newName);
  });
}

// Takes the source out of the note values that hold it and puts the target in its place. A null
// target only takes the source out, which is what Delete needs.
void TagServiceImpl::ReplaceInNotes(const Tag& source, const Tag* target) {
  // Pending notes and tags first, so the rows name every value that holds the source.
  entityManager_->Flush();
  UnitOfWork* unitOfWork = entityManager_->GetUnitOfWork();
  const std::vector<TagValueRow> rows = tags_->QueryMapper().FindValuesWithTag(source.GetId());
  for (const TagValueRow& row : rows) {
    auto* note =
        dynamic_cast<Note*>(entityManager_->FindEntity(PocoUuid(row.noteId), EntityType::Note));
    if (note == nullptr) continue;
    const PocoUuid attributeId(row.attributeId);
    AttributeValueMap& values = note->GetAttributeValueMap();
    const auto* held = dynamic_cast<const TagCollectionValue*>(values.GetValue(attributeId));
    if (held == nullptr) continue;
    // Changes are made on a copy and written back through the map; the held value is only read.
    DestroyingPtr<TagCollectionValue> kept(held->CloneWithout(source.GetId()));
    if (target != nullptr) {
      bool hasTarget = false;
      DestroyingPtr<Enumerator<Uuid*>> ids(kept->GetValue().GetEnumerator());
      while (ids->MoveNext()) hasTarget = hasTarget || SameId(*ids->GetCurrent(), target->GetId());
      // Added only when missing, so a note holding both source and target ends up with the target
      // once. The new clone is made from the old one before reset lets that go.
      if (!hasTarget) kept.reset(kept->CloneWith(target->GetId()));
    }
    // When the source was the last tag and there is no target, the attribute's value is removed
    // rather than stored as an empty collection.
    if (kept->GetValue().IsEmpty()) {
      values.RemoveValue(attributeId);
    } else {
      values.SetValue(*kept, attributeId);
    }
    // Without a note repository listening, the note is registered here.
    if (unitOfWork->GetEntityState(note) == EntityState::Clean) unitOfWork->RegisterDirty(note);
  }
}

// Moves the notes over first, then the children, and removes the source last, since both earlier
// steps still need its id.
void TagServiceImpl::Merge(Tag* source, Tag* target) {
  GuardInterface("TagService::Merge", [&] {
    if (source == nullptr || target == nullptr) throw Poco::NullPointerException("no tag to merge");
    ReplaceInNotes(*source, target);
    FlushTags();
    DestroyingPtr<TagList> children(tags_->QueryMapper().GetChildren(source->GetId()));
    const std::string targetLineage = LineageOf(*target);
    for (int32_t i = 0; i < children->GetCount(); ++i) {
      Tag* child = children->Get(i);
      std::vector<std::string> names = SplitLineage(targetLineage);
      names.push_back(ToLowerCase(child->GetName().c_str()));
      // A child whose name is taken below the target is merged into that tag, with its own
      // children in turn; otherwise it moves. Merging "x" with children "a" and "b" into "y" with
      // child "a" merges "x/a" into "y/a" and turns "x/b" into "y/b".
      if (Tag* existing = FindNormalized(JoinLineage(names))) {
        Merge(child, existing);
      } else {
        Move(child, target->GetId());
      }
    }
    // Writes the children's new parent ids before the source is removed.
    FlushTags();
    tags_->Remove(source);
  });
}

// Looks at direct children only and changes nothing. Delete does not ask this itself, so the
// answer is for the caller.
ErrorCode TagServiceImpl::CanDelete(Tag* tag) {
  return GuardInterface("TagService::CanDelete", [&] {
    if (tag == nullptr) throw Poco::NullPointerException("no tag");
    return tags_->GetChildCount(tag->GetId()) != 0 ? ErrorCode::TagHasChildren : ErrorCode::Success;
  });
}

void TagServiceImpl::Delete(Tag* tag) {
  GuardInterface("TagService::Delete", [&] {
    if (tag == nullptr) throw Poco::NullPointerException("no tag to delete");
    // Notes let go of the tag while it still exists, as the search for its values goes by its id.
    ReplaceInNotes(*tag, nullptr);
    tags_->Remove(tag);
  });
}

// Cheap comparisons of ids come first, then the lookups. A move is refused if it changes nothing,
// if the new parent is unknown or lies below the tag, or if the name is taken at the new place.
bool TagServiceImpl::CanMove(Tag* tag, const Uuid& newParentId) {
  return GuardInterface("TagService::CanMove", [&]() -> bool {
    if (tag == nullptr) throw Poco::NullPointerException("no tag to move");
    if (SameId(newParentId, tag->GetId())) return false;
    if (SameId(newParentId, tag->GetParentId())) return false;
    if (newParentId.IsNull())
      return FindNormalized(NormalizeLineage(tag->GetName().c_str())) == nullptr;
    // The ancestor check below reads parent links from the table, so pending moves must be written
    // first.
    FlushTags();
    Tag* parent = tags_->Find(newParentId);
    if (parent == nullptr) return false;
    // Moving "a" below "a/b" would close a cycle of parent links with no way up to a top level.
    if (IsDescendantOf(parent, tag->GetId())) return false;
    std::vector<std::string> names = SplitLineage(LineageOf(*parent));
    names.push_back(ToLowerCase(tag->GetName().c_str()));
    return FindNormalized(NormalizeLineage(JoinLineage(names))) == nullptr;
  });
}

// A move that CanMove refuses is dropped silently; callers who need to know have to ask CanMove
// first.
void TagServiceImpl::Move(Tag* tag, const Uuid& newParentId) {
  GuardInterface("TagService::Move", [&] {
    if (!CanMove(tag, newParentId)) return;
    FlushTags();
    // The setter notifies the tag's listener, through which the repository registers the change.
    Impl(tag).SetParentId(newParentId);
  });
}

bool TagServiceImpl::IsDescendantOf(Tag* tag, const Uuid& ancestorId) {
  return GuardInterface("TagService::IsDescendantOf", [&]() -> bool {
    if (tag == nullptr) throw Poco::NullPointerException("no tag");
    // The direct parent is answered from the object in memory, deeper levels by a recursive query.
    // With a null ancestor id this is true for a top-level tag, as its parent is null too.
    if (SameId(tag->GetParentId(), ancestorId)) return true;
    return tags_->QueryMapper().IsAncestor(tag->GetId(), ancestorId);
  });
}

String* TagServiceImpl::GetLineage(Tag* tag) {
  return GuardInterface("TagService::GetLineage", [&]() -> String* {
    if (tag == nullptr) throw Poco::NullPointerException("no tag");
    return new StringImpl(LineageOf(*tag));
  });
}

// Trims separators where the parts meet and at the outer ends: "/a/" and "/b/" give "a/b". The
// inside of each part stays as it is, so the result is not necessarily normalized.
String* TagServiceImpl::CombineLineages(const String& first, const String& second) {
  return GuardInterface("TagService::CombineLineages", [&]() -> String* {
    const std::string head = TrimSeparators(first.c_str());
    const std::string tail = TrimSeparators(second.c_str());
    // A blank part falls away with its separator: "/" and "b" give "b", not "/b".
    if (IsEmptyOrWhiteSpace(head)) return new StringImpl(tail);
    if (IsEmptyOrWhiteSpace(tail)) return new StringImpl(head);
    return new StringImpl(head + kLineageSeparator + tail);
  });
}

}  // namespace KestrinCore
