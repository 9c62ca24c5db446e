/*
 * Keeps each criterion as a top-level tree node carrying a Row and asks the listener what the
 * values in it mean. An in-place edit runs from CreateEditor through WriteEditor, which loads the
 * row's value, to OnEdited, which reads the editor back into the row and reports CriteriaChanged.
 * EndEdit forces that last step, and adding, removing or clearing rows calls it first, while the
 * edited node still exists. AddCriterion and SetMatching, which load criteria from outside, do not
 * report.
 */
#include "info/search/criteria_frame.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "interop/core_conversions.h"
#include "mainwindow/private_events.h"
#include "panes/attribute_ui_builders.h"
#include "sessions/tag_parser.h"

namespace Kestrin {
namespace {

constexpr int kGlyphColumnWidth = 16;
constexpr int kDropDownRows = 12;
const QString kRemoveGlyph = QStringLiteral("\u2212");
const QString kAddGlyph = QStringLiteral("+");

}  // namespace

// A row's values: the attribute id as text, the condition code, the value.
struct TCriteriaFrame::Row final : public TreeListNodeData {
  QString attributeId;
  int32_t condition = 0;
  // Tells a condition that was never set from code 0, which is also the initial value above. While
  // it is false, the condition and value cells stay empty.
  bool hasCondition = false;
  Variant value;
};

TCriteriaFrame::TCriteriaFrame(QWidget* parent, InplaceTagCompleterFactory tagCompleter)
    : QWidget(parent), tagCompleter_(std::move(tagCompleter)) {
  setObjectName(QStringLiteral("CriteriaFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* matchLine = new QHBoxLayout;
  matchLabel_ = new QLabel(QStringLiteral("Match"), this);
  matchLabel_->setObjectName(QStringLiteral("MatchLabel"));
  matchEdit_ = new QComboBox(this);
  matchEdit_->setObjectName(QStringLiteral("MatchEdit"));
  matchEdit_->addItems({QStringLiteral("All"), QStringLiteral("Any")});
  matchLabel_->setBuddy(matchEdit_);
  matchRestLabel_ = new QLabel(QStringLiteral("of the following rules:"), this);
  matchRestLabel_->setObjectName(QStringLiteral("MatchRestLabel"));
  matchAllLabel_ = new QLabel(QStringLiteral("Match the following rules:"), this);
  matchAllLabel_->setObjectName(QStringLiteral("MatchAllLabel"));
  matchAllLabel_->hide();
  for (QWidget* part :
       {static_cast<QWidget*>(matchLabel_), static_cast<QWidget*>(matchEdit_),
        static_cast<QWidget*>(matchRestLabel_), static_cast<QWidget*>(matchAllLabel_)})
    matchLine->addWidget(part);
  matchLine->addStretch(1);
  layout->addLayout(matchLine);
  // SetMatching switches reporting_ off around its own change, so only other changes of the box
  // reach the listener: 0 for "All", 1 for "Any".
  QObject::connect(matchEdit_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (reporting_ && listener_ != nullptr) listener_->MatchingChanged(index);
  });

  // The order must match CriteriaColumn, because a column's item index is compared with those
  // constants throughout.
  for (const char* caption : {"Attribute", "Condition", "Value", "", ""})
    tree_.CreateColumn(QString::fromLatin1(caption));
  for (int column : {kCriteriaRemoveColumn, kCriteriaAddColumn}) {
    tree_.GetColumn(column)->SetWidth(kGlyphColumnWidth);
    tree_.GetColumn(column)->SetMinWidth(kGlyphColumnWidth);
  }
  edit_ = tree_.CreateView(this);
  edit_->setObjectName(QStringLiteral("CriteriaEdit"));
  edit_->setAccessibleName(QStringLiteral("Rules"));
  edit_->setHeaderHidden(true);
  edit_->setRootIsDecorated(false);
  edit_->setSelectionMode(QAbstractItemView::SingleSelection);
  edit_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::SelectedClicked);
  edit_->header()->setSectionResizeMode(kCriteriaAttributeColumn, QHeaderView::Stretch);
  edit_->header()->setSectionResizeMode(kCriteriaConditionColumn, QHeaderView::Stretch);
  edit_->header()->setSectionResizeMode(kCriteriaValueColumn, QHeaderView::Stretch);
  layout->addWidget(edit_, 1);
  // Two filters are needed: key presses arrive at the view itself, mouse releases at its viewport.
  edit_->installEventFilter(this);
  edit_->viewport()->installEventFilter(this);

  tree_.SetCellTextCallback([this](const TreeListNode* node, const TreeListColumn* column) {
    return CellText(node, column->GetItemIndex());
  });
  // Decides which cells open an editor: never a glyph, an attribute or condition in any writable
  // row, and a value only if the listener says that the row's condition takes one.
  tree_.SetCanEditCallback([this](TreeListNode* node, TreeListColumn* column) {
    if (readOnly_ || column == nullptr || node == nullptr) return false;
    const int index = column->GetItemIndex();
    if (index == kCriteriaRemoveColumn || index == kCriteriaAddColumn) return false;
    if (index != kCriteriaValueColumn) return true;
    const auto* row = dynamic_cast<const Row*>(node->GetData());
    return listener_ != nullptr && row != nullptr && listener_->ConditionHasValue(row->condition);
  });
  for (int column : {kCriteriaAttributeColumn, kCriteriaConditionColumn, kCriteriaValueColumn})
    tree_.GetColumn(column)->SetEditorFactory(
        [this, column](QWidget* parent, TreeListNode* node, TreeListColumn*) {
          QWidget* editor = CreateEditor(parent, node, column);
          // The property is set only if WriteEditor really loaded the row's value into the new
          // editor.
          if (editor != nullptr && WriteEditor(editor, node, column))
            editor->setProperty(kEditorValueSetProperty, true);
          return editor;
        });
  // The new value passed in is ignored: OnEdited reads the editor widget itself, which therefore
  // must still be open when this runs.
  tree_.SetEditedCallback([this](TreeListNode* node, TreeListColumn* column, const QVariant&) {
    OnEdited(node, column->GetItemIndex());
  });
  UpdateMatchLine();
}

// The order matters. The completer works on a line inside the view, so it goes first; the edited
// callback is emptied so that deleting the view cannot lead back into OnEdited; and the view is
// deleted here because, as a child widget, it would otherwise outlive the member tree_ it shows.
TCriteriaFrame::~TCriteriaFrame() {
  QCoreApplication::removePostedEvents(this, PrivateEventType(CriteriaDropDownEvent));
  completer_.reset();
  tree_.SetEditedCallback({});
  delete edit_;
}

// Gives null for a row out of range, which the getters turn into an empty id, 0 or an empty value.
TCriteriaFrame::Row* TCriteriaFrame::RowAt(int row) {
  if (row < 0 || row >= tree_.GetTopCount()) return nullptr;
  return dynamic_cast<Row*>(tree_.GetTopItem(row)->GetData());
}

void TCriteriaFrame::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  matchEdit_->setEnabled(!readOnly);
  edit_->setEnabled(!readOnly);
  // The glyph columns depend on readOnly_ too, so they are brought up to date after it changes.
  UpdateMatchLine();
}

