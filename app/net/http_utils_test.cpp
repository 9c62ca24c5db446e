#include "net/http_utils.h"

#include <Poco/DeflatingStream.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/Pipe.h>
#include <Poco/Process.h>
#include <Poco/URI.h>

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

namespace Kestrin {
namespace {

const std::string kPage = "<!DOCTYPE html><html><body>" + std::string(2000, 'x') + "</body></html>";

std::atomic<int> requests = 0;

class TestHandler : public Poco::Net::HTTPRequestHandler {
 public:
  void handleRequest(Poco::Net::HTTPServerRequest& request,
                     Poco::Net::HTTPServerResponse& response) override {
    ++requests;
    const Poco::URI uri(request.getURI());
    const std::string& path = uri.getPath();
    const bool ranged = request.has("Range");
    response.setContentType("text/html; charset=utf-8");
    if (path == "/range" && ranged) {
      response.setStatus(Poco::Net::HTTPResponse::HTTP_PARTIAL_CONTENT);
      response.set("Content-Range", "bytes 0-256/" + std::to_string(kPage.size()));
      response.sendBuffer(kPage.data(), 257);
    } else if (path == "/refuse" && ranged) {
      response.setStatus(Poco::Net::HTTPResponse::HTTP_REQUESTED_RANGE_NOT_SATISFIABLE);
      response.send();
    } else if (path == "/redirect") {
      const int left = std::stoi(uri.getQueryParameters().front().second);
      if (left > 0) {
        response.redirect("/redirect?n=" + std::to_string(left - 1));
      } else {
        response.sendBuffer("done", 4);
      }
    } else if (path == "/gzip") {
      response.set("Content-Encoding", "gzip");
      std::ostringstream packed;
      {
        Poco::DeflatingOutputStream deflating(packed, Poco::DeflatingStreamBuf::STREAM_GZIP);
        deflating << kPage;
      }
      response.sendBuffer(packed.str().data(), packed.str().size());
    } else if (path == "/missing") {
      response.setStatus(Poco::Net::HTTPResponse::HTTP_NOT_FOUND);
      response.send();
    } else {
      response.sendBuffer(kPage.data(), kPage.size());  // ignores any Range
    }
  }
};

class TestFactory : public Poco::Net::HTTPRequestHandlerFactory {
 public:
  Poco::Net::HTTPRequestHandler* createRequestHandler(
      const Poco::Net::HTTPServerRequest&) override {
    return new TestHandler;
  }
};

class HttpUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    port_ = socket.address().port();
    server_ = std::make_unique<Poco::Net::HTTPServer>(new TestFactory, socket,
                                                      new Poco::Net::HTTPServerParams);
    server_->start();
  }
  void TearDown() override { server_->stop(); }
  QString Url(const char* path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(QString::fromLatin1(path));
  }

  Poco::UInt16 port_ = 0;
  std::unique_ptr<Poco::Net::HTTPServer> server_;
};

TEST_F(HttpUtilsTest, TheProbeAsksForARangeAndFallsBackToTheWholeBody) {
  struct Case {
    const char* path;
    qint64 bodySize;
    int requestsMade;
  };
  const Case cases[] = {
      {"/range", 257, 1},
      {"/norange", static_cast<qint64>(kPage.size()), 1},
      {"/refuse", static_cast<qint64>(kPage.size()), 2},
  };
  for (const Case& c : cases) {
    requests = 0;
    QBuffer body;
    body.open(QIODevice::ReadWrite);
    QString type;
    EXPECT_TRUE(ProbeUrlContentType(Url(c.path), body, type)) << c.path;
    EXPECT_EQ(body.size(), c.bodySize) << c.path;
    EXPECT_EQ(requests, c.requestsMade) << c.path;
    EXPECT_EQ(type, QStringLiteral("text/html; charset=utf-8"));
  }
  EXPECT_TRUE(IsHtmlUrl(Url("/range")));
  QBuffer body;
  body.open(QIODevice::ReadWrite);
  QString type;
  EXPECT_FALSE(ProbeUrlContentType(Url("/missing"), body, type));
}

