// The view frame's two note lists as panes: the pane views and presenters of CreatePanes' steps
// 9 and 10, and the handlers the tree-list controls ask while they paint and edit (cell values,
// images, row heights, cell looks, in-place editing, the expanded state).
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMetaProperty>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>

#include "api/exceptions.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "base/command.h"
#include "base/command_ids.h"
#include "base/fixed_names.h"
#include "base/formatting.h"
#include "base/string_utils.h"
#include "commands/command_routing.h"
#include "commands/shared_main_core.h"
#include "commands/window_view_host.h"
#include "forms/view_frame.h"
#include "forms/view_frame_placement.h"
#include "interop/color_utils.h"
#include "interop/core_links.h"
#include "panes/attribute_ui_builders.h"
#include "panes/filtered_list_builder.h"
#include "panes/note_list_appearance.h"
#include "panes/note_list_columns.h"
#include "panes/note_list_pane_presenter.h"
#include "panes/note_list_pane_view.h"
#include "panes/tree_builder.h"
#include "panes/tree_list_utilities.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/navigation_history.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_list_impl.h"
#include "sessions/note_tree_rows.h"
#include "sessions/note_value_texts.h"
#include "sessions/notebook_session.h"
#include "sessions/notes_selection.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "widgets/app_update.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"

namespace Kestrin {

namespace {

constexpr int kDefaultNoteRowHeight = 18;
// Notes a non-empty quick filter does not accept are drawn in this grey.
const QColor kFilteredOutTextColor(192, 192, 192);
// The background of a selected cell other than the focused one while the list has no focus.
const QColor kUnfocusedSelectionColor(227, 227, 227);

QColor ContentColor() {
  if (SharedResources != nullptr && !SharedResources->NoteListContentStyle.color.IsNone()) {
    const QColor color = SharedResources->NoteListContentStyle.color.ToQColor();
    if (color.isValid()) return color;
  }
  return QGuiApplication::palette().color(QPalette::Base);
}

const KestrinCore::CharacterFormatting* TreePaneFormatting() {
  const Options* options = GetOptions();
  return options != nullptr ? &options->GetTreePaneFormatting() : nullptr;
}

bool HasNoValue(const NoteFacade& note, const AttributeFacade& attribute) {
  return !note.ContainsValue(attribute.GetId());
}

// The frame's mouse presses in a list, for the expand button's Ctrl-click.
class MouseDownRecorder final : public QObject {
 public:
  MouseDownRecorder(QObject* parent, QPoint* point, Qt::KeyboardModifiers* modifiers)
      : QObject(parent), point_(point), modifiers_(modifiers) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      *point_ = mouse->position().toPoint();
      *modifiers_ = mouse->modifiers();
    }
    return false;
  }

 private:
  QPoint* point_;
  Qt::KeyboardModifiers* modifiers_;
};

}  // namespace

