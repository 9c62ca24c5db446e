// The frame's side of the note editor page: showing the selected note's text, storing what the
// page sends (and holding a refused text), the page's messages and its requests.
#include "forms/view_frame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <algorithm>

#include "api/collections.h"
#include "api/connection.h"
#include "api/exceptions.h"
#include "api/object_deleter.h"
#include "api/resource.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/file_locations.h"
#include "base/format_text.h"
#include "base/step_times.h"
#include "base/storage_failure.h"
#include "base/ui_texts.h"
#include "commands/command_routing.h"
#include "commands/shared_main_core.h"
#include "commands/window_view_host.h"
#include "editor/browser_utils.h"
#include "editor/chromium_rich_editor_adaptor.h"
#include "editor/chromium_web_browser.h"
#include "editor/note_editor_commands.h"
#include "editor/note_editor_pane_presenter.h"
#include "editor/note_editor_pane_view.h"
#include "editor/note_editor_text_editor.h"
#include "editor/note_text_store.h"
#include "editor/rich_view_edit_adaptor.h"
#include "editor/search_marks.h"
#include "export/render/text_exporter.h"
#include "forms/frame_messages.h"
#include "forms/note_editor_requests.h"
#include "forms/view_frame_placement.h"
#include "import/convert/picture_import.h"
#include "import/editor_clipboard_paste.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/crash_report.h"
#include "panes/default_attachment_pane_presenter.h"
#include "panes/note_attachments_fragment.h"
#include "panes/note_list_columns.h"
#include "panes/note_list_commands.h"
#include "panes/note_list_tags_fragment.h"
#include "panes/note_navigation.h"
#include "panes/note_tags_fragment.h"
#include "panes/note_title_fragment_view_impl.h"
#include "panes/tag_editor.h"
#include "panes/tree_list_utilities.h"
#include "platform/res_string.h"
#include "platform/tree_list.h"
#include "sessions/core_session_collection.h"
#include "sessions/navigation_history.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_import_reports.h"
#include "sessions/note_list_impl.h"
#include "sessions/open_core_sessions.h"
#include "sessions/resource_utils.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "startup/app.h"
#include "startup/engine_set_up.h"
#include "widgets/base_form.h"

