/*
 * Fills a dock with a two-column tree of note attributes and lets the user edit the values in
 * place. Each tree node carries an AttributeRow, and the tree asks callbacks set in the
 * constructor for text, check boxes, icons and editors while it paints or edits. Key, focus and
 * mouse events pass through one event filter, which closes editors and turns clicks into new
 * values. A changed value goes to PostValue, which updates the row and then tells the listener.
 * The flags posting_, closing_ and syncingExpanded_ keep the pane's own actions from being taken
 * for new user input.
 */
#include "info/attributes/note_attributes_pane_view_impl.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "base/exceptions.h"
#include "logging/logger.h"
#include "mainwindow/private_events.h"
#include "panes/attribute_ui_builders.h"
#include "sessions/tag_parser.h"
#include "views/drag_objects.h"
#include "widgets/check_combo_box.h"
#include "widgets/control_utils.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// How a row's value is drawn and clicked: as text (a list's value as its item's text and
// image), as a check box that one click toggles, or as stars that one click sets.
enum class ValueLook { Text, Check, Stars };

// The payload of every row: a category row carries its caption only.
class AttributeRow final : public TreeListNodeData {
 public:
  // Set on rows that group others; AttributeRowOf hides these from the code that works on values.
  bool category = false;
  QString caption;
  NoteAttributeProperties properties;
  // The value as last set or posted. The text, check state and icon are derived from it at each
  // paint, so a change needs a repaint and no other update.
  Variant value;
  // Chosen once in AddAttributeRow from the attribute's editor; a later SetRowValue changes the
  // value and leaves the look as it is.
  ValueLook look = ValueLook::Text;
  // How many stars the row draws, full and empty together. It stays 0 for the other looks, and
  // StarAt finds no star then.
  int stars = 0;
  // The value texts of a list editor with the texts and images its items show.
  std::map<QString, QString> items;
  // Uses the same keys as items, but holds an entry just for those list items that have an image.
  std::map<QString, QIcon> icons;
  // The Icon row: its number is a note icon, drawn as the picture.
  bool stateIcon = false;
};

// StarAt takes this character's width for every star position when it maps a click to a star, so
// the drawn text and the hit test depend on the same character.
const QChar kFullStar(0x2605);
const QChar kEmptyStar(0x2606);
// What of the pane's width the values keep beside the captions.
constexpr double kLeastValueShare = 0.35;

// A value that is not a Boolean counts as ticked when its editor key is exactly "1"; any other key
// reads as unticked.
bool IsTicked(const Variant& value) {
  return value.GetKind() == Variant::Kind::Boolean ? value.AsBoolean()
                                                   : AttributeEditorValueKey(value) == u"1";
}

// Numbers are cut to whole stars, so 3.7 gives 3. Other kinds are parsed from their text, and a
// text that is no whole number gives 0.
int StarsOf(const Variant& value) {
  return value.GetKind() == Variant::Kind::Number ? static_cast<int>(value.AsNumber())
                                                  : value.ToText().toInt();
}

// The note icon's picture, as the outline draws it; none for no icon.
QIcon StatePicture(const Variant& value) {
  // The note icon's number is read in the same way as a star count; zero and below mean no icon.
  const int state = StarsOf(value);
  if (state <= 0 || SharedResources == nullptr) return QIcon();
  const QPixmap picture = SharedResources->OriginalStateImages.GetImage(state);
  return picture.isNull() ? QIcon() : QIcon(picture);
}

// Null for a null node and for a node whose payload is missing or of another type, so callers
// check the result and not the node.
AttributeRow* RowOf(const TreeListNode* node) {
  return node != nullptr ? dynamic_cast<AttributeRow*>(node->GetData()) : nullptr;
}

// The filter behind nearly all value code: a category row gives null here, just like no row at
// all.
AttributeRow* AttributeRowOf(const TreeListNode* node) {
  AttributeRow* row = RowOf(node);
  return row != nullptr && !row->category ? row : nullptr;
}

}  // namespace

