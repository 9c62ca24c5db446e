// Copies the content of one open notebook (the source) into another (the target). Entities with
// a counterpart in the target are reused, every copy gets a new id, and every reference inside
// the copies is translated to the target's ids. The importer is itself the resolver that the
// value, criteria and markup copiers ask, so a reference to an entity not yet copied copies it
// on demand: dependencies always come first.
#pragma once

#include <cstdint>
#include <memory>

#include "api/collections.h"
#include "api/entity_resolver.h"
#include "api/error_code.h"
#include "api/note_destination.h"
#include "api/object_deleter.h"
#include "notes/note_copier.h"
#include "storage/entity_id_maps.h"
#include "storage/mapped_entity_resolver.h"

namespace KestrinCore {

class Attribute;
class CriteriaList;
class EntityManager;
class Form;
class FormattingRule;
class ImportListener;
class Note;
class NoteService;
class Perspective;
class Section;
class TextStyle;

// Merge reuses a counterpart unchanged. Overwrite also writes the source's built-in forms,
// rules and perspectives over the target's (found by their fixed ids), the source's text
// styles over their counterparts and the source's note templates over theirs.
enum class EntityImportMode : int32_t { Merge = 0, Overwrite = 1 };

// Lives for one service call. Everything is created and changed through the target's
// repositories and unit of work, and written by the commit of the final pass; nothing is undone
// on failure. Exceptions of the repositories and copiers pass.
class EntityImporter : public EntityResolver, public NoteCopierEventListener {
 public:
  // Neither is owned. Both need their note service (InvalidOperationException).
  EntityImporter(EntityManager* source, EntityManager* target);
  ~EntityImporter();
  EntityImporter(const EntityImporter&) = delete;
  EntityImporter& operator=(const EntityImporter&) = delete;

  void SetImportListener(ImportListener* listener) { listener_ = listener; }
  void SetImportMode(EntityImportMode mode) { mode_ = mode; }

  // Each answers the target id, or the null id when the source does not know the entity.
  const Uuid& ResolveAttributeId(const Uuid& id) override { return FindOrImportAttribute(id); }
  const Uuid& ResolveCloneGroupId(const Uuid& id) override { return maps_.MapCloneGroupId(id); }
  const Uuid& ResolveFormId(const Uuid& id) override { return FindOrImportForm(id); }
  const Uuid& ResolveFormattingRuleId(const Uuid& id) override {
    return FindOrImportFormattingRule(id);
  }
  // A copied note's copy, else a matching or imported note template.
  const Uuid& ResolveNoteId(const Uuid& id) override;
  const Uuid& ResolvePerspectiveId(const Uuid& id) override { return FindOrImportPerspective(id); }
  const Uuid& ResolveResourceId(const Uuid& id) override {
    return maps_.MapId(IdMapKind::Resource, id);
  }
  // Built-in groups and sections keep their ids; others answer their copy, if one was made.
  const Uuid& ResolveSectionGroupId(const Uuid& id) override;
  const Uuid& ResolveSectionId(const Uuid& id) override;
  const Uuid& ResolveTagId(const Uuid& id) override { return FindOrImportTag(id); }

  const Uuid& FindOrImportAttribute(const Uuid& id);
  const Uuid& FindOrImportForm(const Uuid& id);
  const Uuid& FindOrImportFormattingRule(const Uuid& id);
  const Uuid& FindOrImportPerspective(const Uuid& id);
  // A new group brings its sub-groups and sections along.
  const Uuid& FindOrImportSectionGroup(const Uuid& id);
  const Uuid& FindOrImportSection(const Uuid& id);
  const Uuid& FindOrImportTag(const Uuid& id);
  const Uuid& FindOrImportTextStyle(const Uuid& id);

  void ImportAttributes();
  void ImportForms();
  void ImportTextStyles();
  void ImportTags();
  void ImportNoteTemplates();
  void ImportFormattingRules();
  void ImportTemplatePerspectives();
  // The user groups below the user root (or the given group), nested ones included, and the
  // sections in them.
  void ImportUserSectionGroupsAndSections();
  void ImportUserSectionGroupsAndSectionsFromSectionGroup(const Uuid& groupId);
  // Only the sections directly in the user root (or the given group).
  void ImportUserSections();
  void ImportUserSectionsFromSectionGroup(const Uuid& groupId);
  // The target section, mapped or newly imported with its notes; null for an unknown one.
  Section* ImportUserSection(const Uuid& sectionId);
  // Copies one note with its values as the parent's last child; answers the copy's id.
  const Uuid& ImportNote(const Uuid& noteId, Note* parent);
  // Copies the branch of each listed note of the section, all relative to the same target;
  // answers what the last copy gave (null for an empty list).
  Note* ImportBranches(const Uuid& sectionId, const List<Uuid*>& noteIds, Note* target,
                       NoteDestination destination, CopyDepth depth);

  // Commits what the importer registered, then points the links and resource references of
  // every copied note at the copies and writes that too. Answers the first commit failure.
  ErrorCode PostProcessImportedNotes();
  ErrorCode PostProcessImportedNote(Note* note);
  // Takes every target note that is alone in its clone group out of it.
  void CleanAfterImport();
  void UpdateNotebookAttributes();

  void OnNoteCopied(const Uuid& sourceNoteId, const Uuid& copyId) override;

 private:
  const Uuid& Map(IdMapKind kind, const Uuid& sourceId, const Uuid& targetId);
  const Uuid& FindOrImportNoteTemplate(const Uuid& id);
  Note* FindTemplateCounterpart(const Note& source);
  // The target group for a source group: built-in ones keep their id; a user group not yet
  // imported is copied with its ancestors, but without its content.
  const Uuid& TargetGroupFor(const Uuid& sourceGroupId);
  const Uuid& ImportSectionGroupOnly(const Uuid& id);
  // The target attribute that the source attribute has or would have without importing: the
  // built-in id, the mapped one or an equivalent one; the null id for none.
  PocoUuid CorrespondingAttributeId(const Uuid& sourceAttributeId);
  Attribute* FindEquivalentAttribute(const Attribute& source);
  bool CriteriaCorrespond(const CriteriaList& source, const CriteriaList& target);
  bool FieldsCorrespond(const Form& source, const Form& target);
  DestroyingPtr<CriteriaList> CopyCriteria(const CriteriaList& source);
  void CopyFields(const Form& source, Form& target);
  void CopyPerspectiveSettings(const Perspective& source, Perspective& target);
  bool IsTemplateNote(const Note& note) const;
  Note* TemplatesRoot();
  void RewriteNote(Note* note);

  EntityManager* source_;
  EntityManager* target_;
  ImportListener* listener_ = nullptr;
  EntityImportMode mode_ = EntityImportMode::Merge;
  EntityIdMaps maps_;
  MappedResourceService resources_;
  NoteService* sourceNotes_;
  NoteService* targetNotes_;
  int32_t processed_ = 0;
};

}  // namespace KestrinCore
