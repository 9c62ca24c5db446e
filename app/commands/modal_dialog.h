// The program's small modal forms answer with numbered results: 1 OK, 2 Cancel (also Esc and
// the close box), further exits with numbers of their own.
#pragma once

#include "widgets/base_form.h"

namespace Kestrin {

inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

class ModalDialog : public BaseDialog {
 public:
  explicit ModalDialog(QWidget* owner = nullptr) : BaseDialog(owner) {}
  void reject() override { done(kModalCancel); }
};

}  // namespace Kestrin