void TCriteriaFrame::SetMatching(int index) {
  reporting_ = false;
  matchEdit_->setCurrentIndex(index);
  reporting_ = true;
}

void TCriteriaFrame::AddAttribute(const KestrinCore::Uuid& attributeId, const QString& title) {
  // The id is kept as text, the form in which rows store it and the attribute box carries it as
  // item data. The order of calls is the order in the drop-down list.
  attributes_.emplace_back(UuidToUnicodeString(attributeId), title);
}

void TCriteriaFrame::AddConditionSet(int set, const ConditionSetVector& items) {
  // A set number given again replaces the earlier list.
  conditionSets_[set] = items;
}

void TCriteriaFrame::ClearCriteria() {
  // Has to come before the clearing, as the commit writes into the edited row. The listener can
  // therefore hear CriteriaChanged while the old rows are still there.
  EndEdit();
  tree_.Clear();
  UpdateMatchLine();
}

TreeListNode* TCriteriaFrame::FillNode(TreeListNode* node, const KestrinCore::Uuid& attributeId,
                                       int32_t condition, const Variant& value) {
  auto row = std::make_unique<Row>();
  row->attributeId = UuidToUnicodeString(attributeId);
  row->condition = condition;
  row->hasCondition = true;
  row->value = value;
  node->SetData(std::move(row));
  // The node has no text of its own; CellText composes what each column shows.
  node->SetText(QString());
  return node;
}

