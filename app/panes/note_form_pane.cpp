/*
 * Shows the selected note's form as a column of labels and editors and stores what is typed.
 * NoteFormPanePresenter listens to the session, view and application; on a change it clears the
 * pane, then adds labels, separators and fields, and gives each field its own
 * NoteFormSimpleFieldPresenter. Values flow from the note through RefreshValue into the editor,
 * and edits return through OnEditValueChanged into the note with an undo step. Two flags, setting_
 * in the view and storing_ in the presenter, stop a change from echoing back to its source.
 */
#include "panes/note_form_pane.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QWheelEvent>
#include <cmath>
#include <map>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/form.h"
#include "api/form_repository.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/scoped_update.h"
#include "interop/core_list.h"
#include "interop/core_strings.h"
#include "panes/attribute_ui_builders.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/date_time_text.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/note_value_texts.h"
#include "sessions/scoped_transaction.h"
#include "settings/options.h"
#include "widgets/launcher.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

using KestrinCore::DomainEventKind;
namespace L = NoteFormLayout;

constexpr char kRowProperty[] = "kestrinFormRow";

// The pane presenter subscribes and unsubscribes by this list. A kind added here also needs a case
// in its OnDomainEvent, which throws on others.
const DomainEventKind kPaneKinds[] = {
    DomainEventKind::AttributeAdded,   DomainEventKind::AttributeChanged,
    DomainEventKind::AttributeRemoved, DomainEventKind::FormAdded,
    DomainEventKind::FormChanged,      DomainEventKind::FormRemoved,
    DomainEventKind::NoteFormChanged,  DomainEventKind::NoteTemplateChanged,
    DomainEventKind::SectionMoved};
// The same holds for the field presenter: its OnDomainEvent accepts these three kinds and throws
// on the rest.
const DomainEventKind kFieldKinds[] = {DomainEventKind::AttributeChanged,
                                       DomainEventKind::NoteChanged,
                                       DomainEventKind::NoteLockChanged};

// --- A row's editor ---

class NoteFormSimpleFieldViewImpl final : public NoteFormSimpleFieldView {
 public:
  // Connects the change signal of whichever editor class was built. The editor is the context
  // object of the connection, so the connection ends with it. An editor of a class not listed here
  // is shown but never reports a change.
  NoteFormSimpleFieldViewImpl(QWidget* host, QWidget* editor, const KestrinCore::Uuid& attributeId)
      : host_(host), editor_(editor), attributeId_(attributeId) {
    auto changed = [this] { Changed(); };
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      QObject::connect(line, &QLineEdit::textChanged, line, changed);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
      QObject::connect(memo, &QPlainTextEdit::textChanged, memo, changed);
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
      QObject::connect(check, &QCheckBox::toggled, check, changed);
    } else if (auto* date = qobject_cast<QDateTimeEdit*>(editor)) {
      QObject::connect(date, &QDateTimeEdit::dateTimeChanged, date, changed);
    } else if (auto* number = qobject_cast<QDoubleSpinBox*>(editor)) {
      QObject::connect(number, &QDoubleSpinBox::valueChanged, number, changed);
    } else if (auto* whole = qobject_cast<QSpinBox*>(editor)) {
      QObject::connect(whole, &QSpinBox::valueChanged, whole, changed);
    } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
      QObject::connect(box, &QComboBox::currentTextChanged, box, changed);
    }
  }

  // The listener is not owned. The field presenter sets itself here and sets null again when it is
  // destroyed.
  void SetEventListener(NoteFormSimpleFieldViewEventListener* listener) override {
    listener_ = listener;
  }
  void SetValue(const QVariant& value) override {
    if (editor_ == nullptr) return;
    // The widgets emit their change signals for values set by code too. While this flag is up,
    // Changed ignores them, so loading a note does not write it back.
    setting_ = true;
    if (auto* line = qobject_cast<QLineEdit*>(editor_)) {
      // Equal text is left alone, because setText would move the cursor to the end and drop the
      // line's undo history.
      if (line->text() != value.toString()) line->setText(value.toString());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor_)) {
      if (memo->toPlainText() != value.toString()) memo->setPlainText(value.toString());
    } else if (auto* check = qobject_cast<QCheckBox*>(editor_)) {
      check->setChecked(value.toBool());
    } else if (auto* date = qobject_cast<QDateTimeEdit*>(editor_)) {
      if (value.toDateTime().isValid()) date->setDateTime(value.toDateTime());
    } else if (auto* number = qobject_cast<QDoubleSpinBox*>(editor_)) {
      number->setValue(value.toDouble());
    } else if (auto* whole = qobject_cast<QSpinBox*>(editor_)) {
      whole->setValue(value.toInt());
    } else if (auto* box = qobject_cast<QComboBox*>(editor_)) {
      box->setCurrentText(value.toString());
    }
    setting_ = false;
  }
  void SetReadOnly(bool readOnly) override {
    if (editor_ == nullptr) return;
    if (auto* line = qobject_cast<QLineEdit*>(editor_)) {
      line->setReadOnly(readOnly);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor_)) {
      // Editors with a read-only mode keep their text selectable for copying. The spin box case
      // covers the date and both number editors, which share that base; check boxes and combo
      // boxes have no such mode and are disabled below.
      memo->setReadOnly(readOnly);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor_)) {
      spin->setReadOnly(readOnly);
    } else {
      editor_->setEnabled(!readOnly);
    }
  }
  QWidget* GetEditor() const override { return editor_; }

 private:
  // The variant's type matters as much as its value: OnEditValueChanged chooses the text format by
  // it, so a check box must give a bool and a date editor a QDateTime.
  QVariant EditValue() const {
    if (auto* line = qobject_cast<QLineEdit*>(editor_)) return line->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor_)) return memo->toPlainText();
    if (auto* check = qobject_cast<QCheckBox*>(editor_)) return check->isChecked();
    if (auto* date = qobject_cast<QDateTimeEdit*>(editor_)) return date->dateTime();
    if (auto* number = qobject_cast<QDoubleSpinBox*>(editor_)) return number->value();
    if (auto* whole = qobject_cast<QSpinBox*>(editor_)) return whole->value();
    if (auto* box = qobject_cast<QComboBox*>(editor_)) return box->currentText();
    return {};
  }
  void Changed() {
    if (setting_ || listener_ == nullptr) return;
    listener_->OnEditValueChanged(attributeId_.Get(), EditValue());
  }

  QPointer<QWidget> host_;
  // Guarded, since the pane owns the widget and may delete it first. SetValue and SetReadOnly then
  // do nothing.
  QPointer<QWidget> editor_;
  AutoUuid attributeId_;
  bool setting_ = false;
  NoteFormSimpleFieldViewEventListener* listener_ = nullptr;
};

