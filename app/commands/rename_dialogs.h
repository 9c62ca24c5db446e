// The dialogs that ask for a new name of a notebook, section, section group or tag, or for the
// name of a new tag or a new notebook file, and the checks a typed name must pass before the
// dialog may close. A check shows its own message and refuses, which keeps the dialog open; an
// unchanged name closes it as cancelled. The callers apply the accepted name themselves.
#pragma once

#include <QString>

#include "api/entity_manager.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/tag.h"
#include "interop/auto_uuid.h"

namespace Kestrin {

struct RenameNotebookFileNameEvents {
  QString folder;
};

struct RenameSectionTitleEvents {
  KestrinCore::EntityManager* entityManager;
  AutoUuid sectionGroupId;
  QString oldTitle;
};

struct RenameSectionGroupTitleEvents {
  KestrinCore::EntityManager* entityManager;
  AutoUuid parentGroupId;
  QString oldTitle;
};

struct NewTagEvents {
  KestrinCore::EntityManager* entityManager;
  QString result;
  // Empty for a top-level tag.
  QString parentLineage;
};

struct RenameTagEvents {
  KestrinCore::Tag* tag;
  AutoUuid tagId;
  QString oldName;
};

// folder + "/" + name + ".knb"
QString MakeNotebookPath(const QString& folder, const QString& name);

// Letter case makes another file here, so a name differing from the old one only in case is
// checked like any other (an open notebook or an existing file of that name refuses it).
bool ValidateNotebookFileName(const RenameNotebookFileNameEvents& events, const QString& name);
// Another letter case of the old title passes without the uniqueness check.
bool ValidateSectionTitle(const RenameSectionTitleEvents& events, const QString& title);
bool ValidateSectionGroupTitle(const RenameSectionGroupTitleEvents& events, const QString& title);
bool ValidateNewTag(const NewTagEvents& events, const QString& name);
bool ValidateTagRename(const RenameTagEvents& events, const QString& name);

// Each true with the accepted value in the in/out text; false when cancelled or unchanged.
bool RenameNotebook(QString& path);
bool RenameSection(QString& title, KestrinCore::EntityManager& manager,
                   KestrinCore::Section& section);
bool RenameSectionGroup(QString& title, KestrinCore::EntityManager& manager,
                        KestrinCore::SectionGroup& group);
bool NewTag(QString& name, KestrinCore::EntityManager& manager);
bool NewNestedTag(QString& name, const QString& parentDisplayName, const QString& parentLineage,
                  KestrinCore::EntityManager& manager);
bool RenameTag(QString& name, KestrinCore::Tag& tag, KestrinCore::EntityManager& manager);

// The full path of the new notebook in the notebooks folder, or empty when refused. An existing
// file is kept: after "&Overwrite" the answer says so through replaceExisting, and the file is
// replaced only once the new notebook exists (CreateAndOpenNotebook).
QString ValidateNewNotebookName(const QString& name, bool* replaceExisting = nullptr);
// Opens the file, making it (from the template) when it is missing or is to be replaced; the
// file of the active view's notebook afterwards, or empty. A replaced file stays as it was when
// the new notebook could not be made.
QString CreateAndOpenNotebook(const QString& path, const QString& templateFileName,
                              bool replaceExisting = false);

}  // namespace Kestrin