// The value a note cell shows, by the first rule that fits its attribute; empty for rows that
// carry no note and for Tree Position, which the list numbers itself.
QString GetNoteCellValueText(KestrinCore::EntityManager& manager, const TreeListColumn* column,
                             const TreeListNode* node) {
  if (column == nullptr || node == nullptr || !IsNoteNode(node)) return QString();
  KestrinCore::Attribute* found = GetColumnAttribute(column, manager);
  if (found == nullptr) return QString();
  KestrinCore::Note* stored = manager.GetNoteRepository()->Find(*GetNodeNoteId(node));
  if (stored == nullptr) return QString();
  const NoteFacade note(stored, &manager);
  const AttributeFacade attribute(found);
  if (attribute.IsAttachments()) return GetAttachmentNamesText(note);
  if (attribute.IsForm()) return NoteValueToVariant(note, attribute).ToText();
  if (attribute.IsIsLocked()) return FormatAttributeValueText(note, attribute);
  if (attribute.IsTags()) return note.GetTagsText();
  if (!attribute.IsVirtual()) {
    const KestrinCore::Uuid& id = attribute.GetId();
    if (attribute.IsBooleanValued())
      return HasNoValue(note, attribute) ? QString() : QString::number(note.GetBoolean(id) ? 1 : 0);
    if (attribute.IsDateTimeValued())
      return HasNoValue(note, attribute) ? QString()
                                         : FormatDateTimeByKind(attribute.GetDateTimeFormat(),
                                                                GetNoteDateValue(note, attribute));
    if (attribute.IsDurationValued())
      return HasNoValue(note, attribute) ? QString() : note.GetDurationText(id);
    if (attribute.IsLocationValued())
      return HasNoValue(note, attribute) ? QString() : FormatNoteValueText(note, attribute);
    // The locale's own form, which the presenter reads back to round.
    if (attribute.IsNumberValued())
      return HasNoValue(note, attribute) ? QString()
                                         : QLocale().toString(note.GetNumber(id), 'g', 15);
    if (attribute.IsMultiSelectList()) return GetNoteTextCollection(note, attribute);
    if (attribute.IsTextValued()) return note.GetText(id);
  }
  if (attribute.IsTreePosition()) return QString();
  return FormatAttributeValueText(note, attribute);
}

// --- Steps 9 and 10 of CreatePanes ---

void TViewFrame::CreateNoteListPanes(CoreSession* session, double scale) {
  // A frame whose notebook is gone shows nothing to present.
  if (session == nullptr) return;
  const TSharedResources* shared = SharedResources;
  EventDispatcher<WorkspaceEventListener>* workspace =
      shared_ != nullptr ? shared_->GetWorkspaceEventDispatcher() : nullptr;
  for (NoteListKind kind : kNoteListKinds) {
    std::unique_ptr<NoteListPaneViewImpl>& pane =
        kind == NoteListKind::kFlatList ? filteredPaneView_ : treePaneView_;
    std::unique_ptr<NoteListPanePresenter>& presenter =
        kind == NoteListKind::kFlatList ? filteredPanePresenter_ : treePanePresenter_;
    pane = CreateNoteListPaneView(GetTreeList(kind), leftPane_,
                                  shared != nullptr ? &shared->TreeEditorImages : nullptr,
                                  shared != nullptr ? &shared->TreeFieldImages : nullptr,
                                  shared != nullptr ? &shared->TreeSortImages : nullptr, scale);
    pane->SetCellTextSource([this](const TreeListNode* node, const TreeListColumn* column) {
      return GetNoteCellText(node, column);
    });
    NoteList* list = kind == NoteListKind::kFlatList ? GetFlatNoteList() : GetOutlineNoteList();
    presenter = std::make_unique<NoteListPanePresenter>(pane.get(), view_, list, session,
                                                        session->GetNotebookSession(), workspace,
                                                        GetParentForm());
    InstallNoteListHandlers(kind);
  }
}

NoteListPaneViewImpl* TViewFrame::GetNoteListPaneView(NoteListKind kind) {
  return kind == NoteListKind::kFlatList ? filteredPaneView_.get() : treePaneView_.get();
}

NoteListPanePresenter* TViewFrame::GetNoteListPanePresenter(NoteListKind kind) {
  return kind == NoteListKind::kFlatList ? filteredPanePresenter_.get() : treePanePresenter_.get();
}

void TViewFrame::ApplyPendingRebuild() {
  if (NoteListPanePresenter* presenter = GetNoteListPanePresenter(GetActiveListKind()))
    presenter->RunPendingRebuild();
}

void TViewFrame::SaveColumnLayout() {
  if (NoteListPanePresenter* presenter = GetNoteListPanePresenter(GetActiveListKind()))
    presenter->SaveColumnLayout();
}

