/*
 * Keeps notes' index entries, criteria and stored sets of tags in line when a tag's path changes.
 * RenameTag and MoveTag share one course: collect the ids of the notes under the old path, change
 * the tag, reindex those notes, then rewrite the criteria of perspectives and formatting rules.
 * The rewriting rests on ReplaceTagLineage, which works on one text and is applied to values,
 * criteria, lists and sets in turn. Both return the old and new path, with which callers can bring
 * their own sets up to date through ReplaceTagLineageInSet.
 */
#include "sessions/tag_lineage.h"

#include <QStringList>
#include <new>
#include <typeinfo>

#include "api/core_values.h"
#include "api/formatting_rule.h"
#include "api/formatting_rule_repository.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/system_attributes.h"
#include "api/tag_repository.h"
#include "api/tag_service.h"
#include "api/values.h"
#include "interop/core_conversions.h"
#include "interop/core_set.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"
#include "sessions/scoped_transaction.h"
#include "sessions/value_conversions.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;

constexpr QChar kLineageSeparator = u'/';

// Takes ownership of an object the library made; null is taken as failed allocation and thrown, so
// callers need no test of their own.
template <class T>
DestroyingPtr<T> Made(T* made) {
  if (made == nullptr) throw std::bad_alloc();
  return DestroyingPtr<T>(made);
}

// Caseless, through the library's Unicode collation after case folding.
bool SameCaseless(const QString& a, const QString& b) {
  return CompareTexts(ToCoreString(a).get(), ToCoreString(b).get()) == KestrinCore::Ordering::Equal;
}

// Takes ownership of the library's string and frees it once its text has been converted.
QString TakeText(KestrinCore::String* made) {
  const DestroyingPtr<KestrinCore::String> text(made);
  return ToUnicodeString(text.get());
}

}  // namespace

QString GetTagLineage(KestrinCore::EntityManager& manager, KestrinCore::Tag& tag) {
  return TakeText(manager.GetTagService()->GetLineage(&tag));
}

std::vector<QString> GetAllTagPaths(KestrinCore::EntityManager& manager) {
  const DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Tag*>> tags =
      Made(manager.GetTagRepository()->GetAll());
  std::vector<QString> paths;
  paths.reserve(static_cast<size_t>(tags->GetCount()));
  for (int32_t i = 0; i < tags->GetCount(); ++i) {
    paths.push_back(GetTagLineage(manager, *tags->Get(i)));
  }
  return paths;
}

// The reference is to the found tag's own id and lasts no longer than that tag; an unknown path
// gives the null id.
const KestrinCore::Uuid& FindTagIdByLineage(const QString& lineage,
                                            KestrinCore::EntityManager& manager) {
  const KestrinCore::Tag* tag = manager.GetTagService()->FindByLineage(*ToCoreString(lineage));
  return tag ? tag->GetId() : *GetNullUuid();
}

std::vector<AutoUuid> GetNoteIdsWithTagOrDescendants(KestrinCore::EntityManager& manager,
                                                     KestrinCore::Tag& tag) {
  // Pending changes are flushed before the notes are queried; a failed flush throws before
  // anything is collected.
  FlushOrThrow(&manager);
  const QString lineage = GetTagLineage(manager, tag);
  CoreSet<KestrinCore::String> lineages;
  for (const QString& path : GetAllTagPaths(manager)) {
    // The set takes over the released string. The tag's own path is covered too, so notes that
    // carry the tag itself are included.
    if (LineageCovers(lineage, path)) lineages.Add(ToCoreString(path).release());
  }
  std::vector<AutoUuid> ids;
  const DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Note*>> notes =
      Made(manager.GetNoteRepository()->GetNotesWithAnyTag(lineages));
  while (notes->MoveNext()) ids.emplace_back(notes->GetCurrent()->GetId());
  return ids;
}

// Works from ids and finds each note anew; a note that no longer exists is skipped.
void ReindexNotes(KestrinCore::EntityManager& manager, const std::vector<AutoUuid>& noteIds) {
  FlushOrThrow(&manager);
  // The stored texts of the content and the attachments stay: only tags and the like changed.
  const KestrinCore::IndexOptions options{true, true};
  for (const AutoUuid& id : noteIds) {
    if (KestrinCore::Note* note = manager.GetNoteRepository()->Find(id.Get())) {
      manager.GetIndexService()->IndexNote(note, &options);
    }
  }
}

