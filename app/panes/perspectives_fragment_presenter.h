// The perspectives of a view's section, listed beside its note list: one item per tree or list
// perspective in the section's stored order, "★" after the default one, then the notebook's
// system perspectives ("Tagged", "Completed", ...), which filter the section's notes; the active
// one selected.
// A click applies a perspective ("View.ApplyPerspective"), a drop onto another item reorders them
// (one undo step "Pseudo.MovePerspective"), and each item's hint names its type, grouping and
// key. The panel never shows for the Templates and Deleted Items groups, and a view that cannot
// be modified cannot reorder. The presenter hears domain events 21 to 24 and 36 of the view's
// notebook (any other kind raises InvalidArgumentException), the view, the options and the theme.
#pragma once

#include <QString>

#include "api/domain_events.h"
#include "base/fragment.h"
#include "interop/auto_uuid.h"
#include "sessions/core_session_accessor.h"
#include "sessions/perspective_rules.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/application_events.h"

namespace Kestrin {

class PerspectivesFragmentViewEventListener : public FragmentEventListener {
 public:
  virtual QString GetItemHint(const KestrinCore::Uuid& perspectiveId, int index) = 0;
  virtual void OnApplyPerspective(const KestrinCore::Uuid& perspectiveId) = 0;
  // A drop before the target, and one after it or onto it.
  virtual void OnMovePerspectiveBefore(const KestrinCore::Uuid& draggedId,
                                       const KestrinCore::Uuid& targetId) = 0;
  virtual void OnMovePerspectiveAfter(const KestrinCore::Uuid& draggedId,
                                      const KestrinCore::Uuid& targetId) = 0;

 protected:
  ~PerspectivesFragmentViewEventListener() = default;
};

class PerspectivesFragmentView : public Fragment {
 public:
  virtual void SetListener(PerspectivesFragmentViewEventListener* listener) = 0;
  // Items can no longer be dragged or dropped.
  virtual void DisableReordering() = 0;
  virtual void Clear() = 0;
  // An item that is not movable is neither dragged nor dropped onto.
  virtual void AddItem(const QString& caption, int imageIndex,
                       const KestrinCore::Uuid& perspectiveId, bool movable) = 0;
  // The first item of the id; the null id, or one no item has, selects none.
  virtual void SelectItem(const KestrinCore::Uuid& perspectiveId) = 0;
  virtual void UpdateColors() = 0;
};

inline constexpr const char16_t* kDefaultPerspectiveMark = u"★";

class PerspectivesFragmentPresenter final : public PerspectivesFragmentViewEventListener,
                                            public KestrinCore::DomainEventListener,
                                            public ViewEventListener,
                                            public OptionsEventListener,
                                            public ApplicationEventListener {
 public:
  // Nothing is owned; the options and the application's events may be null.
  PerspectivesFragmentPresenter(PerspectivesFragmentView* fragment, CoreSession* session,
                                View* view, Options* options,
                                ApplicationEventDispatcherImpl* application);
  ~PerspectivesFragmentPresenter() override;
  PerspectivesFragmentPresenter(const PerspectivesFragmentPresenter&) = delete;
  PerspectivesFragmentPresenter& operator=(const PerspectivesFragmentPresenter&) = delete;

  void Refresh();

  QString GetItemHint(const KestrinCore::Uuid& perspectiveId, int index) override;
  void OnApplyPerspective(const KestrinCore::Uuid& perspectiveId) override;
  void OnMovePerspectiveBefore(const KestrinCore::Uuid& draggedId,
                               const KestrinCore::Uuid& targetId) override;
  void OnMovePerspectiveAfter(const KestrinCore::Uuid& draggedId,
                              const KestrinCore::Uuid& targetId) override;
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  void OnActivePerspectiveChanged(ActivePerspectiveChangeArgs& args) override;
  void OnViewRefreshed(ViewEventArgs& args) override;
  void OnOptionsChanged(const EventArgs& args) override;
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;

 private:
  bool ShouldShow() const;
  void Move(const KestrinCore::Uuid& draggedId, const KestrinCore::Uuid& targetId, bool after);

  CoreSessionAccessor accessor_;
  PerspectivesFragmentView* fragment_;
  View* view_;
  Options* options_;
  ApplicationEventDispatcherImpl* application_;
};

// No real filter: no criterion, or only "Title contains" an empty text.
bool IsUnfilteredCriteria(const KestrinCore::CriteriaList& criteria);

}  // namespace Kestrin
