/*
 * Turns events from the notebook, view, window, workspace and options into script statements for
 * the editor page, and matches the page's answers to what was asked. LoadNote has two routes: a
 * start page put into the stream holder and loaded by its address, or a loader script run in a
 * page that is already there. Requests for text draw rising marks from one counter, and NoteSaved
 * and ConnectedAfterDisconnect compare the mark that comes back with the stored ones.
 * saveAcknowledged_ is the shared gate: it goes false when an awaited save is asked for and must
 * be true again before SaveAndWait sends another. On a note switch SaveAndDisconnect has to run
 * before LoadNote, which records the last mark as the border between the two notes.
 */
#include "editor/note_editor_pane_presenter.h"

#include <QBuffer>
#include <QDateTime>
#include <QRandomGenerator>
#include <chrono>

#include "api/core_values.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/held_input_wait.h"
#include "base/step_times.h"
#include "editor/browser_utils.h"
#include "editor/editor_style_formats.h"
#include "interop/auto_uuid.h"
#include "interop/color_utils.h"
#include "interop/core_conversions.h"
#include "logging/logger.h"
#include "panes/note_navigation.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/note_value_texts.h"
#include "sessions/notebook_session.h"
#include "sessions/view_event_args.h"
#include "settings/dictionary_packages.h"
#include "settings/spelling_dictionaries.h"
#include "startup/app.h"
#include "startup/engine_set_up.h"
#include "startup/stream_holder.h"
#include "views/view_frame_body.h"
#include "widgets/browser_resources.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

// Without a logger, or with warnings switched off, the text is dropped silently.
void WarnPresenter(const QString& text) {
  Logger* logger = GetLogger();
  if (logger != nullptr && logger->IsWarningEnabled()) logger->Warning(text, __FILE__, __LINE__);
}

QString Bool(bool value) { return BoolToScript(value); }

}  // namespace

// Each function looks at theApp when it is called, not when the services are built, so the result
// may be made before the application object exists. Until then the template is empty and the two
// pointers are null, which the callers take as "not available".
NoteEditorPageServices DefaultNoteEditorPageServices() {
  NoteEditorPageServices services;
  services.readTemplate = [] {
    return theApp != nullptr ? theApp->LoadResourceText(QString::fromLatin1(kEditorPageTemplate))
                             : QString();
  };
  services.streams = []() -> StreamHolder* {
    return theApp != nullptr ? theApp->GetStreamHolder() : nullptr;
  };
  services.applicationEvents = []() -> ApplicationEventDispatcherImpl* {
    return theApp != nullptr ? theApp->GetEventDispatcher() : nullptr;
  };
  // A steady clock never jumps when the system time is set, so a wait's deadline can be neither
  // cut short nor stretched by it.
  services.nowMs = [] {
    return static_cast<qint64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
  };
  return services;
}

QUrl PutEditorPageWithoutSession(const NoteEditorPageServices& services) {
  const QString pageTemplate = services.readTemplate ? services.readTemplate() : QString();
  StreamHolder* streams = services.streams ? services.streams() : nullptr;
  // Checked before anything is built: without a template there is no page, and without a holder
  // nowhere to put it. The caller sees both as an empty address.
  if (pageTemplate.isEmpty() || streams == nullptr) return QUrl();
  // Neutral values: the frame that takes the page gives it its own before the first note.
  EditorStartPage start;
  start.cssName = GetNoteEditorCssFile();
  start.cursorPosition = BuildNoCursorPosition();
  start.pageContext = BuildEditorPageContext(QString());
  start.editorOptions = BuildEditorOptions(EditorOptionValues());
  const QString page = FillEditorStartPage(pageTemplate, start);
  if (page.isEmpty()) return QUrl();
  // There is no view or note to name the stream after, so a random number tells one such page from
  // another, as in "without-session/1234".
  const QString streamId =
      QStringLiteral("without-session/%1").arg(QRandomGenerator::global()->generate());
  auto stream = std::make_unique<QBuffer>();
  stream->setData(page.toUtf8());
  // The stream is registered before its address is returned, so whoever loads the address finds
  // the page waiting.
  streams->Put(streamId, std::move(stream));
  return QUrl(AppPageUrlBase.toString() +
              QStringLiteral("?made-ahead=1&initial-content-stream-id=") + streamId);
}

