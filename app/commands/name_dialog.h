// A modal form for the name of a new notebook (optionally from a template of the templates
// folder, "Blank Notebook" first) or the new name of a notebook, section or section group. Only
// with templates does the form keep its placement, under "NewNotebookName". Renaming can warn
// that links to the notebook break. The validator decides whether a changed name is accepted;
// an unchanged one closes as cancelled.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "commands/input_dialog.h"
#include "commands/modal_dialog.h"

namespace Kestrin {

class TNameDialog : public ModalDialog {
 public:
  explicit TNameDialog(const QString& initialName);

  QString GetName() const;
  // The selected template's path; empty for the blank notebook or when nothing is selected.
  QString GetTemplateFile() const;
  // The modal result of the browse button, which the caller handles itself.
  void SetBrowseResult(int result) { browseResult_ = result; }

  bool ShowTemplates = false;
  bool ShowBrowseButton = false;
  bool WarnOnRename = false;
  QString TemplatesFolder;
  TextValidator OnValidate;

  QLabel* WarningImage;
  QLabel* WarningLabel;
  QLabel* TemplatesLabel;
  QListWidget* TemplatesList;
  QLabel* NameLabel;
  QLineEdit* NameEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* BrowseButton;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void LoadTemplates();
  void NameEditPropertiesChange();
  void UpdateRenameWarning();
  void UpdateOkButton();
  void OkButtonClick();

  QString initialName_;
  int browseResult_ = kModalCancel;
  bool shown_ = false;
};

}  // namespace Kestrin
