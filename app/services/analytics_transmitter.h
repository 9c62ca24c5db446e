// The sender of the usage statistics: one thread of its own that posts the oldest stored batch
// to the address its row carries, deletes the row when the endpoint took it (200) or refused it
// for good, and keeps it after a failure that looks temporary, waiting longer after each. It
// uses only its own store object and its own HTTP client; nothing is shown or logged.
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "net/http_utils.h"
#include "services/analytics_store.h"

namespace Kestrin {

// The smaller of twice the delay and ten minutes.
int NextRetryDelay(int previousMs);

// Whether a failed post is worth trying again: no answer and no socket error, the statuses
// 408, 429, 500, 502, 503 and 511, and the socket errors of an unreachable or busy network.
bool IsTransientAnalyticsFailure(int httpStatus, int socketError);

class AppAnalyticsSender {
 public:
  static constexpr int kFirstDelayMs = 10000;
  static constexpr int kEmptyDelayMs = 30000;
  static constexpr int kAfterPostMs = 1000;
  static constexpr int kWaitSliceMs = 100;
  static constexpr int kConnectTimeoutMs = 5000;
  static constexpr int kReadTimeoutMs = 10000;

  enum class Outcome { Sent = 0, Transient = 1, Permanent = 2, Undecided = 3 };

  // Waits the milliseconds; true when termination was asked for. The program's waits sleep in
  // slices; a test records them instead.
  using WaitFunction = std::function<bool(int milliseconds)>;

  // Owns the store; starts the thread at once. An empty wait function sleeps.
  explicit AppAnalyticsSender(std::unique_ptr<AppAnalyticsStore> store, WaitFunction wait = {});
  // Asks the thread to end and waits for it (at most a slice while waiting, or a running post).
  ~AppAnalyticsSender();
  AppAnalyticsSender(const AppAnalyticsSender&) = delete;
  AppAnalyticsSender& operator=(const AppAnalyticsSender&) = delete;

  // Sleeps in slices, true as soon as termination was asked for.
  bool WaitOrTerminated(int milliseconds);

 private:
  void Execute();
  bool HasPending();
  int SendOldest(int previousMs);
  Outcome Post(const QString& url, const QByteArray& body);

  std::unique_ptr<AppAnalyticsStore> store_;
  WaitFunction wait_;
  HttpClient client_;
  std::atomic<bool> terminated_{false};
  std::thread thread_;
};

}  // namespace Kestrin
