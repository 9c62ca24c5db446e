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
#include <QStandardItemModel>
#include <QTimer>

#include "base/exceptions.h"
#include "logging/logger.h"
#include "mainwindow/private_events.h"
#include "panes/attribute_ui_builders.h"
#include "sessions/tag_parser.h"
#include "views/drag_objects.h"
#include "widgets/control_utils.h"

namespace Kestrin {
namespace {

// The payload of every row: a category row carries its caption only.
class AttributeRow final : public TreeListNodeData {
 public:
  bool category = false;
  QString caption;
  NoteAttributeProperties properties;
  Variant value;
  // The value texts of a list editor with the texts its items show.
  std::map<QString, QString> items;
};

AttributeRow* RowOf(const TreeListNode* node) {
  return node != nullptr ? dynamic_cast<AttributeRow*>(node->GetData()) : nullptr;
}

AttributeRow* AttributeRowOf(const TreeListNode* node) {
  AttributeRow* row = RowOf(node);
  return row != nullptr && !row->category ? row : nullptr;
}

}  // namespace

NoteAttributesPaneViewImpl::NoteAttributesPaneViewImpl(QDockWidget* dock, const ImageList* images,
                                                       double scale, std::function<void()> realign)
    : dock_(dock), images_(images), scale_(scale), realign_(std::move(realign)) {
  tree_.CreateColumn(QStringLiteral("Attribute"));
  tree_.CreateColumn(QStringLiteral("Value"));
  grid_ = tree_.CreateView(dock);
  gridAlive_ = grid_;
  grid_->setObjectName(QStringLiteral("AttributesList"));
  grid_->setHeaderHidden(true);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::SelectedClicked);
  grid_->header()->setStretchLastSection(true);
  // The names are short and few: their column fits them, the values take the rest.
  grid_->header()->setSectionResizeMode(kAttributeCaptionColumn, QHeaderView::ResizeToContents);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  grid_->setAcceptDrops(false);
  grid_->viewport()->setAcceptDrops(false);
  if (dock != nullptr) {
    dock->setWidget(grid_);
    dock->installEventFilter(this);
  }
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);
  tree_.SetFocusedColumn(tree_.GetColumn(kAttributeValueColumn));

  tree_.SetCellTextCallback([this](const TreeListNode* node, const TreeListColumn* column) {
    const AttributeRow* row = RowOf(node);
    if (row == nullptr) return QString();
    if (row->category) return column->GetItemIndex() == kAttributeCaptionColumn ? row->caption : QString();
    return column->GetItemIndex() == kAttributeCaptionColumn ? row->properties.caption
                                                             : GetDisplayText(node);
  });
  tree_.SetCellStyleCallback([](const TreeListNode* node, const TreeListColumn* column,
                                TreeList::CellStyle& style) {
    const AttributeRow* row = RowOf(node);
    if (row == nullptr) return;
    if (row->category) {
      style.font.setBold(true);
    } else if (column->GetItemIndex() == kAttributeValueColumn && !row->properties.editable) {
      style.textColor = Qt::gray;
    }
  });
  tree_.SetCanEditCallback([](TreeListNode* node, TreeListColumn* column) {
    const AttributeRow* row = AttributeRowOf(node);
    return row != nullptr && row->properties.editable && column != nullptr &&
           column->GetItemIndex() == kAttributeValueColumn;
  });
  tree_.GetColumn(kAttributeValueColumn)
      ->SetEditorFactory([this](QWidget* parent, TreeListNode* node, TreeListColumn*) {
        return CreateEditor(parent, node);
      });
  tree_.SetEditedCallback(
      [this](TreeListNode* node, TreeListColumn*, const QVariant&) { OnEdited(node); });
  tree_.SetExpandedChangedCallback([this](TreeListNode* node) { OnExpandedChanged(node); });
  QObject::connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
    if (RequestContextMenu() && contextMenu_ != nullptr)
      contextMenu_->popup(grid_->viewport()->mapToGlobal(point));
  });
}

