// The view frame's menus and buttons through the program's real start: a real notebook opens in
// the first main window, and the user's keys, clicks and presses reach the window's menus and
// commands. Each run happens in a process of its own, as the browser engine starts once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "commands/command_routing.h"
#include "commands/input_dialog.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window_session.h"
#include "interop/core_strings.h"
#include "mainwindow/action_updater.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "platform/tree_list.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/tag_lineage.h"
#include "sessions/view.h"
#include "startup/browser_test_support.h"
#include "startup/test_program_home.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace frame_controls_program_test {

// The first main window with a real notebook "Tasks" (Alpha, Beta) shown in its active view.
struct Shown {
  TMain* window = nullptr;
  View* view = nullptr;
  ViewFrameCore* frame = nullptr;
  KestrinCore::EntityManager* manager = nullptr;
  TreeList* tree = nullptr;
};

QString OpenTasksNotebook(Shown& shown) {
  const QString file = QDir::current().filePath(QStringLiteral("Controls.knb"));
  {
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    if (!made || !made->IsValid()) return QStringLiteral("notebook not made");
    KestrinCore::EntityManager& manager = *made->GetValue();
    KestrinCore::Section* section =
        CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Tasks"),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    for (const char* title : {"Alpha", "Beta"})
      builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId())
          ->SetTitle(*ToCoreString(QString::fromLatin1(title)));
    if (manager.Flush() != KestrinCore::ErrorCode::Success)
      return QStringLiteral("notebook not stored");
  }
  ProgramSharedMain()->FormCreate();
  MainFormCollection* windows = GetMainFormCollection();
  if (windows == nullptr || windows->GetCount() != 1) return QStringLiteral("no main window");
  shown.window = MainWindowOf(windows->GetAll()[0].Get());
  if (shown.window == nullptr) return QStringLiteral("no main window");
  // At the top of the screen, so the state menu has room to open below a row.
  shown.window->move(shown.window->x(), 0);
  shown.window->show();
  shown.window->activateWindow();
  if (!OpenOrCreateNotebookFile(file, true, QString())) return QStringLiteral("not opened");
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  if (session == nullptr) return QStringLiteral("no session");
  shown.manager = session->GetEntityManager();
  KestrinCore::Section* section =
      shown.manager->GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Tasks")));
  shown.view = section != nullptr ? shown.window->As<MainWindowRole>().GetWindow()->FindSectionView(
                                        session, section->GetId())
                                  : nullptr;
  if (shown.view == nullptr) return QStringLiteral("no view");
  shown.window->As<MainWindowRole>().GetWindow()->ActivateView(shown.view);
  QApplication::processEvents();
  shown.frame = shown.view->GetFrameCore();
  if (shown.frame == nullptr) return QStringLiteral("no frame");
  shown.frame->ActivateList(NoteListKind::kOutline);
  shown.tree = shown.frame->GetTreeList(NoteListKind::kOutline);
  return shown.tree != nullptr && shown.tree->GetTopCount() == 2 ? QString()
                                                                 : QStringLiteral("no rows");
}

// The row selected, focused, and its list holding the keyboard focus.
void FocusRow(TreeList& tree, int index) {
  TreeListNode* node = tree.GetTopItem(index);
  tree.ClearSelection();
  node->SetSelected(true);
  tree.SetFocusedNode(node);
  tree.GetView()->setFocus();
  QApplication::processEvents();
}

// Closes the menu open now (a drop-down button's menu runs its own loop) and names it.
QString CloseOpenMenu() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return QString();
  const QString name = menu->objectName();
  menu->close();
  return name;
}

// Runs the scenario (its failure text, empty when it passed) in the real program and reports
// the outcome as the process's exit code.
int RunAndReport(const std::function<QString()>& scenario) {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  QString failure = QStringLiteral("did not run");
  const int result = RunRealProgram([&] { failure = scenario(); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(failure, QString());
  });
}

#define CHECK(condition) \
  if (!(condition)) return QStringLiteral(#condition)

TEST(FrameControlProgramTest, TheStateMenuOpensBelowTheRowFromTheKeysAndFromTheRowsPicture) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      std::exit(RunAndReport([] {
        Shown shown;
        if (QString opened = OpenTasksNotebook(shown); !opened.isEmpty()) return opened;
        QMenu* states = shown.window->FindMenu(QStringLiteral("StatePopupMenu"));
        CHECK(states != nullptr);
        TreeListView* list = shown.tree->GetView();

        // From the keys: the menu's corner at the row's pictures, below the row.
        FocusRow(*shown.tree, 1);
        CHECK(GetCommandState("Note.StateIconMenu", nullptr).GetEnabled());
        ExecuteCommand("Note.StateIconMenu", nullptr);
        CHECK(states->isVisible());
        const QRect cell = list->GetCellRect(shown.tree->GetTopItem(1));
        CHECK(states->geometry().top() >= list->viewport()->mapToGlobal(cell.topLeft()).y());
        states->close();

        // A right click on the first row's note picture opens the same menu on that row.
        const QRect first = list->GetCellRect(shown.tree->GetTopItem(0));
        const int size = shown.tree->GetImageSize();
        const QPoint picture(first.left() + (shown.tree->HasStateImages() ? size : 0) + size / 2,
                             first.center().y());
        CHECK(list->HitTest(list->viewport()->mapTo(list, picture)).code == TreeListHitCode::Image);
        QTest::mousePress(list->viewport(), Qt::RightButton, Qt::NoModifier, picture);
        QTest::mouseRelease(list->viewport(), Qt::RightButton, Qt::NoModifier, picture);
        CHECK(states->isVisible());
        CHECK(shown.tree->GetFocusedNode() == shown.tree->GetTopItem(0));
        states->close();
        return QString();
      })),
      ::testing::ExitedWithCode(0), "");
}

