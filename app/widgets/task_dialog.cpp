#include "widgets/task_dialog.h"

#include <QApplication>
#include <memory>

#include "base/ui_texts.h"
#include "platform/res_string.h"
#include "platform/sound.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {

TaskDialog::TaskDialog() {
  state_.okCaption = LoadResString(Reconst::OkButtonCaption);
  state_.cancelCaption = LoadResString(Reconst::CancelButtonCaption);
}

TaskDialog& TaskDialog::SetCaption(const QString& caption) {
  state_.caption = caption;
  return *this;
}

TaskDialog& TaskDialog::SetMessage(const QString& message) {
  state_.message = message;
  return *this;
}

TaskDialog& TaskDialog::SetIcon(Icon icon) {
  state_.icon = icon;
  return *this;
}

TaskDialog& TaskDialog::SetBeep() {
  state_.beep = true;
  return *this;
}

TaskDialog& TaskDialog::SetOkCaption(const QString& caption) {
  state_.okCaption = caption;
  return *this;
}

TaskDialog& TaskDialog::SetCancelCaption(const QString& caption) {
  state_.cancelCaption = caption;
  return *this;
}

TaskDialog& TaskDialog::SetCancelDefault(int cancelIsDefault) {
  state_.cancelIsDefault = cancelIsDefault;
  return *this;
}

TaskDialog& TaskDialog::NoCancelButton() { return SetCancelCaption(QString()); }

TaskDialog& TaskDialog::SetFooterIcon(Icon icon) {
  state_.footerIcon = icon;
  return *this;
}

TaskDialog& TaskDialog::SetFooterText(const QString& text) {
  state_.footerText = text;
  return *this;
}

TaskDialog& TaskDialog::SetVerification(const QString& text, bool checked) {
  state_.verificationText = text;
  state_.verificationChecked = checked;
  return *this;
}

bool TaskDialog::Execute() {
  // The desktop has one alert sound; the kind (GetTaskDialogBeepType) picks none of several.
  if (state_.beep) PlayAlertSound();
  // Owned here, so it goes on every way out, an exception from the modal loop included.
  auto form = std::make_unique<TTaskDialogForm>();
  TaskDialogFormConfig config;
  config.caption = state_.caption;
  config.message = state_.message;
  config.mainIconIndex = GetTaskDialogImageIndex(state_.icon);
  config.okCaption = state_.okCaption;
  config.cancelCaption = state_.cancelCaption;
  config.okIsDefault = state_.cancelIsDefault == 0;
  config.footerIconIndex = GetTaskDialogImageIndex(state_.footerIcon);
  config.footerText = state_.footerText;
  config.verificationText = state_.verificationText;
  config.verificationChecked = state_.verificationChecked;
  form->ApplyConfig(config);
  // Centred on the window the user works in, as a box of that window.
  if (const QWidget* owner = QApplication::activeWindow())
    form->move(owner->geometry().center() - form->rect().center());
  const int result = form->exec();
  state_.verificationChecked = form->IsVerificationChecked();
  return result == QDialog::Accepted;
}

int GetTaskDialogImageIndex(int icon) {
  switch (icon) {
    case TaskDialog::Warning:
      return 0;
    case TaskDialog::Error:
      return 1;
    case TaskDialog::Information:
      return 2;
    case TaskDialog::Security:
      return 3;
    default:
      return -1;
  }
}

int GetTaskDialogBeepType(int icon) {
  constexpr int kDefaultSound = 0;
  constexpr int kHand = 0x10;
  constexpr int kExclamation = 0x30;
  constexpr int kAsterisk = 0x40;
  switch (icon) {
    case TaskDialog::Warning:
    case TaskDialog::Security:
      return kExclamation;
    case TaskDialog::Error:
      return kHand;
    case TaskDialog::Information:
      return kAsterisk;
    default:
      return kDefaultSound;
  }
}

}  // namespace Kestrin
