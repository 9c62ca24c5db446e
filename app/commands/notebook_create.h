// New notebook files, empty or copied from a template notebook, and new sections inside an
// open notebook. Whether a new section's notes form a tree or a flat list comes
// from the option "NewSectionType" (0 asks in the new-section dialog, 2 a list, any other value
// a tree). UI thread only; the dialog is modal.
#pragma once

#include <QString>
#include <optional>

#include "api/entity_manager.h"
#include "api/perspective.h"
#include "api/section.h"
#include "api/uuid.h"

namespace Kestrin {

// The user's choice; empty when the dialog was cancelled.
using NewSectionTypeAnswer = std::optional<KestrinCore::PerspectiveType>;

// Values of "NewSectionType".
inline constexpr int kAskNewSectionType = 0;
inline constexpr int kTreeNewSectionType = 1;
inline constexpr int kListNewSectionType = 2;

// The notebook file is made and closed again; a template is used when it is named and exists. A
// template naming the new file itself and a failed copy are refused with a message; a cancelled
// section dialog is silent. False in every such case.
bool CreateNotebookFromTemplate(const QString& newFileName, const QString& templateFileName);
// A new notebook file, with its first section when asked, in one transaction. Null when the user
// cancelled the section dialog (the file stays without a section); CommitException "Notebook
// creation error: <code>" when the file cannot be made. The caller owns the result.
KestrinCore::EntityManager* CreateNotebookDatabase(const QString& fileName, bool firstSection);
// "Section 1" in the user's root group; false when the user cancelled.
bool CreateFirstSection(KestrinCore::EntityManager& manager);
// Null when the user cancelled; the section service makes the title unique within the group and
// places the section at the position's section when that is not the null id.
KestrinCore::Section* CreateNewSection(KestrinCore::EntityManager& manager,
                                       const KestrinCore::Uuid& sectionGroupId,
                                       const QString& title, const KestrinCore::Uuid& positionId);
NewSectionTypeAnswer AskNewSectionType();
// New section groups: CreateSectionGroup of sessions/notebook_opening.h.

}  // namespace Kestrin
