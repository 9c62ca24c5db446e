// The comment editor and the frame's text previewer through the program's real start: a real
// notebook opened the program's way, its section's view with the real frame and note lists.
// A program runs once per process; the suite runs each test in a process of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "api/section.h"
#include "base/command_args.h"
#include "base/editor_adaptor.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "editor/rich_edit.h"
#include "forms/view_frame.h"
#include "info/attributes/inplace_editor.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "panes/note_list_columns.h"
#include "panes/note_list_commands.h"
#include "platform/tree_list.h"
#include "program_registration.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace comment_editor_program_test {

// Runs the scenario inside a real program run, in a temporary home. A failed ASSERT in the
// scenario returns from that lambda alone, so the run still ends and its exit code is still
// checked.
void RunInProgram(const std::function<void()>& scenario) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(PrepareProgramHome(folder.path()));
  const int exitCode = RunRealProgram([&scenario] {
    // Comes before the scenario because Scene::Open expects the main window to exist already.
    ProgramSharedMain()->FormCreate();
    scenario();
  });
  EXPECT_EQ(exitCode, 0);
  // Leaves the temporary folder before QTemporaryDir's destructor deletes it at the end of this
  // function.
  QDir::setCurrent(previous);
}

// A notebook with one section and one note, its view shown in the first window.
struct Scene {
  // Plain pointers to objects of the running program, which the scene does not delete; use them
  // only inside the scenario. They stay null until Open reaches them.
  TMain* window = nullptr;
  CoreSession* session = nullptr;
  KestrinCore::EntityManager* manager = nullptr;
  View* view = nullptr;
  TViewFrame* frame = nullptr;
  AutoUuid noteId;

  // Returns false at the first step that fails, with the later fields still null, so a test must
  // assert the result before it uses any field.
  bool Open() {
    MainFormCollection* collection = GetMainFormCollection();
    // Exactly one main form is required, which makes index 0 below both valid and unambiguous.
    if (collection == nullptr || collection->GetCount() != 1) return false;
    window = MainWindowOf(collection->GetAll()[0].Get());
    const QString file = QDir::current().filePath(QStringLiteral("Comments.knb"));
    if (window == nullptr || !OpenOrCreateNotebookFile(file, true, QString())) return false;
    // The open call gives no session back here, so it is looked up by the same path that was
    // opened.
    session = GetOpenCoreSessions()->FindByFileName(file);
    if (session == nullptr) return false;
    manager = session->GetEntityManager();
    KestrinCore::Section* section =
        CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    const AutoUuid sectionId(section->GetId());
    // The section is flushed by itself; the transaction below covers just the note.
    manager->Flush();
    {
      ScopedTransaction transaction(session);
      const NoteFacade note(AddTopLevelNote(*manager, sectionId.Get()), manager);
      // Set before the commit, so the note and its title are stored together.
      note.SetTitle(QStringLiteral("Alpha"));
      noteId = AutoUuid(note.GetId());
      transaction.Commit();
    }
    view = window->As<MainWindowRole>().GetWindow()->FindSectionView(session, sectionId.Get());
    if (view == nullptr) return false;
    window->As<MainWindowRole>().GetWindow()->ActivateView(view);
    // The cast gives null both for a missing frame and for one of another type, so a single check
    // covers both.
    frame = dynamic_cast<TViewFrame*>(view->GetFrameCore());
    if (frame == nullptr) return false;
    // Rebuilt after the note was added and its view activated, so the tests find the note in the
    // outline; the wait that follows keeps them from starting while it is still opening.
    frame->RebuildOutlineTree();
    WaitForOpeningNote(*frame);
    return true;
  }
};