bool LineageCovers(const QString& lineage, const QString& text) {
  if (SameCaseless(text, lineage)) return true;
  // The separator must follow: a/bx is no lineage below a/b.
  const qsizetype length = lineage.size() + 1;
  // The length test guards the index. For lineage a/b the length is 4: a/b/c has the separator at
  // index 3 and its first four characters match a/b/, while a/bx has an x there and fails.
  return text.size() >= length && text[length - 1] == kLineageSeparator &&
         SameCaseless(text.left(length), lineage + kLineageSeparator);
}

// Changes only the leading part and keeps the rest as written: with Work/Plan becoming Work/Goal,
// work/plan/x gives Work/Goal/x, and Work/Planning comes back unchanged.
QString ReplaceTagLineage(const QString& text, const QString& oldLineage,
                          const QString& newLineage) {
  if (SameCaseless(text, oldLineage)) return newLineage;
  if (LineageCovers(oldLineage, text)) return newLineage + text.mid(oldLineage.size());
  return text;
}

// Null means that nothing changes and the caller keeps the value it has; this also covers null
// values and types other than text and text collection.
DestroyingPtr<KestrinCore::Value> ReplaceTagLineageInValue(const KestrinCore::Value& value,
                                                           const QString& oldLineage,
                                                           const QString& newLineage) {
  if (value.IsNull()) return nullptr;
  if (value.GetValueType() == KestrinCore::ValueType::Text) {
    const QString text = GetTextValueText(value);
    const QString replaced = ReplaceTagLineage(text, oldLineage, newLineage);
    // An exact comparison, unlike the caseless match, so a rename from work to Work still counts
    // as a change.
    if (replaced == text) return nullptr;
    return Made<KestrinCore::Value>(CreateTextValue(*ToCoreString(replaced)));
  }
  if (value.GetValueType() != KestrinCore::ValueType::TextCollection) return nullptr;
  QStringList replaced;
  bool changed = false;
  for (const QString& text : TextCollectionToStrings(value)) {
    const QString result = ReplaceTagLineage(text, oldLineage, newLineage);
    changed = changed || result != text;
    // Two entries can become the same path: with a/b becoming x/y, the list a/b, X/Y shrinks to
    // x/y. The first one stays, and case is ignored.
    if (!replaced.contains(result, Qt::CaseInsensitive)) replaced << result;
  }
  return changed ? StringsToTextCollectionValue(replaced) : nullptr;
}

// Only criteria on the tags attribute are rewritten, since equal text under another attribute is
// no tag path. Null means the criterion can stay as it is.
DestroyingPtr<KestrinCore::Criterion> ReplaceTagLineageInCriterion(
    const KestrinCore::Criterion& criterion, const QString& oldLineage, const QString& newLineage) {
  if (!UuidEquals(criterion.GetAttributeId(), GetSystemAttributeId(SystemAttributeIndex::kTags))) {
    return nullptr;
  }
  const DestroyingPtr<KestrinCore::Value> value =
      ReplaceTagLineageInValue(criterion.GetValue(), oldLineage, newLineage);
  if (!value) return nullptr;
  return Made(CreateCriterion(&criterion.GetAttributeId(), criterion.GetCondition(), value.get()));
}

void ReplaceTagLineageInCriteria(KestrinCore::CriteriaList& criteria, const QString& oldLineage,
                                 const QString& newLineage) {
  // The new list is built beside the old one, with the same matching mode and order, and assigned
  // only after a change, so unaffected criteria are not written to.
  const DestroyingPtr<KestrinCore::CriteriaList> rewritten = Made(CreateCriteriaList());
  rewritten->SetMatching(criteria.GetMatching());
  bool changed = false;
  for (uint32_t i = 0; i < criteria.GetCount(); ++i) {
    const KestrinCore::Criterion& criterion = criteria.GetItem(i);
    if (const auto replaced = ReplaceTagLineageInCriterion(criterion, oldLineage, newLineage)) {
      rewritten->Add(*replaced);
      changed = true;
    } else {
      rewritten->Add(criterion);
    }
  }
  if (changed) criteria.Assign(*rewritten);
}

