#include "info/attributes/attributes_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "api/system_attributes.h"
#include "base/command_ids.h"
#include "base/test_commands.h"
#include "base/ui_texts.h"
#include "commands/test_views.h"
#include "info/attributes/attribute_dialog.h"
#include "info/attributes/attributes_test_support.h"
#include "interop/uuid_command_args.h"
#include "sessions/core_lookups.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_notebook.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;
namespace Ids = CommandIds::View;

// A view command whose enabling depends on its arguments.
class AttributeCommand : public TestCommand {
 public:
  AttributeCommand(std::function<void(CommandArgs*)> body,
                   std::function<bool(CommandArgs*)> enabledFor)
      : TestCommand(std::move(body)), enabledFor_(std::move(enabledFor)) {}
  bool IsEnabled(CommandArgs* args) override { return !enabledFor_ || enabledFor_(args); }

 private:
  std::function<bool(CommandArgs*)> enabledFor_;
};

QString Focused(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  return item != nullptr && item->isSelected() ? item->text() : QString();
}

// The user attributes and Legacy ID, the rows these tests work on.
bool LeavesOutBuiltIns(void* context, const KestrinCore::Attribute& attribute) {
  const auto* alsoLeftOut = static_cast<const QString*>(context);
  if (alsoLeftOut != nullptr && ToUnicodeString(attribute.GetTitle()) == *alsoLeftOut) return true;
  return attribute.GetOrigin() != KestrinCore::Origin::User &&
         !UuidEquals(attribute.GetId(), GetSystemAttributeId(SystemAttributeIndex::kLegacyId));
}

// The attribute commands as the view answers them, each over the attribute dialog on the
// notebook itself.
class AttributesDialogTest : public NotebookTest {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  void SetUp() override {
    NotebookTest::SetUp();
    for (const char* title : {"Gamma", "Alpha", "Beta"}) AddAttribute(AttributeType::Text, title);
    ASSERT_EQ(manager_->Flush(), KestrinCore::ErrorCode::Success);
    session_ = std::make_unique<TestCoreSession>(1, manager_.get());
    view_ = std::make_unique<TestView>(nullptr, 1, session_.get(), AutoUuid(), &log_);
    KestrinCore::EntityManager* manager = manager_.get();
    const ImageList* images = &images_;
    view_->container.GetBucket()->Add(
        Ids::NewAttribute,
        std::make_unique<AttributeCommand>(
            [manager, images](CommandArgs*) { NewAttribute(*manager, images); }, nullptr));
    view_->container.GetBucket()->Add(Ids::AttributeProperties,
                                      std::make_unique<AttributeCommand>(
                                          [manager, images](CommandArgs* args) {
                                            ChangeAttribute(*manager, images,
                                                            *AsAttributeIdCommandArgs(args));
                                          },
                                          nullptr));
    view_->container.GetBucket()->Add(
        Ids::DeleteAttribute,
        std::make_unique<AttributeCommand>(
            [manager](CommandArgs* args) {
              KestrinCore::Attribute* attribute = manager->GetAttributeRepository()->Find(
                  AsAttributeIdCommandArgs(args)->GetValue().Get());
              manager->GetAttributeRepository()->Remove(attribute);
              FlushOrThrow(manager);
            },
            [manager](CommandArgs* args) {
              const AttributeIdCommandArgs* id = AsAttributeIdCommandArgs(args);
              const KestrinCore::Attribute* attribute =
                  id != nullptr ? manager->GetAttributeRepository()->Find(id->GetValue().Get())
                                : nullptr;
              return attribute != nullptr && attribute->GetOrigin() == KestrinCore::Origin::User;
            }));
  }