TEST(InplaceEditorProgramTest, EditCommentOpensTheProgramsCommentEditorAndStoresWhatWasTyped) {
  RunInProgram([] {
    Scene scene;
    ASSERT_TRUE(scene.Open());
    const CommentEditorSource& source = scene.window->GetParts().noteListDialogs.commentEditor;
    ASSERT_TRUE(source);
    // Fetched before the command runs: the later IsEditing check on this same object shows that
    // the command uses the program's own editor and not another one.
    auto* editor = dynamic_cast<TInplaceEditor*>(source());
    ASSERT_NE(editor, nullptr);
    NoteList* list = scene.view->GetActiveNoteList();
    ASSERT_NE(list, nullptr);
    // The command takes no arguments, so the note to edit comes from the selection.
    list->SelectNotes({scene.noteId});
    TreeList* tree = scene.frame->GetTreeList(NoteListKind::kOutline);
    ASSERT_NE(tree, nullptr);
    const AutoUuid comment = GetSystemAttributeUuid(SystemAttributeIndex::kComment);
    TreeListColumn* column = FindColumnForAttribute(*tree, comment.Get());
    // The outline may have no comment column, in which case one is made and bound to the
    // attribute. An existing one may be hidden, so it is made visible in either case.
    if (column == nullptr) {
      column = tree->CreateColumn(QStringLiteral("Comment"));
      SetColumnAttribute(column, comment.Get());
    }
    column->SetVisible(true);
    CommandArgs none;
    // Asserts that the command is enabled first, so a failure tells a disabled command from one
    // that ran without effect.
    ASSERT_TRUE(list->GetState("Note.EditComment", &none).GetEnabled());
    ASSERT_TRUE(list->Execute("Note.EditComment", &none));
    ASSERT_TRUE(editor->IsEditing());
    ASSERT_TRUE(editor->isVisible());
    QApplication::setActiveWindow(editor);
    QTest::keyClicks(editor->GetEditor(), QStringLiteral("Remember"));
    // The program's shared editing menu, its items as the typed text allows them.
    ASSERT_NE(SharedResources, nullptr);
    QMenu* menu = SharedResources->RichViewPopupMenu;
    editor->GetEditor()->setFocus();
    // Emitting the signal stands in for a right click. The connected code runs before the emit
    // returns, so the menu can be checked at once, provided it is opened without blocking.
    Q_EMIT editor->GetEditor()->customContextMenuRequested(QPoint(4, 4));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(SharedResources->RichViewUndo->isEnabled());
    // Text was typed but none is selected: undo and select all have something to work on, copy has
    // not.
    EXPECT_FALSE(SharedResources->RichViewCopy->isEnabled());
    EXPECT_TRUE(SharedResources->RichViewSelectAll->isEnabled());
    menu->close();
    // The menu must not end the editing when it opens or closes, or the Return below would have
    // nothing left to store.
    EXPECT_TRUE(editor->IsEditing());
    QTest::keyClick(editor->GetEditor(), Qt::Key_Return);
    EXPECT_FALSE(editor->IsEditing());
    // Read through a new facade from the entity manager, so it shows what was stored and not what
    // the editor still holds.
    EXPECT_EQ(NoteFacade::FromNoteId(*scene.manager, scene.noteId.Get()).GetComment(),
              QStringLiteral("Remember"));
  });
}

TEST(TextPreviewerCommandProgramTest, AnAttachedTextShownInThePreviewerIsCopiedThroughTheView) {
  RunInProgram([] {
    Scene scene;
    ASSERT_TRUE(scene.Open());
    const QString file = QDir::current().filePath(QStringLiteral("readme.txt"));
    {
      // The block closes the file, which flushes its 23 bytes, before the previewer reads it; with
      // the file still open the text could be missing from the buffer's unwritten part.
      QFile text(file);
      ASSERT_TRUE(text.open(QIODevice::WriteOnly));
      text.write("first line\nsecond line\n");
    }
    RichEdit* previewer = scene.frame->GetOrCreateTextPreviewer();
    ASSERT_NE(previewer, nullptr);
    // A second call must return the same previewer, not build another beside it.
    EXPECT_EQ(scene.frame->GetOrCreateTextPreviewer(), previewer);
    RichEditorAdaptor* adaptor = scene.frame->GetTextPreviewerAdaptor();
    ASSERT_NE(adaptor, nullptr);
    adaptor->InsertTextFile(file);
    EXPECT_FALSE(adaptor->IsEditable());
    // Keyboard focus needs a visible widget in an active window, so the window, the pane and the
    // previewer are shown before setFocus, and pending events are handled before the check.
    scene.window->show();
    QApplication::setActiveWindow(scene.window);
    scene.frame->ShowPane();
    scene.frame->ShowTextPreviewer();
    previewer->setFocus();
    QCoreApplication::processEvents();
    // The commands below go to the view and reach the previewer's text because it has the focus;
    // without that, their states would say nothing about the previewer.
    ASSERT_TRUE(scene.frame->IsTextPreviewerFocused());
    CommandArgs none;
    // Nothing is selected yet, so copy is disabled; after SelectAll the same query must answer
    // enabled. The link command is expected to be hidden altogether.
    EXPECT_FALSE(scene.view->GetState("Common.Copy", &none).GetEnabled());
    EXPECT_FALSE(scene.view->GetState("Link.CopyLink", &none).IsVisible());
    adaptor->SelectAll();
    ASSERT_TRUE(scene.view->GetState("Common.Copy", &none).GetEnabled());
    ASSERT_TRUE(scene.view->Execute("Common.Copy", &none));
    // The copy holds both lines including the final line break, exactly as written to the file.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("first line\nsecond line\n"));
  });
}

}  // namespace comment_editor_program_test
}  // namespace Kestrin
