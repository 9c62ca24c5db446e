// "Complete Installation": shown once at a first start when an older version left settings, it
// takes the interface theme, the older installation whose settings are taken over (version 7,
// 6 or 5, a portable installation folder, or none) and whether older topics are to be imported
// too. Versions 6 and 5 kept their settings in a registry this system has not, so the start-up
// migration finds none and never shows it here; the probe says what was found.
#pragma once

#include <QString>

#include "commands/modal_dialog.h"
#include "settings/migration_info.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Kestrin {

// The theme pictures' design size.
inline constexpr QSize kThemePictureSize(96, 64);
// The frame around the chosen theme's picture button, in unscaled pixels.
inline constexpr int kThemeFrameWidth = 4;

class TImportSettingsDialog : public ModalDialog {
 public:
  // A window of its own, with its own taskbar entry: no main window exists yet.
  explicit TImportSettingsDialog(QWidget* owner = nullptr);

  // The version choices the probe found settings for, and the preselection.
  void ApplyProbe(const OlderSettingsProbe& probe);
  // The answers; the empty source, "SystemMode" and no topics when the dialog was cancelled.
  MigrationInfo GetMigrationInfo(int modalResult) const;

  QLabel* cxLabel1;
  QRadioButton* AutoThemeRadioButton;
  QRadioButton* LightThemeRadioButton;
  QRadioButton* DarkThemeRadioButton;
  QLabel* ThemeLabel;
  QLabel* ImportSettingsLabel;
  QRadioButton* Kestrin7RadioEdit;
  QRadioButton* Kestrin6RadioEdit;
  QRadioButton* Kestrin5RadioEdit;
  QRadioButton* KestrinPortableRadioEdit;
  QRadioButton* DoNotImportRadioEdit;
  QLineEdit* PortableLocationEdit;
  QPushButton* BrowseButton;
  QCheckBox* ImportLegacyTopicsEdit;
  QPushButton* OkButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void UpdateOkButton();
  void BrowseButtonClick();
  void OkButtonClick();
  void ShowInvalidPortableFolder(const QString& folder);

  bool shown_ = false;
};

// Shows the dialog for what the probe found; the empty record when neither version 6 nor
// version 5 left settings, or when the user closed the window.
MigrationInfo AskMigrationInfo(const OlderSettingsProbe& probe);

}  // namespace Kestrin
