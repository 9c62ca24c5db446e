/*
 * Builds the Qt editor and the tree-list column for an attribute according to its type, and
 * carries values between such editors and Variant. CreateAttributeUiBuilder picks the builder
 * class; CreateEditor then creates, sizes, configures and aligns a widget, while a column receives
 * a factory that creates and configures one whenever a cell is edited. Configuring refills the
 * item lists, so a value must be written after it, with WriteAttributeEditorValue.
 * ReadAttributeEditorValue is the counterpart: both rely on the item data the builders store and
 * on the property that marks a merely proposed date.
 */
#include "panes/attribute_ui_builders.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/core_values.h"
#include "api/form.h"
#include "api/form_repository.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/system_attributes.h"
#include "base/exceptions.h"
#include "base/fixed_captions.h"
#include "base/ui_texts.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "platform/res_string.h"
#include "sessions/core_lookups.h"
#include "widgets/check_combo_box.h"
#include "widgets/control_utils.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;

// Both tables are indexed by an icon number from 0 to 10 and give an index into the image list.
// Icon 4, for example, is image 0 as a value and image 10 as a glyph.
constexpr int kValueImages[] = {1, 8, 3, 2, 0, 4, 5, 6, 7, 9, 19};
constexpr int kGlyphImages[] = {11, 8, 13, 12, 10, 14, 15, 16, 17, 18, 19};
// Marks the editors that take the requested width and follow their container's.
const char kAnchoredProperty[] = "kestrinAnchored";
// For display only: AttributeValueDisplayText joins with it, while editors exchange lists through
// JoinStrings and SplitToStrings.
const QString kTextCollectionSeparator = QStringLiteral(", ");

// The parameter is a reference to an array of exactly 11 entries, so a table of another length
// does not compile and the bound of 10 always fits. An icon outside the range throws instead of
// reading past the table.
int IconIndex(const int (&table)[11], int32_t icon) {
  if (icon < 0 || icon > 10) throw InvalidArgumentException();
  return table[icon];
}

// Date, number and rating editors are all QAbstractSpinBox and are covered by the first test.
// Combo boxes, check boxes and memos match neither and stay as they are.
void ResetAlignment(QWidget* editor) {
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) spin->setAlignment(Qt::AlignLeft);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setAlignment(Qt::AlignLeft);
}

// The value becomes the item's user data, which is what reading and writing an editor compare. An
// invalid QVariant marks the item that stands for an empty value.
void AddImageItem(QComboBox* box, const QIcon& icon, const QString& text, const QVariant& value) {
  box->addItem(icon, text, value);
}

// Tree-list column tags of the builders keep nothing; the column's editor factory holds the copy.
class TextBuilder : public BaseAttributeUiBuilder {
 public:
  using BaseAttributeUiBuilder::BaseAttributeUiBuilder;
  const char* GetClassName() const override { return "TextAttributeUiBuilder"; }
  const char* PropertiesClass() const override {
    return IsMultiLine() ? "QPlainTextEdit" : "QLineEdit";
  }
  // Must choose by the same condition as PropertiesClass, which names the widget made here.
  QWidget* CreateProperties(QWidget* owner) override {
    if (IsMultiLine()) return new QPlainTextEdit(owner);
    return new QLineEdit(owner);
  }
  // The autoSelect, wantReturns and validateOnEnter properties are dynamic ones that Qt itself
  // does not act on; they are marks for the code that hosts the editor. Tab is made to leave the
  // memo, because otherwise it would insert a tab character.
  void ConfigureEditProperties(QWidget* editor) override {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
      memo->setProperty("autoSelect", true);
      memo->setTabChangesFocus(true);
      memo->setProperty("wantReturns", true);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else if (editor != nullptr) {
      editor->setProperty("validateOnEnter", true);
    }
  }
  QWidget* CreateEditor(int width) override {
    QWidget* editor = BaseAttributeUiBuilder::CreateEditor(width);
    // The base class has just configured the memo with autoSelect on, so this must come after it.
    // Cell editors do not pass through CreateEditor and keep the mark on.
    if (IsMultiLine()) editor->setProperty("autoSelect", false);
    return editor;
  }

 protected:
  // A title is one line wherever it is typed: its line breaks would be dropped when it is stored.
  bool IsMultiLine() const {
    return facade_.IsMultiLineText() && !IsSystem(SystemAttributeIndex::kTitle);
  }
  // Runs after the editor factory was installed, so clearing the factory here is final: tags get
  // no cell editor. The title column is pinned to the first position and cannot be moved away.
  void ApplyColumnRules(TreeListColumn* column) override {
    if (IsSystem(SystemAttributeIndex::kTags)) column->SetEditorFactory(nullptr);
    if (IsSystem(SystemAttributeIndex::kTitle)) {
      column->SetCanMove(false);
      column->SetPosition(0);
    }
  }
};

class ReadOnlyTextBuilder : public TextBuilder {
 public:
  using TextBuilder::TextBuilder;
  const char* GetClassName() const override { return "ReadOnlyTextAttributeUiBuilder"; }
  // Overrides the attribute's own flag, so CreateTreeListColumn removes the cell editor even when
  // the attribute calls itself editable.
  bool IsEditable() const override { return false; }
};

class NumberBuilder : public BaseAttributeUiBuilder {
 public:
  using BaseAttributeUiBuilder::BaseAttributeUiBuilder;
  const char* GetClassName() const override { return "NumberAttributeUiBuilder"; }
  // Names the Qt base class; the widget made is the derived NumberEdit, which differs only in how
  // it writes its text.
  const char* PropertiesClass() const override { return "QDoubleSpinBox"; }
  QWidget* CreateProperties(QWidget* owner) override { return new NumberEdit(owner); }
  void ConfigureEditProperties(QWidget* editor) override {
    auto* spin = qobject_cast<QDoubleSpinBox*>(editor);
    if (spin == nullptr) return;
    // The spin box rounds values to these decimals: 0.1234567 becomes 0.123457.
    spin->setDecimals(6);
    // Level and tree position start at 1. The spin box clamps what it is given, so an empty value,
    // written as 0, shows as 1 for these two and as 0 for other numbers.
    const bool positionLike =
        UuidEquals(GetAttributeId(), GetVirtualAttributeId(VirtualAttributeIndex::kLevel)) ||
        UuidEquals(GetAttributeId(), GetVirtualAttributeId(VirtualAttributeIndex::kTreePosition));
    spin->setRange(positionLike ? 1 : -1e15, 1e15);
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }

