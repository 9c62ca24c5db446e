#include "commands/paragraph_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace Kestrin {
namespace {
constexpr double kPointsLimit = 999;
constexpr double kPointsStep = 6;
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
  connect(lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { empty_ = text.trimmed().isEmpty(); });
  SetEmpty();
}

bool OptionalSpinEdit::IsEmpty() const { return empty_; }

void OptionalSpinEdit::SetEmpty() {
  empty_ = true;
  lineEdit()->clear();
}

void OptionalSpinEdit::SetNumber(double value) {
  empty_ = false;
  setValue(value);
  lineEdit()->setText(textFromValue(this->value()));
}

void OptionalSpinEdit::stepBy(int steps) {
  empty_ = false;
  QDoubleSpinBox::stepBy(steps);
  lineEdit()->setText(textFromValue(value()));
}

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
  if (text.contains(point)) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(point)) text.chop(1);
  }
  return text;
}

TParagraphDialog::TParagraphDialog(std::optional<float> extra) : extra_(extra) {
  setObjectName(QStringLiteral("Paragraph"));
  setWindowTitle(tr("Paragraph"));
  AlignmentEdit = new QComboBox(this);
  AlignmentEdit->addItems({tr("Left"), tr("Centered"), tr("Right"), tr("Justified")});
  AlignmentEdit->setCurrentIndex(-1);
  LineEdit = new QComboBox(this);
  LineEdit->addItems({tr("Single"), tr("1.5 lines"), tr("Double"), tr("Multiple")});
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
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("Cancel"), this);

  auto* form = new QFormLayout;
  form->addRow(tr("&Alignment:"), AlignmentEdit);
  form->addRow(tr("&Left:"), LeftIndentEdit);
  form->addRow(tr("&Right:"), RightIndentEdit);
  form->addRow(tr("&First line:"), FirstLineIndentEdit);
  form->addRow(tr("&Before:"), BeforeEdit);
  form->addRow(tr("A&fter:"), AfterEdit);
  form->addRow(tr("Line &spacing:"), LineEdit);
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
  connect(LineEdit, &QComboBox::activated, this, [this] { LineEditChange(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

void TParagraphDialog::LineSpacingAtEditChange() {
  if (updatingLine_ || LineSpacingAtEdit->IsEmpty()) return;
  const double lines = LineSpacingAtEdit->value();
  int item = kMultiple;
  if (lines == 1.0) {
    item = kSingle;
  } else if (lines == 1.5) {
    item = kOneAndHalf;
  } else if (lines == 2.0) {
    item = kDouble;
  }
  LineEdit->setCurrentIndex(item);
}

void TParagraphDialog::LineEditChange() {
  static constexpr double kLinesOfItem[] = {1.0, 1.5, 2.0};
  const int item = LineEdit->currentIndex();
  if (item < kSingle || item > kDouble) return;  // "Multiple" keeps the typed value
  updatingLine_ = true;
  LineSpacingAtEdit->SetNumber(kLinesOfItem[item]);
  updatingLine_ = false;
}

}  // namespace Kestrin
