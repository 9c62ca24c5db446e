#include "info/attributes/forms_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "api/core_values.h"
#include "api/form_repository.h"
#include "api/note_service.h"
#include "api/system_attributes.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "info/attributes/attributes_test_support.h"
#include "interop/core_conversions.h"
#include "interop/core_list.h"
#include "sessions/test_notebook.h"

namespace Kestrin {
namespace {

using KestrinCore::AttributeType;

class FormsDialogTest : public NotebookTest {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  void SetUp() override {
    NotebookTest::SetUp();
    phone_ = AddAttribute(AttributeType::Phone, "Phone");
    notes_ = AddAttribute(AttributeType::Text, "Notes");
    AsTextAttribute(notes_)->SetMultiline(true);
    KestrinCore::Form* form = CreateForm(*ToCoreString("Contact"));
    CoreList<KestrinCore::FormField> fields;
    fields.Add(CreateFormField(phone_->GetId(), 1));
    fields.Add(CreateFormField(*GetNullUuid(), 1));
    fields.Add(CreateFormField(notes_->GetId(), 3));
    form->SetFields(fields);
    Forms().Add(form);
    contactId_ = AutoUuid(form->GetId());
    ASSERT_EQ(manager_->Flush(), KestrinCore::ErrorCode::Success);
    dialog_ = std::make_unique<TFormsDialog>(nullptr, manager_.get());
    dialog_->show();
  }

