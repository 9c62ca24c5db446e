// The frame of one view: the note list of the section (the outline tree or the flat list) on the
// left or on top, and on the other side the note header, the note editor page, the default
// attachment pane with its web preview and the note's tags. The frame owns every pane it builds,
// in CreatePanes' fixed order, and gives itself out as the body view, the default attachment
// pane view, the web preview's listener and the view's frame core. The view owns the frame.
//
// The editor page's requests arrive as NoteEditorRequest events at a hidden receiver, which
// hands them to the dispatcher on the UI thread; the frame's private messages are FrameEvents.
// UI thread only.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "base/command_bucket.h"
#include "editor/editor_bridge.h"
#include "editor/rich_edit.h"
#include "interop/auto_uuid.h"
#include "platform/date_time.h"
#include "platform/tree_list.h"
#include "sessions/view.h"
#include "views/drag_objects.h"
#include "views/view_frame_body.h"

class QFrame;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMimeData;
class QLabel;
class QScrollArea;
class QLineEdit;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
#include <QWebEngineView>

namespace Kestrin {

class ChromiumRichEditorAdaptor;
class ChromiumWebBrowser;
class RichEdit;
class RichEditorAdaptor;
class SymbolPicker;
class EditorClipboardPaste;
class RichViewEditAdaptor;
class BacklinksButton;
class NoteFacade;
class TAttachmentList;
class MainCore;
class WindowPopups;
class WindowViewHost;
class DefaultAttachmentPreview;
class NoteDefaultAttachmentPanePresenter;
class NoteEditorPanePresenter;
class NoteEditorPaneView;
class NoteEditorTextEditor;
class NoteTextStore;
class NoteListDrops;
class NoteTitleFragmentPresenter;
class NoteTitleFragmentViewImpl;
class PerspectivesFragmentPresenter;
class PerspectivesFragmentViewImpl;
class PerspectivesListWidget;
class NoteListImpl;
struct NoteListDialogs;
class NoteListPanePresenter;
class NoteListPaneViewImpl;
class NoteListTagsFragmentPresenter;
class NoteListTagsFragmentView;
class NoteAttachmentsFragmentPresenter;
class NoteAttachmentsFragmentView;
class NoteFormPanePresenter;
class NoteFormPaneView;
class NoteMultiselectionOverlayPresenter;
class NoteMultiselectionOverlayView;
class NoteTagsFragmentPresenter;
class NoteTagsFragmentView;
class TTagEditor;
class SharedMainCore;
class ApplicationEventListener;
class TViewFrame;
class FrameEvent;
class TreeListView;
class FilterNotesBarPresenter;
class FilterNotesBarViewImpl;
class ViewMessagePresenter;
class ViewMessageViewImpl;
class WindowSession;

inline constexpr int kShowNoteTextDelayMs = 250;
inline constexpr int kHoverHintDelayMs = 150;
inline constexpr int kAttachmentHintDelayMs = 250;
// How long a drag rests on a collapsed row's expand button before the row opens.
inline constexpr int kAutoExpandDelayMs = 750;
// How long the destruction waits for a browser that never reports closed.
inline constexpr int kBrowserCloseWaitMs = 5000;
inline constexpr const char* kNoteEditorRequestFailed = "Handling a note editor request failed";

// The hidden receiver of the editor page's requests. Requests still queued when it goes are
// removed with their records.
class NoteEditorRequestWindow final : public QObject {
 public:
  explicit NoteEditorRequestWindow(TViewFrame* frame) : frame_(frame) {}
  ~NoteEditorRequestWindow() override;
  bool event(QEvent* event) override;