void TCriteriaFrame::AddCriterion(const KestrinCore::Uuid& attributeId, int32_t condition,
                                  const Variant& value) {
  FillNode(tree_.GetRoot()->AddChild(), attributeId, condition, value);
  UpdateMatchLine();
}

AutoUuid TCriteriaFrame::GetAttributeId(int row) {
  const Row* data = RowAt(row);
  return data != nullptr ? AutoUuid(*ToCoreUuid(data->attributeId)) : AutoUuid();
}

int32_t TCriteriaFrame::GetCondition(int row) {
  const Row* data = RowAt(row);
  return data != nullptr ? data->condition : 0;
}

Variant TCriteriaFrame::GetValue(int row) {
  const Row* data = RowAt(row);
  return data != nullptr ? data->value : Variant();
}

QString TCriteriaFrame::GetCellText(int row, int column) {
  if (row < 0 || row >= tree_.GetTopCount()) return QString();
  return CellText(tree_.GetTopItem(row), column);
}

// Works out a cell's text from the row on each call, so nothing shown has to be kept in step with
// the attributes or conditions. A missing row or listener gives empty text, except that attribute
// titles and glyphs need no listener.
QString TCriteriaFrame::CellText(const TreeListNode* node, int column) {
  const auto* row = node != nullptr ? dynamic_cast<const Row*>(node->GetData()) : nullptr;
  if (row == nullptr) return QString();
  switch (column) {
    case kCriteriaAttributeColumn:
      for (const auto& [id, title] : attributes_)
        if (id.compare(row->attributeId, Qt::CaseInsensitive) == 0) return title;
      // An attribute the notebook no longer has shows as its id.
      return row->attributeId;
    case kCriteriaConditionColumn:
      if (!row->hasCondition || listener_ == nullptr) return QString();
      return listener_->GetConditionText(row->condition);
    case kCriteriaValueColumn: {
      if (row->attributeId.isEmpty() || !row->hasCondition || listener_ == nullptr)
        return QString();
      // A row may still hold a value that its condition does not use; the cell then stays empty.
      if (!listener_->ConditionHasValue(row->condition)) return QString();
      const AutoUuid id(*ToCoreUuid(row->attributeId));
      return listener_->GetValueText(id.Get(), AttributeEditorValueKey(row->value));
    }
    case kCriteriaRemoveColumn:
      // A hidden column gives no glyph, so GetCellText agrees with what is on the screen.
      return tree_.GetColumn(kCriteriaRemoveColumn)->IsVisible() ? kRemoveGlyph : QString();
    case kCriteriaAddColumn:
      return tree_.GetColumn(kCriteriaAddColumn)->IsVisible() ? kAddGlyph : QString();
    default:
      return QString();
  }
}

