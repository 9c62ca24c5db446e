#include "services/analytics_transmitter.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace Kestrin {
namespace {

constexpr int kLongestDelayMs = 600000;
constexpr int kAccepted = 200;
constexpr const char* kContentType = "application/json";

}  // namespace

int NextRetryDelay(int previousMs) { return std::min(2 * previousMs, kLongestDelayMs); }

bool IsTransientAnalyticsFailure(int httpStatus, int socketError) {
  static const std::set<int> statuses = {408, 429, 500, 502, 503, 511};
  static const std::set<int> socketErrors = {8,     10013, 10050, 10051, 10052, 10053,
                                             10054, 10055, 10060, 10061, 10064, 10065,
                                             10067, 10069, 10101, 11001, 11002};
  if (httpStatus == 0 && socketError == 0) return true;
  return statuses.count(httpStatus) != 0 || socketErrors.count(socketError) != 0;
}

AppAnalyticsSender::AppAnalyticsSender(std::unique_ptr<AppAnalyticsStore> store, WaitFunction wait)
    : store_(std::move(store)), wait_(std::move(wait)) {
  client_.SetHeader("Accept", kContentType);
  client_.SetHeader("Cache-Control", "no-cache");
  client_.SetCompression(false);
  thread_ = std::thread([this] { Execute(); });
}

AppAnalyticsSender::~AppAnalyticsSender() {
  terminated_ = true;
  thread_.join();
}

bool AppAnalyticsSender::WaitOrTerminated(int milliseconds) {
  for (int i = 0; i < milliseconds / kWaitSliceMs; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kWaitSliceMs));
    if (terminated_) return true;
  }
  return terminated_;
}

void AppAnalyticsSender::Execute() {
  int delay = kFirstDelayMs;
  int previous = kFirstDelayMs;
  for (;;) {
    if (wait_ ? wait_(delay) || terminated_ : WaitOrTerminated(delay)) return;
    try {
      if (HasPending()) {
        previous = SendOldest(previous);
        delay = previous;
      } else {
        delay = kEmptyDelayMs;
      }
    } catch (...) {
      // A busy or failing store: try again later, like a temporary failure.
      previous = NextRetryDelay(previous);
      delay = previous;
    }
  }
}

bool AppAnalyticsSender::HasPending() { return !store_->IsEmpty() && store_->GetOldestId() != 0; }

int AppAnalyticsSender::SendOldest(int previousMs) {
  const int64_t id = store_->GetOldestId();
  const AppAnalyticsTransmission transmission = store_->Get(id);
  const Outcome outcome = Post(transmission.endpointAddress, transmission.content.toUtf8());
  if (outcome == Outcome::Sent || outcome == Outcome::Permanent) {
    store_->Remove(id);
    return kAfterPostMs;
  }
  return NextRetryDelay(previousMs);
}

AppAnalyticsSender::Outcome AppAnalyticsSender::Post(const QString& url, const QByteArray& body) {
  const HttpPostResult result = client_.Post(url, std::string(kContentType) + "; charset=utf-8",
                                             body, kConnectTimeoutMs, kReadTimeoutMs);
  if (result.failure == HttpPostResult::Failure::Other) return Outcome::Transient;
  if (result.socketError == 0 && result.status == kAccepted) return Outcome::Sent;
  return IsTransientAnalyticsFailure(result.status, result.socketError) ? Outcome::Transient
                                                                        : Outcome::Permanent;
}

}  // namespace Kestrin
