#include "mainwindow/window_messages.h"

#include "startup/app.h"

namespace Kestrin {
namespace {}  // namespace

void ShowWindowInformation(const WindowMessageSink& sink, const QString& text) {
  if (sink) {
    sink(text);
  } else if (theApp != nullptr) {
    theApp->ShowInformation(text);
  }
}

}  // namespace Kestrin
