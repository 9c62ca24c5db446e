/*
 * Sends synthetic Qt events through the application's event filter and checks what it runs,
 * redirects, withholds or lets through. The fixture installs the hook on qApp, so an event given
 * to QApplication::sendEvent meets the hook before its target widget. The hook's callbacks lead to
 * fakes in the fixture that record presses, offered shortcuts and user input, while target widgets
 * count what still arrives. Many of the counts are running totals, so the order of steps within a
 * test matters.
 */
#include "mainwindow/application_hook.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include "base/command_bucket.h"
#include "base/test_commands.h"
#include "commands/command_routing.h"
#include "commands/shared_main_core_test_support.h"
#include "commands/window_popups.h"
#include "platform/test_application.h"
#include "settings/shortcut_manager.h"
#include "widgets/auto_complete.h"

namespace Kestrin {
namespace {

// Plays the active main window. A test points popup at a widget to stand for an open notebooks
// popup; null means none is open. Presses are recorded and close nothing.
class PopupWindow : public QWidget, public WindowPopups {
 public:
  QWidget* GetForm() override { return this; }
  QWidget* GetVisibleNotebooksPopup() override { return popup; }
  void ClosePopupsOutside(const QPoint& point, bool left) override {
    presses.push_back({point, left});
  }
  QWidget* popup = nullptr;
  std::vector<std::pair<QPoint, bool>> presses;
};

// Records each combination offered, claimed or not, so a test can tell a key that was declined
// from one that was not offered. It claims only bound, the Ctrl+Alt+P that the shortcut test
// sends.
class CountingShortcuts : public ShortcutManager {
 public:
  ShortcutState CheckShortcut(ShortCut) override { return {}; }
  bool HandleShortcut(ShortCut shortcut) override {
    handled.push_back(shortcut);
    return shortcut == bound;
  }
  void AssignShortcut(const QString&, ShortCut) override {}
  void RemoveShortcut(ShortCut) override {}
  void ResetShortcuts() override {}
  ShortCut bound = ShortCut::Make('P', false, true, true);
  std::vector<ShortCut> handled;
};

// Counts the wheel and key events that reach it.
class Target : public QWidget {
 public:
  int wheels = 0;
  int keys = 0;

 protected:
  void wheelEvent(QWheelEvent* event) override {
    ++wheels;
    event->accept();
  }
  // The base handler is not called, since it would ignore the key and let it climb to the parent.
  void keyPressEvent(QKeyEvent*) override { ++keys; }
};

// Made before the fixture's widgets.
struct WithApplication {
  WithApplication() { EnsureTestApplication(); }
};

class ApplicationHookTest : public ::testing::Test, private WithApplication {
 protected:
  ApplicationHookTest()
      : hook_(
            {[this] { return &window_; }, [this] { return &shortcuts_; }, [this] { ++inputs_; }}) {
    for (const char* id : {"View.ZoomIn", "View.ZoomOut"}) {
      auto command = std::make_unique<TestCommand>();
      // The next line moves the command into the bucket, so a raw pointer is kept for reading its
      // run count.
      zoom_[id] = command.get();
      bucket_.Add(id, std::move(command));
    }
    application_.bucket = &bucket_;
    qApp->installEventFilter(&hook_);
  }
  // The destructor body runs before the members are destroyed, so events from their teardown do
  // not pass through the hook.
  ~ApplicationHookTest() override { qApp->removeEventFilter(&hook_); }

  // Each wheel turn of the test is its own event.
  void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent wheel(QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    // Turns on the same widget share the position (2, 2). The hook remembers the timestamp and
    // position of the last wheel, so a fresh timestamp is what marks this as a new turn.
    wheel.setTimestamp(++time_);
    QApplication::sendEvent(target, &wheel);
  }