NoteAttributesPaneViewImpl::~NoteAttributesPaneViewImpl() {
  QCoreApplication::removePostedEvents(this, PrivateEventType(AttributesPaneRefreshEvent));
  tree_.SetExpandedChangedCallback({});
  tree_.SetEditedCallback({});
  completer_.reset();
  if (dock_ != nullptr) dock_->removeEventFilter(this);
  // The grid is the dock's child: a dock that went first took it along.
  if (gridAlive_ != nullptr) {
    Clear();
    delete grid_;
  }
  tree_.Clear();
}

bool NoteAttributesPaneViewImpl::IsVisible() const { return dock_ != nullptr && !dock_->isHidden(); }

void NoteAttributesPaneViewImpl::SetVisible(bool visible) {
  if (dock_ == nullptr) return;
  dock_->setVisible(visible);
  if (visible && realign_) realign_();
}

std::optional<int> NoteAttributesPaneViewImpl::GetSize() const {
  if (dock_ == nullptr) return std::nullopt;
  return UnscaledFragmentSize(dock_->width(), scale_);
}

void NoteAttributesPaneViewImpl::SetSize(int size) {
  if (dock_ == nullptr) return;
  if (const std::optional<int> width = FragmentWidthToApply(size, scale_, dock_->width()))
    dock_->resize(*width, dock_->height());
}

void NoteAttributesPaneViewImpl::ShowEdit() { grid_->ShowEdit(); }

void NoteAttributesPaneViewImpl::HideEdit() {
  QWidget* editor = grid_->GetEditor();
  if (editor == nullptr || posting_) return;
  QAbstractItemDelegate* delegate = grid_->itemDelegate();
  Q_EMIT delegate->commitData(editor);
  if (grid_->GetEditor() == editor)
    Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void NoteAttributesPaneViewImpl::CancelEdit() {
  QWidget* editor = grid_->GetEditor();
  if (editor == nullptr) return;
  completer_.reset();
  Q_EMIT grid_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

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

bool NoteAttributesPaneViewImpl::CanRemoveFocusedValue() {
  const AttributeRow* row = AttributeRowOf(tree_.GetFocusedNode());
  return row != nullptr && row->properties.editable && row->properties.removable;
}

Variant NoteAttributesPaneViewImpl::GetFocusedValue() {
  const AttributeRow* row = AttributeRowOf(tree_.GetFocusedNode());
  return row != nullptr ? row->value : Variant();
}

QString NoteAttributesPaneViewImpl::GetFocusedDisplayText() {
  TreeListNode* node = tree_.GetFocusedNode();
  return AttributeRowOf(node) != nullptr ? GetDisplayText(node) : Variant().ToText();
}

QString NoteAttributesPaneViewImpl::GetDisplayText(const TreeListNode* node) const {
  const AttributeRow* row = AttributeRowOf(node);
  if (row == nullptr) return QString();
  QString text;
  if (const auto item = row->items.find(AttributeEditorValueKey(row->value)); item != row->items.end()) {
    text = item->second;
  } else {
    text = AttributeValueDisplayText(row->value);
  }
  if (listener_ != nullptr) listener_->OnGetDisplayText(row->properties.attributeId.Get(), text);
  return text;
}

void NoteAttributesPaneViewImpl::Clear() {
  if (grid_->GetEditor() != nullptr)
    Q_EMIT grid_->itemDelegate()->closeEditor(grid_->GetEditor(), QAbstractItemDelegate::NoHint);
  completer_.reset();
  tree_.Clear();
  categoryExpanded_.clear();
}

TreeListNode* NoteAttributesPaneViewImpl::FindRow(const KestrinCore::Uuid& attributeId) const {
  for (TreeListNode* node = tree_.GetFirstNode(); node != nullptr; node = node->GetNext()) {
    const AttributeRow* row = AttributeRowOf(node);
    if (row != nullptr && UuidEquals(row->properties.attributeId.Get(), attributeId)) return node;
  }
  return nullptr;
}

void NoteAttributesPaneViewImpl::FocusAttribute(const KestrinCore::Uuid& attributeId) {
  TreeListNode* node = FindRow(attributeId);
  if (node == nullptr) return;
  if (TreeListNode* parent = node->GetParent(); parent != nullptr && !parent->IsRoot()) {
    // Opening the category for the focus leaves the window's collapsed set alone.
    if (const AttributeRow* category = RowOf(parent)) categoryExpanded_[category->caption] = true;
    syncingExpanded_ = true;
    parent->SetExpanded(true);
    syncingExpanded_ = false;
  }
  tree_.SetFocusedColumn(tree_.GetColumn(kAttributeValueColumn));
  tree_.ClearSelection();
  node->SetSelected(true);
  tree_.SetFocusedNode(node);
}

TreeListNode* NoteAttributesPaneViewImpl::AddAttributeRow(TreeListNode* parent,
                                                          const NoteAttributeProperties& properties,
                                                          const Variant& value) {
  TreeListNode* node = parent->AddChild();
  auto row = std::make_unique<AttributeRow>();
  row->properties = properties;
  row->value = value;
  if (listener_ != nullptr) {
    if (const std::unique_ptr<AttributeUiBuilder> builder =
            listener_->CreateAttributeUiBuilder(properties.attributeId.Get(), images_)) {
      // A list editor's value shows as the text of its item.
      if (QLatin1String(builder->PropertiesClass()) == QLatin1String("QComboBox")) {
        const std::unique_ptr<QWidget> probe(builder->CreateProperties(nullptr));
        builder->ConfigureEditProperties(probe.get());
        if (auto* box = qobject_cast<QComboBox*>(probe.get()); box != nullptr && !box->property("delimiter").isValid())
          for (int i = 0; i < box->count(); ++i)
            if (box->itemData(i).isValid()) row->items[box->itemData(i).toString()] = box->itemText(i);
      }
    }
  }
  node->SetText(properties.caption);
  node->SetData(std::move(row));
  return node;
}

void NoteAttributesPaneViewImpl::AddRow(const NoteAttributeProperties& properties,
                                        const Variant& value) {
  AddAttributeRow(tree_.GetRoot(), properties, value);
}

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
    categoryExpanded_[properties.category] = true;
  }
  AddAttributeRow(category, properties, value);
  syncingExpanded_ = true;
  category->SetExpanded(categoryExpanded_[properties.category]);
  syncingExpanded_ = false;
}

