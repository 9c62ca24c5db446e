// The form that shows one TaskDialog: the message with its icon on the content panel, an
// optional verification check box under it, and the button panel with OK, Cancel and an optional
// footer line with its icon. The form lays itself out from the configuration: lengths are pixels
// at 96 dots per inch scaled by the form's scale factor, the width grows from its design width
// for the message (up to a limit, beyond which the message wraps) and for the buttons, and the
// height follows the content. Ampersands in the message and footer show as they are.
#pragma once

#include <QString>

#include "widgets/base_form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace Kestrin {

struct TaskDialogFormConfig {
  QString caption;
  QString message;
  int mainIconIndex = -1;  // into TaskDialogImages; -1 for none
  QString okCaption;
  QString cancelCaption;  // empty: no Cancel button
  bool okIsDefault = true;
  int footerIconIndex = -1;
  QString footerText;
  QString verificationText;  // empty: no check box
  bool verificationChecked = false;
};

class TTaskDialogForm : public BaseDialog {
 public:
  explicit TTaskDialogForm(QWidget* owner = nullptr);

  void ApplyConfig(const TaskDialogFormConfig& config);
  bool IsVerificationChecked() const;

  // The form's controls.
  QWidget* ButtonPanel;
  QFrame* ContentSeparator;
  QFrame* FooterSeparator;
  QLabel* FooterLabel;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QLabel* FooterIconImage;
  QWidget* ContentPanel;
  QLabel* MessageLabel;
  QLabel* MainIconImage;
  QCheckBox* VerificationCheckBox;

 private:
  void FormCreate();
  int S(int length) const;
  // Copies picture index of the task dialog pictures into the image control at that size; false
  // (and nothing shown) when there is no such picture.
  bool AssignIcon(QLabel* image, int index, int size);
  int MeasureWrappedTextHeight(const QLabel* label) const;
  int MeasureTextWidth(const QLabel* label) const;
  void FitWidthToMessage();
  void SetDialogWidth(int width);
  void LayoutButtons();
  // Sizes the form and its two panels to the client size held.
  void ApplyClientSize();

  int mainIconIndex_ = -1;
  int footerIconIndex_ = -1;
  int clientWidth_;
  int clientHeight_;
  int panelHeight_;
};

}  // namespace Kestrin
