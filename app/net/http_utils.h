// Fetching web content: a configured client, a plain download, a cheap probe of a URL's content
// type, content sniffing and the decoding of data URLs. TLS is 1.2 or later with the server's
// certificate chain and host name checked against the system's trusted roots; a server that
// fails the check is refused. Every call blocks and may run on any thread.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <map>
#include <memory>
#include <string>

namespace Kestrin {

struct HttpResponse {
  bool ok = false;  // a final 2xx answer arrived
  int status = 0;
  bool tooLarge = false;  // the body passed the client's limit: not ok, the body cut there
  QString contentType;
};

// The outcome of a POST: the status when an answer arrived, else how the attempt failed. Socket
// failures carry the platform-neutral socket error code of SocketErrorCode.
struct HttpPostResult {
  enum class Failure { None, Socket, Other };
  Failure failure = Failure::None;
  int status = 0;
  int socketError = 0;
};

// The socket error codes the usage statistics classify by (the numbering of the socket library
// the store's peers know): an errno value, a resolver EAI_* result (negative on Linux) or 0 for
// none; an error the table does not name gives 0.
int SocketErrorCodeFromErrno(int error);
int SocketErrorCodeFromResolver(int error);

class HttpClient {
 public:
  static constexpr int kTimeoutSeconds = 15;
  static constexpr int kMaxRedirects = 5;

  HttpClient();
  // Whether gzip and deflate bodies are asked for and decoded.
  void SetCompression(bool enabled) { compression_ = enabled; }
  void SetHeader(const std::string& name, const std::string& value) { headers_[name] = value; }
  void RemoveHeader(const std::string& name) { headers_.erase(name); }
  // The most body bytes a GET takes (after decoding); a longer body ends the download there.
  // Negative: no limit.
  void SetBodyLimit(qint64 bytes) { bodyLimit_ = bytes; }
  // GET with redirects followed up to kMaxRedirects; the body of the final answer goes to the
  // stream. Network and TLS failures give a response that is not ok; nothing raises.
  HttpResponse Get(const QString& url, QIODevice& body);
  // POST of the body, following no redirect (a redirect could hand the body to another host);
  // the answer's body is read and dropped. Nothing raises.
  HttpPostResult Post(const QString& url, const std::string& contentType, const QByteArray& body,
                      int connectTimeoutMs, int readTimeoutMs);

 private:
  bool compression_ = true;
  qint64 bodyLimit_ = -1;
  std::map<std::string, std::string> headers_;
};

std::unique_ptr<HttpClient> NewHttpClient();
bool HttpGet(const QString& url, QIODevice& response, const QString& referer);
// Asks for the first 257 bytes; a server that refuses the range is asked once more for all.
bool ProbeUrlContentType(const QString& url, QIODevice& response, QString& contentType);
// For web URLs the sniffed type of the probe ("text/html" when it fails); for anything else the
// type of the local file.
QString GetUrlContentType(const QString& url);
bool IsHtmlUrl(const QString& url);
// The type the first 255 bytes show; the proposed type when they show none.
QString DetectStreamMimeType(QIODevice& stream, const QString& proposed);
QString DetectFileMimeType(const QString& fileName);
// The bytes of a Base64 data URL at position 0; null when it is none or not Base64.
std::unique_ptr<QBuffer> DecodeDataUrl(const QString& url);

}  // namespace Kestrin