// --- The pane ---

class NoteFormPaneViewImpl final : public QObject, public NoteFormPaneView {
 public:
  // A scale of zero or less would collapse the layout, so it is taken as 1.
  NoteFormPaneViewImpl(QWidget* panel, QScrollArea* scrollBox, double scale)
      : panel_(panel), scrollBox_(scrollBox), scale_(scale > 0 ? scale : 1.0) {
    content_ = new QWidget();
    content_->setObjectName(QStringLiteral("EntryFormContent"));
    scrollBox_->setWidget(content_);
    // The pane sizes the content itself: its height comes from SetContentHeight and its width from
    // Arrange.
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setFrameShape(QFrame::NoFrame);
    // The viewport is watched for two events: the wheel, to scroll by pixels, and resizing, to lay
    // out the columns again.
    scrollBox_->viewport()->installEventFilter(this);
  }
  ~NoteFormPaneViewImpl() override {
    // The scroll box belongs to the caller's window and may already be gone.
    if (scrollBox_ != nullptr) scrollBox_->viewport()->removeEventFilter(this);
  }

  void SetEventListener(NoteFormPaneViewEventListener* listener) override { listener_ = listener; }
  // Asks whether the panel was hidden explicitly, not whether it is on screen. A panel in a window
  // that is not shown yet counts as visible, so SetVisible compares with the wanted state.
  bool IsVisible() const override { return panel_ != nullptr && !panel_->isHidden(); }
  void SetVisible(bool visible) override {
    if (panel_ == nullptr || visible == IsVisible()) return;
    panel_->setVisible(visible);
  }
  void ApplyEditorColors() override {
    for (QWidget* editor : editors_) {
      if (editor == nullptr) continue;
      QPalette palette = editor->palette();
      palette.setColor(QPalette::Base, color_);
      editor->setPalette(palette);
    }
  }
  void Clear() override {
    labelWidth_ = 0;
    // Direct children are enough, as deleting a field host takes its editor along. findChildren
    // returns a separate list, so deleting does not disturb the loop. The divider is a direct
    // child too, and EndUpdate makes a new one.
    const QList<QWidget*> children =
        content_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = children.rbegin(); it != children.rend(); ++it) delete *it;
    editors_.clear();
    fieldHosts_.clear();
    separators_.clear();
    labels_.clear();
  }
  // Rows are height units, not fields: units of 1, 3 and 1 make five rows, with a margin above and
  // below.
  void SetContentHeight(int rows) override {
    contentHeight_ = rows * S(L::kRowHeight) + 2 * S(L::kMargin);
    content_->setFixedHeight(contentHeight_);
    ApplyPanelHeight();
  }
  // Limits the panel, not the content. What does not fit is reached by scrolling.
  void SetMaxHeight(int rows) override {
    maxHeight_ = rows * S(L::kRowHeight) + 2 * S(L::kMargin);
    ApplyPanelHeight();
  }
  void SetColor(Color color) override {
    color_ = color.ToQColor();
    for (QWidget* widget :
         {panel_.data(), static_cast<QWidget*>(scrollBox_.data()), content_.data()}) {
      if (widget == nullptr) continue;
      QPalette palette = widget->palette();
      palette.setColor(QPalette::Window, color_);
      widget->setPalette(palette);
      widget->setAutoFillBackground(true);
    }
    ApplyEditorColors();
  }
  void BeginUpdate() override {
    if (panel_ != nullptr) panel_->setUpdatesEnabled(false);
    labelWidth_ = 0;
  }
  void EndUpdate() override {
    // Clear has deleted the previous divider, so each update ends by making one. By now the labels
    // are in place and labelWidth_ is final, which Arrange needs for the field column and the
    // divider.
    divider_ = new QFrame(content_);
    divider_->setObjectName(QStringLiteral("EntryFormDivider"));
    divider_->setFrameShape(QFrame::VLine);
    Arrange();
    divider_->show();
    if (panel_ != nullptr) {
      panel_->setUpdatesEnabled(true);
      panel_->update();
    }
  }
  void AddLabel(const QString& text, int fieldIndex) override {
    const int row = listener_ != nullptr ? listener_->GetFieldRow(fieldIndex) : 0;
    auto* label = new QLabel(content_);
    label->setObjectName(QStringLiteral("EntryFormLabel"));
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // The bold font is set before measuring, because bold text is wider and the limit applies to
    // what is drawn.
    font.setBold(true);
    label->setFont(font);
    const int width = label->fontMetrics().horizontalAdvance(text);
    const int limit = S(L::kLabelMaxWidth);
    if (width <= limit) {
      label->setText(text);
      label->adjustSize();
    } else {
      label->setText(ElideFormLabel(text, label->fontMetrics(), limit));
      label->setToolTip(text);
      label->resize(limit, label->sizeHint().height());
    }
    label->move(S(L::kLabelLeft), RowTop(row) + S(L::kMargin));
    // The column grows to the widest label but never past the limit. With a limit of 120 pixels,
    // labels of 80 and 150 give 120.
    labelWidth_ = std::max(labelWidth_, std::min(width, limit));
    label->show();
    // The full text is kept, since the label itself may hold a shortened one.
    labels_[fieldIndex] = {label, text};
  }
  // Returns null when there is no listener, no builder for the attribute or no editor from the
  // builder. The row then has its label alone. The field's place depends on labelWidth_, so labels
  // are added before fields.
  std::unique_ptr<NoteFormSimpleFieldView> AddField(int fieldIndex, int heightUnits,
                                                    const KestrinCore::Uuid& attributeId) override {
    if (listener_ == nullptr) return nullptr;
    const int row = listener_->GetFieldRow(fieldIndex);
    std::unique_ptr<AttributeUiBuilder> builder = listener_->CreateAttributeUiBuilder(attributeId);
    if (builder == nullptr) return nullptr;
    auto* host = new QWidget(content_);
    host->setObjectName(QStringLiteral("EntryFormField"));
    host->setProperty(kRowProperty, row);
    host->setGeometry(FieldLeft(), RowTop(row) + S(L::kMargin) / 2, FieldWidth(),
                      heightUnits * S(L::kRowHeight));
    QWidget* editor = builder->CreateEditor(FieldWidth());
    if (editor == nullptr) {
      // The host was already placed in the content, so it is deleted here to leave no empty widget
      // in the row.
      delete host;
      return nullptr;
    }
    editor->setParent(host);
    // A field of several units fills its host. A single one keeps its preferred height, limited to
    // the row and centred: 20 in a row of 24 starts at 2.
    const int height =
        heightUnits > 1 ? host->height() : std::min(editor->sizeHint().height(), host->height());
    editor->setGeometry(0, (host->height() - height) / 2, host->width(), height);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    editor->show();
    host->show();
    // The field's label names it, in full where the label is cut short.
    if (const auto label = labels_.find(fieldIndex);
        label != labels_.end() && label->second.label != nullptr) {
      label->second.label->setBuddy(editor);
      editor->setAccessibleName(label->second.text);
    }
    editors_.push_back(editor);
    fieldHosts_.push_back(host);
    return std::make_unique<NoteFormSimpleFieldViewImpl>(host, editor, attributeId);
  }
  void AddSeparator(int fieldIndex) override {
    // A separator is the line above its field, so the first field has none.
    if (fieldIndex == 0 || listener_ == nullptr) return;
    const int row = listener_->GetFieldRow(fieldIndex);
    auto* line = new QFrame(content_);
    line->setObjectName(QStringLiteral("EntryFormSeparator"));
    line->setFrameShape(QFrame::HLine);
    line->setProperty(kRowProperty, row);
    // One pixel above the field's host. The width of 1 is provisional; Arrange stretches the line
    // to the field column.
    line->setGeometry(0, RowTop(row) + S(L::kMargin) / 2 - 1, 1, 1);
    separators_.push_back(line);
    line->show();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Wheel && scrollBox_ != nullptr) {
      // The raw wheel delta, not the style's lines per notch.
      QScrollBar* bar = scrollBox_->verticalScrollBar();
      // A usual wheel notch is 120, so one notch scrolls 120 pixels. Turning the wheel up gives a
      // positive delta and lowers the value; the bar keeps the value within its range.
      bar->setValue(bar->value() - static_cast<QWheelEvent*>(event)->angleDelta().y());
      event->accept();
      return true;
    }
    // False is returned after this, so the scroll area still handles its own resize.
    if (event->type() == QEvent::Resize) Arrange();
    return false;
  }

 private:
  // Each length is rounded on its own, so sums must be built from scaled parts, as the code below
  // does, and not by scaling a sum.
  int S(int length) const { return static_cast<int>(std::lround(length * scale_)); }
  int RowTop(int row) const { return row * S(L::kRowHeight) + S(L::kMargin); }
  // The label column has the label inset on both sides; after it come the divider and one more
  // inset.
  int FieldLeft() const {
    return 2 * S(L::kLabelLeft) + labelWidth_ + S(L::kDividerWidth) + S(L::kLabelLeft);
  }
  int FieldWidth() const {
    const int client = scrollBox_ != nullptr ? scrollBox_->viewport()->width() : 400;
    // Leaves one label inset free at the right edge. In a very narrow pane the width stays at one
    // row height instead of falling to zero or below.
    return std::max(S(L::kRowHeight), client - (2 * S(L::kLabelLeft) + labelWidth_) -
                                          S(L::kDividerWidth) - 2 * S(L::kLabelLeft));
  }
  void ApplyPanelHeight() {
    if (panel_ == nullptr) return;
    // A limit of 0 means none was set. Otherwise the smaller height wins: content of 300 with a
    // limit of 200 gives 200, plus the panel's own margins.
    const int height = maxHeight_ > 0 ? std::min(contentHeight_, maxHeight_) : contentHeight_;
    const QMargins margins = panel_->contentsMargins();
    panel_->setFixedHeight(height + margins.top() + margins.bottom());
  }
  // Widths follow the scroll box; the field column starts right of the widest label.
  void Arrange() {
    if (scrollBox_ == nullptr) return;
    // Comes first, because the separators below take their length from the content's width.
    content_->setFixedWidth(scrollBox_->viewport()->width());
    for (QWidget* host : fieldHosts_) {
      if (host == nullptr) continue;
      // Only left edge and width change. The vertical place was fixed when the field was added.
      host->setGeometry(FieldLeft(), host->y(), FieldWidth(), host->height());
      for (QWidget* editor : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        editor->setGeometry(0, editor->y(), host->width(), editor->height());
    }
    for (QWidget* line : separators_)
      if (line != nullptr)
        line->setGeometry(FieldLeft(), line->y(),
                          content_->width() - FieldLeft() - S(L::kLabelLeft) / 2, 1);
    // The divider's height leaves out the top and bottom margins and is held at zero for content
    // smaller than these.
    if (divider_ != nullptr)
      divider_->setGeometry(2 * S(L::kLabelLeft) + labelWidth_, S(L::kMargin), S(L::kDividerWidth),
                            std::max(0, contentHeight_ - 2 * S(L::kMargin)));
  }

  QPointer<QWidget> panel_;
  QPointer<QScrollArea> scrollBox_;
  QPointer<QWidget> content_;
  QPointer<QFrame> divider_;
  double scale_;
  NoteFormPaneViewEventListener* listener_ = nullptr;
  // The widest label so far, after the limit. FieldLeft, FieldWidth and the divider depend on it,
  // so Clear and BeginUpdate reset it for each new form.
  int labelWidth_ = 0;
  int contentHeight_ = 0;
  int maxHeight_ = 0;
  QColor color_;
  std::vector<QPointer<QWidget>> editors_;
  std::vector<QPointer<QWidget>> fieldHosts_;
  std::vector<QPointer<QWidget>> separators_;
  struct FieldLabel {
    QPointer<QLabel> label;
    QString text;
  };
  // By field index, for the field added after its label.
  std::map<int, FieldLabel> labels_;
};

