/*
 * Moves values between the editor's or a style's data and modal forms. Each function builds its
 * form on the stack, fills it, blocks in exec and writes the choices back afterwards. The two
 * paragraph functions share one form but not their units: the editor keeps line spacing as a
 * percentage and alignment from 1, a style keeps lines and alignment from 0. The date function
 * differs in storing a new default before it looks at the result.
 */
#include "commands/dialog_functions.h"

#include <QApplication>
#include <QClipboard>
#include <cmath>

#include "api/paragraph_formatting.h"
#include "base/formatting.h"
#include "base/misc_routines.h"
#include "commands/date_and_time_dialog.h"
#include "commands/paragraph_dialog.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

constexpr double kPercentPerLine = 100;
// Kinds run from 0 to 9 and double as row numbers in the date list.
constexpr int kDateTimeKindCount = 10;

using Property = ParagraphProperty;

// Halves to even at the given number of decimals.
double RoundToDecimals(double value, int decimals) {
  // nearbyint follows the current rounding mode, which is to even unless changed. With one
  // decimal, 1.26 becomes 12.6, then 13, then 1.3.
  const double scale = std::pow(10.0, decimals);
  return std::nearbyint(value * scale) / scale;
}

// Ties a property to its edit, getter and setter through member pointers, so filling and reading
// back walk the same table and a new numeric property needs one row.
struct EditorNumber {
  Property property;
  OptionalSpinEdit* TParagraphDialog::*edit;
  int32_t (ParagraphFormatting::*get)() const;
  void (ParagraphFormatting::*set)(int32_t);
};

const EditorNumber kEditorNumbers[] = {
    {Property::LeftIndent, &TParagraphDialog::LeftIndentEdit, &ParagraphFormatting::GetLeftIndent,
     &ParagraphFormatting::SetLeftIndent},
    {Property::RightIndent, &TParagraphDialog::RightIndentEdit,
     &ParagraphFormatting::GetRightIndent, &ParagraphFormatting::SetRightIndent},
    {Property::FirstIndent, &TParagraphDialog::FirstLineIndentEdit,
     &ParagraphFormatting::GetFirstIndent, &ParagraphFormatting::SetFirstIndent},
    {Property::SpacingBefore, &TParagraphDialog::BeforeEdit, &ParagraphFormatting::GetSpacingBefore,
     &ParagraphFormatting::SetSpacingBefore},
    {Property::SpacingAfter, &TParagraphDialog::AfterEdit, &ParagraphFormatting::GetSpacingAfter,
     &ParagraphFormatting::SetSpacingAfter},
};

void FillOptional(OptionalSpinEdit* edit, const KestrinCore::Nullable<int16_t>& value) {
  if (!value.IsNull()) edit->SetNumber(value.GetValue());
}

KestrinCore::Nullable<int16_t> ReadOptional(const OptionalSpinEdit* edit) {
  // An empty edit gives a null value, distinct from a typed 0.
  if (edit->IsEmpty()) return {};
  return static_cast<int16_t>(std::lround(edit->value()));
}

}  // namespace

double GetLineSpacingValue(const TParagraphDialog& dialog) {
  if (dialog.LineSpacingAtEdit->IsEmpty()) return 0;
  return RoundToDecimals(dialog.LineSpacingAtEdit->value(), 2);
}

bool ShowParagraphDialog(ParagraphFormatting& format, std::optional<float> extra) {
  TParagraphDialog dialog(extra);
  // The property counts from 1 and the list from 0: alignment 3 selects index 2 and is stored back
  // as 3.
  if (format.HasProperty(Property::Alignment))
    dialog.AlignmentEdit->setCurrentIndex(format.GetAlignment() - 1);
  for (const EditorNumber& number : kEditorNumbers)
    if (format.HasProperty(number.property))
      (dialog.*number.edit)->SetNumber((format.*number.get)());
  if (format.HasProperty(Property::LineSpacing)) {
    dialog.LineSpacingAtEdit->SetNumber(format.GetLineSpacing() / kPercentPerLine);
    // Called by hand to bring the preset list in line with the number just set.
    dialog.LineSpacingAtEditChange();
  }
  if (dialog.exec() == kModalCancel) return false;

  // Index -1 means nothing was chosen, so the alignment stays as it was, known or not.
  if (dialog.AlignmentEdit->currentIndex() >= 0)
    format.SetAlignment(dialog.AlignmentEdit->currentIndex() + 1);
  for (const EditorNumber& number : kEditorNumbers) {
    const OptionalSpinEdit* edit = dialog.*number.edit;
    if (edit->IsEmpty()) {
      format.RemoveProperty(number.property);
    } else {
      (format.*number.set)(static_cast<int32_t>(std::lround(edit->value())));
    }
  }
  if (dialog.LineSpacingAtEdit->IsEmpty()) {
    format.RemoveProperty(Property::LineSpacing);
  } else {
    // Rounding comes before the cast because 1.15 * 100 lies just under 115 in binary, and
    // truncation would give 114.
    format.SetLineSpacing(
        static_cast<int32_t>(RoundHalfAwayFromZero(GetLineSpacingValue(dialog) * kPercentPerLine)));
  }
  return true;
}

