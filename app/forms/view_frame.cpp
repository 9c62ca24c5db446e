// The view frame between its panes: the body view, the default attachment pane view, the view's
// frame core, the pane sizes and the note lists' events. The panes are made in
// view_frame_panes.cpp, the note editor's side is in view_frame_note_editor.cpp.
#include "forms/view_frame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <algorithm>

#include "api/core_values.h"
#include "api/exceptions.h"
#include "api/note.h"
#include "api/resource.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/formatting.h"
#include "base/string_utils.h"
#include "base/url_utils.h"
#include "commands/application_options.h"
#include "commands/command_routing.h"
#include "commands/progress_indicators.h"
#include "commands/shared_main_core.h"
#include "commands/window_popup_vars.h"
#include "commands/window_popups.h"
#include "commands/window_session.h"
#include "commands/window_view_host.h"
#include "forms/frame_messages.h"
#include "forms/view_frame_placement.h"
#include "logging/logger.h"
#include "panes/filtered_list_builder.h"
#include "panes/note_navigation.h"
#include "panes/note_tags_fragment.h"
#include "panes/perspectives_fragment_view_impl.h"
#include "panes/tag_editor.h"
#include "panes/tree_builder.h"
#include "platform/tree_list.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_file_import.h"
#include "sessions/note_tree_rows.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "views/view_command_services.h"
#include "widgets/app_update.h"
#include "widgets/base_form.h"
#include "widgets/widget_utils.h"

namespace Kestrin {

namespace {

// The attachment drop-down's caption at most, the whole name in its hint.
constexpr int kAttachmentMenuCaptionLength = 32;

bool Contains(QWidget* outer, QWidget* inner) {
  return outer != nullptr && inner != nullptr && (outer == inner || outer->isAncestorOf(inner));
}

}  // namespace

void TViewFrame::AttachView(View* view) {
  if (view_ != nullptr || panesCreated_) throw InvalidOperationException();
  view_ = view;
}

QMenu* TViewFrame::FindFormMenu(const char* name) {
  QWidget* form = GetParentForm();
  return form != nullptr
             ? form->findChild<QMenu*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly)
             : nullptr;
}

void TViewFrame::ShowNoteActionsMenu() {
  NoteList* list = view_->GetActiveNoteList();
  auto* several = messagePanel_ != nullptr ? messagePanel_->findChild<QPushButton*>(
                                                 QStringLiteral("MultiSelectMoreNoteOptionsButton"))
                                           : nullptr;
  if (list != nullptr && list->IsSingleNoteSelected()) {
    if (moreNoteOptionsButton_->menu() != nullptr) moreNoteOptionsButton_->showMenu();
  } else if (several != nullptr && several->menu() != nullptr) {
    several->showMenu();
  }
}

// --- ViewFrameBodyView ---

bool TViewFrame::IsNoteListVisible() { return !leftPane_->isHidden(); }

void TViewFrame::SetNoteListVisible(bool visible) {
  if (visible == IsNoteListVisible()) return;
  if (splitter_->count() > 1) splitter_->handle(1)->setVisible(visible);
  leftPane_->setVisible(visible);
}

int TViewFrame::GetLayout() {
  return splitter_->orientation() == Qt::Vertical ? kNoteListOnTop : kNoteListOnLeft;
}

void TViewFrame::SetLayout(int layout) {
  const bool top = layout == kNoteListOnTop;
  if (top == (GetLayout() == kNoteListOnTop)) return;
  splitter_->setOrientation(top ? Qt::Vertical : Qt::Horizontal);
  // The new measure is half the form's, and that is what the view session keeps.
  QWidget* form = GetParentForm();
  const int client =
      form != nullptr ? (top ? form->height() : form->width()) : (top ? height() : width());
  ApplyNoteListSize(client / 2);
  if (ViewSession* session = view_->GetViewSession())
    session->SetNoteListWidth(ScaleFactor(GetScaleFactor()).Revert(NoteListSize()));
}

// --- NoteDefaultAttachmentPaneView ---

void TViewFrame::ShowPane() {
  editorSplitter_->handle(1)->show();
  defaultAttachmentPanel_->show();
  const Options* options = GetOptions();
  const int height = options != nullptr ? options->previewHeight.ToPixels(GetScaleFactor()) : 0;
  const QList<int> sizes = editorSplitter_->sizes();
  if (height > 0 && sizes.value(1) != height)
    editorSplitter_->setSizes({std::max(sizes.value(0) + sizes.value(1) - height, 1), height});
}

