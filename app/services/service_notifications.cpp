/*
 * Logs a service's message as a warning, whatever its kind, and then hands it to the notifier.
 */
#include "services/service_notifications.h"

#include "logging/logger.h"

namespace Kestrin {

void ShowServiceNotification(const ServiceNotifier& notifier, const QString& title,
                             const QString& text, int kind) {
  // Only the logged copy has its carriage returns replaced by spaces.
  if (Logger* logger = GetLogger(); logger != nullptr && logger->IsWarningEnabled())
    logger->Warning(title + QStringLiteral(": ") + QString(text).replace(u'\r', u' '), __FILE__,
                    __LINE__);
  if (notifier) notifier(title, text, kind);
}

}  // namespace Kestrin