 protected:
  // An upper limit, not a fixed size: on a 144 dpi screen it is 150, so a request for 400 gives
  // 150 and a request for 120 stays 120.
  int EditorWidth(int requested) const override { return std::min(ScaleToScreen(100), requested); }
  // CreateEditor resets the alignment after configuring; without this the right alignment set
  // above would be lost.
  bool KeepsAlignment() const override { return true; }
  bool DisplayIsEdit() const override { return true; }
};

class CurrencyBuilder : public NumberBuilder {
 public:
  using NumberBuilder::NumberBuilder;
  const char* GetClassName() const override { return "CurrencyAttributeUiBuilder"; }
  // Replaces the number's configuration without calling it: there is no test for position
  // attributes, so negative amounts are always accepted.
  void ConfigureEditProperties(QWidget* editor) override {
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
      spin->setDecimals(6);
      spin->setRange(-1e15, 1e15);
      spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
};

// Set on a date editor that was given no value: it holds the time it proposes (now, or today for
// a date alone), so that typing edits a real date and the calendar opens on the current month,
// and it reads back as no value until the person changes it.
constexpr const char* kProposedDateProperty = "kestrinProposedDate";

// Notes the person's own changes, also those that leave the date as it was: the proposed day
// picked from the calendar or typed again.
class DateTimeAttributeEdit final : public QDateTimeEdit {
 public:
  explicit DateTimeAttributeEdit(QWidget* parent) : QDateTimeEdit(parent) {}
  // Arrow keys, buttons and the wheel arrive here. Touching first means that a step which cannot
  // change the date, for instance at a limit, still counts as the person's own.
  void stepBy(int steps) override {
    Touch();
    QDateTimeEdit::stepBy(steps);
  }

 protected:
  // Only printable input counts, so Tab and the arrow keys leave a proposal a proposal. A deletion
  // that changes the date is noticed through dateTimeChanged instead.
  void keyPressEvent(QKeyEvent* event) override {
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) Touch();
    QDateTimeEdit::keyPressEvent(event);
  }

 private:
  // Setting a dynamic property to an invalid QVariant removes it, and the reader tests just for
  // its presence.
  void Touch() { setProperty(kProposedDateProperty, QVariant()); }
};

class DateTimeBuilder : public BaseAttributeUiBuilder {
 public:
  using BaseAttributeUiBuilder::BaseAttributeUiBuilder;
  const char* GetClassName() const override { return "DateTimeAttributeUiBuilder"; }
  const char* PropertiesClass() const override { return "QDateTimeEdit"; }
  QWidget* CreateProperties(QWidget* owner) override { return new DateTimeAttributeEdit(owner); }
  void ConfigureEditProperties(QWidget* editor) override {
    auto* edit = qobject_cast<QDateTimeEdit*>(editor);
    if (edit == nullptr) return;
    // A standalone editor shows and proposes a day alone; the other modes include the time of day.
    // WriteDateValue later deduces this from the display format set here.
    const bool dateOnly = mode_ == AttributeUiMode::Standalone;
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(dateOnly ? QLocale().dateFormat(QLocale::ShortFormat)
                                    : QLocale().dateTimeFormat(QLocale::ShortFormat));
    // The minimum stands for no value: an invalid entry and Clear give it.
    edit->setMinimumDateTime(QDateTime(QDate(100, 1, 1), QTime(0, 0)));
    // A date edit at its minimum shows this text in place of the date, so no value appears as a
    // blank field and not as a day in the year 100.
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // Configuring the same editor again must not add a second pair of actions.
    for (QAction* old : edit->actions()) edit->removeAction(old);
    auto* clear = new QAction(QStringLiteral("Clear"), edit);
    // With the editor as context object the connection ends when the editor is destroyed, so the
    // captured pointer cannot be used after that.
    QObject::connect(clear, &QAction::triggered, edit,
                     [edit] { edit->setDateTime(edit->minimumDateTime()); });
    edit->addAction(clear);
    auto* now = new QAction(dateOnly ? QStringLiteral("Today") : QStringLiteral("Now"), edit);
    QObject::connect(now, &QAction::triggered, edit, [edit, dateOnly] {
      // Chosen even when it equals the proposal, which then sends no change.
      edit->setProperty(kProposedDateProperty, QVariant());
      edit->setDateTime(dateOnly ? QDateTime(QDate::currentDate(), QTime(0, 0))
                                 : QDateTime::currentDateTime());
    });
    edit->addAction(now);
    // Qt builds the context menu from the widget's actions, in the order they were added: Clear,
    // then Today or Now.
    edit->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A date the person changes, typed, picked or chosen, is no longer a mere proposal.
    const auto touch = [edit] { edit->setProperty(kProposedDateProperty, QVariant()); };
    // This signal also follows changes made by code. WriteAttributeEditorValue blocks signals and
    // sets its mark last, so writing a proposal does not cancel it.
    QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, edit, touch);
    // The calendar exists only because the popup was enabled above. Its clicked signal is needed
    // for the day that is already selected: picking it changes no date and sends no
    // dateTimeChanged.
    if (QCalendarWidget* calendar = edit->calendarWidget())
      QObject::connect(calendar, &QCalendarWidget::clicked, edit, touch);
  }

 protected:
  int EditorWidth(int requested) const override { return std::min(ScaleToScreen(162), requested); }
};