TEST_F(HttpUtilsTest, RedirectsStopAfterFive) {
  QBuffer five, six;
  five.open(QIODevice::ReadWrite);
  six.open(QIODevice::ReadWrite);
  EXPECT_TRUE(HttpGet(Url("/redirect?n=5"), five, QString()));
  EXPECT_EQ(five.data(), QByteArray("done"));
  requests = 0;
  EXPECT_FALSE(HttpGet(Url("/redirect?n=6"), six, QString()));
  EXPECT_EQ(requests, 6);  // the first request and five redirects, the sixth is not followed
}

TEST_F(HttpUtilsTest, CompressedBodiesAreDecoded) {
  QBuffer body;
  body.open(QIODevice::ReadWrite);
  EXPECT_TRUE(HttpGet(Url("/gzip"), body, QStringLiteral("http://referrer.example/")));
  EXPECT_EQ(body.data().toStdString(), kPage);
  // An unreachable web address counts as a page.
  EXPECT_EQ(GetUrlContentType(QStringLiteral("http://127.0.0.1:1/")), QStringLiteral("text/html"));
}

// Waits until something accepts connections on the port.
bool WaitForPort(Poco::UInt16 port) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    try {
      Poco::Net::StreamSocket probe;
      probe.connect(Poco::Net::SocketAddress("127.0.0.1", port), Poco::Timespan(0, 100000));
      return true;
    } catch (const Poco::Exception&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  return false;
}

TEST(HttpsTest, ASelfSignedServerIsRefused) {
  const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
  ASSERT_FALSE(openssl.isEmpty());
  QTemporaryDir dir;
  const std::string key = dir.filePath(QStringLiteral("key.pem")).toStdString();
  const std::string cert = dir.filePath(QStringLiteral("cert.pem")).toStdString();
  Poco::ProcessHandle make = Poco::Process::launch(
      openssl.toStdString(), {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                              "-out", cert, "-days", "1", "-subj", "/CN=localhost"});
  ASSERT_EQ(make.wait(), 0);
  Poco::UInt16 port = 0;
  {
    Poco::Net::ServerSocket free(Poco::Net::SocketAddress("127.0.0.1", 0));
    port = free.address().port();
  }
  Poco::Pipe quiet;
  Poco::ProcessHandle server =
      Poco::Process::launch(openssl.toStdString(),
                            {"s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert",
                             cert, "-key", key, "-www", "-quiet"},
                            nullptr, &quiet, &quiet);
  ASSERT_TRUE(WaitForPort(port));
  QBuffer body;
  body.open(QIODevice::ReadWrite);
  EXPECT_FALSE(HttpGet(QStringLiteral("https://localhost:%1/").arg(port), body, QString()));
  EXPECT_EQ(body.size(), 0);
  Poco::Process::kill(server);
}

TEST(DataUrlTest, DecodesBase64PayloadsOnly) {
  auto decoded = DecodeDataUrl(QStringLiteral("data:image/png;base64,aGVs\r\nbG8=\t"));
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->data(), QByteArray("hello"));
  EXPECT_EQ(decoded->pos(), 0);
  EXPECT_EQ(DecodeDataUrl(QStringLiteral("data:,aGVs*bG8=")), nullptr);
  EXPECT_EQ(DecodeDataUrl(QStringLiteral("data:text/plain")), nullptr);
  EXPECT_EQ(DecodeDataUrl(QStringLiteral("http://x/,aGVsbG8=")), nullptr);

  QBuffer png;
  png.setData(QByteArray("\x89PNG\r\n\x1a\n....", 12));
  png.open(QIODevice::ReadOnly);
  EXPECT_EQ(DetectStreamMimeType(png, QStringLiteral("text/html")), QStringLiteral("image/png"));
  QBuffer page;
  page.setData("  <HTML><body>");
  page.open(QIODevice::ReadOnly);
  EXPECT_EQ(DetectStreamMimeType(page, QString()), QStringLiteral("text/html"));
  QBuffer plain;
  plain.setData("just words");
  plain.open(QIODevice::ReadOnly);
  EXPECT_EQ(DetectStreamMimeType(plain, QStringLiteral("text/csv")), QStringLiteral("text/csv"));
  EXPECT_EQ(DetectStreamMimeType(plain, QString()), QStringLiteral("text/plain"));
}

}  // namespace
}  // namespace Kestrin
