/*
 * Shows attributes in a section's default perspective and appends column states to the notebook
 * session. The view's perspective is settled once, in the constructor, while the default
 * perspective is looked up on each ShowInDefaultPerspective call. The two can therefore be
 * different perspectives.
 */
#include "import/legacy/legacy_columns.h"

#include "api/core_values.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "sessions/notebook_session.h"
#include "sessions/section_session.h"

namespace Kestrin {
namespace {

const KestrinCore::Uuid& DefaultPerspectiveId(CoreSession& session,
                                              const KestrinCore::Uuid& sectionId) {
  KestrinCore::Section* section =
      session.GetEntityManager()->GetSectionRepository()->Find(sectionId);
  return section ? section->GetDefaultPerspectiveId() : *GetNullUuid();
}

}  // namespace

LegacySectionColumns::LegacySectionColumns(CoreSession* session, const KestrinCore::Uuid& sectionId,
                                           ViewSession* viewSession)
    : session_(session), sectionId_(sectionId) {
  // A view session without an active perspective is treated like no view session.
  if (viewSession && !viewSession->GetActivePerspectiveId().IsNull())
    perspectiveId_ = AutoUuid(viewSession->GetActivePerspectiveId());
  else
    perspectiveId_ = AutoUuid(DefaultPerspectiveId(*session, sectionId));
}

void LegacySectionColumns::ShowInDefaultPerspective(const KestrinCore::Uuid& attributeId) {
  KestrinCore::Perspective* perspective =
      session_->GetEntityManager()->GetPerspectiveRepository()->FindById(
          DefaultPerspectiveId(*session_, sectionId_.Get()));
  if (perspective) ShowPerspectiveAttribute(perspective, attributeId);
}

void LegacySectionColumns::AddColumn(const ColumnSession& column) {
  NotebookSession* notebook = session_->GetNotebookSession();
  // Without a notebook session the column is dropped silently.
  if (!notebook) return;
  // Columns are appended without a check for duplicates, so the order of the calls is the order of
  // the columns.
  notebook->GetSectionSession(sectionId_.Get())
      .GetPerspectiveSession(perspectiveId_.Get())
      .GetColumns()
      .push_back(column);
}

}  // namespace Kestrin