class DurationBuilder : public BaseAttributeUiBuilder {
 public:
  using BaseAttributeUiBuilder::BaseAttributeUiBuilder;
  const char* GetClassName() const override { return "DurationAttributeUiBuilder"; }
  const char* PropertiesClass() const override { return "QLineEdit"; }
  QWidget* CreateProperties(QWidget* owner) override { return new QLineEdit(owner); }
  // The text goes to the notebook as typed ("3 hours"): the notebook reads durations.
  void ConfigureEditProperties(QWidget* editor) override {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setProperty("validateOnEnter", true);
  }
};

// Email, URL and Icon: a line edit with one button, shown only for the values of notes.
class ButtonEditBuilder : public BaseAttributeUiBuilder {
 public:
  using BaseAttributeUiBuilder::BaseAttributeUiBuilder;
  const char* PropertiesClass() const override { return "QLineEdit"; }
  QWidget* CreateProperties(QWidget* owner) override { return new QLineEdit(owner); }
  void ConfigureEditProperties(QWidget* editor) override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr) return;
    line->setProperty("validateOnEnter", true);
    // Takes off the button of an earlier configuration, so that the line edit never carries two.
    for (QAction* old : line->actions()) line->removeAction(old);
    QAction* button = line->addAction(ButtonIcon(), QLineEdit::TrailingPosition);
    button->setToolTip(ButtonHint());
    // The button is always created but hidden outside notes, so default values and criteria are
    // edited as plain text.
    button->setVisible(mode_ == AttributeUiMode::OnNotes);
  }

 protected:
  virtual QIcon ButtonIcon() const = 0;
  virtual QString ButtonHint() const = 0;
};

class EmailBuilder : public ButtonEditBuilder {
 public:
  using ButtonEditBuilder::ButtonEditBuilder;
  const char* GetClassName() const override { return "EmailAttributeUiBuilder"; }

 protected:
  // Glyph icon 8 leads to image 17 in the table. Without an image list the button has an empty
  // icon but keeps its hint.
  QIcon ButtonIcon() const override { return Image(GlyphImageIndex(8)); }
  QString ButtonHint() const override { return QStringLiteral("Send Email"); }
};

class UrlBuilder : public ButtonEditBuilder {
 public:
  using ButtonEditBuilder::ButtonEditBuilder;
  const char* GetClassName() const override { return "UrlAttributeUiBuilder"; }

 protected:
  // Glyph icon 7 leads to image 16.
  QIcon ButtonIcon() const override { return Image(GlyphImageIndex(7)); }
  QString ButtonHint() const override { return QStringLiteral("Open URL"); }
};

class IconBuilder : public ButtonEditBuilder {
 public:
  using ButtonEditBuilder::ButtonEditBuilder;
  const char* GetClassName() const override { return "IconAttributeUiBuilder"; }

 protected:
  // The ellipsis button.
  QIcon ButtonIcon() const override {
    // Drawn here and not taken from the image list, so the button looks the same when the builder
    // has no images.
    QPixmap dots(16, 16);
    // A new pixmap has undefined content; without the fill, the dots would stand on random pixels.
    dots.fill(Qt::transparent);
    QPainter painter(&dots);
    painter.drawText(dots.rect(), Qt::AlignCenter, QStringLiteral("..."));
    return QIcon(dots);
  }
  QString ButtonHint() const override { return QStringLiteral("Change Icon"); }
};

// Image combo boxes drop down when activated; the items' data are their values.
class ImageComboBuilder : public BaseAttributeUiBuilder {
 public:
  using BaseAttributeUiBuilder::BaseAttributeUiBuilder;
  const char* PropertiesClass() const override { return "QComboBox"; }
  QWidget* CreateProperties(QWidget* owner) override { return new QComboBox(owner); }
  void ConfigureEditProperties(QWidget* editor) override {
    auto* box = qobject_cast<QComboBox*>(editor);
    if (box == nullptr) return;
    box->setProperty("immediateDropDown", true);
    box->setEditable(false);
    // Clearing and refilling move the current index, and the blocker keeps listeners from taking
    // that for a choice. The first item added becomes the current one, so the value has to be
    // written after configuring.
    const QSignalBlocker quiet(box);
    box->clear();
    // The subclass supplies the items. Whatever data it attaches decides the kind of value read
    // back: Int and Bool become a boolean, other data becomes text.
    FillItems(box);
  }

 protected:
  virtual void FillItems(QComboBox* box) = 0;
  int EditorWidth(int requested) const override { return std::min(ScaleToScreen(162), requested); }
  // Header icons leave the caption empty and fix the column's width.
  void HeaderIconRules(TreeListColumn* column, int32_t headerIcon, int width) {
    // Icon 0 means no header icon, and the column keeps its caption and width. The minimum width
    // is set along with the width so that the column cannot be dragged narrower than its icon.
    if (headerIcon == 0) return;
    column->SetCaption(QString());
    column->SetWidth(ScaleToScreen(width));
    column->SetMinWidth(ScaleToScreen(width));
  }
};

// Edits a checkbox attribute with either a real check box or a two-item combo box. Since both
// kinds occur, configuration goes by the widget it is handed and not by the mode.
class CheckboxBuilder : public ImageComboBuilder {
 public:
  using ImageComboBuilder::ImageComboBuilder;
  const char* GetClassName() const override { return "CheckboxAttributeUiBuilder"; }
  const char* PropertiesClass() const override {
    return IsImageCombo() ? "QComboBox" : "QCheckBox";
  }
  QWidget* CreateProperties(QWidget* owner) override {
    if (IsImageCombo()) return new QComboBox(owner);
    return new QCheckBox(owner);
  }
  // Does not use CreateProperties: on notes the editor is a check box even if a checked icon makes
  // the cell editor a combo box. The widget has no parent, so the caller owns it until it is put
  // into a container.
  QWidget* CreateEditor(int width) override {
    QWidget* editor = mode_ == AttributeUiMode::OnNotes ? static_cast<QWidget*>(new QCheckBox())
                                                        : new QComboBox();
    editor->setFixedWidth(
        std::min(ScaleToScreen(mode_ == AttributeUiMode::OnNotes ? 20 : 162), width));
    ConfigureEditProperties(editor);
    ResetAlignment(editor);
    return editor;
  }
  void ConfigureEditProperties(QWidget* editor) override {
    if (auto* check = qobject_cast<QCheckBox*>(editor)) {
      check->setProperty("immediatePost", true);
      check->setTristate(false);
      check->setChecked(false);
      return;
    }
    // Refills the items first; showDescriptions is set afterwards, because it depends on the mode
    // and on whether the attribute is editable.
    ImageComboBuilder::ConfigureEditProperties(editor);
    if (auto* box = qobject_cast<QComboBox*>(editor))
      box->setProperty("showDescriptions",
                       mode_ == AttributeUiMode::Standalone || attribute_.IsEditable());
  }

