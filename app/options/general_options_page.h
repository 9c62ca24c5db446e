// The "General" page: the theme, closing, starting with the desktop session and the user name.
#pragma once

#include <QWidget>

#include "options/options_page.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace Kestrin {

class GeneralOptionsView : public QWidget {
 public:
  GeneralOptionsView();

  QRadioButton* AutoThemeRadioButton = nullptr;
  QRadioButton* LightThemeRadioButton = nullptr;
  QRadioButton* DarkThemeRadioButton = nullptr;
  QCheckBox* MinimizeOnCloseEdit = nullptr;
  QCheckBox* AskBeforeClosingMultipleNotebooksEdit = nullptr;
  QCheckBox* RunOnStartupEdit = nullptr;
  QLineEdit* UserNameEdit = nullptr;
};

class GeneralOptionsPage : public OptionsPageOf<GeneralOptionsView> {
 public:
  explicit GeneralOptionsPage(OptionsPageContext& context);
  QString GetCaption() const override { return QStringLiteral("General"); }
  // The theme buttons take the skin's text colour; a stored theme other than the three is
  // shown, and stored, as the light one. A blank user name is stored as the login name.
  void Load() override;
  void Store() override;

 private:
  Options& options_;
};

}  // namespace Kestrin