// Must run after each change of the row count or of readOnly_. With 0 or 1 rows the All/Any choice
// has no meaning and the single label stands in its place; from 2 rows on the box and its two
// labels show.
void TCriteriaFrame::UpdateMatchLine() {
  const bool several = tree_.GetTopCount() > 1;
  matchLabel_->setVisible(several);
  matchEdit_->setVisible(several);
  matchRestLabel_->setVisible(several);
  matchAllLabel_->setVisible(!several);
  // A single row cannot be removed; read-only shows neither glyph.
  tree_.GetColumn(kCriteriaRemoveColumn)->SetVisible(several && !readOnly_);
  tree_.GetColumn(kCriteriaAddColumn)->SetVisible(!readOnly_);
}

// Attribute and condition cells get a combo box; a value cell gets the editor of the attribute's
// builder, or a plain line edit if the listener has no builder for it. Null means that no editor
// can be made.
QWidget* TCriteriaFrame::CreateEditor(QWidget* parent, TreeListNode* node, int column) {
  Row* row = dynamic_cast<Row*>(node->GetData());
  if (row == nullptr || listener_ == nullptr) return nullptr;
  const AutoUuid id(*ToCoreUuid(row->attributeId));
  if (column != kCriteriaValueColumn) {
    // Hands over the present value before the edit, because OnEdited replaces it with a default
    // when another attribute or condition is chosen.
    listener_->RememberValue(id.Get(), row->condition, row->value);
    auto* box = new QComboBox(parent);
    box->setMaxVisibleItems(kDropDownRows);
    if (column == kCriteriaAttributeColumn) {
      for (const auto& [attributeId, title] : attributes_) box->addItem(title, attributeId);
    } else {
      // A set number that was never added gives an empty list, since the map creates an empty
      // entry for it.
      for (const ConditionSetItem& item : conditionSets_[listener_->GetConditionSet(id.Get())])
        box->addItem(item.text, item.condition);
      // The condition list opens at once (message 2086).
      QCoreApplication::postEvent(this, new PrivateMessageEvent(CriteriaDropDownEvent, 0));
    }
    // This signal comes only from a user's choice, so filling or presetting the box does not end
    // the edit; picking an entry does so at once.
    QObject::connect(box, &QComboBox::activated, this, [this] { EndEdit(); });
    return box;
  }
  std::unique_ptr<AttributeUiBuilder> builder = listener_->GetValueEditorBuilder(id.Get(), images);
  QWidget* editor = builder != nullptr ? builder->CreateProperties(parent) : new QLineEdit(parent);
  if (builder != nullptr) builder->ConfigureEditProperties(editor);
  // Lets HandleKey see Enter and the completer's keys before the editor does.
  editor->installEventFilter(this);
  if (auto* line = qobject_cast<QLineEdit*>(editor);
      line != nullptr && listener_->IsTagsAttribute(id.Get())) {
    // The pointer is guarded and becomes null when the view deletes the editor, which OnTagChosen
    // checks.
    tagEditor_ = line;
    if (tagCompleter_)
      completer_ = tagCompleter_(*line, listener_->GetTagNames(id.Get()),
                                 [this](const QString& tag) { OnTagChosen(tag); });
  }
  return editor;
}

// Loads the row's value into a fresh editor; false means that nothing was loaded.
bool TCriteriaFrame::WriteEditor(QWidget* editor, const TreeListNode* node, int column) {
  const auto* row = dynamic_cast<const Row*>(node->GetData());
  if (row == nullptr) return false;
  if (column == kCriteriaValueColumn) return WriteAttributeEditorValue(editor, row->value);
  auto* box = qobject_cast<QComboBox*>(editor);
  if (box == nullptr) return false;
  const QSignalBlocker quiet(box);
  if (column == kCriteriaAttributeColumn) {
    int index = -1;
    for (int i = 0; i < box->count() && index < 0; ++i)
      if (box->itemData(i).toString().compare(row->attributeId, Qt::CaseInsensitive) == 0)
        index = i;
    // Stays -1 for an attribute that is not among the choices. The box then shows no selection,
    // and if none is made OnEdited reads an empty id and keeps the row's attribute.
    box->setCurrentIndex(index);
  } else {
    box->setCurrentIndex(box->findData(row->condition));
  }
  return true;
}

