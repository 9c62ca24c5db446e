#include "info/attributes/forms_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/core_values.h"
#include "api/form_repository.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/system_attributes.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "info/attributes/dialog_messages.h"
#include "interop/core_list.h"
#include "interop/core_strings.h"
#include "sessions/attribute_filters.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/scoped_transaction.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

constexpr char kFormsPlacementKey[] = "FormsDialog";

constexpr uint32_t kSingleHeight = 1;
constexpr uint32_t kMemoHeight = 3;

using AttributeListPtr =
    KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Attribute*>>;

}  // namespace

TFormsDialog::TFormsDialog(QWidget* owner, KestrinCore::EntityManager* entityManager)
    : BaseDialog(owner), entityManager_(entityManager) {
  setWindowTitle(QStringLiteral("Forms"));
  SetHelpKeyword(QStringLiteral("forms-dialog"));
  setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);

  FormsList = new QListWidget(this);
  FormsList->setSortingEnabled(true);
  FormsLabel = new QLabel(QStringLiteral("&Forms:"), this);
  FormsLabel->setBuddy(FormsList);
  NewButton = new QPushButton(QStringLiteral("&New..."), this);
  CopyButton = new QPushButton(QStringLiteral("&Copy.."), this);
  EditButton = new QPushButton(QStringLiteral("&Edit..."), this);
  EditButton->setDefault(true);
  DeleteButton = new QPushButton(QStringLiteral("&Delete"), this);
  CloseButton = new QPushButton(QStringLiteral("Close"), this);
  for (QPushButton* button : {NewButton, CopyButton, EditButton, DeleteButton, CloseButton})
    button->setAutoDefault(false);
  EditButton->setDefault(true);

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(FormsLabel);
  left->addWidget(FormsList);
  layout->addLayout(left);
  auto* right = new QVBoxLayout;
  right->addSpacing(DipToSize(DIP(16)));
  for (QPushButton* button : {NewButton, CopyButton, EditButton, DeleteButton})
    right->addWidget(button);
  right->addStretch();
  right->addWidget(CloseButton);
  layout->addLayout(right);
  resize(DipToSize(DIP(360)), DipToSize(DIP(300)));

  connect(FormsList, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(FormsList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
    if (EditButton->isEnabled()) EditButton->click();
  });
  connect(NewButton, &QPushButton::clicked, this, [this] { NewButtonClick(); });
  connect(CopyButton, &QPushButton::clicked, this, [this] { CopyButtonClick(); });
  connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
  UpdateButtons();
}

TFormsDialog::~TFormsDialog() { ClearList(); }

void TFormsDialog::showEvent(QShowEvent* event) {
  Reload(*GetNullUuid());
  BaseDialog::showEvent(event);
  if (Options* options = GetOptions())
    options->RestoreFormPlacement(this, QLatin1String(kFormsPlacementKey));
}

void TFormsDialog::done(int result) {
  if (Options* options = GetOptions())
    options->SaveFormPlacement(this, QLatin1String(kFormsPlacementKey));
  BaseDialog::done(result);
}

void TFormsDialog::ClearList() {
  for (int i = 0; i < FormsList->count(); ++i) FreeListItemData(FormsList->item(i));
  FormsList->clear();
}

void TFormsDialog::Reload(const KestrinCore::Uuid& selectId) {
  ClearList();
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Form*>> forms(
      entityManager_->GetFormRepository()->GetAll());
  if (forms) {
    for (int32_t i = 0; i < forms->GetCount(); ++i) {
      const KestrinCore::Form* form = forms->Get(i);
      auto* item = new QListWidgetItem(ToUnicodeString(form->GetTitle()));
      AttachUuidListItemData(item, form->GetId());
      FormsList->addItem(item);
    }
  }
  FormsList->setCurrentItem(nullptr);
  FormsList->clearSelection();
  if (!selectId.IsNull()) {
    for (int i = 0; i < FormsList->count(); ++i) {
      const KestrinCore::Uuid* id = GetListItemUuid(FormsList->item(i));
      if (id != nullptr && UuidEquals(*id, selectId)) {
        FormsList->setCurrentRow(i);
        break;
      }
    }
  }
  UpdateButtons();
}

