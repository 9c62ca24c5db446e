#include "mainwindow/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <memory>

#include "base/app_analytics.h"
#include "base/held_input_wait.h"
#include "base/program_registry.h"
#include "base/test_commands.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/progress_indicators.h"
#include "commands/shared_main_core_test_support.h"
#include "commands/window.h"
#include "commands/window_focus.h"
#include "commands/window_impl.h"
#include "commands/window_popups.h"
#include "commands/window_status.h"
#include "commands/window_toolbars.h"
#include "mainwindow/action_updater.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/application_hook.h"
#include "mainwindow/main_actions.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/main_window_shared.h"
#include "mainwindow/main_window_views.h"
#include "mainwindow/private_events.h"
#include "platform/test_application.h"
#include "settings/shortcut_manager.h"
#include "startup/application_session.h"
#include "widgets/app_update.h"
#include "widgets/theme_pictures.h"

namespace Kestrin {
namespace {

class CountingClient : public NullAnalyticsClient {
 public:
  void Track(const AppAnalyticsEvent&) override { ++events; }
  int events = 0;
};

class CountingAutoPaste : public ApplicationSessionEventListener {
 public:
  void OnAutoPasteChanged(bool) override { ++changes; }
  int changes = 0;
};

// Counts the private messages a window posts to itself.
class EventCounter : public QObject {
 public:
  explicit EventCounter(QObject* target) { target->installEventFilter(this); }
  int Count(int type) const { return counts.value(type); }
  QHash<int, int> counts;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    ++counts[event->type()];
    return false;
  }
};

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    EnsureTestApplication();
    // As the program's start does before any window.
    FollowIconTheme(false);
    ResetApplicationTerminatingForTest();
    application_.bucket = &bucket_;
    application_.activeContainer = [this]() -> CommandContainer* {
      return windows_.empty() ? nullptr : windows_.front()->As<MainWindowRole>().GetWindow();
    };
    application_.analytics = &client_;
  }
  ~MainWindowTest() override {
    for (TMain* window : windows_) {
      collection_.Remove(&window->Core());
      delete window;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetApplicationTerminatingForTest();
  }

  // registry: what the window is made with, as for CreateMainWindow.
  TMain* AddWindow(const ProgramRegistry* registry = nullptr) {
    TMain* window = CreateMainWindow(registry);
    windows_.push_back(window);
    return window;
  }
  TestCommand* AddCommand(const std::string& id) {
    auto command = std::make_unique<TestCommand>();
    TestCommand* kept = command.get();
    bucket_.Add(id, std::move(command));
    return kept;
  }
  void Refresh(TMain* window) {
    window->GetActionUpdater().UpdateActions(window->As<WindowToolbars>().GetActionList());
  }

  TestSharedMainCore application_;
  MainFormCollection& collection_ = application_.GetMainForms();
  CommandBucket bucket_;
  CountingClient client_;
  std::vector<TMain*> windows_;
};

TEST_F(MainWindowTest, ActionsTakeTheirCommandsStateOrFallBackToTheFirstWindowsCaption) {
  TMain* window = AddWindow();
  TestCommand* copy = AddCommand("Common.Copy");
  copy->caption = QStringLiteral("Copy Note");
  TestCommand* undo = AddCommand("Common.Undo");
  undo->checked = true;
  TestCommand* hidden = AddCommand("View.Print");
  hidden->visible = false;
  Refresh(window);

  QAction* editCopy = window->FindAction(QStringLiteral("EditCopy"));
  EXPECT_TRUE(editCopy->isEnabled());
  EXPECT_EQ(GetActionCaption(editCopy), QStringLiteral("Copy Note"));
  EXPECT_TRUE(window->FindAction(QStringLiteral("EditUndo"))->isChecked());
  EXPECT_FALSE(window->FindAction(QStringLiteral("FilePrint"))->isVisible());

  // No container knows it: disabled, with the caption the first window declared.
  QAction* open = window->FindAction(QStringLiteral("FileOpen"));
  EXPECT_FALSE(open->isEnabled());
  EXPECT_EQ(GetActionCaption(open),
            GetDefaultActionCaption(QStringLiteral("Application.OpenNotebook")));
  EXPECT_FALSE(GetActionCaption(open).isEmpty());
  // A command without a caption of its own: the recorded one.
  copy->caption.clear();
  Refresh(window);
  EXPECT_EQ(GetActionCaption(editCopy), GetDefaultActionCaption(QStringLiteral("Common.Copy")));
}

