// The drags of the program's own items (notes of a note list, an attribute row, tags): a QDrag
// whose payload is a private MIME record naming what is dragged by ids, never by pointers, so a
// drop target looks the source up when the drop comes and refuses when it is gone. Every record
// carries the process id: a record from another process is foreign data, never one of these. No
// drag picture is painted; the cursor over an accepting target is the drag cursor (or, for notes
// and attribute rows, the drag cursor the source control holds while a target sets it), over a
// refusing one the forbidden cursor. The QDrag owns the payload and frees it when the drag ends.
#pragma once

#include <QByteArray>
#include <QCursor>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "interop/auto_uuid.h"
#include "sessions/core_session.h"

class QMimeData;
class QWidget;

namespace Kestrin {

class OpenCoreSessions;
class View;
class Window;

// The cursor number (screen_cursors.h) a source control shows over an accepting target.
inline constexpr const char* kDragCursorProperty = "kestrinDragCursor";

// The cursor number the source shows for the action over an accepting target, also in the drag
// already running from it (a system cursor shows as Qt's own shape for the action).
void SetSourceDragCursor(QWidget* source, int cursorIndex, Qt::DropAction action);

class BaseDragControlObject {
 public:
  explicit BaseDragControlObject(QWidget* source) : source_(source) {}
  virtual ~BaseDragControlObject() = default;
  BaseDragControlObject(const BaseDragControlObject&) = delete;
  BaseDragControlObject& operator=(const BaseDragControlObject&) = delete;

  // The drag cursor when the target accepts, the forbidden cursor otherwise.
  virtual QCursor GetDragCursor(bool accepted) const;
  // A new payload with this object's record; the caller (a QDrag) owns it.
  QMimeData* CreateMimeData() const;
  // Runs the drag from the source and answers the action the target took.
  Qt::DropAction Execute(Qt::DropActions actions) const;

 protected:
  virtual QString GetMimeType() const;
  // The record after the process id.
  virtual QByteArray GetRecord() const { return {}; }
  QCursor GetSourceDragCursor(bool accepted) const;

 private:
  QWidget* source_;
};

class AttributeDragControlObject : public BaseDragControlObject {
 public:
  AttributeDragControlObject(QWidget* source, const KestrinCore::Uuid& attributeId,
                             SessionId coreSessionId)
      : BaseDragControlObject(source), attributeId_(attributeId), coreSessionId_(coreSessionId) {}
  QCursor GetDragCursor(bool accepted) const override { return GetSourceDragCursor(accepted); }
  const KestrinCore::Uuid& GetAttributeId() const { return attributeId_.Get(); }
  SessionId GetCoreSessionId() const { return coreSessionId_; }

 protected:
  QString GetMimeType() const override;
  QByteArray GetRecord() const override;

 private:
  AutoUuid attributeId_;
  SessionId coreSessionId_;
};

class NotesDragControlObject : public BaseDragControlObject {
 public:
  NotesDragControlObject(QWidget* source, int windowId, const QString& notebookFileName,
                         const KestrinCore::Uuid& notebookId, int viewId)
      : BaseDragControlObject(source),
        windowId_(windowId),
        notebookFileName_(notebookFileName),
        notebookId_(notebookId),
        viewId_(viewId) {}
  QCursor GetDragCursor(bool accepted) const override { return GetSourceDragCursor(accepted); }

 protected:
  QString GetMimeType() const override;
  QByteArray GetRecord() const override;

 private:
  int windowId_;
  QString notebookFileName_;
  AutoUuid notebookId_;
  int viewId_;
};

// Dragged tags travel as their lineage texts, the tags pane's selection.
class TagDragControlObject : public BaseDragControlObject {
 public:
  TagDragControlObject(QWidget* source, QStringList tags)
      : BaseDragControlObject(source), tags_(std::move(tags)) {}
  const QStringList& GetTags() const { return tags_; }

 protected:
  QString GetMimeType() const override;
  QByteArray GetRecord() const override;

 private:
  QStringList tags_;
};

// What a drop target reads from a payload.
struct AttributeDragRecord {
  AutoUuid attributeId;
  SessionId coreSessionId = 0;
};

struct NotesDragRecord {
  int windowId = 0;
  QString notebookFileName;
  AutoUuid notebookId;
  int viewId = 0;
};

// Empty for anything but a record of this process.
std::optional<AttributeDragRecord> ReadAttributeDrag(const QMimeData* data);
std::optional<NotesDragRecord> ReadNotesDrag(const QMimeData* data);
// The tags of a tag drag of this process; empty otherwise.
std::optional<QStringList> ReadTagDrag(const QMimeData* data);
bool IsTagDragObject(const QMimeData* data);
bool IsAttributeDragObject(const QMimeData* data);
bool IsNotesDragObject(const QMimeData* data);

// The source of dragged notes, looked up when the drop comes.
struct NotesDragSource {
  Window* window = nullptr;
  View* view = nullptr;
  CoreSession* session = nullptr;
};
using WindowLookup = std::function<Window*(int windowId)>;
// Empty when the window, the view or the notebook of the record is gone (closed during the
// drag), or the view no longer shows that notebook.
std::optional<NotesDragSource> FindNotesDragSource(const NotesDragRecord& record,
                                                   const WindowLookup& findWindow,
                                                   const OpenCoreSessions& openSessions);

}  // namespace Kestrin