bool ShowParagraphDialogForStyle(KestrinCore::ParagraphFormatting& format,
                                 std::optional<float> extra) {
  TParagraphDialog dialog(extra);
  // The style's enumeration maps straight onto the list index, without the shift by one.
  if (!format.GetAlignment().IsNull())
    dialog.AlignmentEdit->setCurrentIndex(static_cast<int>(format.GetAlignment().GetValue()));
  FillOptional(dialog.LeftIndentEdit, format.GetLeftIndent());
  FillOptional(dialog.RightIndentEdit, format.GetRightIndent());
  FillOptional(dialog.FirstLineIndentEdit, format.GetFirstLineIndent());
  FillOptional(dialog.BeforeEdit, format.GetSpaceBefore());
  FillOptional(dialog.AfterEdit, format.GetSpaceAfter());
  if (!format.GetLineHeight().IsNull()) {
    const double lines = format.GetLineHeight().GetValue();
    // A style's spacing picks its preset by one decimal; others show as "Multiple".
    const float choice = static_cast<float>(RoundToDecimals(lines, 1));
    // Starts from the last item and keeps it unless a preset matches: 1.04 rounds to 1.0 and shows
    // as 1, while 1.26 rounds to 1.3, matches none and shows as 1.26.
    int item = dialog.LineEdit->count() - 1;
    double shown = RoundToDecimals(lines, 2);
    for (const float preset : {1.0f, 1.5f, 2.0f}) {
      if (choice != preset) continue;
      shown = preset;
      item = dialog.LineEdit->findData(preset);
    }
    dialog.LineSpacingAtEdit->SetNumber(shown);
    dialog.LineEdit->setCurrentIndex(item);
  }
  if (dialog.exec() == kModalCancel) return false;

  if (dialog.AlignmentEdit->currentIndex() >= 0)
    format.SetAlignment(
        static_cast<KestrinCore::ParagraphAlignment>(dialog.AlignmentEdit->currentIndex()));
  format.SetLeftIndent(ReadOptional(dialog.LeftIndentEdit));
  format.SetRightIndent(ReadOptional(dialog.RightIndentEdit));
  format.SetFirstLineIndent(ReadOptional(dialog.FirstLineIndentEdit));
  format.SetSpaceBefore(ReadOptional(dialog.BeforeEdit));
  format.SetSpaceAfter(ReadOptional(dialog.AfterEdit));
  const double lines = GetLineSpacingValue(dialog);
  // Covers both an empty edit and a typed 0.
  if (lines == 0) {
    format.SetLineHeight({});
  } else {
    format.SetLineHeight(static_cast<float>(lines));
  }
  return true;
}

bool ShowPasteSpecialDialog(PasteFormat& format, bool& displayAsIcon) {
  TPasteSpecialDialog dialog(QApplication::activeWindow(),
                             GetPasteSpecialEntries(QApplication::clipboard()->mimeData()));
  // On this path neither output is touched.
  if (dialog.exec() != kModalOk || dialog.FormatsList->currentRow() < 0) return false;
  format = dialog.GetFormat();
  displayAsIcon = false;
  return true;
}

bool ShowDateAndTimeDialog(QString& text) {
  text.clear();
  Options* options = GetOptions();
  TDateAndTimeDialog dialog;
  // Taken once, so all rows render the same instant.
  const DateTime shownAt = DateTime::Now();
  for (int kind = 0; kind < kDateTimeKindCount; ++kind)
    dialog.FormatsEdit->addItem(FormatDateTimeByKind(kind, shownAt));
  if (options != nullptr) dialog.FormatsEdit->setCurrentRow(options->defaultDateTimeFormat);
  const int result = dialog.exec();
  // Runs before the result is checked, which is what lets a cancelled dialog still change the
  // default.
  if (options != nullptr && dialog.GetNewDefaultFormat())
    options->defaultDateTimeFormat = *dialog.GetNewDefaultFormat();
  const int kind = dialog.FormatsEdit->currentRow();
  if (result != kModalOk || kind < 0) return false;
  // Formats the time anew, so the text carries the moment of confirmation, not of opening.
  text = FormatDateTimeByKind(kind, DateTime::Now());
  return true;
}

}  // namespace Kestrin
