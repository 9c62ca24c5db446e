// The date-and-time form: a list of the current time in each format kind. "&Default..." asks
// whether the selected kind becomes the new default; the form reports that kind after it
// closes, confirmed or not.
#pragma once

#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <optional>

#include "commands/modal_dialog.h"

namespace Kestrin {

class TDateAndTimeDialog : public ModalDialog {
 public:
  explicit TDateAndTimeDialog(QWidget* owner = nullptr);

  // The kind chosen with "&Default...", if the user pressed it and answered yes.
  std::optional<int> GetNewDefaultFormat() const { return newDefault_; }

  // The yes/no question of "&Default..." ("&Yes" the default); the application's unless a
  // test sets another. True for yes.
  std::function<bool(const QString& question)> AskChangeDefault;

  QListWidget* FormatsEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* DefaultButton;

 private:
  void OnDefaultClicked();

  std::optional<int> newDefault_;
};

}  // namespace Kestrin
