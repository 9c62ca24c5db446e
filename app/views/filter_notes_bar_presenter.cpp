/*
 * Turns what is typed in the filter box into a filter session that decides which notes the list
 * shows. Typing waits on a timer, while Enter on unchanged text, an emptied box and a new scope or
 * option go straight to ApplyFilter. That method stores the text, makes the session and has the
 * list filter again, and FilterAccepts answers for single notes. Text, scope and whole-word option
 * live in the view session once there is one, with copies here for the time before. Counts
 * reported by the list come back through ShowCounts as the status text.
 */
#include "views/filter_notes_bar_presenter.h"

#include "api/entity_manager.h"
#include "api/note_service.h"
#include "api/search.h"
#include "base/exceptions.h"
#include "base/fixed_captions.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "sessions/note_list.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view_event_args.h"
#include "sessions/view_session.h"
#include "startup/app.h"

namespace Kestrin {

FilterNotesBarPresenter::FilterNotesBarPresenter(FilterNotesBarView& view, View& owner,
                                                 const QString& caption, const QString& shortcut,
                                                 Options& options, FilterErrorSink showError)
    : view_(view), owner_(owner), options_(options), showError_(std::move(showError)) {
  // Without a sink of its own the presenter reports errors through the application, if that
  // exists.
  if (!showError_)
    showError_ = [](const QString& message) {
      if (theApp != nullptr) theApp->ShowError(message);
    };
  view_.SetListener(this);
  owner_.AddListener(this);
  options_.AddListener(this);
  timer_.setSingleShot(true);
  timer_.setInterval(kFilterNotesDelayMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    timer_.stop();
    // The waiting text is taken out before it is applied, so that nothing stale is left for a
    // later timeout.
    const QString text = std::exchange(pending_, QString());
    ApplyFilter(text);
  });
  view_.SetTextHint(shortcut.isEmpty() ? caption
                                       : caption + QStringLiteral(" (") + shortcut + u')');
  view_.SetStatus(QString(), kFilterStatusPlain);
  ApplyOptions();
  ShowScopeAndOption();
  if (NoteList* list = owner_.GetActiveNoteList())
    ShowCounts(list->GetNoteCount(), list->GetVisibleNoteCount());
}

// Undoes the registrations of the constructor, so that view, owner and options no longer call an
// object that is gone. All three must outlive the presenter.
FilterNotesBarPresenter::~FilterNotesBarPresenter() {
  timer_.stop();
  options_.RemoveListener(this);
  owner_.RemoveListener(this);
  view_.SetListener(nullptr);
}

// The session's value wins over the local copy; Scope and WholeWords follow the same rule.
QString FilterNotesBarPresenter::GetFilterText() const {
  const ViewSession* session = owner_.GetViewSession();
  return session != nullptr ? session->GetFilterText() : text_;
}

int FilterNotesBarPresenter::Scope() const {
  const ViewSession* session = owner_.GetViewSession();
  return session != nullptr ? session->GetFilterScope() : scope_;
}

bool FilterNotesBarPresenter::WholeWords() const {
  const ViewSession* session = owner_.GetViewSession();
  return session != nullptr ? session->GetFilterWholeWordsOnly() : wholeWords_;
}

// An invalid query accepts no note, whereas a valid one without a session, as after a failure,
// accepts every note.
bool FilterNotesBarPresenter::FilterAccepts(const KestrinCore::Uuid& noteId) {
  const QString text = GetFilterText();
  if (text.isEmpty()) return true;
  if (!IsValidSearchQuery(*ToCoreString(text))) return false;
  if (session_ == nullptr) return true;
  return session_->ContainsNote(noteId);
}

void FilterNotesBarPresenter::ApplyFilter(const QString& text) {
  text_ = text;
  if (ViewSession* session = owner_.GetViewSession()) session->SetFilterText(text);
  // During a perspective change only the text is stored; the caller drops the session itself.
  if (resetting_) return;
  session_.reset();
  // Cleared before the list is filtered, because ShowCounts leaves the status alone while a
  // failure is noted.
  const bool wasFailed = std::exchange(failed_, false);
  ++applied_;
  if (!text.isEmpty() && IsValidSearchQuery(*ToCoreString(text))) {
    // Notes still being edited are committed first, so that the search sees their new values.
    owner_.CommitPendingEdits();
    try {
      CoreSession* core = owner_.GetCoreSession();
      KestrinCore::EntityManager* manager = core->GetEntityManager();
      ScopedTransaction transaction = ScopedTransaction::FromEntityManager(manager);
      KestrinCore::FilterSession* made = manager->GetNoteService()->CreateFilterSession(
          *ToCoreString(text), Scope(), WholeWords(), owner_.GetSectionId(),
          *ToCoreString(QString::number(owner_.GetId())));
      if (made == nullptr) throw RuntimeException(QStringLiteral("The filter could not be made"));
      // Ownership is taken before the commit: if the commit throws, the handler below releases the
      // session.
      session_.reset(made);
      transaction.Commit();
    } catch (...) {
      // The list then shows every note, and the status says the filter failed.
      LogCurrentException(kFilterNotesFailed, __FILE__, __LINE__);
      const QString message = GetCurrentExceptionMessage();
      session_.reset();
      failed_ = true;
      view_.SetStatus(message, kFilterStatusNone);
      showError_(message);
    }
  }
  if (NoteList* list = owner_.GetActiveNoteList()) list->ApplyFilter(text);
  // After a failure the status still holds the error message, so the counts are written over it
  // once a later filter succeeds or the box is empty.
  if (wasFailed && !failed_) ShowCounts(total_, shown_);
}

