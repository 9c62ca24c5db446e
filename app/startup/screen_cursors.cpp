/*
 * Keeps the cursors in one map that InstallCursors fills, the two queries read and DestroyCursors
 * empties. QCursor needs a living application object, so installing comes after its creation and
 * destroying before its deletion. Lookups outside that span still work and give the arrow.
 */
#include "startup/screen_cursors.h"

#include <QPixmap>
#include <map>

#include "base/program_resources.h"

namespace Kestrin {
namespace {

struct PackagedCursor {
  int index;
  const char* entry;
};

// The hot spot of every drag picture is its top left corner, the arrow's tip.
constexpr PackagedCursor kPackagedCursors[] = {
    {DragSubCursor, "Cursors/Drag_Sub.png"},
    {DragSubCopyCursor, "Cursors/Drag_Sub_Copy.png"},
    {DragCloneCursor, "Cursors/Drag_Clone.png"},
    {DragCloneSubCursor, "Cursors/Drag_Clone_Sub.png"},
};

std::map<int, QCursor>& Cursors() {
  static std::map<int, QCursor> cursors;
  return cursors;
}

}  // namespace

void InstallCursors() {
  for (const PackagedCursor& cursor : kPackagedCursors) {
    MemoryStreamPtr stream = GetResourceStream(QString::fromLatin1(cursor.entry));
    QPixmap picture;
    // The stream is tested first because the decoding dereferences it. A missing or undecodable
    // picture skips only its own number; the remaining cursors are still installed.
    if (!stream || !picture.loadFromData(stream->data(), "PNG")) continue;
    Cursors()[cursor.index] = QCursor(picture, 0, 0);
  }
  Cursors()[HandPointCursor] = QCursor(Qt::PointingHandCursor);
  Cursors()[NoDropCursor] = QCursor(Qt::ForbiddenCursor);
  Cursors()[DragCursor] = QCursor(Qt::DragMoveCursor);
  Cursors()[DragCopyCursor] = QCursor(Qt::DragCopyCursor);
}

void DestroyCursors() { Cursors().clear(); }

bool HasScreenCursor(int index) { return Cursors().count(index) != 0; }

QCursor GetScreenCursor(int index) {
  const auto found = Cursors().find(index);
  return found != Cursors().end() ? found->second : QCursor(Qt::ArrowCursor);
}

}  // namespace Kestrin