void TViewFrame::ActivateLinkOrAttachment() {
  CommandArgs none;
  if (GetCommandState(CommandIds::View::OpenDefaultAttachment, &none).GetEnabled()) {
    ExecuteAndTrackCommand(CommandIds::View::OpenDefaultAttachment, &none);
    return;
  }
  KestrinCore::EntityManager* manager = GetEntityManager();
  const AutoUuid noteId = GetCurrentNoteId();
  KestrinCore::Note* note = manager != nullptr && !noteId.Get().IsNull()
                                ? manager->GetNoteRepository()->Find(noteId.Get())
                                : nullptr;
  if (note == nullptr) return;
  const QString url = NoteFacade(note, manager).GetUrl();
  // A file the preview can show opens there; anything else goes to the link opener.
  if ((IsBlank(url) || !LooksLikeWebAddress(url)) && IsInternallyViewableFile(FileUrlToPath(url))) {
    ExecuteAndTrackCommand(CommandIds::View::OpenUrlInplace, &none);
    return;
  }
  OpenLinkTarget(*this, url, GetLauncher());
}

bool TViewFrame::StorePopupAttachment() {
  NoteList* list = view_->GetActiveNoteList();
  WindowPopupVars* vars = windowPopups_ != nullptr ? windowPopups_->GetPopupVars() : nullptr;
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (list == nullptr || vars == nullptr || manager == nullptr || !list->IsSingleNoteSelected())
    return false;
  const AutoUuid noteId = GetCurrentNoteId();
  KestrinCore::Note* note =
      noteId.Get().IsNull() ? nullptr : manager->GetNoteRepository()->Find(noteId.Get());
  const NoteFacade facade(note, manager);
  KestrinCore::Resource* resource = note != nullptr && facade.HasExternalContent()
                                        ? facade.GetExternalContentResource()
                                        : nullptr;
  vars->SetAttachmentId(resource != nullptr ? resource->GetId() : *GetNullUuid());
  return true;
}

void TViewFrame::PerspectivesListContextPopup(const QPoint& point) {
  QWidget* form = GetParentForm();
  if (form == nullptr) return;
  const QPoint global = perspectivesList_->viewport()->mapToGlobal(point);
  QListWidgetItem* item = perspectivesList_->itemAt(point);
  WindowPopupVars* vars = windowPopups_ != nullptr ? windowPopups_->GetPopupVars() : nullptr;
  const bool onPerspective = item != nullptr && perspectivesView_ != nullptr && vars != nullptr;
  if (onPerspective) vars->SetPerspectiveId(perspectivesView_->ItemId(item));
  const QString name = onPerspective ? QStringLiteral("PerspectivePopupMenu")
                                     : QStringLiteral("NewPerspectivePopupMenu");
  if (QMenu* menu = form->findChild<QMenu*>(name)) menu->popup(global);
}

void TViewFrame::HidePane() {
  defaultAttachmentPanel_->hide();
  editorSplitter_->handle(1)->hide();
}

void TViewFrame::ApplyTheme() {}

void TViewFrame::ShowAttachmentMenu(const QString& fileName) {
  attachmentMenu_->setText(fileName.size() <= kAttachmentMenuCaptionLength
                               ? fileName
                               : TruncateText(fileName, kAttachmentMenuCaptionLength - 2));
  attachmentMenu_->setToolTip(fileName);
  attachmentMenuItem_->setVisible(true);
  browserMenuItem_->setVisible(false);
}

void TViewFrame::ShowBrowserMenu() {
  attachmentMenuItem_->setVisible(false);
  browserMenuItem_->setVisible(true);
}