  PopupWindow window_;
  CountingShortcuts shortcuts_;
  int inputs_ = 0;
  CommandBucket bucket_;
  TestSharedMainCore application_;
  std::map<std::string, TestCommand*> zoom_;
  ApplicationEventHook hook_;
  quint64 time_ = 100;
};

TEST_F(ApplicationHookTest, CtrlWheelZoomsTheNoteEditorThroughItsCommandsAndWebViewsByTenPercent) {
  Target editor;
  editor.setObjectName(QStringLiteral("NoteEditor"));
  editor.setProperty("zoomFactor", 1.0);
  auto* inner = new Target();
  inner->setParent(&editor);
  Target page;
  page.setProperty("zoomFactor", 1.0);

  // The expected numbers are totals after the row, not per row: the zero delta in the third row
  // raises the zoom-out total from 1 to 2. Rows cannot be reordered without new totals. The page's
  // factor goes from 1.0 to 1.1 and back.
  struct Case {
    QWidget* target;
    int delta;
    Qt::KeyboardModifiers modifiers;
    int zoomIns, zoomOuts;
    double pageZoom;
  };
  const Case cases[] = {
      {inner, 120, Qt::ControlModifier, 1, 0, 1.0},  // from the engine's widget inside
      {&editor, -120, Qt::ControlModifier, 1, 1, 1.0},
      {&editor, 0, Qt::ControlModifier, 1, 2, 1.0},  // no delta zooms out
      {&editor, 120, Qt::NoModifier, 1, 2, 1.0},     // without Ctrl it scrolls
      {&page, 120, Qt::ControlModifier, 1, 2, 1.1},
      {&page, -120, Qt::ControlModifier, 1, 2, 1.0},
  };
  for (const Case& c : cases) {
    Wheel(c.target, c.delta, c.modifiers);
    EXPECT_EQ(zoom_["View.ZoomIn"]->runs, c.zoomIns) << c.delta;
    EXPECT_EQ(zoom_["View.ZoomOut"]->runs, c.zoomOuts) << c.delta;
    EXPECT_NEAR(page.property("zoomFactor").toDouble(), c.pageZoom, 1e-9);
  }
  // The editor's zoom keeps the wheel; the page still gets it.
  EXPECT_EQ(inner->wheels, 0);
  EXPECT_EQ(editor.wheels, 1);
  EXPECT_EQ(page.wheels, 2);
  // One for each row: a wheel that zooms counts as user input just like one that scrolls.
  EXPECT_EQ(inputs_, 6);
}

TEST_F(ApplicationHookTest, SpinBoxesAndOneLineEditsTakeTheWheelOnlyWhenFocused) {
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* spin = new QSpinBox();
  spin->setRange(0, 100);
  // The middle of the range leaves room for a step either way, so a value still at 50 means the
  // wheel did not act, not that a limit stopped it.
  spin->setValue(50);
  auto* list = new Target();
  list->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(spin);
  layout->addWidget(list);
  form.show();
  QApplication::setActiveWindow(&form);
  list->setFocus();
  ASSERT_TRUE(list->hasFocus());

  Wheel(spin, 120, Qt::NoModifier);
  EXPECT_EQ(spin->value(), 50);
  EXPECT_EQ(list->wheels, 1);  // the focused control has it
  spin->setFocus();
  Wheel(spin, 120, Qt::NoModifier);
  EXPECT_EQ(spin->value(), 51);
}

TEST_F(ApplicationHookTest, KeysGoToTheOpenNotebooksPopupAndPressesCloseThePopupsOutside) {
  QWidget form;
  auto* other = new Target();
  other->setParent(&form);
  other->setFocusPolicy(Qt::StrongFocus);
  Target popup;
  form.show();
  QApplication::setActiveWindow(&form);
  other->setFocus();

  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(other, &down);
  EXPECT_EQ(other->keys, 1);
  window_.popup = &popup;
  QApplication::sendEvent(other, &down);
  EXPECT_EQ(other->keys, 1);
  EXPECT_EQ(popup.keys, 1);
  // The popup is a local while window_ belongs to the fixture, so the pointer must not stay
  // behind.
  window_.popup = nullptr;

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), other->mapToGlobal(QPointF(1, 1)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  press.setTimestamp(++time_);
  QApplication::sendEvent(other, &press);
  ASSERT_EQ(window_.presses.size(), 1u);
  EXPECT_EQ(window_.presses[0].first, other->mapToGlobal(QPoint(1, 1)));
  EXPECT_TRUE(window_.presses[0].second);
  // Two key presses and one mouse press give three; whether the key handed to the popup counts
  // again is left open.
  EXPECT_GE(inputs_, 3);  // key presses and the press
}

TEST_F(ApplicationHookTest, TheShortcutManagerRunsItsKeyWhichIsThenNotDeliveredExceptUnderADialog) {
  Target target;
  // The application asks for the shortcut override before it delivers the press.
  auto send = [&target](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&target, &press);
  };
  send(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(shortcuts_.handled.size(), 1u);
  EXPECT_EQ(target.keys, 0);
  send(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(shortcuts_.handled.size(), 2u);
  EXPECT_EQ(target.keys, 1);

  QDialog dialog;
  dialog.setModal(true);
  dialog.show();
  // sendEvent reaches the target directly, although the dialog blocks its window for real input.
  // The combination claimed above is not even offered now, so handled stays at 2 and the target
  // counts the key.
  send(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(shortcuts_.handled.size(), 2u);
  EXPECT_EQ(target.keys, 2);
}

// In the note editor the program's keys run its commands, its press withheld from the engine even
// when other keys come first (the command's message and waits let them through); the engine
// keeps its own editing keys.
TEST_F(ApplicationHookTest, TheNoteEditorsKeysRunTheWindowsCommandsButTheEnginesOwn) {
  struct Bound {
    const char* id;
    const char* keys;
    bool enabled;
    int runs = 0;
  } bound[] = {{"Formatting.FormatFont", "Ctrl+D", true},
               {"Insert.Date", "Ctrl+Shift+A", false},
               {"Common.Undo", "Ctrl+Z", true}};
  for (Bound& b : bound) {
    auto* action = new QAction(&window_);
    SetActionCommandId(action, QString::fromLatin1(b.id));
    action->setShortcut(QKeySequence(QString::fromLatin1(b.keys)));
    action->setEnabled(b.enabled);
    QObject::connect(action, &QAction::triggered, [&b] { ++b.runs; });
    window_.addAction(action);
  }
  QWidget form;
  auto* editor = new Target();
  editor->setObjectName(QStringLiteral("NoteEditor"));
  editor->setProperty("zoomFactor", 1.0);
  editor->setParent(&form);
  auto* page = new Target();
  page->setParent(editor);
  page->setFocusPolicy(Qt::StrongFocus);
  form.show();
  QApplication::setActiveWindow(&form);
  page->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), page);

  auto override = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::ShortcutOverride, key, modifiers);
    // Key events start out accepted; ignoring this one first makes the returned state show whether
    // something took the override.
    event.ignore();
    QApplication::sendEvent(page, &event);
    return event.isAccepted();
  };
  auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(page, &event);
  };
  EXPECT_TRUE(override(Qt::Key_D, Qt::ControlModifier));
  EXPECT_EQ(bound[0].runs, 1);
  press(Qt::Key_X, Qt::NoModifier);  // typed while the command ran
  press(Qt::Key_D, Qt::ControlModifier);
  // Only X is counted: it left the stored Ctrl+D waiting, and that then matched the second press.
  EXPECT_EQ(page->keys, 1);
  // A disabled command's key does nothing, in the engine neither.
  EXPECT_TRUE(override(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier));
  press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(bound[1].runs, 0);
  EXPECT_EQ(page->keys, 1);
  // The engine's undo.
  EXPECT_FALSE(override(Qt::Key_Z, Qt::ControlModifier));
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(bound[2].runs, 0);
  EXPECT_EQ(page->keys, 2);
  // A plain key after the program's own reaches the page.
  press(Qt::Key_D, Qt::NoModifier);
  // X, Ctrl+Z and the plain D make three. A withheld combination includes its modifiers, so D
  // alone is a different key.
  EXPECT_EQ(page->keys, 3);
  // The actions belong to window_, which outlives bound, and their lambdas refer to elements of
  // bound, so they are deleted here. actions() returns a list of its own, so the deletions do not
  // disturb the loop.
  for (QAction* action : window_.actions()) delete action;
}