NoteList* ListOf(View* view) { return view != nullptr ? view->GetActiveNoteList() : nullptr; }

// Null unless exactly one note is selected and still found in the repository. With several notes
// selected the pane therefore has no note to show or to write to.
KestrinCore::Note* FindSelectedNote(CoreSessionAccessor& accessor, View* view) {
  NoteList* list = ListOf(view);
  if (list == nullptr || !list->IsSingleNoteSelected()) return nullptr;
  const KestrinCore::Uuid& id = list->GetSelectedNoteId();
  return id.IsNull() ? nullptr : accessor.GetNoteRepository()->Find(id);
}

}  // namespace

// Panel and scroll box stay with the caller; the returned view holds guarded pointers to them.
std::unique_ptr<NoteFormPaneView> CreateNoteFormPaneView(QWidget* panel, QScrollArea* scrollBox,
                                                         double scale) {
  return std::make_unique<NoteFormPaneViewImpl>(panel, scrollBox, scale);
}

int GetFormFieldHeightUnits(KestrinCore::EntityManager& manager,
                            const KestrinCore::Uuid& attributeId, int multiplier) {
  KestrinCore::Attribute* attribute =
      attributeId.IsNull() ? nullptr : manager.GetAttributeRepository()->Find(attributeId);
  // The multiplier counts only for an attribute that cannot be found. A known one takes 3 units as
  // a comment or as multi-line text other than the title, and 1 otherwise. RebuildFields and
  // GetFieldRow both ask here, which keeps the total height and the row positions in step.
  if (attribute == nullptr) return multiplier;
  const AttributeFacade facade(attribute);
  if (facade.IsComment() || (!facade.IsTitle() && facade.IsMultiLineText())) return 3;
  return 1;
}