void TViewFrame::InstallNoteListHandlers(NoteListKind kind) {
  TreeList* tree = GetTreeList(kind);
  if (QClipboard* clipboard = QGuiApplication::clipboard();
      clipboard != nullptr && kind == NoteListKind::kOutline) {
    // A cut or a paste elsewhere changes which rows show dimmed images.
    QObject::connect(clipboard, &QClipboard::dataChanged, this, [this] {
      cutNotesKnown_ = false;
      for (TreeListView* list : {treeEditor_, filteredList_}) list->viewport()->update();
    });
  }
  tree->SetImageCallback([this](const TreeListNode* node) { return GetNoteNodeImage(node); });
  tree->SetOverlayCallback([this](const TreeListNode* node) { return GetNoteNodeOverlay(node); });
  tree->SetHeightCallback(
      [this, kind](const TreeListNode* node) { return GetNoteNodeHeight(kind, node); });
  tree->SetCellStyleCallback(
      [this, kind](const TreeListNode* node, const TreeListColumn* column,
                   TreeList::CellStyle& style) { PrepareNoteCell(kind, node, column, style); });
  tree->SetCanEditCallback(
      [this](TreeListNode* node, TreeListColumn* column) { return CanEditNoteCell(node, column); });
  tree->SetEditedCallback([this](TreeListNode*, TreeListColumn* column, const QVariant& value) {
    StoreCellValue(column, value);
  });
  tree->SetEditorOpenedCallback(
      [this](TreeListNode* node, TreeListColumn* column, QWidget* editor) {
        NoteListInitEditValue(node, column, editor);
      });
  tree->SetExpandedChangedCallback(
      [this, kind](TreeListNode* node) { OnNoteNodeExpandedChanged(kind, node); });
  // A filter, a rebuild or an update bracket ends in a reset; single rows come and go.
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    QObject::connect(tree, signal, this, [this, kind] { NoteListChanged(kind); });
  QObject::connect(tree, &QAbstractItemModel::modelReset, this,
                   [this, kind] { NoteListChanged(kind); });
  ApplyNoteListColors();
  if (TreeListView* list = tree->GetView()) {
    // The columns fill the list's width: the last shown one takes what the others leave; the
    // titles alone grow past it to the widest row shown.
    list->header()->setStretchLastSection(true);
    list->SetFirstColumnFitsRows(true);
    list->viewport()->installEventFilter(
        new MouseDownRecorder(list, &noteListMouseDownPoint_, &noteListMouseDownModifiers_));
    list->setMouseTracking(true);
  }
  InstallNoteListInput(kind);
}

void TViewFrame::ApplyNoteListColors() {
  // Indents and the space below the rows take the notes' background.
  const QColor content = ContentColor();
  for (TreeListView* list : {treeEditor_, filteredList_}) {
    if (list == nullptr) continue;
    // The viewport too: a theme's style sheet leaves it a palette of its own.
    for (QWidget* widget : {static_cast<QWidget*>(list), list->viewport()}) {
      QPalette palette = widget->palette();
      palette.setColor(QPalette::Base, content);
      widget->setPalette(palette);
    }
    list->viewport()->update();
  }
}

void TViewFrame::RemoveNoteListHandlers() {
  for (TreeList* tree : {treeModel_.get(), filteredModel_.get()}) {
    if (tree == nullptr) continue;
    tree->SetImageCallback({});
    tree->SetOverlayCallback({});
    tree->SetHeightCallback({});
    tree->SetCellStyleCallback({});
    tree->SetCanEditCallback({});
    tree->SetEditorOpenedCallback({});
    tree->SetExpandedChangedCallback({});
  }
}

bool TViewFrame::IsNoteListOutline() {
  KestrinCore::Perspective* perspective = view_->GetActivePerspective();
  return perspective != nullptr && perspective->GetType() == KestrinCore::PerspectiveType::Tree;
}

// --- What the controls ask while they paint ---

QString TViewFrame::GetNoteCellText(const TreeListNode* node, const TreeListColumn* column) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  return manager != nullptr ? GetNoteCellValueText(*manager, column, node) : QString();
}

