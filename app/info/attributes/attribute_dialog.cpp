/*
 * Builds the controls once, at fixed scaled positions, and lets signals keep them consistent. The
 * selected type steers the rest: TypeEditClick derives from it the format rows, the visible option
 * panel and a newly built default value editor, and later edits of the pick list or the maximal
 * rating are passed on to that editor. FormShow completes what the opener left unset,
 * OkButtonClick checks the input, and done adjusts the rating and saves the placement. A format's
 * row number is also its stored value, so the order of the rows must not change.
 */
#include "info/attributes/attribute_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "api/attribute_type_traits.h"
#include "api/attributes.h"
#include "api/built_in_attributes.h"
#include "api/object_deleter.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "info/attributes/dialog_messages.h"
#include "interop/core_list.h"
#include "interop/core_strings.h"
#include "panes/attribute_ui_builders.h"
#include "platform/date_time.h"
#include "settings/options.h"
#include "widgets/accessible_names.h"
#include "widgets/control_utils.h"
#include "widgets/widget_utils.h"

namespace Kestrin {
namespace {

constexpr char kPlacementKey[] = "AttributeDialog";

using KestrinCore::AttributeType;

constexpr int kListRows = 12;
constexpr int kDateTimeFormatCount = 10;
// Row 2 of the currency formats is two decimals: row 0 is the truncated number and row 1 one
// decimal.
constexpr int kCurrencyInitialFormat = 2;
constexpr int kRatingStars = 10;
constexpr int kRatingShown = 5;
constexpr double kIncrementMaximum = 999999999;
constexpr int kMinimumEditorWidth = 80;
constexpr int kCommonCategory = 1;

// Shared by Currency, which puts one row before them, and Number, which puts two: three decimals
// are stored as 3 for a currency and as 4 for a number.
const ResStringRec* const kDecimalTexts[] = {
    &Reconst::AttributeFormat1DecimalNumber,  &Reconst::AttributeFormat2DecimalsNumber,
    &Reconst::AttributeFormat3DecimalsNumber, &Reconst::AttributeFormat4DecimalsNumber,
    &Reconst::AttributeFormat5DecimalsNumber, &Reconst::AttributeFormat6DecimalsNumber};

bool IsPickListType(AttributeType type) {
  return type == AttributeType::SingleSelectList || type == AttributeType::MultiSelectList;
}

}  // namespace

TAttributeDialog::TAttributeDialog(QWidget* owner, const ImageList* images)
    : BaseDialog(owner), images_(images), previousMaximumRating_(kRatingShown) {
  setWindowTitle(QStringLiteral("New Attribute"));
  SetHelpKeyword(QStringLiteral("attribute-dialog"));
  setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);

  // Takes unscaled units and scales each one. The right edges line up at 412 of the 420 wide form:
  // 90 + 322 for the fields, 8 + 404 for the box and 337 + 75 for Cancel.
  auto place = [this](QWidget* widget, int x, int y, int w, int h) {
    widget->setGeometry(DipToSize(DIP(x)), DipToSize(DIP(y)), DipToSize(DIP(w)), DipToSize(DIP(h)));
  };
  auto label = [this, &place](const QString& text, QWidget* buddy, int y) {
    auto* made = new QLabel(text, this);
    made->setBuddy(buddy);
    place(made, 8, y + 3, 80, 17);
    return made;
  };

  NameEdit = new QLineEdit(this);
  place(NameEdit, 90, 8, 322, 23);
  NameLabel = label(QStringLiteral("&Name:"), NameEdit, 8);
  TypeEdit = new QComboBox(this);
  TypeEdit->setMaxVisibleItems(kListRows);
  place(TypeEdit, 90, 36, 322, 23);
  TypeLabel = label(QStringLiteral("&Type:"), TypeEdit, 36);
  FormatEdit = new QComboBox(this);
  FormatEdit->setMaxVisibleItems(kListRows);
  place(FormatEdit, 90, 64, 322, 23);
  FormatLabel = label(QStringLiteral("&Format:"), FormatEdit, 64);
  CategoryEdit = new QComboBox(this);
  CategoryEdit->setEditable(true);
  // Enter in the field must not add the typed category to the list; the text alone is what gets
  // read back.
  CategoryEdit->setInsertPolicy(QComboBox::NoInsert);
  CategoryEdit->setMaxVisibleItems(kListRows);
  place(CategoryEdit, 90, 92, 322, 23);
  CategoryLabel = label(QStringLiteral("&Category:"), CategoryEdit, 92);