// Drops whole words from the end while there are blanks, then single characters. "Date of birth"
// is tried as "Date of…", "Date…", "Dat…" and so on until one fits. If none does, the ellipsis
// alone is returned, even when it is wider than the space.
QString ElideFormLabel(const QString& text, const QFontMetrics& metrics, int width) {
  const QString ellipsis = QStringLiteral("…");
  if (metrics.horizontalAdvance(text) <= width) return text;
  QString cut = text;
  while (!cut.isEmpty()) {
    const int blank = cut.lastIndexOf(u' ');
    // A blank at position 0 is not a word break: cutting there would leave nothing, so one
    // character is removed instead.
    cut = blank > 0 ? cut.left(blank) : cut.left(cut.size() - 1);
    if (metrics.horizontalAdvance(cut.trimmed() + ellipsis) <= width)
      return cut.trimmed() + ellipsis;
  }
  return ellipsis;
}

// --- One field ---

NoteFormSimpleFieldPresenter::NoteFormSimpleFieldPresenter(
    std::unique_ptr<NoteFormSimpleFieldView> view, CoreSession* session, View* owner,
    const KestrinCore::Uuid& attributeId)
    : accessor_(session), view_(std::move(view)), owner_(owner), attributeId_(attributeId) {
  // The listener is set before the first refresh. That refresh still stores nothing, as the view
  // ignores changes it makes itself.
  view_->SetEventListener(this);
  for (DomainEventKind kind : kFieldKinds) accessor_.GetDomainEvents()->AddListener(kind, this);
  RefreshValue();
}