 protected:
  // The conversion to a checkbox attribute relies on CreateAttributeUiBuilder choosing this class
  // for that type only.
  int32_t CheckedIcon() const {
    return static_cast<int32_t>(AsConstCheckboxAttribute(&attribute_)->GetCheckedIcon());
  }
  int32_t HeaderIcon() const {
    return static_cast<int32_t>(AsConstCheckboxAttribute(&attribute_)->GetHeaderIcon());
  }
  // Icon 0 means that no checked icon was chosen, and the plain check box is used then. Standalone
  // editors are combo boxes regardless of the icon.
  bool IsImageCombo() const { return mode_ == AttributeUiMode::Standalone || CheckedIcon() != 0; }
  void FillItems(QComboBox* box) override {
    if (mode_ == AttributeUiMode::Standalone) {
      // The data are bool here and int below, but both are read back as a boolean and both are
      // matched as "0" or "1" when a value is written.
      AddImageItem(box, QIcon(), LoadResString(Reconst::BooleanEditorFalseCaption),
                   QVariant(false));
      AddImageItem(box, QIcon(), LoadResString(Reconst::BooleanEditorTrueCaption), QVariant(true));
      return;
    }
    AddImageItem(box, QIcon(), LoadResString(Reconst::BooleanFalseCaption), QVariant(0));
    AddImageItem(box, Image(ValueImageIndex(CheckedIcon())),
                 LoadResString(Reconst::BooleanTrueCaption), QVariant(1));
  }
  void ApplyColumnRules(TreeListColumn* column) override {
    // A checkbox column gets no cell editor, even though SetupEditContainer has just installed one
    // for an editable attribute.
    column->SetEditorFactory(nullptr);
    HeaderIconRules(column, HeaderIcon(), 22);
  }
};

class FixedSelectBuilder : public ImageComboBuilder {
 public:
  using ImageComboBuilder::ImageComboBuilder;
  const char* GetClassName() const override { return "FixedSelectAttributeUiBuilder"; }

 protected:
  KestrinCore::FixedSelectAttribute* Fixed() const { return AsFixedSelectAttribute(&attribute_); }
  // True for exactly two items with the values 0 and 1 in either order. The pairs 0 and 2, or 1
  // and 1, are ordinary lists.
  bool IsBooleanPair() const {
    auto& items = Fixed()->GetItems();
    if (items.GetCount() != 2) return false;
    const int32_t a = items.Get(0)->GetValue();
    const int32_t b = items.Get(1)->GetValue();
    return (a == 0 && b == 1) || (a == 1 && b == 0);
  }
  void FillItems(QComboBox* box) override {
    // Such a pair is offered in the fixed order false, true, whatever the order of the items, and
    // its int data make it read back as a boolean.
    if (mode_ == AttributeUiMode::Standalone && IsBooleanPair()) {
      AddImageItem(box, QIcon(), LoadResString(Reconst::BooleanEditorFalseCaption), QVariant(0));
      AddImageItem(box, QIcon(), LoadResString(Reconst::BooleanEditorTrueCaption), QVariant(1));
      return;
    }
    box->setProperty("showDescriptions", attribute_.IsEditable());
    // These two attributes can be left empty. The item with invalid data is selected for an empty
    // value and is read back as Null.
    if (IsSystem(SystemAttributeIndex::kPriority) || IsSystem(SystemAttributeIndex::kSensitivity))
      AddImageItem(box, Image(ValueImageIndex(0)), QString(), QVariant());
    auto& items = Fixed()->GetItems();
    for (int32_t i = 0; i < items.GetCount(); ++i) {
      const KestrinCore::FixedSelectItem* item = items.Get(i);
      // The number is stored as text on purpose: int data would be read back as a boolean, so a
      // value of 2 would turn into true.
      AddImageItem(box, Image(ValueImageIndex(static_cast<int32_t>(item->GetIcon()))),
                   ToUnicodeString(item->GetText()), QVariant(QString::number(item->GetValue())));
    }
  }
  void ApplyColumnRules(TreeListColumn* column) override {
    HeaderIconRules(column, static_cast<int32_t>(Fixed()->GetHeaderIcon()), 16);
  }
};

class FormBuilder : public ImageComboBuilder {
 public:
  using ImageComboBuilder::ImageComboBuilder;
  const char* GetClassName() const override { return "FormAttributeUiBuilder"; }

 protected:
  void FillItems(QComboBox* box) override {
    box->setProperty("showDescriptions", true);
    // The entry for no form carries the null id as its data, so choosing it reads back as that
    // id's text and not as Null.
    AddImageItem(box, QIcon(), QString(), QVariant(UuidToUnicodeString(*GetNullUuid())));
    // Without a notebook the entry above is the only choice.
    if (manager_ == nullptr) return;
    // The list is released when this method ends; the titles and ids have been converted to Qt
    // strings for the items by then. A null result is handled by the loop condition.
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Form*>> forms(
        manager_->GetFormRepository()->GetAll());
    for (int32_t i = 0; forms && i < forms->GetCount(); ++i) {
      const KestrinCore::Form* form = forms->Get(i);
      AddImageItem(box, QIcon(), ToUnicodeString(form->GetTitle()),
                   QVariant(UuidToUnicodeString(form->GetId())));
    }
  }
};

