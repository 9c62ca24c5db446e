// The first-run wizard: seven pages that introduce notebooks, sections, the note list, notes and
// the editor, and on the last one the first action. Results: 12 continue (also "Skip Welcome"),
// 13 open the manual, 14 create a new notebook, 2 closed by the close box.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "commands/modal_dialog.h"

namespace Kestrin {

inline constexpr int kWelcomeContinue = 12;
inline constexpr int kWelcomeLearnMore = 13;
inline constexpr int kWelcomeNewNotebook = 14;

class TWelcomeDialog : public ModalDialog {
 public:
  explicit TWelcomeDialog(QWidget* owner = nullptr);

  QStackedWidget* Pages;
  QLabel* SkipLabel;
  QRadioButton* BlankRadio;
  QRadioButton* EmptyWorkspaceRadio;
  QRadioButton* HelpRadio;
  QPushButton* BackButton;
  QPushButton* NextButton;
  QCheckBox* ShowNextTimeEdit;

 private:
  void PagesChange();
  void NextButtonClick();
};

}  // namespace Kestrin
