/*
 * Builds the paragraph form and keeps its two line spacing controls in step: a list of presets and
 * a number edit. Typing runs LineSpacingAtEditChange, which selects the matching preset; picking a
 * preset runs LineEditChange, which writes its number into the edit. The number edits keep an
 * emptiness flag beside the spin box's own value, so value() says something only once IsEmpty has
 * answered false.
 */
#include "commands/paragraph_dialog.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/format_text.h"
#include "base/ui_texts.h"

namespace Kestrin {
namespace {
constexpr double kPointsLimit = 999;
constexpr double kPointsStep = 6;
// Must stay below kMultipleLines (99 against 1000), or a typed number could equal the value of the
// "Multiple" item.
constexpr double kLinesLimit = 99;
constexpr double kLinesStep = 0.5;
constexpr int kLinesDecimals = 2;
}  // namespace

OptionalSpinEdit::OptionalSpinEdit(QWidget* parent, double minimum, double maximum, double step,
                                   int decimals)
    : QDoubleSpinBox(parent) {
  setRange(minimum, maximum);
  setSingleStep(step);
  setDecimals(decimals);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  // textEdited reports the user's changes but not setText or clear, so the methods that write the
  // text themselves also set empty_ themselves.
  connect(lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { empty_ = text.trimmed().isEmpty(); });
  SetEmpty();
}

bool OptionalSpinEdit::IsEmpty() const { return empty_; }

void OptionalSpinEdit::SetEmpty() {
  empty_ = true;
  lineEdit()->clear();
}

// The flag has to fall before setValue, because textFromValue returns an empty text as long as it
// is set.
void OptionalSpinEdit::SetNumber(double value) {
  empty_ = false;
  setValue(value);
  lineEdit()->setText(textFromValue(this->value()));
}

// Stepping an empty edit turns it back into a number, so the flag is dropped before the base class
// renews the text.
void OptionalSpinEdit::stepBy(int steps) {
  empty_ = false;
  QDoubleSpinBox::stepBy(steps);
  lineEdit()->setText(textFromValue(value()));
}

// Blank text is accepted before the base class sees it, since a plain spin box does not take it as
// a finished number.
QValidator::State OptionalSpinEdit::validate(QString& text, int& position) const {
  if (text.trimmed().isEmpty()) return QValidator::Acceptable;
  return QDoubleSpinBox::validate(text, position);
}

void OptionalSpinEdit::fixup(QString& text) const {
  if (text.trimmed().isEmpty()) return;  // empty stays empty
  QDoubleSpinBox::fixup(text);
}

// "0.##": no trailing zeros.
QString OptionalSpinEdit::textFromValue(double value) const {
  if (empty_) return {};
  QString text = locale().toString(value, 'f', decimals());
  const QChar point = locale().decimalPoint().at(0);
  // Zeros are cut only behind a decimal point: "1.50" becomes "1.5" and "2.00" becomes "2", while
  // "120" from an edit without decimals keeps its zero.
  if (text.contains(point)) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(point)) text.chop(1);
  }
  return text;
}

// Two digits also hide the float's rounding: 1.3f widened to double is about 1.29999995 and still
// reads 1.3.
QString LineSpacingText(double lines) {
  return FormatText(LoadResString(Reconst::ParagraphLinesCaption),
                    {QLocale().toString(lines, 'g', 2)});
}

