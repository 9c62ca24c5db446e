/*
 * Runs the fill and apply operations on real attributes through a dialog whose window is not
 * shown. Each test makes an attribute, opens a dialog filled from it, edits the widgets as a user
 * would, applies the dialog and reads the result from the attribute itself. Opening a second
 * dialog on the same attribute checks the way back. The fixture holds the shared pictures and the
 * helpers the tests repeat.
 */
#include "info/attributes/attribute_dialog_operations.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "api/attributes.h"
#include "api/object_deleter.h"
#include "interop/core_strings.h"
#include "panes/attribute_ui_builders.h"
#include "platform/test_application.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;

class AttributeCommandDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  using AttributePtr = KestrinCore::DestroyingPtr<KestrinCore::Attribute>;
  // The core strings are temporaries that last until the whole call expression ends, so their raw
  // pointers are valid throughout CreateAttribute.
  static AttributePtr Make(AttributeType type, const QString& name) {
    return AttributePtr(CreateAttribute(type, KestrinCore::AttributeEditable::Editable,
                                        ToCoreString(name).get(),
                                        ToCoreString(QStringLiteral("Work")).get()));
  }

  // The attribute's settings through the dialog as the properties command shows it.
  std::unique_ptr<TAttributeDialog> Open(const KestrinCore::Attribute& attribute) {
    auto dialog = std::make_unique<TAttributeDialog>(nullptr, &images_);
    // The types go in before the fill, so that it finds the attribute's type among the entries.
    AddCreatableAttributeTypes(dialog->TypeEdit);
    FillAttributeDialog(*dialog, attribute);
    return dialog;
  }

  // Each dialog gets a pointer to this list. As a fixture member it outlives the dialogs, which
  // are locals of the test bodies.
  ImageList images_{QStringLiteral("fields"), QSize(16, 16), ImageList::Kind::Scaled};
};

TEST_F(AttributeCommandDialogTest, PickListIsRewrittenOnlyWhenItsTextChanged) {
  AttributePtr list = Make(AttributeType::SingleSelectList, QStringLiteral("Stage"));
  auto& values = AsSelectAttribute(list.get())->GetValues();
  for (const char* item : {"sown", "grown", "cut"})
    values.Add(ToCoreString(QString::fromLatin1(item)).get());
  // The address of the stored item reveals a rewrite; its text would be "sown" either way.
  const KestrinCore::String* firstBefore = values.Get(0);

  std::unique_ptr<TAttributeDialog> dialog = Open(*list);
  EXPECT_EQ(dialog->PickListEdit->toPlainText(), QStringLiteral("sown\ngrown\ncut"));
  EXPECT_FALSE(dialog->TypeEdit->isEnabled());
  ApplyAttributeDialog(*list, *dialog);
  EXPECT_EQ(values.Get(0), firstBefore) << "an unchanged list was rewritten";

  // The empty line counts as an item: the text splits into "sown", "" and "cut", so the count
  // stays 3 and item 1 becomes empty.
  dialog->PickListEdit->setPlainText(QStringLiteral("sown\n\ncut"));
  ApplyAttributeDialog(*list, *dialog);
  ASSERT_EQ(values.GetCount(), 3);
  EXPECT_EQ(ToUnicodeString(values.Get(1)), QString());
  EXPECT_EQ(ToUnicodeString(values.Get(2)), QStringLiteral("cut"));
}

TEST_F(AttributeCommandDialogTest, WritesNameCategoryAndTypeOptions) {
  AttributePtr number = Make(AttributeType::Number, QStringLiteral("Cost"));
  std::unique_ptr<TAttributeDialog> dialog = Open(*number);
  EXPECT_EQ(dialog->NameEdit->text(), QStringLiteral("Cost"));
  EXPECT_EQ(dialog->CategoryEdit->currentText(), QStringLiteral("Work"));
  dialog->NameEdit->setText(QStringLiteral("Price"));
  dialog->CategoryEdit->setCurrentText(QStringLiteral("Money"));
  dialog->IncrementEdit->setChecked(true);
  dialog->IncrementStepEdit->setValue(0.5);
  ApplyAttributeDialog(*number, *dialog);
  EXPECT_EQ(ToUnicodeString(number->GetTitle()), QStringLiteral("Price"));
  EXPECT_EQ(ToUnicodeString(number->GetCategory()), QStringLiteral("Money"));
  ASSERT_TRUE(AsNumberAttribute(number.get())->HasIncrement());
  EXPECT_FLOAT_EQ(AsNumberAttribute(number.get())->GetIncrement().GetValue(), 0.5f);
  // A checked increment of 0 is no increment.
  dialog->IncrementStepEdit->setValue(0);
  // The box is still checked; only the step went from 0.5 to 0, and that must remove the increment
  // stored by the previous apply.
  ApplyAttributeDialog(*number, *dialog);
  EXPECT_FALSE(AsNumberAttribute(number.get())->HasIncrement());

  AttributePtr rating = Make(AttributeType::Rating, QStringLiteral("Stars"));
  // The new dialog is built before the assignment destroys the old one, so for a moment both use
  // images_.
  dialog = Open(*rating);
  dialog->MaximumRatingEdit->setValue(4);
  ApplyAttributeDialog(*rating, *dialog);
  EXPECT_EQ(AsRatingAttribute(rating.get())->GetMaximalRating(), 4);

  AttributePtr text = Make(AttributeType::Text, QStringLiteral("Memo"));
  dialog = Open(*text);
  // Without a second format, index 1 would select nothing and the multiline check would have no
  // meaning.
  ASSERT_GT(dialog->FormatEdit->count(), 1);
  dialog->FormatEdit->setCurrentIndex(1);
  ApplyAttributeDialog(*text, *dialog);
  EXPECT_TRUE(AsTextAttribute(text.get())->IsMultiline());
  EXPECT_EQ(Open(*text)->FormatEdit->currentIndex(), 1);
}

TEST_F(AttributeCommandDialogTest, DefaultValueFollowsItsCheckBox) {
  AttributePtr text = Make(AttributeType::Text, QStringLiteral("Place"));
  std::unique_ptr<TAttributeDialog> dialog = Open(*text);
  EXPECT_FALSE(dialog->DefaultValueCheckbox->isChecked());
  dialog->DefaultValueCheckbox->setChecked(true);
  ASSERT_NE(dialog->GetDefaultValueEditor(), nullptr);
  ASSERT_TRUE(
      WriteAttributeEditorValue(dialog->GetDefaultValueEditor(), Variant(QStringLiteral("home"))));
  ApplyAttributeDialog(*text, *dialog);
  EXPECT_FALSE(text->GetDefaultValue().IsNull());

  dialog = Open(*text);
  EXPECT_TRUE(dialog->DefaultValueCheckbox->isChecked());
  // The editor was filled with "home" on opening, so a null default afterwards shows that the
  // check box decides and not the editor's content.
  dialog->DefaultValueCheckbox->setChecked(false);
  ApplyAttributeDialog(*text, *dialog);
  EXPECT_TRUE(text->GetDefaultValue().IsNull());
}

}  // namespace
}  // namespace Kestrin
