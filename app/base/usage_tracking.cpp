/*
 * Passes usage events to the client that one replaceable source function supplies.
 */
#include "base/usage_tracking.h"

namespace Kestrin {
namespace {

AnalyticsClientSource& ClientSource() {
  static AnalyticsClientSource source;
  return source;
}

}  // namespace

void SetAnalyticsClientSource(AnalyticsClientSource source) { ClientSource() = std::move(source); }

void TrackCommandUsage(const std::string& id) {
  TrackAnalyticsEvent(MakeCommandAnalyticsEvent(id));
}

void TrackAnalyticsEvent(const AppAnalyticsEvent& event) {
  const AnalyticsClientSource& source = ClientSource();
  // Calling an empty std::function throws, so it is tested first; the source may also return null.
  if (AppAnalyticsClient* client = source ? source() : nullptr) client->Track(event);
}

}  // namespace Kestrin