TEST_F(ApplicationHookTest, TabWhileTheCompletionPopupShowsChoosesInsteadOfMovingTheFocus) {
  QWidget form;
  auto* box = new QLineEdit(&form);
  // Created after box, so it follows box in Qt's tab order and is where an unclaimed Tab leads.
  auto* next = new QLineEdit(&form);
  auto* layout = new QVBoxLayout(&form);
  layout->addWidget(box);
  layout->addWidget(next);
  form.show();
  QApplication::setActiveWindow(&form);
  box->setFocus();
  TAutoComplete* popup = GetAutoCompleteForm();
  std::vector<std::pair<QString, int>> chosen;
  popup->SetSelectionCallback([&chosen](const QString& text, const QString&, int reason) {
    chosen.emplace_back(text, reason);
  });
  // Drops whatever the popup still holds. Both tags below match "ga", so the first row is then
  // "garden".
  popup->HideAndClear();
  for (const char* tag : {"garden", "gate"}) popup->AddItem(QString::fromLatin1(tag));
  auto open = [&] {
    popup->Filter(QStringLiteral("ga"), false, nullptr);
    popup->ShowAt(10, 10, QString());
    ASSERT_TRUE(popup->IsPopupVisible());
  };
  auto tab = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers);
    QApplication::sendEvent(box->hasFocus() ? box : next, &override);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(box->hasFocus() ? box : next, &press);
    return override.isAccepted();
  };

  // Tab and Shift+Tab choose the first row with the Tab reason; the box keeps the focus, and the
  // shortcut manager is not offered the key.
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Case& each :
       {Case{Qt::Key_Tab, Qt::NoModifier}, Case{Qt::Key_Backtab, Qt::ShiftModifier}}) {
    // Choosing closes the popup, so each round opens it again and clears both records.
    open();
    chosen.clear();
    shortcuts_.handled.clear();
    EXPECT_TRUE(tab(each.key, each.modifiers));
    // The whole list is compared, so a second choice made by the key press after the override
    // would fail.
    EXPECT_EQ(chosen, (std::vector<std::pair<QString, int>>{{"garden", AutoCompleteReason::kTab}}));
    EXPECT_FALSE(popup->IsPopupVisible());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(shortcuts_.handled.empty());
  }
  // Ctrl+Tab only closes it.
  open();
  chosen.clear();
  EXPECT_TRUE(tab(Qt::Key_Tab, Qt::ControlModifier));
  EXPECT_TRUE(chosen.empty());
  EXPECT_FALSE(popup->IsPopupVisible());
  EXPECT_TRUE(box->hasFocus());
  // Closed, Tab moves on as ever.
  tab(Qt::Key_Tab, Qt::NoModifier);
  EXPECT_TRUE(next->hasFocus());
  EXPECT_TRUE(chosen.empty());
  // The callback refers to the local chosen, so it is removed before that goes out of scope.
  popup->SetSelectionCallback({});
  popup->HideAndClear();
}

}  // namespace
}  // namespace Kestrin
