/*
 * Checks the attribute dialog by itself, with no attribute behind it. Choosing a type has to bring
 * the formats, the options panel and the default value editor into line, and OK has to run its
 * checks before the dialog closes. The tests pick a type through the fixture, then work on the
 * dialog's public widgets and read them back. Each test starts with a new dialog, and the
 * validation test makes another for each row of its table.
 */
#include "info/attributes/attribute_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <memory>

#include <QDoubleSpinBox>
#include <QPointer>
#include <QSignalBlocker>
#include "base/ui_texts.h"
#include "info/attributes/attributes_test_support.h"
#include "panes/attribute_ui_builders.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;

class AttributeDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  // Also called directly by the validation test. The assignment then destroys the previous dialog
  // with everything typed or chosen in it.
  void SetUp() override {
    dialog_ = std::make_unique<TAttributeDialog>(nullptr, &images_);
    AddCreatableAttributeTypes(dialog_->TypeEdit);
    dialog_->CategoryEdit->setEditText(GetNewAttributeCategory());
  }

  // Selecting the entry is followed by an explicit TypeEditClick, which updates the widgets that
  // depend on the type. A failed ASSERT_TRUE leaves only this helper, so the calling test goes on.
  void ChooseType(AttributeType type) {
    ASSERT_TRUE(dialog_->SelectAttributeType(type));
    dialog_->TypeEditClick();
  }

  QStringList FormatTexts() const {
    QStringList texts;
    for (int i = 0; i < dialog_->FormatEdit->count(); ++i)
      texts << dialog_->FormatEdit->itemText(i);
    return texts;
  }

  // Asks isHidden because isVisible is false for every child of a dialog that is not shown, as in
  // several of these tests. Returns null when all four panels are hidden.
  QWidget* ShownPanel() const {
    QWidget* shown = nullptr;
    // A braced list in a for loop needs one element type. CommonPanel is declared with a more
    // derived class than the others, so it is cast.
    for (QWidget* panel : {static_cast<QWidget*>(dialog_->CommonPanel), dialog_->NumberPanel,
                           dialog_->RatingPanel, dialog_->PickListPanel}) {
      if (!panel->isHidden()) {
        EXPECT_EQ(shown, nullptr) << "more than one options panel shows";
        shown = panel;
      }
    }
    return shown;
  }

  // Declared before dialog_ and therefore destroyed after it, since the dialog was given a pointer
  // to this list.
  ImageList images_{QStringLiteral("fields"), QSize(16, 16), ImageList::Kind::Scaled};
  std::unique_ptr<TAttributeDialog> dialog_;
};

TEST_F(AttributeDialogTest, OffersTheCreatableTypesAndStartsAsText) {
  QStringList types;
  for (int i = 0; i < dialog_->TypeEdit->count(); ++i) types << dialog_->TypeEdit->itemText(i);
  // The comparison covers the order as well as the names: the twelve entries must come
  // alphabetically.
  EXPECT_EQ(types, (QStringList{"Checkbox", "Currency", "Date/time", "Duration", "Email",
                                "Multi-Select List", "Number", "Phone", "Rating",
                                "Single-Select List", "Text", "URL"}));
  dialog_->show();
  // Nothing in this test selects a type, so Text is the dialog's own choice.
  EXPECT_EQ(dialog_->GetSelectedAttributeType(), AttributeType::Text);
  EXPECT_EQ(FormatTexts(), (QStringList{"Single-line Text", "Multi-line Text"}));
  EXPECT_EQ(dialog_->FormatEdit->currentIndex(), 0);
  EXPECT_EQ(ShownPanel(), dialog_->CommonPanel);
  ASSERT_NE(dialog_->GetDefaultValueEditor(), nullptr);
  EXPECT_FALSE(dialog_->GetDefaultValueEditor()->isEnabled());
  dialog_->DefaultValueCheckbox->click();
  EXPECT_TRUE(dialog_->GetDefaultValueEditor()->isEnabled());
  // SetUp filled in a category, so the missing name alone keeps OK disabled.
  EXPECT_FALSE(dialog_->OkButton->isEnabled()) << "no name yet";
}

