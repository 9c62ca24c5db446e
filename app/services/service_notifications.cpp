#include "services/service_notifications.h"

#include "logging/logger.h"

namespace Kestrin {
namespace {

ServiceNotifier& Notifier() {
  static ServiceNotifier notifier;
  return notifier;
}

}  // namespace

void SetServiceNotifier(ServiceNotifier notifier) { Notifier() = std::move(notifier); }

void ShowServiceNotification(const QString& title, const QString& text, int kind) {
  if (Logger* logger = GetLogger(); logger != nullptr && logger->IsWarningEnabled())
    logger->Warning(title + QStringLiteral(": ") + QString(text).replace(u'\r', u' '), __FILE__,
                    __LINE__);
  if (Notifier()) Notifier()(title, text, kind);
}

}  // namespace Kestrin
