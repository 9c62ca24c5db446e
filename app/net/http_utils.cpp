#include "net/http_utils.h"

#include <Poco/InflatingStream.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/InvalidCertificateHandler.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SSLException.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/NullStream.h>
#include <Poco/StreamCopier.h>
#include <netdb.h>

#include <cerrno>

#include <QFile>
#include <QUrl>
#include <cstring>
#include <mutex>

#include "base/url_utils.h"

namespace Kestrin {
namespace {

constexpr const char* kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/155.0.0.0 Safari/537.36";
constexpr const char* kProbeRange = "bytes=0-256";
constexpr qint64 kSniffLength = 255;

// Refuses every certificate that did not verify; the program never asks the user to accept one.
class RejectingCertificateHandler : public Poco::Net::InvalidCertificateHandler {
 public:
  RejectingCertificateHandler() : InvalidCertificateHandler(false) {}
  void onInvalidCertificate(const void*, Poco::Net::VerificationErrorArgs& error) override {
    error.setIgnoreError(false);
  }
};

Poco::Net::Context::Ptr ClientContext() {
  static std::once_flag once;
  static Poco::Net::Context::Ptr context;
  std::call_once(once, [] {
    Poco::Net::initializeSSL();
    Poco::Net::Context::Params params;
    params.verificationMode = Poco::Net::Context::VERIFY_STRICT;
    params.loadDefaultCAs = true;
    context = new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, params);
    context->requireMinimumProtocol(Poco::Net::Context::PROTO_TLSV1_2);
    context->enableExtendedCertificateVerification(true);
    Poco::SharedPtr<Poco::Net::InvalidCertificateHandler> handler(new RejectingCertificateHandler);
    Poco::Net::SSLManager::instance().initializeClient(nullptr, handler, context);
  });
  return context;
}

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// False, with the bytes up to the limit written, when the body is longer than the limit.
bool CopyTo(std::istream& from, QIODevice& to, qint64 limit) {
  char buffer[65536];
  qint64 copied = 0;
  while (from.read(buffer, sizeof buffer) || from.gcount() > 0) {
    qint64 count = from.gcount();
    if (limit >= 0 && copied + count > limit) {
      to.write(buffer, limit - copied);
      return false;
    }
    to.write(buffer, count);
    copied += count;
  }
  return true;
}

bool StartsWithNoCase(const QByteArray& bytes, const char* prefix) {
  return bytes.left(static_cast<qsizetype>(std::strlen(prefix))).toLower() == prefix;
}

}  // namespace

HttpClient::HttpClient() { headers_["User-Agent"] = kUserAgent; }

HttpResponse HttpClient::Get(const QString& url, QIODevice& body) {
  HttpResponse result;
  QUrl current(url);
  try {
    for (int redirects = 0;; ++redirects) {
      const bool https = current.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
      if (!https && current.scheme().compare(u"http", Qt::CaseInsensitive) != 0) return result;
      const std::string host = current.host().toStdString();
      const auto port = static_cast<Poco::UInt16>(current.port(https ? 443 : 80));
      std::unique_ptr<Poco::Net::HTTPClientSession> session;
      if (https) {
        session = std::make_unique<Poco::Net::HTTPSClientSession>(host, port, ClientContext());
      } else {
        session = std::make_unique<Poco::Net::HTTPClientSession>(host, port);
      }
      session->setTimeout(Poco::Timespan(kTimeoutSeconds, 0));
      std::string target = current.path(QUrl::FullyEncoded).toStdString();
      if (target.empty()) target = "/";
      if (current.hasQuery()) target += "?" + current.query(QUrl::FullyEncoded).toStdString();
      Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, target,
                                     Poco::Net::HTTPMessage::HTTP_1_1);
      for (const auto& [name, value] : headers_) request.set(name, value);
      if (compression_) request.set("Accept-Encoding", "gzip, deflate");
      session->sendRequest(request);
      Poco::Net::HTTPResponse response;
      std::istream& stream = session->receiveResponse(response);
      result.status = response.getStatus();
      if (IsRedirect(result.status) && response.has("Location")) {
        if (redirects >= kMaxRedirects) return result;
        current = current.resolved(QUrl(QString::fromStdString(response.get("Location"))));
        continue;
      }
      if (result.status < 200 || result.status >= 300) return result;
      result.contentType = QString::fromStdString(response.getContentType());
      const std::string encoding = response.get("Content-Encoding", "");
      if (compression_ && (encoding == "gzip" || encoding == "deflate")) {
        Poco::InflatingInputStream inflated(stream, encoding == "gzip"
                                                        ? Poco::InflatingStreamBuf::STREAM_GZIP
                                                        : Poco::InflatingStreamBuf::STREAM_ZLIB);
        result.tooLarge = !CopyTo(inflated, body, bodyLimit_);
      } else {
        result.tooLarge = !CopyTo(stream, body, bodyLimit_);
      }
      result.ok = !result.tooLarge;
      return result;
    }
  } catch (const Poco::Exception&) {
    result.ok = false;
  } catch (const std::exception&) {
    result.ok = false;
  }
  return result;
}

