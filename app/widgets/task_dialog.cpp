#include "widgets/task_dialog.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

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

namespace {

TaskDialogFormConfig FormConfigOf(const TaskDialog::State& state) {
  TaskDialogFormConfig config;
  config.caption = state.caption;
  config.message = state.message;
  config.mainIconIndex = GetTaskDialogImageIndex(state.icon);
  config.okCaption = state.okCaption;
  config.cancelCaption = state.cancelCaption;
  config.okIsDefault = state.cancelIsDefault == 0;
  config.footerIconIndex = GetTaskDialogImageIndex(state.footerIcon);
  config.footerText = state.footerText;
  config.verificationText = state.verificationText;
  config.verificationChecked = state.verificationChecked;
  return config;
}

// Centred on the window the user works in, as a box of that window.
void CentreOnActiveWindow(QWidget& form) {
  if (const QWidget* owner = QApplication::activeWindow())
    form.move(owner->geometry().center() - form.rect().center());
}

struct FormAside {
  QPointer<TTaskDialogForm> form;
  QString message;
};

// The forms ShowAside left on the screen, until each is closed.
std::vector<FormAside>& FormsAside() {
  static std::vector<FormAside> forms;
  return forms;
}

// In the top right corner of the window the person works in, under the boxes aside already
// there: centred, the box would stand over the note's text, where the person clicks on.
void PlaceAside(QWidget& form) {
  const QWidget* owner = QApplication::activeWindow();
  if (owner == nullptr) return;
  const int margin = form.fontMetrics().height();
  const QRect area = owner->geometry();
  int top = area.top() + margin;
  for (const FormAside& shown : FormsAside())
    if (!shown.form.isNull()) top = std::max(top, shown.form->frameGeometry().bottom() + margin);
  form.move(area.right() - form.width() - margin, top);
}

}  // namespace

bool TaskDialog::Execute() {
  // The desktop has one alert sound; the kind (GetTaskDialogBeepType) picks none of several.
  if (state_.beep) PlayAlertSound();
  // A box aside of the same message would stand behind this one, out of reach while it shows.
  for (const FormAside& shown : FormsAside())
    if (!shown.form.isNull() && shown.message == state_.message) shown.form->close();
  // Owned here, so it goes on every way out, an exception from the modal loop included.
  auto form = std::make_unique<TTaskDialogForm>();
  form->ApplyConfig(FormConfigOf(state_));
  CentreOnActiveWindow(*form);
  // Other boxes aside stay in reach: a modal box blocks every window but its own, and a box
  // aside left out would not close on its OK until this one is answered.
  form->winId();
  std::vector<std::pair<QPointer<QWindow>, QPointer<QWindow>>> reparented;
  for (const FormAside& shown : FormsAside())
    if (!shown.form.isNull() && shown.form->isVisible())
      if (QWindow* window = shown.form->windowHandle()) {
        reparented.emplace_back(window, window->transientParent());
        window->setTransientParent(form->windowHandle());
      }
  const int result = form->exec();
  for (const auto& [window, owner] : reparented)
    if (!window.isNull()) window->setTransientParent(owner);
  state_.verificationChecked = form->IsVerificationChecked();
  return result == QDialog::Accepted;
}

bool TaskDialog::ShowAside() {
  std::vector<FormAside>& forms = FormsAside();
  forms.erase(std::remove_if(forms.begin(), forms.end(),
                             [](const FormAside& shown) {
                               return shown.form.isNull() || !shown.form->isVisible();
                             }),
              forms.end());
  for (const FormAside& shown : forms)
    if (shown.message == state_.message) return false;
  if (state_.beep) PlayAlertSound();
  // Kept above the window the person works in, yet the keys stay in that window. Not that
  // window's child: the box may outlive it (the program closing while it shows).
  auto* form = new TTaskDialogForm();
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->setAttribute(Qt::WA_ShowWithoutActivating);
  form->setWindowModality(Qt::NonModal);
  form->ApplyConfig(FormConfigOf(state_));
  PlaceAside(*form);
  QObject::connect(form, &QDialog::finished, form, &QWidget::close);
  form->winId();
  if (const QWidget* owner = QApplication::activeWindow())
    if (QWindow* window = form->windowHandle()) window->setTransientParent(owner->windowHandle());
  form->show();
  forms.push_back({form, state_.message});
  return true;
}

void CloseFormsAside() {
  for (const FormAside& shown : std::exchange(FormsAside(), {}))
    if (!shown.form.isNull()) shown.form->close();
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