void TFormsDialog::UpdateButtons() {
  const bool selected = !FormsList->selectedItems().isEmpty();
  EditButton->setEnabled(selected);
  CopyButton->setEnabled(selected);
  DeleteButton->setEnabled(selected);
}

AutoUuid TFormsDialog::GetSelectedFormId() const {
  const QList<QListWidgetItem*> selected = FormsList->selectedItems();
  if (selected.isEmpty()) return AutoUuid();
  const KestrinCore::Uuid* id = GetListItemUuid(selected.first());
  return id != nullptr ? AutoUuid(*id) : AutoUuid();
}

KestrinCore::Form* TFormsDialog::FindSelectedForm() const {
  const AutoUuid id = GetSelectedFormId();
  if (id.Get().IsNull()) return nullptr;
  return entityManager_->GetFormRepository()->Find(id.Get());
}

void TFormsDialog::Flush() {
  try {
    FlushOrThrow(entityManager_);
  } catch (...) {
    // The list shows what the notebook holds, never a change that was not stored.
    Reload(GetSelectedFormId().Get());
    throw;
  }
}

void TFormsDialog::NewButtonClick() {
  const AutoUuid id = NewForm(nullptr);
  if (!id.Get().IsNull()) Reload(id.Get());
}

void TFormsDialog::CopyButtonClick() {
  const KestrinCore::Form* form = FindSelectedForm();
  if (form == nullptr) return;
  const AutoUuid id = NewForm(form);
  if (!id.Get().IsNull()) Reload(id.Get());
}

void TFormsDialog::EditButtonClick() {
  KestrinCore::Form* form = FindSelectedForm();
  if (form == nullptr) return;
  const AutoUuid id(form->GetId());
  if (EditForm(form)) Reload(id.Get());
}

void TFormsDialog::DeleteButtonClick() {
  KestrinCore::Form* form = FindSelectedForm();
  if (form == nullptr) return;
  const QString title = ToUnicodeString(form->GetTitle());
  TaskDialog question = CreateDialogQuestion();
  question.SetMessage(FormatText(LoadResString(Reconst::DeleteFormQuestion), {title}))
      .SetOkCaption(LoadResString(Reconst::DeleteFormButtonCaption))
      .SetCancelDefault(1);
  if (!question.Execute()) return;
  if (entityManager_->GetNoteService()->IsFormUsed(form->GetId())) {
    ShowDialogInformation(LoadResString(Reconst::ErrorFormIsInUse));
    return;
  }
  entityManager_->GetFormRepository()->Remove(form);
  Flush();
  Reload(*GetNullUuid());
}

AutoUuid TFormsDialog::NewForm(const KestrinCore::Form* pattern) {
  const QString proposed = pattern != nullptr ? FormatText(LoadResString(Reconst::FormCopy),
                                                           {ToUnicodeString(pattern->GetTitle())})
                                              : QString();
  const std::unique_ptr<TFormEditorDialog> editor =
      CreateFormEditorDialog(pattern, false, proposed);
  if (editor->exec() != QDialog::Accepted) return AutoUuid();
  KestrinCore::Form* form = CreateForm(*ToCoreString(editor->NameEdit->text()));
  SetFieldsFromEditor(form, *editor);
  const AutoUuid id(form->GetId());
  entityManager_->GetFormRepository()->Add(form);
  Flush();
  return id;
}

bool TFormsDialog::EditForm(KestrinCore::Form* form) {
  const std::unique_ptr<TFormEditorDialog> editor = CreateFormEditorDialog(form, true, QString());
  if (editor->exec() != QDialog::Accepted) return false;
  const QString name = editor->NameEdit->text();
  const bool renamed = name != ToUnicodeString(form->GetTitle());
  if (renamed) form->SetTitle(*ToCoreString(name));
  // The form keeps equal fields as they are.
  SetFieldsFromEditor(form, *editor);
  Flush();
  return renamed;
}