int SocketErrorCodeFromErrno(int error) {
  switch (error) {
    case ENOMEM:
      return 8;
    case EACCES:
      return 10013;
    case ENETDOWN:
      return 10050;
    case ENETUNREACH:
      return 10051;
    case ENETRESET:
      return 10052;
    case ECONNABORTED:
      return 10053;
    case ECONNRESET:
    case EPIPE:
      return 10054;
    case ENOBUFS:
      return 10055;
    case ENOTCONN:
      return 10057;
    case ESHUTDOWN:
      return 10058;
    case ETIMEDOUT:
      return 10060;
    case ECONNREFUSED:
      return 10061;
    case EHOSTDOWN:
      return 10064;
    case EHOSTUNREACH:
      return 10065;
    case EUSERS:
      return 10068;
    case EDQUOT:
      return 10069;
    case EADDRINUSE:
      return 10048;
    case EADDRNOTAVAIL:
      return 10049;
    case EAFNOSUPPORT:
      return 10047;
    case EMFILE:
      return 10024;
    default:
      return 0;
  }
}

int SocketErrorCodeFromResolver(int error) {
  switch (error) {
    case EAI_NONAME:
      return 11001;
    case EAI_AGAIN:
      return 11002;
    case EAI_FAIL:
      return 11003;
#ifdef EAI_NODATA
    case EAI_NODATA:
      return 11004;
#endif
    case EAI_MEMORY:
      return 8;
    default:
      return 0;
  }
}

HttpPostResult HttpClient::Post(const QString& url, const std::string& contentType,
                                const QByteArray& body, int connectTimeoutMs, int readTimeoutMs) {
  HttpPostResult result;
  const auto socketFailure = [&](int code) {
    // An error the table does not name is no socket error of the peers' numbering.
    result.failure = code == 0 ? HttpPostResult::Failure::Other : HttpPostResult::Failure::Socket;
    result.socketError = code;
  };
  const QUrl target(url);
  const bool https = target.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
  if (!https && target.scheme().compare(u"http", Qt::CaseInsensitive) != 0) {
    result.failure = HttpPostResult::Failure::Other;
    return result;
  }
  try {
    const std::string host = target.host().toStdString();
    const auto port = static_cast<Poco::UInt16>(target.port(https ? 443 : 80));
    std::unique_ptr<Poco::Net::HTTPClientSession> session;
    if (https) {
      session = std::make_unique<Poco::Net::HTTPSClientSession>(host, port, ClientContext());
    } else {
      session = std::make_unique<Poco::Net::HTTPClientSession>(host, port);
    }
    session->setTimeout(Poco::Timespan(0, connectTimeoutMs * 1000),
                        Poco::Timespan(0, readTimeoutMs * 1000),
                        Poco::Timespan(0, readTimeoutMs * 1000));
    std::string path = target.path(QUrl::FullyEncoded).toStdString();
    if (path.empty()) path = "/";
    if (target.hasQuery()) path += "?" + target.query(QUrl::FullyEncoded).toStdString();
    Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, path,
                                   Poco::Net::HTTPMessage::HTTP_1_1);
    for (const auto& [name, value] : headers_) request.set(name, value);
    request.setContentType(contentType);
    request.setContentLength(body.size());
    std::ostream& out = session->sendRequest(request);
    out.write(body.constData(), body.size());
    Poco::Net::HTTPResponse response;
    std::istream& in = session->receiveResponse(response);
    Poco::NullOutputStream discard;
    Poco::StreamCopier::copyStream(in, discard);
    result.status = response.getStatus();
  } catch (const Poco::TimeoutException&) {
    socketFailure(10060);
  } catch (const Poco::Net::ConnectionRefusedException&) {
    socketFailure(10061);
  } catch (const Poco::Net::ConnectionResetException&) {
    socketFailure(10054);
  } catch (const Poco::Net::ConnectionAbortedException&) {
    socketFailure(10053);
  } catch (const Poco::Net::HostNotFoundException&) {
    socketFailure(11001);
  } catch (const Poco::Net::NoAddressFoundException&) {
    socketFailure(11004);
  } catch (const Poco::Net::DNSException& error) {
    socketFailure(SocketErrorCodeFromResolver(error.code()));
  } catch (const Poco::Net::SSLException&) {
    // A certificate that does not verify, or a failed handshake.
    result.failure = HttpPostResult::Failure::Other;
  } catch (const Poco::Net::NetException& error) {
    socketFailure(SocketErrorCodeFromErrno(error.code()));
  } catch (const Poco::IOException& error) {
    socketFailure(SocketErrorCodeFromErrno(error.code()));
  } catch (const std::exception&) {
    result.failure = HttpPostResult::Failure::Other;
  }
  return result;
}

