// The "Save & Backup" page: where notebooks, templates, backups and external files live,
// compacting, and the automatic backups.
#pragma once

#include <QWidget>

#include "options/options_page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace Kestrin {

class SaveOptionsView : public QWidget {
 public:
  SaveOptionsView();

  QTreeWidget* LocationsEdit = nullptr;
  QPushButton* ModifyButton = nullptr;
  QCheckBox* AutoCompactEdit = nullptr;
  QSpinBox* AutoCompactSizeEdit = nullptr;
  QCheckBox* DoBackupsEdit = nullptr;
  QComboBox* BackupIntervalEdit = nullptr;
  QLabel* NumberOfBackupsLabel = nullptr;
  QSpinBox* NumberOfBackupsEdit = nullptr;
  QPushButton* BackupNotebooksButton = nullptr;
};

class SaveOptionsPage : public OptionsPageOf<SaveOptionsView> {
 public:
  // The backup button runs the backup command at once.
  explicit SaveOptionsPage(OptionsPageContext& context);
  QString GetCaption() const override { return QStringLiteral("Save & Backup"); }
  // An interval outside the list shows, and is stored, as one day.
  void Load() override;
  void Store() override;

  // A location that is an app link is chosen in the section browser, any other in the folder
  // chooser (kept relative to the program's folder in a portable copy). A changed notebooks
  // folder (in letter case too little to count) tells the user what it means.
  void ModifyButtonClick();

 protected:
  // The focused row stays selected: a press on empty space selects nothing else.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateEnabledStates();

  OptionsPageContext& context_;
};

}  // namespace Kestrin
