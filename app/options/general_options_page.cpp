/*
 * Builds the controls of the General page and moves their values to and from the shared options.
 * The view's constructor creates and names the widgets; Load fills them from the options, and
 * Store reads them back, so an edit stays in the widgets until Store runs. The page keeps a
 * reference to the options it was given, which must outlive it.
 */
#include "options/general_options_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/string_utils.h"
#include "options/option_controls.h"
#include "settings/options.h"
#include "widgets/look_and_feel.h"
#include "widgets/system_utils.h"

namespace Kestrin {
namespace {

// Load compares the stored theme with these strings and Store writes them. Changing one would make
// a setting that still holds the old text fall through to the light button.
const QString kSystemMode = QStringLiteral("SystemMode");
const QString kDarkMode = QStringLiteral("DarkMode");
const QString kLightMode = QStringLiteral("LightMode");

}  // namespace

GeneralOptionsView::GeneralOptionsView() {
  setObjectName(QStringLiteral("GeneralOptions"));
  auto* layout = new QVBoxLayout(this);
  auto* theme = new QGroupBox(QStringLiteral("Theme"));
  auto* themeLayout = new QHBoxLayout(theme);
  AutoThemeRadioButton = Named(new QRadioButton(QStringLiteral("System Default")),
                               QStringLiteral("AutoThemeRadioButton"));
  LightThemeRadioButton =
      Named(new QRadioButton(QStringLiteral("Light")), QStringLiteral("LightThemeRadioButton"));
  DarkThemeRadioButton =
      Named(new QRadioButton(QStringLiteral("Dark")), QStringLiteral("DarkThemeRadioButton"));
  // Adding the buttons to the group box's layout makes them its children. Qt unchecks the other
  // radio buttons of the same parent when one is checked, so Load needs to check just one.
  for (QRadioButton* button : {AutoThemeRadioButton, LightThemeRadioButton, DarkThemeRadioButton})
    themeLayout->addWidget(button);
  layout->addWidget(theme);
  MinimizeOnCloseEdit =
      AddCheck(layout, QStringLiteral("&Close button minimizes application to traybar"),
               QStringLiteral("MinimizeOnCloseEdit"));
  AskBeforeClosingMultipleNotebooksEdit =
      AddCheck(layout, QStringLiteral("Ask before closing &multiple notebooks"),
               QStringLiteral("AskBeforeClosingMultipleNotebooksEdit"));
  RunOnStartupEdit =
      AddCheck(layout, QStringLiteral("&Start at login"), QStringLiteral("RunOnStartupEdit"));
  auto* form = new QFormLayout;
  UserNameEdit = Named(new QLineEdit, QStringLiteral("UserNameEdit"));
  auto* userLabel = new QLabel(QStringLiteral("User &name:"));
  // The buddy makes Alt+N on the label move the focus to the edit. The form layout would not do
  // this itself, as its field here is a nested row and not a widget.
  userLabel->setBuddy(UserNameEdit);
  auto* userRow = new QHBoxLayout;
  userRow->addWidget(UserNameEdit);
  userRow->addWidget(new QLabel(QStringLiteral("(requires app restart)")));
  form->addRow(userLabel, userRow);
  layout->addLayout(form);
  layout->addStretch();
}

GeneralOptionsPage::GeneralOptionsPage(OptionsPageContext& context) : options_(context.options) {}

void GeneralOptionsPage::Load() {
  const QColor themeText = GetSkinContentTextColor().ToQColor();
  for (QRadioButton* button :
       {view_->AutoThemeRadioButton, view_->LightThemeRadioButton, view_->DarkThemeRadioButton}) {
    // The palette is copied, changed in one role and set again, so the button's other colours stay
    // as they were.
    QPalette palette = button->palette();
    palette.setColor(QPalette::WindowText, themeText);
    button->setPalette(palette);
  }
  if (options_.uiThemeMode == kSystemMode)
    view_->AutoThemeRadioButton->setChecked(true);
  else if (options_.uiThemeMode == kDarkMode)
    view_->DarkThemeRadioButton->setChecked(true);
  else
    view_->LightThemeRadioButton->setChecked(true);
  view_->MinimizeOnCloseEdit->setChecked(options_.GetMinimizeOnClose());
  view_->AskBeforeClosingMultipleNotebooksEdit->setChecked(
      options_.askBeforeClosingMultipleNotebooks);
  view_->RunOnStartupEdit->setChecked(options_.runOnStartup);
  view_->UserNameEdit->setText(options_.userName);
}

void GeneralOptionsPage::Store() {
  // The light button is not read: it is what remains when neither of the others is checked,
  // matching the last branch in Load.
  options_.uiThemeMode = view_->AutoThemeRadioButton->isChecked()   ? kSystemMode
                         : view_->DarkThemeRadioButton->isChecked() ? kDarkMode
                                                                    : kLightMode;
  options_.SetMinimizeOnClose(view_->MinimizeOnCloseEdit->isChecked());
  options_.askBeforeClosingMultipleNotebooks =
      view_->AskBeforeClosingMultipleNotebooksEdit->isChecked();
  options_.runOnStartup = view_->RunOnStartupEdit->isChecked();
  // The blank test just picks the source. A name that passes is stored exactly as typed, so " Ann
  // " keeps its spaces.
  const QString userName = view_->UserNameEdit->text();
  options_.userName = IsBlank(userName) ? GetUserLoginName() : userName;
}

}  // namespace Kestrin