namespace Kestrin {

namespace {

// A note made this recently is one whose title the person may still be typing: half a minute.
constexpr double kJustMadeDays = 30.0 / 86400.0;

}  // namespace

NoteEditorRequestWindow::~NoteEditorRequestWindow() {
  // The events own their requests: removing them frees them.
  QCoreApplication::removePostedEvents(this, kNoteEditorRequestEvent);
}

bool NoteEditorRequestWindow::event(QEvent* event) {
  if (event->type() != kNoteEditorRequestEvent) return QObject::event(event);
  std::unique_ptr<NoteEditorRequest> request = static_cast<NoteEditorRequestEvent*>(event)->Take();
  if (request == nullptr || frame_ == nullptr) return true;
  try {
    frame_->HandleNoteEditorRequest(*request);
  } catch (...) {
    LogCurrentException(kNoteEditorRequestFailed, __FILE__, __LINE__);
  }
  return true;
}

void TViewFrame::ScheduleShowNoteText(int mode) {
  showOnceAnswered_ = mode == kShowNoteTextOnceAnswered;
  switch (mode) {
    case kShowNoteTextNow:
      showNoteTextTimer_->stop();
      ShowNoteText();
      break;
    case kShowNoteTextLater:
    case kShowNoteTextOnceAnswered:
      // The timer is the most an answer is waited for: a page that went answers nothing.
      showNoteTextTimer_->start();
      break;
    default:
      showNoteTextTimer_->stop();
      break;
  }
}

void TViewFrame::ShowNoteTextIfAnswered() {
  if (!showOnceAnswered_ || (editorPresenter_ != nullptr && editorPresenter_->IsPingUnanswered()))
    return;
  // A refused text keeps the person on its note: that is left to the timer, after the click's
  // own release, which input held by the refusal's waits would otherwise hand to the list once
  // it is back on the note.
  if (!refusedNoteId_.Get().IsNull() && refusedNoteId_ == lastShownNoteId_) return;
  ShowNoteText();
}

void TViewFrame::ShowNoteText() {
  showNoteTextTimer_->stop();
  showOnceAnswered_ = false;
  // The row pressed to start a drag is no note to show; the drag's end asks again.
  if (IsDraggingNotes()) {
    lastShownNoteId_ = AutoUuid();
    return;
  }
  const AutoUuid noteId = GetCurrentNoteId();
  // The note already shown is not announced again.
  if (noteId == lastShownNoteId_) {
    if (IsEditorConnected()) MarkPendingHighlight();
    return;
  }
  // The editor keeps the text the notebook refused until it is stored.
  if (HoldRefusedNote()) return;
  if (RefusesUnreadableNote(noteId)) return;
  // A refresh forgot the note shown and comes back to it: the page holds the text the notebook
  // refused for it, which loading the note from the file again would put out of reach.
  if (lastShownNoteId_.Get().IsNull() && !noteId.Get().IsNull() && noteId == refusedNoteId_ &&
      noteId == loadedNoteId_ && IsEditorConnected()) {
    lastShownNoteId_ = noteId;
    return;
  }
  const AutoUuid previous = lastShownNoteId_;
  lastShownNoteId_ = noteId;
  // The person went on to another note before the page had the one the view came back to.
  if (!previous.Get().IsNull()) focusTextOnLoad_ = false;
  if (!noteId.Get().IsNull()) {
    SetLoadedNoteId(noteId.Get());
    // The note shown last is the one the view comes back to, and a place to go back to.
    if (ViewSession* session = view_->GetViewSession()) session->SetActiveNoteId(noteId.Get());
    if (NavigationHistory* history =
            windowViews_ != nullptr ? windowViews_->GetNavigationHistory() : nullptr)
      if (const AutoAppLink link = GetCurrentNoteAppLink(*this); link.Get() != nullptr)
        history->Add(*link);
  }
  LogStep("show: the panes told");
  NoteList* list = view_->GetActiveNoteList();
  ActiveNoteChangedArgs args(
      view_, noteId, previous, GetEntityManager(),
      list != nullptr ? list->GetSelectedNotePosition() : NotePositionInfo());
  if (windowViews_ != nullptr)
    if (ViewEventDispatcher* events = windowViews_->GetViewEventDispatcher())
      events->Dispatch(view_, &ViewEventListener::OnActiveNoteChanged, args);
  // A loaded page runs the marks once the note just sent has loaded.
  if (IsEditorConnected()) MarkPendingHighlight();
  LogStep("show: the panes done");
}

void TViewFrame::SetPendingHighlightText(const QString& text) {
  pendingHighlightText_ = text;
  // A note still to be shown, or a page still loading, takes the marks when it is there.
  if (IsEditorConnected() && !showNoteTextTimer_->isActive()) MarkPendingHighlight();
}

void TViewFrame::MarkPendingHighlight() {
  const QString text = std::exchange(pendingHighlightText_, QString());
  if (RichEditorAdaptor* editor = text.isEmpty() ? nullptr : GetNoteEditorAdaptor())
    MarkSearchPhrases(*editor, text);
}

void TViewFrame::RequestNoteSave() {
  if (noteEditorState_ == 1 && editorPresenter_ != nullptr) editorPresenter_->SaveAndPing();
}

void TViewFrame::SaveNote() {
  if (noteEditorState_ == 1 && editorPresenter_ != nullptr) editorPresenter_->SaveAndWait();
  CommitPendingEdits();
}

void TViewFrame::SaveNoteIfModified() { SaveNote(); }

void TViewFrame::CommitPendingEdits() {
  if (treeNoteList_ != nullptr && GetActiveListKind() == NoteListKind::kOutline)
    treeNoteList_->EndEdit();
  if (filteredNoteList_ != nullptr && GetActiveListKind() == NoteListKind::kFlatList)
    filteredNoteList_->EndEdit();
}

void TViewFrame::FocusNoteEditor() {
  // The keys go to the editor at once; its page puts them in the text, at its caret, once it has
  // the note: the page's view alone with the focus hands them to no element.
  noteEditor_->setFocus();
  focusTextOnLoad_ = true;
  if (IsEditorConnected()) FocusNoteTextIfAsked();
}

void TViewFrame::ToggleEditorFullScreen() {
  if (editorPaneView_ == nullptr) return;
  editorPaneView_->ExecuteJavaScript(
      QStringLiteral("tinymce.activeEditor.execCommand('mceFullScreen');"
                     "document.querySelector('.tox-editor-header')?.classList.toggle('block');"
                     "document.querySelector('.tox-statusbar')?.classList.toggle('flexbox');"
                     "tinymce.activeEditor.execCommand('mceFullScreen');"));
}

int TViewFrame::ShowNoteTextModeFor(NoteListKind kind) {
  // A click shows its note at once; keys wait for the timer, so only the row stopped on is
  // shown. A press moves the list's focus and its selection, in steps that each ask: the step
  // that leaves no note selected on the way (the old selection cleared) waits, so only the note
  // clicked is shown, and a click that selects none shows none after the timer. A click that
  // leaves the note's text waits for the page's answer with that text, and no longer: a
  // refusal of it keeps the person on its note.
  if (GetTreeList(kind) != GetActiveTreeList() ||
      !(QGuiApplication::mouseButtons() & Qt::LeftButton) || GetCurrentNoteId().Get().IsNull())
    return kShowNoteTextLater;
  const bool pinged = editorPresenter_ != nullptr && editorPresenter_->IsPingUnanswered();
  return pinged ? kShowNoteTextOnceAnswered : kShowNoteTextNow;
}

// --- Messages and the editor bridge ---

// One row a message; a message without a row, or whose payload is not of its type, is dropped.
const TViewFrame::FrameMessageRow TViewFrame::kFrameMessageRows[] = {
    {kMsgStoreNoteText,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* params = message.PayloadAs<NoteUpdateParams>()) frame.StoreNoteText(*params);
       frame.ShowNoteTextIfAnswered();
     }},
    {kMsgNoteEditorUpdated,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* payload = message.PayloadAs<NoteIdPayload>()) frame.OnNoteEditorUpdated(*payload);
     }},
    {kMsgRenewNoteLock,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* payload = message.PayloadAs<NoteIdPayload>())
         frame.noteText_->RenewNoteLock(payload->noteId.Get());
     }},
    {kMsgRememberCaret,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* params = message.PayloadAs<CursorPositionParams>())
         frame.noteText_->RememberCaret(params->noteId.Get(), params->path, params->startOffset);
     }},
    {kMsgPageLoaded, [](TViewFrame& frame, const FrameEvent&) { frame.OnPageLoaded(); }},
    {kMsgOpenLink,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>()) frame.OpenLink(text->text);
     }},
    {kMsgInsertLink,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>())
         frame.ExecuteOnView(CommandIds::Link::InsertLinkInternal,
                             text->hasText ? &text->text : nullptr);
     }},
    {kMsgCodeSnippet,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>(); text != nullptr && !text->text.isEmpty())
         frame.ExecuteOnView(CommandIds::Insert::CodeSnippet, &text->text);
     }},
    {kMsgExportCodeSnippet,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>(); text != nullptr && !text->text.isEmpty())
         frame.ExecuteOnView(CommandIds::Misc::ExportCodeSnippet, &text->text);
     }},
    {kMsgCreateNote,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>())
         frame.ExecuteOnView(CommandIds::View::CreateAndLinkNote, &text->text);
     }},
    {kMsgRenameToSelection,
     [](TViewFrame&, const FrameEvent&) {
       ExecuteAndTrackCommand(CommandIds::View::RenameNoteToSelection, nullptr);
     }},
    {kMsgEditorTouched,
     [](TViewFrame&, const FrameEvent&) {
       if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
     }},
    {kMsgTextNotFound,
     [](TViewFrame& frame, const FrameEvent&) {
       // A search that goes on in the following notes takes the report first.
       if (!HandleTextNotFound(frame) && theApp != nullptr)
         theApp->ShowInformation(LoadResString(Reconst::TextNotFoundMessage));
     }},
    {kMsgSavePicture,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* params = message.PayloadAs<SavePictureParams>()) frame.SavePicture(*params);
     }},
    {kMsgContextMenu,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* params = message.PayloadAs<ContextMenuParams>()) frame.OnContextMenu(*params);
     }},
    {kMsgScrollBranchIntoView,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* payload = message.PayloadAs<NodePayload>())
         frame.ScrollBranchIntoView(payload->node);
     }},
    {kMsgFocusNote,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* payload = message.PayloadAs<NoteIdPayload>())
         if (NoteList* list = frame.view_->GetActiveNoteList())
           list->SelectNote(payload->noteId.Get());
     }},
    {kMsgReloadNoteList,
     [](TViewFrame& frame, const FrameEvent&) {
       if (NoteList* list = frame.view_->GetActiveNoteList()) list->Refresh();
     }},
    {kMsgSelectNotes,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* payload = message.PayloadAs<NoteIdsPayload>())
         if (NoteList* list = frame.view_->GetActiveNoteList()) list->SelectNotes(payload->noteIds);
     }},
    {kMsgDragFilesToEditor,
     [](TViewFrame& frame, const FrameEvent&) { frame.PasteDraggedFiles(); }},
    {kMsgCopyPicture,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>()) frame.CopyPicture(text->text);
     }},
    {kMsgCopySelection,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>()) frame.CopySelection(text->text);
     }},
    {kMsgDragToEditor,
     [](TViewFrame& frame, const FrameEvent& message) {
       if (auto* text = message.PayloadAs<TextPayload>()) frame.DropHtmlIntoEditor(text->text);
     }},
    {kMsgZoomEditor,
     [](TViewFrame& frame, const FrameEvent&) {
       if (frame.editorPaneView_ != nullptr)
         frame.editorPaneView_->SetZoomDelayed(100, kEditorZoomDelayMs);
     }},
};