// The pointers and the first colour are set before any listener is registered, so an event that
// arrives during or after registration finds the fields it reads filled. The window, its session,
// the options and the workspace dispatcher may each be null and are then left out; the pane view
// and the view may not.
NoteEditorPanePresenter::NoteEditorPanePresenter(NoteEditorPaneView* paneView, CoreSession* session,
                                                 View* view,
                                                 WorkspaceEventDispatcher* workspaceEvents,
                                                 NoteEditorPageServices services)
    : accessor_(session),
      paneView_(paneView),
      view_(view),
      workspaceEvents_(workspaceEvents),
      services_(std::move(services)) {
  window_ = view_->GetWindow();
  windowSession_ = window_ != nullptr ? window_->GetWindowSession() : nullptr;
  options_ = GetOptions();
  // The browser exists already: the colour goes to whatever page it holds, and is kept anyway.
  const Color start = GetThemedEditorBackColor(options_ != nullptr ? options_->GetEditorPaneColor()
                                                                   : Color(Color::kNone));
  // lastBackgroundColor_ is still kNone here, so a start colour equal to kNone sends no statement.
  SetBackgroundColor(start);
  lastBackgroundColor_ = start;
  // The page checks spelling from its start values; the engine needs the dictionaries as well.
  HandOverSpellingDictionaries();

  for (KestrinCore::DomainEventKind kind : kNoteEditorPaneEventKinds)
    accessor_.GetDomainEvents()->AddListener(kind, this);
  paneView_->SetListener(this);
  if (window_ != nullptr) window_->AddListener(this);
  if (windowSession_ != nullptr) windowSession_->AddListener(this);
  view_->AddListener(this);
  if (workspaceEvents_ != nullptr) workspaceEvents_->AddListener(this);
  if (options_ != nullptr) options_->AddListener(this);
  // The pointer is kept so that the destructor removes the listener from the same dispatcher it
  // was added to, without asking the services again.
  applicationEvents_ = services_.applicationEvents ? services_.applicationEvents() : nullptr;
  if (applicationEvents_ != nullptr) applicationEvents_->AddListener(this);
}

// Undoes the constructor's registrations in reverse order. Each one added must have its removal
// here, or the dispatcher would go on calling a destroyed presenter.
NoteEditorPanePresenter::~NoteEditorPanePresenter() {
  if (applicationEvents_ != nullptr) applicationEvents_->RemoveListener(this);
  // The stored options are touched only while they are still the current ones; if GetOptions gives
  // another object by now, the old pointer is not followed.
  if (options_ != nullptr && GetOptions() == options_) options_->RemoveListener(this);
  if (workspaceEvents_ != nullptr) workspaceEvents_->RemoveListener(this);
  view_->RemoveListener(this);
  if (windowSession_ != nullptr) windowSession_->RemoveListener(this);
  if (window_ != nullptr) window_->RemoveListener(this);
  paneView_->SetListener(nullptr);
  for (KestrinCore::DomainEventKind kind : kNoteEditorPaneEventKinds)
    accessor_.GetDomainEvents()->RemoveListener(kind, this);
}

// --- What the presenter reads ---

NoteList* NoteEditorPanePresenter::ActiveNoteList() const { return view_->GetActiveNoteList(); }

bool NoteEditorPanePresenter::HasFocusedNote() const {
  NoteList* list = ActiveNoteList();
  return list != nullptr && !list->GetSelectedNoteId().IsNull();
}

// Returns a reference, so the null id for a view without a note list is a static that outlives the
// call.
const KestrinCore::Uuid& NoteEditorPanePresenter::SelectedNoteId() const {
  static const AutoUuid none;
  NoteList* list = ActiveNoteList();
  return list != nullptr ? list->GetSelectedNoteId() : none.Get();
}

// Without a note list the answer is false, so "no selection" counts as editable here.
bool NoteEditorPanePresenter::IsSelectedNoteReadOnly() const {
  NoteList* list = ActiveNoteList();
  return list != nullptr && !list->CanEditSelectedNote();
}

// The null id is answered without a repository lookup. Callers use a null result for "no note" and
// go on with empty values, so LoadNote also works when nothing is selected.
KestrinCore::Note* NoteEditorPanePresenter::FindNote(const KestrinCore::Uuid& noteId) const {
  if (noteId.IsNull()) return nullptr;
  return accessor_.GetNoteRepository()->Find(noteId);
}

QString NoteEditorPanePresenter::EditorFormats() const {
  return BuildEditorStyleFormats(*accessor_.GetTextStyleRepository());
}

bool NoteEditorPanePresenter::IsCollectingHeadings() const {
  return windowSession_ != nullptr && windowSession_->IsPaneVisible(WindowPane::NoteStructure);
}

void NoteEditorPanePresenter::Run(const QString& statement) {
  paneView_->ExecuteJavaScript(statement);
}

// --- The frame's calls ---

