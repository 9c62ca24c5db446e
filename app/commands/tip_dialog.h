// One-time tips: a short explanation shown the first time the user meets a behaviour that may
// surprise. The user's choice is kept per tip in the settings ("Tips"); the check box "Don't show
// this message again" starts checked, so confirming it declines the tip for good.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "commands/modal_dialog.h"

namespace Kestrin {

enum TipNumber : int {
  kMinimizeTip = 1,
  kAutoPasteTip = 4,
  kRestoreNewSectionDialogTip = 10,
  kEditorModeTip = 12,
};

// The settings key of a tip; empty for a number that names none.
QString GetTipKey(int number);

// Where ShowTip learns whether the program is the active application; null asks Qt.
using ApplicationStateSource = Qt::ApplicationState (*)();
// Shows the tip unless the user declined it. Every tip but the minimise one waits until the
// program is the active application and its active window is not minimised.
void ShowTip(int number, ApplicationStateSource applicationState = nullptr);

// Shows the tip's form; returns whether "Don't show this message again" was checked.
bool ShowTipDialog(const QPixmap& picture, const QString& text, const QString& key);

class TTipDialog : public ModalDialog {
 public:
  explicit TTipDialog(QWidget* owner = nullptr);

  // The pictures are drawn for double density: at 100 % or less they show at half size.
  void SetPicture(const QPixmap& picture);

  QLabel* TipPicture;
  QLabel* TipText;
  QPushButton* OkButton;
  QCheckBox* DontShowAgainEdit;

  void reject() override { done(kModalOk); }  // Esc presses OK
};

}  // namespace Kestrin
