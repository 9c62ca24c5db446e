// The information messages of a main window's own controls (a zoom that is no number, a recent
// notebook that is gone) go to the application's information box; tests take them instead.
#pragma once

#include <QString>
#include <functional>

namespace Kestrin {

using WindowMessageSink = std::function<void(const QString&)>;
// An empty sink gives the application's box back.
void SetWindowMessageSink(WindowMessageSink sink);
void ShowWindowInformation(const QString& text);

}  // namespace Kestrin