void TViewFrame::SetContent(const DefaultAttachmentPaneDisplayData& data, const QPixmap& picture) {
  documentImage_->setPixmap(picture);
  documentImage_->setToolTip(data.pictureHint);
  documentImage_->show();
  documentNameLabel_->setText(data.documentName);
  documentNameLabel_->setVisible(data.documentNameVisible);
  documentNameLabel_->setToolTip(data.documentNameHint);
  activateLinkLabel_->setText(data.linkCaption);
  activateLinkLabel_->setVisible(data.linkLabelVisible);
  editAttachmentLabel_->setVisible(data.editLabelVisible);
  setDefaultAttachmentLabel_->setVisible(data.attachFileLabelVisible);
  setDefaultAttachmentLinkLabel_->setVisible(data.linkFileLabelVisible);
  saveAttachmentCopyLabel_->setVisible(data.saveCopyLabelVisible);
  deleteAttachmentLabel_->setVisible(data.deleteLabelVisible);
}

// --- ViewFrameCore ---

void TViewFrame::SetVisible(bool visible) { setVisible(visible); }

void TViewFrame::ReapplyListMode() { ActivateList(GetActiveListKind()); }

const KestrinCore::Uuid& TViewFrame::GetSectionId() const { return view_->GetSectionId(); }

QWidget* TViewFrame::GetParentForm() {
  if (windowViews_ != nullptr && windowViews_->GetForm() != nullptr) return windowViews_->GetForm();
  return window();
}

void TViewFrame::PostRequest(FrameRequest request, std::vector<AutoUuid> noteIds) {
  if (request == FrameRequest::ReloadNoteList) return PostFrameMessage(this, kMsgReloadNoteList);
  if (request == FrameRequest::FocusNote) {
    if (noteIds.empty()) return;
    return PostFrameMessage(this, kMsgFocusNote,
                            std::make_unique<NoteIdPayload>(noteIds.front().Get()));
  }
  auto payload = std::make_unique<NoteIdsPayload>();
  payload->noteIds = std::move(noteIds);
  PostFrameMessage(this, kMsgSelectNotes, std::move(payload));
}

void TViewFrame::NotifySkippedNotes(const QString& message) {
  if (services_ != nullptr && services_->messages) {
    services_->messages(message);
  } else {
    ShowSkippedNotesDialog(message);
  }
}

CoreSession* TViewFrame::GetCoreSession() {
  try {
    return view_->GetCoreSession();
  } catch (const NotFoundException&) {
    return nullptr;
  }
}

// Long imports show their count on the window's status bar and stop at Esc.
std::unique_ptr<CancelableProgressIndicator> TViewFrame::NewImportProgress() {
  return NewDefaultCancelableProgressIndicator();
}

KestrinCore::EntityManager* TViewFrame::GetEntityManager() {
  CoreSession* session = GetCoreSession();
  return session != nullptr ? session->GetEntityManager() : nullptr;
}

bool TViewFrame::CheckNotebookConnection() {
  CoreSession* session = GetCoreSession();
  return session == nullptr || AskRetryNotebookConnection(*session) == 1;
}

void TViewFrame::RebuildOutlineTree() { RebuildOutlineTreeCollapsed(*this); }

void TViewFrame::RebuildNoteList(KestrinCore::Perspective& perspective, bool keepSelection) {
  if (keepSelection) {
    RebuildFilteredListKeepingSelection(*this, &perspective);
  } else {
    RebuildFilteredListFromViewSession(*this, &perspective);
  }
}

void TViewFrame::RebuildForPerspective(KestrinCore::Perspective& perspective) {
  if (perspective.GetType() != KestrinCore::PerspectiveType::Tree) {
    RebuildNoteList(perspective, false);
    ActivateList(NoteListKind::kFlatList);
  } else {
    RebuildOutlineTree();
    ActivateList(NoteListKind::kOutline);
  }
}

void TViewFrame::SelectFocusedNoteWhenNoneSelected() {
  TreeList* tree = GetActiveTreeList();
  TreeListNode* focused = tree != nullptr ? tree->GetFocusedNode() : nullptr;
  if (focused == nullptr || tree->GetSelectionCount() != 0 || !IsNoteNode(focused)) return;
  // Reported as a selection by the user is; the note is shown as one chosen with the keys.
  focused->SetSelected(true);
}

void TViewFrame::FocusNoteTextOnceLoaded() {
  // A menu the person opened meanwhile keeps the keys: taking the focus would close it.
  if (!isVisible() || QApplication::activePopupWidget() != nullptr) return;
  FocusNoteEditor();
}