// Builds the view inside the dock and wires the tree's callbacks to this object. Many of them
// capture this, which is why the destructor detaches the ones that could still fire while rows are
// being torn down.
NoteAttributesPaneViewImpl::NoteAttributesPaneViewImpl(QDockWidget* dock, const ImageList* images,
                                                       double scale, std::function<void()> realign,
                                                       InplaceTagCompleterFactory tagCompleter)
    : dock_(dock),
      images_(images),
      scale_(scale),
      realign_(std::move(realign)),
      tagCompleter_(std::move(tagCompleter)) {
  tree_.CreateColumn(QStringLiteral("Attribute"));
  tree_.CreateColumn(QStringLiteral("Value"));
  grid_ = tree_.CreateView(dock);
  // Watches the grid's lifetime. The dock owns the grid and may delete it first, so code that can
  // run late tests this pointer before it touches grid_.
  gridAlive_ = grid_;
  grid_->setObjectName(QStringLiteral("AttributesList"));
  grid_->setHeaderHidden(true);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::SelectedClicked);
  // The pane fits its width, whatever the dock gives it: the names take what they need up to
  // two thirds of it, the values the rest, cut with an ellipsis and whole in their tool tip.
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setTextElideMode(Qt::ElideRight);
  // Both widths are the pane's own (FitColumns), whatever the columns were given before.
  grid_->header()->setStretchLastSection(false);
  grid_->header()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  grid_->setAcceptDrops(false);
  grid_->viewport()->setAcceptDrops(false);
  // New rows may need a wider names' column.
  QObject::connect(&tree_, &QAbstractItemModel::rowsInserted, this, [this] { FitColumns(); });
  QObject::connect(&tree_, &QAbstractItemModel::modelReset, this, [this] { FitColumns(); });
  if (dock != nullptr) {
    dock->setWidget(grid_);
    dock->installEventFilter(this);
  }
  // The dock, the grid and its viewport all report to the same eventFilter, which tells them apart
  // by the watched object; each opened editor joins them later.
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);
  // Only the value column can be edited, so the focus is put there from the start.
  tree_.SetFocusedColumn(tree_.GetColumn(kAttributeValueColumn));

  // A category row shows its caption in the first column and nothing in the second. An attribute's
  // value text is computed on each request and not stored in the node.
  tree_.SetCellTextCallback([this](const TreeListNode* node, const TreeListColumn* column) {
    const AttributeRow* row = RowOf(node);
    if (row == nullptr) return QString();
    if (row->category)
      return column->GetItemIndex() == kAttributeCaptionColumn ? row->caption : QString();
    return column->GetItemIndex() == kAttributeCaptionColumn ? row->properties.caption
                                                             : GetDisplayText(node);
  });
  tree_.SetCellStyleCallback(
      [](const TreeListNode* node, const TreeListColumn* column, TreeList::CellStyle& style) {
        const AttributeRow* row = RowOf(node);
        if (row == nullptr) return;
        if (row->category) {
          // FitColumns measures category captions with a bold font as well; the two must agree or
          // the captions would be cut.
          style.font.setBold(true);
        } else if (column->GetItemIndex() == kAttributeValueColumn && !row->properties.editable) {
          style.textColor = Qt::gray;
        }
      });
  // A check box row has no editor: a click or Space toggles it in place.
  tree_.SetCanEditCallback([](TreeListNode* node, TreeListColumn* column) {
    const AttributeRow* row = AttributeRowOf(node);
    return row != nullptr && row->properties.editable && row->look != ValueLook::Check &&
           column != nullptr && column->GetItemIndex() == kAttributeValueColumn;
  });
  // An empty optional means the cell has no check box at all, which differs from false, a box that
  // is not ticked.
  tree_.SetCellCheckCallback(
      [](const TreeListNode* node, const TreeListColumn* column) -> std::optional<bool> {
        const AttributeRow* row = AttributeRowOf(node);
        if (row == nullptr || row->look != ValueLook::Check || column == nullptr ||
            column->GetItemIndex() != kAttributeValueColumn)
          return std::nullopt;
        return IsTicked(row->value);
      });
  tree_.SetCellIconCallback([this](const TreeListNode* node, const TreeListColumn* column) {
    const AttributeRow* row = AttributeRowOf(node);
    if (row == nullptr || column == nullptr || column->GetItemIndex() != kAttributeValueColumn)
      return QIcon();
    if (row->stateIcon) return StatePicture(row->value);
    // Looked up with the key that AddAttributeRow stored for the list item, so the value and the
    // item must go through the same key function.
    const auto icon = row->icons.find(AttributeEditorValueKey(row->value));
    return icon != row->icons.end() ? icon->second : QIcon();
  });
  // The view's own filter on the editor goes in after the delegate's, so that it sees the keys
  // first: Enter and Esc are the pane's, never the delegate's as well.
  tree_.SetEditorOpenedCallback([this](TreeListNode*, TreeListColumn*, QWidget* editor) {
    editor->installEventFilter(this);
  });
  tree_.GetColumn(kAttributeValueColumn)
      ->SetEditorFactory([this](QWidget* parent, TreeListNode* node, TreeListColumn*) {
        return CreateEditor(parent, node);
      });
  // The value passed along by the tree is ignored: OnEdited reads the open editor itself, which
  // can hold kinds of values that the plain item data would not tell apart.
  tree_.SetEditedCallback(
      [this](TreeListNode* node, TreeListColumn*, const QVariant&) { OnEdited(node); });
  tree_.SetExpandedChangedCallback([this](TreeListNode* node) { OnExpandedChanged(node); });
  QObject::connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
    // RequestContextMenu comes first, so that the listener has heard which attribute is focused
    // before the menu opens. While an edit is open it refuses and no menu appears.
    if (RequestContextMenu() && contextMenu_ != nullptr)
      contextMenu_->popup(grid_->viewport()->mapToGlobal(point));
  });
}

// Pending refreshes and the callbacks go first, so that closing the editor and deleting the rows
// below cannot call back into a half-destroyed object or post a value.
NoteAttributesPaneViewImpl::~NoteAttributesPaneViewImpl() {
  QCoreApplication::removePostedEvents(this, PrivateEventType(AttributesPaneRefreshEvent));
  tree_.SetExpandedChangedCallback({});
  tree_.SetEditedCallback({});
  // The completer was made for a line edit inside the grid, so it goes before the grid does.
  completer_.reset();
  if (dock_ != nullptr) dock_->removeEventFilter(this);
  // The grid is the dock's child: a dock that went first took it along.
  if (gridAlive_ != nullptr) {
    // Clear uses grid_ to close an open editor, so it may run only while the grid is alive; the
    // rows themselves are cleared below in either case.
    Clear();
    delete grid_;
  }
  tree_.Clear();
}

// Asks whether the dock was hidden, not whether it is on screen: a dock in a main window that is
// minimized still counts as visible.
bool NoteAttributesPaneViewImpl::IsVisible() const {
  return dock_ != nullptr && !dock_->isHidden();
}

