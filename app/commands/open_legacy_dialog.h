// Where older topic files chosen in the open command go: as sections of the window's current
// notebook (or of one new notebook the user names, when the window shows no notebook), or as
// sections of a new notebook each. The caller sets nameCheck before showing; it turns the typed
// name into the new notebook's path or answers an empty text after telling the user why, and
// the dialog then stays open.
#pragma once

#include <QString>
#include <functional>

#include "commands/modal_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Kestrin {

class TOpenLegacyDialog : public ModalDialog {
 public:
  // newNotebookMode: the window shows no notebook, so the first choice makes one.
  TOpenLegacyDialog(QWidget* owner, bool newNotebookMode);

  std::function<QString(const QString& name)> nameCheck;
  // The path nameCheck answered for the first choice in new-notebook mode.
  QString notebookFile;

  QLabel* Label1;
  QLabel* Label2;
  QRadioButton* SingleNotebookEdit;
  QLineEdit* SingleNotebookNameEdit;
  QRadioButton* NewNotebookEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void UpdateOkButton();
  void OkButtonClick();

  bool newNotebookMode_;
  bool shown_ = false;
};

}  // namespace Kestrin