TEST_F(MainWindowTest, AnActionShownInSeveralPlacesHasOneState) {
  TMain* window = AddWindow();
  TestCommand* copy = AddCommand("Common.Copy");
  QAction* editCopy = window->FindAction(QStringLiteral("EditCopy"));
  const QList<QObject*> places = editCopy->associatedObjects();
  int menus = 0;
  for (QObject* place : places) menus += qobject_cast<QMenu*>(place) != nullptr ? 1 : 0;
  EXPECT_GE(menus, 6);
  EXPECT_TRUE(window->FindToolbar(QStringLiteral("Standard"))->actions().contains(editCopy));
  EXPECT_TRUE(
      window->FindMenu(QStringLiteral("NoteEditorPopupMenu"))->actions().contains(editCopy));

  window->FindToolbar(QStringLiteral("Standard"))->show();
  window->show();
  // Only the visible bars on an update: the Standard toolbar carries EditCopy.
  window->GetActionUpdater().UpdateVisibleBars();
  EXPECT_TRUE(editCopy->isEnabled());
  copy->enabled = false;
  Q_EMIT window->FindMenu(QStringLiteral("TreeEditorPopupMenu"))->aboutToShow();
  EXPECT_FALSE(editCopy->isEnabled());
}

TEST_F(MainWindowTest, TheBarsFollowWhatMayChangeAStateOnceForABurstAndRestOtherwise) {
  TMain* window = AddWindow();
  TestCommand* copy = AddCommand("Common.Copy");
  QAction* editCopy = window->FindAction(QStringLiteral("EditCopy"));
  window->FindToolbar(QStringLiteral("Standard"))->show();
  window->show();
  ActionUpdater& updater = window->GetActionUpdater();
  const auto settle = [&] {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !updater.IsUpdatePending(); }, 2000));
  };
  settle();
  ASSERT_TRUE(editCopy->isEnabled());
  int asked = copy->enabledAsks;
  updater.UpdateVisibleBars();
  const int perUpdate = copy->enabledAsks - asked;
  ASSERT_GT(perUpdate, 0);
  asked = copy->enabledAsks;

  // At rest nothing asks, however long it lasts.
  copy->enabled = false;
  QTest::qWait(3 * kActionUpdateIntervalMs);
  EXPECT_EQ(copy->enabledAsks, asked);
  EXPECT_TRUE(editCopy->isEnabled());

  // A burst of keys through the program's event hook: one update after it.
  ApplicationEventHook hook({});
  QWidget target;
  for (int i = 0; i < 5; ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    hook.eventFilter(&target, &press);
  }
  EXPECT_TRUE(updater.IsUpdatePending());
  settle();
  EXPECT_FALSE(editCopy->isEnabled());
  EXPECT_EQ(copy->enabledAsks, asked + perUpdate);

  // A paint is no reason to ask.
  QEvent paint(QEvent::UpdateRequest);
  hook.eventFilter(&target, &paint);
  EXPECT_FALSE(updater.IsUpdatePending());

  // During a bulk update the states are asked again until it ends, with no event to say so.
  copy->enabled = true;
  BeginAppUpdate();
  InvalidateActionStates();
  QTest::qWait(3 * kActionUpdateIntervalMs);
  EXPECT_FALSE(editCopy->isEnabled());
  EXPECT_TRUE(updater.IsUpdatePending());
  EndAppUpdate();
  settle();
  EXPECT_TRUE(editCopy->isEnabled());

  // An update inside a dialog's loop comes before the rest of its command: once the dialog's
  // loop is left, the states are asked again.
  QEventLoop program;
  QTimer::singleShot(0, &program, [&] {
    copy->enabled = false;
    InvalidateActionStates();
    QEventLoop dialog;
    QTimer::singleShot(3 * kActionUpdateIntervalMs, &dialog, &QEventLoop::quit);
    dialog.exec();
    EXPECT_FALSE(editCopy->isEnabled());
    copy->enabled = true;
    QTimer::singleShot(3 * kActionUpdateIntervalMs, &program, &QEventLoop::quit);
  });
  program.exec();
  EXPECT_TRUE(editCopy->isEnabled());
}

