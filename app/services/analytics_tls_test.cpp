// The sender against a local TLS server: statuses, headers, redirects and certificates.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "services/analytics_clients.h"
#include "services/analytics_store.h"
#include "services/analytics_transmitter.h"

namespace Kestrin {
namespace {

// A test certificate authority and two server certificates for 127.0.0.1, one from that
// authority and one from another. The program's client trusts the system's roots, which
// OpenSSL reads from SSL_CERT_FILE once, when the first client is made: these tests make theirs
// first (this file comes first in the binary, and ctest runs each test in a process of its own).
struct TestCertificates {
  TestCertificates() {
    char pattern[] = "/tmp/kestrin-tls-XXXXXX";
    folder = mkdtemp(pattern);
    const std::string script =
        "cd '" + folder +
        "' && for ca in ca other; do "
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout $ca.key "
        "-out $ca.pem -days 2 -subj /CN=$ca >/dev/null 2>&1; "
        "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "
        "$ca-server.key -out $ca-server.csr -subj /CN=127.0.0.1 >/dev/null 2>&1; "
        "printf 'subjectAltName=IP:127.0.0.1' > san.ext; "
        "openssl x509 -req -in $ca-server.csr -CA $ca.pem -CAkey $ca.key -CAcreateserial -out "
        "$ca-server.pem -days 2 "
        "-extfile san.ext >/dev/null 2>&1; done";
    ok = std::system(script.c_str()) == 0;
    setenv("SSL_CERT_FILE", (folder + "/ca.pem").c_str(), 1);
  }
  ~TestCertificates() { QDir(QString::fromStdString(folder)).removeRecursively(); }
  std::string folder;
  bool ok = false;
};

const TestCertificates& Certificates() {
  static const TestCertificates certificates;
  return certificates;
}

// Answers each request with the next status of the list and records its headers; ends after
// the list or 60 seconds.
constexpr char kServer[] = R"PY(
import http.server, ssl, sys, json, threading
statuses = [int(s) for s in sys.argv[3].split(",")]
log = open(sys.argv[4], "a")
class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        log.write(json.dumps({"path": self.path, "headers": dict(self.headers), "body": body.decode("utf-8")}) + "\n"); log.flush()
        status = statuses.pop(0) if statuses else 500
        self.send_response(status)
        if status in (301, 302, 307, 308): self.send_header("Location", "https://127.0.0.1:%d/elsewhere" % port)
        self.send_header("Content-Length", "0"); self.end_headers()
        if not statuses: threading.Thread(target=server.shutdown).start()
    def log_message(self, *args): pass
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
port = server.server_address[1]
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER); context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
print(port, flush=True)
threading.Timer(60, server.shutdown).start()
server.serve_forever()
)PY";

class AnalyticsTlsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { Certificates(); }
  void SetUp() override {
    ASSERT_TRUE(Certificates().ok);
    ASSERT_TRUE(folder_.isValid());
  }
  void TearDown() override {
    if (server_.state() != QProcess::NotRunning) {
      server_.kill();
      server_.waitForFinished();
    }
  }
  // The server with the certificate of that authority; its address.
  QString Serve(const char* authority, const QString& statuses) {
    const QString base =
        QString::fromStdString(Certificates().folder) + u'/' + QString::fromLatin1(authority);
    server_.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QString::fromLatin1(kServer), base + QStringLiteral("-server.pem"),
         base + QStringLiteral("-server.key"), statuses, Log()});
    if (!server_.waitForStarted() || !server_.waitForReadyRead(10000)) return QString();
    return QStringLiteral("https://127.0.0.1:%1/2/track")
        .arg(QString::fromLatin1(server_.readLine().trimmed()));
  }
  QString Log() const { return folder_.filePath(QStringLiteral("requests.log")); }
  QList<QByteArray> Requests() const {
    QFile log(Log());
    if (!log.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines;
    for (const QByteArray& line : log.readAll().split('\n')) {
      if (!line.isEmpty()) lines.push_back(line);
    }
    return lines;
  }
  QString StoreFile() const { return folder_.filePath(QStringLiteral("aa_store.dat")); }
  void AddRows(const QString& address, int count) {
    SqliteAppAnalyticsStore store(StoreFile());
    for (int i = 0; i < count; ++i)
      store.Add({address, DateTime(1.0 + i), QStringLiteral("[\"row %1\"]").arg(i)});
  }
  // The sender's waits until it has asked for that many (the last one ends it).
  std::vector<int> Waits(size_t count) {
    std::mutex lock;
    std::vector<int> waits;
    {
      AppAnalyticsSender sender(std::make_unique<SqliteAppAnalyticsStore>(StoreFile()),
                                [&](int ms) {
                                  std::lock_guard<std::mutex> guard(lock);
                                  waits.push_back(ms);
                                  return waits.size() >= count;
                                });
      for (int i = 0; i < 3000; ++i) {
        {
          std::lock_guard<std::mutex> guard(lock);
          if (waits.size() >= count) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return waits;
  }
  int Rows() { return SqliteAppAnalyticsStore(StoreFile()).Count(); }

  QTemporaryDir folder_;
  QProcess server_;
};

TEST_F(AnalyticsTlsTest, OnlyTwoHundredIsSentAndOtherFinalAnswersDropTheRow) {
  const QString address = Serve("ca", QStringLiteral("200,404,201"));
  ASSERT_FALSE(address.isEmpty());
  AddRows(address, 3);
  // The first look, a second after each sent or dropped row, then the empty store's wait.
  EXPECT_EQ(Waits(5), (std::vector<int>{10000, 1000, 1000, 1000, 30000}));
  EXPECT_EQ(Rows(), 0);
  const QList<QByteArray> requests = Requests();
  ASSERT_EQ(requests.size(), 3);
  for (const QByteArray& request : requests) {
    EXPECT_TRUE(request.contains("\"Accept\": \"application/json\"")) << request.toStdString();
    EXPECT_TRUE(request.contains("\"Content-Type\": \"application/json; charset=utf-8\""))
        << request.toStdString();
    EXPECT_TRUE(request.contains("\"Cache-Control\": \"no-cache\"")) << request.toStdString();
    EXPECT_TRUE(request.contains("\"path\": \"/2/track\""));
  }
  EXPECT_TRUE(requests[0].contains("row 0"));  // oldest first
}

TEST_F(AnalyticsTlsTest, ATransientAnswerKeepsTheRowAndTheWaitDoubles) {
  const QString address = Serve("ca", QStringLiteral("503"));
  ASSERT_FALSE(address.isEmpty());
  AddRows(address, 1);
  EXPECT_EQ(Waits(2), (std::vector<int>{10000, 20000}));
  EXPECT_EQ(Rows(), 1);
}

TEST_F(AnalyticsTlsTest, ARedirectIsNotFollowedAndDropsTheRow) {
  const QString address = Serve("ca", QStringLiteral("302,200"));
  ASSERT_FALSE(address.isEmpty());
  AddRows(address, 1);
  EXPECT_EQ(Waits(3), (std::vector<int>{10000, 1000, 30000}));
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Requests().size(), 1);
}

TEST_F(AnalyticsTlsTest, AServerOfAnotherAuthorityIsRefusedAndTheRowKept) {
  const QString address = Serve("other", QStringLiteral("200"));
  ASSERT_FALSE(address.isEmpty());
  AddRows(address, 1);
  EXPECT_EQ(Waits(2), (std::vector<int>{10000, 20000}));
  EXPECT_EQ(Rows(), 1);
  EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(AnalyticsTlsTest, RowsStoredBeforeTheOptionWentOffAreStillPosted) {
  const QString address = Serve("ca", QStringLiteral("200,200"));
  ASSERT_FALSE(address.isEmpty());
  {
    // Recent rows: the channel deletes those older than the retention time.
    SqliteAppAnalyticsStore store(StoreFile());
    for (int i = 0; i < 2; ++i)
      store.Add({address, DateTime::Now(), QStringLiteral("[\"row %1\"]").arg(i)});
  }
  AppAnalyticsParts parts = MakeAppAnalytics(StoreFile(), address);
  parts.client->SetEnabled(false);
  // The program's sender takes its first look after ten seconds.
  for (int i = 0; i < 300 && Requests().size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(Requests().size(), 2);
  parts.client.reset();
  parts.channel.reset();
  EXPECT_EQ(Rows(), 0);
}

}  // namespace
}  // namespace Kestrin
