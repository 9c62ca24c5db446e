// The interface of a main window as the rest of the program sees it; the main window form
// implements it.
#pragma once

class QWidget;

namespace Kestrin {

class MainCore {
 public:
  virtual ~MainCore() = default;
  // The form behind this interface: the collection of main windows watches it, so a window that
  // is freed while others hold it is skipped.
  virtual QWidget* GetForm() = 0;
};

}  // namespace Kestrin
