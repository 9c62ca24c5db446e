#include "commands/main_core.h"

#include <QWidget>

namespace Kestrin {

void MainCore::Show() {
  QWidget* form = GetForm();
  if (form == nullptr) return;
  if (form->isMinimized()) form->showNormal();
  form->show();
}

}  // namespace Kestrin
