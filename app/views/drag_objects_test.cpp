/*
 * Checks payload round trips, cursor choice and the lookup of a notes drag's source without
 * running a real drag. Payloads come straight from CreateMimeData and go straight to the readers,
 * so no mouse input or drop target is needed.
 */
#include "views/drag_objects.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QWidget>
#include <memory>

#include "startup/screen_cursors.h"
#include "views/test_view_fixture.h"
#include "views/view_lifecycle_service_impl.h"

namespace Kestrin {
namespace {

class DragObjectTest : public ViewsTest {};

TEST_F(DragObjectTest, PayloadsCarryIdsAndOnlyThisProcessReadsThem) {
  QWidget source;
  const AutoUuid notebook(*ToCoreUuid(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")));
  // Window id 4 and view id 9 differ, so a reader that swapped the two fields would fail below.
  const NotesDragControlObject notes(&source, 4, QStringLiteral("/tmp/a.knb"), notebook.Get(), 9);
  const std::unique_ptr<QMimeData> data(notes.CreateMimeData());
  const std::optional<NotesDragRecord> read = ReadNotesDrag(data.get());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->windowId, 4);
  EXPECT_EQ(read->viewId, 9);
  EXPECT_EQ(read->notebookFileName, QStringLiteral("/tmp/a.knb"));
  EXPECT_TRUE(read->notebookId == notebook);
  EXPECT_FALSE(IsAttributeDragObject(data.get()));

  // The notebook's uuid is reused as the attribute id, so the two payloads are told apart by their
  // MIME type and not by the id they carry.
  const AttributeDragControlObject attribute(&source, notebook.Get(), 12);
  const std::unique_ptr<QMimeData> attributeData(attribute.CreateMimeData());
  ASSERT_TRUE(IsAttributeDragObject(attributeData.get()));
  EXPECT_EQ(ReadAttributeDrag(attributeData.get())->coreSessionId, 12u);
  EXPECT_FALSE(IsNotesDragObject(attributeData.get()));

  // The same record from another process is foreign data.
  for (const QString& format : data->formats()) {
    // The stream starts at the front of the copied bytes, so the qint64 overwrites the eight bytes
    // of the process id and leaves the record behind it as it was. The refusal below then comes
    // from the id alone.
    QByteArray bytes = data->data(format);
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << static_cast<qint64>(QCoreApplication::applicationPid() + 1);
    data->setData(format, bytes);
  }
  EXPECT_FALSE(IsNotesDragObject(data.get()));
  EXPECT_FALSE(IsNotesDragObject(nullptr));
}

// InstallCursors has to run before the first cursor is asked for, and DestroyCursors ends the
// test. The property is unset at first, so both objects start from the drag cursor.
TEST_F(DragObjectTest, TheCursorIsTheDragCursorOrTheSourcesAndForbiddenWhenRefused) {
  InstallCursors();
  QWidget source;
  const BaseDragControlObject base(&source);
  const AttributeDragControlObject attribute(&source, *GetNullUuid(), 1);
  EXPECT_EQ(base.GetDragCursor(true).shape(), Qt::DragMoveCursor);
  EXPECT_EQ(base.GetDragCursor(false).shape(), Qt::ForbiddenCursor);
  EXPECT_EQ(attribute.GetDragCursor(true).shape(), Qt::DragMoveCursor);
  // A target that wants another cursor sets it on the source control during the drag.
  source.setProperty(kDragCursorProperty, static_cast<int>(DragCopyCursor));
  EXPECT_EQ(attribute.GetDragCursor(true).shape(), Qt::DragCopyCursor);
  // The base object does not look at the source's property, so it keeps the drag cursor while the
  // attribute drag changes.
  EXPECT_EQ(base.GetDragCursor(true).shape(), Qt::DragMoveCursor);
  EXPECT_EQ(attribute.GetDragCursor(false).shape(), Qt::ForbiddenCursor);
  DestroyCursors();
}

TEST_F(DragObjectTest, ANotesDragWhoseViewClosedBeforeTheDropIsRefused) {
  CoreSession* session = OpenNotebook(QStringLiteral("Drag.knb"));
  ASSERT_NE(session, nullptr);
  int ids = 0;
  ViewLifecycleServiceImpl service(&openSessions, &stores.GetOutlineSessions(),
                                   &stores.GetGroupSessionStores(), &stores.GetViewSessions(),
                                   mainCore.Core(), &ids, frames);
  // back() needs a non-empty list, so the test stops here if the window has no view.
  ASSERT_FALSE(window->GetViews().empty());
  View* view = window->GetViews().back();
  QWidget source;
  const NotesDragControlObject drag(&source, window->GetId(), session->GetFileName(),
                                    *session->GetEntityManager()->GetNotebookId(), view->GetId());
  const std::unique_ptr<QMimeData> data(drag.CreateMimeData());
  // The record holds ids and text, no pointers, so it can still be used after the view is closed
  // below.
  const NotesDragRecord record = *ReadNotesDrag(data.get());
  const WindowLookup findWindow = [this](int id) -> Window* {
    return id == window->GetId() ? window.get() : nullptr;
  };

  // The lookup has to succeed while everything is open; otherwise the refusals further down would
  // prove nothing.
  const std::optional<NotesDragSource> found =
      FindNotesDragSource(record, findWindow, openSessions);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->view, view);
  EXPECT_EQ(found->session, session);

  ASSERT_TRUE(service.CloseView(view));
  // The window is still found and the notebook is still open, so it is the missing view that
  // refuses.
  EXPECT_FALSE(FindNotesDragSource(record, findWindow, openSessions));
  // The window gone, or the notebook closed, refuses as well.
  EXPECT_FALSE(FindNotesDragSource(
      record, [](int) -> Window* { return nullptr; }, openSessions));
  openSessions.Close(session->GetId());
  EXPECT_FALSE(FindNotesDragSource(record, findWindow, openSessions));
}

}  // namespace
}  // namespace Kestrin
