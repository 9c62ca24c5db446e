// How the background services tell the user of a failure: a tray notification through the
// notifier their owner hands them, and always a line in the log. Without a notifier (in tests)
// only the log line is written. UI thread only.
#pragma once

#include <QString>
#include <functional>

namespace Kestrin {

// Kind 0 information, 1 warning, 2 error.
using ServiceNotifier = std::function<void(const QString& title, const QString& text, int kind)>;

void ShowServiceNotification(const ServiceNotifier& notifier, const QString& title,
                             const QString& text, int kind);

}  // namespace Kestrin