std::unique_ptr<HttpClient> NewHttpClient() { return std::make_unique<HttpClient>(); }

bool HttpGet(const QString& url, QIODevice& response, const QString& referer) {
  const std::unique_ptr<HttpClient> client = NewHttpClient();
  client->SetHeader("Referer", referer.toStdString());
  return client->Get(url, response).ok;
}

bool ProbeUrlContentType(const QString& url, QIODevice& response, QString& contentType) {
  const std::unique_ptr<HttpClient> client = NewHttpClient();
  client->SetCompression(false);
  client->SetHeader("Range", kProbeRange);
  HttpResponse answer = client->Get(url, response);
  if (!answer.ok) {
    client->RemoveHeader("Range");
    if (auto* buffer = qobject_cast<QBuffer*>(&response)) {
      buffer->buffer().clear();
      buffer->seek(0);
    }
    answer = client->Get(url, response);
  }
  if (!answer.ok) return false;
  contentType = answer.contentType;
  return true;
}

QString GetUrlContentType(const QString& url) {
  if (!IsHttpUrl(url)) return DetectFileMimeType(FileUrlToPath(url));
  QBuffer body;
  body.open(QIODevice::ReadWrite);
  QString served;
  if (!ProbeUrlContentType(url, body, served)) return QStringLiteral("text/html");
  return DetectStreamMimeType(body, served);
}

bool IsHtmlUrl(const QString& url) {
  const QString type = GetUrlContentType(url);
  for (const char* html : {"text/html", "application/xhtml+xml", "multipart/related"}) {
    if (type.compare(QLatin1String(html), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QString DetectStreamMimeType(QIODevice& stream, const QString& proposed) {
  stream.seek(0);
  const QByteArray head = stream.read(kSniffLength);
  struct Signature {
    QByteArray bytes;
    const char* type;
  };
  static const Signature signatures[] = {
      {QByteArray("\x89PNG\r\n\x1a\n", 8), "image/png"},
      {"\xFF\xD8\xFF", "image/jpeg"},
      {"GIF87a", "image/gif"},
      {"GIF89a", "image/gif"},
      {"BM", "image/bmp"},
      {"%PDF-", "application/pdf"},
      {"PK\x03\x04", "application/x-zip-compressed"},
      {"{\\rtf", "text/richtext"},
      {"ID3", "audio/mpeg"},
      {QByteArray("\x1f\x8b", 2), "application/x-gzip"},
  };
  for (const Signature& signature : signatures) {
    if (head.startsWith(signature.bytes)) return QString::fromLatin1(signature.type);
  }
  if (head.startsWith("RIFF") && head.mid(8, 4) == "WAVE") return QStringLiteral("audio/wav");
  QByteArray text = head.startsWith("\xEF\xBB\xBF") ? head.mid(3) : head;
  text = text.trimmed();
  for (const char* tag : {"<!doctype html", "<html", "<head", "<body", "<script", "<title",
                          "<iframe", "<table", "<!--", "<a ", "<p>", "<div"}) {
    if (StartsWithNoCase(text, tag)) return QStringLiteral("text/html");
  }
  if (StartsWithNoCase(text, "<?xml"))
    return proposed.isEmpty() ? QStringLiteral("text/xml") : proposed;
  if (!proposed.isEmpty()) return proposed;
  if (head.isEmpty()) return QString();
  return head.contains('\0') ? QStringLiteral("application/octet-stream")
                             : QStringLiteral("text/plain");
}

QString DetectFileMimeType(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return DetectStreamMimeType(file, QString());
}

std::unique_ptr<QBuffer> DecodeDataUrl(const QString& url) {
  const QString decoded = UrlDecode(url);
  const qsizetype comma = decoded.indexOf(u',');
  if (!IsDataUrl(decoded) || comma < 0) return nullptr;
  QByteArray payload;
  for (QChar c : decoded.mid(comma + 1)) {
    if (c == u'\t' || c == u'\n' || c == u'\r' || c == u' ') continue;
    const bool base64 = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                        (c >= u'0' && c <= u'9') || c == u'+' || c == u'/' || c == u'=';
    if (!base64) return nullptr;
    payload += static_cast<char>(c.unicode());
  }
  const auto bytes =
      QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
  if (!bytes) return nullptr;
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(*bytes);
  buffer->open(QIODevice::ReadOnly);
  return buffer;
}

}  // namespace Kestrin
