// Renaming and moving tags, and the rewrite of every stored lineage text that starts with the
// changed tag's lineage: the tag criteria of perspectives and formatting rules, the tag filters
// of views and the notes' full-text records. A lineage L covers a text when the text equals L
// ignoring case, or begins with L and "/" under the same caseless comparison. The changing
// functions run inside the caller's scoped transaction and flush first; a failed flush raises
// CommitException before anything changes.
#pragma once

#include <QString>
#include <set>
#include <vector>

#include "api/criteria.h"
#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "api/tag.h"
#include "api/value.h"
#include "base/command_args.h"
#include "interop/auto_uuid.h"
#include "interop/uuid_command_args.h"

namespace Kestrin {

struct TagLineageChange {
  QString oldLineage;
  QString newLineage;
};

QString GetTagLineage(KestrinCore::EntityManager& manager, KestrinCore::Tag& tag);
// One lineage per tag, in the repository's order.
std::vector<QString> GetAllTagPaths(KestrinCore::EntityManager& manager);
// The library's null id when no tag has the lineage.
const KestrinCore::Uuid& FindTagIdByLineage(const QString& lineage,
                                            KestrinCore::EntityManager& manager);
// The notes that carry the tag or a tag below it.
std::vector<AutoUuid> GetNoteIdsWithTagOrDescendants(KestrinCore::EntityManager& manager,
                                                     KestrinCore::Tag& tag);
// Refreshes every field of the notes' full-text records but their text and attachments.
void ReindexNotes(KestrinCore::EntityManager& manager, const std::vector<AutoUuid>& noteIds);

bool LineageCovers(const QString& lineage, const QString& text);
QString ReplaceTagLineage(const QString& text, const QString& oldLineage,
                          const QString& newLineage);
// Null when nothing changed. Texts that become equal (ignoring case) are kept once.
KestrinCore::DestroyingPtr<KestrinCore::Value> ReplaceTagLineageInValue(
    const KestrinCore::Value& value, const QString& oldLineage, const QString& newLineage);
// Null unless the criterion is on Tags and its value changed.
KestrinCore::DestroyingPtr<KestrinCore::Criterion> ReplaceTagLineageInCriterion(
    const KestrinCore::Criterion& criterion, const QString& oldLineage, const QString& newLineage);
// Rewrites the list in place, matching mode kept, only when a criterion changed.
void ReplaceTagLineageInCriteria(KestrinCore::CriteriaList& criteria, const QString& oldLineage,
                                 const QString& newLineage);
// The saved criteria of every perspective and the criteria of every formatting rule; nothing
// when the lineages are the same.
void ReplaceTagLineageInAllCriteria(KestrinCore::EntityManager& manager, const QString& oldLineage,
                                    const QString& newLineage);

// Renaming onto an existing lineage merges the tags (the library's rule).
TagLineageChange RenameTag(KestrinCore::EntityManager& manager, KestrinCore::Tag& tag,
                           const QString& newName);
// A move the library refuses gives equal lineages; the notes are re-indexed all the same.
TagLineageChange MoveTag(KestrinCore::EntityManager& manager, KestrinCore::Tag& tag,
                         const KestrinCore::Uuid& newParentId);

// A view's tag filter: true when a lineage changed (equal results collapse).
bool ReplaceTagLineageInSet(std::set<QString>& tags, const TagLineageChange& change);
// True when a lineage no tag has any more was erased.
bool RemoveMissingTags(std::set<QString>& tags, KestrinCore::EntityManager& manager);

// The checked reference casts of the command arguments: std::bad_cast for another kind, where
// the pointer casts answer null.
const AttributeIdCommandArgs& AsAttributeIdCommandArgs(const CommandArgs& args);
const ColorCodeCommandArgs& AsColorCodeCommandArgs(const CommandArgs& args);
const TagLineageChangeCommandArgs& AsTagLineageChangeCommandArgs(const CommandArgs& args);
const TemplateIdCommandArgs& AsTemplateIdCommandArgs(const CommandArgs& args);
const UuidCommandArgs& AsUuidCommandArgs(const CommandArgs& args);

}  // namespace Kestrin