bool TViewFrame::event(QEvent* event) {
  if (!IsFrameEvent(event)) return QWidget::event(event);
  const auto& message = *static_cast<FrameEvent*>(event);
  const auto* row = std::find_if(std::begin(kFrameMessageRows), std::end(kFrameMessageRows),
                                 [&message](const FrameMessageRow& candidate) {
                                   return candidate.message == message.Message();
                                 });
  if (row != std::end(kFrameMessageRows)) row->handle(*this, message);
  return true;
}

void TViewFrame::HandleNoteEditorRequest(const NoteEditorRequest& request) {
  QObject* mainForm = windowViews_ != nullptr ? windowViews_->GetForm() : nullptr;
  DispatchNoteEditorRequest(request, this, mainForm, view_->GetId());
}

bool TViewFrame::IsAcceptedNoteId(const KestrinCore::Uuid& id) const {
  return (!loadedNoteId_.Get().IsNull() && loadedNoteId_ == id) ||
         (!previousLoadedNoteId_.Get().IsNull() && previousLoadedNoteId_ == id);
}

void TViewFrame::StoreNoteText(NoteUpdateParams& params) {
  noteText_->Store(params.noteId.Get(),
                   {params.update, params.disconnect, params.saveMark, params.text});
}

bool TViewFrame::IsNoteMadeSince(const KestrinCore::Uuid& noteId, double days) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || noteId.IsNull()) return false;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, noteId);
  const DateTime created = note.GetNote() != nullptr ? note.GetCreated() : DateTime::Empty();
  return created == DateTime::Empty() || created.Value() >= DateTime::Now().Value() - days;
}