TParagraphDialog::TParagraphDialog(std::optional<float> defaultLineSpacing)
    : defaultLineSpacing_(defaultLineSpacing) {
  setObjectName(QStringLiteral("Paragraph"));
  setWindowTitle(tr("Paragraph"));
  SetHelpKeyword(QStringLiteral("paragraph-dialog"));
  AlignmentEdit = new QComboBox(this);
  AlignmentEdit->addItems({tr("Left"), tr("Centered"), tr("Right"), tr("Justified")});
  AlignmentEdit->setCurrentIndex(-1);
  LineEdit = new QComboBox(this);
  LineEdit->addItem(tr("Single"), 1.0f);
  LineEdit->addItem(LineSpacingText(1.5), 1.5f);
  LineEdit->addItem(tr("Double"), 2.0f);
  LineEdit->addItem(tr("Multiple"), kMultipleLines);
  if (defaultLineSpacing_) {
    const float lines = *defaultLineSpacing_;
    // Finds the first preset not below the default. 1.3 passes Single and goes in before 1.5; 1.5
    // meets its equal and adds nothing; 2.5 goes in before "Multiple", whose 1000 keeps it last,
    // as the handlers below expect.
    for (int item = 0; item < LineEdit->count(); ++item) {
      const float preset = GetLineItemValue(item);
      if (preset < lines) continue;
      if (preset > lines) LineEdit->insertItem(item, LineSpacingText(lines), lines);
      break;
    }
  }
  // A combo box selects the first item added to it by itself; -1 shows that no spacing is set yet.
  LineEdit->setCurrentIndex(-1);
  auto points = [this] {
    return new OptionalSpinEdit(this, -kPointsLimit, kPointsLimit, kPointsStep, 0);
  };
  LeftIndentEdit = points();
  RightIndentEdit = points();
  FirstLineIndentEdit = points();
  BeforeEdit = points();
  AfterEdit = points();
  LineSpacingAtEdit = new OptionalSpinEdit(this, 0, kLinesLimit, kLinesStep, kLinesDecimals);
  LineSpacingAtEdit->installEventFilter(this);
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("Cancel"), this);

  auto* form = new QFormLayout;
  form->addRow(tr("Ali&gnment:"), AlignmentEdit);
  form->addRow(tr("&Left:"), LeftIndentEdit);
  form->addRow(tr("&Right:"), RightIndentEdit);
  form->addRow(tr("&First line:"), FirstLineIndentEdit);
  form->addRow(tr("&Before:"), BeforeEdit);
  form->addRow(tr("&After:"), AfterEdit);
  form->addRow(tr("Li&ne spacing:"), LineEdit);
  form->addRow(tr("L&ines:"), LineSpacingAtEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  connect(LineSpacingAtEdit->Edit(), &QLineEdit::textChanged, this,
          [this] { LineSpacingAtEditChange(); });
  // activated comes from the user's choice only, so the setCurrentIndex calls in
  // LineSpacingAtEditChange do not lead back here.
  connect(LineEdit, &QComboBox::activated, this, [this] { LineEditChange(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

float TParagraphDialog::GetLineItemValue(int item) const {
  return LineEdit->itemData(item).toFloat();
}

void TParagraphDialog::LineSpacingAtEditChange() {
  if (updatingLine_) return;
  if (LineSpacingAtEdit->IsEmpty()) {
    LineEdit->setCurrentIndex(-1);
    return;
  }
  const double lines = LineSpacingAtEdit->value();
  // 0 is not raised to the minimum, as it is also what stands in the edit after the first key of
  // "0.5".
  if (lines == 0) {
    LineEdit->setCurrentIndex(-1);
    return;
  }
  if (lines < kSmallestLines) {
    // The spin box rewrites its text without signals: run again on the new value.
    LineSpacingAtEdit->SetNumber(kSmallestLines);
    LineSpacingAtEditChange();
    return;
  }
  // Compared as float because the presets are floats: the double 1.3 differs from 1.3f, but its
  // cast equals it.
  const float typed = static_cast<float>(lines);
  for (int item = 0; item < LineEdit->count(); ++item) {
    if (GetLineItemValue(item) == typed) {
      LineEdit->setCurrentIndex(item);
      return;
    }
  }
  // No preset has this number, so the last item, "Multiple", stands for it.
  LineEdit->setCurrentIndex(LineEdit->count() - 1);
}

void TParagraphDialog::LineSpacingAtEditExit() {
  if (!LineSpacingAtEdit->IsEmpty() && LineSpacingAtEdit->value() == 0)
    LineSpacingAtEdit->SetEmpty();
}

// The Enter key can confirm while the focus is still in the line spacing edit, so a 0 is emptied
// here before the form closes.
void TParagraphDialog::done(int result) {
  LineSpacingAtEditExit();
  ModalDialog::done(result);
}

bool TParagraphDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LineSpacingAtEdit && event->type() == QEvent::FocusOut) LineSpacingAtEditExit();
  return ModalDialog::eventFilter(watched, event);
}

void TParagraphDialog::LineEditChange() {
  const int item = LineEdit->currentIndex();
  if (item < 0 || item == LineEdit->count() - 1) return;  // "Multiple" keeps the typed value
  // While this is set LineSpacingAtEditChange returns at once, so writing the number cannot change
  // the item just picked.
  updatingLine_ = true;
  LineSpacingAtEdit->SetNumber(GetLineItemValue(item));
  updatingLine_ = false;
}

}  // namespace Kestrin