  OptionsBox = new QGroupBox(QStringLiteral("Options "), this);
  place(OptionsBox, 8, 124, 404, 132);
  auto* options = new QVBoxLayout(OptionsBox);

  CommonPanel =
      new QLabel(QStringLiteral("There are no options for this attribute type"), OptionsBox);
  CommonPanel->setAlignment(Qt::AlignCenter);
  options->addWidget(CommonPanel);

  NumberPanel = new QWidget(OptionsBox);
  IncrementEdit = new QCheckBox(QStringLiteral("&Increment each value with:"), NumberPanel);
  IncrementEdit->move(0, DipToSize(DIP(4)));
  IncrementEdit->adjustSize();
  IncrementStepEdit = new QDoubleSpinBox(NumberPanel);
  IncrementStepEdit->setRange(0, kIncrementMaximum);
  IncrementStepEdit->setValue(1);
  IncrementStepEdit->setEnabled(false);
  NameAfterButton(IncrementStepEdit, IncrementEdit);
  IncrementStepEdit->setGeometry(0, 0, DipToSize(DIP(120)), DipToSize(DIP(23)));
  PlaceRightOf(IncrementStepEdit, IncrementEdit, DipToSize(DIP(4)));
  options->addWidget(NumberPanel);

  RatingPanel = new QWidget(OptionsBox);
  MaximumRatingLabel = new QLabel(QStringLiteral("&Maximal rating:"), RatingPanel);
  MaximumRatingLabel->move(0, DipToSize(DIP(4)));
  MaximumRatingLabel->adjustSize();
  MaximumRatingEdit = new RatingEdit(RatingPanel);
  MaximumRatingEdit->SetItemCount(kRatingStars);
  MaximumRatingEdit->setValue(kRatingShown);
  MaximumRatingEdit->setGeometry(DipToSize(DIP(110)), 0, DipToSize(DIP(200)), DipToSize(DIP(23)));
  MaximumRatingLabel->setBuddy(MaximumRatingEdit);
  options->addWidget(RatingPanel);

  PickListPanel = new QWidget(OptionsBox);
  auto* pickLayout = new QVBoxLayout(PickListPanel);
  pickLayout->setContentsMargins(0, 0, 0, 0);
  ListInstructions =
      new QLabel(QStringLiteral("Type list items below (one per line):"), PickListPanel);
  PickListEdit = new QPlainTextEdit(PickListPanel);
  PickListEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ListInstructions->setBuddy(PickListEdit);
  pickLayout->addWidget(ListInstructions);
  pickLayout->addWidget(PickListEdit);
  options->addWidget(PickListPanel);
  NumberPanel->hide();
  RatingPanel->hide();
  PickListPanel->hide();

  DefaultValueCheckbox = new QCheckBox(QStringLiteral("&Default value:"), this);
  DefaultValueCheckbox->move(DipToSize(DIP(8)), DipToSize(DIP(268)));
  DefaultValueCheckbox->adjustSize();

  OkButton = new QPushButton(QStringLiteral("OK"), this);
  OkButton->setDefault(true);
  OkButton->setEnabled(false);
  place(OkButton, 256, 304, 75, 25);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  place(CancelButton, 337, 304, 75, 25);
  setFixedSize(DipToSize(DIP(420)), DipToSize(DIP(337)));

