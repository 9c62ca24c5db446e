// The application update depth with its busy cursor, and the timing of operations.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>

#include "platform/test_application.h"
#include "widgets/app_update.h"
#include "widgets/diagnostics.h"

namespace Kestrin {
namespace {

TEST(AppUpdateTest, NestedGuardsKeepUpdatingUntilTheOutermostEnds) {
  EnsureTestApplication();
  QWidget window;
  window.show();
  ShowBusyCursorWhileUpdating(&window);
  auto gone = std::make_unique<QWidget>();
  ShowBusyCursorWhileUpdating(gone.get());
  {
    ScopedAppUpdate outer(&window);
    EXPECT_FALSE(window.updatesEnabled());
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    gone.reset();
    {
      ScopedAppUpdate inner;
      EXPECT_EQ(GetAppUpdateDepth(), 2);
    }
    EXPECT_TRUE(IsAppUpdating());
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
  }
  EXPECT_FALSE(IsAppUpdating());
  EXPECT_TRUE(window.updatesEnabled());
  EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
  // An extra end at depth 0 leaves it at 0.
  EndAppUpdate();
  EXPECT_EQ(GetAppUpdateDepth(), 0);
}

// A password asked in the middle of an opening: the window the opening stopped draws again
// while the person answers, and stops again until the opening's guard ends.
TEST(AppUpdateTest, DrawingResumesForAnAnswerAndStopsAgain) {
  EnsureTestApplication();
  QWidget window;
  QWidget other;
  {
    ScopedAppUpdate outer(&window);
    {
      const ScopedDrawingResumed answering;
      EXPECT_TRUE(window.updatesEnabled());
      EXPECT_TRUE(other.updatesEnabled());
      EXPECT_TRUE(IsAppUpdating());
    }
    EXPECT_FALSE(window.updatesEnabled());
  }
  EXPECT_TRUE(window.updatesEnabled());
  // Without a guard there is nothing to resume, and nothing is stopped afterwards.
  { const ScopedDrawingResumed answering; }
  EXPECT_TRUE(window.updatesEnabled());
}

class PaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override { ++paints; }
};

// A frame made inside an opening that shows it: the window the inner guard stopped is not
// painted at its end, as the outer guard's end paints what the person waits for first; it is
// painted on the next turn of the events.
TEST(AppUpdateTest, OnlyTheLastGuardStoppingAWindowPaintsAtOnce) {
  EnsureTestApplication();
  PaintCounter shown;
  PaintCounter made;
  shown.show();
  made.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&made));
  QCoreApplication::processEvents();
  const int madeBefore = made.paints;
  const int shownBefore = shown.paints;
  {
    ScopedAppUpdate outer(&shown);
    { ScopedAppUpdate inner(&made); }
    EXPECT_TRUE(made.updatesEnabled());
    EXPECT_EQ(made.paints, madeBefore);
  }
  EXPECT_GT(shown.paints, shownBefore);
  EXPECT_EQ(made.paints, madeBefore);
  QTRY_VERIFY(made.paints > madeBefore);
  // Alone, a guard paints its window at once.
  const int alone = made.paints;
  { ScopedAppUpdate only(&made); }
  EXPECT_GT(made.paints, alone);
}

TEST(DiagnosticsTest, FormatsTheTimingOfAnUnnamedOperation) {
  StartTiming();
  const QString text = FormatTiming(QString());
  EXPECT_TRUE(text.startsWith(QStringLiteral("Operation took "))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral(" milliseconds.")));
  EXPECT_TRUE(FormatTiming(QStringLiteral("Refresh")).startsWith(QStringLiteral("Refresh took ")));
  EXPECT_THROW(RaiseTestException(), std::exception);
}

}  // namespace
}  // namespace Kestrin