  static QStringList Titles(KestrinCore::EntityManager& manager,
                            const KestrinCore::Uuid* except = nullptr) {
    QStringList titles;
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Attribute*>> all(
        manager.GetAttributeRepository()->GetAll());
    for (int32_t i = 0; i < all->GetCount(); ++i) {
      const KestrinCore::Attribute* attribute = all->Get(i);
      if (except == nullptr || !UuidEquals(attribute->GetId(), *except))
        titles << ToUnicodeString(attribute->GetTitle());
    }
    return titles;
  }
  static void NewAttribute(KestrinCore::EntityManager& manager, const ImageList* images) {
    TAttributeDialog dialog(nullptr, images);
    AddCreatableAttributeTypes(dialog.TypeEdit);
    AddAttributeCategories(dialog.CategoryEdit, *manager.GetAttributeRepository());
    dialog.CategoryEdit->setEditText(GetNewAttributeCategory());
    dialog.SetTakenNames(Titles(manager));
    if (dialog.exec() != QDialog::Accepted) return;
    manager.GetAttributeRepository()->Add(
        CreateAttribute(dialog.GetSelectedAttributeType(), KestrinCore::AttributeEditable::Editable,
                        ToCoreString(dialog.NameEdit->text()).get(),
                        ToCoreString(dialog.CategoryEdit->currentText()).get()));
    FlushOrThrow(&manager);
  }
  static void ChangeAttribute(KestrinCore::EntityManager& manager, const ImageList* images,
                              const AttributeIdCommandArgs& args) {
    KestrinCore::Attribute* attribute =
        manager.GetAttributeRepository()->Find(args.GetValue().Get());
    TAttributeDialog dialog(nullptr, images);
    dialog.setWindowTitle(LoadResString(Reconst::FormatAttributeDialogCaption));
    AddCreatableAttributeTypes(dialog.TypeEdit);
    dialog.SelectAttributeType(attribute->GetType());
    dialog.TypeEdit->setEnabled(false);
    dialog.NameEdit->setText(ToUnicodeString(attribute->GetTitle()));
    dialog.CategoryEdit->setEditText(ToUnicodeString(attribute->GetCategory()));
    dialog.SetExistingName(dialog.NameEdit->text());
    dialog.SetTakenNames(Titles(manager, &attribute->GetId()));
    dialog.TypeEditClick();
    if (dialog.exec() != QDialog::Accepted) return;
    attribute->SetTitle(*ToCoreString(dialog.NameEdit->text()));
    FlushOrThrow(&manager);
  }