TEST_F(MainWindowTest, NothingIsEnabledWhileTheProgramUpdatesOrAnEditorOfItsOwnIsActive) {
  TMain* window = AddWindow();
  AddCommand("Common.Copy");
  QAction* editCopy = window->FindAction(QStringLiteral("EditCopy"));
  QAction* exit = window->FindAction(QStringLiteral("FileExitAsync"));

  BeginAppUpdate();
  Refresh(window);
  EXPECT_FALSE(editCopy->isEnabled());
  EndAppUpdate();
  Refresh(window);
  EXPECT_TRUE(editCopy->isEnabled());
  EXPECT_TRUE(exit->isEnabled());
  // Long work turning the event loop: the menus that open meanwhile offer nothing.
  bool enabledDuringTheWork = true;
  QTimer::singleShot(0, [&] {
    Refresh(window);
    enabledDuringTheWork = editCopy->isEnabled() || exit->isEnabled();
  });
  RunLongWorkTurn();
  EXPECT_FALSE(enabledDuringTheWork);
  Refresh(window);
  EXPECT_TRUE(editCopy->isEnabled());

  QWidget inplaceEditor;
  inplaceEditor.setProperty(kInplaceEditorProperty, true);
  QWidget findDialog;
  QWidget otherDialog;
  window->SetFindReplaceDialog(&findDialog);
  struct Case {
    QWidget* active;
    bool enabled;
  };
  for (const Case& c :
       {Case{&inplaceEditor, false}, Case{&findDialog, false}, Case{&otherDialog, true}}) {
    c.active->show();
    QApplication::setActiveWindow(c.active);
    Refresh(window);
    EXPECT_EQ(editCopy->isEnabled(), c.enabled);
    c.active->hide();
  }
  QApplication::setActiveWindow(nullptr);
}

TEST_F(MainWindowTest, ActionsRunTheirCommandsAsTheirBindingSays) {
  TMain* window = AddWindow();
  ApplicationSession& autoPaste = GetAutoPasteSession();
  CountingAutoPaste listener;
  autoPaste.AddListener(&listener);
  autoPaste.SetAutoPasteEnabled(true);
  listener.changes = 0;
  bool pasteWasOff = false;
  bucket_.Add("Common.Copy", std::make_unique<TestCommand>([&](CommandArgs*) {
                pasteWasOff = !autoPaste.IsAutoPasteEnabled();
              }));
  TestCommand* print = AddCommand("View.Print");
  auto insertNoteCommand = std::make_unique<TestCommand>();
  TestCommand* insertNote = insertNoteCommand.get();
  window->GetWindowImpl().GetBucket()->Add("View.InsertNote", std::move(insertNoteCommand));
  TestCommand* stateIcon = AddCommand("View.SetStateIcon");
  Refresh(window);

  window->FindAction(QStringLiteral("EditCopy"))->trigger();
  window->FindAction(QStringLiteral("EditCopy"))->trigger();
  EXPECT_TRUE(pasteWasOff);
  // Listeners hear of the change once; the copy itself is not tracked.
  EXPECT_EQ(listener.changes, 1);
  EXPECT_EQ(client_.events, 0);

  window->FindAction(QStringLiteral("FilePrint"))->trigger();
  EXPECT_EQ(print->runs, 1);
  EXPECT_EQ(client_.events, 1);

  QAction* newButton = window->FindAction(QStringLiteral("FileNewButton"));
  const QString caption = newButton->text();
  newButton->trigger();
  EXPECT_EQ(insertNote->runs, 1);
  insertNote->enabled = false;
  Refresh(window);
  EXPECT_FALSE(newButton->isEnabled());
  newButton->setEnabled(true);
  newButton->trigger();
  EXPECT_EQ(insertNote->runs, 1);
  EXPECT_EQ(newButton->text(), caption);

  // State icons: the note state is the action's number; StateNone never hides.
  stateIcon->visible = false;
  Refresh(window);
  EXPECT_TRUE(window->FindAction(QStringLiteral("StateNone"))->isVisible());
  EXPECT_FALSE(window->FindAction(QStringLiteral("StateUser3"))->isVisible());
  window->FindAction(QStringLiteral("StateUser3"))->trigger();
  ASSERT_EQ(stateIcon->runs, 1);
  autoPaste.RemoveListener(&listener);
}