bool TViewFrame::IsNotebookClosing() {
  const OpenCoreSessions* sessions = GetOpenCoreSessions();
  CoreSession* session = GetCoreSession();
  return sessions != nullptr && session != nullptr && sessions->IsClosing(session->GetId());
}

QString TViewFrame::DescribeRefusedText() {
  try {
    throw;
  } catch (const CommitException& error) {
    CoreSession* session = GetCoreSession();
    if (session == nullptr) return error.Message();
    // A notebook that closes takes the text out of the editor: it is kept in a recovery file as
    // it was refused, unless the notebook has a password.
    RefusedTextFate fate = RefusedTextFate::StaysInEditor;
    if (IsNotebookClosing()) {
      KestrinCore::Connection* connection = session->GetEntityManager()->GetConnection();
      const bool locked =
          connection != nullptr && !ToUnicodeString(connection->GetPassword()).isEmpty();
      fate = locked ? RefusedTextFate::NotKept : RefusedTextFate::KeptForNextStart;
    }
    return DescribeRefusedTextFailure(error.Cause(), session->GetFileName(), fate);
  } catch (...) {
    return DescribeExceptionForUser(std::current_exception());
  }
}

void TViewFrame::HoldRefusedText(const KestrinCore::Uuid& noteId) {
  LogCurrentException("a note's text refused", __FILE__, __LINE__);
  const QString message = DescribeRefusedText();
  // The page's own saves of a text already refused are not told again; a refused switch or
  // command is.
  const bool told = refusedNoteId_ == noteId && !std::exchange(tellRefusalAgain_, false);
  if (!(refusedNoteId_ == noteId)) refusedSince_ = DateTime::Now();
  refusedNoteId_ = AutoUuid(noteId);
  if (editorPaneView_ != nullptr)
    editorPaneView_->ExecuteJavaScript(
        QStringLiteral("editor.keepUnstored('%1');")
            .arg(EscapeJavaScriptString(UuidToUnicodeString(noteId))));
  // The text was sent as the page went on to another note: the person is taken back to the note,
  // which the page shows with that text; not from a note just made, whose title is being typed
  // (the page keeps the text for its note, and the exit holds it).
  if (!(lastShownNoteId_ == noteId) && !IsNoteMadeSince(lastShownNoteId_.Get(), kJustMadeDays)) {
    const AutoUuid refused(noteId);
    QTimer::singleShot(0, this, [this, refused] {
      if (NoteList* list = view_->GetActiveNoteList()) list->SelectNote(refused.Get());
    });
  }
  // Beside the work: a modal box would take the keys and clicks meant for the note or the list.
  // A notebook that closes takes the text out of the editor, which the person hears of though
  // the refusal was told before.
  if (!told || IsNotebookClosing()) ShowErrorAside(message);
}

