// The information box of the dialogs here: the application's own when it exists, else the same
// task dialog made directly (the dialogs' tests run without an application object).
#pragma once

#include <QString>

#include "widgets/task_dialog.h"

namespace Kestrin {

void ShowDialogInformation(const QString& message);
// OK and Cancel with the product name as caption, for a question the caller fills in.
TaskDialog CreateDialogQuestion();

}  // namespace Kestrin