TEST_F(MainWindowTest, RetiredItemsLeaveTheMenusButKeepTheirKeys) {
  TMain* window = AddWindow();
  QAction* symbol = window->FindAction(QStringLiteral("InsertSymbol"));
  EXPECT_FALSE(window->FindMenu(QStringLiteral("InsertMenuItem"))->actions().contains(symbol));
  EXPECT_TRUE(window->actions().contains(symbol));
  // F1 is help's alone: no other item holds or shows it.
  EXPECT_EQ(window->FindAction(QStringLiteral("HelpGeneral"))->shortcuts(),
            QList<QKeySequence>{QKeySequence(Qt::Key_F1)});
  QAction* legacy = window->FindAction(QStringLiteral("HelpImportLegacyTopics"));
  EXPECT_TRUE(legacy->shortcuts().isEmpty());
  EXPECT_FALSE(legacy->text().contains(QLatin1Char('\t')));
  EXPECT_TRUE(window->FindAction(QStringLiteral("InsertLinkEdit"))->shortcuts().isEmpty());
  EXPECT_EQ(window->FindAction(QStringLiteral("InsertLink"))->shortcuts(),
            QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_K)});
}

TEST_F(MainWindowTest, ClosingTheOnlyWindowKeepsItOrExits) {
  TMain* window = AddWindow();
  TestCommand* exit = AddCommand("Application.Exit");
  window->show();
  QApplication::setActiveWindow(window);
  QCoreApplication::processEvents();

  // Offscreen there is no tray: the window is minimised, stays, and no tip is shown.
  window->RequestClose(false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->isMinimized());
  EXPECT_TRUE(collection_.Contains(&window->Core()));
  EXPECT_EQ(exit->runs, 0);

  window->RequestClose(true);
  EXPECT_EQ(exit->runs, 1);
  EXPECT_TRUE(collection_.Contains(&window->Core()));
}

TEST_F(MainWindowTest, ClosingOneOfTwoWindowsRemovesJustThatOne) {
  TMain* first = AddWindow();
  TMain* second = AddWindow();
  windows_.pop_back();  // the window frees itself
  QPointer<TMain> closing(second);
  BeginAppUpdate();
  second->RequestClose(false);
  EndAppUpdate();
  EXPECT_TRUE(collection_.Contains(&second->Core()));

  second->RequestClose(false);
  EXPECT_FALSE(collection_.Contains(&second->Core()));
  EXPECT_TRUE(second->IsHiding());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closing.isNull());
  EXPECT_TRUE(collection_.Contains(&first->Core()));
}

class ScrollCountingViews : public MainWindowViews {
 public:
  explicit ScrollCountingViews(int& scrolls) : scrolls_(scrolls) {}
  ViewLifecycleService* GetLifecycleService() override { return nullptr; }
  void OnTabDoubleClicked(int) override {}
  void ScrollToActiveTab() override { ++scrolls_; }

 private:
  int& scrolls_;
};