 private:
  TViewFrame* frame_;
};

// Which of the main window's four editor menus a context menu in the editor shows.
QString ChooseNoteEditorMenu(RichEditorAdaptor* adaptor, const QString& misspelledWord);

// A filter bar with no text lets every note through.
class EmptyNoteFilter final : public NoteFilter {
 public:
  bool FilterAccepts(const KestrinCore::Uuid&) override { return true; }
};

// The value a note list's cell shows for the node's note in the column's attribute; empty for a
// row without a note, a column without an attribute and Tree Position.
QString GetNoteCellValueText(KestrinCore::EntityManager& manager, const TreeListColumn* column,
                             const TreeListNode* node);

class TViewFrame final : public QWidget,
                         public ViewFrameBodyView,
                         public NoteDefaultAttachmentPaneView,
                         public WebBrowserEventListener,
                         public ViewFrameCore {
 public:
  // Nothing is owned; the panes are made by CreatePanes once the frame is placed. A frame built
  // ahead has no view yet (only its controls) and takes one with AttachView before its panes.
  TViewFrame(SharedMainCore* shared, View* view, MainCore* mainWindow);
  void AttachView(View* view);
  bool HasView() const { return view_ != nullptr; }
  ~TViewFrame() override;
  TViewFrame(const TViewFrame&) = delete;
  TViewFrame& operator=(const TViewFrame&) = delete;

  void CreatePanes();
  bool ArePanesCreated() const { return panesCreated_; }

  // ViewFrameBodyView.
  bool IsNoteListVisible() override;
  void SetNoteListVisible(bool visible) override;
  int GetLayout() override;
  void SetLayout(int layout) override;

  // NoteDefaultAttachmentPaneView.
  void ShowPane() override;
  void HidePane() override;
  void ApplyTheme() override;
  void ShowAttachmentMenu(const QString& fileName) override;
  void ShowBrowserMenu() override;
  void SetContent(const DefaultAttachmentPaneDisplayData& data, const QPixmap& picture) override;

  // WebBrowserEventListener.
  void BeforeNavigate(QString& address, bool& cancel) override;
  void AddressChanged() override;
  void LoadFailed(const QString& address) override;
  void BrowserClosed() override;

  // ViewFrameCore.
  void SetVisible(bool visible) override;
  void ReapplyListMode() override;
  const KestrinCore::Uuid& GetSectionId() const override;
  View* GetView() override { return view_; }
  const ViewCommandServices* GetCommandServices() const override { return services_.get(); }
  // In place of the hosts of the registry the frame was made with (a test's).
  void SetCommandServices(std::shared_ptr<const ViewCommandServices> services) {
    services_ = std::move(services);
  }
  DesktopLauncher& GetLauncher() const override { return *launcher_; }
  // In place of the launcher of the registry the frame was made with (a test's; borrowed).
  void SetLauncher(DesktopLauncher& launcher) { launcher_ = &launcher; }
  QWidget* GetParentForm() override;
  // As the frame's own posted messages.
  void PostRequest(FrameRequest request, std::vector<AutoUuid> noteIds = {}) override;
  NoteListMessageSink GetNoteListMessages() override;
  KestrinCore::EntityManager* GetEntityManager() override;
  NoteFilter* GetNoteFilter() override;
  TreeList* GetCurrentNoteTree() override { return GetActiveTreeList(); }
  bool CheckNotebookConnection() override;
  bool RefusesOtherNote() override;
  bool StoreRefusedTextFirst(bool tell) override;
  void RebuildOutlineTree() override;
  void RebuildNoteList(KestrinCore::Perspective& perspective, bool keepSelection) override;
  void ScheduleShowNoteText(int mode) override;
  std::shared_ptr<void> HoldNoteCount() override;
  void MakeNodeVisible(TreeListNode* node) override;
  TreeListNode* GetTopVisibleNode(TreeList* tree) override;
  void SetRowsExpanded(TreeList& tree, TreeListNode* node, bool expanded,
                       bool wholeBranch) override;
  void PostScrollBranchIntoView(TreeListNode* node) override;
  void PostFocusNote(const KestrinCore::Uuid& noteId) override;
  bool IsVisible() override { return isVisible(); }
  const KestrinCore::Uuid& GetShownNoteId() override { return lastShownNoteId_.Get(); }
  NoteList* GetOutlineNoteList() override;
  NoteList* GetFlatNoteList() override;
  bool IsNoteEditorFocused() override;
  bool IsOutlineTreeFocused() override;
  bool IsFlatListFocused() override;
  void SaveNoteIfModified() override;
  TreeList* GetTreeList(NoteListKind kind) override;
  NoteListKind GetActiveListKind() override;
  void ActivateList(NoteListKind kind) override;
  void ApplyPendingRebuild() override;
  int GetPaneState() override;
  void SetPaneState(int state) override;
  double GetScaleFactor() override;
  CoreSession* GetCoreSession() override;
  int GetWindowId() override;
  std::unique_ptr<CancelableProgressIndicator> NewImportProgress() override;
  bool HasCurrentNote() override;
  void SetPendingBookmark(const QString& bookmark) override { pendingBookmark_ = bookmark; }
  void SetPendingHighlightText(const QString& text) override;
  void ResetLastShownNote() override { lastShownNoteId_ = AutoUuid(); }
  bool IsWebAddress(const QString& address) override;
  void SetWebAddress(const QString& address) override { webAddress_ = address; }
  void ResetWebAddress() override { webAddress_ = QStringLiteral("about:blank"); }
  void RequestNoteSave() override;
  void SaveNote() override;
  void CommitPendingEdits() override;
  void FocusNoteEditor() override;
  bool IsTagEditorVisible() override;
  bool IsTagEditorFocused() override;
  Room GetRoom() override;
  void SetRoom(int noteList, int perspectives) override;
  void ShowTagEditor() override;
  void ToggleEditorFullScreen() override;
  void ShowNoteActionsMenu() override;
  QString GetMisspelledWord() override { return misspelledWord_; }
  // The name of the window's menu the editor's last context menu showed.
  const QString& GetLastEditorMenu() const { return lastEditorMenu_; }
  TextEditor* GetTextEditor() override;
  RichEditorAdaptor* GetNoteEditorAdaptor() override;
  void SaveColumnLayout() override;

  // The rest of the frame's operations.
  TreeList* GetActiveTreeList();
  NoteListImpl* GetTreeNoteList() { return treeNoteList_.get(); }
  NoteListImpl* GetFilteredNoteList() { return filteredNoteList_.get(); }
  NoteEditorPaneView* GetNoteEditorPaneView() { return editorPaneView_.get(); }
  NoteEditorPanePresenter* GetNoteEditorPresenter() { return editorPresenter_.get(); }
  ChromiumRichEditorAdaptor* GetChromiumEditorAdaptor() { return editorAdaptor_.get(); }
  NoteTagsFragmentPresenter* GetNoteTagsPresenter() { return noteTagsPresenter_.get(); }
  TAttachmentList* GetAttachmentList() { return attachmentList_; }
  NoteFormPanePresenter* GetNoteFormPanePresenter() { return formPanePresenter_.get(); }
  QWidget* GetEntryFormPanel() { return entryFormPanel_; }
  NoteMultiselectionOverlayPresenter* GetOverlayPresenter() { return overlayPresenter_.get(); }
  FilterNotesBarPresenter* GetFilterNotesBar() { return filterBar_.get(); }
  FilterNotesBarViewImpl* GetFilterNotesBarView() { return filterBarView_.get(); }
  NoteTitleFragmentViewImpl* GetTitleView() { return titleView_.get(); }
  PerspectivesFragmentViewImpl* GetPerspectivesView() { return perspectivesView_.get(); }
  PerspectivesFragmentPresenter* GetPerspectivesPresenter() { return perspectivesPresenter_.get(); }
  NoteTitleFragmentPresenter* GetTitlePresenter() { return titlePresenter_.get(); }
  QWebEngineView* GetOrCreateWebBrowser();
  // The read-only text previewer in the preview panel, with its adaptor and commands, made on
  // the first call.
  RichEdit* GetOrCreateTextPreviewer();
  RichEditorAdaptor* GetTextPreviewerAdaptor();
  void ShowTextPreviewer();
  bool IsTextPreviewerShown();
  bool IsTextPreviewerFocused();
  CommandContainer* GetFocusedTextPreviewer() override;
  QWebEngineView* GetWebBrowser() { return webBrowser_; }
  // Through BeforeNavigate; nothing without a web browser.
  void NavigateWebBrowser(const QString& address);
  // The web commands while the preview is shown and has the focus.
  CommandContainer* GetFocusedWebPreview() override;
  bool IsWebBrowserShown();
  void ShowWebBrowser();
  // The engine's developer tools of the note editor's page, and of the web preview's once it
  // exists; nothing without the page.
  void ShowNoteEditorDevTools();
  void ShowWebPreviewDevTools();
  QString GetWebAddressText();
  QObject* GetRequestWindow() { return requestWindow_.get(); }
  SharedMainCore* GetSharedMainCore() { return shared_; }
  MainCore* GetMainCore() { return mainWindow_; }
  // The note of the active list's single selected row; the null id without one.
  AutoUuid GetCurrentNoteId();
  // 0 creating, 1 created, 2 closing, 3 closed.
  void SetNoteEditorState(int state) { noteEditorState_ = state; }
  // Whether the editor page is connected to a note: the pane view's loaded flag, set on
  // "/loaded" and when the next note's loader follows a disconnect, cleared on a disconnect.
  bool IsEditorConnected() const;
  // The note this frame loaded into the editor last, and the one it is letting go of; the only
  // ids whose updates it accepts.
  void SetLoadedNoteId(const KestrinCore::Uuid& id);
  QTimer* GetShowNoteTextTimer() { return showNoteTextTimer_; }
  // The dispatcher's entry: the request is handled or dropped here.
  void HandleNoteEditorRequest(const NoteEditorRequest& request);
  // The note of the active list is shown (announced once per note).
  void ShowNoteText();
  // After a page's answer: the note a click chose is shown once no ping is left unanswered.
  void ShowNoteTextIfAnswered();
  void MarkPendingHighlight();
  // Rebuilds the list of the perspective and shows it, as the view does on activation.
  void RebuildForPerspective(KestrinCore::Perspective& perspective);
  // The builders focus the note the view remembers (else the first) without selecting it; a
  // view opens with it selected and shown, so that what is typed next goes to it. Only once the
  // view holds this frame: the panes ask the view for its list when they hear of the selection.
  void SelectFocusedNoteWhenNoneSelected();
  // A view that comes back to the note the person was on (a notebook opened again, the program
  // started again) puts them back in its text: the focus goes to the editor at once, and the
  // page's text takes it, at the caret the note's session kept, once the page has the note;
  // not when the person has gone on to another note or put the focus elsewhere meanwhile.
  void FocusNoteTextOnceLoaded();
  // The splitter measure of LeftPane in pixels: its height on top, its width on the left.
  int LeftMeasure();
  int RightMeasure();
  void SetLeftMeasure(int pixels);
  // The frame's client measure less the splitter handle.
  int AvailableSize();
  // LeftPane's measure less the perspectives panel when it shows beside the list.
  int NoteListSize();
  void ApplyNoteListSize(int pixels);
  int PerspectivesWidth();

  // "Click to open the link": the default attachment, else a file the preview shows, else the
  // link opener.
  void ActivateLinkOrAttachment();
  // The single selected note's attachment (or none) for the pane's attachment commands; false
  // without a single selected note.
  bool StorePopupAttachment();
  // A perspective's menu over a perspective (list viewport point), else the new-perspective menu.
  void PerspectivesListContextPopup(const QPoint& point);

  // The note lists' panes and their handlers (view_frame_note_lists.cpp): cell values, images,
  // row heights, drawing, in-place editing and the expanded state. Null before CreatePanes.
  NoteListPaneViewImpl* GetNoteListPaneView(NoteListKind kind);
  NoteListPanePresenter* GetNoteListPanePresenter(NoteListKind kind);
  // The edited value of the column's attribute goes to the selected note, one undo step.
  void StoreCellValue(TreeListColumn* column, const QVariant& value);
  // Flips an editable check box of the selected note, one undo step.
  void ToggleCheckboxValue(TreeListColumn* column);

  // The note lists' keys, mouse and hover hints (view_frame_note_list_input.cpp); points are in
  // the list's own coordinates. A true answer swallows the event.
  enum class HoverKind { kNone, kTags, kComment, kAttachments };
  bool NoteListKeyDown(NoteListKind kind, QKeyEvent& event);
  void NoteListMouseDown(NoteListKind kind, const QPoint& point, Qt::MouseButton button);
  bool NoteListMouseMove(NoteListKind kind, const QPoint& point, Qt::MouseButtons buttons);
  bool NoteListMouseUp(NoteListKind kind, const QPoint& point, Qt::MouseButton button,
                       bool onHeader);
  bool NoteListDblClick(NoteListKind kind, const QPoint& point);
  void NoteListContextPopup(NoteListKind kind, const QPoint& point);
  void NoteListMouseLeave();
  // The hint timers' handler: shows the hint of the cell under the cursor when it is of the kind.
  void ShowHoverHint(HoverKind kind);
  // Hides the lists' cell hints and the hint window.
  void ResetHints();
  const AutoUuid& GetHoverNoteId(HoverKind kind) { return HoverNoteId(kind); }

  // Drags and drops (view_frame_note_drops.cpp, the drops themselves in forms/note_list_drops.h).
  bool NoteListDragOver(NoteListKind kind, QDragMoveEvent& event, const TreeListHitInfo& hit);
  void NoteListDrop(NoteListKind kind, QDropEvent& event, const TreeListHitInfo& hit);
  // An attribute row of this notebook's pane over a column header: accepted; dropped, the hidden
  // column shows right of the header's and stays for the perspective, and the column is focused.
  bool ColumnHeaderDragDrop(NoteListKind kind, const QMimeData* data, const QPoint& listPoint,
                            bool drop);
  // Whether the last press may become a drag of the outline's selection.
  bool CanStartNoteDrag(NoteListKind kind);
  // Runs a drag of the outline's selection from the last press; false when none may start.
  bool StartNoteDrag(NoteListKind kind);
  // The selection when the drag started, restored at its end as far as the rows still exist.
  void RememberDragSelection();
  void EndNoteDrag();
  // The application's dragging-notes flag.
  bool IsDraggingNotes() const;
  void SetDraggingNotes(bool dragging);
  QTimer* GetHoverTimer(HoverKind kind) { return HoverTimer(kind); }

 protected:
  bool event(QEvent* event) override;

 private:
  // The frame's private messages, each with its handler (see event).
  struct FrameMessageRow {
    int message;
    void (*handle)(TViewFrame& frame, const FrameEvent& message);
  };
  static const FrameMessageRow kFrameMessageRows[];

  void BuildControls();
  void BuildEditorHeader();
  // A pop-up menu of the main window by name; null without one.
  QMenu* FindFormMenu(const char* name);
  // One of the main window's own menus by name; null without one.
  QMenu* FindWindowMenu(const QString& name);
  // The caption and keys of the main window's "View.FilterNotes" action give the box's hint.
  struct FilterNotesAction {
    QString caption = QStringLiteral("Filter Notes");
    QString shortcut;
  };
  FilterNotesAction FindFilterNotesAction();
  // The main window's dialogs for the note lists; none outside a program window.
  NoteListDialogs GetNoteListDialogs();
  void BuildNoteLists();
  void BuildWebToolbar();
  // CreatePanes' step 21: the frame's buttons and items run the main window's actions.
  void BindMainWindowActions();
  // CreatePanes' step 16: the editor's pane view, its presenter, the adaptor and text editor.
  void CreateNoteEditorParts(CoreSession* session);
  void WireNoteList(NoteListKind kind);
  bool IsListKindVisible(NoteListKind kind);
  // The bridge's handlers; the note's text, lock and caret go to the note text store.
  void StoreNoteText(struct NoteUpdateParams& params);
  // The notebook refused the note's text while the person works: it stays in the editor, which
  // sends it whole at the next save, and the person is told beside their work.
  void HoldRefusedText(const KestrinCore::Uuid& noteId);
  // The message for the text refused by the exception being handled: what becomes of it.
  QString DescribeRefusedText();
  // The frame's notebook is being closed.
  bool IsNotebookClosing();
  // While the shown note's text is refused, the selection comes back to it unless one more try
  // stores it; true when it came back.
  bool HoldRefusedNote();
  // Sends the shown note's refused text once more, its refusal told again when asked; true when
  // it was stored.
  bool TryRefusedTextAgain(bool tell = true);
  // True after refusing to show another note of a file that cannot be read for now.
  bool RefusesUnreadableNote(const AutoUuid& noteId);
  // Whether the note was made in the last days (a fraction: seconds), or is not stored yet.
  bool IsNoteMadeSince(const KestrinCore::Uuid& noteId, double days);
  void OnNoteEditorUpdated(const struct NoteIdPayload& payload);
  void OnPageLoaded();
  void FocusNoteTextIfAsked();
  // The current note's stored document; null without one.
  KestrinCore::Resource* GetStoredDocument();
  bool IsStoredDocumentAddress(const QString& address);
  void OpenLink(const QString& link);
  void ExecuteOnView(const std::string& command, const QString* text);
  void SavePicture(const struct SavePictureParams& params);
  void ScrollBranchIntoView(const void* row);
  void OnContextMenu(const struct ContextMenuParams& params);
  void PostEditorContextMenu();
  void PasteDraggedFiles();
  void CopyPicture(const QString& address);
  void CopySelection(const QString& html);
  void DropHtmlIntoEditor(const QString& html);
  bool IsAcceptedNoteId(const KestrinCore::Uuid& id) const;
  void OnListSelectionChanged(NoteListKind kind);
  // The active list's single selected note becomes the view's active note; the selected note is
  // shown unless notes are being dragged.
  void OnListFocusedNodeChanged(NoteListKind kind);
  // How a change of the list's focus or selection shows its note: at once or after the timer.
  int ShowNoteTextModeFor(NoteListKind kind);
  // Deletes the temporary files of the note, when the notebook still has it.
  void CleanUpFocusedNoteFiles(const KestrinCore::Uuid& noteId);
  bool CanSelectNode(NoteListKind kind, const TreeListNode* node);
  void RaiseNoteCountChanged();
  // Rows of a list came or went (or the list was rebuilt): the counts are reported once the
  // change is over, however many rows it touched.
  void NoteListChanged(NoteListKind kind);
  void RaiseSelectionChanged();
  void CreateNoteListPanes(CoreSession* session, double scale);
  void InstallNoteListHandlers(NoteListKind kind);
  // The lists' background (their indents and the space below the rows) as the theme has it.
  void ApplyNoteListColors();
  // The tag strip's word on the notes it left unchanged: the frame's information sink when its
  // services have one (a test's), else the program's dialog.
  void NotifySkippedNotes(const QString& message);
  void InstallNoteListInput(NoteListKind kind);
  void InstallNoteListDrops(NoteListKind kind);
  AutoUuid& HoverNoteId(HoverKind kind);
  QTimer* HoverTimer(HoverKind kind);
  void RemoveNoteListHandlers();
  QString GetNoteCellText(const TreeListNode* node, const TreeListColumn* column);
  int GetNoteNodeImage(const TreeListNode* node);
  int GetNoteNodeOverlay(const TreeListNode* node);
  int GetNoteNodeHeight(NoteListKind kind, const TreeListNode* node);
  void PrepareNoteCell(NoteListKind kind, const TreeListNode* node, const TreeListColumn* column,
                       TreeList::CellStyle& style);
  bool CanEditNoteCell(TreeListNode* node, TreeListColumn* column);
  // An opened cell editor takes the note's font, and the title column the note's title.
  void NoteListInitEditValue(TreeListNode* node, TreeListColumn* column, QWidget* editor);
  void OnNoteNodeExpandedChanged(NoteListKind kind, TreeListNode* node);
  void StoreExpandedState(NoteListKind kind, const TreeListNode* node, bool expanded);
  void StoreBranchExpandedState(NoteListKind kind, const TreeListNode* node);
  bool IsNoteListOutline();
  // The rules of the note lists' key table (forms/note_list_keys.h); true takes the key.
  struct NoteListKeyPress;
  bool RunNoteListKey(const NoteListKeyPress& press);
  bool MoveFocusedColumnByKey(const NoteListKeyPress& press);
  bool ClearNoteFilterByKey(const NoteListKeyPress& press);
  bool ToggleCheckboxByKey(const NoteListKeyPress& press);
  bool WalkOutlineByKey(const NoteListKeyPress& press);
  // The note is among the cut notes of this notebook that wait on the clipboard to be pasted.
  bool IsCutNote(const KestrinCore::Uuid& noteId);

  // Controls, by the names actions, styles and tests look for.
  QSplitter* splitter_ = nullptr;
  QWidget* leftPane_ = nullptr;
  QWidget* noteListPane_ = nullptr;
  QWidget* noteListTagsPanel_ = nullptr;
  QWidget* filterNotesBarPanel_ = nullptr;
  QLineEdit* filterNotesBarEdit_ = nullptr;
  QWidget* perspectivesPanel_ = nullptr;
  QLabel* perspectivesTitlePanel_ = nullptr;
  PerspectivesListWidget* perspectivesList_ = nullptr;
  QToolButton* perspectivesButton_ = nullptr;
  QToolButton* perspectivesCloseButton_ = nullptr;
  QToolButton* newPerspectiveButton_ = nullptr;
  QWidget* rightPane_ = nullptr;
  QWidget* editorHeaderPanel_ = nullptr;
  QLineEdit* noteTitleEditor_ = nullptr;
  BacklinksButton* noteBacklinksButton_ = nullptr;
  QToolButton* moreNoteOptionsButton_ = nullptr;
  QToolButton* editorModeButton_ = nullptr;
  QLabel* noteLocalProtectionImage_ = nullptr;
  QLabel* noteUserProtectionImage_ = nullptr;
  QWidget* entryFormPanel_ = nullptr;
  QWidget* entryFormInnerPanel_ = nullptr;
  QScrollArea* entryFormScrollBox_ = nullptr;
  QWidget* noteContentPanel_ = nullptr;
  QSplitter* editorSplitter_ = nullptr;
  QWidget* messagePanel_ = nullptr;
  QWidget* noteEditorPanel_ = nullptr;
  QWebEngineView* noteEditor_ = nullptr;
  QWidget* defaultAttachmentPanel_ = nullptr;
  QLabel* documentImage_ = nullptr;
  QLabel* documentNameLabel_ = nullptr;
  QLabel* activateLinkLabel_ = nullptr;
  QLabel* editAttachmentLabel_ = nullptr;
  QLabel* setDefaultAttachmentLabel_ = nullptr;
  QLabel* deleteAttachmentLabel_ = nullptr;
  QLabel* setDefaultAttachmentLinkLabel_ = nullptr;
  QLabel* saveAttachmentCopyLabel_ = nullptr;
  QWidget* previewPanel_ = nullptr;
  QLineEdit* webAddressBar_ = nullptr;
  QToolBar* webToolbar_ = nullptr;
  // The two drop-downs of the web toolbar; one shows at a time, through its bar item.
  QToolButton* browserMenu_ = nullptr;
  QToolButton* attachmentMenu_ = nullptr;
  QAction* browserMenuItem_ = nullptr;
  QAction* attachmentMenuItem_ = nullptr;
  QWidget* noteTagsPanel_ = nullptr;
  TTagEditor* tagEditor_ = nullptr;
  TTagEditor* noteListTagEditor_ = nullptr;
  QFrame* attachmentListShape_ = nullptr;
  TAttachmentList* attachmentList_ = nullptr;
  TreeListView* treeEditor_ = nullptr;
  TreeListView* filteredList_ = nullptr;
  QTimer* showTagsTimer_ = nullptr;
  QTimer* showCommentTimer_ = nullptr;
  QTimer* autoExpandTimer_ = nullptr;
  QTimer* showNoteTextTimer_ = nullptr;
  QTimer* showAttachmentTimer_ = nullptr;
  // Runs the note text store's IndexTypedTexts once typing pauses.
  QTimer* indexTypedTextsTimer_ = nullptr;

  // Private fields, in the order the owned ones are made; the destructor frees them backwards.
  QString pendingBookmark_;
  bool focusTextOnLoad_ = false;
  // The person chose to show the note list alone (pane state 0).
  bool listAlone_ = false;
  QString pendingHighlightText_;
  QString misspelledWord_;
  QString lastEditorMenu_;
  int noteEditorState_ = 3;
  int webBrowserState_ = 3;
  bool panesCreated_ = false;
  // A note to show once the page answered its ping (kShowNoteTextOnceAnswered).
  bool showOnceAnswered_ = false;
  AutoUuid lastShownNoteId_;
  // The note whose text the notebook refused last, until a store of it goes through.
  AutoUuid refusedNoteId_;
  DateTime refusedSince_;
  // The next refusal of the refused note is told again: the person asked for a switch.
  bool tellRefusalAgain_ = false;
  // The note each list last had focused, whose temporary files go when the focus moves on.
  AutoUuid treeLastFocusedNoteId_;
  AutoUuid filteredLastFocusedNoteId_;
  // Where the mouse was last pressed in a note list (viewport coordinates), for the expand
  // button's Ctrl-click.
  QPoint noteListMouseDownPoint_;
  Qt::KeyboardModifiers noteListMouseDownModifiers_;
  // The last press in a list (list coordinates); armed until the mouse moved the drag distance.
  QPoint mouseDownPoint_;
  bool dragArmed_ = false;
  // A left press on a row that may turn into a drag of the outline's selection.
  bool dragPending_ = false;
  // The last press became a drag, which has ended: its release is no click.
  bool pressSpentOnDrag_ = false;
  bool mouseDownOnButton_ = false;
  // The notes whose tags, comment or attachment names wait for their hint timer.
  AutoUuid hoverTagsNoteId_;
  AutoUuid hoverCommentNoteId_;
  AutoUuid hoverAttachmentNoteId_;
  // The notes of this notebook cut to the clipboard, read again after a clipboard change.
  bool cutNotesKnown_ = false;
  bool noteCountPending_ = false;
  // The holds on the count that live, and whether rows changed under them.
  int noteCountHolds_ = 0;
  bool noteCountHeldBack_ = false;
  std::vector<AutoUuid> cutNoteIds_;
  AutoUuid loadedNoteId_;
  AutoUuid previousLoadedNoteId_;
  QString webAddress_ = QStringLiteral("about:blank");
  View* view_;
  SharedMainCore* shared_;
  MainCore* mainWindow_;
  // The parts of the window the frame's own work reaches; null as the window is.
  WindowViewHost* windowViews_;
  WindowPopups* windowPopups_;
  std::unique_ptr<NoteEditorRequestWindow> requestWindow_;
  // Stores the page's texts, renews the note's lock and keeps the caret, through the host.
  class NoteTextHost;
  std::unique_ptr<NoteTextHost> noteTextHost_;
  std::unique_ptr<NoteTextStore> noteText_;
  std::unique_ptr<NoteListDrops> drops_;
  EmptyNoteFilter noteFilter_;
  // Made with the editor's pane (step 16), declared here so that they are freed after every pane.
  // The rich pastes and inserted files go before the adaptor and the commands that borrow them.
  std::unique_ptr<EditorClipboardPaste> editorPaste_;
  std::unique_ptr<ChromiumRichEditorAdaptor> editorAdaptor_;
  // Declared before the text editor, so that it is freed after the commands that pick with it.
  std::unique_ptr<SymbolPicker> symbolPicker_;
  // The View commands' hosts, the same ones in every frame of the run.
  std::shared_ptr<const ViewCommandServices> services_;
  // The window's launcher, borrowed from the registry the frame was made with.
  DesktopLauncher* launcher_ = &SystemDesktopLauncher();
  std::unique_ptr<NoteEditorTextEditor> textEditor_;
  std::unique_ptr<TreeList> treeModel_;
  std::unique_ptr<TreeList> filteredModel_;
  std::unique_ptr<NoteListImpl> treeNoteList_;
  std::unique_ptr<NoteListImpl> filteredNoteList_;
  // The web preview's view belongs to its browser, which the web commands drive.
  std::unique_ptr<ChromiumWebBrowser> webPreview_;
  std::unique_ptr<QWebEngineView> noteEditorDevTools_;
  QPointer<QWebEngineView> webBrowser_;
  std::unique_ptr<GenericCommandContainer> webCommands_;
  std::unique_ptr<GenericCommandContainer> textPreviewerCommands_;
  QPointer<RichEdit> textPreviewer_;
  std::unique_ptr<RichViewEditAdaptor> textPreviewerAdaptor_;
  std::unique_ptr<ViewFrameBodyPresenter> bodyPresenter_;
  std::unique_ptr<ViewMessageViewImpl> messageView_;
  std::unique_ptr<ViewMessagePresenter> messagePresenter_;
  // Follows the program's theme for the frame's own widgets.
  std::unique_ptr<ApplicationEventListener> themeFollower_;
  std::unique_ptr<NoteListPaneViewImpl> treePaneView_;
  std::unique_ptr<NoteListPanePresenter> treePanePresenter_;
  std::unique_ptr<NoteListPaneViewImpl> filteredPaneView_;
  std::unique_ptr<NoteListPanePresenter> filteredPanePresenter_;
  std::unique_ptr<NoteListTagsFragmentView> noteListTagsView_;
  std::unique_ptr<NoteListTagsFragmentPresenter> noteListTagsPresenter_;
  std::unique_ptr<NoteTagsFragmentView> noteTagsView_;
  std::unique_ptr<NoteTagsFragmentPresenter> noteTagsPresenter_;
  std::unique_ptr<NoteAttachmentsFragmentView> attachmentsView_;
  std::unique_ptr<NoteAttachmentsFragmentPresenter> attachmentsPresenter_;
  std::unique_ptr<NoteFormPaneView> formPaneView_;
  std::unique_ptr<NoteFormPanePresenter> formPanePresenter_;
  std::unique_ptr<FilterNotesBarViewImpl> filterBarView_;
  std::unique_ptr<FilterNotesBarPresenter> filterBar_;
  std::unique_ptr<PerspectivesFragmentViewImpl> perspectivesView_;
  std::unique_ptr<PerspectivesFragmentPresenter> perspectivesPresenter_;
  std::unique_ptr<NoteTitleFragmentViewImpl> titleView_;
  std::unique_ptr<NoteTitleFragmentPresenter> titlePresenter_;
  std::unique_ptr<NoteEditorPaneView> editorPaneView_;
  std::unique_ptr<NoteEditorPanePresenter> editorPresenter_;
  std::unique_ptr<NoteMultiselectionOverlayView> overlayView_;
  std::unique_ptr<NoteMultiselectionOverlayPresenter> overlayPresenter_;
  std::unique_ptr<DefaultAttachmentPreview> defaultAttachmentPreview_;
  std::unique_ptr<NoteDefaultAttachmentPanePresenter> defaultAttachmentPresenter_;
};

}  // namespace Kestrin
