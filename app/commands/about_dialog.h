// The About form: the product's name, the version line of the program and of the core library,
// a link to the web site and one to the credits of the open-source projects the program uses,
// "Credits.html", shipped with the program (beside it, or with the installed documents).
#pragma once

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "commands/modal_dialog.h"
#include "platform/desktop_launcher.h"

namespace Kestrin {

struct AboutFacts {
  QString productName;
  QString versionText;
  int buildNumber = -1;
  QString coreVersionText;
  bool debugCore = false;
};

// The running program's and library's facts.
AboutFacts GetAboutFacts();
// "version [build], KestrinCore core" with " (debug)" for a debug library.
QString MakeVersionLine(const AboutFacts& facts);
// The credits page beside the program, as a file address.
QString GetCreditsAddress();

class TAboutDialog : public ModalDialog {
 public:
  TAboutDialog(QWidget* owner, DesktopLauncher& launcher,
               const AboutFacts& facts = GetAboutFacts());

  QLabel* Image;
  QLabel* ApplicationNameLabel;
  QLabel* WebLinkLabel;
  QLabel* ApplicationVersionLabel;
  QAction* Copy1;
  QLabel* OpenSourceNoticeLabel;
  QLabel* OpenSourceLinkLabel;
  QPushButton* OkButton;

  void reject() override { done(kModalOk); }  // Esc presses OK
};

}  // namespace Kestrin
