// The modal dialog that lays out one form: its name and its rows, taken from the attributes
// still available. It works on list rows only: the forms dialog fills both lists and the name,
// checks names through the function it hands in, and after OK turns the rows into form fields.
// Every row carries its own copy of an attribute id; an empty row carries the null id and shows
// "<Empty Row> ", which stays available however often it is added.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "api/uuid.h"
#include "interop/auto_uuid.h"
#include "widgets/base_form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace Kestrin {

// True when the name may be used by the edited form (the null id for a new or copied one).
using FormNameCheck =
    std::function<bool(const QString& name, const KestrinCore::Uuid& editedFormId)>;

class TFormEditorDialog : public BaseDialog {
 public:
  // The available list starts with the one "<Empty Row> ".
  TFormEditorDialog(QWidget* owner, FormNameCheck nameCheck, const KestrinCore::Uuid& editedFormId);
  ~TFormEditorDialog() override;

  // The available list sorts its rows by text; the form's rows keep the order added.
  void AddAvailableRow(const QString& text, const KestrinCore::Uuid& id);
  void AddFormRow(const QString& text, const KestrinCore::Uuid& id);
  // The form's rows top to bottom; null ids for empty rows.
  std::vector<AutoUuid> GetFormRowIds() const;
  const KestrinCore::Uuid& GetEditedFormId() const { return editedFormId_.Get(); }

  QLabel* Label1;
  QListWidget* AvailableAttributesList;
  QPushButton* AddButton;
  QPushButton* RemoveButton;
  QLabel* Label2;
  QListWidget* FormAttributesList;
  QPushButton* UpButton;
  QPushButton* DownButton;
  QLabel* NameLabel;
  QLineEdit* NameEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void UpdateButtons();
  void AddSelectedAttribute();
  void RemoveSelectedAttribute();
  void MoveSelectedRow(int step);
  void OkButtonClick();

  FormNameCheck nameCheck_;
  AutoUuid editedFormId_;
};

}  // namespace Kestrin
