// What the window presenters change on the program's tray icon.
#pragma once

#include <QString>

namespace Kestrin {

class TraybarView {
 public:
  virtual ~TraybarView() = default;
  // The tool tip of the icon.
  virtual void SetHint(const QString& hint) = 0;
};

}  // namespace Kestrin