// The checks come in two stages. A blank name or category disables OK; the others run on the
// click, the pick list before the name, and the first that fails gives the message. The row with
// an empty list and a taken name fails both and must report the list.
TEST_F(AttributeDialogTest, ValidatesInTheOrderOfItsChecks) {
  const QString exists = LoadResString(Reconst::ErrorAttributeExists);
  const QString empty = LoadResString(Reconst::ErrorAttributeListEmpty);
  const QString duplicates = LoadResString(Reconst::ErrorAttributeListDuplicates);
  struct Case {
    const char* what;
    AttributeType type;
    QString name;
    QString category;
    QString pickList;
    // Names already in use, which the entered name is compared with.
    QStringList taken;
    // The name of the attribute being edited, which it may keep in any case: "OLD" passes for
    // "Old" although "Old" is among the taken names.
    QString existing;
    bool okEnabled;
    QString message;  // empty: the dialog closes with OK
  };
  // Names and list lines are compared differently. "price" collides with "Price", but " Price"
  // does not, as blanks are kept. The lines "a" and "A" may stand together, while "a\n\n\nb" holds
  // two empty lines that count as duplicates.
  const Case cases[] = {
      {"blank name", AttributeType::Text, "   ", "Common", "", {}, "", false, ""},
      {"blank category", AttributeType::Text, "Price", "  ", "", {}, "", false, ""},
      {"taken, other case",
       AttributeType::Text,
       "price",
       "Common",
       "",
       {"Price"},
       "",
       true,
       exists},
      {"leading blanks count",
       AttributeType::Text,
       " Price",
       "Common",
       "",
       {"Price"},
       "",
       true,
       ""},
      {"free name", AttributeType::Number, "Cost", "Common", "", {"Price"}, "", true, ""},
      {"empty pick list",
       AttributeType::SingleSelectList,
       "Pick",
       "Common",
       "",
       {},
       "",
       true,
       empty},
      {"equal lines",
       AttributeType::MultiSelectList,
       "Pick",
       "Common",
       "a\nb\na",
       {},
       "",
       true,
       duplicates},
      {"two empty lines",
       AttributeType::SingleSelectList,
       "Pick",
       "Common",
       "a\n\n\nb",
       {},
       "",
       true,
       duplicates},
      {"lines differing in case",
       AttributeType::SingleSelectList,
       "Pick",
       "Common",
       "a\nA",
       {},
       "",
       true,
       ""},
      {"list checked before the name",
       AttributeType::SingleSelectList,
       "Price",
       "Common",
       "",
       {"Price"},
       "",
       true,
       empty},
      {"own name in other case",
       AttributeType::Text,
       "OLD",
       "Common",
       "",
       {"Old", "Other"},
       "Old",
       true,
       ""},
      {"another attribute's name",
       AttributeType::Text,
       "other",
       "Common",
       "",
       {"Other"},
       "Old",
       true,
       exists},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each row with a new dialog, so that no name, list or result of the row before can
    // affect it.
    SetUp();
    ChooseType(c.type);
    dialog_->SetTakenNames(c.taken);
    dialog_->SetExistingName(c.existing);
    dialog_->show();
    dialog_->NameEdit->setText(c.name);
    dialog_->CategoryEdit->setEditText(c.category);
    // Set for every type. The Text and Number rows leave it empty and still get no message about
    // an empty list, so that check belongs to the list types.
    dialog_->PickListEdit->setPlainText(c.pickList);
    EXPECT_EQ(dialog_->OkButton->isEnabled(), c.okEnabled);
    if (!c.okEnabled) continue;
    EXPECT_EQ(ClickAndReadMessage(dialog_->OkButton), c.message);
    // After a message the dialog must stay open for a correction; without one the click closes it.
    EXPECT_EQ(dialog_->isVisible(), !c.message.isEmpty());
    if (c.message.isEmpty()) {
      EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    }
  }
}