TEST_F(MainWindowTest, OnlyTheFirstShowDoesItsOneTimeWork) {
  int scrolls = 0;
  ProgramRegistry registry;
  MainWindowParts parts;
  parts.views = [&scrolls](TMain&) { return std::make_unique<ScrollCountingViews>(scrolls); };
  registry.Add(std::move(parts));
  TMain* window = AddWindow(&registry);
  EventCounter counter(window);
  window->show();
  QCoreApplication::sendPostedEvents(window);
  window->hide();
  window->show();
  QCoreApplication::sendPostedEvents(window);
  EXPECT_EQ(counter.Count(UpdateViewTabsEvent), 1);
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(counter.Count(ShowInstructionsEvent), 1);
  EXPECT_FALSE(window->GetInstructionsPanel()->isHidden());
}

class DensityListener : public WindowEventListener {
 public:
  void OnDpiChanged(WindowEventArgs&) override { ++changes; }
  int changes = 0;
};

TEST_F(MainWindowTest, ADensityChangeTellsTheWindowsListenersAndAShowDoesNot) {
  TMain* window = AddWindow();
  DensityListener listener;
  window->As<MainWindowRole>().GetWindow()->AddListener(&listener);
  window->show();
  window->hide();
  window->show();
  EXPECT_EQ(listener.changes, 0);
  QScreen* screen = window->windowHandle()->screen();
  Q_EMIT screen->logicalDotsPerInchChanged(screen->logicalDotsPerInch());
  EXPECT_EQ(listener.changes, 1);
  window->As<MainWindowRole>().GetWindow()->RemoveListener(&listener);
}

TEST_F(MainWindowTest, ClipsAreHandedOnAndRecordedButDroppedDuringTheExit) {
  QStringList fields;
  QStringList json;
  ProgramRegistry registry;
  MainWindowParts parts;
  parts.fieldsClip = [&](MainCore&, const QString& text) { fields << text; };
  parts.jsonClip = [&](MainCore&, const QString& text) { json << text; };
  registry.Add(std::move(parts));
  TMain* window = AddWindow(&registry);
  CopyDataEvent fieldsClip(CommandTextEvent, QByteArray("a\x01\xC3\xA9"));
  QCoreApplication::sendEvent(window, &fieldsClip);
  QCoreApplication::postEvent(window, new CopyDataEvent(JsonClipEvent, QByteArray("{}")));
  QCoreApplication::sendPostedEvents(window);
  EXPECT_EQ(fields, QStringList{QString::fromUtf8("a\x01\xC3\xA9")});
  EXPECT_EQ(json, QStringList{QStringLiteral("{}")});
  EXPECT_EQ(client_.events, 2);

  // The exit frees the windows of the collection: this one stays for the late clip.
  collection_.Remove(&window->Core());
  BeginApplicationExit();
  collection_.Add(&window->Core());
  QCoreApplication::postEvent(window, new CopyDataEvent(JsonClipEvent, QByteArray("{}")));
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(json.size(), 1);
  EXPECT_EQ(client_.events, 2);
}

TEST_F(MainWindowTest, AReopenRequestReopensOnlyAnOpenNotebook) {
  QStringList reopened;
  ProgramRegistry registry;
  MainWindowParts parts;
  parts.reopenNotebook = [&](const QString& file) { reopened << file; };
  registry.Add(std::move(parts));
  TMain* window = AddWindow(&registry);
  QCoreApplication::postEvent(window,
                              new TextEvent(ReopenNotebookEvent, QStringLiteral("/nowhere.knb")));
  QCoreApplication::sendPostedEvents(window);
  EXPECT_TRUE(reopened.isEmpty());
}

