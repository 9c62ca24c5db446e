// For tests that need widgets: one application object for the whole test process (tests run
// with QT_QPA_PLATFORM=offscreen).
#pragma once

#include <QApplication>

namespace Kestrin {

inline void EnsureTestApplication() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);  // kept for the process
}

}  // namespace Kestrin