void NoteAttributesPaneViewImpl::SetVisible(bool visible) {
  if (dock_ == nullptr) return;
  dock_->setVisible(visible);
  // Realigning follows showing, and hiding does not ask for it. The callback may be empty.
  if (visible && realign_) realign_();
}

// The width without the display scale, the unit that SetSize takes back; empty when there is no
// dock.
std::optional<int> NoteAttributesPaneViewImpl::GetSize() const {
  if (dock_ == nullptr) return std::nullopt;
  return UnscaledFragmentSize(dock_->width(), scale_);
}

void NoteAttributesPaneViewImpl::SetSize(int size) {
  if (dock_ == nullptr) return;
  // The helper may return no width, and then the dock keeps its size. The height is passed through
  // unchanged.
  if (const std::optional<int> width = FragmentWidthToApply(size, scale_, dock_->width()))
    dock_->resize(*width, dock_->height());
}

void NoteAttributesPaneViewImpl::ShowEdit() { grid_->ShowEdit(); }

// Closes the open editor and keeps its value. The commit reaches OnEdited through the tree's
// edited callback, and from there PostValue. During a post or another close it does nothing, so a
// listener that reacts to a new value cannot start a second commit.
void NoteAttributesPaneViewImpl::HideEdit() {
  QWidget* editor = grid_->GetEditor();
  if (editor == nullptr || posting_ || closing_) return;
  // Closing gives the focus back to the grid: that focus leaving is no second edit.
  const QScopedValueRollback closing(closing_, true);
  QAbstractItemDelegate* delegate = grid_->itemDelegate();
  Q_EMIT delegate->commitData(editor);
  // The commit runs the listener, whose reaction may already have closed this editor or replaced
  // it; the close is sent only if the same editor is still open.
  if (grid_->GetEditor() == editor)
    Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Closes the editor without a commit, so the row keeps the value it had. As in HideEdit, closing_
// stops the focus change that follows from posting the abandoned text.
void NoteAttributesPaneViewImpl::CancelEdit() {
  QWidget* editor = grid_->GetEditor();
  if (editor == nullptr || closing_) return;
  const QScopedValueRollback closing(closing_, true);
  completer_.reset();
  Q_EMIT grid_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// Returns a reference: to the focused row's own id, or to a static empty one so that it stays
// valid after the call. The first kind holds only as long as the row does.
const KestrinCore::Uuid& NoteAttributesPaneViewImpl::FocusedAttributeId() const {
  static const AutoUuid none;
  const AttributeRow* row = AttributeRowOf(tree_.GetFocusedNode());
  return row != nullptr ? row->properties.attributeId.Get() : none.Get();
}

bool NoteAttributesPaneViewImpl::HasFocusedAttribute() {
  return AttributeRowOf(tree_.GetFocusedNode()) != nullptr;
}

NoteAttributeProperties NoteAttributesPaneViewImpl::GetFocusedProperties() {
  const AttributeRow* row = AttributeRowOf(tree_.GetFocusedNode());
  return row != nullptr ? row->properties : NoteAttributeProperties();
}

// Both flags are needed: a value marked removable still stays when its attribute is read-only.
bool NoteAttributesPaneViewImpl::CanRemoveFocusedValue() {
  const AttributeRow* row = AttributeRowOf(tree_.GetFocusedNode());
  return row != nullptr && row->properties.editable && row->properties.removable;
}

Variant NoteAttributesPaneViewImpl::GetFocusedValue() {
  const AttributeRow* row = AttributeRowOf(tree_.GetFocusedNode());
  return row != nullptr ? row->value : Variant();
}

// Without a focused attribute this gives the text of an empty Variant, not simply what
// GetDisplayText returns for such a node.
QString NoteAttributesPaneViewImpl::GetFocusedDisplayText() {
  TreeListNode* node = tree_.GetFocusedNode();
  return AttributeRowOf(node) != nullptr ? GetDisplayText(node) : Variant().ToText();
}

// Picks the text in order: nothing for a check box, stars, the matching list item's text, then the
// general text of the value. The listener gets the result last and is asked at every call,
// including those made while painting, so its handler should stay quick.
QString NoteAttributesPaneViewImpl::GetDisplayText(const TreeListNode* node) const {
  const AttributeRow* row = AttributeRowOf(node);
  if (row == nullptr) return QString();
  QString text;
  if (row->look == ValueLook::Check) {
    // The box itself comes from the cell check callback; a text here would stand beside it.
    text.clear();
  } else if (row->look == ValueLook::Stars) {
    // Clamped so that neither string gets a negative length. With five stars, a value of 3 gives
    // three full and two empty ones, and a value of 9 gives five full.
    const int stars = std::clamp(StarsOf(row->value), 0, row->stars);
    text = QString(stars, kFullStar) + QString(row->stars - stars, kEmptyStar);
  } else if (const auto item = row->items.find(AttributeEditorValueKey(row->value));
             item != row->items.end()) {
    text = item->second;
  } else {
    text = AttributeValueDisplayText(row->value);
  }
  if (listener_ != nullptr) listener_->OnGetDisplayText(row->properties.attributeId.Get(), text);
  return text;
}

// Drops the rows and any open edit; the editor is closed without a commit, so an unfinished input
// is lost. It has to close before the nodes go, because it edits one of them.
void NoteAttributesPaneViewImpl::Clear() {
  if (grid_->GetEditor() != nullptr && !closing_) {
    const QScopedValueRollback closing(closing_, true);
    Q_EMIT grid_->itemDelegate()->closeEditor(grid_->GetEditor(), QAbstractItemDelegate::NoHint);
  }
  completer_.reset();
  tree_.Clear();
  // With the remembered states gone, a category that is added again starts open.
  categoryExpanded_.clear();
}

// Walks the nodes in order, those inside categories included, and returns the first match or null.
// Category rows are skipped, so a result always carries an attribute payload.
TreeListNode* NoteAttributesPaneViewImpl::FindRow(const KestrinCore::Uuid& attributeId) const {
  for (TreeListNode* node = tree_.GetFirstNode(); node != nullptr; node = node->GetNext()) {
    const AttributeRow* row = AttributeRowOf(node);
    if (row != nullptr && UuidEquals(row->properties.attributeId.Get(), attributeId)) return node;
  }
  return nullptr;
}

// Makes the attribute the selected and focused row, opening its category if it has one. An id that
// is not shown changes nothing, not even the selection.
void NoteAttributesPaneViewImpl::FocusAttribute(const KestrinCore::Uuid& attributeId) {
  TreeListNode* node = FindRow(attributeId);
  if (node == nullptr) return;
  if (TreeListNode* parent = node->GetParent(); parent != nullptr && !parent->IsRoot()) {
    // Opening the category for the focus leaves the window's collapsed set alone.
    if (const AttributeRow* category = RowOf(parent)) categoryExpanded_[category->caption] = true;
    // While this is set, OnExpandedChanged ignores the change; otherwise the listener would be
    // told that the user opened the category.
    syncingExpanded_ = true;
    parent->SetExpanded(true);
    syncingExpanded_ = false;
  }
  tree_.SetFocusedColumn(tree_.GetColumn(kAttributeValueColumn));
  tree_.ClearSelection();
  node->SetSelected(true);
  tree_.SetFocusedNode(node);
}

// Creates the node and settles how its value will look. The listener's editor builder is asked
// here once, so that painting needs no builder later.
TreeListNode* NoteAttributesPaneViewImpl::AddAttributeRow(TreeListNode* parent,
                                                          const NoteAttributeProperties& properties,
                                                          const Variant& value) {
  TreeListNode* node = parent->AddChild();
  auto row = std::make_unique<AttributeRow>();
  row->properties = properties;
  row->value = value;
  // Kept in the row, so the icon callback needs no question to the listener.
  row->stateIcon = listener_ != nullptr && listener_->IsIconAttribute(properties.attributeId.Get());
  if (listener_ != nullptr) {
    if (const std::unique_ptr<AttributeUiBuilder> builder =
            listener_->CreateAttributeUiBuilder(properties.attributeId.Get(), images_)) {
      // A list editor's value shows as the text and image of its item.
      const QLatin1String editorClass(builder->PropertiesClass());
      if (editorClass == QLatin1String("QCheckBox")) {
        row->look = ValueLook::Check;
      } else if (editorClass == QLatin1String("QComboBox") ||
                 editorClass == QLatin1String("RatingEdit")) {
        // A throwaway editor without a parent: it is configured just as a real one, its items or
        // star count are read, and it is destroyed at the end of this block.
        const std::unique_ptr<QWidget> probe(builder->CreateProperties(nullptr));
        builder->ConfigureEditProperties(probe.get());
        if (auto* rating = dynamic_cast<RatingEdit*>(probe.get())) {
          row->look = ValueLook::Stars;
          row->stars = rating->GetItemCount();
        } else if (auto* box = qobject_cast<QComboBox*>(probe.get());
                   box != nullptr && dynamic_cast<CheckComboBox*>(box) == nullptr) {
          for (int i = 0; i < box->count(); ++i) {
            const QVariant data = box->itemData(i);
            // An item without data has no key to be found by; a value that matches no key shows
            // its general text.
            if (!data.isValid()) continue;
            // Whole-number and Boolean data are keyed as a truth value: 0 gets the key of false
            // and 1 that of true, which is what a Boolean attribute's value is looked up with.
            // Other data is its own key, as text.
            const QString key = data.typeId() == QMetaType::Int || data.typeId() == QMetaType::Bool
                                    ? AttributeEditorValueKey(Variant(data.toInt() != 0))
                                    : data.toString();
            row->items[key] = box->itemText(i);
            if (!box->itemIcon(i).isNull()) row->icons[key] = box->itemIcon(i);
          }
        }
      }
    }
  }
  node->SetText(properties.caption);
  // The node takes the payload over; from here on it is reached through the node.
  node->SetData(std::move(row));
  return node;
}

void NoteAttributesPaneViewImpl::AddRow(const NoteAttributeProperties& properties,
                                        const Variant& value) {
  AddAttributeRow(tree_.GetRoot(), properties, value);
}

// Finds the top-level category whose caption equals the name exactly, or creates it, and adds the
// row below it. Rows of one category therefore need not arrive together.
void NoteAttributesPaneViewImpl::AddRowInCategory(const NoteAttributeProperties& properties,
                                                  const Variant& value) {
  TreeListNode* category = nullptr;
  for (int i = 0; i < tree_.GetTopCount() && category == nullptr; ++i) {
    const AttributeRow* row = RowOf(tree_.GetTopItem(i));
    if (row != nullptr && row->category && row->caption == properties.category)
      category = tree_.GetTopItem(i);
  }
  if (category == nullptr) {
    category = tree_.GetRoot()->AddChild();
    auto row = std::make_unique<AttributeRow>();
    row->category = true;
    row->caption = properties.category;
    category->SetText(properties.category);
    category->SetData(std::move(row));
    // A new category starts open; a later CollapseCategory or a click of the user replaces this
    // entry.
    categoryExpanded_[properties.category] = true;
  }
  AddAttributeRow(category, properties, value);
  syncingExpanded_ = true;
  // Applied after each added row, so that a category the user closed stays closed when further
  // rows come in. The flag around it keeps this from being reported as a user's click.
  category->SetExpanded(categoryExpanded_[properties.category]);
  syncingExpanded_ = false;
}

// Takes a value from outside and does not report it to the listener, unlike PostValue. An unknown
// id is ignored.
void NoteAttributesPaneViewImpl::SetRowValue(const KestrinCore::Uuid& attributeId,
                                             const Variant& value) {
  TreeListNode* node = FindRow(attributeId);
  if (node == nullptr) return;
  // Needs no null check, because FindRow returns attribute rows only.
  AttributeRowOf(node)->value = value;
  // The text is asked while painting: the row only needs repainting.
  node->SetText(node->GetText());
  grid_->viewport()->update();
}

// Deletes just this row; a category left without rows is not removed here.
void NoteAttributesPaneViewImpl::RemoveRow(const KestrinCore::Uuid& attributeId) {
  if (TreeListNode* node = FindRow(attributeId)) node->Delete();
}

void NoteAttributesPaneViewImpl::CollapseCategory(const QString& categoryName) {
  for (int i = 0; i < tree_.GetTopCount(); ++i) {
    TreeListNode* node = tree_.GetTopItem(i);
    const AttributeRow* row = RowOf(node);
    if (row == nullptr || !row->category || row->caption != categoryName) continue;
    // The state is recorded as well as applied, so that rows added to the category later do not
    // open it again.
    categoryExpanded_[categoryName] = false;
    syncingExpanded_ = true;
    node->SetExpanded(false);
    syncingExpanded_ = false;
  }
}

// Returns at once; the listener's OnDeferredRefresh runs from event() when the event loop gets to
// it. Qt owns the posted event, and each call posts one of its own.
void NoteAttributesPaneViewImpl::PostDeferredRefresh() {
  QCoreApplication::postEvent(this, new PrivateMessageEvent(AttributesPaneRefreshEvent, 0));
}

// Tells whether a menu may open. With no attribute focused it still says yes, but the listener
// hears nothing.
bool NoteAttributesPaneViewImpl::RequestContextMenu() {
  if (grid_->IsEditing()) return false;
  if (listener_ != nullptr && HasFocusedAttribute())
    listener_->OnContextPopup(FocusedAttributeId());
  return true;
}

// Returns null when no attribute has the focus, a category row included. Without a listener the
// session is given as 0.
std::unique_ptr<AttributeDragControlObject> NoteAttributesPaneViewImpl::CreateDragObject() const {
  if (AttributeRowOf(tree_.GetFocusedNode()) == nullptr) return nullptr;
  const SessionId session =
      listener_ != nullptr ? static_cast<SessionId>(listener_->GetSessionId()) : 0;
  return std::make_unique<AttributeDragControlObject>(grid_, FocusedAttributeId(), session);
}

// Called by the completer when a tag is picked. It replaces the tag at the cursor and leaves the
// value in the editor; posting it takes Enter or the focus leaving, as for typed text.
void NoteAttributesPaneViewImpl::OnTagChosen(const QString& tag) {
  if (listener_ == nullptr || tagEditor_ == nullptr) return;
  if (!listener_->IsAutoCompleteAttribute(FocusedAttributeId())) return;
  int caret = tagEditor_->cursorPosition();
  const QString before = tagEditor_->text();
  const QString after = ReplaceTagAtCaret(before, caret, tag);
  if (after == before) return;
  // The order matters: setText moves the cursor to the end and clears the modified flag, so both
  // are set after it.
  tagEditor_->setText(after);
  tagEditor_->setCursorPosition(caret);
  tagEditor_->setModified(true);
}

// Builds the editor the tree opens for a row: the listener's builder makes it, or a plain line
// edit serves when there is none. The value is written before any signal is connected, so filling
// the editor cannot post it back.
QWidget* NoteAttributesPaneViewImpl::CreateEditor(QWidget* parent, TreeListNode* node) {
  const AttributeRow* row = AttributeRowOf(node);
  if (row == nullptr) return nullptr;
  // The handlers below keep their own id and do not point into the row, which may be gone by the
  // time they run.
  const AutoUuid id = row->properties.attributeId;
  std::unique_ptr<AttributeUiBuilder> builder =
      listener_ != nullptr ? listener_->CreateAttributeUiBuilder(id.Get(), images_) : nullptr;
  QWidget* editor = builder != nullptr ? builder->CreateProperties(parent) : new QLineEdit(parent);
  if (builder != nullptr) builder->ConfigureEditProperties(editor);
  builder.reset();
  // Values are left-aligned in the pane, numbers included.
  ResetEditorAlignment(editor);
  if (WriteEditor(editor, node)) editor->setProperty(kEditorValueSetProperty, true);
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    // Choosing from the list posts the choice at once.
    QObject::connect(box, &QComboBox::activated, this, [this] { PostEditSoon(); });
  } else if (auto* rating = dynamic_cast<RatingEdit*>(editor)) {
    QObject::connect(rating, &QSpinBox::valueChanged, this, [this, id] {
      // Asked at each change, not once at creation. For other ratings the value waits for Enter or
      // for the focus to leave.
      if (listener_ != nullptr && listener_->IsImmediatePostAttribute(id.Get())) PostEditSoon();
    });
  }
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    for (QAction* button : line->actions())
      QObject::connect(button, &QAction::triggered, this, [this, id, line] {
        // Hands over the text as it stands in the editor, which may not have been posted yet.
        if (listener_ != nullptr) listener_->OnButtonClick(id.Get(), line->text());
      });
  }
  if (listener_ != nullptr) {
    if (auto* line = qobject_cast<QLineEdit*>(editor);
        line != nullptr && listener_->IsAutoCompleteAttribute(id.Get())) {
      // OnTagChosen writes into this line edit, so it is remembered before the completer that
      // calls it is created.
      tagEditor_ = line;
      completer_.reset();
      if (tagCompleter_)
        completer_ = tagCompleter_(*line, listener_->GetAutoCompleteItems(id.Get()),
                                   [this](const QString& tag) { OnTagChosen(tag); });
    }
    // Comes last, when the editor is filled and connected, so a listener that reacts to it finds
    // the edit complete.
    listener_->OnEditingStarted(id.Get());
  }
  return editor;
}