NoteFormSimpleFieldPresenter::~NoteFormSimpleFieldPresenter() {
  // Unsubscribes from the same kinds as the constructor, so no event reaches a destroyed
  // presenter.
  for (DomainEventKind kind : kFieldKinds) accessor_.GetDomainEvents()->RemoveListener(kind, this);
  view_->SetEventListener(nullptr);
}

void NoteFormSimpleFieldPresenter::RefreshValue() {
  KestrinCore::Note* found = FindSelectedNote(accessor_, owner_);
  KestrinCore::Attribute* stored = accessor_.GetAttributeRepository()->Find(attributeId_.Get());
  // Without a single selected note, or with the attribute gone, the editor keeps what it shows.
  if (found == nullptr || stored == nullptr) return;
  const NoteFacade note(found, accessor_.GetEntityManager());
  const AttributeFacade attribute(stored);
  QVariant value;
  if (attribute.IsBooleanValued()) {
    value = note.GetBoolean(attribute.GetId());
  } else if (attribute.IsDateTimeValued() && note.ContainsValue(attribute.GetId())) {
    value = GetNoteDateValue(note, attribute).ToQDateTime();
  } else if (attribute.IsNumberValued() && !attribute.IsVirtual()) {
    value = note.GetNumber(attribute.GetId());
  } else {
    value = NoteValueToVariant(note, attribute).ToText();
  }
  view_->SetValue(value);
  NoteList* list = ListOf(owner_);
  // The list is tested first, and ListOf gives null for a null owner, so owner_ is not touched in
  // that case. The selected note, the view and the attribute must all allow editing.
  const bool editable = list != nullptr && list->CanEditSelectedNote() && owner_->CanModify() &&
                        IsAttributeEditable(*stored);
  view_->SetReadOnly(!editable);
}