void TViewFrame::SetLoadedNoteId(const KestrinCore::Uuid& id) {
  if (loadedNoteId_ == id) return;
  previousLoadedNoteId_ = loadedNoteId_;
  loadedNoteId_ = id;
}

void TViewFrame::MakeNodeVisible(TreeListNode* node) {
  TreeListView* v = node != nullptr ? node->GetTreeList()->GetView() : nullptr;
  if (v == nullptr) return;
  v->MakeVisible(node);
  // The rows open above the node are open for the person, who sees them so, whoever opened them:
  // the list itself as the node became current inside an update (a new child's parent), or this
  // call. Kept, so that a rebuild (Undo, Redo) shows them as they were left.
  const NoteListKind kind = node->GetTreeList() == GetTreeList(NoteListKind::kFlatList)
                                ? NoteListKind::kFlatList
                                : NoteListKind::kOutline;
  for (const TreeListNode* row = node->GetParent(); row != nullptr && !row->IsRoot();
       row = row->GetParent())
    if (row->IsExpanded()) StoreExpandedState(kind, row, true);
}

void TViewFrame::PostScrollBranchIntoView(TreeListNode* node) {
  if (node != nullptr)
    PostFrameMessage(this, kMsgScrollBranchIntoView, std::make_unique<NodePayload>(node));
}

void TViewFrame::PostFocusNote(const KestrinCore::Uuid& noteId) {
  PostRequest(FrameRequest::FocusNote, {AutoUuid(noteId)});
}

namespace {

bool IsShownWithAncestors(const TreeListNode* node) {
  for (; node != nullptr && !node->IsRoot(); node = node->GetParent())
    if (!node->IsVisible()) return false;
  return true;
}

}  // namespace

void TViewFrame::ScrollBranchIntoView(const void* row) {
  // The row may have gone with a rebuild since the message was posted: only a row still found
  // in one of the lists is touched.
  for (TreeList* tree : {treeModel_.get(), filteredModel_.get()}) {
    TreeListNode* node = tree != nullptr ? tree->GetFirstNode() : nullptr;
    while (node != nullptr && node != row) node = node->GetNext();
    if (node == nullptr) continue;
    TreeListNode* last = node;
    while (last->IsExpanded() && last->HasChildren()) last = last->GetLastChild();
    for (TreeListNode* shown : {last, node})
      if (IsShownWithAncestors(shown)) MakeNodeVisible(shown);
    return;
  }
}

TreeListNode* TViewFrame::GetTopVisibleNode(TreeList* tree) {
  TreeListView* v = tree != nullptr ? tree->GetView() : nullptr;
  return v != nullptr ? tree->NodeFromIndex(v->indexAt(QPoint(2, 2))) : nullptr;
}

bool TViewFrame::IsNoteEditorFocused() { return Contains(noteEditor_, CommandFocusWidget()); }
bool TViewFrame::IsOutlineTreeFocused() { return Contains(treeEditor_, CommandFocusWidget()); }
bool TViewFrame::IsFlatListFocused() { return Contains(filteredList_, CommandFocusWidget()); }

TreeList* TViewFrame::GetTreeList(NoteListKind kind) {
  return kind == NoteListKind::kFlatList ? filteredModel_.get() : treeModel_.get();
}

TreeList* TViewFrame::GetActiveTreeList() { return GetTreeList(GetActiveListKind()); }

NoteListKind TViewFrame::GetActiveListKind() {
  return filteredList_->isHidden() ? NoteListKind::kOutline : NoteListKind::kFlatList;
}

void TViewFrame::ActivateList(NoteListKind kind) {
  WindowSession* session = windowViews_ != nullptr ? windowViews_->GetWindowSession() : nullptr;
  const bool editorMode = session != nullptr && session->IsEditorModeEnabled();
  QWidget* form = GetParentForm();
  const bool formVisible = form != nullptr && form->isVisible();
  TreeListView* wanted = kind == NoteListKind::kFlatList ? filteredList_ : treeEditor_;
  if (kind == GetActiveListKind() && isVisible() && formVisible && !editorMode) {
    wanted->setFocus();
    return;
  }
  if (kind == NoteListKind::kFlatList) {
    filteredList_->show();
    treeEditor_->hide();
  } else {
    treeEditor_->show();
    filteredList_->hide();
    OnListSelectionChanged(NoteListKind::kFlatList);
  }
  if (!isVisible()) return;
  if (wanted->isVisible() && !editorMode) wanted->setFocus();
  if (!QCoreApplication::closingDown()) OnListSelectionChanged(NoteListKind::kOutline);
}