// Takes the open editor's value into the row. A new attribute resets condition and value, a new
// condition only the value; choosing the same entry again keeps both. CriteriaChanged is reported
// in either case.
void TCriteriaFrame::OnEdited(TreeListNode* node, int column) {
  Row* row = dynamic_cast<Row*>(node->GetData());
  QWidget* editor = edit_->GetEditor();
  if (row == nullptr || editor == nullptr || listener_ == nullptr) return;
  if (column == kCriteriaAttributeColumn) {
    const auto* box = qobject_cast<QComboBox*>(editor);
    const QString id = box != nullptr ? box->currentData().toString() : QString();
    if (!id.isEmpty() && id.compare(row->attributeId, Qt::CaseInsensitive) != 0) {
      row->attributeId = id;
      const AutoUuid attribute(*ToCoreUuid(id));
      // The condition comes first, because the default value depends on it.
      row->condition = listener_->GetDefaultCondition(attribute.Get());
      row->hasCondition = true;
      row->value = listener_->GetDefaultValue(attribute.Get(), row->condition);
    }
  } else if (column == kCriteriaConditionColumn) {
    const auto* box = qobject_cast<QComboBox*>(editor);
    if (box != nullptr && box->currentIndex() >= 0 &&
        box->currentData().toInt() != row->condition) {
      row->condition = box->currentData().toInt();
      row->value =
          listener_->GetDefaultValue(GetAttributeId(node->GetIndex()).Get(), row->condition);
    }
  } else {
    row->value = ReadAttributeEditorValue(editor);
  }
  // The completer was made for the line just read; without it HandleKey stops offering keys to it.
  completer_.reset();
  node->SetText(QString());
  listener_->CriteriaChanged();
}

