// The private messages of a view frame and of the note editor bridge, as posted Qt events. Each
// event owns its payload, so a payload is freed whether or not anybody handles the event.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "base/private_messages.h"
#include "editor/editor_bridge.h"
#include "interop/auto_uuid.h"

namespace Kestrin {

static_assert(FrameEventType(kMsgNoteEditorRequest) == kNoteEditorRequestEvent);

class FramePayload {
 public:
  virtual ~FramePayload() = default;
};

// A text, or none (the "without text" form of a message).
struct TextPayload : FramePayload {
  TextPayload() = default;
  explicit TextPayload(QString value) : text(std::move(value)), hasText(true) {}
  QString text;
  bool hasText = false;
};

struct NoteIdPayload : FramePayload {
  NoteIdPayload() = default;
  explicit NoteIdPayload(const KestrinCore::Uuid& id) : noteId(id), hasId(true) {}
  AutoUuid noteId;
  bool hasId = false;
};

// A row of one of the frame's lists; the handler checks that the row still exists before
// touching it.
struct NodePayload : FramePayload {
  explicit NodePayload(const void* row) : node(row) {}
  const void* node;
};

struct NoteIdsPayload : FramePayload {
  std::vector<AutoUuid> noteIds;
};

struct NoteUpdateParams : FramePayload {
  AutoUuid noteId;
  bool update = false;
  bool disconnect = false;
  int saveMark = 0;  // the program's mark of a save it asked for; 0 for the page's own updates
  QByteArray text;   // UTF-8
};

struct CursorPositionParams : FramePayload {
  QString path;
  int startOffset = 0;
  AutoUuid noteId;
};

struct HeadingsUpdateParams : FramePayload {
  QString headings;  // the body
  int viewId = 0;
  AutoUuid noteId;
  QString activePath;
};

struct SavePictureParams : FramePayload {
  QString key;
  QByteArray body;
};

struct ContextMenuParams : FramePayload {
  int x = 0;
  int y = 0;
  QString misspelledWord;
  QStringList suggestions;
};

class FrameEvent : public QEvent {
 public:
  FrameEvent(int message, std::unique_ptr<FramePayload> payload)
      : QEvent(FrameEventType(message)), message_(message), payload_(std::move(payload)) {}
  int Message() const { return message_; }
  FramePayload* Payload() const { return payload_.get(); }
  template <class T>
  T* PayloadAs() const {
    return dynamic_cast<T*>(payload_.get());
  }

 private:
  int message_;
  std::unique_ptr<FramePayload> payload_;
};

inline bool IsFrameEvent(const QEvent* event) {
  return event->type() > QEvent::User + 2000 && event->type() < kPrivateEventTypesEnd &&
         dynamic_cast<const FrameEvent*>(event) != nullptr;
}

// Queued: handled later by the receiver's event loop, freed with the event either way.
inline void PostFrameMessage(QObject* receiver, int message,
                             std::unique_ptr<FramePayload> payload = nullptr) {
  if (receiver == nullptr) return;
  QCoreApplication::postEvent(receiver, new FrameEvent(message, std::move(payload)));
}

// Handled now, before the call returns.
inline void SendFrameMessage(QObject* receiver, int message,
                             std::unique_ptr<FramePayload> payload = nullptr) {
  if (receiver == nullptr) return;
  FrameEvent event(message, std::move(payload));
  QCoreApplication::sendEvent(receiver, &event);
}

}  // namespace Kestrin