bool TViewFrame::HoldRefusedNote() {
  NoteList* list = view_->GetActiveNoteList();
  // The program's end tells what becomes of the text by itself.
  if (refusedNoteId_.Get().IsNull() || !(refusedNoteId_ == lastShownNoteId_) || list == nullptr ||
      IsApplicationTerminating())
    return false;
  if (list->IsSingleNoteSelected() && AutoUuid(list->GetSelectedNoteId()) == lastShownNoteId_)
    return false;
  // Nothing holds a text for a note gone meanwhile, or for a page that no longer answers.
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || !IsEditorConnected() ||
      NoteFacade::FromNoteId(*manager, refusedNoteId_.Get()).GetNote() == nullptr) {
    refusedNoteId_ = AutoUuid();
    return false;
  }
  // A note the person made since (stored or not yet) goes ahead: its title is being typed. The
  // page keeps the refused text for its note, and the exit holds it.
  if (list->IsSingleNoteSelected() &&
      IsNoteMadeSince(list->GetSelectedNoteId(), DateTime::Now().Value() - refusedSince_.Value()))
    return false;
  // One more try: with room again, or the disk writable, the text is stored and the person goes
  // on; else its refusal is told again.
  if (TryRefusedTextAgain()) return false;
  // After the list's own handling of the click or key that moved its selection.
  const AutoUuid shown = lastShownNoteId_;
  QTimer::singleShot(0, this, [this, shown] {
    if (NoteList* active = view_->GetActiveNoteList()) active->SelectNote(shown.Get());
  });
  return true;
}