class TemplateBuilder : public ImageComboBuilder {
 public:
  using ImageComboBuilder::ImageComboBuilder;
  const char* GetClassName() const override { return "TemplateAttributeUiBuilder"; }

 protected:
  void FillItems(QComboBox* box) override {
    box->setProperty("showDescriptions", true);
    // Unlike the form list there is no entry for an empty choice, so without a notebook the box
    // has no items at all and reads as Null.
    if (manager_ == nullptr) return;
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Note*>> notes(
        manager_->GetNoteRepository()->GetTemplateNotes());
    for (int32_t i = 0; notes && i < notes->GetCount(); ++i) {
      const KestrinCore::Note* note = notes->Get(i);
      AddImageItem(box, QIcon(), GetNoteDisplayTitle(*note),
                   QVariant(UuidToUnicodeString(note->GetId())));
    }
  }
};

// A colour code is picked by its swatch and name; "None" stands for no colour.
class ColorCodeBuilder : public ImageComboBuilder {
 public:
  using ImageComboBuilder::ImageComboBuilder;
  const char* GetClassName() const override { return "ColorCodeAttributeUiBuilder"; }

 protected:
  void FillItems(QComboBox* box) override {
    box->setProperty("showDescriptions", true);
    // The code for no colour is put first, although its number lies just above the real codes,
    // which run from 0 to one less. The data are text for the same reason as in
    // FixedSelectBuilder.
    AddImageItem(box, GetColorCodeSwatch(KestrinCore::kNoColorCode),
                 GetColorCaption(KestrinCore::kNoColorCode),
                 QVariant(QString::number(KestrinCore::kNoColorCode)));
    for (int code = 0; code < KestrinCore::kNoColorCode; ++code)
      AddImageItem(box, GetColorCodeSwatch(code), GetColorCaption(static_cast<unsigned>(code)),
                   QVariant(QString::number(code)));
  }
};

class SingleSelectBuilder : public BaseAttributeUiBuilder {
 public:
  using BaseAttributeUiBuilder::BaseAttributeUiBuilder;
  const char* GetClassName() const override { return "SingleSelectAttributeUiBuilder"; }
  const char* PropertiesClass() const override { return "QComboBox"; }
  QWidget* CreateProperties(QWidget* owner) override { return new QComboBox(owner); }
  void ConfigureEditProperties(QWidget* editor) override {
    auto* box = qobject_cast<QComboBox*>(editor);
    if (box == nullptr) return;
    const QSignalBlocker quiet(box);
    box->setProperty("immediateDropDown", true);
    // Criteria and default values may be any text; a note's value is one of the list.
    box->setEditable(true);
    // Text that is typed and confirmed stays in the edit field and is not added to the offered
    // values.
    box->setInsertPolicy(QComboBox::NoInsert);
    // Only a mark for the hosting code; to Qt the box is freely editable in each mode, and its
    // text is what gets read.
    box->setProperty("fixedList", mode_ == AttributeUiMode::OnNotes);
    box->clear();
    auto& values = AsSingleSelectAttribute(&attribute_)->GetValues();
    for (int32_t i = 0; i < values.GetCount(); ++i) box->addItem(ToUnicodeString(*values.Get(i)));
  }

 protected:
  int EditorWidth(int requested) const override { return std::min(ScaleToScreen(162), requested); }
  bool DisplayIsEdit() const override { return true; }
};

class MultiSelectBuilder : public BaseAttributeUiBuilder {
 public:
  using BaseAttributeUiBuilder::BaseAttributeUiBuilder;
  const char* GetClassName() const override { return "MultiSelectAttributeUiBuilder"; }
  const char* PropertiesClass() const override { return "QComboBox"; }
  QWidget* CreateProperties(QWidget* owner) override { return new CheckComboBox(owner); }
  void ConfigureEditProperties(QWidget* editor) override {
    auto* box = dynamic_cast<CheckComboBox*>(editor);
    if (box == nullptr) return;
    box->setProperty("immediateDropDown", true);
    QStringList items;
    auto& values = AsMultiSelectAttribute(&attribute_)->GetValues();
    for (int32_t i = 0; i < values.GetCount(); ++i) items << ToUnicodeString(*values.Get(i));
    box->SetItems(items);
  }

 protected:
  // The requested width is fixed without an upper limit. This differs from the default of -1, with
  // which the editor follows its container.
  int EditorWidth(int requested) const override { return requested; }
  bool DisplayIsEdit() const override { return true; }
};

class RatingBuilder : public BaseAttributeUiBuilder {
 public:
  using BaseAttributeUiBuilder::BaseAttributeUiBuilder;
  const char* GetClassName() const override { return "RatingAttributeUiBuilder"; }
  const char* PropertiesClass() const override { return "RatingEdit"; }
  QWidget* CreateProperties(QWidget* owner) override { return new RatingEdit(owner); }
  void ConfigureEditProperties(QWidget* editor) override {
    // The attribute's maximal rating becomes the number of stars; SetItemCount raises anything
    // below one to one.
    if (auto* rating = dynamic_cast<RatingEdit*>(editor))
      rating->SetItemCount(AsConstRatingAttribute(&attribute_)->GetMaximalRating());
  }

 protected:
  int EditorWidth(int requested) const override { return std::min(ScaleToScreen(100), requested); }
  bool KeepsAlignment() const override { return true; }
  bool DisplayIsEdit() const override { return true; }
};

}  // namespace

// 96 pixels per inch is the design scale, and a density of zero or less counts as unknown and
// scales nothing. The division truncates: 22 at 120 gives 2640 / 96 = 27.
int ScaleToScreen(int length, int pixelsPerInch) {
  if (pixelsPerInch == 96 || pixelsPerInch <= 0) return length;
  return length * pixelsPerInch / 96;
}

int ScaleToScreen(int length) {
  // Uses the primary screen, even for a window on another one. Without a screen the design length
  // is returned unchanged.
  const QScreen* screen = QGuiApplication::primaryScreen();
  return ScaleToScreen(length, screen == nullptr ? 96 : qRound(screen->logicalDotsPerInch()));
}

