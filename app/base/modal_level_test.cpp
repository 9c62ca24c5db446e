#include "base/modal_level.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

// Runs the dialog modally and reads the level once it shows, then closes it.
int LevelWhileShown(QDialog& dialog, const std::function<void()>& inside = {}) {
  int level = -1;
  QTimer::singleShot(0, &dialog, [&] {
    level = GetModalLevel();
    if (inside) inside();
    dialog.reject();
  });
  dialog.exec();
  return level;
}

TEST(ModalLevelTest, CountsEveryModalWindowWhileItShows) {
  EnsureTestApplication();
  EXPECT_EQ(GetModalLevel(), 0);

  QMessageBox box(QMessageBox::Information, QStringLiteral("Kestrin"), QStringLiteral("Saved."));
  EXPECT_EQ(LevelWhileShown(box), 1);
  QFileDialog files;
  files.setOption(QFileDialog::DontUseNativeDialog);
  EXPECT_EQ(LevelWhileShown(files), 1);

  // A dialog opened from a dialog is one level up; both end.
  QDialog outer, inner;
  int innerLevel = -1;
  EXPECT_EQ(LevelWhileShown(outer, [&] { innerLevel = LevelWhileShown(inner); }), 1);
  EXPECT_EQ(innerLevel, 2);
  EXPECT_EQ(GetModalLevel(), 0);

  // A window that is not modal does not count; a modal one freed while it shows stops counting.
  QDialog plain;
  plain.show();
  EXPECT_EQ(GetModalLevel(), 0);
  auto freed = std::make_unique<QDialog>();
  freed->setWindowModality(Qt::ApplicationModal);
  freed->show();
  EXPECT_EQ(GetModalLevel(), 1);
  freed.reset();
  EXPECT_EQ(GetModalLevel(), 0);
}

}  // namespace
}  // namespace Kestrin
