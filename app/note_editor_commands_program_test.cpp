// The note editor's commands through the program's real start: a real window's view frame with
// a real note in the editor page, its text editor's bucket running the commands against the
// page's own reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/section_group.h"
#include "base/editor_adaptor.h"
#include "commands/main_form_collection.h"
#include "commands/notebook_open.h"
#include "editor/insert_table_dialog.h"
#include "forms/view_frame.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "program_registration.h"
#include "program_test_support.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "startup/browser_test_support.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"

namespace Kestrin {
namespace {

struct Outcome {
  bool opened = false;
  int commands = 0;
  bool boldChecked = false;
  QString boldHtml;
  std::vector<std::pair<std::string, bool>> checks;
  QString alignedHtml;
  bool bulletsChecked = false;
  bool bulletsRemoved = false;
  int tableCells = 0;
  bool indentInTable = true;
  bool mergeInTable = true;
  bool selectInTable = false;
};

QString Eval(QWebEnginePage& page, const QString& script) { return RunScript(page, script).toString(); }

void SelectWord(QWebEnginePage& page) {
  RunScript(page, QStringLiteral(
      "var ed = editor.editor_; var t = ed.getBody().querySelector('p').firstChild;"
      "var r = ed.dom.createRng(); r.setStart(t, 5); r.setEnd(t, 10); ed.selection.setRng(r);"
      "ed.focus(); ed.nodeChanged();"));
}

void RunCommands(Outcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Commands.knb"));
  if (!OpenOrCreateNotebookFile(file, true, QString())) return;
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  KestrinCore::Section* section =
      CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  const NoteFacade note(manager.GetOutline(section->GetId())->AddTopLevelNote(), &manager);
  note.SetContentUtf8("<p>some words here</p>");
  const AutoUuid noteId(note.GetNote()->GetId());
  manager.Flush();
  auto* main = dynamic_cast<TMain*>(GetMainFormCollection()->GetAll()[0].Get());
  main->show();
  View* view = main->GetWindow()->FindSectionView(session, section->GetId());
  main->GetWindow()->ActivateView(view);
  QApplication::processEvents();
  auto* frame = dynamic_cast<TViewFrame*>(view->GetFrameCore());
  auto* browser = frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"));
  QWebEnginePage& page = *browser->page();
  view->GetActiveNoteList()->SelectNote(noteId.Get());
  frame->ScheduleShowNoteText(0);
  RichEditorAdaptor& adaptor = *frame->GetNoteEditorAdaptor();
  outcome.opened =
      WaitFor([&] { return Eval(page, QStringLiteral("window.editor && editor.isReady() ? "
                                                     "editor.root_().textContent : ''")) ==
                           QStringLiteral("some words here"); }, 30000) &&
      WaitFor([&] { return adaptor.IsEditable(); }, 10000);
  if (!outcome.opened) return;
  TextEditor& editor = *frame->GetTextEditor();
  outcome.commands = dynamic_cast<CommandBucketHolder&>(editor).GetBucket()->GetCount();
  CommandArgs none;
  auto checked = [&](const char* id) { return editor.GetState(id, &none).IsChecked(); };

  SelectWord(page);
  WaitFor([&] { return adaptor.HasSelection(); }, 5000);
  editor.Execute("Formatting.ToggleBold", &none);
  outcome.boldChecked = WaitFor([&] { return checked("Formatting.ToggleBold"); }, 10000);
  outcome.boldHtml = Eval(page, QStringLiteral("editor.editor_.getContent()"));

  // Left is checked at first; toggling it off justifies the paragraph, and the others follow.
  auto alignment = [&](const char* expected) {
    return WaitFor([&] { return checked(expected); }, 10000);
  };
  outcome.checks.emplace_back("Formatting.ToggleLeftAlignment", alignment("Formatting.ToggleLeftAlignment"));
  editor.Execute("Formatting.ToggleLeftAlignment", &none);
  outcome.checks.emplace_back("Formatting.ToggleJustifyAlignment", alignment("Formatting.ToggleJustifyAlignment"));
  editor.Execute("Formatting.ToggleCenterAlignment", &none);
  outcome.checks.emplace_back("Formatting.ToggleCenterAlignment", alignment("Formatting.ToggleCenterAlignment"));
  editor.Execute("Formatting.ToggleCenterAlignment", &none);
  outcome.checks.emplace_back("Formatting.ToggleLeftAlignment", alignment("Formatting.ToggleLeftAlignment"));
  outcome.alignedHtml = Eval(page, QStringLiteral("editor.editor_.getContent()"));

  editor.Execute("Formatting.ToggleBullets", &none);
  outcome.bulletsChecked = WaitFor([&] { return checked("Formatting.ToggleBullets"); }, 10000);
  editor.Execute("Formatting.ToggleBullets", &none);
  outcome.bulletsRemoved = WaitFor([&] {
    return !checked("Formatting.ToggleBullets") &&
           Eval(page, QStringLiteral("String(editor.editor_.getBody().querySelectorAll('ul').length)")) == "0";
  }, 10000);

  // The insert-table dialog confirmed with its defaults.
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
  });
  editor.Execute("Insert.Table", &none);
  auto cells = [&] {
    return Eval(page, QStringLiteral("String(editor.editor_.getBody().querySelectorAll('td').length)")).toInt();
  };
  WaitFor([&] { return cells() > 0; }, 10000);
  outcome.tableCells = cells();
  RunScript(page, QStringLiteral("var ed = editor.editor_; var td = ed.getBody().querySelector('td');"
                                 "ed.selection.setCursorLocation(td, 0); ed.nodeChanged();"));
  WaitFor([&] { return adaptor.IsCaretAt(CaretContext::Table); }, 10000);
  outcome.indentInTable = editor.GetState("Formatting.IncreaseIndent", &none).GetEnabled() ||
                          editor.GetState("Formatting.DecreaseIndent", &none).GetEnabled();
  outcome.mergeInTable = editor.GetState("Table.MergeCells", &none).GetEnabled();
  outcome.selectInTable = editor.GetState("Table.SelectTable", &none).GetEnabled();
}

int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  const int result = RunRealProgram([&outcome] {
    GetSharedMain()->FormCreate();
    RunCommands(outcome);
  });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(outcome.opened);
    EXPECT_EQ(outcome.commands, 75);
    EXPECT_TRUE(outcome.boldChecked);
    EXPECT_TRUE(outcome.boldHtml.contains(QStringLiteral("<strong>words</strong>"))) << outcome.boldHtml.toStdString();
    for (const auto& [id, ok] : outcome.checks) EXPECT_TRUE(ok) << id;
    EXPECT_FALSE(outcome.alignedHtml.contains(QStringLiteral("justify")));
    EXPECT_TRUE(outcome.bulletsChecked);
    EXPECT_TRUE(outcome.bulletsRemoved);
    EXPECT_EQ(outcome.tableCells, 4);
    EXPECT_FALSE(outcome.indentInTable);
    // A single cell cannot be merged.
    EXPECT_FALSE(outcome.mergeInTable);
    EXPECT_TRUE(outcome.selectInTable);
  });
}

TEST(NoteEditorCommandProgramTest, TheFramesBucketFormatsAlignsListsAndInsertsATableInThePage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
