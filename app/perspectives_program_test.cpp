// The perspective dialogs through the program's real start: a real main window, a real notebook
// opened the program's way and its section's view, the dialogs reached through the opener the
// View commands find installed. A program runs once per process; the suite runs each test in a
// process of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "api/core_values.h"
#include "api/perspective_repository.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/system_attributes.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window_view_host.h"
#include "forms/view_frame.h"
#include "info/perspectives/columns_dialog.h"
#include "info/perspectives/perspectives_dialog.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "program_registration.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"
#include "sessions/open_core_sessions.h"
#include "sessions/perspective_rules.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "views/view_command_services.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace perspectives_program_test {

// Runs one scenario inside a started program: the home folder is prepared first, then the shared
// main form is created within the run, and only then does the scenario start. A failed ASSERT in
// the scenario returns from its lambda alone, so the exit code is still checked here.
void RunInProgram(const std::function<void()>& scenario) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(PrepareProgramHome(folder.path()));
  const int exitCode = RunRealProgram([&scenario] {
    // FormCreate has to come before the scenario, which expects the main form collection to hold
    // one window already.
    ProgramSharedMain()->FormCreate();
    scenario();
  });
  EXPECT_EQ(exitCode, 0);
  // The old directory is put back before the folder object is destroyed and its directory deleted,
  // so a run that worked inside it does not leave the process in a removed directory.
  QDir::setCurrent(previous);
}

// Must be called before the code that opens the dialog, because that call blocks until the dialog
// closes. The zero timer fires in the event loop the dialog runs, and by then the dialog is the
// active modal widget. The answer has to close the form, or the blocked call does not return.
template <class Form, class Answer>
void AnswerNextModal(Answer answer) {
  QTimer::singleShot(0, [answer] {
    // The cast gives null both when no modal widget is open and when the open one is of another
    // class.
    auto* form = dynamic_cast<Form*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr) << "no modal dialog of the expected class";
    answer(*form);
  });
}

// Reads the titles in the order the repository returns them, so comparing two results checks the
// order as well as the content.
QStringList Titles(KestrinCore::PerspectiveRepository& repository,
                   const KestrinCore::Uuid& section) {
  QStringList titles;
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Perspective*>> list(
      repository.FindBySection(section));
  // A null list gives no titles. Each title is converted to a QString, so the result does not
  // depend on the list after this function.
  for (int32_t i = 0; list && i < list->GetCount(); ++i)
    titles << ToUnicodeString(list->Get(i)->GetTitle());
  return titles;
}