TEST_F(MainWindowTest, ClonesArePlacedAfterTheirSource) {
  TMain* source = AddWindow();
  source->setGeometry(100, 100, 800, 500);
  source->show();
  const QRect normal = source->normalGeometry();
  source->showMaximized();
  QCoreApplication::processEvents();
  TMain* maximized = CloneMainWindow(*source);
  windows_.push_back(maximized);
  QCoreApplication::processEvents();
  EXPECT_TRUE(maximized->isMaximized());
  EXPECT_EQ(maximized->normalGeometry().size(), normal.size());
  EXPECT_TRUE(collection_.Contains(&maximized->Core()));

  source->showNormal();
  source->showMinimized();
  QCoreApplication::processEvents();
  TMain* centred = CloneMainWindow(*source);
  windows_.push_back(centred);
  QCoreApplication::processEvents();
  const QPoint screenCentre = source->screen()->availableGeometry().center();
  EXPECT_LE((centred->geometry().center() - screenCentre).manhattanLength(), 2);
  EXPECT_EQ(centred->As<MainWindowRole>().GetWindowSession()->IsEditorModeEnabled(),
            source->As<MainWindowRole>().GetWindowSession()->IsEditorModeEnabled());
}

TEST_F(MainWindowTest, TheWindowShowsReminderCountsAndFocusesSearch) {
  TMain* window = AddWindow();
  window->As<WindowStatus>().SetReminderCount(2);
  EXPECT_EQ(window->GetStatusBarView().GetPanelText(kRemindersPanel),
            QStringLiteral("Reminders: 2"));
  EXPECT_TRUE(window->GetStatusBarView().IsPanelShown(kRemindersPanel));
  window->As<WindowStatus>().SetReminderCount(0);
  EXPECT_FALSE(window->GetStatusBarView().IsPanelShown(kRemindersPanel));

  TestCommand* toggle = AddCommand("Window.ToggleSearchResults");
  window->show();
  QApplication::setActiveWindow(window);
  QToolBar* search = window->FindToolbar(QStringLiteral("Search"));
  search->show();
  window->As<WindowFocus>().FocusSearch();
  EXPECT_EQ(toggle->runs, 0);
  EXPECT_EQ(QApplication::focusWidget(),
            window->findChild<QLineEdit*>(QStringLiteral("SearchEdit")));
  search->hide();
  window->As<WindowFocus>().FocusSearch();
  EXPECT_EQ(toggle->runs, 1);
}

TEST_F(MainWindowTest, GivesProgressIndicatorsItsStatusBarAndFloatingPanel) {
  TMain* window = AddWindow();
  WindowStatus* core = &window->As<WindowStatus>();
  EXPECT_EQ(core->GetStatusBar(), window->findChild<QStatusBar*>(QStringLiteral("StatusBar")));
  const ProgressControls status = core->GetStatusBarProgress();
  EXPECT_EQ(status.label->objectName(), QStringLiteral("StatusBarProgressLabel"));
  EXPECT_EQ(status.bar->objectName(), QStringLiteral("StatusBarProgress"));
  EXPECT_TRUE(status.panel->isHidden());
  const ProgressControls floating = core->GetFloatProgress();
  EXPECT_EQ(floating.panel->objectName(), QStringLiteral("ProgressPanel"));
  EXPECT_EQ(floating.panel->parentWidget(), window);
  EXPECT_TRUE(floating.panel->isHidden());
}

TEST_F(MainWindowTest, TheStatusBarsLayoutButtonsShowPicturesThatOutliveStateChanges) {
  TMain* window = AddWindow();
  auto* panel = window->findChild<QWidget*>(QStringLiteral("StatusBarButtonsContainer"));
  ASSERT_NE(panel, nullptr);
  const QList<QToolButton*> buttons = panel->findChildren<QToolButton*>();
  ASSERT_EQ(buttons.size(), 3);
  for (QToolButton* button : buttons) {
    button->defaultAction()->setEnabled(!button->defaultAction()->isEnabled());
    EXPECT_FALSE(button->icon().isNull()) << button->defaultAction()->text().toStdString();
    EXPECT_FALSE(button->accessibleName().isEmpty());
  }
}

