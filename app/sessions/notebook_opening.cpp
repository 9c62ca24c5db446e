/*
 * Puts the library's factories and services behind functions that take Qt strings and, where the
 * caller is to own the result, return owning pointers. Both ways of opening a notebook end in the
 * same preparation step, which needs the file name besides the result. New top-level notes are
 * added through a builder that carries the default template of the outline's section.
 */
#include "sessions/notebook_opening.h"

#include "api/database_file.h"
#include "api/entity_manager_factory.h"
#include "api/note_service.h"
#include "api/section_group_service.h"
#include "api/section_service.h"
#include "base/file_utils.h"
#include "interop/core_strings.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {
namespace {

// Added to the whole file name, extension included: "Plan.knb" gives "Plan.knb-journal".
constexpr char16_t kJournalSuffix[] = u"-journal";

// Hides the notebook's journal file when there is one; a failure to hide it is ignored.
FallibleEntityManagerPtr Prepared(FallibleEntityManagerPtr result, const QString& fileName) {
  // A null or failed result passes through untouched, so the caller still gets its error code and
  // no file attribute changes.
  if (result && result->IsValid()) {
    const QString journal = fileName + QString::fromUtf16(kJournalSuffix);
    if (FileExists(journal)) SetFileHidden(journal);
  }
  return result;
}

}  // namespace

FallibleEntityManagerPtr OpenEntityManager(const QString& fileName) {
  FallibleEntityManagerPtr result(GetEntityManagerFactory()->CreateFromFile(
      *ToCoreString(fileName), kProgramEntityManagerProfile));
  return Prepared(std::move(result), fileName);
}

// The connection must not be null, as its file name is read at once.
FallibleEntityManagerPtr OpenEntityManager(ConnectionPtr connection) {
  // Read before the factory owns the connection.
  const QString fileName = ToUnicodeString(connection->GetFileName());
  // release() gives the connection up before Create runs, so nothing here destroys it a second
  // time when opening fails.
  FallibleEntityManagerPtr result(
      GetEntityManagerFactory()->Create(connection.release(), kProgramEntityManagerProfile));
  return Prepared(std::move(result), fileName);
}

bool CreateDatabaseFromTemplate(const QString& newFileName, const QString& templateFileName) {
  // The leading "::" reaches the library's global function; without it the name would be found in
  // this namespace first. Its error code is reduced to success or failure.
  return ::CreateDatabaseFromTemplate(ToCoreString(newFileName).get(),
                                      ToCoreString(templateFileName).get()) ==
         KestrinCore::ErrorCode::Success;
}

KestrinCore::Section* CreateSection(KestrinCore::EntityManager& manager,
                                    const KestrinCore::Uuid& sectionGroupId, const QString& title,
                                    KestrinCore::PerspectiveType perspectiveType,
                                    const KestrinCore::Uuid& referenceSectionId) {
  return manager.GetSectionService()->CreateSection(sectionGroupId, *ToCoreString(title),
                                                    perspectiveType, referenceSectionId);
}

KestrinCore::SectionGroup* CreateSectionGroup(KestrinCore::EntityManager& manager,
                                              const KestrinCore::Uuid& parentId,
                                              const QString& title) {
  return manager.GetSectionGroupService()->CreateSectionGroup(parentId, *ToCoreString(title));
}

// The reference is the library's, so use it while the entity manager lives.
const KestrinCore::Uuid& GetOutlineDefaultTemplateId(KestrinCore::Outline& outline) {
  return outline.GetEntityManager()->GetNoteService()->GetDefaultTemplateId(outline.GetSectionId());
}

OutlineBuilderPtr CreateOutlineBuilder(KestrinCore::Outline& outline) {
  return OutlineBuilderPtr(
      CreateOutlineBuilderWithDefaultTemplate(&outline, GetOutlineDefaultTemplateId(outline)));
}

KestrinCore::Note* AddTopLevelNote(KestrinCore::EntityManager& manager,
                                   const KestrinCore::Uuid& sectionId) {
  KestrinCore::Outline* outline = manager.GetOutline(sectionId);
  // The section must exist, since its outline is used unchecked. The builder lives only for this
  // statement, while the note stays with the library.
  return CreateOutlineBuilder(*outline)->AddLastChild(outline->GetRoot());
}

void IndexNote(KestrinCore::Note& note, KestrinCore::EntityManager& manager) {
  // The index row refers to the note's row, which a new note has only once written.
  FlushOrThrow(&manager);
  const KestrinCore::IndexOptions everything;
  // The options are left at their defaults and are needed only during this call.
  manager.GetIndexService()->IndexNote(&note, &everything);
}

}  // namespace Kestrin