bool TViewFrame::RefusesUnreadableNote(const AutoUuid& noteId) {
  CoreSession* session = GetCoreSession();
  if (lastShownNoteId_.Get().IsNull() || noteId.Get().IsNull() || session == nullptr ||
      !IsUnreadableUntilWritable(session->GetFileName()))
    return false;
  // The file is read as it was before its cut-short write while that write cannot be rolled
  // back; only where even that fails is the note out of reach.
  try {
    NoteFacade::FromNoteId(*session->GetEntityManager(), noteId.Get());
    return false;
  } catch (const KestrinCore::DatabaseException&) {
  }
  // The person stays on the note shown, after the list's own handling of the click or key.
  const AutoUuid shown = lastShownNoteId_;
  QTimer::singleShot(0, this, [this, shown] {
    if (NoteList* active = view_->GetActiveNoteList()) active->SelectNote(shown.Get());
  });
  ShowErrorAside(DescribeStorageFailure(StorageFailureCause::ReadOnly, session->GetFileName()));
  return true;
}

bool TViewFrame::RefusesOtherNote() { return HoldRefusedNote(); }

bool TViewFrame::TryRefusedTextAgain(bool tell) {
  tellRefusalAgain_ = tell;
  if (editorPresenter_ != nullptr) editorPresenter_->SaveShownNoteAndWait();
  tellRefusalAgain_ = false;
  return refusedNoteId_.Get().IsNull();
}

bool TViewFrame::StoreRefusedTextFirst(bool tell) {
  // Held for the note shown, whose page keeps the words; the program's end keeps them by itself.
  if (refusedNoteId_.Get().IsNull() || !(refusedNoteId_ == lastShownNoteId_) ||
      IsApplicationTerminating())
    return true;
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || !IsEditorConnected() ||
      NoteFacade::FromNoteId(*manager, refusedNoteId_.Get()).GetNote() == nullptr) {
    refusedNoteId_ = AutoUuid();
    return true;
  }
  return TryRefusedTextAgain(tell);
}

void TViewFrame::OnNoteEditorUpdated(const NoteIdPayload& payload) {
  if (!payload.hasId || shared_ == nullptr) return;
  std::vector<AutoUuid> clones;
  // Other views showing a clone of the note reload it too.
  if (KestrinCore::EntityManager* manager = GetEntityManager()) {
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Uuid*>> ids(
        manager->GetNoteService()->GetCloneGroupNoteIds(payload.noteId.Get()));
    for (int32_t i = 0; ids && i < ids->GetCount(); ++i) clones.emplace_back(*ids->Get(i));
  }
  NoteEditorUpdateEventArgsImpl args(view_, payload.noteId.Get(), std::move(clones));
  if (WorkspaceEventDispatcher* events = shared_->GetWorkspaceEventDispatcher())
    for (WorkspaceEventListener* listener : events->GetListeners())
      listener->OnNoteEditorUpdate(args);
}

bool TViewFrame::IsEditorConnected() const {
  return editorPaneView_ != nullptr && editorPaneView_->IsLoaded();
}

void TViewFrame::OnPageLoaded() {
  if (editorPaneView_ != nullptr) editorPaneView_->SetLoaded(true);
  if (editorPresenter_ != nullptr) editorPresenter_->PageLoaded();
  if (!pendingBookmark_.isEmpty()) {
    const QString bookmark = std::exchange(pendingBookmark_, QString());
    if (editorPaneView_ != nullptr)
      editorPaneView_->ExecuteJavaScript(
          QStringLiteral("editor.scrollToBookmarkAndMoveCaret('%1');")
              .arg(EscapeJavaScriptString(bookmark)));
    FocusNoteEditor();
  }
  FocusNoteTextIfAsked();
  MarkPendingHighlight();
}

void TViewFrame::FocusNoteTextIfAsked() {
  // Not when the person has put the focus elsewhere meanwhile.
  if (!std::exchange(focusTextOnLoad_, false) || !IsNoteEditorFocused() ||
      QApplication::activePopupWidget() != nullptr)
    return;
  if (editorPaneView_ != nullptr)
    editorPaneView_->ExecuteJavaScript(QStringLiteral("editor.focusText();"));
}