TEST_F(AttributeDialogTest, PhoneAndUrlShowOneDisabledFormat) {
  for (AttributeType type : {AttributeType::Phone, AttributeType::Url}) {
    ChooseType(type);
    // The single format repeats the name of the type, so Phone offers just "Phone".
    EXPECT_EQ(FormatTexts(), QStringList{dialog_->TypeEdit->currentText()});
    EXPECT_FALSE(dialog_->FormatEdit->isEnabled());
    EXPECT_EQ(ShownPanel(), dialog_->CommonPanel);
    EXPECT_EQ(dialog_->CommonPanel->text(), "There are no options for this attribute type");
  }
}

TEST_F(AttributeDialogTest, EachTypeShowsItsFormatsAndOptions) {
  struct Case {
    AttributeType type;
    int formats;
    int initial;
    // A pointer to member names the panel without needing a dialog. Null stands for CommonPanel.
    QWidget* TAttributeDialog::*panel;
  };
  // Currency alone opens on its third format, index 2; the other types here open on their first.
  const Case cases[] = {
      {AttributeType::Currency, 7, 2, nullptr},
      {AttributeType::DateTime, 10, 0, nullptr},
      {AttributeType::Number, 9, 0, &TAttributeDialog::NumberPanel},
      {AttributeType::Rating, 1, 0, &TAttributeDialog::RatingPanel},
      {AttributeType::SingleSelectList, 1, 0, &TAttributeDialog::PickListPanel},
      {AttributeType::MultiSelectList, 1, 0, &TAttributeDialog::PickListPanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ChooseType(c.type);
    EXPECT_EQ(dialog_->FormatEdit->count(), c.formats);
    EXPECT_EQ(dialog_->FormatEdit->currentIndex(), c.initial);
    // unique_ptr has no ->* operator, so the member pointer is applied to the plain pointer.
    EXPECT_EQ(ShownPanel(), c.panel ? dialog_.get()->*c.panel : dialog_->CommonPanel);
  }
  ChooseType(AttributeType::Number);
  EXPECT_EQ(dialog_->FormatEdit->itemText(8), "Computer: 64 KB  256 MB  2 GB");
  EXPECT_FALSE(dialog_->IncrementStepEdit->isEnabled());
  dialog_->IncrementEdit->click();
  EXPECT_TRUE(dialog_->IncrementStepEdit->isEnabled());
}

TEST_F(AttributeDialogTest, TheDefaultValueEditorOfEveryTypeStaysClearOfTheButtons) {
  // Walks the combo box itself, so a type added to the list is covered without a change here.
  for (int i = 0; i < dialog_->TypeEdit->count(); ++i) {
    dialog_->TypeEdit->setCurrentIndex(i);
    dialog_->TypeEditClick();
    const QWidget* editor = dialog_->GetDefaultValueEditor();
    ASSERT_NE(editor, nullptr) << dialog_->TypeEdit->itemText(i).toStdString();
    EXPECT_FALSE(editor->geometry().intersects(dialog_->OkButton->geometry()))
        << dialog_->TypeEdit->itemText(i).toStdString();
    // Not overlapping would still allow a place beside or below OK; this check requires the editor
    // to end above the button. Both rectangles are relative to the parent, so the comparison needs
    // editor and button to have the same one.
    EXPECT_LE(editor->geometry().bottom(), dialog_->OkButton->geometry().top())
        << dialog_->TypeEdit->itemText(i).toStdString();
  }
}

TEST_F(AttributeDialogTest, SwitchingTypesRestoresTheFormatAndDropsTheDefault) {
  ChooseType(AttributeType::Currency);
  EXPECT_EQ(dialog_->FormatEdit->currentIndex(), 2);
  // Index 5 differs from the initial 2, so finding 2 again later shows a reset and not a kept
  // choice.
  dialog_->FormatEdit->setCurrentIndex(5);
  QWidget* first = dialog_->GetDefaultValueEditor();
  ASSERT_NE(first, nullptr);
  // QPointer turns null only when the widget is destroyed, so an editor that was merely hidden
  // would fail the test. A plain pointer could not tell.
  const QPointer<QWidget> watched(first);
  ChooseType(AttributeType::Number);
  EXPECT_EQ(dialog_->FormatEdit->currentIndex(), 0);
  ChooseType(AttributeType::Currency);
  EXPECT_EQ(dialog_->FormatEdit->currentIndex(), 2);
  EXPECT_TRUE(watched.isNull()) << "the old editor and its value are gone";
  auto* spin = qobject_cast<QDoubleSpinBox*>(dialog_->GetDefaultValueEditor());
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->value(), 0);
}

