// TEditFileDialog: the modal "Edit Attachment" dialog over one file. Shown, it opens the file
// with the desktop's handler (through the launcher, never a shell), unless the file would run
// something when opened (platform/file_in_use.h): then it only says why it did not open it.
// "&Save Changes" closes it with OK only when no other program holds the file any more and it
// can be read, and otherwise tells the user to close it in the other program first; "Cancel"
// closes it with Cancel.
#pragma once

#include <QString>

#include "platform/desktop_launcher.h"
#include "widgets/base_form.h"

class QLabel;
class QPushButton;

namespace Kestrin {

class TEditFileDialog : public BaseDialog {
 public:
  // The launcher (borrowed) opens the file and the manual.
  TEditFileDialog(QString filePath, DesktopLauncher& launcher, QWidget* owner = nullptr);

  QLabel* MessageLabel;
  QPushButton* SaveButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SaveButtonClick();

  QString filePath_;
  DesktopLauncher* launcher_;
  bool opened_ = false;
};

}  // namespace Kestrin