void NoteEditorPanePresenter::NoteSaved(int saveMark) {
  // Mark 0 belongs to an update the page sent by itself, and that ends neither a wait nor a ping.
  if (saveMark == 0) return;
  // Only an exact match counts. While mark 5 is awaited, an update carrying 4 may hold older text
  // and leaves the wait running.
  if (saveMark == awaitedSaveMark_) saveAcknowledged_ = true;
  if (saveMark == pingMark_) pingMark_ = 0;
}

// The flag is cleared before the mark is handed out, so the request can only be answered by a
// later NoteSaved. With lastSaveMark_ at 7 this returns 8. Whoever calls it must wait for the
// answer or set saveAcknowledged_ back to true, or later saves would wait instead of asking.
int NoteEditorPanePresenter::AwaitNextSave() {
  saveAcknowledged_ = false;
  awaitedSaveMark_ = ++lastSaveMark_;
  return awaitedSaveMark_;
}

// Leaves saveAcknowledged_ and awaitedSaveMark_ alone, so a ping neither ends a wait in progress
// nor keeps SaveAndWait from asking for its own save.
void NoteEditorPanePresenter::SaveAndPing() {
  if (!paneView_->IsLoaded()) return;
  // A newer ping replaces the older one: after pings 3 and 4, the answer to 3 changes nothing and
  // only 4 clears pingMark_.
  pingMark_ = ++lastSaveMark_;
  Run(QStringLiteral("editor.saveAndPing(%1);").arg(pingMark_));
}

// A page no longer loaded counts as answered, as otherwise a note shown meanwhile could wait for a
// reply from a page that has gone.
bool NoteEditorPanePresenter::IsPingUnanswered() const {
  return pingMark_ != 0 && paneView_->IsLoaded();
}

void NoteEditorPanePresenter::SaveAndWait() {
  NoteList* list = ActiveNoteList();
  if (!paneView_->IsLoaded() || !view_->CanModify() || list == nullptr ||
      !list->IsSingleNoteSelected())
    return;
  // When a save is already awaited no second one is sent. This call then waits for the same mark,
  // because a new mark would make the first answer count for nothing.
  if (saveAcknowledged_) Run(QStringLiteral("editor.saveAndPing(%1);").arg(AwaitNextSave()));
  WaitForSave();
}

void NoteEditorPanePresenter::SaveShownNoteAndWait() {
  if (!paneView_->IsLoaded()) return;
  if (saveAcknowledged_) Run(QStringLiteral("editor.saveAndPing(%1);").arg(AwaitNextSave()));
  WaitForSave();
}

void NoteEditorPanePresenter::SaveAndDisconnect() {
  // The mark is drawn even when no page is loaded, so saveAcknowledged_ is false afterwards in
  // either case. LeaveNote waits for it; OnActiveNoteChanged resets it.
  const int mark = AwaitNextSave();
  if (paneView_->IsLoaded()) Run(QStringLiteral("editor.saveAndDisconnect(%1);").arg(mark));
}

// The answer is read from saveAcknowledged_ and not from Wait's result, since Wait also returns
// true when the page went away without answering.
void NoteEditorPanePresenter::LeaveNote() {
  if (!paneView_->IsLoaded()) return;
  SaveAndDisconnect();
  Wait([this] { return saveAcknowledged_; }, "a disconnect");
  // Only a page that answered is known to be there for the next note's loader.
  pageLetGo_ = saveAcknowledged_;
  saveAcknowledged_ = true;
  paneView_->SetLoaded(false);
}

// --- Loading ---