TEST(FrameControlProgramTest, TheTagsPanesNewTagButtonMakesATag) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      std::exit(RunAndReport([] {
        Shown shown;
        if (QString opened = OpenTasksNotebook(shown); !opened.isEmpty()) return opened;
        if (!shown.window->As<MainWindowRole>().GetWindowSession()->IsPaneVisible(WindowPane::Tags))
          ExecuteCommand("Window.ToggleTagsPane", nullptr);
        auto* button = shown.window->findChild<QPushButton*>(QStringLiteral("NewTagButton"));
        CHECK(button != nullptr && button->text() == QStringLiteral("New Tag"));
        // The button follows the command once the window's updater has asked it.
        QApplication::processEvents();
        shown.window->GetActionUpdater().UpdateVisibleBars();
        CHECK(button->isVisible() && button->isEnabled());
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [] {
          if (auto* dialog = dynamic_cast<TInputDialog*>(QApplication::activeModalWidget())) {
            dialog->InputTextEdit->setText(QStringLiteral("Errands"));
            dialog->OkButton->click();
          }
        });
        answer.start();
        QTest::mouseClick(button, Qt::LeftButton);
        answer.stop();
        CHECK(!FindTagIdByLineage(QStringLiteral("Errands"), *shown.manager).IsNull());
        // The pane lists it.
        auto* tags = shown.window->findChild<TreeListView*>(QStringLiteral("TagsList"));
        CHECK(tags != nullptr);
        QApplication::processEvents();
        bool listed = false;
        for (TreeListNode* row = tags->GetTreeList()->GetFirstNode(); row != nullptr;
             row = row->GetNext())
          listed = listed || row->GetText() == QStringLiteral("Errands");
        CHECK(listed);
        return QString();
      })),
      ::testing::ExitedWithCode(0), "");
}

TEST(FrameControlProgramTest, TheNewPerspectiveAndNoteOptionsButtonsDropDownTheWindowsMenus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      std::exit(RunAndReport([] {
        Shown shown;
        if (QString opened = OpenTasksNotebook(shown); !opened.isEmpty()) return opened;
        auto* frame = dynamic_cast<QWidget*>(shown.frame);
        CHECK(frame != nullptr);
        QString opened;
        auto pressShowing = [&opened](QToolButton* button) {
          opened.clear();
          QTimer::singleShot(0, [&opened] { opened = CloseOpenMenu(); });
          QTest::mouseClick(button, Qt::LeftButton);
        };

        // "New" under the perspectives list drops down the window's new-perspective menu.
        auto* perspectives = frame->findChild<QWidget*>(QStringLiteral("PerspectivesPanel"));
        CHECK(perspectives != nullptr);
        if (!perspectives->isVisible()) ExecuteCommand("View.TogglePerspectives", nullptr);
        auto* newButton = frame->findChild<QToolButton*>(QStringLiteral("NewPerspectiveButton"));
        CHECK(newButton != nullptr && newButton->text() == QStringLiteral("New") &&
              newButton->isVisible());
        pressShowing(newButton);
        CHECK(opened == QStringLiteral("NewPerspectivePopupMenu"));

        // With one note selected the title bar's "…" drops down the note menu, also from the
        // window's "More Note Options" action.
        FocusRow(*shown.tree, 0);
        auto* more = frame->findChild<QToolButton*>(QStringLiteral("MoreNoteOptionsButton"));
        CHECK(more != nullptr && more->isVisible());
        pressShowing(more);
        CHECK(opened == QStringLiteral("NotePopupMenu"));
        QAction* action = shown.window->FindAction(QStringLiteral("ViewMoreNoteOptions"));
        CHECK(action != nullptr);
        opened.clear();
        QTimer::singleShot(0, [&opened] { opened = CloseOpenMenu(); });
        action->trigger();
        CHECK(opened == QStringLiteral("NotePopupMenu"));
        return QString();
      })),
      ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace frame_controls_program_test
}  // namespace Kestrin
