// The logic of a view frame's note editor pane. It decides which note the editor page shows and
// loads it: the first note of a frame as a new start page (registered in the application's
// stream holder under "noteId/viewId" before its address is loaded), every later note through
// the note loader script in the page already there. It asks the page for its text when the
// program needs the note stored, and keeps the page's background, editability, options, text
// styles, heading collection and zoom in step with the notebook, the view, the window and the
// options. It never stores text itself: the page sends "/update", which the frame stores and
// then acknowledges with NoteSaved. A save the presenter asks for carries a mark the page sends
// back; only the update with the awaited mark ends a wait, as the page's own updates, sent when
// an edit settles, may arrive first and hold older text. Every way out of a note asks for the
// page's last text with a disconnect before the page moves on: the page runs it before the next
// note's loader, so what was typed is stored in the note it was typed in; the view closing waits
// for it. The page stays connected across such a switch, so it is asked for its text again.
//
// The waits run a nested event loop, so other events (another note shown, the page's
// requests) are handled inside them. Each ends when its answer came, when the page is no longer
// loaded (disconnected or its render process ended), or after 5 seconds; a timeout is logged
// and leaves the page marked not loaded.
//
// It listens, from construction to destruction, to the notebook's domain events of kinds 13, 16,
// 37, 42, 43 and 44 (any other kind raises InvalidArgumentException), to the pane, the view's
// window and window session, the view, the workspace and the options. UI thread only.
#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>

#include "api/domain_events.h"
#include "commands/shared_main_core.h"
#include "commands/window.h"
#include "commands/window_session.h"
#include "editor/editor_page.h"
#include "editor/note_editor_pane_view.h"
#include "platform/color.h"
#include "sessions/core_session_accessor.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/application_events.h"

