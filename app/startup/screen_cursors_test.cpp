/*
 * Takes the cursor table through one full life against a small package made for the test. The
 * package holds one good picture and one broken one and lacks the others, so a single
 * InstallCursors call meets all three cases. The resources have to be open before that call, since
 * the pictures are read from them.
 */
#include "startup/screen_cursors.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "base/file_locations.h"
#include "base/program_resources.h"
#include "base/test_package.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

QByteArray Png(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The broken and the absent picture must both leave their numbers empty without stopping the
// system shapes, which are installed after them.
TEST(ScreenCursorsTest, PackagedPicturesAndSystemShapesUntilDestroyed) {
  EnsureTestApplication();
  QTemporaryDir folder;
  MakePackage(folder,
              {{"Cursors/Drag_Sub.png", Png(24)}, {"Cursors/Drag_Clone.png", "not a picture"}});
  InitializeAppFolders(folder.path());
  ASSERT_TRUE(OpenProgramResources());
  InstallCursors();
  EXPECT_TRUE(HasScreenCursor(DragSubCursor));
  EXPECT_EQ(GetScreenCursor(DragSubCursor).shape(), Qt::BitmapCursor);
  EXPECT_EQ(GetScreenCursor(DragSubCursor).pixmap().width(), 24);
  EXPECT_FALSE(HasScreenCursor(DragCloneCursor));
  EXPECT_FALSE(HasScreenCursor(DragSubCopyCursor));
  EXPECT_EQ(GetScreenCursor(HandPointCursor).shape(), Qt::PointingHandCursor);
  EXPECT_EQ(GetScreenCursor(NoDropCursor).shape(), Qt::ForbiddenCursor);
  EXPECT_EQ(GetScreenCursor(DragCursor).shape(), Qt::DragMoveCursor);
  EXPECT_EQ(GetScreenCursor(DragCopyCursor).shape(), Qt::DragCopyCursor);
  DestroyCursors();
  EXPECT_FALSE(HasScreenCursor(HandPointCursor));
  // This number gave a bitmap cursor before, so the arrow now shows that the table was really
  // emptied.
  EXPECT_EQ(GetScreenCursor(DragSubCursor).shape(), Qt::ArrowCursor);
  CloseProgramResources();
}

}  // namespace
}  // namespace Kestrin