TEST_F(MainWindowTest, EveryToolbarButtonShowsAPictureAndAShortCaption) {
  TMain* window = AddWindow();
  TestCommand* undo = AddCommand("Common.Undo");
  undo->caption = QStringLiteral("Undo Edit Note Content For 'Note'");
  Refresh(window);
  int buttons = 0;
  for (const ToolbarDef& def : GetToolbarTable()) {
    QToolBar* bar = window->FindToolbar(QString::fromLatin1(def.storedName));
    ASSERT_NE(bar, nullptr) << def.storedName;
    for (QAction* action : bar->actions()) {
      // The boxes are no buttons.
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
      if (action->isSeparator() || button == nullptr) continue;
      ++buttons;
      EXPECT_FALSE(button->icon().isNull())
          << def.storedName << " " << action->objectName().toStdString();
      EXPECT_LE(button->text().size(), 20) << button->text().toStdString();
    }
  }
  EXPECT_GT(buttons, 30);
  // The long caption is the hint; the button keeps the short one.
  QAction* editUndo = window->FindAction(QStringLiteral("EditUndo"));
  EXPECT_EQ(GetActionCaption(editUndo), undo->caption);
  EXPECT_EQ(editUndo->iconText(), QStringLiteral("Undo"));
  EXPECT_EQ(editUndo->toolTip(), undo->caption);
}

TEST_F(MainWindowTest, ACommandsImageIndexShowsItsWorkspacePictureUntilItAsksForNone) {
  TMain* window = AddWindow();
  TestCommand* hoist = AddCommand("View.ToggleHoist");
  QAction* action = window->FindAction(QStringLiteral("ToolsHoist"));
  const QString own = action->icon().name();
  ASSERT_FALSE(own.isEmpty());
  struct Case {
    int imageIndex;
    QString expected;
  };
  const Case cases[] = {
      {112, GetImageSlotIconName(QStringLiteral("WorkspaceImages"), 112)},
      {72, GetImageSlotIconName(QStringLiteral("WorkspaceImages"), 72)},
      // A slot that shows nothing, and no index at all: the action's own picture.
      {500, own},
      {112, GetImageSlotIconName(QStringLiteral("WorkspaceImages"), 112)},
      {-1, own},
  };
  for (const Case& c : cases) {
    hoist->imageIndex = c.imageIndex;
    Refresh(window);
    EXPECT_FALSE(c.expected.isEmpty());
    EXPECT_EQ(action->icon().name(), c.expected) << c.imageIndex;
  }
  EXPECT_NE(GetImageSlotIconName(QStringLiteral("WorkspaceImages"), 112), own);
}

TEST_F(MainWindowTest, TheTrayMenuOffersTheWindowNewNotesAndTheExit) {
  TMain* window = AddWindow();
  QMenu* menu = window->As<WindowPopups>().GetTrayMenu();
  ASSERT_NE(menu, nullptr);
  QStringList names;
  for (QAction* action : menu->actions()) names << action->objectName();
  EXPECT_EQ(names, QStringList({"TrayRestore", "NewNote", "WindowNew", "FileExitAsync",
                                "EditAutoPaste", "EditGlobalPaste"}));
}

TEST_F(MainWindowTest, ProgressInTheStatusBarLeavesTheWindowsSizeAlone) {
  TMain* window = AddWindow();
  window->resize(900, 500);
  window->show();
  window->As<WindowStatus>().GetStatusBar()->show();
  QCoreApplication::processEvents();
  const QSize before = window->size();
  for (int run = 0; run < 2; ++run) {
    StatusBarProgressIndicator progress(&window->As<WindowStatus>());
    progress.ShowText(QStringLiteral("Importing notes: 1"));
    progress.ShowProgress(QStringLiteral("Importing notes"), 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), before);
    EXPECT_LE(window->minimumSizeHint().width(), before.width());
    const QWidget* panel = window->As<WindowStatus>().GetStatusBarProgress().panel;
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->width(), window->As<WindowStatus>().GetStatusBar()->width());
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(window->size(), before);
}

}  // namespace
}  // namespace Kestrin