  std::unique_ptr<TAttributesDialog> Manage(void* context = nullptr) {
    auto dialog =
        CreateAttributesDialog(nullptr, &Attributes(), LeavesOutBuiltIns, context, view_.get());
    dialog->show();
    return dialog;
  }
  void Focus(TAttributesDialog& dialog, const QString& title) {
    const QList<QListWidgetItem*> found =
        dialog.AttributeListEdit->findItems(title, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << title.toStdString();
    dialog.AttributeListEdit->setCurrentItem(found.first());
  }

  ImageList images_{QStringLiteral("fields"), QSize(16, 16), ImageList::Kind::Scaled};
  ViewLog log_;
  std::unique_ptr<TestCoreSession> session_;
  std::unique_ptr<TestView> view_;
};

TEST_F(AttributesDialogTest, TheButtonsCreateChangeAndDeleteThroughTheView) {
  const auto dialog = Manage();
  EXPECT_EQ(dialog->windowTitle(), "Attributes");
  EXPECT_FALSE(dialog->OkButton->isVisible());
  EXPECT_EQ(Texts(dialog->AttributeListEdit), (QStringList{"Alpha", "Beta", "Gamma", "Legacy ID"}));
  EXPECT_EQ(Focused(dialog->AttributeListEdit), "Alpha");
  Focus(*dialog, "Beta");

  AnswerNextModal<TAttributeDialog>([](TAttributeDialog& form) {
    EXPECT_EQ(form.windowTitle(), "New Attribute");
    form.NameEdit->setText("Delta");
    form.OkButton->click();
  });
  dialog->NewButton->click();
  EXPECT_EQ(Texts(dialog->AttributeListEdit),
            (QStringList{"Alpha", "Beta", "Delta", "Gamma", "Legacy ID"}));
  EXPECT_EQ(Focused(dialog->AttributeListEdit), "Beta") << "the focus goes back";

  AnswerNextModal<TAttributeDialog>([](TAttributeDialog& form) {
    form.NameEdit->setText("Epsilon");
    form.reject();
  });
  Focus(*dialog, "Gamma");
  dialog->NewButton->click();
  EXPECT_EQ(Texts(dialog->AttributeListEdit).size(), 5) << "a cancelled New leaves the list";
  EXPECT_EQ(Focused(dialog->AttributeListEdit), "Gamma");

  Focus(*dialog, "Delta");
  ASSERT_TRUE(dialog->PropertiesButton->isEnabled());
  AnswerNextModal<TAttributeDialog>([](TAttributeDialog& form) {
    EXPECT_EQ(form.windowTitle(), "Format Attribute");
    EXPECT_FALSE(form.TypeEdit->isEnabled());
    form.NameEdit->setText("Omega");
    form.OkButton->click();
  });
  dialog->PropertiesButton->click();
  EXPECT_EQ(Focused(dialog->AttributeListEdit), "Omega");
  ASSERT_NE(Attributes().FindByTitle(*ToCoreString("Omega")), nullptr);

  ASSERT_TRUE(dialog->DeleteButton->isEnabled());
  dialog->DeleteButton->click();
  EXPECT_EQ(Attributes().FindByTitle(*ToCoreString("Omega")), nullptr);
  EXPECT_EQ(Texts(dialog->AttributeListEdit), (QStringList{"Alpha", "Beta", "Gamma", "Legacy ID"}));
}

TEST_F(AttributesDialogTest, DeletingMovesTheFocusToTheRowBeforeOrTheNewFirst) {
  const QString leftOut = QStringLiteral("Legacy ID");
  const auto dialog = Manage(const_cast<QString*>(&leftOut));
  EXPECT_EQ(Texts(dialog->AttributeListEdit), (QStringList{"Alpha", "Beta", "Gamma"}))
      << "the context is handed on";
  dialog->DeleteButton->click();
  EXPECT_EQ(Texts(dialog->AttributeListEdit), (QStringList{"Beta", "Gamma"}));
  EXPECT_EQ(Focused(dialog->AttributeListEdit), "Beta");
  Focus(*dialog, "Gamma");
  dialog->DeleteButton->click();
  EXPECT_EQ(Focused(dialog->AttributeListEdit), "Beta");
  dialog->DeleteButton->click();
  EXPECT_EQ(dialog->AttributeListEdit->count(), 0);
  EXPECT_FALSE(dialog->PropertiesButton->isEnabled());
  EXPECT_FALSE(dialog->DeleteButton->isEnabled());
  EXPECT_TRUE(dialog->NewButton->isEnabled());
  EXPECT_TRUE(dialog->GetSelectedAttributeId().Get().IsNull());
}

TEST_F(AttributesDialogTest, LegacyIdOpensButIsNotDeleted) {
  const auto dialog = Manage();
  Focus(*dialog, "Legacy ID");
  EXPECT_TRUE(dialog->PropertiesButton->isEnabled());
  EXPECT_FALSE(dialog->DeleteButton->isEnabled());
}

TEST_F(AttributesDialogTest, PickModeChoosesWithOkOrADoubleClick) {
  const auto manage = Manage();
  QListWidget* list = manage->AttributeListEdit;
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                     list->visualItemRect(list->item(1)).center());
  EXPECT_TRUE(manage->isVisible()) << "the management dialog has no choice to make";

  auto pick = CreateAddAttributeValueDialog(nullptr, &Attributes(), LeavesOutBuiltIns, nullptr,
                                            view_.get());
  pick->show();
  EXPECT_EQ(pick->windowTitle(), "Add Attribute Value");
  EXPECT_TRUE(pick->OkButton->isVisible());
  EXPECT_TRUE(pick->OkButton->isDefault());
  EXPECT_FALSE(pick->CancelButton->isDefault());
  EXPECT_EQ(pick->CancelButton->text(), "Cancel");
  list = pick->AttributeListEdit;
  const QRect beta = list->visualItemRect(list->item(1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, beta.center(), 500);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, beta.center());
  EXPECT_EQ(pick->result(), QDialog::Accepted);
  EXPECT_EQ(pick->GetSelectedAttributeId(),
            AutoUuid(Attributes().FindByTitle(*ToCoreString("Beta"))->GetId()));

  auto empty = CreateAddAttributeValueDialog(
      nullptr, &Attributes(), [](void*, const KestrinCore::Attribute&) { return true; }, nullptr,
      view_.get());
  empty->show();
  EXPECT_FALSE(empty->OkButton->isEnabled());
  EXPECT_FALSE(empty->PropertiesButton->isEnabled());
  EXPECT_FALSE(empty->DeleteButton->isEnabled());
}

}  // namespace
}  // namespace Kestrin