// Uses the delegate's own signals, the route by which an item view normally commits and closes an
// editor, so that the edited callback runs as after any other edit. Without an open editor it does
// nothing.
void TCriteriaFrame::EndEdit() {
  QWidget* editor = edit_->GetEditor();
  if (editor == nullptr) return;
  QAbstractItemDelegate* delegate = edit_->itemDelegate();
  Q_EMIT delegate->commitData(editor);
  // The commit may already have closed this editor or put another in its place, so only the same
  // one is closed.
  if (edit_->GetEditor() == editor)
    Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TCriteriaFrame::EditCell(int row, int column) {
  if (row < 0 || row >= tree_.GetTopCount()) return false;
  TreeListNode* node = tree_.GetTopItem(row);
  // ShowEdit is given no cell, so the focus has to be on the wanted one before the call.
  tree_.SetFocusedColumn(tree_.GetColumn(column));
  tree_.SetFocusedNode(node);
  return edit_->ShowEdit();
}

void TCriteriaFrame::ClickRemove(int row) {
  // With a single row the remove column is hidden, so this path cannot take away the last row.
  if (readOnly_ || !tree_.GetColumn(kCriteriaRemoveColumn)->IsVisible()) return;
  if (row < 0 || row >= tree_.GetTopCount()) return;
  // A pending value is written while its node still exists; deleting first could remove the node
  // under the editor.
  EndEdit();
  tree_.GetTopItem(row)->Delete();
  UpdateMatchLine();
  tree_.SetFocusedColumn(tree_.GetColumn(kCriteriaAttributeColumn));
  if (listener_ != nullptr) listener_->CriteriaChanged();
}

// Inserts a row with the listener's defaults and opens its value for editing where there is one.
// The pending edit is ended first, so its value is in its row before the new one comes in.
void TCriteriaFrame::ClickAdd() {
  if (readOnly_ || listener_ == nullptr) return;
  EndEdit();
  const AutoUuid attribute = listener_->GetDefaultAttribute();
  const int32_t condition = listener_->GetDefaultCondition(attribute.Get());
  const Variant value = listener_->GetDefaultValue(attribute.Get(), condition);
  TreeListNode* selected =
      tree_.GetSelectionCount() > 0 ? tree_.GetSelection(0) : tree_.GetFocusedNode();
  // The new row goes below the selected one, or below the focused one if none is selected. Of
  // three rows with the first selected, index 0 gives 1; with neither selection nor focus it goes
  // to 3, the end.
  const int index = selected != nullptr ? selected->GetIndex() + 1 : tree_.GetTopCount();
  TreeListNode* node =
      FillNode(tree_.GetRoot()->InsertChild(index), attribute.Get(), condition, value);
  UpdateMatchLine();
  tree_.ClearSelection();
  node->SetSelected(true);
  tree_.SetFocusedNode(node);
  // A condition without a value leaves the new row selected with no editor open.
  if (listener_->ConditionHasValue(condition)) {
    tree_.SetFocusedColumn(tree_.GetColumn(kCriteriaValueColumn));
    edit_->ShowEdit();
  }
  listener_->CriteriaChanged();
}

void TCriteriaFrame::OnTagChosen(const QString& tag) {
  if (tagEditor_ == nullptr || !edit_->IsEditing()) return;
  int caret = tagEditor_->cursorPosition();
  const QString after = ReplaceTagAtCaret(tagEditor_->text(), caret, tag);
  // Setting the text moves the cursor to the end and clears the modified flag, so both are set
  // again afterwards, in this order.
  tagEditor_->setText(after);
  tagEditor_->setCursorPosition(caret);
  tagEditor_->setModified(true);
}

void TCriteriaFrame::OnMouseUp(const QPoint& point) {
  const TreeListHitInfo hit = edit_->HitTest(point);
  if (hit.node == nullptr || hit.column == nullptr) return;
  if (hit.column->GetItemIndex() == kCriteriaRemoveColumn) {
    ClickRemove(hit.node->GetIndex());
  } else if (hit.column->GetItemIndex() == kCriteriaAddColumn) {
    // ClickAdd inserts below the selection, so the clicked row is selected first: a click in row 1
    // puts the new row at 2.
    tree_.ClearSelection();
    hit.node->SetSelected(true);
    ClickAdd();
  }
}

// True means that the key is used up. Enter goes to an open completer popup first, so it picks a
// tag there instead of ending the edit; with no popup it closes the editor, and with no editor it
// is left to the view. Other keys are offered to the completer only during an edit.
bool TCriteriaFrame::HandleKey(QKeyEvent& event) {
  const bool popup = completer_ != nullptr && completer_->IsPopupVisible();
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
    if (popup) return completer_->HandleKeyDown(event);
    if (!edit_->IsEditing()) return false;
    EndEdit();
    return true;
  }
  return completer_ != nullptr && edit_->IsEditing() && completer_->HandleKeyDown(event);
}

bool TCriteriaFrame::event(QEvent* event) {
  if (event->type() != PrivateEventType(CriteriaDropDownEvent)) return QWidget::event(event);
  // By the time the event arrives the editor may be closed or be of another kind; the cast then
  // gives null and nothing opens.
  if (auto* box = qobject_cast<QComboBox*>(edit_->GetEditor())) box->showPopup();
  return true;
}

bool TCriteriaFrame::eventFilter(QObject* watched, QEvent* event) {
  QWidget* editor = edit_->GetEditor();
  if ((watched == edit_ || (editor != nullptr && watched == editor)) &&
      event->type() == QEvent::KeyPress)
    return HandleKey(*static_cast<QKeyEvent*>(event));
  // The release is acted on but not consumed: it still goes on to the base class, so the view
  // handles it too.
  if (watched == edit_->viewport() && event->type() == QEvent::MouseButtonRelease && !readOnly_) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton)
      OnMouseUp(edit_->viewport()->mapTo(edit_, mouse->position().toPoint()));
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace Kestrin