int ValueImageIndex(int32_t icon) { return IconIndex(kValueImages, icon); }
int GlyphImageIndex(int32_t icon) { return IconIndex(kGlyphImages, icon); }

// These types are shown as text but never edited, and CreateAttributeUiBuilder gives them the
// ReadOnlyTextBuilder. A type added to the enumeration counts as editable until it is listed here.
bool IsReadOnlyAttributeType(AttributeType type) {
  switch (type) {
    case AttributeType::Attachment:
    case AttributeType::Note:
    case AttributeType::PrimaryAttribute:
    case AttributeType::Uuid:
    case AttributeType::Location:
      return true;
    default:
      return false;
  }
}

bool IsAttributeEditable(const KestrinCore::Attribute& attribute) {
  // Both must hold: the attribute's own flag and a type that has an editor.
  return attribute.IsEditable() && !IsReadOnlyAttributeType(attribute.GetType());
}

// Keeps a reference and plain pointers, so the attribute, the manager and the images must outlive
// the builder. The manager and the images may be null.
BaseAttributeUiBuilder::BaseAttributeUiBuilder(KestrinCore::Attribute& attribute,
                                               KestrinCore::EntityManager* manager,
                                               const ImageList* images, AttributeUiMode mode)
    : attribute_(attribute), facade_(&attribute), manager_(manager), images_(images), mode_(mode) {}

const KestrinCore::Uuid& BaseAttributeUiBuilder::GetAttributeId() const {
  return attribute_.GetId();
}

bool BaseAttributeUiBuilder::IsEditable() const { return attribute_.IsEditable(); }

bool BaseAttributeUiBuilder::IsSystem(int index) const {
  return UuidEquals(attribute_.GetId(), GetSystemAttributeId(index));
}

QString BaseAttributeUiBuilder::Caption() const { return facade_.GetDisplayName(); }

QIcon BaseAttributeUiBuilder::Image(int index) const {
  if (images_ == nullptr) return QIcon();
  const QPixmap image = images_->GetImage(index);
  // A missing image gives a null icon, which callers can test, and not an icon built on an empty
  // pixmap.
  return image.isNull() ? QIcon() : QIcon(image);
}

TreeListColumn* BaseAttributeUiBuilder::CreateTreeListColumn(TreeList& tree) {
  TreeListColumn* column = tree.CreateColumn(Caption());
  // The column starts hidden; the caller decides when it is shown.
  column->SetVisible(false);
  SetupEditContainer(column);
  if (!IsEditable()) column->SetEditorFactory(nullptr);
  // Last on purpose: the rules of a subclass can then override the factory, width, caption and
  // position set before.
  ApplyColumnRules(column);
  return column;
}

void BaseAttributeUiBuilder::ApplyColumnRules(TreeListColumn*) {}

void BaseAttributeUiBuilder::SetupTreeListColumn(TreeListColumn* column) {
  // Changes only the caption; visibility, width and the editor factory stay as
  // CreateTreeListColumn left them.
  column->SetCaption(Caption());
}

// Any negative width means not fixed: CreateEditor then applies the requested width as a starting
// size and marks the editor as anchored.
int BaseAttributeUiBuilder::EditorWidth(int) const { return -1; }

QWidget* BaseAttributeUiBuilder::CreateEditor(int width) {
  // Created without a parent, so the caller owns the editor until it is inserted into a container.
  QWidget* editor = CreateProperties(nullptr);
  const int fixed = EditorWidth(width);
  if (fixed >= 0) {
    editor->setFixedWidth(fixed);
  } else {
    editor->resize(width, editor->sizeHint().height());
    editor->setProperty(kAnchoredProperty, true);
  }
  ConfigureEditProperties(editor);
  // After configuring, because this is meant to undo any alignment set there, except for builders
  // that ask to keep theirs.
  if (!KeepsAlignment()) ResetAlignment(editor);
  return editor;
}

void BaseAttributeUiBuilder::SetupEditor(QWidget* editor) { ConfigureDisplayProperties(editor); }

void BaseAttributeUiBuilder::SetupEditContainer(TreeListColumn* column) {
  // The builder is gone when the cell is edited: the factory keeps what it needs. The attribute
  // object itself may be gone too (a committed command clears the unit of work), so a notebook's
  // attribute is looked up again by its id; without a notebook the caller keeps it alive.
  KestrinCore::EntityManager* manager = manager_;
  KestrinCore::Attribute* unmanaged = manager_ == nullptr ? &attribute_ : nullptr;
  const AutoUuid attributeId(attribute_.GetId());
  const ImageList* images = images_;
  const AttributeUiMode mode = mode_;
  column->SetEditorFactory([unmanaged, attributeId, manager, images, mode](
                               QWidget* parent, TreeListNode*, TreeListColumn*) -> QWidget* {
    // Looked up at each edit. If the attribute has been deleted in the meantime, the factory
    // returns null and no editor is made.
    KestrinCore::Attribute* attribute =
        manager != nullptr ? manager->GetAttributeRepository()->Find(attributeId.Get()) : unmanaged;
    if (attribute == nullptr) return nullptr;
    // This builder lives only for the call, while the editor lives on. Connections made in
    // ConfigureEditProperties must therefore not capture the builder; the date builder captures
    // just the editor and a flag.
    const std::unique_ptr<BaseAttributeUiBuilder> builder =
        CreateAttributeUiBuilder(*attribute, manager, images, mode);
    // Skips CreateEditor, so a cell editor gets neither a width nor an alignment reset.
    QWidget* editor = builder->CreateProperties(parent);
    builder->ConfigureEditProperties(editor);
    return editor;
  });
}

void BaseAttributeUiBuilder::ConfigureDisplayProperties(QWidget* editor) {
  // For builders that do not ask for it, such as text or date, setting up an existing editor does
  // nothing. For the others it refills the items, so the value must be written again.
  if (DisplayIsEdit()) ConfigureEditProperties(editor);
}