void ReplaceTagLineageInAllCriteria(KestrinCore::EntityManager& manager, const QString& oldLineage,
                                    const QString& newLineage) {
  // Exact as well, so a change of case alone still reaches the criteria.
  if (newLineage == oldLineage) return;
  const DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Perspective*>> perspectives =
      Made(manager.GetPerspectiveRepository()->FindAll());
  for (int32_t i = 0; i < perspectives->GetCount(); ++i) {
    ReplaceTagLineageInCriteria(perspectives->Get(i)->GetCriteria(), oldLineage, newLineage);
  }
  const DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::FormattingRule*>> rules =
      Made(manager.GetFormattingRuleRepository()->GetAll());
  for (int32_t i = 0; i < rules->GetCount(); ++i) {
    ReplaceTagLineageInCriteria(rules->Get(i)->GetCriteria(), oldLineage, newLineage);
  }
}

TagLineageChange RenameTag(KestrinCore::EntityManager& manager, KestrinCore::Tag& tag,
                           const QString& newName) {
  // The ids must be collected before the rename, because the search goes by the tag's present
  // path.
  const std::vector<AutoUuid> ids = GetNoteIdsWithTagOrDescendants(manager, tag);
  const QString oldLineage = GetTagLineage(manager, tag);
  const QString expected =
      TakeText(GetLineageWithName(*ToCoreString(oldLineage), *ToCoreString(newName)));
  KestrinCore::TagService* tags = manager.GetTagService();
  tags->Rename(&tag, *ToCoreString(newName));
  ReindexNotes(manager, ids);
  // The tag argument is not read after the rename. The path comes from the tag found under the
  // expected lineage, or is the computed one when none is found.
  KestrinCore::Tag* found = tags->FindByLineage(*ToCoreString(expected));
  const QString newLineage = found ? GetTagLineage(manager, *found) : expected;
  ReplaceTagLineageInAllCriteria(manager, oldLineage, newLineage);
  return {oldLineage, newLineage};
}

// Follows the order of RenameTag, but reads the new path from the tag itself after the move.
TagLineageChange MoveTag(KestrinCore::EntityManager& manager, KestrinCore::Tag& tag,
                         const KestrinCore::Uuid& newParentId) {
  const std::vector<AutoUuid> ids = GetNoteIdsWithTagOrDescendants(manager, tag);
  const QString oldLineage = GetTagLineage(manager, tag);
  manager.GetTagService()->Move(&tag, newParentId);
  ReindexNotes(manager, ids);
  const QString newLineage = GetTagLineage(manager, tag);
  ReplaceTagLineageInAllCriteria(manager, oldLineage, newLineage);
  return {oldLineage, newLineage};
}

// Paths that become equal merge in the set: with a/b becoming x/y, a set of a/b and x/y ends as
// x/y alone. The caller's set is swapped only after a change, and the answer tells whether there
// was one.
bool ReplaceTagLineageInSet(std::set<QString>& tags, const TagLineageChange& change) {
  std::set<QString> replaced;
  bool changed = false;
  for (const QString& lineage : tags) {
    const QString result = ReplaceTagLineage(lineage, change.oldLineage, change.newLineage);
    changed = changed || result != lineage;
    replaced.insert(result);
  }
  if (changed) tags.swap(replaced);
  return changed;
}

bool RemoveMissingTags(std::set<QString>& tags, KestrinCore::EntityManager& manager) {
  bool removed = false;
  for (auto it = tags.begin(); it != tags.end();) {
    if (manager.GetTagService()->FindByLineage(*ToCoreString(*it)) == nullptr) {
      // Erasing invalidates the iterator, so the walk goes on from the one that erase returns.
      it = tags.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  return removed;
}

// Casting to a reference makes arguments of another type raise std::bad_cast, so the result needs
// no test; the casts below behave alike.
const AttributeIdCommandArgs& AsAttributeIdCommandArgs(const CommandArgs& args) {
  return dynamic_cast<const AttributeIdCommandArgs&>(args);
}

const ColorCodeCommandArgs& AsColorCodeCommandArgs(const CommandArgs& args) {
  return dynamic_cast<const ColorCodeCommandArgs&>(args);
}

const TagLineageChangeCommandArgs& AsTagLineageChangeCommandArgs(const CommandArgs& args) {
  return dynamic_cast<const TagLineageChangeCommandArgs&>(args);
}

const TemplateIdCommandArgs& AsTemplateIdCommandArgs(const CommandArgs& args) {
  return dynamic_cast<const TemplateIdCommandArgs&>(args);
}

const UuidCommandArgs& AsUuidCommandArgs(const CommandArgs& args) {
  return dynamic_cast<const UuidCommandArgs&>(args);
}

}  // namespace Kestrin
