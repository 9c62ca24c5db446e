// The note-list commands as the program's entry wires them: a notebook named on the command
// line opens in the first main window, and the commands run in the real frame of its view.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>

#include "api/core_values.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/tree_item.h"
#include "base/command_args.h"
#include "commands/commands_registration.h"
#include "commands/window_roles.h"
#include "commands/window_view_host.h"
#include "editor/editor_registration.h"
#include "forms/forms_registration.h"
#include "forms/view_frame.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/mainwindow_registration.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "options/options_registration.h"
#include "panes/note_list_commands.h"
#include "panes/panes_registration.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_list.h"
#include "sessions/note_tree_rows.h"
#include "sessions/notebook_opening.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/settings_registration.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "views/views_registration.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace note_list_commands_program_test {

QString failure = QStringLiteral("did not run");
// What the deletion question asked, answered with yes.
QString asked;

#define CHECK(condition)                  \
  if (!(condition)) {                     \
    failure = QStringLiteral(#condition); \
    return;                               \
  }

// Longer than the keys' rest after an Undo before the note and the other views follow.
constexpr int kPastTheKeysRest = 400;

// Turns the event loop for a while, as a person waits.
void Wait(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// "title/depth" of the section's notes as stored.
QStringList Stored(KestrinCore::EntityManager& manager, const KestrinCore::Uuid& sectionId) {
  QStringList rows;
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
      manager.GetNoteRepository()->GetTreeItems(sectionId, *GetNullUuid()));
  while (items && items->MoveNext()) {
    const KestrinCore::Note* note = manager.GetNoteRepository()->Find(items->GetCurrent()->GetId());
    rows << (note ? ToUnicodeString(&note->GetTitle()) : QStringLiteral("?")) + u'/' +
                QString::number(items->GetCurrent()->GetDepth());
  }
  return rows;
}

void MakeNotebook(const QString& file) {
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  if (!made || !made->IsValid()) return;
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(made->GetValue());
  manager->BeginTransaction();
  KestrinCore::Section* section =
      CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Inbox"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  KestrinCore::Outline* outline = manager->GetOutline(section->GetId());
  OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
  KestrinCore::Note* alpha = builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId());
  alpha->SetTitle(*ToCoreString(QStringLiteral("Alpha")));
  builder->AddLastChild(alpha, GetDefaultNoteTemplateId())
      ->SetTitle(*ToCoreString(QStringLiteral("Child")));
  builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId())
      ->SetTitle(*ToCoreString(QStringLiteral("Beta")));
  manager->Commit();
}