int TViewFrame::GetNoteNodeImage(const TreeListNode* node) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || node == nullptr || !IsNoteNode(node)) return 0;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, *GetNodeNoteId(node));
  if (note.GetNote() == nullptr) return 0;
  if (view_->IsTemplatesSection()) return StateToImageIndex(note.GetIcon());
  return GetNoteTypeImageIndex(note);
}

int TViewFrame::GetNoteNodeOverlay(const TreeListNode* node) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || node == nullptr || !IsNoteNode(node) || view_->IsTemplatesSection())
    return kNoOverlay;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, *GetNodeNoteId(node));
  return note.GetNote() != nullptr ? GetNoteImageIndex(note, 0) : kNoOverlay;
}

int TViewFrame::GetNoteNodeHeight(NoteListKind kind, const TreeListNode* node) {
  const double scale = GetScaleFactor();
  const int defaultHeight = static_cast<int>(std::lround(kDefaultNoteRowHeight * scale));
  KestrinCore::EntityManager* manager = GetEntityManager();
  TreeList* tree = GetTreeList(kind);
  TreeListColumn* title = FindColumnForSystemAttribute(*tree, SystemAttributeIndex::kTitle);
  if (manager == nullptr || title == nullptr || node == nullptr || !IsNoteNode(node))
    return defaultHeight;
  const KestrinCore::Section* section =
      manager->GetSectionRepository()->Find(view_->GetSectionId());
  const NoteFacade note = NoteFacade::FromNoteId(*manager, *GetNodeNoteId(node));
  const KestrinCore::CharacterFormatting* treePane = TreePaneFormatting();
  if (section == nullptr || note.GetNote() == nullptr || treePane == nullptr) return defaultHeight;
  QFont font;
  ApplyNoteFont(font, nullptr, *manager, note, IsNoteListOutline(), scale, *treePane);
  TreeListView* list = tree->GetView();
  const int indent =
      list != nullptr ? list->indentation() * (node->GetLevel() + (list->rootIsDecorated() ? 1 : 0))
                      : 0;
  const int imageWidth = tree->HasImages() ? tree->GetImageSize() : 0;
  return GetNoteRowHeight(title->GetWidth(), indent + imageWidth, note.GetTitle(), font,
                          section->GetMultilineNoteTitles(), tree->HasHorizontalGridLines(), scale,
                          defaultHeight);
}