QWidget* BaseAttributeUiBuilder::CreateProperties(QWidget* owner) { return new QLineEdit(owner); }

NumberEdit::NumberEdit(QWidget* parent) : QDoubleSpinBox(parent) {}

QString NumberEdit::textFromValue(double value) const {
  QLocale shown = locale();
  // Works on a copy of the locale, so the widget's own stays unchanged. Leaving out the group
  // separators keeps the text plain to edit.
  shown.setNumberOptions(shown.numberOptions() | QLocale::OmitGroupSeparator);
  // The shortest form drops padding zeros: 2.5 is shown as such and not as 2.500000, although six
  // decimals are allowed.
  return shown.toString(value, 'g', QLocale::FloatingPointShortest);
}

RatingEdit::RatingEdit(QWidget* parent) : QSpinBox(parent) {
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  // A provisional range until SetItemCount applies the attribute's maximum.
  setRange(0, 5);
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

// At least one star remains for a count of zero or less. Narrowing the range clamps the value too:
// a 5 becomes 3 when the count drops to 3.
void RatingEdit::SetItemCount(int count) { setRange(0, std::max(count, 1)); }

// Draws stars in place of the spin box, whose own painting is not called. A value of 3 out of 5
// fills cells 0 to 2 and leaves 3 and 4 hollow.
void RatingEdit::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int count = GetItemCount();
  // Whole pixels per star: a width of 103 with five stars gives 20 each and leaves 3 pixels unused
  // at the right.
  const int step = count > 0 ? width() / count : width();
  for (int i = 0; i < count; ++i) {
    const QRect cell(i * step, 0, step, height());
    painter.drawText(cell, Qt::AlignCenter,
                     i < value() ? QStringLiteral("\u2605") : QStringLiteral("\u2606"));
  }
}

void RatingEdit::mousePressEvent(QMouseEvent* event) {
  const int count = GetItemCount();
  // Guards the division below against a widget that has no width yet.
  if (count <= 0 || width() <= 0) return;
  // With a width of 100 and five stars, x = 45 gives 225 / 100 = 2, plus 1 is star 3. A position
  // on or past the right edge would give 6, which the clamp brings back to 5.
  const int star = static_cast<int>(event->position().x()) * count / width() + 1;
  // A click on the current star takes the rating away.
  setValue(star == value() ? 0 : std::clamp(star, 0, count));
}

namespace {

// Only text that begins with a semicolon is taken for a stored list. Other text is a single item,
// empty text is no item, and a list that cannot be split is kept whole as one item instead of
// throwing.
QStringList ListedTexts(const QString& text) {
  if (!text.startsWith(u';')) return text.isEmpty() ? QStringList() : QStringList{text};
  try {
    return SplitToStrings(text);
  } catch (const KestrinException&) {
    return {text};
  }
}

}  // namespace

void ResetEditorAlignment(QWidget* editor) { ResetAlignment(editor); }

QString AttributeEditorValueKey(const Variant& value) {
  // Booleans become "1" or "0" because WriteComboValue reduces int and bool item data to the same
  // two keys.
  if (value.GetKind() == Variant::Kind::Boolean)
    return value.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
  return value.ToText();
}

QString AttributeValueDisplayText(const Variant& value) {
  // A stored list of A and B is shown as "A, B"; a single text comes out unchanged.
  return ListedTexts(value.ToText()).join(kTextCollectionSeparator);
}

Variant ReadAttributeEditorValue(QWidget* editor) {
  if (auto* check = qobject_cast<QCheckBox*>(editor)) return Variant(check->isChecked());
  // Tested ahead of QComboBox so that all the checked texts are read and not one current item.
  if (auto* checks = dynamic_cast<CheckComboBox*>(editor))
    return Variant(JoinStrings(checks->CheckedTexts()));
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    if (box->isEditable()) return Variant(box->currentText());
    const QVariant data = box->currentData();
    // No selected item, or the item with invalid data, both mean that there is no value.
    if (!data.isValid() || box->currentIndex() < 0) return Variant::Null();
    if (data.typeId() == QMetaType::Int || data.typeId() == QMetaType::Bool)
      return Variant(data.toInt() != 0);
    return Variant(data.toString());
  }
  if (auto* date = qobject_cast<QDateTimeEdit*>(editor)) {
    // Two states mean no date: the minimum, which Clear sets, and a proposal that the person has
    // not touched.
    if (date->dateTime() == date->minimumDateTime() ||
        date->property(kProposedDateProperty).isValid())
      return Variant::Null();
    return Variant(DateTime::FromQDateTime(date->dateTime()));
  }
  if (auto* number = qobject_cast<QDoubleSpinBox*>(editor)) return Variant(number->value());
  // Ratings come through here and are returned as a double, the same kind of number a decimal
  // editor gives.
  if (auto* whole = qobject_cast<QSpinBox*>(editor))
    return Variant(static_cast<double>(whole->value()));
  if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) return Variant(memo->toPlainText());
  if (auto* line = qobject_cast<QLineEdit*>(editor)) return Variant(line->text());
  return Variant();
}

