// The usage statistics of commands and other actions, handed to the application object's
// usage client. Base knows no application object: it installs the source below when it is made
// and removes it when it goes; while there is none, events are dropped. UI thread only.
#pragma once

#include <functional>
#include <string>

#include "base/app_analytics.h"

namespace Kestrin {

using AnalyticsClientSource = std::function<AppAnalyticsClient*()>;

// An empty function removes the source.
void SetAnalyticsClientSource(AnalyticsClientSource source);

// Sends the usage event "command" with the attribute "id" alone, for actions that are no command.
void TrackCommandUsage(const std::string& id);
// Hands a usage event the caller built to the usage client; nothing when there is none.
void TrackAnalyticsEvent(const AppAnalyticsEvent& event);

}  // namespace Kestrin