void NoteFormSimpleFieldPresenter::OnDomainEvent(DomainEventKind kind,
                                                 const KestrinCore::DomainEventArgs& args) {
  if (kind == DomainEventKind::AttributeChanged) {
    // While this field stores its own edit the event is ignored. A refresh then would rewrite the
    // editor under the user's cursor.
    if (UuidEquals(args.GetEntityId(), attributeId_.Get()) && !storing_) RefreshValue();
    return;
  }
  if (kind != DomainEventKind::NoteChanged && kind != DomainEventKind::NoteLockChanged)
    throw InvalidArgumentException();
  NoteList* list = ListOf(owner_);
  // Events of notes other than the selected one do not concern the field.
  if (list != nullptr && UuidEquals(args.GetEntityId(), list->GetSelectedNoteId()) && !storing_)
    RefreshValue();
}

// Acts for mail and web address attributes; a click on another type has no effect.
void NoteFormSimpleFieldPresenter::OnButtonClick(const KestrinCore::Uuid& attributeId,
                                                 const QVariant& value) {
  KestrinCore::Attribute* attribute = accessor_.GetAttributeRepository()->Find(attributeId);
  if (attribute == nullptr) return;
  if (attribute->GetType() == KestrinCore::AttributeType::Email)
    OpenMailAddress(value.toString(), LauncherOf(owner_));
  if (attribute->GetType() == KestrinCore::AttributeType::Url)
    OpenUrlAddingScheme(value.toString(), LauncherOf(owner_));
}

// Turns the edited value into text and stores it through the same text route for each type,
// followed by a flush that records an undo step. It runs for every change the editor reports, so
// typing three characters can store three times.
void NoteFormSimpleFieldPresenter::OnEditValueChanged(const KestrinCore::Uuid& attributeId,
                                                      const QVariant& value) {
  KestrinCore::Note* found = FindSelectedNote(accessor_, owner_);
  KestrinCore::Attribute* stored = accessor_.GetAttributeRepository()->Find(attributeId);
  if (found == nullptr || stored == nullptr) return;
  const NoteFacade note(found, accessor_.GetEntityManager());
  const AttributeFacade attribute(stored);
  QString text;
  if (value.typeId() == QMetaType::Bool) {
    text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  } else if (value.typeId() == QMetaType::QDateTime) {
    text = DateTimeText(QLocale::system()).ToText(DateTime::FromQDateTime(value.toDateTime()));
  } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int) {
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3. The decimal
    // sign is that of the system locale.
    text = QLocale::system().toString(value.toDouble(), 'g', 15);
  } else {
    text = value.toString();
  }
  // The undo step's caption has two lines: the attribute's name, then the note's title.
  const QString caption = attribute.GetDisplayName() + QLatin1Char('\n') + note.GetTitle();
  storing_ = true;
  try {
    SetNoteValueFromText(note, text, attribute);
    FlushWithUndo(accessor_.GetCoreSession(), CommandIds::Pseudo::EditAttributeValue, caption);
  } catch (...) {
    // Cleared before the failure is passed on, since an exception would skip the line at the end
    // and the field would ignore events from then on.
    storing_ = false;
    RethrowStorageFailure(accessor_.GetEntityManager());
  }
  storing_ = false;
}

// --- The pane's presenter ---

NoteFormPanePresenter::NoteFormPanePresenter(NoteFormPaneView* pane, CoreSession* session,
                                             View* view,
                                             ApplicationEventDispatcherImpl* application)
    : accessor_(session), pane_(pane), session_(session), view_(view), application_(application) {
  // The pane asks its listener for rows and editors while fields are added, so this has to be set
  // before a rebuild. The constructor itself builds no fields; that waits for the first event that
  // calls RebuildFields.
  pane_->SetEventListener(this);
  for (DomainEventKind kind : kPaneKinds) accessor_.GetDomainEvents()->AddListener(kind, this);
  view_->AddListener(this);
  // The application dispatcher is optional. Without it, changes of options and theme do not reach
  // the pane.
  if (application_ != nullptr) application_->AddListener(this);
  ApplyMaxHeight();
}

