/*
 * Tests the Debug menu at three levels: the sandbox's result text alone, the menu that real main
 * windows build, and AddDebugItems on a plain QMenu. The window tests take each window's core out
 * of the form collection before deleting the window, because the core is reached through the
 * window.
 */
#include "mainwindow/debug_menu.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>

#include "commands/main_form_collection.h"
#include "commands/shared_main_core_test_support.h"
#include "commands/window_requests.h"
#include "commands/window_view_host.h"
#include "mainwindow/main_window.h"
#include "mainwindow/private_events.h"
#include "platform/test_application.h"
#include "settings/developer_tools.h"

namespace Kestrin {
namespace {

TEST(DebugMenuTest, TheSandboxAcceptsOnlyOkWithTheBoxChecked) {
  EXPECT_EQ(SandboxResultText(true, true), QStringLiteral("Accepted and checked."));
  EXPECT_EQ(SandboxResultText(true, false), QStringLiteral("Not accepted or not checked."));
  EXPECT_EQ(SandboxResultText(false, true), QStringLiteral("Not accepted or not checked."));
  EXPECT_EQ(SandboxResultText(false, false), QStringLiteral("Not accepted or not checked."));
}

// Counts the reopen requests a window posts to itself.
class Requests : public QObject {
 public:
  // Returning false lets the event go on to the window; the filter only counts.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == PrivateEventType(ReopenNotebookEvent)) ++reopens;
    return false;
  }
  int reopens = 0;
};

TEST(DebugMenuTest, EveryWindowHidesItAndItsViewItemsNeedAView) {
  EnsureTestApplication();
  TestSharedMainCore application;
  MainFormCollection& collection = application.GetMainForms();
  // Two windows, so that a rule kept only by the first one would fail here.
  for (int i = 0; i < 2; ++i) {
    TMain* window = CreateMainWindow();
    QMenu* debug = window->FindMenu(QStringLiteral("DebugMenuItem"));
    ASSERT_NE(debug, nullptr);
    // Compared with the constant rather than with true, so the test holds in builds with and
    // without the developer tools.
    EXPECT_EQ(window->menuBar()->actions().contains(debug->menuAction()), kDeveloperToolsPresent);
    EXPECT_FALSE(debug->menuAction()->isVisible());
    if (kDeveloperToolsPresent) {
      Requests requests;
      window->installEventFilter(&requests);
      // Without an active frame both items return early. RefreshTree must do so before its message
      // box, which is modal and would hold up the test.
      for (const char* name : {"DebugReloadNotebookMenuItem", "DebugRefreshMenuItem"}) {
        QAction* item = debug->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
      }
      // Delivers whatever was posted to the window now; without this the count would be zero even
      // if a reload had been requested.
      QCoreApplication::sendPostedEvents(window);
      EXPECT_EQ(requests.reopens, 0);
      window->removeEventFilter(&requests);
    }
    collection.Remove(&window->Core());
    delete window;
  }
}

TEST(DebugMenuTest, ItsItemsStandAroundTheCrashItemInTheMenusOrder) {
  EnsureTestApplication();
  TestSharedMainCore application;
  MainFormCollection& collection = application.GetMainForms();
  TMain* window = CreateMainWindow();
  QMenu menu;
  // The crash action is the only one present beforehand, so the final order shows where each item
  // was inserted.
  menu.addAction(window->FindAction(QStringLiteral("DebugCrash")));
  // Called directly rather than through FillDebugMenu, so the order is checked even where
  // kDeveloperToolsPresent is false.
  AddDebugItems(window->As<WindowViewHost>(), window->As<WindowRequests>(), window->GetParts(),
                menu);
  QStringList names;
  for (QAction* action : menu.actions()) names << action->objectName();
  // Nine items, then DebugCrash at index 9, then three more; index 11, used below, is therefore
  // the editor's tools item.
  EXPECT_EQ(names, (QStringList{"DebugSandboxFunctionMenuItem", "DebugReloadNotebookMenuItem",
                                "DebugRefreshMenuItem", "DebugFillDatesMenuItem",
                                "DebugRemoveTextsMenuItem", "DebugPurgeOpenNotebooksMenuItem",
                                "DebugGenerateDiaryUsMenuItem", "DebugGenerateDiaryMenuItem",
                                "DebugGenerateImagesMenuItem", "DebugCrash",
                                "DebugTinyMceInterfaceMenuItem", "DebugChromiumToolsMenuItem",
                                "DebugChromiumBrowserToolsMenuItem"}));
  // Hints are the captions without their "&".
  EXPECT_EQ(menu.actions().value(11)->toolTip(), QStringLiteral("Show Debug Tools (Editor)"));
  collection.Remove(&window->Core());
  delete window;
}

}  // namespace
}  // namespace Kestrin