bool NoteAttributesPaneViewImpl::WriteEditor(QWidget* editor, const TreeListNode* node) {
  const AttributeRow* row = AttributeRowOf(node);
  return row != nullptr && WriteAttributeEditorValue(editor, row->value);
}

// The last step of a commit: reads the editor, which is still open here, and passes its value on.
// The completer goes in any case, since the edit is ending.
void NoteAttributesPaneViewImpl::OnEdited(TreeListNode* node) {
  QWidget* editor = grid_->GetEditor();
  completer_.reset();
  if (AttributeRowOf(node) == nullptr || editor == nullptr || posting_) return;
  PostValue(node, ReadAttributeEditorValue(editor));
}

// The one way a user's change gets to the listener, whether from an editor, a check box or a star.
// It updates and repaints the row first, so a listener that asks for the focused value sees the
// new one.
void NoteAttributesPaneViewImpl::PostValue(TreeListNode* node, const Variant& value) {
  AttributeRow* row = AttributeRowOf(node);
  if (row == nullptr || posting_) return;
  // Values are compared by their editor keys, so opening and closing an editor without a change
  // reports nothing.
  if (AttributeEditorValueKey(value) == AttributeEditorValueKey(row->value)) return;
  row->value = value;
  tree_.NodeCellsChanged(node);
  const AutoUuid id = row->properties.attributeId;
  // Blocks a second post and HideEdit while the listener runs, since its handler may move the
  // focus or refresh the pane.
  posting_ = true;
  try {
    if (listener_ != nullptr) listener_->OnValueEdited(id.Get(), value);
  } catch (...) {
    // Without this reset an exception would leave the pane ignoring every later edit. The
    // exception still goes on to the caller.
    posting_ = false;
    throw;
  }
  posting_ = false;
}

