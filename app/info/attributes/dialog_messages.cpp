#include "info/attributes/dialog_messages.h"

#include "startup/app.h"
#include "widgets/task_dialog.h"

namespace Kestrin {

void ShowDialogInformation(const QString& message) {
  if (theApp != nullptr) {
    theApp->ShowInformation(message);
    return;
  }
  TaskDialog().SetIcon(TaskDialog::Information).SetMessage(message).NoCancelButton().Execute();
}

TaskDialog CreateDialogQuestion() {
  return theApp != nullptr ? theApp->CreateOkCancelDialog() : TaskDialog();
}

}  // namespace Kestrin
