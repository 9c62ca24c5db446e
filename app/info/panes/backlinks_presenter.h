// The logic of one backlinks list: it follows the window's active view and fills the list with
// the notes that link to the view's current note (from the two linked-notes attributes), without
// notes of the system sections or the deleted items, each with its links to that note. It
// refreshes only while its list is active. The sorting and auto-expand choices are options, so
// every list of the program follows a change made in one. UI thread only; it knows no widget.
#pragma once

#include <QString>
#include <functional>

#include "api/domain_events.h"
#include "commands/window.h"
#include "info/panes/backlinks_view.h"
#include "interop/auto_uuid.h"
#include "sessions/core_session_accessor.h"
#include "sessions/view.h"
#include "settings/options.h"

namespace Kestrin {

class CoreSessionCollection;

// Opens a list's row: the note's internal app link, the link's place in the linking note's
// markup (empty for a note row) and the note's id.
using BacklinkOpener = std::function<void(const QString& appLink, const QString& linkPath,
                                          const KestrinCore::Uuid& noteId)>;

// Clears the list and adds the notes that link to the target, without those of the system
// sections and the deleted items, each with its links ("[Object]" for a link without text), then
// sorts. Notes of the view's own section show no section text; in an outline the notes' tree
// paths are their sort keys, else their titles.
void FillBacklinks(BacklinksView& view, KestrinCore::EntityManager& manager,
                   const KestrinCore::Uuid& targetId, const KestrinCore::Uuid& viewSectionId,
                   bool outline, int sorting);

class BacklinksPresenter final : public BacklinksViewEventListener,
                                 public WindowEventListener,
                                 public KestrinCore::DomainEventListener,
                                 public ViewEventListener,
                                 public OptionsEventListener {
 public:
  // Everything is borrowed and outlives the presenter.
  BacklinksPresenter(BacklinksView& view, CoreSessionCollection& sessions, Window& window,
                     Options& options, BacklinkOpener openLink);
  ~BacklinksPresenter() override;
  BacklinksPresenter(const BacklinksPresenter&) = delete;
  BacklinksPresenter& operator=(const BacklinksPresenter&) = delete;

  void AttachView(View* view);
  void AttachSession(SessionId sessionId);
  void Refresh();

  // BacklinksViewEventListener.
  void OnActivated() override { Refresh(); }
  void OnLinkClicked(const KestrinCore::Uuid& noteId, const QString& linkPath) override;
  void OnSortingChosen(int mode) override;
  void OnAutoExpandToggled() override;
  // WindowEventListener.
  void OnActiveViewChanged(ActiveViewChangedArgs& args) override;
  // DomainEventListener: InvalidArgumentException for any kind but a changed note.
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  // ViewEventListener.
  void OnActiveNoteChanged(ActiveNoteChangedArgs&) override { Refresh(); }
  void OnNoteSelectionChanged(ViewEventArgs&) override { Refresh(); }
  void OnViewRemoving(ViewEventArgs& args) override;
  // OptionsEventListener.
  void OnOptionsChanged(const EventArgs& args) override;

 private:
  CoreSessionAccessor accessor_;
  BacklinksView& view_;
  CoreSessionCollection& sessions_;
  Window& window_;
  Options& options_;
  BacklinkOpener openLink_;
  View* attachedView_ = nullptr;
  SessionId sessionId_ = 0;
};

}  // namespace Kestrin