  KestrinCore::FormRepository& Forms() { return *manager_->GetFormRepository(); }
  void Select(const QString& title) {
    const QList<QListWidgetItem*> found = dialog_->FormsList->findItems(title, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << title.toStdString();
    dialog_->FormsList->setCurrentItem(found.first());
  }
  static QStringList FieldIds(const KestrinCore::Form& form) {
    QStringList ids;
    const auto& fields = form.GetFields();
    for (int32_t i = 0; i < fields.GetCount(); ++i) {
      const KestrinCore::FormField* field = GetConstListItem(fields, i);
      ids << UuidToUnicodeString(field->GetAttributeId()) + ":" +
                 QString::number(field->GetHeightMultiplier());
    }
    return ids;
  }
  // The notebook as another connection reads it.
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> SecondConnection() {
    const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::EntityManager>> made(
        GetEntityManagerFactory()->CreateFromFile(*ToCoreString(NotebookFile()), kProgramProfile));
    EXPECT_TRUE(made && made->IsValid());
    return KestrinCore::DestroyingPtr<KestrinCore::EntityManager>(
        made && made->IsValid() ? made->GetValue() : nullptr);
  }

  KestrinCore::Attribute* phone_ = nullptr;
  KestrinCore::Attribute* notes_ = nullptr;
  AutoUuid contactId_;
  std::unique_ptr<TFormsDialog> dialog_;
};

TEST_F(FormsDialogTest, CopyProposesTheCopyTitleWithTheSameFieldsAndRefusesItTwice) {
  EXPECT_TRUE(Texts(dialog_->FormsList).contains("Contact"));
  EXPECT_FALSE(dialog_->CopyButton->isEnabled()) << "nothing selected yet";
  Select("Contact");
  ASSERT_TRUE(dialog_->CopyButton->isEnabled());
  AnswerNextModal<TFormEditorDialog>([](TFormEditorDialog& editor) {
    EXPECT_EQ(editor.NameEdit->text(), "Contact copy");
    EXPECT_EQ(Texts(editor.FormAttributesList), (QStringList{"Phone", kEmpty, "Notes"}));
    EXPECT_FALSE(Texts(editor.AvailableAttributesList).contains("Phone"));
    EXPECT_TRUE(editor.GetEditedFormId().IsNull());
    editor.OkButton->click();
  });
  dialog_->CopyButton->click();
  ASSERT_EQ(dialog_->FormsList->selectedItems().size(), 1);
  EXPECT_EQ(dialog_->FormsList->selectedItems().first()->text(), "Contact copy");
  const KestrinCore::Form* copy = Forms().FindByTitle(*ToCoreString("Contact copy"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(FieldIds(*copy), FieldIds(*Forms().Find(contactId_.Get())));

  Select("Contact");
  QString refusal;
  AnswerNextModal<TFormEditorDialog>([&refusal](TFormEditorDialog& editor) {
    EXPECT_EQ(editor.NameEdit->text(), "Contact copy");
    refusal = ClickAndReadMessage(editor.OkButton);
    editor.reject();
  });
  dialog_->CopyButton->click();
  EXPECT_EQ(refusal, LoadResString(Reconst::ErrorFormNameAlreadyUsed));
  EXPECT_EQ(Texts(dialog_->FormsList).count("Contact copy"), 1);
}

TEST_F(FormsDialogTest, NewFormsAreStoredAtOnceWithTheirFieldHeights) {
  AnswerNextModal<TFormEditorDialog>([](TFormEditorDialog& editor) {
    EXPECT_TRUE(editor.NameEdit->text().isEmpty());
    for (const QString& name : {QStringLiteral("Notes"), QStringLiteral("Comment"), kEmpty}) {
      const auto found = editor.AvailableAttributesList->findItems(name, Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << name.toStdString();
      editor.AvailableAttributesList->setCurrentItem(found.first());
      editor.AddButton->click();
    }
    EXPECT_TRUE(editor.AvailableAttributesList->findItems("Title", Qt::MatchExactly).isEmpty())
        << "no form shows the title";
    editor.NameEdit->setText("Journal");
    editor.OkButton->click();
  });
  dialog_->NewButton->click();
  EXPECT_EQ(dialog_->FormsList->selectedItems().first()->text(), "Journal");

  // Written without a transaction left open or an undo step: another connection sees it.
  EXPECT_FALSE(manager_->IsTransaction());
  const auto second = SecondConnection();
  ASSERT_TRUE(second);
  const KestrinCore::Form* stored =
      second->GetFormRepository()->FindByTitle(*ToCoreString("Journal"));
  ASSERT_NE(stored, nullptr);
  const QStringList expected{UuidToUnicodeString(notes_->GetId()) + ":3",
                             UuidToUnicodeString(GetSystemAttributeId(3)) + ":3",
                             UuidToUnicodeString(*GetNullUuid()) + ":1"};
  EXPECT_EQ(FieldIds(*stored), expected);
}

TEST_F(FormsDialogTest, ACaseOnlyRenamePassesAndUnchangedTitlesKeepTheList) {
  Select("Contact");
  QListWidgetItem* before = dialog_->FormsList->currentItem();
  AnswerNextModal<TFormEditorDialog>([](TFormEditorDialog& editor) {
    EXPECT_EQ(editor.NameEdit->text(), "Contact");
    EXPECT_FALSE(editor.GetEditedFormId().IsNull());
    editor.OkButton->click();
  });
  dialog_->EditButton->click();
  EXPECT_EQ(dialog_->FormsList->currentItem(), before) << "the list was not read again";

  AnswerNextModal<TFormEditorDialog>([](TFormEditorDialog& editor) {
    editor.NameEdit->setText("CONTACT");
    editor.OkButton->click();
  });
  dialog_->EditButton->click();
  EXPECT_EQ(dialog_->FormsList->selectedItems().first()->text(), "CONTACT");
  const auto second = SecondConnection();
  ASSERT_TRUE(second);
  const KestrinCore::Form* stored = second->GetFormRepository()->Find(contactId_.Get());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(ToUnicodeString(stored->GetTitle()), "CONTACT");
}

TEST_F(FormsDialogTest, AFieldOfADeletedAttributeOpensAndIsSavedAsAnEmptyRow) {
  Attributes().Remove(phone_);
  ASSERT_EQ(manager_->Flush(), KestrinCore::ErrorCode::Success);
  Select("Contact");
  AnswerNextModal<TFormEditorDialog>([](TFormEditorDialog& editor) {
    EXPECT_EQ(Texts(editor.FormAttributesList), (QStringList{kEmpty, kEmpty, "Notes"}));
    editor.OkButton->click();
  });
  dialog_->EditButton->click();
  const KestrinCore::Form* form = Forms().Find(contactId_.Get());
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->GetFields().GetCount(), 3);
  EXPECT_TRUE(GetConstListItem(form->GetFields(), 0)->IsEmpty());
}

TEST_F(FormsDialogTest, AFormInUseIsNeverDeleted) {
  // The built-in Task template shows the Task form.
  const KestrinCore::Form* task = Forms().Find(GetSystemFormId(1));
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(manager_->GetNoteService()->IsFormUsed(task->GetId()));
  const QString taskTitle = ToUnicodeString(task->GetTitle());
  Select(taskTitle);
  QString question;
  QString message;
  AnswerNextModal<TTaskDialogForm>([&](TTaskDialogForm& box) {
    question = box.MessageLabel->text();
    EXPECT_EQ(box.OkButton->text(), "&Delete Form");
    AnswerNextModal<TTaskDialogForm>([&](TTaskDialogForm& info) {
      message = info.MessageLabel->text();
      info.OkButton->click();
    });
    box.OkButton->click();
  });
  dialog_->DeleteButton->click();
  EXPECT_TRUE(question.endsWith(taskTitle));
  EXPECT_EQ(message, LoadResString(Reconst::ErrorFormIsInUse));
  EXPECT_NE(Forms().Find(GetSystemFormId(1)), nullptr);

  // An unused form goes once confirmed; declining keeps it.
  Select("Contact");
  AnswerNextModal<TTaskDialogForm>([](TTaskDialogForm& box) { box.CancelButton->click(); });
  dialog_->DeleteButton->click();
  EXPECT_TRUE(Texts(dialog_->FormsList).contains("Contact"));
  AnswerNextModal<TTaskDialogForm>([](TTaskDialogForm& box) { box.OkButton->click(); });
  dialog_->DeleteButton->click();
  EXPECT_FALSE(Texts(dialog_->FormsList).contains("Contact"));
  EXPECT_TRUE(dialog_->FormsList->selectedItems().isEmpty());
  const auto second = SecondConnection();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetFormRepository()->Find(contactId_.Get()), nullptr);
}

}  // namespace
}  // namespace Kestrin