bool IsInNoteBookmark(const QString& link, QString* fragment) {
  const QUrl url(link);
  if (!url.isValid()) return false;
  const QString host = url.host();
  const QString path = url.path();
  if (!(host.isEmpty() || host == QLatin1String("app"))) return false;
  if (!(path.isEmpty() || path == QLatin1String("/"))) return false;
  if (url.fragment().isEmpty()) return false;
  if (fragment != nullptr) *fragment = url.fragment();
  return true;
}

void TViewFrame::OpenLink(const QString& link) {
  QString fragment;
  if (IsInNoteBookmark(link, &fragment)) {
    if (editorPaneView_ != nullptr)
      editorPaneView_->ExecuteJavaScript(
          QStringLiteral("editor.scrollToBookmarkAndMoveCaret('%1');")
              .arg(EscapeJavaScriptString(fragment)));
    FocusNoteEditor();
    return;
  }
  OpenLinkTarget(*this, link, GetLauncher());
}

void TViewFrame::ExecuteOnView(const std::string& command, const QString* text) {
  if (text != nullptr) {
    StringCommandArgs args(*text);
    view_->Execute(command, &args);
  } else {
    CommandArgs args;
    view_->Execute(command, &args);
  }
}

// --- The note editor ---

void TViewFrame::CreateNoteEditorParts(CoreSession* session) {
  noteEditorState_ = 0;
  editorPaneView_ = CreateNoteEditorPaneView(noteEditor_, noteEditorPanel_,
                                             AppPageUrlBase.toString(), GetBrowserProfile());
  if (auto* impl = dynamic_cast<NoteEditorPaneViewImpl*>(editorPaneView_.get()))
    if (NoteEditorPage* page = impl->Page())
      if (EditorBridge* bridge = page->Bridge()) bridge->SetRequestReceiver(requestWindow_.get());
  if (session != nullptr)
    editorPresenter_ = std::make_unique<NoteEditorPanePresenter>(
        editorPaneView_.get(), session, view_,
        shared_ != nullptr ? shared_->GetWorkspaceEventDispatcher() : nullptr);
  // After the pane view, whose page carries the bridge the adaptor takes its reports from.
  // A plain paste says what it left out as Paste Special does.
  editorAdaptor_ = std::make_unique<ChromiumRichEditorAdaptor>(noteEditor_, [this](int skipped) {
    if (KestrinCore::EntityManager* manager = GetEntityManager())
      ReportLargeImagesSkipped(*manager, skipped);
  });
  editorAdaptor_->SetDialogRunners(ProgramEditorDialogRunners());
  editorPaste_ = std::make_unique<EditorClipboardPaste>();
  editorAdaptor_->SetClipboardImporter(editorPaste_.get());
  textEditor_ = std::make_unique<NoteEditorTextEditor>(editorAdaptor_.get(), view_);
  symbolPicker_ = MakeProgramSymbolPicker();
  NoteEditorCommandParts commandParts;
  commandParts.symbols = symbolPicker_.get();
  commandParts.files = editorPaste_.get();
  commandParts.pastes = editorPaste_.get();
  RegisterNoteEditorCommands(textEditor_->GetCommandBucket(), textEditor_.get(), this,
                             commandParts);
  // The engine's own menu never shows: the frame picks one of the window's editor menus.
  noteEditor_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(noteEditor_, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint&) { PostEditorContextMenu(); });
  noteEditorState_ = 1;
  if (Options* options = GetOptions())
    editorPaneView_->SetZoomDelayed(options->GetEditorZoomPercent(), kEditorZoomDelayMs);
}

TextEditor* TViewFrame::GetTextEditor() { return textEditor_.get(); }

RichEditorAdaptor* TViewFrame::GetNoteEditorAdaptor() { return editorAdaptor_.get(); }

// Only a target the user chose in the save dialog is written, and only from a Base64 data URL.
void TViewFrame::SavePicture(const SavePictureParams& params) {
  if (editorAdaptor_ == nullptr) return;
  const QString fileName = editorAdaptor_->TakePictureFileName(params.key);
  if (fileName.isEmpty()) return;
  const qsizetype comma = params.body.indexOf(',');
  const QByteArray header = comma > 0 ? params.body.left(comma) : QByteArray();
  const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
      params.body.mid(comma + 1), QByteArray::AbortOnBase64DecodingErrors);
  bool written = header.startsWith("data:") && header.endsWith(";base64") && decoded;
  if (written) {
    QFile file(fileName);
    written =
        file.open(QIODevice::WriteOnly) && file.write(decoded.decoded) == decoded.decoded.size();
  }
  if (!written && theApp != nullptr)
    theApp->ShowError(FormatText(LoadResString(Reconst::ErrorCannotCreateFile), {fileName}));
}

