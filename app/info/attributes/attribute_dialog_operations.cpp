/*
 * Carries an attribute's settings into the dialog before it is shown and back into an attribute
 * after OK. CreateAttributeDialog has to come first, because FillAttributeDialog selects a type
 * from the list it fills; ApplyAttributeDialog then reads the same controls in the other
 * direction. Formats travel as bare row numbers, so both directions depend on the row order that
 * the dialog's FillFormats sets up.
 */
#include "info/attributes/attribute_dialog_operations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "api/attributes.h"
#include "api/values.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "panes/attribute_ui_builders.h"
#include "platform/res_string.h"
#include "sessions/attribute_facade.h"
#include "sessions/value_conversions.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;

// The stored items one per line, as the pick list shows them.
QString PickListText(const KestrinCore::SelectAttribute& select) {
  QStringList lines;
  // The list has no const element access; reading changes nothing.
  auto& values = const_cast<KestrinCore::List<KestrinCore::String*>&>(select.GetValues());
  for (int32_t i = 0; i < values.GetCount(); ++i) lines << ToUnicodeString(values.Get(i));
  // The same form toPlainText returns, so ApplyAttributeDialog can compare the two texts directly.
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Leaves no type selected and sets no taken names; as long as the caller gives none, the dialog
// does not check for a name in use.
std::unique_ptr<TAttributeDialog> CreateAttributeDialog(
    QWidget* owner, KestrinCore::AttributeRepository& repository) {
  auto dialog = std::make_unique<TAttributeDialog>(
      owner, SharedResources != nullptr ? &SharedResources->TreeFieldImages : nullptr);
  AddCreatableAttributeTypes(dialog->TypeEdit);
  AddAttributeCategories(dialog->CategoryEdit, repository);
  return dialog;
}

void FillAttributeDialog(TAttributeDialog& dialog, const KestrinCore::Attribute& attribute) {
  const AttributeFacade facade(&attribute);
  dialog.setWindowTitle(LoadResString(Reconst::FormatAttributeDialogCaption));
  dialog.NameEdit->setText(facade.GetDisplayName());
  dialog.CategoryEdit->setCurrentText(facade.GetCategory());
  dialog.FormatEdit->setEnabled(true);
  dialog.SelectAttributeType(attribute.GetType());
  const AttributeType type = attribute.GetType();
  // The options are set before TypeEditClick, because the editor it builds takes its maximal
  // rating and pick list items from these controls.
  if (const auto* number = AsConstNumberAttribute(&attribute)) {
    dialog.IncrementEdit->setChecked(number->HasIncrement());
    if (number->HasIncrement())
      dialog.IncrementStepEdit->setValue(number->GetIncrement().GetValue());
  } else if (const auto* select = AsConstSelectAttribute(&attribute)) {
    dialog.PickListEdit->setPlainText(PickListText(*select));
  } else if (const auto* rating = AsConstRatingAttribute(&attribute)) {
    dialog.MaximumRatingEdit->setValue(rating->GetMaximalRating());
  }
  dialog.SetExistingName(facade.GetDisplayName());
  // An existing attribute keeps its type, which ApplyAttributeDialog relies on when it switches on
  // the attribute's own type.
  dialog.TypeEdit->setEnabled(false);
  dialog.TypeEditClick();
  // TypeEditClick has just refilled the combo and chosen its starting row, so the stored format
  // can be set no earlier.
  if (const auto* currency = AsConstCurrencyAttribute(&attribute)) {
    dialog.FormatEdit->setCurrentIndex(currency->GetFormat());
  } else if (const auto* date = AsConstDateTimeAttribute(&attribute)) {
    dialog.FormatEdit->setCurrentIndex(date->GetFormat());
  } else if (const auto* number = AsConstNumberAttribute(&attribute)) {
    dialog.FormatEdit->setCurrentIndex(number->GetFormat());
  } else if (const auto* text = AsConstTextAttribute(&attribute);
             text != nullptr && type == AttributeType::Text) {
    dialog.FormatEdit->setCurrentIndex(text->IsMultiline() ? 1 : 0);
  }
  const Variant value = ValueToVariant(attribute.GetDefaultValue(), &attribute);
  dialog.DefaultValueCheckbox->setChecked(!value.IsNull());
  // Written last: TypeEditClick has replaced the editor, and a value put into the previous one
  // would be lost.
  if (QWidget* editor = dialog.GetDefaultValueEditor()) WriteAttributeEditorValue(editor, value);
}

// The attribute must have the type selected in the dialog: the switch goes by the attribute, while
// the controls were filled for the dialog's type.
void ApplyAttributeDialog(KestrinCore::Attribute& attribute, const TAttributeDialog& dialog) {
  const AttributeFacade facade(&attribute);
  facade.SetDisplayName(dialog.NameEdit->text());
  facade.SetCategory(dialog.CategoryEdit->currentText());
  const int format = dialog.FormatEdit->currentIndex();
  switch (attribute.GetType()) {
    case AttributeType::Currency:
      AsCurrencyAttribute(&attribute)->SetFormat(format);
      break;
    case AttributeType::DateTime:
      AsDateTimeAttribute(&attribute)->SetFormat(format);
      break;
    case AttributeType::MultiSelectList:
    case AttributeType::SingleSelectList: {
      KestrinCore::SelectAttribute* select = AsSelectAttribute(&attribute);
      const QString text = dialog.PickListEdit->toPlainText();
      // Rewriting an unchanged list would still be stored as a change.
      if (text == PickListText(*select)) break;
      select->GetValues().Clear();
      // An empty line becomes an empty item, so a, blank, b is stored as three items.
      for (const QString& line : text.split(QLatin1Char('\n')))
        select->GetValues().Add(ToCoreString(line).get());
      break;
    }
    case AttributeType::Number: {
      KestrinCore::NumberAttribute* number = AsNumberAttribute(&attribute);
      number->SetFormat(format);
      const double step = dialog.IncrementStepEdit->value();
      // An unchecked box or a step of 0 stores a null increment, which FillAttributeDialog shows
      // as an unchecked box.
      number->SetIncrement(dialog.IncrementEdit->isChecked() && step > 0
                               ? KestrinCore::Nullable<float>(static_cast<float>(step))
                               : KestrinCore::Nullable<float>());
      break;
    }
    case AttributeType::Rating:
      AsRatingAttribute(&attribute)
          ->SetMaximalRating(static_cast<uint8_t>(dialog.MaximumRatingEdit->value()));
      break;
    case AttributeType::Text:
      AsTextAttribute(&attribute)->SetMultiline(format != 0);
      break;
    default:
      break;
  }
  QWidget* editor = dialog.GetDefaultValueEditor();
  if (dialog.DefaultValueCheckbox->isChecked() && editor != nullptr) {
    // Converted after the switch, so the attribute already has its new options. A null result
    // falls through to the null default below.
    const CoreValuePtr value = VariantToValue(ReadAttributeEditorValue(editor), attribute);
    if (value) {
      attribute.SetDefaultValue(*value);
      return;
    }
  }
  // Clearing the box also removes a default the attribute had before.
  attribute.SetDefaultValue(*GetNullValue(attribute.GetValueType()));
}

}  // namespace Kestrin