NoteFormPanePresenter::~NoteFormPanePresenter() {
  if (application_ != nullptr) application_->RemoveListener(this);
  view_->RemoveListener(this);
  for (DomainEventKind kind : kPaneKinds) accessor_.GetDomainEvents()->RemoveListener(kind, this);
  pane_->SetEventListener(nullptr);
  // Destroys the field presenters, each of which removes its own event listeners.
  fields_.clear();
}

KestrinCore::Note* NoteFormPanePresenter::SelectedNote() {
  return FindSelectedNote(accessor_, view_);
}

// Null when there is no single selected note, when the note has no form, or when its form id is
// not found.
KestrinCore::Form* NoteFormPanePresenter::SelectedForm() {
  KestrinCore::Note* note = SelectedNote();
  if (note == nullptr) return nullptr;
  const NoteFacade facade(note, accessor_.GetEntityManager());
  const KestrinCore::Uuid& formId = facade.GetFormId();
  return formId.IsNull() ? nullptr
                         : accessor_.GetEntityManager()->GetFormRepository()->Find(formId);
}

void NoteFormPanePresenter::RebuildFields() {
  // With no single note selected the old fields stay as they are. OnNoteSelectionChanged hides the
  // panel in that case.
  if (SelectedNote() == nullptr) return;
  KestrinCore::Form* form = SelectedForm();
  KestrinCore::EntityManager& manager = *accessor_.GetEntityManager();
  {
    // The block limits the update: painting is off inside it, and leaving it, also by an
    // exception, ends the update and lays out the pane. Visibility is set afterwards.
    ScopedUpdate<NoteFormPaneView> update(pane_);
    // The presenters go before the widgets, so they detach from their field views before the
    // editors are deleted.
    fields_.clear();
    pane_->Clear();
    UpdateColor();
    int total = 0;
    std::vector<std::pair<AutoUuid, int>> entries;
    if (form != nullptr) {
      const KestrinCore::List<KestrinCore::FormField*>& list = form->GetFields();
      for (int32_t i = 0; i < list.GetCount(); ++i) {
        const KestrinCore::FormField* field = GetConstListItem(list, i);
        const int units = GetFormFieldHeightUnits(manager, field->GetAttributeId(),
                                                  static_cast<int>(field->GetHeightMultiplier()));
        entries.emplace_back(AutoUuid(field->GetAttributeId()), units);
        total += units;
      }
    }
    // Set even without a form, where the total of 0 leaves just the two margins.
    pane_->SetContentHeight(total);
    auto attributeOf = [&manager](const AutoUuid& id) {
      return id.Get().IsNull() ? nullptr : manager.GetAttributeRepository()->Find(id.Get());
    };
    // Labels come in a pass of their own, because the fields need the final label width and look
    // up their label by index. An attribute that is missing is skipped, but its index and rows
    // stay reserved, so later fields keep the positions GetFieldRow gives them.
    for (size_t i = 0; i < entries.size(); ++i)
      if (KestrinCore::Attribute* attribute = attributeOf(entries[i].first))
        pane_->AddLabel(AttributeFacade(attribute).GetDisplayName(), static_cast<int>(i));
    for (size_t i = 0; i < entries.size(); ++i) pane_->AddSeparator(static_cast<int>(i));
    for (size_t i = 0; i < entries.size(); ++i) {
      if (attributeOf(entries[i].first) == nullptr) continue;
      std::unique_ptr<NoteFormSimpleFieldView> field =
          pane_->AddField(static_cast<int>(i), entries[i].second, entries[i].first.Get());
      // A null field is an attribute without an editor; it gets no presenter.
      if (field != nullptr)
        fields_.push_back(std::make_unique<NoteFormSimpleFieldPresenter>(
            std::move(field), session_, view_, entries[i].first.Get()));
    }
  }
  UpdateVisibility();
}

void NoteFormPanePresenter::UpdateVisibility() {
  KestrinCore::Note* note = SelectedNote();
  // The panel shows only for a single selected note that has a form.
  pane_->SetVisible(note != nullptr && NoteFacade(note, accessor_.GetEntityManager()).HasForm());
}