QString ChooseNoteEditorMenu(RichEditorAdaptor* adaptor, const QString& misspelledWord) {
  auto at = [adaptor](CaretContext context) {
    return adaptor != nullptr && adaptor->IsCaretAt(context);
  };
  if (at(CaretContext::CodeSnippet)) return QStringLiteral("NoteEditorCodeSnippetPopupMenu");
  if (misspelledWord.isEmpty() && at(CaretContext::Table) && !at(CaretContext::Picture))
    return QStringLiteral("NoteEditorTablePopupMenu");
  if (!misspelledWord.isEmpty()) return QStringLiteral("NoteEditorSpellingPopupMenu");
  return QStringLiteral("NoteEditorPopupMenu");
}

void TViewFrame::PostEditorContextMenu() {
  QWebEngineContextMenuRequest* request = noteEditor_->lastContextMenuRequest();
  if (request == nullptr) return;
  request->setAccepted(true);
  auto params = std::make_unique<ContextMenuParams>();
  params->x = request->position().x();
  params->y = request->position().y();
  params->misspelledWord = request->misspelledWord();
  params->suggestions = request->spellCheckerSuggestions();
  PostFrameMessage(this, kMsgContextMenu, std::move(params));
}

void TViewFrame::OnContextMenu(const ContextMenuParams& params) {
  misspelledWord_ = params.misspelledWord;
  if (windowViews_ != nullptr) windowViews_->SetSpellingSuggestions(params.suggestions);
  lastEditorMenu_ = ChooseNoteEditorMenu(editorAdaptor_.get(), params.misspelledWord);
  QMenu* menu = FindWindowMenu(lastEditorMenu_);
  if (menu != nullptr) menu->popup(noteEditor_->mapToGlobal(QPoint(params.x, params.y)));
}

void TViewFrame::PasteDraggedFiles() {
  if (textEditor_ == nullptr || editorPaneView_ == nullptr) return;
  StringsCommandArgs args(editorPaneView_->GetDraggedFileNames());
  textEditor_->Execute(CommandIds::Misc::PasteFiles, &args);
}

void TViewFrame::CopyPicture(const QString& address) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr) return;
  if (KestrinCore::Resource* resource = FindResourceByUrl(*manager, address))
    PictureExporter(*resource).CopyToClipboard();
}

void TViewFrame::CopySelection(const QString& html) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  CoreSession* session = GetCoreSession();
  if (manager == nullptr || session == nullptr) return;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, GetCurrentNoteId().Get());
  TextExporter(note, session->GetFileName())
      .ExportHtmlSelection(html.toUtf8(), GetClipboardResourcesFolder());
}

// One undo step: what the page held before the drop is stored with the dropped content.
void TViewFrame::DropHtmlIntoEditor(const QString& html) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  CoreSession* session = GetCoreSession();
  if (manager == nullptr || session == nullptr || editorAdaptor_ == nullptr) return;
  FocusNoteEditor();
  const QPointer<TViewFrame> self(this);
  ScopedTransaction transaction(session);
  SaveNoteIfModified();
  // The save waits with the event loop running, and the frame may go meanwhile.
  if (self == nullptr) return;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, GetCurrentNoteId().Get());
  if (note.GetNote() == nullptr) return;
  InsertHtmlIntoEditor(*editorAdaptor_, note, session->GetFileName(), html);
  FlushOrThrow(manager);
  if (editorPresenter_ != nullptr) editorPresenter_->SaveAndWait();
  if (self == nullptr) return;
  transaction.CommitWithUndo(CommandIds::Pseudo::DragToApp, QString());
}

}  // namespace Kestrin
