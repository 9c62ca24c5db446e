// The program's only ways to an entity manager for a notebook file, to a new notebook made from
// a template file, and to new sections, section groups and top-level notes. The open functions
// never throw for a bad file: the result carries the state (1 valid, 8 and 9 an unsupported
// older and newer format, 10 no notebook, else the failed commit's code). Functions that
// change the notebook expect the caller's transaction.
#pragma once

#include <QString>

#include "api/connection.h"
#include "api/entity_limits.h"
#include "api/entity_manager.h"
#include "api/fallible.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/perspective.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/uuid.h"

namespace Kestrin {

using FallibleEntityManagerPtr =
    KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::EntityManager>>;
using ConnectionPtr = KestrinCore::DestroyingPtr<KestrinCore::Connection>;
using OutlineBuilderPtr = KestrinCore::DestroyingPtr<KestrinCore::OutlineBuilder>;

// The profile of every notebook the program opens: its notes hold at most 209,715,200 bytes.
inline constexpr KestrinCore::EntityManagerProfile kProgramEntityManagerProfile = 2;

// A valid result is prepared before it is returned. The caller owns the result and, once taken
// out, the entity manager.
FallibleEntityManagerPtr OpenEntityManager(const QString& fileName);
// Takes the connection over, also when opening fails.
FallibleEntityManagerPtr OpenEntityManager(ConnectionPtr connection);

// False for every failure (the template is no file, the old file stays, the copy is no
// notebook, the commit failed).
bool CreateDatabaseFromTemplate(const QString& newFileName, const QString& templateFileName);

// Owned by the library. The reference section may be the null id.
KestrinCore::Section* CreateSection(KestrinCore::EntityManager& manager,
                                    const KestrinCore::Uuid& sectionGroupId, const QString& title,
                                    KestrinCore::PerspectiveType perspectiveType,
                                    const KestrinCore::Uuid& referenceSectionId);
// Null when the parent does not exist.
KestrinCore::SectionGroup* CreateSectionGroup(KestrinCore::EntityManager& manager,
                                              const KestrinCore::Uuid& parentId,
                                              const QString& title);

// The default note template of the outline's section; the library's object.
const KestrinCore::Uuid& GetOutlineDefaultTemplateId(KestrinCore::Outline& outline);
// A builder that applies the section's default note template.
OutlineBuilderPtr CreateOutlineBuilder(KestrinCore::Outline& outline);
// A new last top-level note of the section, with the section's default note template.
KestrinCore::Note* AddTopLevelNote(KestrinCore::EntityManager& manager,
                                   const KestrinCore::Uuid& sectionId);
// The note's full-text record, computed completely, after the pending changes are written
// (CommitException when that fails).
void IndexNote(KestrinCore::Note& note, KestrinCore::EntityManager& manager);

}  // namespace Kestrin