// --- Pane state and sizes ---

int TViewFrame::LeftMeasure() {
  if (leftPane_->isHidden()) return 0;
  const QList<int> sizes = splitter_->sizes();
  return sizes.isEmpty() ? 0 : sizes.at(0);
}

int TViewFrame::RightMeasure() {
  const QList<int> sizes = splitter_->sizes();
  return sizes.size() < 2 ? 0 : sizes.at(1);
}

int TViewFrame::AvailableSize() {
  const int client = GetLayout() == kNoteListOnTop ? height() : width();
  return client - splitter_->handleWidth();
}

void TViewFrame::SetLeftMeasure(int pixels) {
  // A pane of one pixel or less is collapsed: the splitter keeps no smaller visible size.
  const int total = std::max(AvailableSize(), pixels);
  const int left = pixels <= 1 ? 0 : pixels;
  splitter_->setSizes({left, std::max(0, total - left)});
}

int TViewFrame::PerspectivesWidth() {
  return GetLayout() == kNoteListOnLeft && !perspectivesPanel_->isHidden()
             ? perspectivesPanel_->width()
             : 0;
}

int TViewFrame::NoteListSize() { return LeftMeasure() - PerspectivesWidth(); }

ViewFrameCore::Room TViewFrame::GetRoom() {
  Room room;
  if (GetLayout() != kNoteListOnLeft || leftPane_->isHidden() || listAlone_) return room;
  // A splitter squeezed by the window collapses the editor: it has no room then, not its width.
  room.editor = RightMeasure() <= 1 ? 0 : rightPane_->width();
  room.perspectives = PerspectivesWidth();
  room.perspectivesMinimum =
      room.perspectives > 0
          ? std::min(room.perspectives, perspectivesPanel_->minimumSizeHint().width())
          : 0;
  room.noteList = NoteListSize();
  room.noteListMinimum =
      std::min(room.noteList, ScaleFactor(GetScaleFactor()).Apply(kNoteListMinimumWidth));
  ViewSession* session = view_->GetViewSession();
  room.fresh =
      session == nullptr || session->GetNoteListWidth() == ViewSession::kDefaultNoteListWidth;
  const ScaleFactor scale(GetScaleFactor());
  if (room.fresh) {
    // A title of this many characters shows whole, past the rows' indentation and pictures.
    constexpr int kWholeTitleCharacters = 40;
    const int title =
        treeEditor_ != nullptr
            ? treeEditor_->fontMetrics().horizontalAdvance(QString(kWholeTitleCharacters, u'x')) +
                  2 * treeEditor_->indentation()
            : 0;
    room.noteListWanted = std::min(scale.Apply(kDefaultNoteListSize), title);
  } else {
    room.noteListWanted = scale.Apply(session->GetNoteListWidth());
  }
  room.noteListWanted = std::max(room.noteListWanted, room.noteListMinimum);
  return room;
}

void TViewFrame::SetRoom(int noteList, int perspectives) {
  if (GetLayout() != kNoteListOnLeft || leftPane_->isHidden()) return;
  if (PerspectivesWidth() > 0 && perspectives < perspectivesPanel_->width())
    perspectivesPanel_->setMaximumWidth(
        std::max(perspectives, perspectivesPanel_->minimumSizeHint().width()));
  const int perspectivesNow =
      PerspectivesWidth() > 0 ? std::min(perspectives, perspectivesPanel_->width()) : 0;
  SetLeftMeasure(noteList + perspectivesNow);
}

void TViewFrame::ApplyNoteListSize(int pixels) { SetLeftMeasure(pixels + PerspectivesWidth()); }

int TViewFrame::GetPaneState() {
  if (RightMeasure() <= 1) return 0;
  if (LeftMeasure() > 1) return 2;
  return 1;
}