void FilterNotesBarPresenter::ApplyOptions() {
  // New defaults are adopted only while no filter is set, so a change in the options doesn't alter
  // a running search.
  if (GetFilterText().isEmpty()) {
    const int scope = options_.GetDefaultFilterScope();
    const bool wholeWords = options_.GetFilterWholeWordsOnly();
    scope_ = scope;
    wholeWords_ = wholeWords;
    if (ViewSession* session = owner_.GetViewSession()) {
      session->SetFilterScope(scope);
      session->SetFilterWholeWordsOnly(wholeWords);
    }
  }
  const bool visible = !options_.GetHideQuickFilter();
  if (view_.IsVisible() != visible) {
    // The box is emptied before it is hidden; otherwise the list could stay filtered with no
    // visible reason.
    if (!visible) view_.Clear();
    view_.SetVisible(visible);
  }
}

void FilterNotesBarPresenter::ShowScopeAndOption() {
  view_.SetScope(Scope());
  view_.ShowScopeGlyph();
  view_.SetOption(WholeWords());
}

void FilterNotesBarPresenter::SetScope(int scope) {
  // Valid scopes run from 0 to kFilterScopeCount - 1. The current one is ignored too, which avoids
  // a repeated search.
  if (scope < 0 || scope >= kFilterScopeCount || scope == Scope()) return;
  scope_ = scope;
  if (ViewSession* session = owner_.GetViewSession()) session->SetFilterScope(scope);
  ShowScopeAndOption();
  // With an empty box the scope is only stored.
  if (!GetFilterText().isEmpty()) ApplyFilter(GetFilterText());
}

void FilterNotesBarPresenter::SetOption(bool wholeWordsOnly) {
  if (wholeWordsOnly == WholeWords()) return;
  wholeWords_ = wholeWordsOnly;
  if (ViewSession* session = owner_.GetViewSession())
    session->SetFilterWholeWordsOnly(wholeWordsOnly);
  ShowScopeAndOption();
  if (!GetFilterText().isEmpty()) ApplyFilter(GetFilterText());
}

void FilterNotesBarPresenter::StoreOptionsAsDefault() {
  options_.SetDefaultFilterScope(Scope());
  options_.SetFilterWholeWordsOnly(WholeWords());
}

void FilterNotesBarPresenter::OnTextChanged(const QString& text) {
  if (text.isEmpty()) {
    timer_.stop();
    pending_.clear();
    ApplyFilter(text);
    return;
  }
  // Each keystroke restarts the timer, so only the last text is applied, once typing has paused
  // for the full delay.
  pending_ = text;
  timer_.start();
}

// With changed set, the text is only stored and no new session is made here. Otherwise a waiting
// timer is cancelled and the filter runs at once.
void FilterNotesBarPresenter::OnEnterPressed(const QString& text, bool changed) {
  if (changed) {
    text_ = text;
    if (ViewSession* session = owner_.GetViewSession()) session->SetFilterText(text);
  } else {
    timer_.stop();
    pending_.clear();
    ApplyFilter(text);
  }
  NoteList* list = owner_.GetActiveNoteList();
  if (list == nullptr || list->GetVisibleNoteCount() < 1) return;
  // A focused note that already matches by title stays selected; only otherwise is another one
  // looked for.
  if (!(list->IsFocusedNodeSelected() && list->SelectedNoteTitleContains(text)))
    list->SelectNoteByTitle(text);
  if (FrameLists* frame = owner_.GetFrameCore()) frame->ReapplyListMode();
}

void FilterNotesBarPresenter::OnBoxLeft() {
  const QString text = view_.GetText();
  // Blank text is not remembered, but other text is stored with its outer spaces.
  if (!text.trimmed().isEmpty()) options_.recentFilters.Add(text);
}

// Works in two steps: the first request empties a filled box, and the next one returns to the
// list.
void FilterNotesBarPresenter::OnLeaveRequested() {
  if (view_.IsEmpty()) {
    if (FrameLists* frame = owner_.GetFrameCore()) frame->ReapplyListMode();
    return;
  }
  view_.Clear();
}

void FilterNotesBarPresenter::OnActivePerspectiveChanging(ActivePerspectiveChangeArgs&) {
  // The new perspective's list is built afresh: no refresh for the emptied box.
  resetting_ = true;
  timer_.stop();
  pending_.clear();
  view_.Clear();
  session_.reset();
  failed_ = false;
  resetting_ = false;
  view_.SetStatus(QString(), kFilterStatusPlain);
}

void FilterNotesBarPresenter::OnNoteCountChanged(NoteListNoteCountChangedArgs& args) {
  ShowCounts(args.GetNodeCount(), args.GetVisibleNodeCount());
}

void FilterNotesBarPresenter::OnOptionsChanged(const EventArgs&) {
  ApplyOptions();
  ShowScopeAndOption();
  ShowCounts(total_, shown_);
}

// The counts are stored even while a failure is shown, so they are ready when it clears. With 120
// notes and 7 shown, an active filter reports 7 as found; 0 shown gives the none style. Without a
// filter the total of 120 appears, but only if the status bar is hidden.
void FilterNotesBarPresenter::ShowCounts(int total, int shown) {
  total_ = total;
  shown_ = shown;
  if (failed_) return;
  const bool filtered = !GetFilterText().isEmpty();
  if (!filtered && options_.GetShowStatusBar()) {
    view_.SetStatus(QString(), kFilterStatusPlain);
    return;
  }
  const int count = filtered ? shown : total;
  const QString text = FormatCountResString(Reconst::FilterResultsSingleCountCaption,
                                            Reconst::FilterResultsMultipleCountCaption, count);
  view_.SetStatus(
      text, !filtered ? kFilterStatusPlain : (shown != 0 ? kFilterStatusFound : kFilterStatusNone));
}

}  // namespace Kestrin