void NoteAttributesPaneViewImpl::SetRowValue(const KestrinCore::Uuid& attributeId,
                                             const Variant& value) {
  TreeListNode* node = FindRow(attributeId);
  if (node == nullptr) return;
  AttributeRowOf(node)->value = value;
  // The text is asked while painting: the row only needs repainting.
  node->SetText(node->GetText());
  grid_->viewport()->update();
}

void NoteAttributesPaneViewImpl::RemoveRow(const KestrinCore::Uuid& attributeId) {
  if (TreeListNode* node = FindRow(attributeId)) node->Delete();
}

void NoteAttributesPaneViewImpl::CollapseCategory(const QString& categoryName) {
  for (int i = 0; i < tree_.GetTopCount(); ++i) {
    TreeListNode* node = tree_.GetTopItem(i);
    const AttributeRow* row = RowOf(node);
    if (row == nullptr || !row->category || row->caption != categoryName) continue;
    categoryExpanded_[categoryName] = false;
    syncingExpanded_ = true;
    node->SetExpanded(false);
    syncingExpanded_ = false;
  }
}

void NoteAttributesPaneViewImpl::PostDeferredRefresh() {
  QCoreApplication::postEvent(this, new PrivateMessageEvent(AttributesPaneRefreshEvent, 0));
}

bool NoteAttributesPaneViewImpl::RequestContextMenu() {
  if (grid_->IsEditing()) return false;
  if (listener_ != nullptr && HasFocusedAttribute()) listener_->OnContextPopup(FocusedAttributeId());
  return true;
}

std::unique_ptr<AttributeDragControlObject> NoteAttributesPaneViewImpl::CreateDragObject() const {
  if (AttributeRowOf(tree_.GetFocusedNode()) == nullptr) return nullptr;
  const SessionId session = listener_ != nullptr ? static_cast<SessionId>(listener_->GetSessionId()) : 0;
  return std::make_unique<AttributeDragControlObject>(grid_, FocusedAttributeId(), session);
}

