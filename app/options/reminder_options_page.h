// The "Reminders" page: the reminder dialog and its sound. A sound from the program's sounds
// folder shows by its file name alone, and a bare file name is stored in that folder.
#pragma once

#include <QWidget>

#include "options/options_page.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace Kestrin {

class ReminderOptionsView : public QWidget {
 public:
  ReminderOptionsView();

  QCheckBox* ShowReminderDialogEdit = nullptr;
  QCheckBox* PlayReminderSoundEdit = nullptr;
  QLineEdit* ReminderSoundFileEdit = nullptr;
  QPushButton* ReminderSoundBrowseButton = nullptr;
};

class ReminderOptionsPage : public OptionsPageOf<ReminderOptionsView> {
 public:
  explicit ReminderOptionsPage(OptionsPageContext& context);
  QString GetCaption() const override { return QStringLiteral("Reminders"); }
  void Load() override;
  void Store() override;

  // Starts in the folder of the last sound chosen in this run, else in that of the setting.
  void ReminderSoundBrowseButtonClick();

 private:
  void UpdateEnabledStates();
  QString ShowSoundFile(const QString& fileName) const;

  OptionsPageContext& context_;
};

}  // namespace Kestrin