void NoteEditorPanePresenter::LoadNote(const KestrinCore::Uuid& noteId) {
  // A null note skips the lock but not the load: the page is then given empty values.
  KestrinCore::Note* note = FindNote(noteId);
  // The lock's result does not matter: a note another user locked still loads, read-only.
  if (note != nullptr && accessor_.GetCoreSession()->IsEditable())
    LockNoteForCurrentUser(NoteFacade(note, accessor_.GetEntityManager()));
  // A page made ahead with this frame's start values waits for its note like a loaded one; the
  // page started without a notebook takes this frame's values first.
  const NoteEditorPaneView::PreparedPage prepared =
      pageLoadedOnce_ ? NoteEditorPaneView::PreparedPage::SameStartValues
                      : paneView_->TakePreparedPage(BuildPreparedPageKey());
  // Three cases meet here. A page that has loaded before, or one made ahead under the same key,
  // needs only the loader script; a page started without a notebook first gets its session and
  // start values. None falls through to a new start page.
  if (prepared != NoteEditorPaneView::PreparedPage::None) {
    if (prepared == NoteEditorPaneView::PreparedPage::WithoutSession)
      Run(BuildPageSessionScript(static_cast<qulonglong>(view_->GetCoreSessionId()),
                                 NoteLessStartValues()));
    pageLoadedOnce_ = true;
    Run(BuildReloadScript(noteId));
    LogStep("page: the loader script sent");
    // The loader script carries the colour itself, so only the remembered value is updated;
    // SetBackgroundColor would send it a second time.
    lastBackgroundColor_ = ComputeBackgroundColor(noteId);
    // From here the page's saves are this note's: every disconnect asked before is answered
    // for the note before. A page without a note has nobody to answer for, and waits for one.
    loaderAfterMark_ = lastSaveMark_;
    loaderHasNote_ = !noteId.IsNull();
    // Going to no note parks the page: it is marked not loaded, and pageLetGo_ remembers that it
    // can still take a loader. Going from note A to nothing and then to B, the second load finds
    // pageLetGo_ set and marks the page loaded again without a new start page.
    if (!loaderHasNote_) {
      pageLetGo_ = pageLetGo_ || paneView_->IsLoaded();
      paneView_->SetLoaded(false);
    } else if (pageLetGo_) {
      pageLetGo_ = false;
      paneView_->SetLoaded(true);
    }
    return;
  }
  // The page that was let go of is about to be replaced, so it must not be taken as ready for the
  // next loader.
  pageLetGo_ = false;
  // A new page answers nothing the one before was asked.
  pingMark_ = 0;
  const QString page = BuildStartPage(noteId);
  StreamHolder* streams = services_.streams ? services_.streams() : nullptr;
  // Nothing has been registered or loaded yet, so after the warning the browser keeps whatever
  // page it had.
  if (page.isEmpty() || streams == nullptr) {
    WarnPresenter(QStringLiteral("The note editor page could not be made: %1")
                      .arg(page.isEmpty() ? QStringLiteral("no page template")
                                          : QStringLiteral("no stream holder")));
    return;
  }
  auto stream = std::make_unique<QBuffer>();
  stream->setData(page.toUtf8());
  streams->Put(MakeContentStreamId(noteId), std::move(stream));
  paneView_->LoadUrl(BuildPageUrl(noteId));
  lastBackgroundColor_ = ComputeBackgroundColor(noteId);
}

// Starts from the values without a note and overwrites those that depend on it: ids, content flag,
// cursor and options. A null id gives a page with no content. An empty result means there is no
// template.
QString NoteEditorPanePresenter::BuildStartPage(const KestrinCore::Uuid& noteId) {
  const QString pageTemplate = services_.readTemplate ? services_.readTemplate() : QString();
  if (pageTemplate.isEmpty()) return QString();
  KestrinCore::Note* note = FindNote(noteId);
  const NoteFacade facade(note, accessor_.GetEntityManager());
  EditorStartPage start = NoteLessStartValues();
  start.noteId = UuidToUnicodeString(noteId);
  start.contentResourceId =
      note != nullptr ? UuidToUnicodeString(facade.GetContentResourceId().Get()) : QString();
  start.hasContent = note != nullptr && facade.HasContent();
  start.cursorPosition = BuildCursorPositionFor(noteId);
  start.editorOptions = BuildEditorOptionsFor(ComputeBackgroundColor(noteId));
  return FillEditorStartPage(pageTemplate, start);
}

// These values must not depend on the selected note, because BuildPreparedPageKey compares them
// between the frame that makes a page ahead and the frame that takes it. The null id makes
// ComputeBackgroundColor return the pane colour from the options.
EditorStartPage NoteEditorPanePresenter::NoteLessStartValues() {
  EditorStartPage start;
  start.cssName = GetNoteEditorCssFile();
  start.cursorPosition = BuildNoCursorPosition();
  const AutoUuid notebookId = view_->GetNotebookId();
  start.pageContext = BuildEditorPageContext(
      notebookId.Get().IsNull() ? QString() : UuidToUnicodeString(notebookId.Get()));
  // What the loader script sets for each note stays at its default.
  EditorOptionValues values = OptionValuesFor(ComputeBackgroundColor(*GetNullUuid()));
  // Fixed and not read from the selection, or a locked note in one frame would give another key
  // than an editable note in the next. The loader script sends the real value with each note.
  values.readOnly = false;
  start.editorOptions = BuildEditorOptions(values);
  return start;
}