void TFormsDialog::SetFieldsFromEditor(KestrinCore::Form* form, const TFormEditorDialog& editor) {
  CoreList<KestrinCore::FormField> fields;
  for (const AutoUuid& id : editor.GetFormRowIds())
    fields.Add(CreateFormField(id.Get(), GetHeightMultiplier(id.Get())));
  form->SetFields(fields);
}

std::unique_ptr<TFormEditorDialog> TFormsDialog::CreateFormEditorDialog(
    const KestrinCore::Form* form, bool editing, const QString& name) {
  KestrinCore::AttributeRepository* attributes = entityManager_->GetAttributeRepository();
  // The form's rows: an attribute, or none for an empty row and for an attribute since deleted.
  std::vector<const KestrinCore::Attribute*> rows;
  QSet<QString> onForm;
  if (form != nullptr) {
    const KestrinCore::List<KestrinCore::FormField*>& fields = form->GetFields();
    for (int32_t i = 0; i < fields.GetCount(); ++i) {
      const KestrinCore::FormField* field = GetConstListItem(fields, i);
      const KestrinCore::Attribute* attribute =
          field->GetAttributeId().IsNull() ? nullptr : attributes->Find(field->GetAttributeId());
      rows.push_back(attribute);
      if (attribute != nullptr) onForm.insert(ToUnicodeString(attribute->GetTitle()));
    }
  }
  const AutoUuid editedId = editing && form != nullptr ? AutoUuid(form->GetId()) : AutoUuid();
  auto editor = std::make_unique<TFormEditorDialog>(
      this,
      [this](const QString& text, const KestrinCore::Uuid& id) { return IsFormNameFree(text, id); },
      editedId.Get());
  const AttributeListPtr visible(attributes->GetVisible());
  if (visible) {
    for (int32_t i = 0; i < visible->GetCount(); ++i) {
      const KestrinCore::Attribute* attribute = visible->Get(i);
      if (IsNotFormField(*attribute)) continue;
      const QString title = ToUnicodeString(attribute->GetTitle());
      // Names compare by their UTF-16 code units, as the form's own rows are matched.
      if (!onForm.contains(title)) editor->AddAvailableRow(title, attribute->GetId());
    }
  }
  const QString emptyRow = LoadResString(Reconst::EmptyRowCaption);
  for (const KestrinCore::Attribute* attribute : rows) {
    if (attribute != nullptr)
      editor->AddFormRow(ToUnicodeString(attribute->GetTitle()), attribute->GetId());
    else
      editor->AddFormRow(emptyRow, *GetNullUuid());
  }
  if (!name.isEmpty())
    editor->NameEdit->setText(name);
  else if (form != nullptr)
    editor->NameEdit->setText(ToUnicodeString(form->GetTitle()));
  return editor;
}

bool TFormsDialog::IsFormNameFree(const QString& name, const KestrinCore::Uuid& editedFormId) {
  const KestrinCore::Form* found =
      entityManager_->GetFormRepository()->FindByTitle(*ToCoreString(name));
  return found == nullptr || UuidEquals(found->GetId(), editedFormId);
}

uint32_t TFormsDialog::GetHeightMultiplier(const KestrinCore::Uuid& attributeId) {
  if (attributeId.IsNull()) return kSingleHeight;
  if (UuidEquals(attributeId, GetSystemAttributeId(SystemAttributeIndex::kComment)))
    return kMemoHeight;
  const KestrinCore::Attribute* attribute =
      entityManager_->GetAttributeRepository()->Find(attributeId);
  if (attribute == nullptr || attribute->GetType() != KestrinCore::AttributeType::Text)
    return kSingleHeight;
  const auto* text = AsConstTextAttribute(attribute);
  return text != nullptr && text->IsMultiline() ? kMemoHeight : kSingleHeight;
}

}  // namespace Kestrin
