/*
 * Looks up a request's host and path in a table built once and runs the handler stored there. A
 * handler packs the body and the query values it needs into a payload, then sends it to the frame
 * or posts it to the main form. The handlers for kNoteHost first read the note id and drop the
 * request without a message when it is null. The readers turn bad text into a neutral value, so
 * the handlers need no error handling of their own.
 */
#include "forms/note_editor_requests.h"

#include <functional>
#include <map>
#include <utility>

#include "forms/frame_messages.h"
#include "interop/core_conversions.h"

namespace Kestrin {

AutoUuid ReadNoteIdValue(const QueryPairs& pairs, const char* key) {
  const QByteArray* value = FindQueryValue(pairs, key);
  if (value == nullptr || value->isEmpty()) return AutoUuid();
  // Text that is no id may end in an exception or in a null pointer; both become the null id, so
  // callers have just IsNull to test.
  try {
    const CoreUuidPtr id = ToCoreUuid(QString::fromUtf8(*value));
    return id ? AutoUuid(*id) : AutoUuid();
  } catch (...) {
    return AutoUuid();
  }
}

bool ReadBoolValue(const QueryPairs& pairs, const char* key) {
  const QByteArray* value = FindQueryValue(pairs, key);
  if (value == nullptr) return false;
  // Case and surrounding blanks do not matter: " True " is true, "1" and "-1" are true, while "0",
  // "yes" and an empty value are false.
  const QByteArray text = value->trimmed().toLower();
  if (text == "true") return true;
  bool number = false;
  // A number too large for long long fails to parse and so counts as false, not as nonzero.
  const long long n = text.toLongLong(&number);
  return number && n != 0;
}

// A result of 0 can mean a missing key, a real 0, or text such as "4.5" or a number beyond int;
// callers cannot tell these apart.
int ReadIntValue(const QueryPairs& pairs, const char* key) {
  const QByteArray* value = FindQueryValue(pairs, key);
  if (value == nullptr) return 0;
  bool ok = false;
  const int n = value->trimmed().toInt(&ok);
  return ok ? n : 0;
}

namespace {

// Holds a reference to the request, not a copy, so it is valid just for the length of the handler
// call. A handler must not keep it for later work.
struct RequestContext {
  const NoteEditorRequest& request;
  QObject* frame;
  QObject* mainForm;
  int viewId;

