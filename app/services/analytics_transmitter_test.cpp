#include "services/analytics_transmitter.h"

#include <gtest/gtest.h>

#include <netdb.h>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace Kestrin {
namespace {

TEST(AnalyticsTransmitterTest, FailuresAreTransientOnlyForTheNamedStatusesAndSocketErrors) {
  struct Case {
    int status;
    int socketError;
    bool transient;
  } cases[] = {{0, 0, true},    {408, 0, true},   {429, 0, true},    {500, 0, true},
               {502, 0, true},  {503, 0, true},   {511, 0, true},    {404, 0, false},
               {201, 0, false}, {204, 0, false},  {302, 0, false},   {501, 0, false},
               {504, 0, false}, {0, 10061, true}, {0, 11001, true},  {0, 11002, true},
               {0, 8, true},    {0, 10101, true}, {0, 11003, false}, {0, 10048, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsTransientAnalyticsFailure(c.status, c.socketError), c.transient)
        << c.status << " " << c.socketError;
  }
}

TEST(AnalyticsTransmitterTest, TheErrorTableMapsEachLinuxErrorToItsSocketCode) {
  struct Case {
    int error;
    int code;
  } errnos[] = {{ECONNREFUSED, 10061}, {ETIMEDOUT, 10060},    {ECONNRESET, 10054},
                {ECONNABORTED, 10053}, {ENETUNREACH, 10051},  {ENETDOWN, 10050},
                {ENETRESET, 10052},    {EHOSTUNREACH, 10065}, {EHOSTDOWN, 10064},
                {EACCES, 10013},       {ENOBUFS, 10055},      {ENOMEM, 8},
                {EDQUOT, 10069},       {EPIPE, 10054},        {EINVAL, 0}};
  for (const Case& c : errnos) EXPECT_EQ(SocketErrorCodeFromErrno(c.error), c.code) << c.error;
  EXPECT_EQ(SocketErrorCodeFromResolver(EAI_NONAME), 11001);
  EXPECT_EQ(SocketErrorCodeFromResolver(EAI_AGAIN), 11002);
  EXPECT_EQ(SocketErrorCodeFromResolver(EAI_FAIL), 11003);
  EXPECT_EQ(SocketErrorCodeFromResolver(0), 0);
}

TEST(AnalyticsTransmitterTest, RetryDelaysDoubleUpToTenMinutes) {
  std::vector<int> delays;
  int delay = AppAnalyticsSender::kFirstDelayMs;
  for (int i = 0; i < 7; ++i) delays.push_back(delay = NextRetryDelay(delay));
  EXPECT_EQ(delays, (std::vector<int>{20000, 40000, 80000, 160000, 320000, 600000, 600000}));
}

class AnalyticsSenderTest : public testing::Test {
 protected:
  // The waits the sender asked for until it had asked for count of them.
  std::vector<int> Waits(size_t count) {
    std::mutex lock;
    std::vector<int> waits;
    AppAnalyticsSender sender(std::make_unique<SqliteAppAnalyticsStore>(StoreFile()), [&](int ms) {
      std::lock_guard<std::mutex> guard(lock);
      waits.push_back(ms);
      return waits.size() >= count;
    });
    for (int i = 0; i < 1000; ++i) {
      {
        std::lock_guard<std::mutex> guard(lock);
        if (waits.size() >= count) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return waits;
  }
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
  QString StoreFile() const { return folder_.filePath(QStringLiteral("aa_store.dat")); }
  QTemporaryDir folder_;
};

TEST_F(AnalyticsSenderTest, ARefusedConnectionKeepsTheRowAndTheWaitGrows) {
  SqliteAppAnalyticsStore(StoreFile())
      .Add({QStringLiteral("https://127.0.0.1:1/2/track"), DateTime(1.0), QStringLiteral("[]")});
  EXPECT_EQ(Waits(8),
            (std::vector<int>{10000, 20000, 40000, 80000, 160000, 320000, 600000, 600000}));
  EXPECT_EQ(SqliteAppAnalyticsStore(StoreFile()).Count(), 1);
}

TEST_F(AnalyticsSenderTest, AnEmptyStoreIsLookedAtEveryThirtySeconds) {
  EXPECT_EQ(Waits(3), (std::vector<int>{10000, 30000, 30000}));
}

TEST_F(AnalyticsSenderTest, TerminatingWhileWaitingEndsTheThreadWithinASlice) {
  auto sender =
      std::make_unique<AppAnalyticsSender>(std::make_unique<SqliteAppAnalyticsStore>(StoreFile()));
  const auto start = std::chrono::steady_clock::now();
  sender.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}

}  // namespace
}  // namespace Kestrin