void TViewFrame::PrepareNoteCell(NoteListKind kind, const TreeListNode* node,
                                 const TreeListColumn* column, TreeList::CellStyle& style) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (node == nullptr || column == nullptr || manager == nullptr) return;
  const QColor content = ContentColor();
  // Group rows of a grouped list: bold, on the notes' background.
  if (!IsNoteNode(node)) {
    if (column->GetItemIndex() != 0) return;
    if (!style.selected) style.backgroundColor = content;
    style.font.setBold(true);
    style.textColor =
        LegibleTextColor(
            GetSkinPanelTextColor(),
            Color::FromQColor(style.selected ? QGuiApplication::palette().color(QPalette::Highlight)
                                             : content))
            .ToQColor();
    return;
  }
  const KestrinCore::Uuid& noteId = *GetNodeNoteId(node);
  const NoteFacade note = NoteFacade::FromNoteId(*manager, noteId);
  const KestrinCore::CharacterFormatting* treePane = TreePaneFormatting();
  if (note.GetNote() == nullptr || treePane == nullptr) return;
  TreeList* tree = GetTreeList(kind);
  // Cut notes of this notebook show their images greyed until they are pasted.
  if (column->GetItemIndex() == 0) {
    style.imagesDimmed = IsCutNote(noteId);
    // Beside a wrapped title the image stays by its first line.
    style.imagesAtTop = true;
  }
  // The note's formatting rules are matched once a cell: the font and the background read it.
  const bool keepSize = IsNoteListOutline();
  CharacterFormattingPtr formatting;
  try {
    formatting = GetNoteCharacterFormatting(*manager, note.GetNote(), keepSize);
  } catch (const KestrinCore::DatabaseException&) {
    // A file that cannot be read for now paints its rows without their rules: a failure told
    // from a paint would come back with every repaint, the one after its message box included.
    formatting = GetNoteCharacterFormatting(*manager, nullptr, keepSize);
  }
  QColor formattingColor;
  ApplyNoteFont(style.font, &formattingColor, *formatting, keepSize, GetScaleFactor(), *treePane);
  QColor text =
      formattingColor.isValid() ? formattingColor : GetTreePaneTextColor(*treePane).ToQColor();
  ViewSession* session = view_->GetViewSession();
  const bool filteredOut = session != nullptr && !session->GetFilterText().isEmpty() &&
                           !GetNoteFilter()->FilterAccepts(noteId);
  if (filteredOut) text = kFilteredOutTextColor;
  const bool focusedCell = node->IsFocused() && tree->GetFocusedColumn() == column;
  if (style.selected && focusedCell && GetVisibleColumnCount(*tree) == 1) {
    style.textColor = GetTreePaneTextColor(*treePane).ToQColor();
    return;
  }
  QColor background = content;
  if (!style.selected) {
    if (formatting->HasBackgroundColor())
      background = FromCoreColor(formatting->GetBackgroundColor()).ToQColor();
  } else if (!focusedCell && !style.controlFocused) {
    background = kUnfocusedSelectionColor;
  } else {
    background = QGuiApplication::palette().color(QPalette::Highlight);
  }
  if (style.hotTracked && !focusedCell) background = GetFaintSelectionColor().ToQColor();
  style.backgroundColor = background;
  const Color textColor = Color::FromQColor(text);
  const Color back = Color::FromQColor(background);
  if (!formattingColor.isValid() && !filteredOut) {
    style.textColor = LegibleTextColor(textColor, back).ToQColor();
  } else if (!focusedCell && (style.selected || style.hotTracked)) {
    style.textColor = EnsureColorContrast(textColor, back).ToQColor();
  } else {
    style.textColor = EnsureColorContrastBalanced(textColor, back).ToQColor();
  }
  // The hint of an empty editable cell of the focused row is set in italics.
  const Options* options = GetOptions();
  KestrinCore::Attribute* attribute = GetColumnAttribute(column, *manager);
  if (options != nullptr && options->showTreeHints && node->IsFocused() && attribute != nullptr &&
      IsAttributeEditable(*attribute) &&
      NoteValueToVariant(note, AttributeFacade(attribute)).ToText().isEmpty())
    style.font.setItalic(true);
}

bool TViewFrame::IsCutNote(const KestrinCore::Uuid& noteId) {
  // Read once per clipboard change, not for every painted cell.
  if (!cutNotesKnown_) {
    cutNotesKnown_ = true;
    cutNoteIds_.clear();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    CoreSession* session = GetCoreSession();
    if (data != nullptr && session != nullptr &&
        data->hasFormat(NotesCutClipboardFormatName.toString())) {
      NotesSelection cut = ReadNotesSelectionFromMimeData(data);
      const KestrinCore::Uuid* notebookId = session->GetEntityManager()->GetNotebookId();
      if (cut.GetFileName().compare(session->GetFileName(), Qt::CaseInsensitive) == 0 &&
          notebookId != nullptr && UuidEquals(cut.GetNotebookId(), *notebookId))
        cutNoteIds_ = cut.GetNoteIds();
    }
  }
  for (const AutoUuid& id : cutNoteIds_)
    if (id == noteId) return true;
  return false;
}

// --- In-place editing ---

bool TViewFrame::CanEditNoteCell(TreeListNode* node, TreeListColumn*) {
  if (node == nullptr || !IsNoteNode(node)) return false;
  // The note-list commands decide once they are registered; until then a view that may change
  // its notebook edits its cells.
  const CommandState state = GetCommandState(CommandIds::Misc::EditValue, nullptr);
  return state.IsKnown() ? state.GetEnabled() : view_->CanModify();
}

