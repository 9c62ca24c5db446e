/*
 * Makes the main window's form visible, restoring a minimised one first; without a form nothing
 * happens.
 */
#include "commands/window_form.h"

#include <QWidget>

namespace Kestrin {

void WindowForm::Show() {
  QWidget* form = GetForm();
  if (form == nullptr) return;
  if (form->isMinimized()) form->showNormal();
  form->show();
}

}  // namespace Kestrin