void TViewFrame::SetPaneState(int state) {
  ViewSession* session = view_->GetViewSession();
  if (session == nullptr) return;
  const ScaleFactor scale(GetScaleFactor());
  auto save = [&] { session->SetNoteListWidth(scale.Revert(NoteListSize())); };
  if (session->GetNoteListWidth() == 0) save();
  const int available = AvailableSize();
  switch (state) {
    case 0:
    case 1:
      // The list alone is the person's choice: the window gives the editor no room back.
      listAlone_ = state == 0;
      if (LeftMeasure() > 1 && LeftMeasure() != available) save();
      SetLeftMeasure(state == 0 ? available : 1);
      if (state == 0) {
        if (TreeListView* list =
                GetActiveListKind() == NoteListKind::kFlatList ? filteredList_ : treeEditor_)
          list->setFocus();
      } else if (view_->GetActiveNoteList() != nullptr &&
                 view_->GetActiveNoteList()->IsSingleNoteSelected()) {
        FocusNoteEditor();
      }
      break;
    case 2: {
      listAlone_ = false;
      const int saved = scale.Apply(session->GetNoteListWidth());
      if (GetLayout() == kNoteListOnLeft && saved == 0) break;
      // The splitter would squeeze a size that does not fit; half the frame is what fits.
      if (available < saved + PerspectivesWidth()) {
        const int client = GetLayout() == kNoteListOnTop ? height() : width();
        SetLeftMeasure(client / 2);
        save();
      } else {
        ApplyNoteListSize(saved);
      }
      break;
    }
    default:
      break;
  }
}

double TViewFrame::GetScaleFactor() {
  QWidget* form = GetParentForm();
  return GetWidgetScaleFactor(form != nullptr ? form : this).Ratio();
}

int TViewFrame::GetWindowId() { return windowViews_ != nullptr ? windowViews_->GetWindowId() : 0; }

AutoUuid TViewFrame::GetCurrentNoteId() {
  NoteList* list = view_->GetActiveNoteList();
  if (list == nullptr)
    list =
        GetActiveListKind() == NoteListKind::kFlatList ? GetFlatNoteList() : GetOutlineNoteList();
  return list != nullptr ? AutoUuid(list->GetSelectedNoteId()) : AutoUuid();
}

bool TViewFrame::HasCurrentNote() {
  KestrinCore::EntityManager* manager = GetEntityManager();
  const AutoUuid id = GetCurrentNoteId();
  return manager != nullptr && !id.Get().IsNull() &&
         manager->GetNoteRepository()->Find(id.Get()) != nullptr;
}

bool TViewFrame::IsWebAddress(const QString& address) {
  return webAddress_.compare(address, Qt::CaseInsensitive) == 0;
}

bool TViewFrame::IsTagEditorVisible() {
  return noteTagsView_ != nullptr && noteTagsView_->IsVisible();
}

bool TViewFrame::IsTagEditorFocused() { return Contains(tagEditor_, CommandFocusWidget()); }

void TViewFrame::ShowTagEditor() {
  if (tagEditor_ == nullptr || !IsTagEditorVisible()) return;
  // The strip sits on the editor side, which a note list filling the frame hides.
  if (GetPaneState() == 0) SetPaneState(2);
  tagEditor_->ShowEditor();
}

bool TViewFrame::IsTextPreviewerFocused() {
  return IsTextPreviewerShown() && Contains(textPreviewer_, CommandFocusWidget());
}

// --- Note list handlers ---

bool TViewFrame::IsListKindVisible(NoteListKind kind) {
  return kind == NoteListKind::kFlatList ? !filteredList_->isHidden() : !treeEditor_->isHidden();
}

void TViewFrame::OnListSelectionChanged(NoteListKind kind) {
  if (!IsListKindVisible(kind)) return;
  if (!IsDraggingNotes()) ScheduleShowNoteText(ShowNoteTextModeFor(kind));
  RaiseSelectionChanged();
}