void NoteAttributesPaneViewImpl::OnTagChosen(const QString& tag) {
  if (listener_ == nullptr || tagEditor_ == nullptr) return;
  if (!listener_->IsAutoCompleteAttribute(FocusedAttributeId())) return;
  int caret = tagEditor_->cursorPosition();
  const QString before = tagEditor_->text();
  const QString after = ReplaceTagAtCaret(before, caret, tag);
  if (after == before) return;
  tagEditor_->setText(after);
  tagEditor_->setCursorPosition(caret);
  tagEditor_->setModified(true);
}

QWidget* NoteAttributesPaneViewImpl::CreateEditor(QWidget* parent, TreeListNode* node) {
  const AttributeRow* row = AttributeRowOf(node);
  if (row == nullptr) return nullptr;
  const AutoUuid id = row->properties.attributeId;
  std::unique_ptr<AttributeUiBuilder> builder =
      listener_ != nullptr ? listener_->CreateAttributeUiBuilder(id.Get(), images_) : nullptr;
  QWidget* editor = builder != nullptr ? builder->CreateProperties(parent) : new QLineEdit(parent);
  if (builder != nullptr) builder->ConfigureEditProperties(editor);
  builder.reset();
  // Values are left-aligned in the pane, numbers included.
  ResetEditorAlignment(editor);
  editor->installEventFilter(this);
  if (WriteEditor(editor, node)) editor->setProperty(kEditorValueSetProperty, true);
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    // Choosing from the list posts the choice at once.
    QObject::connect(box, &QComboBox::activated, this, [this] { PostEditSoon(); });
  } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
    QObject::connect(check, &QCheckBox::toggled, this, [this] { PostEditSoon(); });
  } else if (auto* rating = dynamic_cast<RatingEdit*>(editor)) {
    QObject::connect(rating, &QSpinBox::valueChanged, this, [this, id] {
      if (listener_ != nullptr && listener_->IsImmediatePostAttribute(id.Get())) PostEditSoon();
    });
  }
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    for (QAction* button : line->actions())
      QObject::connect(button, &QAction::triggered, this, [this, id, line] {
        if (listener_ != nullptr) listener_->OnButtonClick(id.Get(), line->text());
      });
  }
  if (listener_ != nullptr) {
    if (auto* line = qobject_cast<QLineEdit*>(editor);
        line != nullptr && listener_->IsAutoCompleteAttribute(id.Get())) {
      tagEditor_ = line;
      completer_.reset();
      completer_ = CreateInplaceTagCompleter(*line, listener_->GetAutoCompleteItems(id.Get()),
                                             [this](const QString& tag) { OnTagChosen(tag); });
    }
    listener_->OnEditingStarted(id.Get());
  }
  return editor;
}

bool NoteAttributesPaneViewImpl::WriteEditor(QWidget* editor, const TreeListNode* node) {
  const AttributeRow* row = AttributeRowOf(node);
  return row != nullptr && WriteAttributeEditorValue(editor, row->value);
}

void NoteAttributesPaneViewImpl::OnEdited(TreeListNode* node) {
  AttributeRow* row = AttributeRowOf(node);
  QWidget* editor = grid_->GetEditor();
  completer_.reset();
  if (row == nullptr || editor == nullptr || posting_) return;
  const Variant value = ReadAttributeEditorValue(editor);
  if (AttributeEditorValueKey(value) == AttributeEditorValueKey(row->value)) return;
  row->value = value;
  const AutoUuid id = row->properties.attributeId;
  posting_ = true;
  try {
    if (listener_ != nullptr) listener_->OnValueEdited(id.Get(), value);
  } catch (...) {
    posting_ = false;
    throw;
  }
  posting_ = false;
}

void NoteAttributesPaneViewImpl::PostEditSoon() {
  // After the editor's own signal has returned.
  QMetaObject::invokeMethod(this, [this] { HideEdit(); }, Qt::QueuedConnection);
}

