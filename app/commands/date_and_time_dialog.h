// The date-and-time form: a list of the current time in each format kind. "&Default..." makes
// the selected kind the new default, which the form reports after it closes, confirmed or not.
#pragma once

#include <QListWidget>
#include <QPushButton>
#include <optional>

#include "commands/modal_dialog.h"

namespace Kestrin {

class TDateAndTimeDialog : public ModalDialog {
 public:
  explicit TDateAndTimeDialog(QWidget* owner = nullptr);

  // The kind chosen with "&Default...", if the user pressed it.
  std::optional<int> GetNewDefaultFormat() const { return newDefault_; }

  QListWidget* FormatsEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* DefaultButton;

 private:
  std::optional<int> newDefault_;
};

}  // namespace Kestrin