TEST_F(AttributeDialogTest, APickListFillsTheDefaultEditorAsTyped) {
  ChooseType(AttributeType::SingleSelectList);
  // No type is chosen again after this, so the change of text alone has to refill the editor.
  dialog_->PickListEdit->setPlainText("red\ngreen");
  auto* single = qobject_cast<QComboBox*>(dialog_->GetDefaultValueEditor());
  ASSERT_NE(single, nullptr);
  ASSERT_EQ(single->count(), 2);
  EXPECT_EQ(single->itemText(1), "green");

  ChooseType(AttributeType::MultiSelectList);
  auto* multi = qobject_cast<QComboBox*>(dialog_->GetDefaultValueEditor());
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->count(), 2) << "the new editor takes the list typed before";
  dialog_->PickListEdit->setPlainText("red\ngreen\nblue");
  ASSERT_EQ(multi->count(), 3);
  EXPECT_EQ(multi->itemText(2), "blue");
  // The row added by the last edit must be checkable too, or "blue" could not be ticked as one of
  // several defaults.
  EXPECT_TRUE(multi->model()->flags(multi->model()->index(2, 0)) & Qt::ItemIsUserCheckable);
}

TEST_F(AttributeDialogTest, TheMaximalRatingStaysBetweenOneAndTenAndBoundsTheDefault) {
  ChooseType(AttributeType::Rating);
  EXPECT_EQ(dialog_->MaximumRatingEdit->GetItemCount(), 10);
  EXPECT_EQ(dialog_->MaximumRatingEdit->value(), 5);
  // The lower bound does not work by clamping to 1. A 0 restores the last value, which is 5 here
  // and 10 further down.
  dialog_->MaximumRatingEdit->setValue(0);
  EXPECT_EQ(dialog_->MaximumRatingEdit->value(), 5) << "0 puts the previous value back";

  dialog_->MaximumRatingEdit->setValue(10);
  auto* rating = dynamic_cast<RatingEdit*>(dialog_->GetDefaultValueEditor());
  ASSERT_NE(rating, nullptr);
  EXPECT_EQ(rating->GetItemCount(), 10);
  // 8 lies above the initial maximum of 5 and fits only because the maximum was raised to 10.
  rating->setValue(8);
  dialog_->MaximumRatingEdit->setValue(0);
  EXPECT_EQ(dialog_->MaximumRatingEdit->value(), 10);

  // A default above the maximum, as an opener may load it, comes down on close.
  {
    // With its signals blocked, the maximum drops to 5 without the dialog hearing of it, which
    // leaves the default at 8. The blocker ends with these braces.
    const QSignalBlocker quiet(dialog_->MaximumRatingEdit);
    dialog_->MaximumRatingEdit->setValue(5);
  }
  EXPECT_EQ(rating->value(), 8);
  dialog_->show();
  // Cancelling has to trim the default as well: 8 comes down to the maximum of 5.
  dialog_->reject();
  EXPECT_EQ(rating->value(), 5);
}

}  // namespace
}  // namespace Kestrin
