// The information messages of a main window's own controls (a zoom that is no number, a recent
// notebook that is gone) go to the window's sink (MainWindowParts), or without one to the
// application's information box.
#pragma once

#include <QString>
#include <functional>

namespace Kestrin {

using WindowMessageSink = std::function<void(const QString&)>;
void ShowWindowInformation(const WindowMessageSink& sink, const QString& text);

}  // namespace Kestrin