void Inspect() {
  ProgramSharedMain()->FormCreate();
  QCoreApplication::sendPostedEvents();
  WindowViewHost* window = RoleOf<WindowViewHost>(ProgramSharedMain()->GetActiveMainForm());
  CHECK(window != nullptr);
  View* view = window->GetActiveView();
  CHECK(view != nullptr);
  auto* frame = dynamic_cast<TViewFrame*>(view->GetFrameCore());
  CHECK(frame != nullptr);
  frame->RebuildOutlineTree();
  NoteList* list = view->GetActiveNoteList();
  CHECK(list != nullptr && list->IsOutline());
  TreeList* tree = frame->GetTreeList(NoteListKind::kOutline);
  CHECK(tree != nullptr && tree->GetTopCount() == 2);
  KestrinCore::EntityManager& manager = *view->GetCoreSession()->GetEntityManager();
  const AutoUuid sectionId(view->GetSectionId());

  // Copy in the outline: the text and exactly the two private formats of a copy.
  TreeListNode* alpha = tree->GetTopItem(0);
  tree->ClearSelection();
  alpha->SetSelected(true);
  tree->SetFocusedNode(alpha);
  CommandArgs none;
  CHECK(list->GetState("Common.Copy", &none).GetEnabled());
  CHECK(list->Execute("Common.Copy", &none));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  CHECK(data != nullptr);
  QStringList formats = data->formats();
  formats.sort();
  CHECK(formats == QStringList({"Kestrin:NotesSelection", "Kestrin:NotesSource", "text/plain"}));
  CHECK(data->text() == QStringLiteral("Alpha\r\n\tChild\r\n"));

  // Pasted after Beta, as one undo step; undo takes it back.
  TreeListNode* beta = tree->GetTopItem(1);
  tree->ClearSelection();
  beta->SetSelected(true);
  tree->SetFocusedNode(beta);
  // The window's title formatting dialog reached the list's commands.
  CHECK(list->GetState("Formatting.FormatFont", &none).GetEnabled());
  CHECK(list->Execute("Common.Paste", &none));
  CHECK(Stored(manager, sectionId.Get()) ==
        QStringList({"Alpha/0", "Child/1", "Beta/0", "Alpha/0", "Child/1"}));
  // The pasted rows selected, as they are once the loop turns.
  QCoreApplication::sendPostedEvents();
  CHECK(list->GetState("Common.Undo", &none).GetEnabled());
  // Named after the command that made the step.
  CHECK(list->GetState("Common.Undo", &none).GetCaption() == QStringLiteral("&Undo Paste"));
  CHECK(list->Execute("Common.Undo", &none));
  CHECK(Stored(manager, sectionId.Get()) == QStringList({"Alpha/0", "Child/1", "Beta/0"}));
  // The note the step left selected is shown once the keys typed after it rest, not by the step:
  // a key right after it must not wait for the page.
  const AutoUuid selected(list->GetSelectedNoteId());
  CHECK(!selected.Get().IsNull());
  CHECK(frame->GetShownNoteId().IsNull());
  Wait(kPastTheKeysRest);
  CHECK(UuidEquals(frame->GetShownNoteId(), selected.Get()));
  // A click before then shows it first: it could land in the page of the note the step took.
  CHECK(list->Execute("Common.Redo", &none));
  CHECK(list->Execute("Common.Undo", &none));
  CHECK(frame->GetShownNoteId().IsNull());
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(frame, &press);
  CHECK(UuidEquals(frame->GetShownNoteId(), list->GetSelectedNoteId()));

  // Delete goes to the Trash once the question is confirmed.
  frame->RebuildOutlineTree();
  list = view->GetActiveNoteList();
  beta = FindNodeForNote(*tree, *GetNodeNoteId(tree->GetTopItem(1)));
  tree->ClearSelection();
  beta->SetSelected(true);
  tree->SetFocusedNode(beta);
  CHECK(list->Execute("Common.Delete", &none));
  CHECK(asked == QStringLiteral("Move 'Beta' to Trash?"));
  CHECK(Stored(manager, sectionId.Get()) == QStringList({"Alpha/0", "Child/1"}));
  CHECK(Stored(manager, GetDeletedNotesSectionId()) == QStringList({"Beta/0"}));
  failure.clear();
}

int RunComposedProgram() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return -1;

  ProgramRegistry registry;
  RegisterSettings(registry);
  RegisterOptions(registry);
  RegisterSessions(registry);
  RegisterCommands(registry);
  RegisterPanes(registry);
  RegisterMainWindow(registry);
  RegisterViews(registry);
  RegisterEditor(registry);
  RegisterForms(registry);
  MainWindowParts parts;
  parts.noteListDialogs.question = [](TaskDialog& dialog) {
    asked = dialog.GetState().message;
    return true;
  };
  registry.Add(std::move(parts));
  registry.SetRun([] {
    MakeNotebook(QDir::current().absoluteFilePath("Commands.knb"));
    Inspect();
  });
  char program[] = "kestrin";
  char notebook[] = "Commands.knb";
  char* argv[] = {program, notebook, nullptr};
  const int exitCode = RunProgram(2, argv, registry);
  if (!failure.isEmpty()) fprintf(stderr, "failed: %s\n", qPrintable(failure));
  return exitCode == 0 && failure.isEmpty() ? 0 : 1;
}

TEST(NoteListCommandProgramTest, CopyPasteUndoAndDeleteRunInTheFrameOfAnOpenedNotebook) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunComposedProgram()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace note_list_commands_program_test
}  // namespace Kestrin