  // The signals are connected after the starting values are set, so no handler runs during
  // construction, while defaultValueEditor_ is still null.
  connect(NameEdit, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
  connect(CategoryEdit, &QComboBox::editTextChanged, this, [this] { UpdateOkButton(); });
  // activated reports a choice by the user, not setCurrentIndex; code that uses
  // SelectAttributeType therefore has to run TypeEditClick itself or leave it to FormShow.
  connect(TypeEdit, &QComboBox::activated, this, [this] { TypeEditClick(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(PickListEdit, &QPlainTextEdit::textChanged, this,
          [this] { SyncPickListToDefaultValueEditor(); });
  connect(IncrementEdit, &QCheckBox::toggled, this,
          [this](bool checked) { IncrementStepEdit->setEnabled(checked); });
  connect(MaximumRatingEdit, &QSpinBox::valueChanged, this,
          [this](int value) { MaximumRatingChanged(value); });
  connect(DefaultValueCheckbox, &QCheckBox::toggled, this, [this](bool checked) {
    if (defaultValueEditor_ != nullptr) defaultValueEditor_->setEnabled(checked);
  });
}

TAttributeDialog::~TAttributeDialog() = default;

AttributeType TAttributeDialog::GetSelectedAttributeType() const {
  const QVariant data = TypeEdit->currentData();
  return data.isValid() ? static_cast<AttributeType>(data.toInt()) : AttributeType::Text;
}

bool TAttributeDialog::SelectAttributeType(AttributeType type) {
  const int index = TypeEdit->findData(static_cast<int>(type));
  if (index < 0) return false;
  TypeEdit->setCurrentIndex(index);
  return true;
}

void TAttributeDialog::showEvent(QShowEvent* event) {
  // Runs before the base class so that the default value editor and the state of OK are settled
  // when the dialog appears. It runs at a repeated show too, and then keeps the type and editor
  // already there.
  FormShow();
  BaseDialog::showEvent(event);
  if (Options* options = GetOptions())
    options->RestoreFormPlacement(this, QLatin1String(kPlacementKey));
}

void TAttributeDialog::FormShow() {
  if (TypeEdit->currentIndex() < 0) {
    // If the list has no Text entry the selection stays empty, and TypeEditClick still works
    // because GetSelectedAttributeType falls back to Text.
    SelectAttributeType(AttributeType::Text);
    TypeEditClick();
  } else if (defaultValueEditor_ == nullptr) {
    // The opener chose a type without running TypeEditClick.
    TypeEditClick();
  }
  // A stored format beyond the last row leaves the combo without a selection; the first row then
  // takes its place.
  if (FormatEdit->currentIndex() < 0 && FormatEdit->count() > 0) FormatEdit->setCurrentIndex(0);
  UpdateOkButton();
}

void TAttributeDialog::UpdateOkButton() {
  OkButton->setEnabled(!NameEdit->text().trimmed().isEmpty() &&
                       !CategoryEdit->currentText().trimmed().isEmpty());
}

void TAttributeDialog::FillFormats() {
  FormatEdit->clear();
  auto add = [this](const ResStringRec& text) { FormatEdit->addItem(LoadResString(text)); };
  switch (GetSelectedAttributeType()) {
    case AttributeType::Currency:
      add(Reconst::AttributeFormatTruncatedNumber);
      for (const auto* text : kDecimalTexts) add(*text);
      break;
    case AttributeType::DateTime: {
      const DateTime now = DateTime::Now();
      for (int kind = 0; kind < kDateTimeFormatCount; ++kind)
        FormatEdit->addItem(FormatDateTimeByKind(kind, now));
      break;
    }
    case AttributeType::Number:
      add(Reconst::AttributeFormatAllDecimalsNumber);
      add(Reconst::AttributeFormatTruncatedNumber);
      for (const auto* text : kDecimalTexts) add(*text);
      add(Reconst::AttributeFormatComputerNumber);
      break;
    case AttributeType::Text:
      add(Reconst::AttributeFormatSingleLineText);
      add(Reconst::AttributeFormatMultiLineText);
      break;
    default:
      // Types without formats get one row with their own name, and a single row disables the combo
      // below.
      FormatEdit->addItem(TypeEdit->currentText());
      break;
  }
  FormatEdit->setEnabled(FormatEdit->count() > 1);
}

void TAttributeDialog::ShowOptionsPanel() {
  const AttributeType type = GetSelectedAttributeType();
  QWidget* shown = CommonPanel;
  if (type == AttributeType::Number) shown = NumberPanel;
  if (IsPickListType(type)) shown = PickListPanel;
  if (type == AttributeType::Rating) shown = RatingPanel;
  for (QWidget* panel :
       {static_cast<QWidget*>(CommonPanel), NumberPanel, RatingPanel, PickListPanel})
    panel->setVisible(panel == shown);
}

// The order matters: FillFormats clears the combo, so the starting row is chosen after it. An
// opener with a stored format sets it after this call, which would otherwise overwrite it with row
// 0 or 2.
void TAttributeDialog::TypeEditClick() {
  FillFormats();
  ShowOptionsPanel();
  FormatEdit->setCurrentIndex(
      GetSelectedAttributeType() == AttributeType::Currency ? kCurrencyInitialFormat : 0);
  RebuildDefaultValueEditor();
}

void TAttributeDialog::RebuildDefaultValueEditor() {
  // A throwaway attribute of the selected type, made to ask the builder for a fitting editor. It
  // and the builder are gone when the method returns, while the editor lives on as a child of the
  // dialog.
  const KestrinCore::DestroyingPtr<KestrinCore::Attribute> attribute(CreateAttribute(
      GetSelectedAttributeType(), KestrinCore::AttributeEditable::Editable, nullptr, nullptr));
  if (!attribute) return;
  if (auto* rating = AsRatingAttribute(attribute.get()))
    rating->SetMaximalRating(static_cast<uint8_t>(MaximumRatingEdit->value()));
  const std::unique_ptr<BaseAttributeUiBuilder> builder =
      CreateAttributeUiBuilder(*attribute, nullptr, images_, AttributeUiMode::Standalone);
  // With a 420 wide dialog and a checkbox ending at 110, both unscaled, the width is 420 - 6 - 8 -
  // 110 = 296: the editor starts at 118 and ends at 414. A longer checkbox text can shrink it to
  // 80, not below.
  const int editorWidth = std::max(
      this->width() - DipToSize(DIP(6)) - DipToSize(DIP(8)) - GetRightEdge(DefaultValueCheckbox),
      DipToSize(DIP(kMinimumEditorWidth)));
  QWidget* editor = builder->CreateEditor(editorWidth);
  editor->setParent(this);
  // A built editor has never been laid out: its height is a new widget's, not what it needs.
  editor->setGeometry(GetRightEdge(DefaultValueCheckbox) + DipToSize(DIP(8)),
                      DefaultValueCheckbox->y(), editorWidth, editor->sizeHint().height());
  editor->setEnabled(DefaultValueCheckbox->isChecked());
  // setParent hides a widget, and a child added to a visible dialog is not shown by itself.
  editor->show();
  delete defaultValueEditor_;
  defaultValueEditor_ = editor;
  // The new editor was built from an attribute that lacks the lines typed into PickListEdit.
  SyncPickListToDefaultValueEditor();
}

void TAttributeDialog::SyncPickListToDefaultValueEditor() {
  if (defaultValueEditor_ == nullptr) return;
  const AttributeType type = GetSelectedAttributeType();
  if (!IsPickListType(type)) return;
  auto* box = qobject_cast<QComboBox*>(defaultValueEditor_);
  if (box == nullptr) return;
  const QString text = PickListEdit->toPlainText();
  if (type == AttributeType::MultiSelectList) {
    box->clear();
    FillCheckComboItems(box, text);
    return;
  }
  // clear drops the current text along with the items, so it is saved and put back: a default
  // already chosen survives an edit of the list if the combo still accepts it.
  const QString typed = box->currentText();
  box->clear();
  box->addItems(CreateStringList(text));
  box->setCurrentText(typed);
}

void TAttributeDialog::MaximumRatingChanged(int value) {
  if (value <= 0) {
    // The maximal rating is 1 to 10: a cleared control takes its last value back.
    const QSignalBlocker quiet(MaximumRatingEdit);
    MaximumRatingEdit->setValue(previousMaximumRating_);
    return;
  }
  // From 5 to 7, the 7 is remembered and a rating editor gets seven items; the cast gives null for
  // editors of other types and before the first editor exists.
  previousMaximumRating_ = value;
  if (auto* rating = dynamic_cast<RatingEdit*>(defaultValueEditor_)) rating->SetItemCount(value);
}

void TAttributeDialog::UpdateDpiLayout() {
  PlaceRightOf(IncrementStepEdit, IncrementEdit, DipToSize(DIP(4)));
  if (defaultValueEditor_ != nullptr)
    PlaceRightOfAndStretch(defaultValueEditor_, DefaultValueCheckbox, DipToSize(DIP(8)),
                           DipToSize(DIP(kMinimumEditorWidth)));
}

// OK, Cancel and Escape all end here, so the placement is saved in each case.
void TAttributeDialog::done(int result) {
  if (GetSelectedAttributeType() == AttributeType::Rating) {
    // Lowers a default rating above the maximum, 8 with a maximum of 5 becoming 5, before the
    // opener reads the editor.
    if (auto* rating = dynamic_cast<RatingEdit*>(defaultValueEditor_))
      rating->setValue(std::min(rating->value(), MaximumRatingEdit->value()));
  }
  if (Options* options = GetOptions())
    options->SaveFormPlacement(this, QLatin1String(kPlacementKey));
  BaseDialog::done(result);
}

QString TAttributeDialog::CheckPickList() const {
  const QString text = PickListEdit->toPlainText();
  if (text.isEmpty()) return LoadResString(Reconst::ErrorAttributeListEmpty);
  // Lines count exactly as typed: case and blanks matter, and empty lines are items too.
  const QStringList lines = CreateStringList(text);
  // The set compares exactly, so Red, red, Red is refused at the third line and not at the second.
  QSet<QString> seen;
  for (const QString& line : lines) {
    if (seen.contains(line)) return LoadResString(Reconst::ErrorAttributeListDuplicates);
    seen.insert(line);
  }
  return QString();
}

void TAttributeDialog::OkButtonClick() {
  if (IsPickListType(GetSelectedAttributeType())) {
    const QString refusal = CheckPickList();
    if (!refusal.isEmpty()) {
      ShowDialogInformation(refusal);
      return;
    }
  }
  if (!takenNames_.isEmpty()) {
    const QLocale locale;
    const QString name = locale.toUpper(NameEdit->text());
    // Lets an attribute keep its name or change its case: with Price as the existing name, PRICE
    // passes although the taken names may hold Price. For a new attribute the existing name is
    // empty and cannot match, since OK needs a name.
    if (name != locale.toUpper(existingName_)) {
      for (const QString& taken : takenNames_) {
        if (name == locale.toUpper(taken)) {
          ShowDialogInformation(LoadResString(Reconst::ErrorAttributeExists));
          return;
        }
      }
    }
  }
  accept();
}

void AddCreatableAttributeTypes(QComboBox* types) {
  const auto* traits = GetAllAttributeTypeTraits();
  if (traits == nullptr) return;
  for (int32_t i = 0; i < traits->GetCount(); ++i) {
    const KestrinCore::AttributeTypeTraits* kind = GetConstListItem(*traits, i);
    if (kind->IsUserCreatable())
      types->addItem(ToUnicodeString(kind->GetName()), static_cast<int>(kind->GetType()));
  }
  // No type is chosen until the opener chooses one; showing the dialog then picks Text.
  types->setCurrentIndex(-1);
}

void AddAttributeCategories(QComboBox* categories, KestrinCore::AttributeRepository& repository) {
  // Owns the list that GetCategories returns and destroys it at the end, after the names have been
  // added to the combo.
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::String*>> found(
      repository.GetCategories());
  if (!found) return;
  QStringList names;
  AppendCoreStrings(*found, names);
  // Case counts in both steps: Work and work stay two entries, and Zoo sorts before art.
  names.sort();
  names.removeDuplicates();
  categories->addItems(names);
}

QString GetNewAttributeCategory() { return ToUnicodeString(GetCategoryString(kCommonCategory)); }

}  // namespace Kestrin