// Everything of the start page but the note: the page's session, style sheet, context and options.
QString NoteEditorPanePresenter::BuildPreparedPageKey() {
  const EditorStartPage start = NoteLessStartValues();
  // Joined into one text so that a single comparison covers all four parts. A page made ahead
  // before a text style or option changed carries the older options text, and so another key.
  return QStringList{QString::number(static_cast<qulonglong>(view_->GetCoreSessionId())),
                     start.cssName, start.pageContext, start.editorOptions}
      .join(u'\n');
}

void NoteEditorPanePresenter::PageLoaded() {
  // Set before the early returns: even when no page can be made ahead, this one is loaded and
  // later notes must go through the loader script.
  pageLoadedOnce_ = true;
  // The next frame of this notebook takes a page made ahead, so it only loads its note.
  const QString pageTemplate = services_.readTemplate ? services_.readTemplate() : QString();
  StreamHolder* streams = services_.streams ? services_.streams() : nullptr;
  if (pageTemplate.isEmpty() || streams == nullptr) return;
  const QString page = FillEditorStartPage(pageTemplate, NoteLessStartValues());
  if (page.isEmpty()) return;
  // The counter is static, so all presenters of the program share it and two frames never make the
  // same "made-ahead/N" id.
  static unsigned madeAhead = 0;
  const QString streamId = QStringLiteral("made-ahead/%1").arg(++madeAhead);
  auto stream = std::make_unique<QBuffer>();
  stream->setData(page.toUtf8());
  streams->Put(streamId, std::move(stream));
  QRandomGenerator random(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
  const QString query =
      QStringLiteral("session-id=%1&made-ahead=1&initial-content-stream-id=%2&random=%3")
          .arg(static_cast<qulonglong>(view_->GetCoreSessionId()))
          .arg(streamId)
          .arg(random.bounded(kPageUrlRandomRange));
  // The key is built from the values as they are now; LoadNote builds it again in the taking
  // frame, and the two have to be equal for the page to fit.
  paneView_->PrepareNextPage(BuildPreparedPageKey(), AppPageUrlBase.toString() + u'?' + query);
}

// LoadNote registers the stream under this id and BuildPageUrl writes the same id into the
// address, so both must go through this method. The view's id keeps two views of one note apart:
// note N in view 3 gives "N/3".
QString NoteEditorPanePresenter::MakeContentStreamId(const KestrinCore::Uuid& noteId) {
  return UuidToUnicodeString(noteId) + u'/' +
         QString::number(static_cast<unsigned>(view_->GetId()));
}

QString NoteEditorPanePresenter::BuildPageUrl(const KestrinCore::Uuid& noteId) {
  // Seeded afresh for every draw: each load gets an address the engine has not seen.
  QRandomGenerator random(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
  // For session 5, note N and view 3 this gives
  // "session-id=5&note-id=N&initial-content-stream-id=N/3&random=R", with R from 0 to 63999.
  const QString query =
      QStringLiteral("session-id=%1&note-id=%2&initial-content-stream-id=%3&random=%4")
          .arg(static_cast<qulonglong>(view_->GetCoreSessionId()))
          .arg(UuidToUnicodeString(noteId), MakeContentStreamId(noteId))
          .arg(random.bounded(kPageUrlRandomRange));
  return AppPageUrlBase.toString() + u'?' + query;
}

// Serves the null id too: the resource id is then empty and hasContent false, which is how the
// page is told to show no note.
QString NoteEditorPanePresenter::BuildReloadScript(const KestrinCore::Uuid& noteId) {
  KestrinCore::Note* note = FindNote(noteId);
  const NoteFacade facade(note, accessor_.GetEntityManager());
  NoteLoaderValues values;
  values.noteId = UuidToUnicodeString(noteId);
  values.contentResourceId =
      note != nullptr ? UuidToUnicodeString(facade.GetContentResourceId().Get()) : QString();
  values.backgroundColor = ColorToCssRgb(ComputeBackgroundColor(noteId));
  values.cursorPosition = BuildCursorPositionFor(noteId);
  values.hasContent = note != nullptr && facade.HasContent();
  // Taken from the view's selection and not from noteId, so the note being loaded has to be the
  // selected one when this runs.
  values.readOnly = IsSelectedNoteReadOnly();
  return BuildNoteLoaderScript(values);
}

QString NoteEditorPanePresenter::BuildCursorPositionFor(const KestrinCore::Uuid& noteId) {
  // Without options the cursor is restored, as the option only switches the restoring off.
  const bool restore = options_ == nullptr || !options_->doNotRestoreCursorPosition;
  const NotebookSession* notebook = accessor_.GetCoreSession()->GetNotebookSession();
  // HasNoteSession is asked before GetNoteSession, so a note with no session in this notebook gets
  // the "no cursor" value instead of a lookup.
  if (!restore || noteId.IsNull() || notebook == nullptr || !notebook->HasNoteSession(noteId))
    return BuildNoCursorPosition();
  const NoteSession& note =
      accessor_.GetCoreSession()->GetNotebookSession()->GetNoteSession(noteId);
  return BuildCursorPosition(note.GetCursorPath(), note.GetCursorOffset());
}

QString NoteEditorPanePresenter::BuildEditorOptionsFor(Color background) {
  EditorOptionValues values = OptionValuesFor(background);
  values.readOnly = IsSelectedNoteReadOnly();
  return BuildEditorOptions(values);
}

EditorOptionValues NoteEditorPanePresenter::OptionValuesFor(Color background) {
  EditorOptionValues values;
  values.editorFormats = EditorFormats();
  values.backgroundColor = ColorToCssRgb(background);
  // Without options the defaults of EditorOptionValues stand; the formats, the colour and the
  // heading flag are set in either case.
  if (options_ != nullptr) {
    values.ctrlClick = options_->GetCtrlClick();
    values.autoIndent = options_->GetAutoIndent();
    values.defaultIndentPx = options_->defaultIndent;
    values.tabSpaces = options_->GetEditorTabWidth();
    values.spellcheck = options_->GetLiveSpelling();
    values.markdownFormatting = options_->GetMarkdownShortcuts();
  }
  values.collectingHeadings = IsCollectingHeadings();
  return values;
}

// A note's own background wins over the pane colour of the options. An unknown or null id has no
// note and so gets the pane colour, or kNone without options.
Color NoteEditorPanePresenter::ComputeBackgroundColor(const KestrinCore::Uuid& noteId) {
  KestrinCore::Note* note = FindNote(noteId);
  if (note != nullptr) {
    const NoteFacade facade(note, accessor_.GetEntityManager());
    if (facade.HasBackground()) return GetPaletteColor(facade.GetBackgroundColorCode(), true);
  }
  return options_ != nullptr ? options_->GetEditorPaneColor() : Color(Color::kNone);
}

// --- Waiting ---

bool NoteEditorPanePresenter::Wait(const std::function<bool()>& done, const char* what) {
  // The clock comes from the services, so a test can move time itself. At 10000 ms the deadline is
  // 15000.
  const qint64 deadline = services_.nowMs() + kNoteEditWaitMs;
  bool timedOut = false;
  // The person's keys and clicks wait for the command that saves: handed out now, they would
  // reach whatever has the focus in the middle of it, before the command is done with it.
  RunEventsHoldingInputUntil([&] {
    // The answer is looked at before the clock, so one that arrives just as the deadline passes
    // still counts and no timeout is logged.
    if (done() || !paneView_->IsLoaded()) return true;
    timedOut = services_.nowMs() >= deadline;
    return timedOut;
  });
  if (timedOut)
    WarnPresenter(
        QStringLiteral("The note editor page did not answer %1 in time").arg(QLatin1String(what)));
  return !timedOut;
}

// Ends a wait that SaveAndWait or SaveShownNoteAndWait has started; with nothing awaited the flag
// is already true, so the condition holds on its first check. After an answer the page stays
// loaded. Without one it is marked not loaded, so later saves return at once instead of waiting
// another five seconds.
bool NoteEditorPanePresenter::WaitForSave() {
  const bool answered = Wait([this] { return saveAcknowledged_; }, "a save");
  // An answer that never comes must not hold up the next save.
  if (!saveAcknowledged_) {
    saveAcknowledged_ = true;
    paneView_->SetLoaded(false);
  }
  return answered;
}

// --- Statements ---

void NoteEditorPanePresenter::SetBackgroundColor(Color color) {
  // Many events lead here without the colour having changed; the remembered value keeps them from
  // reaching the page.
  if (color == lastBackgroundColor_) return;
  Run(QStringLiteral("editor.setBackgroundColor('%1');").arg(ColorToCssRgb(color)));
  lastBackgroundColor_ = color;
}

void NoteEditorPanePresenter::SetCtrlClick(bool on) {
  Run(QStringLiteral("editor.setCtrlClick(%1);").arg(Bool(on)));
}

void NoteEditorPanePresenter::SetMarkdownShortcuts(bool on) {
  Run(QStringLiteral("editor.setMarkdownShortcuts(%1);").arg(Bool(on)));
}

void NoteEditorPanePresenter::SetAutoIndent(bool on) {
  Run(QStringLiteral("editor.setAutoIndent(%1);").arg(Bool(on)));
}

void NoteEditorPanePresenter::SetTabSpaces(int spaces) {
  Run(QStringLiteral("editor.setTabSpaces(%1);").arg(spaces));
}

void NoteEditorPanePresenter::HandOverSpellingDictionaries() {
  if (options_ != nullptr)
    paneView_->SetSpellCheckDictionaries(
        ResolveSpellCheckLanguages(options_->GetSpellingDictionaries()));
}

void NoteEditorPanePresenter::SetSpellChecking(bool on) {
  // The dictionaries go first, so the engine already has them when the page starts checking. They
  // are handed over when checking is turned off as well.
  HandOverSpellingDictionaries();
  Run(QStringLiteral("editor.setCheckSpellingAsYouType(%1);").arg(Bool(on)));
}

void NoteEditorPanePresenter::SetCollectingHeadings(bool on) {
  // A page not loaded yet needs no statement, since its start options already carry the flag from
  // OptionValuesFor.
  if (paneView_->IsLoaded()) Run(QStringLiteral("editor.setCollectingHeadings(%1);").arg(Bool(on)));
}

void NoteEditorPanePresenter::SetEditable(bool editable) {
  Run(QStringLiteral("editor.setEditable(%1);").arg(Bool(editable)));
}

void NoteEditorPanePresenter::ReloadStyles() {
  // Before the first load there is no page to tell, and the start page is made with the current
  // formats anyway.
  if (pageLoadedOnce_)
    Run(QStringLiteral("editor.reloadStyles(") + EditorFormats() + QStringLiteral(");"));
}

void NoteEditorPanePresenter::UpdateBackgroundColor() {
  if (HasFocusedNote() && paneView_->IsLoaded())
    SetBackgroundColor(ComputeBackgroundColor(SelectedNoteId()));
}

// --- The pane's reports ---

void NoteEditorPanePresenter::EditorFocused() {
  // The pane can get the focus before the page's script has defined editor, and the typeof test
  // keeps the statement from raising an error then.
  Run(QStringLiteral(
      "if(typeof editor !== 'undefined'){ editor.editor_.fire('hidePlaceholder'); }"));
}

// Leaving the editor is a moment to store the text, but the focus is moving elsewhere, so the save
// is a ping and does not hold the person up.
void NoteEditorPanePresenter::EditorLeft() {
  Run(QStringLiteral("editor.editor_.fire('showPlaceholder');"));
  SaveAndPing();
}

// A view without a frame ignores the request.
void NoteEditorPanePresenter::OpenLinkRequested(const QString& url) {
  // The one place that hands a note's links to the desktop, asking first where it must.
  if (ViewFrameCore* frame = view_->GetFrameCore())
    OpenLinkTarget(*frame, url, frame->GetLauncher());
}

void NoteEditorPanePresenter::BackButtonPressed() {
  CommandArgs args;
  if (window_ != nullptr) window_->Execute(CommandIds::Window::GoBack, &args);
}

void NoteEditorPanePresenter::ForwardButtonPressed() {
  CommandArgs args;
  if (window_ != nullptr) window_->Execute(CommandIds::Window::GoForward, &args);
}

// --- Events ---

void NoteEditorPanePresenter::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                            const KestrinCore::DomainEventArgs& args) {
  using Kind = KestrinCore::DomainEventKind;
  switch (kind) {
    case Kind::NoteChanged:
      // A changed note may have another background. Only the shown note matters, and
      // SetBackgroundColor drops the call when the colour is the same.
      if (HasFocusedNote() && UuidEquals(args.GetEntityId(), SelectedNoteId()) &&
          paneView_->IsLoaded())
        UpdateBackgroundColor();
      return;
    case Kind::NoteLockChanged:
      if (UuidEquals(args.GetEntityId(), SelectedNoteId())) SetEditable(!IsSelectedNoteReadOnly());
      return;
    case Kind::SectionMoved:
      // The section's new place can change whether its notes may be edited, so editability is
      // asked for again although the note itself did not change.
      if (UuidEquals(args.GetEntityId(), view_->GetSectionId()))
        SetEditable(!IsSelectedNoteReadOnly());
      return;
    case Kind::TextStyleAdded:
    case Kind::TextStyleChanged:
      ReloadStyles();
      return;
    case Kind::TextStyleRemoved:
      if (HasFocusedNote()) LoadNote(SelectedNoteId());
      return;
    default:
      // A kind added to kNoteEditorPaneEventKinds needs its own case above, or its first event
      // throws here.
      throw InvalidArgumentException();
  }
}

void NoteEditorPanePresenter::OnActiveNoteChanged(ActiveNoteChangedArgs& args) {
  const AutoUuid noteId(args.GetNoteId());
  // Not waited for: the page runs the disconnect before the loader, so its last text goes to
  // the note it was typed in, and the person's keys (a new note's title) are not held up.
  SaveAndDisconnect();
  // LoadNote has to follow the disconnect directly: it stores the disconnect's mark in
  // loaderAfterMark_, by which the late answer is later recognised as belonging to the previous
  // note.
  LoadNote(noteId.Get());
  // A save of the previous note still unanswered must not hold up this one.
  saveAcknowledged_ = true;
}

// Tells a late answer from a real parting by its mark. On a switch the disconnect draws mark 8 and
// LoadNote sets loaderAfterMark_ to 8; the answer 8 arrives with 8 <= 8, so the result is whether
// that loader had a note. When the view closes, mark 9 has no loader after it, so the page is let
// go of and the result is false. A mark of 0 is treated like the second case.
bool NoteEditorPanePresenter::ConnectedAfterDisconnect(int saveMark) {
  if (saveMark != 0 && saveMark <= loaderAfterMark_) return loaderHasNote_;
  pageLetGo_ = true;
  return false;
}

void NoteEditorPanePresenter::OnViewRefreshed(ViewEventArgs&) { ReloadStyles(); }

void NoteEditorPanePresenter::OnViewRemoving(ViewEventArgs&) {
  NoteList* list = ActiveNoteList();
  // With no list, or an empty one, no note can have unsaved text, so the view closes without a
  // wait.
  if (list == nullptr || list->IsEmpty()) return;
  LeaveNote();
}

void NoteEditorPanePresenter::OnActiveViewWillChange(ActiveViewWillChangeArgs& args) {
  View* current = args.GetActiveView();
  // Only the presenter of the view being left has to save; the others see the same event and
  // return. If a save is already awaited, no further one is started.
  if (current == nullptr || current->GetId() != view_->GetId()) return;
  // The note stays in this view's page, but what was typed is stored before the person works
  // elsewhere: another view may show the same text, and the program may end from there.
  if (saveAcknowledged_) SaveAndWait();
}

void NoteEditorPanePresenter::OnWindowSessionChanged(WindowSession& session) {
  SetCollectingHeadings(session.IsPaneVisible(WindowPane::NoteStructure));
}

void NoteEditorPanePresenter::OnNoteEditorUpdate(const NoteEditorUpdateEventArgs& args) {
  if (!HasFocusedNote() || !paneView_->IsLoaded()) return;
  const AutoUuid selected(SelectedNoteId());
  // Clones show the same text, so an update of a note also concerns a view that has one of its
  // clones selected.
  bool concerned = UuidEquals(args.GetNoteId(), selected.Get());
  for (const AutoUuid& clone : args.GetCloneIds()) concerned = concerned || clone == selected;
  // An update from this very view is skipped, or each stored edit would load the note again under
  // the person typing it.
  if (!concerned || args.GetView() == nullptr || args.GetView()->GetId() == view_->GetId()) return;
  LoadNote(selected.Get());
}

void NoteEditorPanePresenter::OnOptionsChanged(const EventArgs&) {
  if (options_ == nullptr) return;
  // The zoom is set only when it differs, as this event arrives for a change of any option.
  if (paneView_->GetZoom() != options_->GetEditorZoomPercent())
    paneView_->SetZoom(options_->GetEditorZoomPercent());
  UpdateBackgroundColor();
  SetCtrlClick(options_->GetCtrlClick());
  SetMarkdownShortcuts(options_->GetMarkdownShortcuts());
  SetAutoIndent(options_->GetAutoIndent());
  SetTabSpaces(options_->GetEditorTabWidth());
  SetSpellChecking(options_->GetLiveSpelling());
  ReloadStyles();
}

void NoteEditorPanePresenter::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  // The same colour setting stands for another colour in the new theme: sent again.
  const Color background =
      HasFocusedNote()
          ? ComputeBackgroundColor(SelectedNoteId())
          : GetThemedEditorBackColor(options_ != nullptr ? options_->GetEditorPaneColor()
                                                         : Color(Color::kNone));
  // Sent directly, because SetBackgroundColor would drop a value equal to the last one although
  // the page must take it again. The remembered value is then set by hand to stay in step.
  Run(QStringLiteral("editor.setBackgroundColor('%1');").arg(ColorToCssRgb(background)));
  lastBackgroundColor_ = background;
  // The name is placed inside a quoted script text, so it is escaped first; a quote or backslash
  // in it would otherwise end or change the statement.
  Run(QStringLiteral("editor.reloadContentStyles('%1');")
          .arg(EscapeForScript(GetNoteEditorCssFile())));
}

}  // namespace Kestrin