// Returns false when the focused row is no editable check box, which tells the key handling that
// Space was not used.
bool NoteAttributesPaneViewImpl::ToggleFocusedCheck() {
  TreeListNode* node = tree_.GetFocusedNode();
  const AttributeRow* row = AttributeRowOf(node);
  if (row == nullptr || row->look != ValueLook::Check || !row->properties.editable) return false;
  PostValue(node, Variant(!IsTicked(row->value)));
  return true;
}

// Maps a horizontal position to a star from 1 up, or -1 outside the stars. With the cell at 100, a
// margin of 3, stars 12 wide and five of them, 101 gives star 1, 128 gives 25 / 12 + 1 = 3, and
// 163 is past the last star.
int NoteAttributesPaneViewImpl::StarAt(const TreeListNode* node, int viewportX) const {
  const AttributeRow* row = AttributeRowOf(node);
  if (row == nullptr || row->look != ValueLook::Stars || row->stars <= 0) return -1;
  const QRect cell = grid_->GetCellRect(node, tree_.GetColumn(kAttributeValueColumn));
  // The stars are the cell's text: they start after the style's text margin.
  const int margin = grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1;
  const int width = std::max(1, grid_->fontMetrics().horizontalAdvance(kFullStar));
  if (viewportX < cell.left()) return -1;
  // The margin counts to the first star.
  const int offset = std::max(0, viewportX - cell.left() - margin);
  if (offset >= width * row->stars) return -1;
  return offset / width + 1;
}

