// What the usage events "startSession" and "restoreUserSession" carry: the settings and system
// snapshot, and the notebook statistics of the open notebooks. The system answers are Linux's.
#pragma once

#include <QString>
#include <cstdint>

#include "base/app_analytics.h"

namespace Kestrin {

class OpenCoreSessions;

// The snapshot's attributes and metrics, in their order, from the loaded options (none are
// added from the options without an Options object) and the application object.
void AddSettingsSnapshotToAnalyticsEvent(AppAnalyticsEvent& event);
// The aggregates of every open notebook's statistics, then the four settings counts.
void AddNotebookStatsToAnalyticsEvent(AppAnalyticsEvent& event, OpenCoreSessions& sessions);

int GetProcessorCount();
uint64_t GetTotalPhysicalMemoryMb();
// "1920x1080" of the primary screen; empty without one.
QString GetPrimaryDisplaySizeText();
int GetDisplayColorDepth();
QString GetMainWindowPlacementText();

}  // namespace Kestrin