namespace Kestrin {

class StreamHolder;

// A page that does not answer in this time is taken as gone: the person's keys are held no
// longer, and a late answer is still stored.
inline constexpr int kNoteEditWaitMs = 5000;
// How long the lock taken for a shown note lasts; renewed by every save of the page.
inline constexpr int kNoteEditLockSeconds = 1020;
// The start page's addresses differ by a number below this one.
inline constexpr int kPageUrlRandomRange = 64000;

// What the presenter reaches through the application object; tests give their own.
struct NoteEditorPageServices {
  // The page template's text; empty when the package does not have it.
  std::function<QString()> readTemplate;
  // Where the start page waits for the scheme to take it; null drops the load.
  std::function<StreamHolder*()> streams;
  // Milliseconds of a monotonic clock, for the waits' deadline.
  std::function<qint64()> nowMs;
  // The program's events (its theme changes); null hears none.
  std::function<ApplicationEventDispatcherImpl*()> applicationEvents;
};
NoteEditorPageServices DefaultNoteEditorPageServices();

// The editor page without a notebook, put where the scheme takes it: its address, empty when
// the template or the stream holder is missing. See StartFirstEditorPage.
QUrl PutEditorPageWithoutSession(const NoteEditorPageServices& services);

class NoteEditorPanePresenter final : public NoteEditorPaneViewEventListener,
                                      public KestrinCore::DomainEventListener,
                                      public ViewEventListener,
                                      public WindowEventListener,
                                      public WindowSessionEventListener,
                                      public WorkspaceEventListener,
                                      public OptionsEventListener,
                                      public ApplicationEventListener {
 public:
  // Nothing is owned; the pane view outlives the presenter. workspaceEvents may be null.
  NoteEditorPanePresenter(NoteEditorPaneView* paneView, CoreSession* session, View* view,
                          WorkspaceEventDispatcher* workspaceEvents,
                          NoteEditorPageServices services = DefaultNoteEditorPageServices());
  ~NoteEditorPanePresenter() override;
  NoteEditorPanePresenter(const NoteEditorPanePresenter&) = delete;
  NoteEditorPanePresenter& operator=(const NoteEditorPanePresenter&) = delete;

  // The frame's calls: the page reported "/loaded" (a page for the notebook's next frame is
  // then made ahead); an "/update" for the page's note was handled, stored or not, with the
  // save mark it carried (0 for none).
  void PageLoaded();
  void NoteSaved(int saveMark);
  // Asks a loaded page for its text without waiting; the ping carries a mark of its own.
  void SaveAndPing();
  // Whether a loaded page is still to answer the last ping: a note shown meanwhile waits for
  // the answer, so that a refusal of the text it carries keeps the person on its note.
  bool IsPingUnanswered() const;
  // Asks for the text and waits for the frame's NoteSaved, when the page is loaded, the view
  // may change notes and one note is selected; else does nothing.
  void SaveAndWait();

  bool IsPageLoadedOnce() const { return pageLoadedOnce_; }
  bool IsSaveAcknowledged() const { return saveAcknowledged_; }
  int GetAwaitedSaveMark() const { return awaitedSaveMark_; }

  // The note shown: a new start page before the first "/loaded", the loader script after it,
  // which also connects a page let go of to the note.
  void LoadNote(const KestrinCore::Uuid& noteId);
  // Asks a loaded page for the text of the note it shows and waits for the frame's NoteSaved,
  // whatever the list selects now.
  void SaveShownNoteAndWait();
  // Asks a loaded page for its last text with a disconnect, without waiting.
  void SaveAndDisconnect();
  // The way out of a note when the page goes (the view closes): asks a loaded page for its last
  // text with a disconnect and waits for the frame to have stored it. The page is marked not
  // loaded afterwards, answered or not.
  void LeaveNote();
  // The frame's question when the page answered a disconnect: whether the page is connected to
  // a note still, as the loader of the next note came after the disconnect.
  bool ConnectedAfterDisconnect(int saveMark);
  // True when the wait ended with its answer or the page gone, false on the timeout.
  bool WaitForSave();

  // Statements towards the page.
  void SetBackgroundColor(Color color);
  void SetCtrlClick(bool on);
  void SetMarkdownShortcuts(bool on);
  void SetAutoIndent(bool on);
  void SetTabSpaces(int spaces);
  void SetSpellChecking(bool on);
  // Gives the engine the dictionaries of the chosen languages, made from the system's where
  // missing.
  void HandOverSpellingDictionaries();
  void SetCollectingHeadings(bool on);
  void SetEditable(bool editable);
  void ReloadStyles();
  void UpdateBackgroundColor();

  // The texts the page gets.
  QString BuildStartPage(const KestrinCore::Uuid& noteId);
  QString BuildPageUrl(const KestrinCore::Uuid& noteId);
  QString MakeContentStreamId(const KestrinCore::Uuid& noteId);
  QString BuildReloadScript(const KestrinCore::Uuid& noteId);
  QString BuildCursorPositionFor(const KestrinCore::Uuid& noteId);
  QString BuildEditorOptionsFor(Color background);
  // What a page made ahead must have been made with to be taken.
  QString BuildPreparedPageKey();
  Color ComputeBackgroundColor(const KestrinCore::Uuid& noteId);

  // NoteEditorPaneViewEventListener.
  void EditorFocused() override;
  void EditorLeft() override;
  void OpenLinkRequested(const QString& url) override;
  void BackButtonPressed() override;
  void ForwardButtonPressed() override;

  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  // The view showed another note.
  void OnActiveNoteChanged(ActiveNoteChangedArgs& args) override;
  void OnViewRefreshed(ViewEventArgs& args) override;
  // The view is about to close.
  void OnViewRemoving(ViewEventArgs& args) override;
  void OnActiveViewWillChange(ActiveViewWillChangeArgs& args) override;
  void OnWindowSessionChanged(WindowSession& session) override;
  void OnNoteEditorUpdate(const NoteEditorUpdateEventArgs& args) override;
  void OnOptionsChanged(const EventArgs& args) override;
  // The page takes the new theme's colours and code snippet sheet at once.
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;

 private:
  NoteList* ActiveNoteList() const;
  bool HasFocusedNote() const;
  const KestrinCore::Uuid& SelectedNoteId() const;
  bool IsSelectedNoteReadOnly() const;
  KestrinCore::Note* FindNote(const KestrinCore::Uuid& noteId) const;
  QString EditorFormats() const;
  bool IsCollectingHeadings() const;
  EditorOptionValues OptionValuesFor(Color background);
  // The start page without a note: what the note loader script leaves as it is.
  EditorStartPage NoteLessStartValues();
  void Run(const QString& statement);
  // Awaits the answer to one more marked save; returns its mark.
  int AwaitNextSave();
  // Runs the nested loop until done() or the page is no longer loaded or the deadline passed.
  bool Wait(const std::function<bool()>& done, const char* what);

  CoreSessionAccessor accessor_;
  NoteEditorPaneView* paneView_;
  View* view_;
  WorkspaceEventDispatcher* workspaceEvents_;
  bool pageLoadedOnce_ = false;
  bool saveAcknowledged_ = true;
  // The last mark asked for, and the one whose update ends the save's wait.
  int lastSaveMark_ = 0;
  int awaitedSaveMark_ = 0;
  // The last ping's mark until its answer came, 0 after.
  int pingMark_ = 0;
  // The page answered a disconnect with no note loaded after it and waits for its next note.
  bool pageLetGo_ = false;
  // The last save mark asked for before the latest loader, and whether that loader had a note.
  int loaderAfterMark_ = 0;
  bool loaderHasNote_ = false;
  Color lastBackgroundColor_{Color::kNone};
  ApplicationEventDispatcherImpl* applicationEvents_ = nullptr;

  Window* window_ = nullptr;
  WindowSession* windowSession_ = nullptr;
  Options* options_ = nullptr;
  NoteEditorPageServices services_;
};

// The domain event kinds the presenter takes, in their registration order.
inline constexpr KestrinCore::DomainEventKind kNoteEditorPaneEventKinds[] = {
    KestrinCore::DomainEventKind::NoteChanged,      KestrinCore::DomainEventKind::NoteLockChanged,
    KestrinCore::DomainEventKind::SectionMoved,     KestrinCore::DomainEventKind::TextStyleAdded,
    KestrinCore::DomainEventKind::TextStyleChanged, KestrinCore::DomainEventKind::TextStyleRemoved};

}  // namespace Kestrin
