/*
 * Compacts open notebooks with much free space while the user is away. An idle report restarts a
 * timer and input stops it; when it fires, OnTimer tests the option and the due time, then
 * CheckOpenNotebooks measures each notebook and hands the large ones to CompactNotebook. The due
 * time lives in the options, so it is shared by whatever else uses them.
 */
#include "services/auto_compact_service.h"

#include "api/database_file.h"
#include "api/entity_manager.h"
#include "commands/notebook_compaction.h"
#include "commands/progress_indicators.h"
#include "logging/logger.h"
#include "platform/res_string.h"
#include "settings/options.h"
#include "widgets/app_update.h"

namespace Kestrin {
namespace {

constexpr double kHoursPerDay = 24.0;

}  // namespace

AutoCompactService::AutoCompactService(OpenCoreSessions* openSessions,
                                       ApplicationEventDispatcherImpl* events,
                                       int checkIntervalHours, ProgressFactory progress,
                                       const ServiceTimerFactory& timers)
    : openSessions_(openSessions),
      events_(events),
      checkIntervalHours_(checkIntervalHours),
      progress_(std::move(progress)),
      timer_(timers(kAutoCompactDelayMs, [this] { OnTimer(); })) {
  timer_->Start();
  if (events_ != nullptr) events_->AddListener(this);
}

// The listener goes first, so no idle report can restart the timer after it is stopped.
AutoCompactService::~AutoCompactService() {
  if (events_ != nullptr) events_->RemoveListener(this);
  timer_->Stop();
}

void AutoCompactService::OnApplicationIdle(const ApplicationIdleEventArgs& args) {
  if (args.idle) timer_->Restart();
}

void AutoCompactService::OnApplicationAwake(const EventArgs&) { timer_->Stop(); }

// Stopping first makes the timer fire once per idle report, whichever way the checks below end.
void AutoCompactService::OnTimer() {
  timer_->Stop();
  Options* options = GetOptions();
  if (options == nullptr || !options->autoCompact) return;
  const DateTime now = DateTime::Now();
  if (!(now > options->nextCompactCheck)) return;
  CheckOpenNotebooks();
  // DateTime values count days: 10 hours add 10 / 24, about 0.417. The period runs from before the
  // compactions, however long they took.
  options->nextCompactCheck = DateTime(now.Value() + checkIntervalHours_ / kHoursPerDay);
}

void AutoCompactService::CheckOpenNotebooks() {
  if (Logger* logger = GetLogger(); logger != nullptr && logger->IsInformationEnabled())
    logger->Information(QStringLiteral("Checking open notebooks for auto-compact.."), __FILE__,
                        __LINE__);
  if (openSessions_ == nullptr) return;
  const Options* options = GetOptions();
  // The default of 10 gives 10 * 1048576 = 10485760 bytes; exactly that much free space is not
  // enough.
  const uint64_t threshold =
      static_cast<uint64_t>(options != nullptr ? options->autoCompactThresholdInMb : 10) *
      kBytesPerMegabyte;
  for (unsigned i = 0; i < openSessions_->GetCount(); ++i) {
    CoreSession* session = openSessions_->GetAt(i);
    KestrinCore::EntityManager* manager = session->GetEntityManager();
    if (manager == nullptr || !manager->IsFileFormatSupported()) continue;
    const int64_t unused = CalculateUnusedSpaceInDatabase(manager->GetConnection());
    // The test for a positive count comes before the cast, which would turn a negative one into a
    // huge unsigned number.
    if (unused > 0 && static_cast<uint64_t>(unused) > threshold) CompactNotebook(*session);
  }
}

void AutoCompactService::CompactNotebook(CoreSession& session) {
  const ScopedAppUpdate update;
  std::unique_ptr<ProgressIndicator> indicator = progress_ ? progress_() : nullptr;
  if (!indicator) indicator = NewSilentProgressIndicator();
  // The result is not examined: a notebook in a transaction, one without room on its drive and
  // one without free pages are left as they are.
  CompactOpenNotebook(session, *indicator);
}

}  // namespace Kestrin