// Shares the viewport's width between the two columns. The captions get what the widest one needs,
// capped so that the values keep their share: in 200 pixels a need of 90 gives 90 and 110, while a
// need of 180 is cut to 130 and leaves 70.
void NoteAttributesPaneViewImpl::FitColumns() {
  if (gridAlive_.isNull()) return;
  const int room = grid_->viewport()->width();
  if (room <= 0) return;
  // Each caption whole past its row's indentation, the rows of a closed category too, so that
  // opening one does not cut them; the values keep a share of the pane.
  const int margin =
      2 * (grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1);
  const int indentation = grid_->indentation();
  const int images =
      ((tree_.HasImages() ? 1 : 0) + (tree_.HasStateImages() ? 1 : 0)) * tree_.GetImageSize();
  QFont bold = grid_->font();
  bold.setBold(true);
  const QFontMetrics plainMetrics = grid_->fontMetrics();
  const QFontMetrics boldMetrics(bold);
  int wanted = 0;
  for (const TreeListNode* node = tree_.GetFirstNode(); node != nullptr; node = node->GetNext()) {
    const AttributeRow* row = RowOf(node);
    if (row == nullptr) continue;
    const QString& caption = row->category ? row->caption : row->properties.caption;
    // A tree that draws expanders for its top rows shifts them in by one more step than their
    // level says.
    const int depth = node->GetLevel() + (grid_->rootIsDecorated() ? 1 : 0);
    const QFontMetrics& metrics = row->category ? boldMetrics : plainMetrics;
    wanted = std::max(wanted,
                      depth * indentation + images + metrics.horizontalAdvance(caption) + margin);
  }
  // The first column holds the rows' indentation too.
  const int width = std::max(1, std::min(wanted, room - static_cast<int>(room * kLeastValueShare)));
  // A section that already has its width is left alone, so the frequent calls from resizes and new
  // rows cause no needless layout.
  if (grid_->header()->sectionSize(kAttributeCaptionColumn) != width)
    grid_->header()->resizeSection(kAttributeCaptionColumn, width);
  if (grid_->header()->sectionSize(kAttributeValueColumn) != room - width)
    grid_->header()->resizeSection(kAttributeValueColumn, room - width);
}

