#include "mainwindow/window_messages.h"

#include "startup/app.h"

namespace Kestrin {
namespace {

WindowMessageSink& Sink() {
  static WindowMessageSink sink;
  return sink;
}

}  // namespace

void SetWindowMessageSink(WindowMessageSink sink) { Sink() = std::move(sink); }

void ShowWindowInformation(const QString& text) {
  if (Sink()) {
    Sink()(text);
  } else if (theApp != nullptr) {
    theApp->ShowInformation(text);
  }
}

}  // namespace Kestrin