void NoteAttributesPaneViewImpl::OnExpandedChanged(TreeListNode* node) {
  if (syncingExpanded_) return;
  const AttributeRow* row = RowOf(node);
  if (row == nullptr || !row->category) return;
  const bool expanded = node->IsExpanded();
  const auto known = categoryExpanded_.find(row->caption);
  if (known != categoryExpanded_.end() && known->second == expanded) return;
  categoryExpanded_[row->caption] = expanded;
  if (listener_ == nullptr) return;
  if (expanded) {
    listener_->OnCategoryExpanded(row->caption);
  } else {
    listener_->OnCategoryCollapsed(row->caption);
  }
}

bool NoteAttributesPaneViewImpl::HandleKey(QKeyEvent& event) {
  const bool popup = completer_ != nullptr && completer_->IsPopupVisible();
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (popup) return completer_->HandleKeyDown(event);
      if (!grid_->IsEditing()) return false;
      HideEdit();
      return true;
    case Qt::Key_Escape:
      if (popup) return completer_->HandleKeyDown(event);
      if (!grid_->IsEditing()) {
        if (listener_ != nullptr) listener_->OnCloseRequested();
      } else {
        CancelEdit();
      }
      return true;
    default:
      return completer_ != nullptr && grid_->IsEditing() && completer_->HandleKeyDown(event);
  }
}

bool NoteAttributesPaneViewImpl::event(QEvent* event) {
  if (event->type() != PrivateEventType(AttributesPaneRefreshEvent)) return QObject::event(event);
  try {
    if (listener_ != nullptr) listener_->OnDeferredRefresh();
  } catch (...) {
    LogCurrentException(kAttributesPaneRefreshFailed, __FILE__, __LINE__);
  }
  return true;
}

bool NoteAttributesPaneViewImpl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dock_ && event->type() == QEvent::Show) {
    if (listener_ != nullptr) listener_->OnFragmentVisible();
    return false;
  }
  const bool editorEvent = grid_->GetEditor() != nullptr &&
                           (watched == grid_->GetEditor() || grid_->GetEditor()->isAncestorOf(
                                                                 qobject_cast<QWidget*>(watched)));
  if ((watched == grid_ || editorEvent) && event->type() == QEvent::KeyPress)
    return HandleKey(*static_cast<QKeyEvent*>(event));
  if (watched != grid_->viewport()) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      pressed_ = mouse->button() == Qt::LeftButton;
      pressPoint_ = mouse->position().toPoint();
      return false;
    case QEvent::MouseMove:
      if (pressed_ && (mouse->buttons() & Qt::LeftButton) && !grid_->IsEditing() &&
          (mouse->position().toPoint() - pressPoint_).manhattanLength() >=
              QApplication::startDragDistance()) {
        pressed_ = false;
        if (const std::unique_ptr<AttributeDragControlObject> drag = CreateDragObject())
          drag->Execute(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        return true;
      }
      return false;
    case QEvent::MouseButtonRelease: {
      pressed_ = false;
      if (mouse->button() != Qt::LeftButton || listener_ == nullptr) return false;
      const TreeListHitInfo hit = grid_->HitTest(grid_->viewport()->mapTo(grid_, mouse->position().toPoint()));
      const AttributeRow* row = AttributeRowOf(hit.node);
      if (row == nullptr || hit.node != tree_.GetFocusedNode()) return false;
      const KestrinCore::Uuid& id = row->properties.attributeId.Get();
      const bool valueCell = hit.column != nullptr && hit.column->GetItemIndex() == kAttributeValueColumn;
      if (listener_->IsIconAttribute(id)) {
        if (valueCell) listener_->OnButtonClick(id, QString());
        return false;
      }
      if (valueCell && listener_->IsImmediatePostAttribute(id) && !grid_->IsEditing()) {
        // One click sets the rating: the editor opens under the pointer and takes the click.
        tree_.SetFocusedColumn(hit.column);
        if (grid_->ShowEdit()) {
          QWidget* editor = grid_->GetEditor();
          const QPointF local = editor->mapFrom(grid_->viewport(), mouse->position().toPoint());
          QMouseEvent press(QEvent::MouseButtonPress, local, editor->mapToGlobal(local),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
          QCoreApplication::sendEvent(editor, &press);
        }
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace Kestrin