void TViewFrame::OnListFocusedNodeChanged(NoteListKind kind) {
  TreeList* model = GetTreeList(kind);
  const bool active = model == GetActiveTreeList();
  if (active && !IsAppUpdating() && model->GetSelectionCount() == 1)
    if (ViewSession* session = view_->GetViewSession()) {
      TreeListNode* selected = model->GetSelection(0);
      session->SetActiveNoteId(IsNoteNode(selected) ? *GetNodeNoteId(selected) : *GetNullUuid());
    }
  // What the note last focused in this list left in the temporary folder goes once the focus
  // leaves it.
  TreeListNode* focusedNode = model->GetFocusedNode();
  const bool isNote = focusedNode != nullptr && (active || ContainsNode(*model, focusedNode)) &&
                      IsNoteNode(focusedNode);
  const AutoUuid focused = isNote ? AutoUuid(*GetNodeNoteId(focusedNode)) : AutoUuid();
  AutoUuid& lastFocused =
      kind == NoteListKind::kFlatList ? filteredLastFocusedNoteId_ : treeLastFocusedNoteId_;
  if (!(lastFocused == focused)) {
    CleanUpFocusedNoteFiles(lastFocused.Get());
    lastFocused = focused;
  }
  if (IsDraggingNotes()) return;
  ScheduleShowNoteText(ShowNoteTextModeFor(kind));
}

void TViewFrame::CleanUpFocusedNoteFiles(const KestrinCore::Uuid& noteId) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (noteId.IsNull() || manager == nullptr) return;
  // Called as the list's focus moves, also from the end of a list update: a file that cannot be
  // read for now leaves the files for the next move rather than failing the update.
  try {
    const NoteFacade note = NoteFacade::FromNoteId(*manager, noteId);
    if (note.GetNote() != nullptr) DeleteNoteTempFiles(note);
  } catch (const KestrinCore::DatabaseException&) {
    LogCurrentException("Removing a note's temporary files", __FILE__, __LINE__);
  }
}

bool TViewFrame::IsDraggingNotes() const {
  return shared_ != nullptr && shared_->IsDraggingNotes();
}

void TViewFrame::SetDraggingNotes(bool dragging) {
  if (shared_ != nullptr) shared_->SetDraggingNotes(dragging);
}

bool TViewFrame::CanSelectNode(NoteListKind kind, const TreeListNode* node) {
  // A multi-selection keeps to the siblings of the rows already selected.
  TreeList* model = GetTreeList(kind);
  if (node == nullptr || model->GetSelectionCount() == 0) return true;
  const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
  if (!(modifiers & (Qt::ControlModifier | Qt::ShiftModifier))) return true;
  for (int i = 0; i < model->GetSelectionCount(); ++i) {
    const TreeListNode* selected = model->GetSelection(i);
    if (selected != node && selected->GetParent() != node->GetParent()) return false;
  }
  return true;
}

void TViewFrame::RaiseSelectionChanged() {
  if (windowViews_ == nullptr) return;
  if (ViewEventDispatcher* events = windowViews_->GetViewEventDispatcher()) {
    ViewEventArgs args(view_);
    events->Dispatch(view_, &ViewEventListener::OnNoteSelectionChanged, args);
  }
}

void TViewFrame::RaiseNoteCountChanged() {
  if (windowViews_ == nullptr) return;
  NoteList* list =
      GetActiveListKind() == NoteListKind::kFlatList ? GetFlatNoteList() : GetOutlineNoteList();
  if (list == nullptr) return;
  if (ViewEventDispatcher* events = windowViews_->GetViewEventDispatcher()) {
    NoteListNoteCountChangedArgsImpl args(view_, list->GetNoteCount(), list->GetVisibleNoteCount());
    events->Dispatch(view_, &ViewEventListener::OnNoteCountChanged, args);
  }
}

std::shared_ptr<void> TViewFrame::HoldNoteCount() {
  ++noteCountHolds_;
  return std::shared_ptr<void>(nullptr, [frame = QPointer<TViewFrame>(this)](void*) {
    if (frame.isNull() || --frame->noteCountHolds_ > 0 || !frame->noteCountHeldBack_) return;
    frame->noteCountHeldBack_ = false;
    frame->NoteListChanged(frame->GetActiveListKind());
  });
}

void TViewFrame::NoteListChanged(NoteListKind kind) {
  if (kind != GetActiveListKind() || noteCountPending_) return;
  if (noteCountHolds_ > 0) {
    noteCountHeldBack_ = true;
    return;
  }
  noteCountPending_ = true;
  // A timer, not a queued call: a rebuild's paints and the selection queued after it are
  // painted before the count walks the rows read so far.
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, this, [this, timer] {
    timer->deleteLater();
    noteCountPending_ = false;
    RaiseNoteCountChanged();
  });
  timer->start();
}
}  // namespace Kestrin
