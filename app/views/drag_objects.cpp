/*
 * Packs the ids of a dragged item into bytes, hands them to a QDrag, and unpacks them again on the
 * drop side. CreateMimeData is the writing path: it takes the MIME type and record from the
 * subclass and puts the process id in front. On the way back OwnRecord checks type and process id
 * and cuts the id off, then the Read function extracts the fields in the order GetRecord wrote
 * them. Field order, field types and stream version must therefore change on both sides together.
 * FindNotesDragSource turns the ids of a notes record into live objects.
 */
#include "views/drag_objects.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDrag>
#include <QIODevice>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>

#include "commands/window.h"
#include "interop/core_conversions.h"
#include "sessions/open_core_sessions.h"
#include "sessions/view.h"
#include "startup/screen_cursors.h"

namespace Kestrin {
namespace {

const QString kBaseMimeType = QStringLiteral("application/x-kestrin-drag");
const QString kAttributeMimeType = QStringLiteral("application/x-kestrin-attribute-drag");
const QString kNotesMimeType = QStringLiteral("application/x-kestrin-notes-drag");
const QString kTagsMimeType = QStringLiteral("application/x-kestrin-tags-drag");
// Writers and readers both pin this format, so the byte layout does not follow the default of the
// Qt in use.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

qint64 ProcessId() { return QCoreApplication::applicationPid(); }

// The id is a qint64 and fills exactly eight bytes, so the record starts at offset 8, where
// OwnRecord cuts.
QByteArray WithProcessId(const QByteArray& record) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(kStreamVersion);
  out << ProcessId();
  bytes.append(record);
  return bytes;
}

// The record after the process id; empty unless the payload is this process's of that type.
std::optional<QByteArray> OwnRecord(const QMimeData* data, const QString& mimeType) {
  if (data == nullptr || !data->hasFormat(mimeType)) return std::nullopt;
  const QByteArray bytes = data->data(mimeType);
  QDataStream in(bytes);
  in.setVersion(kStreamVersion);
  qint64 pid = 0;
  in >> pid;
  // A payload shorter than eight bytes leaves the stream in an error state and is refused here,
  // before the cut.
  if (in.status() != QDataStream::Ok || pid != ProcessId()) return std::nullopt;
  return bytes.mid(static_cast<qsizetype>(sizeof(qint64)));
}

}  // namespace

void SetSourceDragCursor(QWidget* source, int cursorIndex, Qt::DropAction action) {
  if (source == nullptr) return;
  // The property stays on the widget after the drag, so GetSourceDragCursor finds it again at the
  // next one unless it is set anew.
  source->setProperty(kDragCursorProperty, cursorIndex);
  const QPixmap picture = GetScreenCursor(cursorIndex).pixmap();
  // Execute makes the QDrag a child of the source, which is how the running drag is found here.
  for (QDrag* drag : source->findChildren<QDrag*>(Qt::FindDirectChildrenOnly))
    drag->setDragCursor(picture, action);
}

QCursor BaseDragControlObject::GetDragCursor(bool accepted) const {
  return GetScreenCursor(accepted ? DragCursor : NoDropCursor);
}

QCursor BaseDragControlObject::GetSourceDragCursor(bool accepted) const {
  if (!accepted) return GetScreenCursor(NoDropCursor);
  // Validity, not the number, tells whether a cursor was set, so number 0 counts as a choice.
  // Without a source or a property the drag cursor is used.
  const QVariant own = source_ != nullptr ? source_->property(kDragCursorProperty) : QVariant();
  return GetScreenCursor(own.isValid() ? own.toInt() : DragCursor);
}

QString BaseDragControlObject::GetMimeType() const { return kBaseMimeType; }

QMimeData* BaseDragControlObject::CreateMimeData() const {
  auto* data = new QMimeData();
  data->setData(GetMimeType(), WithProcessId(GetRecord()));
  return data;
}

// The cursor for an accepting target is read once, before the drag starts. A change of the
// property alone does not reach the running drag; SetSourceDragCursor updates both.
Qt::DropAction BaseDragControlObject::Execute(Qt::DropActions actions) const {
  auto* drag = new QDrag(source_);
  drag->setMimeData(CreateMimeData());
  const QPixmap accepted = GetDragCursor(true).pixmap();
  // The same picture serves all three actions. A cursor without a pixmap is skipped, which leaves
  // Qt's own shape for the action.
  for (Qt::DropAction action : {Qt::MoveAction, Qt::CopyAction, Qt::LinkAction})
    if (!accepted.isNull()) drag->setDragCursor(accepted, action);
  const QPixmap refused = GetDragCursor(false).pixmap();
  if (!refused.isNull()) drag->setDragCursor(refused, Qt::IgnoreAction);
  const Qt::DropAction taken = drag->exec(actions);
  // The payload goes with the drag.
  drag->deleteLater();
  return taken;
}