void TViewFrame::NoteListInitEditValue(TreeListNode*, TreeListColumn* column, QWidget* editor) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  const KestrinCore::CharacterFormatting* treePane = TreePaneFormatting();
  if (manager == nullptr || column == nullptr || editor == nullptr || treePane == nullptr) return;
  TreeList& tree = *column->GetTreeList();
  const TreeListNode* selected = GetSingleSelectedNode(tree);
  if (selected == nullptr || !IsNoteNode(selected)) return;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, *GetNodeNoteId(selected));
  if (note.GetNote() == nullptr) return;
  QFont font = editor->font();
  ApplyNoteFont(font, nullptr, *manager, note, IsNoteListOutline(), GetScaleFactor(), *treePane);
  editor->setFont(font);
  const QMetaProperty value = editor->metaObject()->userProperty();
  if (value.isValid() && FindColumnForSystemAttribute(tree, SystemAttributeIndex::kTitle) == column)
    value.write(editor, note.GetTitle());
}

void TViewFrame::StoreCellValue(TreeListColumn* column, const QVariant& value) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || !HasCurrentNote()) return;
  KestrinCore::Attribute* found = GetColumnAttribute(column, *manager);
  if (found == nullptr) return;
  const AttributeFacade attribute(found);
  const NoteFacade note = NoteFacade::FromNoteId(*manager, GetCurrentNoteId().Get());
  const QString text = value.toString();
  TreeListNode* node = GetSingleSelectedNode(*GetActiveTreeList());
  // A title is never edited to blank: the old one stays.
  const bool unchanged = text == FormatNoteValueText(note, attribute);
  if (unchanged || (attribute.IsTitle() && IsBlank(text))) {
    if (node != nullptr) node->SetText(note.GetTitle());
    return;
  }
  // Words typed before the edit and refused by the notebook go into the undo history before it,
  // as the person gave them; while they are still refused the edit is too, the person told once.
  if (!StoreRefusedTextFirst(true)) {
    if (TreeListNode* row = GetSingleSelectedNode(*GetActiveTreeList()))
      row->SetText(NoteFacade::FromNoteId(*manager, GetCurrentNoteId().Get()).GetTitle());
    return;
  }
  node = GetSingleSelectedNode(*GetActiveTreeList());
  // The list's editor commits through the item view, which must not see an exception: a
  // failure is reported once the commit is over (a message box now would take the focus from
  // the closing editor), and the row shows what the notebook still holds.
  try {
    ThrowIfUnreadableValue(attribute, text);
    ScopedTransaction transaction(GetCoreSession());
    if (attribute.IsTitle() && IsUrl(text, false) && !note.HasExternalContent()) note.SetUrl(text);
    SetNoteValueFromText(note, text, attribute);
    transaction.CommitWithUndo(CommandIds::Pseudo::EditAttributeValue,
                               attribute.GetDisplayName() + QLatin1Char('\n') + note.GetTitle());
  } catch (...) {
    QTimer::singleShot(0, this, [this, failure = std::current_exception()] {
      try {
        std::rethrow_exception(failure);
      } catch (...) {
        ReportStorageFailure(GetEntityManager());
      }
    });
    if (node != nullptr)
      node->SetText(NoteFacade::FromNoteId(*manager, GetCurrentNoteId().Get()).GetTitle());
    return;
  }
  if (node != nullptr) node->SetText(note.GetTitle());
  if (attribute.IsTitle() && windowViews_ != nullptr)
    if (NavigationHistory* history = windowViews_->GetNavigationHistory()) {
      const AutoAppLink link = GetCurrentNoteAppLink(*this);
      if (link.Get() != nullptr) history->ReplaceCurrent(*link);
    }
}

