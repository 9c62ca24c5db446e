/*
 * Keeps the body of one view frame in step with three sources: the window session, the view's own
 * events and the core's domain events. Event handlers turn what they are told into calls on the
 * body, or on the group session of the active perspective. The presenter stores no copy of the
 * state, so each handler reads it afresh and may run repeatedly.
 */
#include "views/view_frame_body.h"

#include "api/order_spec.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "base/exceptions.h"
#include "sessions/perspective_group_session.h"

namespace Kestrin {

// The body, view and window session must outlive the presenter, since the destructor or the
// handlers still use them. Note list visibility is set here, but the layout waits for the first
// view refresh or section event.
ViewFrameBodyPresenter::ViewFrameBodyPresenter(ViewFrameBodyView* body, CoreSession* session,
                                               View* view, WindowSession* windowSession)
    : accessor_(session), body_(body), view_(view), windowSession_(windowSession) {
  view_->AddListener(this);
  if (windowSession_ != nullptr) windowSession_->AddListener(this);
  accessor_.GetDomainEvents()->AddListener(KestrinCore::DomainEventKind::PerspectiveChanged, this);
  accessor_.GetDomainEvents()->AddListener(KestrinCore::DomainEventKind::SectionOrGroupChanged,
                                           this);
  ApplyNoteListVisibility();
}

ViewFrameBodyPresenter::~ViewFrameBodyPresenter() {
  accessor_.GetDomainEvents()->RemoveListener(KestrinCore::DomainEventKind::SectionOrGroupChanged,
                                              this);
  accessor_.GetDomainEvents()->RemoveListener(KestrinCore::DomainEventKind::PerspectiveChanged,
                                              this);
  if (windowSession_ != nullptr) windowSession_->RemoveListener(this);
  view_->RemoveListener(this);
}

void ViewFrameBodyPresenter::OnViewRefreshed(ViewEventArgs&) { ApplyLayout(); }

void ViewFrameBodyPresenter::OnWindowSessionChanged(WindowSession&) { ApplyNoteListVisibility(); }

void ViewFrameBodyPresenter::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                           const KestrinCore::DomainEventArgs& args) {
  switch (kind) {
    case KestrinCore::DomainEventKind::PerspectiveChanged:
      OnPerspectiveUpdated(args.GetEntityId());
      return;
    case KestrinCore::DomainEventKind::SectionOrGroupChanged:
      ApplyLayout();
      return;
    // The constructor subscribes to just the two kinds above, so a new subscription needs its own
    // case or its first event throws.
    default:
      throw InvalidArgumentException();
  }
}

void ViewFrameBodyPresenter::ApplyNoteListVisibility() {
  // Without a window session there is no editor mode to ask about, so the list is shown.
  const bool wanted = windowSession_ == nullptr || !windowSession_->IsEditorModeEnabled();
  if (body_->IsNoteListVisible() != wanted) body_->SetNoteListVisible(wanted);
}

void ViewFrameBodyPresenter::ApplyLayout() {
  KestrinCore::Section* section =
      accessor_.GetEntityManager()->GetSectionRepository()->Find(view_->GetSectionId());
  // The section may be gone by the time an event arrives; the body then keeps its last layout.
  if (section == nullptr) return;
  body_->SetLayout(section->GetNoteListOrientation());
}

void ViewFrameBodyPresenter::OnPerspectiveUpdated(const KestrinCore::Uuid& perspectiveId) {
  KestrinCore::Perspective* perspective =
      accessor_.GetEntityManager()->GetPerspectiveRepository()->FindById(perspectiveId);
  if (perspective == nullptr) return;
  // Only the active perspective's grouping belongs in the active group session; an update of
  // another perspective would otherwise regroup the list the user is looking at.
  const AutoUuid activeId = view_->GetStoredActivePerspectiveId();
  if (!(activeId == perspectiveId)) return;
  const KestrinCore::OrderSpec* grouping = perspective->GetGroupSpec();
  // A perspective without a group spec leaves the session's earlier group attribute in place.
  if (grouping == nullptr) return;
  if (PerspectiveGroupSession* group = view_->GetPerspectiveGroupSession(activeId.Get()))
    group->SetGroupAttribute(grouping->GetAttributeId());
}

}  // namespace Kestrin