// Answers every tool tip request of the viewport, for captions as well as values, and always
// reports it as handled. A request over no cell hides a tip that is still showing.
bool NoteAttributesPaneViewImpl::ShowValueTip(const QHelpEvent& event) {
  // The event's position belongs to the viewport, while HitTest expects the grid's coordinates.
  const TreeListHitInfo hit = grid_->HitTest(grid_->viewport()->mapTo(grid_, event.pos()));
  if (hit.node == nullptr || hit.column == nullptr) {
    QToolTip::hideText();
    return true;
  }
  const QString text = tree_.GetCellText(hit.node, hit.column);
  const QRect cell = grid_->GetCellRect(hit.node, hit.column);
  // Only a text the cell cuts needs its tip.
  if (text.isEmpty() || grid_->fontMetrics().horizontalAdvance(text) <= cell.width() - 8) {
    QToolTip::hideText();
    return true;
  }
  // Given the cell's rectangle, Qt hides the tip as soon as the mouse leaves that cell.
  QToolTip::showText(event.globalPos(), text, grid_->viewport(), cell);
  return true;
}

// The editor that sends the signal may be destroyed by the close, hence the queued call. If the
// edit has ended by then, HideEdit finds no editor and does nothing.
void NoteAttributesPaneViewImpl::PostEditSoon() {
  // After the editor's own signal has returned.
  QMetaObject::invokeMethod(
      this, [this] { HideEdit(); }, Qt::QueuedConnection);
}

// Reports to the listener only what the user opened or closed. Changes the pane makes itself come
// with syncingExpanded_ set and end here.
void NoteAttributesPaneViewImpl::OnExpandedChanged(TreeListNode* node) {
  if (syncingExpanded_) return;
  const AttributeRow* row = RowOf(node);
  if (row == nullptr || !row->category) return;
  const bool expanded = node->IsExpanded();
  const auto known = categoryExpanded_.find(row->caption);
  // A state that is already recorded is no news, so the listener hears of each change once.
  if (known != categoryExpanded_.end() && known->second == expanded) return;
  categoryExpanded_[row->caption] = expanded;
  if (listener_ == nullptr) return;
  if (expanded) {
    listener_->OnCategoryExpanded(row->caption);
  } else {
    listener_->OnCategoryCollapsed(row->caption);
  }
}

// Returns true when the key is used up. An open completion list comes first for Enter and Esc: the
// first press goes to the list, and the next one posts or cancels the edit.
bool NoteAttributesPaneViewImpl::HandleKey(QKeyEvent& event) {
  const bool popup = completer_ != nullptr && completer_->IsPopupVisible();
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (popup) return completer_->HandleKeyDown(event);
      // Without an edit the key goes on to the grid, which may have its own use for it.
      if (!grid_->IsEditing()) return false;
      HideEdit();
      return true;
    case Qt::Key_Space:
      if (!grid_->IsEditing() && ToggleFocusedCheck()) return true;
      return completer_ != nullptr && grid_->IsEditing() && completer_->HandleKeyDown(event);
    case Qt::Key_Escape:
      if (popup) return completer_->HandleKeyDown(event);
      if (!grid_->IsEditing()) {
        // Esc has two steps: during an edit it drops the edit, and without one it asks the
        // listener to close the pane.
        if (listener_ != nullptr) listener_->OnCloseRequested();
      } else {
        CancelEdit();
      }
      return true;
    default:
      return completer_ != nullptr && grid_->IsEditing() && completer_->HandleKeyDown(event);
  }
}

// Receives what PostDeferredRefresh has posted; any other event takes the usual QObject path.
bool NoteAttributesPaneViewImpl::event(QEvent* event) {
  if (event->type() != PrivateEventType(AttributesPaneRefreshEvent)) return QObject::event(event);
  try {
    if (listener_ != nullptr) listener_->OnDeferredRefresh();
  } catch (...) {
    // An exception must not pass through Qt's event loop, so it ends here in the log.
    LogCurrentException(kAttributesPaneRefreshFailed, __FILE__, __LINE__);
  }
  return true;
}