namespace {

// An editable box takes the text; a list selects the item of the value's key, or the empty item
// for an empty value, or none.
void WriteComboValue(QComboBox& box, const Variant& value, const QString& text) {
  if (box.isEditable()) {
    box.setCurrentText(text);
    return;
  }
  // The item is found by key, not by caption, so the wording or language of the captions does not
  // matter.
  const QString key = AttributeEditorValueKey(value);
  int index = -1;
  for (int i = 0; i < box.count() && index < 0; ++i) {
    const QVariant data = box.itemData(i);
    // Invalid data would read as empty text and could match an empty key; such an item is left to
    // the fallback below.
    if (!data.isValid()) continue;
    const bool boolean = data.typeId() == QMetaType::Int || data.typeId() == QMetaType::Bool;
    // The boolean true has the key "1" and so matches an item holding int 1 or bool true. A text
    // key such as "2" matches the fixed select item stored as "2".
    if ((boolean ? QString::number(data.toInt() != 0 ? 1 : 0) : data.toString()) == key) index = i;
  }
  if (index < 0 && value.IsEmpty())
    for (int i = 0; i < box.count() && index < 0; ++i)
      if (!box.itemData(i).isValid()) index = i;
  // An index of -1 clears the selection, so an unknown value reads back as Null and not as some
  // neighbouring item.
  box.setCurrentIndex(index);
}

// A value that is no date proposes now, to the minute (or the day, when the editor shows no
// time), marked as proposed so that reading it back gives nothing.
void WriteDateValue(QDateTimeEdit& date, const Variant& value) {
  if (value.GetKind() == Variant::Kind::Date) {
    date.setDateTime(value.AsDate().ToQDateTime());
    // A real date may replace an earlier proposal, whose mark would otherwise make it read as no
    // value.
    date.setProperty(kProposedDateProperty, QVariant());
    return;
  }
  const QDateTime now = QDateTime::currentDateTime();
  // Derived from the sections on display, so the editor's format must be set before a value is
  // written.
  const bool dateOnly = !(date.displayedSections() & QDateTimeEdit::HourSection);
  const QDateTime proposed =
      dateOnly ? QDateTime(now.date(), QTime(0, 0))
               : QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
  // The date is set before the mark, since a change of date removes the mark when signals are on.
  // At 14:37:52 the proposal is 14:37:00, or midnight of that day without a time.
  date.setDateTime(proposed);
  date.setProperty(kProposedDateProperty, proposed);
}

}  // namespace

bool WriteAttributeEditorValue(QWidget* editor, const Variant& value) {
  const QString text = value.ToText();
  // Writing is not an edit by the person: the change signals of the editor are held back until
  // this function returns.
  const QSignalBlocker quiet(editor);
  if (auto* check = qobject_cast<QCheckBox*>(editor)) {
    // Values of other kinds check the box only when their text is "true", in any letter case.
    check->setChecked(value.GetKind() == Variant::Kind::Boolean
                          ? value.AsBoolean()
                          : text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
  } else if (auto* checks = dynamic_cast<CheckComboBox*>(editor)) {
    checks->SetCheckedTexts(ListedTexts(text));
  } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
    WriteComboValue(*box, value, text);
  } else if (auto* date = qobject_cast<QDateTimeEdit*>(editor)) {
    WriteDateValue(*date, value);
  } else if (auto* number = qobject_cast<QDoubleSpinBox*>(editor)) {
    // Text that is not a number becomes 0, and the spin box then clamps the result to its range.
    number->setValue(value.GetKind() == Variant::Kind::Number ? value.AsNumber() : text.toDouble());
  } else if (auto* whole = qobject_cast<QSpinBox*>(editor)) {
    // A fraction is cut off, not rounded: 3.9 is written as 3.
    whole->setValue(value.GetKind() == Variant::Kind::Number ? static_cast<int>(value.AsNumber())
                                                             : text.toInt());
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
    memo->setPlainText(text);
  } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(text);
    // From here on, isModified reports only what the person types.
    line->setModified(false);
  } else {
    // An unsupported widget is left unchanged, and the caller learns it from the result.
    return false;
  }
  return true;
}

// To be asked before CreateAttributeUiBuilder, where both of these types would reach the default
// case and throw.
bool HasAttributeUiBuilder(AttributeType type) {
  return type != AttributeType::Formatting && type != AttributeType::Photo;
}

std::unique_ptr<BaseAttributeUiBuilder> CreateAttributeUiBuilder(
    KestrinCore::Attribute& attribute, KestrinCore::EntityManager* manager, const ImageList* images,
    AttributeUiMode mode) {
  // The builder class is an explicit template argument that cannot be deduced, hence the
  // make.operator()<...> calls below.
  auto make = [&]<class Builder>() -> std::unique_ptr<BaseAttributeUiBuilder> {
    return std::make_unique<Builder>(attribute, manager, images, mode);
  };
  const auto& id = attribute.GetId();
  // The order matters: read-only types and the comment are settled first, then the icon by its id.
  // Only afterwards does the type decide, since it alone would give these two system attributes an
  // ordinary editor.
  if (IsReadOnlyAttributeType(attribute.GetType()) ||
      UuidEquals(id, GetSystemAttributeId(SystemAttributeIndex::kComment)))
    return make.operator()<ReadOnlyTextBuilder>();
  if (UuidEquals(id, GetSystemAttributeId(SystemAttributeIndex::kIcon)))
    return make.operator()<IconBuilder>();
  switch (attribute.GetType()) {
    case AttributeType::Checkbox:
      return make.operator()<CheckboxBuilder>();
    case AttributeType::Currency:
      return make.operator()<CurrencyBuilder>();
    case AttributeType::DateTime:
      return make.operator()<DateTimeBuilder>();
    case AttributeType::FixedSelect:
      return make.operator()<FixedSelectBuilder>();
    case AttributeType::Form:
      return make.operator()<FormBuilder>();
    case AttributeType::Number:
      return make.operator()<NumberBuilder>();
    case AttributeType::ColorCode:
      return make.operator()<ColorCodeBuilder>();
    case AttributeType::SingleSelectList:
      return make.operator()<SingleSelectBuilder>();
    // Tags share the text builder, which removes the cell editor again for the system tags column.
    case AttributeType::Tags:
    case AttributeType::Text:
    case AttributeType::Phone:
      return make.operator()<TextBuilder>();
    case AttributeType::Template:
      return make.operator()<TemplateBuilder>();
    case AttributeType::Url:
      return make.operator()<UrlBuilder>();
    case AttributeType::MultiSelectList:
      return make.operator()<MultiSelectBuilder>();
    case AttributeType::Email:
      return make.operator()<EmailBuilder>();
    case AttributeType::Duration:
      return make.operator()<DurationBuilder>();
    case AttributeType::Rating:
      return make.operator()<RatingBuilder>();
    default:
      throw NotImplementedException();
  }
}

}  // namespace Kestrin