void NoteFormPanePresenter::UpdateColor() {
  NoteList* list = ListOf(view_);
  // Without a focused single selection the pane keeps its last colour.
  if (list == nullptr || !list->IsSingleSelectionFocused()) return;
  Color color = GetSkinContentColor();
  KestrinCore::Note* note = SelectedNote();
  // Being locked for editing takes precedence: such a note gets the control colour even if it has
  // a background of its own.
  if (!list->CanEditSelectedNote() || !view_->CanModify()) {
    color = GetSkinLayoutControlColor();
  } else if (note != nullptr) {
    const NoteFacade facade(note, accessor_.GetEntityManager());
    if (facade.HasBackground()) color = GetPaletteColor(facade.GetBackgroundColorCode(), false);
  }
  pane_->SetColor(color);
}

void NoteFormPanePresenter::ApplyMaxHeight() {
  const Options* options = GetOptions();
  // A missing option or a value of 0 or less falls back to the default number of rows.
  const int rows = options != nullptr && options->GetMaxFormHeightInRows() > 0
                       ? options->GetMaxFormHeightInRows()
                       : L::kDefaultMaxRows;
  pane_->SetMaxHeight(rows);
}

std::unique_ptr<AttributeUiBuilder> NoteFormPanePresenter::CreateAttributeUiBuilder(
    const KestrinCore::Uuid& attributeId) {
  KestrinCore::Attribute* attribute = accessor_.GetAttributeRepository()->Find(attributeId);
  if (attribute == nullptr) return nullptr;
  try {
    // The namespace has to be written out, as the method's own name hides the free function of the
    // same name.
    return Kestrin::CreateAttributeUiBuilder(*attribute, accessor_.GetEntityManager(), nullptr,
                                             AttributeUiMode::OnNotes);
  } catch (const NotImplementedException&) {
    // Formatting and photo values have no editor; the row keeps its label alone.
    return nullptr;
  }
}

// Adds up the units of the fields before this one: units 1, 3 and 1 give rows 0, 1 and 4. An index
// past the end gives the total. The form is read from the current selection, so the answer fits
// only while the note being laid out is still selected.
int NoteFormPanePresenter::GetFieldRow(int fieldIndex) {
  KestrinCore::Form* form = SelectedForm();
  if (form == nullptr) return 0;
  const KestrinCore::List<KestrinCore::FormField*>& list = form->GetFields();
  int row = 0;
  for (int32_t i = 0; i < fieldIndex && i < list.GetCount(); ++i) {
    const KestrinCore::FormField* field = GetConstListItem(list, i);
    row += GetFormFieldHeightUnits(*accessor_.GetEntityManager(), field->GetAttributeId(),
                                   static_cast<int>(field->GetHeightMultiplier()));
  }
  return row;
}

void NoteFormPanePresenter::OnDomainEvent(DomainEventKind kind,
                                          const KestrinCore::DomainEventArgs& args) {
  switch (kind) {
    case DomainEventKind::AttributeAdded:
    case DomainEventKind::AttributeChanged:
    case DomainEventKind::AttributeRemoved:
    case DomainEventKind::FormAdded:
    case DomainEventKind::FormChanged:
    case DomainEventKind::FormRemoved:
      // Rebuilds for a change to any attribute or form, without checking whether the shown form
      // uses it.
      RebuildFields();
      return;
    case DomainEventKind::NoteFormChanged:
    case DomainEventKind::NoteTemplateChanged: {
      // The rebuild is queued with rebuilds_ as its context object, so Qt drops the call if that
      // object is destroyed before it runs.
      NoteList* list = ListOf(view_);
      // After the change has been stored and its events dispatched.
      if (list != nullptr && UuidEquals(args.GetEntityId(), list->GetSelectedNoteId()))
        QMetaObject::invokeMethod(
            &rebuilds_, [this] { RebuildFields(); }, Qt::QueuedConnection);
      return;
    }
    case DomainEventKind::SectionMoved:
      // A move of another section is ignored, as it does not affect this view.
      if (UuidEquals(args.GetEntityId(), view_->GetSectionId())) RebuildFields();
      return;
    default:
      throw InvalidArgumentException();
  }
}

// Another active note can have another form, so the fields are rebuilt; the perspective and
// selection handlers below just show or hide the panel.
void NoteFormPanePresenter::OnActiveNoteChanged(ActiveNoteChangedArgs&) { RebuildFields(); }
void NoteFormPanePresenter::OnActivePerspectiveChanged(ActivePerspectiveChangeArgs&) {
  UpdateVisibility();
}
void NoteFormPanePresenter::OnNoteSelectionChanged(ViewEventArgs&) { UpdateVisibility(); }
void NoteFormPanePresenter::OnOptionsChanged(const EventArgs&) {
  UpdateColor();
  ApplyMaxHeight();
}
// A theme changes the skin's colours but no heights, so the layout is left alone.
void NoteFormPanePresenter::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  UpdateColor();
}

}  // namespace Kestrin
