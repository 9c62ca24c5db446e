// The way back from the note editor page to the program.
//
// The page sends every report and request as one call on a channel object ("kestrinBridge"):
// a made-up URL whose host names the receiver and a body. The engine gives neither request
// interceptors nor scheme handlers a POST body, and takes no handler for "http", so the channel
// carries what the page once posted. The object is given to the editor page alone, and the
// engine hands the channel's transport to that page's main frame only; a message arriving while
// the page does not show the program's origin is dropped and logged.
//
//   http://editor/<path>?<pairs>   a state report (font, paragraph, caret, change, selection):
//                                  an EditorReport posted to the report receiver
//   http://note/<path>?<pairs>     note text, caret position and headings, and
//   http://command/<path>?<pairs>  the page's commands: a NoteEditorRequest with the body
//                                  posted to the request receiver
//
// Query pairs keep their URL order and are percent-decoded as Poco's URI decodes them. A URL
// that does not parse, or names another host, is ignored. Records travel as posted events that
// own them; an event for a receiver that is gone is destroyed with its record.
//
// Requests made by the page itself to the three hosts (any method, any resource type) never
// reach a network: EditorRequestInterceptor cancels them.
#pragma once

#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <memory>
#include <vector>

#include "base/private_messages.h"

class QWebEnginePage;

namespace Kestrin {

inline constexpr char kEditorHost[] = "editor";
inline constexpr char kNoteHost[] = "note";
inline constexpr char kCommandHost[] = "command";
// The name under which the page finds the bridge on its channel.
inline constexpr char kEditorBridgeObjectName[] = "kestrinBridge";

inline constexpr QEvent::Type kEditorReportEvent = PrivateEventType(kMsgEditorReport);
inline constexpr QEvent::Type kNoteEditorRequestEvent = PrivateEventType(kMsgNoteEditorRequest);

struct QueryPair {
  QByteArray key;
  QByteArray value;
};
using QueryPairs = std::vector<QueryPair>;

// The first value of the key; null when it is absent.
const QByteArray* FindQueryValue(const QueryPairs& pairs, const char* key);

struct EditorReport {
  QByteArray path;
  QueryPairs pairs;
};

struct NoteEditorRequest {
  QUrl url;
  QByteArray host;
  QByteArray path;
  QueryPairs pairs;
  // UTF-8.
  QByteArray body;
};

// A posted event that owns its record.
template <class Record, QEvent::Type kType>
class RecordEvent : public QEvent {
 public:
  explicit RecordEvent(std::unique_ptr<Record> record)
      : QEvent(kType), record_(std::move(record)) {}
  Record& record() { return *record_; }
  std::unique_ptr<Record> Take() { return std::move(record_); }

 private:
  std::unique_ptr<Record> record_;
};
using EditorReportEvent = RecordEvent<EditorReport, kEditorReportEvent>;
using NoteEditorRequestEvent = RecordEvent<NoteEditorRequest, kNoteEditorRequestEvent>;

// The parts of a page message; false when the URL does not parse. Hosts are compared exactly.
struct PageMessage {
  QByteArray host;
  QByteArray path;
  QueryPairs pairs;
};
bool ParsePageMessage(const QString& url, PageMessage& message);

// "Present means true", as the caret report's flags are read.
bool IsPresentFlag(const QueryPairs& pairs, const char* key);

class EditorBridge : public QObject {
  Q_OBJECT

 public:
  // The page whose messages it takes, and the origin the page must show (as "kestrin://app/").
  EditorBridge(QWebEnginePage* page, const QString& appOrigin, QObject* parent = nullptr);

  // Borrowed; a receiver that goes away stops receiving.
  void SetReportReceiver(QObject* receiver) { reportReceiver_ = receiver; }
  void SetRequestReceiver(QObject* receiver) { requestReceiver_ = receiver; }
  QObject* ReportReceiver() const { return reportReceiver_; }
  int DroppedCount() const { return dropped_; }

  // Called by the page.
  Q_INVOKABLE void post(const QString& url, const QString& body);

 private:
  bool PageShowsAppOrigin() const;

  QPointer<QWebEnginePage> page_;
  QString appOrigin_;
  QPointer<QObject> reportReceiver_;
  QPointer<QObject> requestReceiver_;
  int dropped_ = 0;
};

// Cancels every request to the three hosts. Remembers what it cancelled, for the log and tests.
class EditorRequestInterceptor : public QWebEngineUrlRequestInterceptor {
 public:
  struct Cancelled {
    QUrl url;
    QByteArray method;
    bool xhrPost = false;
  };
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
  const std::vector<Cancelled>& CancelledRequests() const { return cancelled_; }

 private:
  std::vector<Cancelled> cancelled_;
};

bool IsEditorBridgeHost(const QString& host);

// Gives the page its channel with the bridge and its interceptor; both belong to the page.
EditorBridge* AttachEditorBridge(QWebEnginePage* page, const QString& appOrigin);
// The bridge and interceptor attached to the page; null when none.
EditorBridge* FindEditorBridge(QWebEnginePage* page);
EditorRequestInterceptor* FindEditorRequestInterceptor(QWebEnginePage* page);

}  // namespace Kestrin
