// The question which kind of section to create: tree-based (notes have parents and children and
// a manual order) or list-based (independent notes, sorted automatically), with a box that makes
// the choice the default. The buttons close the form with their own results.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "commands/modal_dialog.h"

namespace Kestrin {

class TNewSectionDialog : public ModalDialog {
 public:
  explicit TNewSectionDialog(QWidget* owner = nullptr);

  QLabel* QuestionLabel;
  QLabel* TreeLabel;
  QLabel* TreeHintLabel;
  QLabel* ListLabel;
  QLabel* ListHintLabel;
  QPushButton* TreeButton;
  QPushButton* ListButton;
  QPushButton* CancelButton;
  QCheckBox* RememberChoiceEdit;
};

}  // namespace Kestrin