  QString Body() const { return QString::fromUtf8(request.body); }
  std::unique_ptr<FramePayload> BodyText() const { return std::make_unique<TextPayload>(Body()); }
  void Send(int message, std::unique_ptr<FramePayload> payload = nullptr) const {
    SendFrameMessage(frame, message, std::move(payload));
  }
};

using RequestHandler = std::function<void(const RequestContext&)>;
using RequestKey = std::pair<QByteArray, QByteArray>;

// Sends a message that carries the body as text.
RequestHandler SendsBody(int message) {
  // The message number is captured by value because the lambda lives on in the static table after
  // this function has returned.
  return [message](const RequestContext& c) { c.Send(message, c.BodyText()); };
}
// The payload stays null and a body that came with the request is dropped.
RequestHandler SendsNothing(int message) {
  return [message](const RequestContext& c) { c.Send(message); };
}

const std::map<RequestKey, RequestHandler>& RequestTable() {
  // Filled on the first call and constant from then on. Several paths may share a message:
  // "/insert-link" sends kMsgInsertLink with an empty TextPayload instead of none, so the receiver
  // gets the same payload type as from "/insert-text-link".
  static const std::map<RequestKey, RequestHandler> table = {
      {{kNoteHost, "/update-cursor-position"},
       [](const RequestContext& c) {
         AutoUuid id = ReadNoteIdValue(c.request.pairs, "noteId");
         if (id.Get().IsNull()) return;
         auto params = std::make_unique<CursorPositionParams>();
         params->path = c.Body();
         params->startOffset = ReadIntValue(c.request.pairs, "startOffset");
         params->noteId = id;
         c.Send(kMsgRememberCaret, std::move(params));
       }},
      {{kNoteHost, "/update-headings"},
       [](const RequestContext& c) {
         AutoUuid id = ReadNoteIdValue(c.request.pairs, "noteId");
         if (id.Get().IsNull()) return;
         auto params = std::make_unique<HeadingsUpdateParams>();
         params->headings = c.Body();
         params->viewId = c.viewId;
         params->noteId = id;
         // Without the key activePath keeps its initial value and the headings are still posted.
         if (const QByteArray* path = FindQueryValue(c.request.pairs, "activeXPath"))
           params->activePath = QString::fromUtf8(*path);
         PostFrameMessage(c.mainForm, kMsgNoteHeadings, std::move(params));
       }},
      {{kNoteHost, "/update-active-heading"},
       [](const RequestContext& c) {
         // The id just decides whether the message goes out; the payload carries the path alone. A
         // missing path is posted as an empty text.
         AutoUuid id = ReadNoteIdValue(c.request.pairs, "noteId");
         if (id.Get().IsNull()) return;
         const QByteArray* path = FindQueryValue(c.request.pairs, "activeXPath");
         PostFrameMessage(
             c.mainForm, kMsgActiveHeading,
             std::make_unique<TextPayload>(path ? QString::fromUtf8(*path) : QString()));
       }},
      {{kNoteHost, "/update"},
       [](const RequestContext& c) {
         AutoUuid id = ReadNoteIdValue(c.request.pairs, "noteId");
         if (id.Get().IsNull()) return;
         auto params = std::make_unique<NoteUpdateParams>();
         params->noteId = id;
         params->update = ReadBoolValue(c.request.pairs, "update");
         params->disconnect = ReadBoolValue(c.request.pairs, "disconnect");
         params->saveMark = ReadIntValue(c.request.pairs, "save");
         params->text = c.request.body;
         c.Send(kMsgStoreNoteText, std::move(params));
       }},
      {{kCommandHost, "/save-picture"},
       [](const RequestContext& c) {
         // The key is the value of the first query pair, whatever that pair is called. The body is
         // handed over without Body(), since decoding picture bytes as UTF-8 would damage them.
         auto params = std::make_unique<SavePictureParams>();
         if (!c.request.pairs.empty())
           params->key = QString::fromUtf8(c.request.pairs.front().value);
         params->body = c.request.body;
         c.Send(kMsgSavePicture, std::move(params));
       }},
      {{kCommandHost, "/copy"}, SendsBody(kMsgCopySelection)},
      {{kCommandHost, "/copy-picture"}, SendsBody(kMsgCopyPicture)},
      {{kCommandHost, "/create-note"}, SendsBody(kMsgCreateNote)},
      {{kCommandHost, "/drag-to-editor"}, SendsBody(kMsgDragToEditor)},
      {{kCommandHost, "/drag-files-to-editor"}, SendsNothing(kMsgDragFilesToEditor)},
      {{kCommandHost, "/editor-touch"}, SendsNothing(kMsgEditorTouched)},
      {{kCommandHost, "/insert-text-link"}, SendsBody(kMsgInsertLink)},
      {{kCommandHost, "/insert-link"},
       [](const RequestContext& c) { c.Send(kMsgInsertLink, std::make_unique<TextPayload>()); }},
      {{kCommandHost, "/insert-snippet"}, SendsBody(kMsgCodeSnippet)},
      {{kCommandHost, "/edit-snippet"}, SendsBody(kMsgCodeSnippet)},
      {{kCommandHost, "/export-snippet"}, SendsBody(kMsgExportCodeSnippet)},
      {{kCommandHost, "/text-not-found"}, SendsNothing(kMsgTextNotFound)},
      {{kCommandHost, "/openlink"}, SendsBody(kMsgOpenLink)},
      {{kCommandHost, "/loaded"}, SendsNothing(kMsgPageLoaded)},
      {{kCommandHost, "/rename-to-selection"}, SendsNothing(kMsgRenameToSelection)},
  };
  return table;
}

}  // namespace

// True means that a handler was found, not that a message went out: "/update" with an unreadable
// noteId also returns true.
bool DispatchNoteEditorRequest(const NoteEditorRequest& request, QObject* frame, QObject* mainForm,
                               int viewId) {
  const auto& table = RequestTable();
  const auto found = table.find({request.host, request.path});
  if (found == table.end()) return false;
  found->second(RequestContext{request, frame, mainForm, viewId});
  return true;
}

}  // namespace Kestrin
