// The modal dialog that lists a notebook's forms and makes, copies, edits and deletes them, the
// fields of a form chosen in the form editor. Each change goes through the form repository and
// is written at once, with no transaction of its own and no undo step; a write that fails raises
// CommitException to the program's handler after the list has been read again from the notebook.
// A form that notes or templates use is never deleted.
#pragma once

#include <QString>
#include <memory>

#include "api/entity_manager.h"
#include "api/form.h"
#include "info/attributes/form_editor_dialog.h"
#include "interop/auto_uuid.h"
#include "widgets/base_form.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace Kestrin {

class TFormsDialog : public BaseDialog {
 public:
  // The entity manager is borrowed and must outlive the dialog.
  TFormsDialog(QWidget* owner, KestrinCore::EntityManager* entityManager);
  ~TFormsDialog() override;

  // The list again from the notebook, with the form of the id selected (none for the null id).
  void Reload(const KestrinCore::Uuid& selectId);

  void NewButtonClick();
  void CopyButtonClick();
  void EditButtonClick();
  void DeleteButtonClick();

  // The editor for a new form (no form), a copy of one (the form, not editing) or the form's
  // own layout (editing); name, when not empty, goes into the name box. Owned by the caller.
  std::unique_ptr<TFormEditorDialog> CreateFormEditorDialog(const KestrinCore::Form* form,
                                                            bool editing, const QString& name);
  // Free when no form has the title (ignoring case) or the one that has it is the edited form.
  bool IsFormNameFree(const QString& name, const KestrinCore::Uuid& editedFormId);
  // 3 for multi-line text attributes and Comment, else 1 (empty rows too).
  uint32_t GetHeightMultiplier(const KestrinCore::Uuid& attributeId);

  // The id of the selected row's form; the null id without a selection.
  AutoUuid GetSelectedFormId() const;

  QLabel* FormsLabel;
  QListWidget* FormsList;
  QPushButton* NewButton;
  QPushButton* CopyButton;
  QPushButton* EditButton;
  QPushButton* DeleteButton;
  QPushButton* CloseButton;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void UpdateButtons();
  void ClearList();
  KestrinCore::Form* FindSelectedForm() const;
  // The new form's id; the null id when the editor was cancelled.
  AutoUuid NewForm(const KestrinCore::Form* pattern);
  // True when the title changed.
  bool EditForm(KestrinCore::Form* form);
  void SetFieldsFromEditor(KestrinCore::Form* form, const TFormEditorDialog& editor);
  // Writes the pending changes; on failure reads the list again before the error goes on.
  void Flush();

  KestrinCore::EntityManager* entityManager_;
};

}  // namespace Kestrin