// Builds a section with three perspectives, changes them through the first dialog, and checks the
// result in the session, in the file and in the undo name. The columns dialog then runs on the
// same view.
TEST(PerspectivesDialogProgramTest, TheDialogOfARealViewWritesEveryChangeWithoutAnUndoStep) {
  RunInProgram([] {
    MainFormCollection* collection = GetMainFormCollection();
    ASSERT_TRUE(collection != nullptr && collection->GetCount() == 1);
    auto* window = MainWindowOf(collection->GetAll()[0].Get());
    ASSERT_NE(window, nullptr);
    const QString file = QDir::current().filePath(QStringLiteral("Views.knb"));
    ASSERT_TRUE(OpenOrCreateNotebookFile(file, true, QString()));
    CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
    ASSERT_NE(session, nullptr);
    KestrinCore::EntityManager* manager = session->GetEntityManager();
    // Declared outside the block because the view lookup and both dialogs need the id after the
    // transaction has ended.
    AutoUuid sectionId;
    {
      ScopedTransaction transaction(session);
      KestrinCore::Section* section =
          CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                        KestrinCore::PerspectiveType::Tree, *GetNullUuid());
      sectionId = section->GetId();
      for (const char* title : {"Open", "Done"})
        AddNewSectionPerspective(*manager->GetPerspectiveRepository(),
                                 KestrinCore::PerspectiveType::List, sectionId.Get())
            ->SetTitle(*ToCoreString(QString::fromLatin1(title)));
      transaction.Commit();
    }
    // The section comes with one perspective of its own; Open and Done make three.
    ASSERT_EQ(Titles(*manager->GetPerspectiveRepository(), sectionId.Get()).size(), 3);
    View* view =
        window->As<MainWindowRole>().GetWindow()->FindSectionView(session, sectionId.Get());
    ASSERT_NE(view, nullptr);
    // The dialog host is taken from the active view frame below, so this view has to be made
    // active first.
    window->As<MainWindowRole>().GetWindow()->ActivateView(view);
    // Read after the setup transaction, so a later difference could come only from what the dialog
    // did.
    const QString undoBefore = ToUnicodeString(manager->GetRevisionService()->GetUndoActionName());
    PerspectiveDialogsHost* host =
        CommandServicesOf(window->As<WindowViewHost>().GetActiveViewFrame())
            .perspectiveDialogs.get();
    ASSERT_NE(host, nullptr);

    // The expectations inside the answer count only if it ran; the flag catches a call that
    // returns without showing its dialog.
    bool answered = false;
    const AutoUuid defaultId = view->GetDefaultPerspectiveId();
    AnswerNextModal<TPerspectivesDialog>([&](TPerspectivesDialog& form) {
      answered = true;
      EXPECT_EQ(form.windowTitle(), QStringLiteral("Notes Perspectives"));
      EXPECT_EQ(form.GetSelectedPerspectiveId(), defaultId);
      EXPECT_FALSE(form.DeleteMenuItem->isEnabled());
      EXPECT_FALSE(form.GroupEdit->isEnabled());
      // The new list is the fourth perspective and its duplicate the fifth. The sort is chosen
      // before duplicating, while the new list is the one being edited.
      form.NewListMenuItem->trigger();
      form.ChooseSortItem(form.SortEdit->findText(QStringLiteral("Priority")));
      form.DuplicateMenuItem->trigger();
      // The copy moves before the first row.
      form.DropOn(form.PerspectivesList->topLevelItem(0), true);
      form.CloseButton->click();
    });
    // Returns once the answer has clicked Close, so the local variables it captured by reference
    // are still alive while it runs.
    host->RunPerspectives(window, *view, defaultId.Get());
    EXPECT_TRUE(answered);

    const QStringList titles = Titles(*manager->GetPerspectiveRepository(), sectionId.Get());
    ASSERT_EQ(titles.size(), 5);
    // The copy was dropped before the first row and is now at index 0, while the new list it was
    // made from stays last at index 4.
    EXPECT_EQ(titles[0], QStringLiteral("Copy of ") + titles[4]);
    // A second entity manager reads the same file, which shows that the changes and their order
    // were stored and are not just held by the open session.
    FallibleEntityManagerPtr other = OpenEntityManager(file);
    ASSERT_TRUE(other && other->IsValid());
    EXPECT_EQ(Titles(*other->GetValue()->GetPerspectiveRepository(), sectionId.Get()), titles);
    EXPECT_EQ(ToUnicodeString(manager->GetRevisionService()->GetUndoActionName()), undoBefore);

    // The columns of the view's own note list.
    auto* frame = dynamic_cast<TViewFrame*>(view->GetFrameCore());
    ASSERT_NE(frame, nullptr);
    TreeList* tree = frame->GetCurrentNoteTree();
    ASSERT_NE(tree, nullptr);
    SectionSession& state = session->GetNotebookSession()->GetSectionSession(sectionId.Get());
    // Reset so that the second dialog has to prove on its own that it was shown.
    answered = false;
    AnswerNextModal<TColumnsDialog>([&](TColumnsDialog& form) {
      answered = true;
      // Reading item 0 needs at least one row, hence an ASSERT and not an EXPECT.
      ASSERT_GE(form.ColumnsListEdit->count(), 1);
      EXPECT_EQ(form.ColumnsListEdit->item(0)->text(), QStringLiteral("Title"));
      form.OkButton->click();
    });
    EXPECT_TRUE(host->RunColumns(window, *view, state, *tree));
    EXPECT_TRUE(answered);
    // Accepting the dialog must leave columns in the session state of the perspective the view is
    // showing, even though no column was changed.
    EXPECT_FALSE(
        state.GetPerspectiveSession(view->GetActivePerspectiveId().Get()).GetColumns().empty());
  });
}

}  // namespace perspectives_program_test
}  // namespace Kestrin