void TViewFrame::ToggleCheckboxValue(TreeListColumn* column) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || !HasCurrentNote()) return;
  KestrinCore::Attribute* found = GetColumnAttribute(column, *manager);
  if (found == nullptr) return;
  const AttributeFacade attribute(found);
  if (!attribute.IsCheckbox() || !attribute.IsEditable()) return;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, GetCurrentNoteId().Get());
  ScopedTransaction transaction(GetCoreSession());
  ToggleNoteBoolean(note, attribute);
  transaction.CommitWithUndo(CommandIds::Pseudo::EditAttributeValue,
                             attribute.GetDisplayName() + QLatin1Char('\n') + note.GetTitle());
}

// --- Expanding and collapsing ---

void TViewFrame::OnNoteNodeExpandedChanged(NoteListKind kind, TreeListNode* node) {
  if (node == nullptr) return;
  const bool expanded = node->IsExpanded();
  TreeList* tree = GetTreeList(kind);
  TreeListView* list = tree->GetView();
  // The press that toggled the row, with its own modifiers: Ctrl on the button goes down the
  // whole branch.
  const bool ctrlOnButton =
      (noteListMouseDownModifiers_ & Qt::ControlModifier) && list != nullptr &&
      list->HitTest(list->viewport()->mapTo(list, noteListMouseDownPoint_)).code ==
          TreeListHitCode::ExpandButton;
  noteListMouseDownModifiers_ = Qt::NoModifier;
  if (!expanded && kind == NoteListKind::kOutline && node->IsFocused() && !node->IsSelected()) {
    tree->ClearSelection();
    node->SetSelected(true);
  }
  // An expansion while the application updates is the builders' own; a collapse still goes
  // down the branch on a Ctrl-click.
  if (expanded && IsAppUpdating()) return;
  if (!IsAppUpdating()) StoreExpandedState(kind, node, expanded);
  if (ctrlOnButton) {
    if (expanded) {
      node->Expand(true);
    } else {
      node->Collapse(true);
    }
    if (!IsAppUpdating()) StoreBranchExpandedState(kind, node);
  }
  const Options* options = GetOptions();
  if (expanded && options != nullptr && options->expandImmediateChildrenOnly) {
    CollapseChildren(node);
    StoreBranchExpandedState(kind, node);
  }
}

// The tree's update bracket reports no row's change, so every row the command may have changed
// is stored.
void TViewFrame::SetRowsExpanded(TreeList& tree, TreeListNode* node, bool expanded,
                                 bool wholeBranch) {
  ViewFrameCore::SetRowsExpanded(tree, node, expanded, wholeBranch);
  const NoteListKind kind = &tree == GetTreeList(NoteListKind::kFlatList) ? NoteListKind::kFlatList
                                                                          : NoteListKind::kOutline;
  if (node == nullptr) {
    for (TreeListNode* each = tree.GetFirstNode(); each != nullptr; each = each->GetNext())
      if (each->HasChildren()) StoreExpandedState(kind, each, each->IsExpanded());
    return;
  }
  StoreExpandedState(kind, node, node->IsExpanded());
  if (wholeBranch) StoreBranchExpandedState(kind, node);
}

// Whole-branch changes report nothing for the rows below: those are stored here.
void TViewFrame::StoreBranchExpandedState(NoteListKind kind, const TreeListNode* node) {
  for (TreeListNode* each = node->GetFirstChild(); each != nullptr && each->HasAsParent(node);
       each = each->GetNext())
    if (each->HasChildren()) StoreExpandedState(kind, each, each->IsExpanded());
}

void TViewFrame::StoreExpandedState(NoteListKind kind, const TreeListNode* node, bool expanded) {
  if (kind == NoteListKind::kFlatList) {
    const AutoUuid perspectiveId = view_->GetActivePerspectiveId();
    if (PerspectiveGroupSession* groups = view_->GetPerspectiveGroupSession(perspectiveId.Get()))
      StoreGroupExpandedState(*groups, node, expanded);
  } else if (IsNoteNode(node)) {
    if (OutlineSession* outline = view_->GetOutlineSession())
      StoreNodeExpandedState(*outline, node, expanded);
  }
}

}  // namespace Kestrin
