// The filter-notes bar above a view's note list: a search-language text that narrows the notes
// the list shows, the scope it is sought in (0 anywhere ... 7 attachments only), whole words
// only, and a status text with the number of notes. The presenter keeps the filter in the view's
// session, asks the notebook for a filter session that holds the matching notes (named with the
// view's id, so every view has its own result table), tells the list to apply the filter and
// answers the list per note. Typing waits 300 ms after the last key; emptying the box clears
// the filter at once. UI thread only; it knows no widget.
#pragma once

#include <QString>
#include <QTimer>
#include <functional>

#include "api/filter_session.h"
#include "api/object_deleter.h"
#include "base/fragment.h"
#include "sessions/view.h"
#include "settings/options.h"

namespace Kestrin {

inline constexpr int kFilterNotesDelayMs = 300;
inline constexpr int kFilterScopeCount = 8;
inline constexpr const char* kFilterNotesFailed = "Filtering the notes failed";

// Status kinds: plain, found (green), nothing found or failed (maroon).
enum FilterStatusKind : int {
  kFilterStatusPlain = 0,
  kFilterStatusFound = 1,
  kFilterStatusNone = 2
};

class FilterNotesBarViewEventListener : public FragmentEventListener {
 public:
  virtual void OnTextChanged(const QString& text) = 0;
  // changed: the text differs from the one the box had when it got the focus.
  virtual void OnEnterPressed(const QString& text, bool changed) = 0;
  virtual void OnBoxLeft() = 0;
  // Esc in the box.
  virtual void OnLeaveRequested() = 0;

 protected:
  ~FilterNotesBarViewEventListener() = default;
};

class FilterNotesBarView : public Fragment {
 public:
  virtual void SetListener(FilterNotesBarViewEventListener* listener) = 0;
  virtual bool IsEmpty() = 0;
  // Reports the empty text.
  virtual void Clear() = 0;
  virtual void Focus() = 0;
  virtual QString GetText() = 0;
  virtual void SetText(const QString& text) = 0;
  virtual void SetTextHint(const QString& text) = 0;
  virtual void SetStatus(const QString& text, int kind) = 0;
  virtual void SetScope(int scope) = 0;
  virtual void ShowScopeGlyph() = 0;
  virtual void SetOption(bool wholeWordsOnly) = 0;
};

// Shows a filter's failure to the user; the application's error box unless a test sets another.
using FilterErrorSink = std::function<void(const QString& message)>;

class FilterNotesBarPresenter final : public FilterNotesBarViewEventListener,
                                      public NoteFilter,
                                      public ViewEventListener,
                                      public OptionsEventListener {
 public:
  // hint: the caption of "View.FilterNotes" and its shortcut's text. Everything is borrowed.
  FilterNotesBarPresenter(FilterNotesBarView& view, View& owner, const QString& caption,
                          const QString& shortcut, Options& options,
                          FilterErrorSink showError = {});
  ~FilterNotesBarPresenter() override;
  FilterNotesBarPresenter(const FilterNotesBarPresenter&) = delete;
  FilterNotesBarPresenter& operator=(const FilterNotesBarPresenter&) = delete;

  // From the frame's menu: nothing when unchanged, else stored, shown and filtered again.
  void SetScope(int scope);
  void SetOption(bool wholeWordsOnly);
  // "Set Options as Default".
  void StoreOptionsAsDefault();
  void ClearFilter() { view_.Clear(); }
  void FocusBox() { view_.Focus(); }
  bool IsBoxEmpty() { return view_.IsEmpty(); }
  // Puts the text into the box without filtering; typing on from there filters.
  void SetBoxText(const QString& text) { view_.SetText(text); }

  bool FilterAccepts(const KestrinCore::Uuid& noteId) override;

  void OnTextChanged(const QString& text) override;
  void OnEnterPressed(const QString& text, bool changed) override;
  void OnBoxLeft() override;
  void OnLeaveRequested() override;
  void OnActivePerspectiveChanging(ActivePerspectiveChangeArgs& args) override;
  void OnNoteCountChanged(NoteListNoteCountChangedArgs& args) override;
  void OnOptionsChanged(const EventArgs& args) override;

  // What the tests look at.
  QTimer& GetTimer() { return timer_; }
  bool HasFilterSession() const { return session_ != nullptr; }
  bool HasFailed() const { return failed_; }
  int GetAppliedCount() const { return applied_; }
  QString GetFilterText() const;

 private:
  void ApplyFilter(const QString& text);
  void ApplyOptions();
  void ShowScopeAndOption();
  void ShowCounts(int total, int shown);
  int Scope() const;
  bool WholeWords() const;

  FilterNotesBarView& view_;
  View& owner_;
  Options& options_;
  FilterErrorSink showError_;
  bool resetting_ = false;
  KestrinCore::DestroyingPtr<KestrinCore::FilterSession> session_;
  QTimer timer_;
  QString pending_;
  bool failed_ = false;
  int applied_ = 0;
  int total_ = 0;
  int shown_ = 0;
  // The filter state when the view keeps none.
  QString text_;
  int scope_ = 0;
  bool wholeWords_ = false;
};

}  // namespace Kestrin