QString AttributeDragControlObject::GetMimeType() const { return kAttributeMimeType; }

QByteArray AttributeDragControlObject::GetRecord() const {
  QByteArray record;
  QDataStream out(&record, QIODevice::WriteOnly);
  out.setVersion(kStreamVersion);
  // The session id is written as quint32 because ReadAttributeDrag extracts that type; another
  // width would break the read.
  out << UuidToUnicodeString(attributeId_.Get()) << static_cast<quint32>(coreSessionId_);
  return record;
}

QString NotesDragControlObject::GetMimeType() const { return kNotesMimeType; }

QByteArray NotesDragControlObject::GetRecord() const {
  QByteArray record;
  QDataStream out(&record, QIODevice::WriteOnly);
  out.setVersion(kStreamVersion);
  out << static_cast<qint32>(windowId_) << notebookFileName_
      << UuidToUnicodeString(notebookId_.Get()) << static_cast<qint32>(viewId_);
  return record;
}

QString TagDragControlObject::GetMimeType() const { return kTagsMimeType; }

QByteArray TagDragControlObject::GetRecord() const {
  QByteArray record;
  QDataStream out(&record, QIODevice::WriteOnly);
  out.setVersion(kStreamVersion);
  out << tags_;
  return record;
}

// An empty tag list is still a tag drag: the result then holds an empty list, not nullopt.
std::optional<QStringList> ReadTagDrag(const QMimeData* data) {
  const std::optional<QByteArray> record = OwnRecord(data, kTagsMimeType);
  if (!record) return std::nullopt;
  QDataStream in(*record);
  in.setVersion(kStreamVersion);
  QStringList tags;
  in >> tags;
  if (in.status() != QDataStream::Ok) return std::nullopt;
  return tags;
}

bool IsTagDragObject(const QMimeData* data) { return ReadTagDrag(data).has_value(); }

std::optional<AttributeDragRecord> ReadAttributeDrag(const QMimeData* data) {
  const std::optional<QByteArray> record = OwnRecord(data, kAttributeMimeType);
  if (!record) return std::nullopt;
  QDataStream in(*record);
  in.setVersion(kStreamVersion);
  QString attributeId;
  quint32 sessionId = 0;
  in >> attributeId >> sessionId;
  if (in.status() != QDataStream::Ok) return std::nullopt;
  return AttributeDragRecord{AutoUuid(*ToCoreUuid(attributeId)), sessionId};
}

std::optional<NotesDragRecord> ReadNotesDrag(const QMimeData* data) {
  const std::optional<QByteArray> record = OwnRecord(data, kNotesMimeType);
  if (!record) return std::nullopt;
  QDataStream in(*record);
  in.setVersion(kStreamVersion);
  qint32 windowId = 0;
  qint32 viewId = 0;
  QString fileName;
  QString notebookId;
  in >> windowId >> fileName >> notebookId >> viewId;
  if (in.status() != QDataStream::Ok) return std::nullopt;
  return NotesDragRecord{windowId, fileName, AutoUuid(*ToCoreUuid(notebookId)), viewId};
}

bool IsAttributeDragObject(const QMimeData* data) { return ReadAttributeDrag(data).has_value(); }

bool IsNotesDragObject(const QMimeData* data) { return ReadNotesDrag(data).has_value(); }

// The window comes first because the view is looked up in it. The record's file name takes no
// part; the notebook is found by its id.
std::optional<NotesDragSource> FindNotesDragSource(const NotesDragRecord& record,
                                                   const WindowLookup& findWindow,
                                                   const OpenCoreSessions& openSessions) {
  // An empty lookup function counts as a window that is gone.
  Window* window = findWindow ? findWindow(record.windowId) : nullptr;
  if (window == nullptr) return std::nullopt;
  View* view = window->FindView(record.viewId);
  if (view == nullptr) return std::nullopt;
  CoreSession* session = openSessions.FindByNotebookId(&record.notebookId.Get());
  // The notebook may still be open while the view shows another one. If the notebook's session is
  // 3 and the view reports 5, the drop is refused.
  if (session == nullptr || session->GetId() != view->GetCoreSessionId()) return std::nullopt;
  return NotesDragSource{window, view, session};
}

}  // namespace Kestrin