// Sees the events of the dock, the grid, its viewport and the open editor. Returning true keeps an
// event from its target; false lets it through.
bool NoteAttributesPaneViewImpl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dock_ && event->type() == QEvent::Show) {
    if (listener_ != nullptr) listener_->OnFragmentVisible();
    return false;
  }
  const QEvent::Type type = event->type();
  if (!gridAlive_.isNull() && watched == grid_->viewport()) {
    if (type == QEvent::Resize || type == QEvent::LayoutRequest) FitColumns();
    if (type == QEvent::ToolTip) return ShowValueTip(*static_cast<QHelpEvent*>(event));
  }
  // Only these are the pane's. The grid sends others on as it is destroyed, when it is no longer
  // a tree list and must not be asked.
  if (gridAlive_.isNull() ||
      (type != QEvent::KeyPress && type != QEvent::FocusOut && type != QEvent::MouseButtonPress &&
       type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
    return false;
  // Editors such as a combo box or a date edit can have child widgets that hold the focus, so
  // events of anything inside the editor count too. An object that is no widget casts to null and
  // does not match.
  const bool editorEvent = grid_->GetEditor() != nullptr &&
                           (watched == grid_->GetEditor() ||
                            grid_->GetEditor()->isAncestorOf(qobject_cast<QWidget*>(watched)));
  if ((watched == grid_ || editorEvent) && type == QEvent::KeyPress)
    return HandleKey(*static_cast<QKeyEvent*>(event));
  // An editor's own pop-ups (a context menu, a calendar, the completion list, which is a window
  // of its own and takes the activation) leave the value in its edit.
  if (editorEvent && type == QEvent::FocusOut) {
    EditorFocusOut(*static_cast<QFocusEvent*>(event));
    // The event stops here, so that nothing behind this filter closes the editor a second time.
    return true;
  }
  // Past this line only the three mouse events of the viewport remain, which makes the cast below
  // valid.
  if (watched != grid_->viewport() || type == QEvent::KeyPress || type == QEvent::FocusOut)
    return false;
  return ViewportMouse(type, *static_cast<QMouseEvent*>(event));
}

void NoteAttributesPaneViewImpl::EditorFocusOut(const QFocusEvent& event) {
  const Qt::FocusReason reason = event.reason();
  // The check for an active pop-up also covers one that opened with a different focus reason.
  // Switching to another window keeps the edit open only while a completer exists; otherwise the
  // value is posted.
  if (reason == Qt::PopupFocusReason || QApplication::activePopupWidget() != nullptr ||
      (completer_ != nullptr && reason == Qt::ActiveWindowFocusReason))
    return;
  // The focus leaving posts the value through the pane's own close, once, before the click
  // that took the focus changes what is selected.
  HideEdit();
}

// Follows the left button to tell a drag from a click. The press is only noted and passed on, so
// the grid still does its own selecting.
bool NoteAttributesPaneViewImpl::ViewportMouse(QEvent::Type type, const QMouseEvent& mouse) {
  switch (type) {
    case QEvent::MouseButtonPress:
      pressed_ = mouse.button() == Qt::LeftButton;
      pressPoint_ = mouse.position().toPoint();
      return false;
    case QEvent::MouseMove:
      // A drag needs the button down since a press in the viewport, no open edit, and a path at
      // least as long as the platform's drag distance, so a shaky click does not start one.
      if (pressed_ && (mouse.buttons() & Qt::LeftButton) && !grid_->IsEditing() &&
          (mouse.position().toPoint() - pressPoint_).manhattanLength() >=
              QApplication::startDragDistance()) {
        // Cleared before the drag runs, so one press starts at most one drag.
        pressed_ = false;
        if (const std::unique_ptr<AttributeDragControlObject> drag = CreateDragObject())
          drag->Execute(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        return true;
      }
      return false;
    case QEvent::MouseButtonRelease:
      pressed_ = false;
      return ViewportRelease(mouse);
    default:
      return false;
  }
}

// A click that stores at once: a check box or a star of the focused row, or an icon's button.
bool NoteAttributesPaneViewImpl::ViewportRelease(const QMouseEvent& mouse) {
  if (mouse.button() != Qt::LeftButton || listener_ == nullptr) return false;
  const TreeListHitInfo hit =
      grid_->HitTest(grid_->viewport()->mapTo(grid_, mouse.position().toPoint()));
  const AttributeRow* row = AttributeRowOf(hit.node);
  // ToggleFocusedCheck works on the focused node, so the row under the mouse must be that one.
  if (row == nullptr || hit.node != tree_.GetFocusedNode()) return false;
  const KestrinCore::Uuid& id = row->properties.attributeId.Get();
  const bool valueCell =
      hit.column != nullptr && hit.column->GetItemIndex() == kAttributeValueColumn;
  if (listener_->IsIconAttribute(id)) {
    // No line edit is involved here, so the text is empty. The release still goes on to the grid.
    if (valueCell) listener_->OnButtonClick(id, QString());
    return false;
  }
  if (!valueCell || grid_->IsEditing() || !row->properties.editable) return false;
  // One click stores: a check box toggles, a star sets the rating (the current star takes
  // it away again).
  if (row->look == ValueLook::Check) return ToggleFocusedCheck();
  // Gives -1 for a row that does not show stars, and the click is then left to the grid.
  const int star = StarAt(hit.node, mouse.position().toPoint().x());
  if (star > 0) {
    // With a value of 3, a click on the fourth star posts 4 and a click on the third posts 0.
    PostValue(hit.node, Variant(static_cast<double>(star == StarsOf(row->value) ? 0 : star)));
    return true;
  }
  return false;
}

}  // namespace Kestrin
