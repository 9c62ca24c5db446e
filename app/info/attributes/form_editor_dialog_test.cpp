#include "info/attributes/form_editor_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "api/core_values.h"
#include "base/ui_texts.h"
#include "info/attributes/attributes_test_support.h"
#include "interop/core_conversions.h"
#include "interop/unique_names.h"

namespace Kestrin {
namespace {

QString Selected(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  return item != nullptr && item->isSelected() ? item->text() : QString();
}

class FormEditorDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  void SetUp() override {
    dialog_ = std::make_unique<TFormEditorDialog>(
        nullptr,
        [this](const QString& name, const KestrinCore::Uuid&) {
          checked_ << name;
          return name != "Taken";
        },
        *GetNullUuid());
    for (const char* name : {"Phone", "Address", "Email"}) {
      ids_.push_back(NewId());
      dialog_->AddAvailableRow(name, ids_.back().Get());
    }
    dialog_->show();
  }

  static AutoUuid NewId() { return AutoUuid(*ToCoreUuid(GenerateUuidString())); }
  void Pick(const QString& text) {
    const QList<QListWidgetItem*> found =
        dialog_->AvailableAttributesList->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    dialog_->AvailableAttributesList->setCurrentItem(found.first());
  }

  std::vector<AutoUuid> ids_;
  QStringList checked_;
  std::unique_ptr<TFormEditorDialog> dialog_;
};

TEST_F(FormEditorDialogTest, TheEmptyRowStaysAvailableHoweverOftenItIsAdded) {
  EXPECT_EQ(Texts(dialog_->AvailableAttributesList),
            (QStringList{kEmpty, "Address", "Email", "Phone"}));
  EXPECT_EQ(Selected(dialog_->AvailableAttributesList), kEmpty)
      << "the first row is selected on show";
  for (int i = 0; i < 3; ++i) {
    Pick(kEmpty);
    dialog_->AddButton->click();
  }
  EXPECT_EQ(Texts(dialog_->FormAttributesList), (QStringList{kEmpty, kEmpty, kEmpty}));
  dialog_->FormAttributesList->setCurrentRow(1);
  dialog_->RemoveButton->click();
  EXPECT_EQ(Texts(dialog_->FormAttributesList), (QStringList{kEmpty, kEmpty}));
  EXPECT_EQ(Texts(dialog_->AvailableAttributesList).count(kEmpty), 1);
  for (const AutoUuid& id : dialog_->GetFormRowIds()) EXPECT_TRUE(id.Get().IsNull());
}

TEST_F(FormEditorDialogTest, AddsBelowTheSelectedRowOrAtTheEnd) {
  Pick("Phone");
  dialog_->AddButton->click();
  Pick("Address");
  dialog_->AddButton->click();
  EXPECT_EQ(Texts(dialog_->FormAttributesList), (QStringList{"Phone", "Address"}));
  dialog_->FormAttributesList->setCurrentRow(0);
  Pick("Email");
  dialog_->AddButton->click();
  EXPECT_EQ(Texts(dialog_->FormAttributesList), (QStringList{"Phone", "Email", "Address"}));
  EXPECT_EQ(Selected(dialog_->FormAttributesList), "Email");
  EXPECT_EQ(Texts(dialog_->AvailableAttributesList), QStringList{kEmpty});

  dialog_->FormAttributesList->clearSelection();
  Pick(kEmpty);
  dialog_->AddButton->click();
  EXPECT_EQ(Texts(dialog_->FormAttributesList).last(), kEmpty);

  // The rows carry their own ids in the form's order.
  const std::vector<AutoUuid> rows = dialog_->GetFormRowIds();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], ids_[0]);
  EXPECT_EQ(rows[1], ids_[2]);
  EXPECT_EQ(rows[2], ids_[1]);
  EXPECT_TRUE(rows[3].Get().IsNull());

  dialog_->FormAttributesList->setCurrentRow(2);
  dialog_->UpButton->click();
  EXPECT_EQ(Texts(dialog_->FormAttributesList), (QStringList{"Phone", "Address", "Email", kEmpty}));
  EXPECT_EQ(Selected(dialog_->FormAttributesList), "Address");
  dialog_->DownButton->click();
  dialog_->DownButton->click();
  EXPECT_EQ(Texts(dialog_->FormAttributesList).last(), "Address");
  EXPECT_FALSE(dialog_->DownButton->isEnabled());
}

TEST_F(FormEditorDialogTest, ARemovedAttributeReturnsToItsPlaceSelected) {
  for (const char* name : {"Phone", "Address"}) {
    Pick(name);
    dialog_->AddButton->click();
  }
  dialog_->FormAttributesList->setCurrentRow(0);
  dialog_->RemoveButton->click();
  EXPECT_EQ(Texts(dialog_->AvailableAttributesList), (QStringList{kEmpty, "Email", "Phone"}));
  EXPECT_EQ(Selected(dialog_->AvailableAttributesList), "Phone");
  EXPECT_EQ(Selected(dialog_->FormAttributesList), "Address");

  // A double click on a row moves it; on the empty space below the rows nothing happens.
  QListWidget* form = dialog_->FormAttributesList;
  const QPoint below(5, form->visualItemRect(form->item(0)).bottom() + 20);
  QTest::mouseDClick(form->viewport(), Qt::LeftButton, {}, below);
  EXPECT_EQ(Texts(form), QStringList{"Address"});
  const QPoint onRow = form->visualItemRect(form->item(0)).center();
  QTest::mouseClick(form->viewport(), Qt::LeftButton, {}, onRow, 500);
  QTest::mouseDClick(form->viewport(), Qt::LeftButton, {}, onRow);
  EXPECT_TRUE(Texts(form).isEmpty());
  EXPECT_EQ(Texts(dialog_->AvailableAttributesList),
            (QStringList{kEmpty, "Address", "Email", "Phone"}));
}

TEST_F(FormEditorDialogTest, OkNeedsANameAndARowAndTheNameCheck) {
  EXPECT_FALSE(dialog_->OkButton->isEnabled());
  dialog_->NameEdit->setText("Contact");
  EXPECT_FALSE(dialog_->OkButton->isEnabled()) << "no rows yet";
  Pick("Phone");
  dialog_->AddButton->click();
  EXPECT_TRUE(dialog_->OkButton->isEnabled());
  dialog_->NameEdit->clear();
  EXPECT_FALSE(dialog_->OkButton->isEnabled());
  dialog_->NameEdit->setText("  ");
  EXPECT_TRUE(dialog_->OkButton->isEnabled()) << "blanks are a name";
  dialog_->FormAttributesList->setCurrentRow(0);
  dialog_->RemoveButton->click();
  EXPECT_FALSE(dialog_->OkButton->isEnabled()) << "the last row is gone";
  Pick(kEmpty);
  dialog_->AddButton->click();

  dialog_->NameEdit->setText("Taken");
  EXPECT_EQ(ClickAndReadMessage(dialog_->OkButton),
            LoadResString(Reconst::ErrorFormNameAlreadyUsed));
  EXPECT_TRUE(dialog_->isVisible());
  dialog_->NameEdit->setText(" Free ");
  EXPECT_EQ(ClickAndReadMessage(dialog_->OkButton), QString());
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(checked_, (QStringList{"Taken", " Free "})) << "checked as typed";
}

}  // namespace
}  // namespace Kestrin
