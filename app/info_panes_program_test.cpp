// The backlinks pane and popup, the revisions pane and the word count through the program's real
// start: a real main window with its docks, a real notebook opened the program's way, the
// sections' views with their real frames. A program runs once per process; the suite runs each
// test in a process of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include "api/core_values.h"
#include "api/note.h"
#include "api/note_service.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "commands/command_routing.h"
#include "commands/dialog_test_support.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window_view_host.h"
#include "forms/note_editor_requests.h"
#include "forms/view_frame.h"
#include "info/dialogs/word_count_dialog.h"
#include "info/panes/backlinks_frame.h"
#include "info/panes/info_panes_registration.h"
#include "info/panes/note_backlinks_pane.h"
#include "info/panes/note_structure_pane.h"
#include "info/panes/revisions_pane.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "platform/tree_list.h"
#include "program_registration.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/current_user.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "settings/options.h"
#include "startup/browser_test_support.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace info_panes_program_test {

void RunInProgram(const std::function<void()>& scenario) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(PrepareProgramHome(folder.path()));
  const int exitCode = RunRealProgram([&scenario] {
    ProgramSharedMain()->FormCreate();
    scenario();
  });
  EXPECT_EQ(exitCode, 0);
  QDir::setCurrent(previous);
}

QString Link(const AutoUuid& target, const QString& inner) {
  return QStringLiteral("<a href=\"kestrinapp:///?note-id=%1\">%2</a>")
      .arg(UuidToUnicodeString(target.Get()), inner);
}

// Counts the data-changed notifications (message 2074) of the notebooks.
struct Refreshes final : OpenCoreSessionsEventListener {
  void OnCoreSessionRefreshed(CoreSession*) override { ++count; }
  int count = 0;
};

struct Scene {
  TMain* window = nullptr;
  CoreSession* session = nullptr;
  KestrinCore::EntityManager* manager = nullptr;
  AutoUuid work;
  AutoUuid home;
  View* view = nullptr;

  bool Open() {
    MainFormCollection* collection = GetMainFormCollection();
    if (collection == nullptr || collection->GetCount() != 1) return false;
    window = MainWindowOf(collection->GetAll()[0].Get());
    const QString file = QDir::current().filePath(QStringLiteral("Links.knb"));
    if (window == nullptr || !OpenOrCreateNotebookFile(file, true, QString())) return false;
    window->show();
    session = GetOpenCoreSessions()->FindByFileName(file);
    if (session == nullptr) return false;
    manager = session->GetEntityManager();
    work = AutoUuid(CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Work"),
                                  KestrinCore::PerspectiveType::Tree, *GetNullUuid())
                        ->GetId());
    home = AutoUuid(CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Home"),
                                  KestrinCore::PerspectiveType::Tree, work.Get())
                        ->GetId());
    manager->Flush();
    return true;
  }

  AutoUuid AddNote(const AutoUuid& section, const QString& title, const QString& markup = {}) {
    ScopedTransaction transaction(session);
    KestrinCore::Note* note = AddTopLevelNote(*manager, section.Get());
    const NoteFacade facade(note, manager);
    facade.SetTitle(title);
    if (!markup.isEmpty())
      manager->GetNoteService()->SetAttributeText(
          note, *ToCoreString(markup),
          GetSystemAttributeUuid(SystemAttributeIndex::kNoteContent).Get());
    AutoUuid id(note->GetId());
    transaction.Commit();
    return id;
  }

  bool Show(const AutoUuid& section) {
    view = window->As<MainWindowRole>().GetWindow()->FindSectionView(session, section.Get());
    if (view == nullptr) return false;
    window->As<MainWindowRole>().GetWindow()->ActivateView(view);
    if (auto* frame = dynamic_cast<TViewFrame*>(view->GetFrameCore())) frame->RebuildOutlineTree();
    QApplication::processEvents();
    return true;
  }

  void Select(const AutoUuid& note) {
    if (NoteList* list = view->GetActiveNoteList()) list->SelectNotes({note});
    QApplication::processEvents();
  }

  WindowInfoPanes Panes() const { return FindWindowInfoPanes(window); }
};

TreeListNode* FindRow(TreeList& tree, const QString& text) {
  for (TreeListNode* node = tree.GetFirstNode(); node != nullptr; node = node->GetNext())
    if (node->GetText() == text) return node;
  return nullptr;
}

TEST(BacklinksProgramTest, ThePaneListsTheLinkingNotesAndThePopupFollowsIt) {
  RunInProgram([] {
    Scene scene;
    ASSERT_TRUE(scene.Open());
    const AutoUuid target = scene.AddNote(scene.work, QStringLiteral("Target"));
    const AutoUuid alpha = scene.AddNote(scene.work, QStringLiteral("Alpha"),
                                         "<p>" + Link(target, QStringLiteral("see")) + "</p>");
    const AutoUuid gamma = scene.AddNote(scene.work, QStringLiteral("Gamma"),
                                         "<p>" + Link(target, QStringLiteral("link")) + "</p>");
    const AutoUuid beta = scene.AddNote(
        scene.home, QStringLiteral("Beta"),
        "<p>" + Link(target, QStringLiteral("one")) + "</p><p>" +
            Link(target,
                 QStringLiteral("<img src=\"0e000000-0000-4000-8000-0000000000ff.png\"/>")) +
            "</p>");
    scene.AddNote(AutoUuid(GetTemplatesSectionId()), QStringLiteral("Stencil"),
                  "<p>" + Link(target, QStringLiteral("tpl")) + "</p>");
    scene.AddNote(AutoUuid(GetDeletedNotesSectionId()), QStringLiteral("Gone"),
                  "<p>" + Link(target, QStringLiteral("gone")) + "</p>");
    (void)alpha;
    (void)gamma;
    ASSERT_TRUE(scene.Show(scene.work));
    scene.Select(target);
    const WindowInfoPanes panes = scene.Panes();
    ASSERT_NE(panes.paneFrame, nullptr);
    ASSERT_NE(panes.popup, nullptr);
    // The hidden pane is not filled; showing it fills it.
    EXPECT_TRUE(panes.paneFrame->GetRowTexts().isEmpty());
    scene.window->As<MainWindowRole>().GetWindowSession()->SetPaneVisible(WindowPane::Backlinks,
                                                                          true);
    QApplication::processEvents();
    EXPECT_EQ(
        panes.paneFrame->GetRowTexts(),
        (QStringList{"Alpha", " see", "Gamma", " link", "Beta \u2022 Home", " one", " [Object]"}));

    // The title sort in the pane, and the popup's list follows through the options.
    panes.paneFrame->GetSortingItem(BacklinksSorting::kByNoteTitle)->trigger();
    EXPECT_EQ(panes.paneFrame->GetRowTexts(), (QStringList{"Alpha", " see", "Beta \u2022 Home",
                                                           " one", " [Object]", "Gamma", " link"}));
    EXPECT_EQ(MainWindowOptions().GetBacklinksSortingOrder(), BacklinksSorting::kByNoteTitle);
    EXPECT_EQ(panes.popup->GetFrame().GetSortingChoice(), BacklinksSorting::kByNoteTitle);
    EXPECT_EQ(panes.popup->GetFrame().GetSortingButton()->text(), QStringLiteral("By Note Title"));

    // "View.ShowBacklinks" does nothing while the pane shows; with the pane hidden it opens the
    // popup, filled, without taking the focus.
    ExecuteCommand("View.ShowBacklinks", nullptr);
    EXPECT_FALSE(panes.popup->IsVisible());
    scene.window->As<MainWindowRole>().GetWindowSession()->SetPaneVisible(WindowPane::Backlinks,
                                                                          false);
    QApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    ExecuteCommand("View.ShowBacklinks", nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(panes.popup->IsVisible());
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_EQ(panes.popup->GetFrame().GetRowTexts().size(), 7);
    // Pinning shows the pane and closes the popup.
    panes.popup->GetPinButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(scene.window->As<MainWindowRole>().GetWindowSession()->IsPaneVisible(
        WindowPane::Backlinks));
    EXPECT_FALSE(panes.popup->IsVisible());

    // A link row opens its note, with the caret going to the link.
    TreeListNode* one = FindRow(panes.paneFrame->GetTreeList(), QStringLiteral("one"));
    ASSERT_NE(one, nullptr);
    panes.paneFrame->ClickRow(one);
    QApplication::processEvents();
    View* shown = scene.window->As<WindowViewHost>().GetActiveView();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(UuidEquals(shown->GetSectionId(), scene.home.Get()));
    NoteList* list = shown->GetActiveNoteList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(UuidEquals(list->GetSelectedNoteId(), beta.Get()));
    EXPECT_FALSE(
        scene.session->GetNotebookSession()->GetNoteSession(beta.Get()).GetCursorPath().isEmpty());
  });
}

QStringList RevisionRows(RevisionsPaneViewImpl& view) {
  QStringList rows;
  TreeList& tree = view.GetTreeList();
  for (int i = 0; i < tree.GetTopCount(); ++i) {
    const RevisionRow* row = RevisionsPaneViewImpl::RowOf(tree.GetTopItem(i));
    rows << QStringLiteral("%1:%2:%3")
                .arg(static_cast<int>(row->kind))
                .arg(row->number)
                .arg(row->hint);
  }
  return rows;
}

TEST(RevisionsPaneProgramTest, ClicksUndoAndRedoUpToTheRevisionAndTellTheNotebook) {
  RunInProgram([] {
    Scene scene;
    ASSERT_TRUE(scene.Open());
    const AutoUuid note = scene.AddNote(scene.work, QStringLiteral("Counted"),
                                        QStringLiteral("<p>one two three</p><p>four</p>"));
    ASSERT_TRUE(scene.Show(scene.work));
    scene.manager->GetRevisionService()->ClearRevisions();
    for (const char* title : {"First", "Second", "Third"}) {
      ScopedTransaction transaction(scene.session);
      NoteFacade::FromNoteId(*scene.manager, note.Get()).SetTitle(QString::fromLatin1(title));
      transaction.CommitWithUndo("Pseudo.EditAttributeValue", QString::fromLatin1(title));
    }
    const WindowInfoPanes panes = scene.Panes();
    ASSERT_NE(panes.revisionsView, nullptr);
    scene.window->As<MainWindowRole>().GetWindowSession()->SetPaneVisible(WindowPane::Revisions,
                                                                          true);
    QApplication::processEvents();
    const QStringList applied = RevisionRows(*panes.revisionsView);
    ASSERT_EQ(applied.size(), 4) << applied.join(u' ').toStdString();
    EXPECT_TRUE(applied[0].startsWith(QStringLiteral("1:")) &&
                applied[0].endsWith(QStringLiteral(":Undo")));
    EXPECT_EQ(applied[3], QStringLiteral("0:0:"));
    const qint64 oldest =
        RevisionsPaneViewImpl::RowOf(panes.revisionsView->GetTreeList().GetTopItem(2))->number;
    const qint64 newest =
        RevisionsPaneViewImpl::RowOf(panes.revisionsView->GetTreeList().GetTopItem(0))->number;

    Refreshes refreshes;
    GetOpenCoreSessions()->AddListener(&refreshes);
    // The oldest applied row undoes the two later ones.
    panes.revisions->OnRevisionClicked(oldest);
    QApplication::processEvents();
    EXPECT_EQ(refreshes.count, 1);
    const QStringList undone = RevisionRows(*panes.revisionsView);
    ASSERT_EQ(undone.size(), 4);
    EXPECT_TRUE(undone[0].startsWith(QStringLiteral("2:")) &&
                undone[0].endsWith(QStringLiteral(":Redo")));
    EXPECT_TRUE(undone[1].startsWith(QStringLiteral("2:")));
    EXPECT_TRUE(undone[2].startsWith(QStringLiteral("1:")));
    EXPECT_EQ(NoteFacade::FromNoteId(*scene.manager, note.Get()).GetTitle(),
              QStringLiteral("First"));
    // An undone row redoes up to it.
    panes.revisions->OnRevisionClicked(newest);
    QApplication::processEvents();
    EXPECT_EQ(refreshes.count, 2);
    EXPECT_TRUE(RevisionRows(*panes.revisionsView)[0].startsWith(QStringLiteral("1:")));
    EXPECT_EQ(NoteFacade::FromNoteId(*scene.manager, note.Get()).GetTitle(),
              QStringLiteral("Third"));

    // A notebook that needs a refresh offers only the refresh row and lists everything disabled.
    scene.session->SetRefreshNeeded(true);
    panes.revisions->Refresh();
    const QStringList stale = RevisionRows(*panes.revisionsView);
    ASSERT_EQ(stale.size(), 5);
    EXPECT_EQ(stale[0], QStringLiteral("3:-1:Refresh Notebook"));
    EXPECT_TRUE(stale[1].startsWith(QStringLiteral("4:")));
    scene.session->SetRefreshNeeded(false);
    GetOpenCoreSessions()->RemoveListener(&refreshes);

    // The word count of the same note through "View.WordCount".
    scene.Select(note);
    QStringList counts;
    AnswerNextDialog<TWordCountDialog>([&](TWordCountDialog& dialog) {
      counts = {dialog.WordsLabel->text(), dialog.CharactersLabel->text(),
                dialog.CharactersWithSpacesLabel->text(), dialog.ParagraphsLabel->text()};
      dialog.CloseButton->click();
    });
    ExecuteCommand("View.WordCount", nullptr);
    EXPECT_EQ(counts.value(0), QStringLiteral("4"));
    EXPECT_EQ(counts.value(3), QStringLiteral("2"));
  });
}

TEST(RevisionsPaneProgramTest, AChangeAnotherConnectionCommitsBringsTheRefreshRowAtTheNextCheck) {
  RunInProgram([] {
    Scene scene;
    ASSERT_TRUE(scene.Open());
    scene.AddNote(scene.work, QStringLiteral("Mine"));
    ASSERT_TRUE(scene.Show(scene.work));
    const WindowInfoPanes panes = scene.Panes();
    ASSERT_NE(panes.revisionsView, nullptr);
    scene.window->As<MainWindowRole>().GetWindowSession()->SetPaneVisible(WindowPane::Revisions,
                                                                          true);
    QApplication::processEvents();
    ASSERT_FALSE(RevisionRows(*panes.revisionsView).value(0).startsWith(QStringLiteral("3:")));

    // Another program writes a revision of its own into the file.
    {
      FallibleEntityManagerPtr other = OpenEntityManager(scene.session->GetFileName());
      ASSERT_TRUE(other && other->IsValid());
      KestrinCore::EntityManager& manager = *other->GetValue();
      KestrinCore::RevisionService& revisions = *manager.GetRevisionService();
      revisions.StartRecording();
      manager.BeginTransaction();
      revisions.BeginRevision();
      NoteFacade(AddTopLevelNote(manager, scene.work.Get()), &manager)
          .SetTitle(QStringLiteral("Theirs"));
      // Written inside the open transaction, so that the revision holds the rows.
      ASSERT_EQ(manager.Flush(), KestrinCore::ErrorCode::Success);
      revisions.EndRevision(*ToCoreString(QStringLiteral("New Note")),
                            *ToCoreString(QStringLiteral("Pseudo.NewNote")), GetCurrentUser());
      ASSERT_EQ(manager.Commit(), KestrinCore::ErrorCode::Success);
      ASSERT_EQ(revisions.GetRevisionCount(), 1u);
      revisions.StopRecording();
    }
    WaitFor([&] { return scene.session->IsRefreshNeeded(); }, 10000);
    QApplication::processEvents();
    EXPECT_TRUE(scene.session->IsRefreshNeeded());
    EXPECT_EQ(RevisionRows(*panes.revisionsView).value(0), QStringLiteral("3:-1:Refresh Notebook"));
  });
}

// The editor page's heading report as the page sends it, through the frame's dispatcher.
void Report(Scene& scene, const QByteArray& path, const AutoUuid& note, const QByteArray& active,
            const QByteArray& body = {}) {
  NoteEditorRequest request;
  request.host = kNoteHost;
  request.path = path;
  request.pairs = {{"noteId", UuidToUnicodeString(note.Get()).toUtf8()}, {"activeXPath", active}};
  request.body = body;
  DispatchNoteEditorRequest(request, dynamic_cast<QObject*>(scene.view->GetFrameCore()),
                            scene.window, scene.view->GetId());
  QApplication::processEvents();
}

// The frame's heading messages reach the window's pane: the headings nest, an entry without a
// level digit is skipped, the active heading is selected, and an empty list shows the panel.
TEST(NoteStructurePaneProgramTest, HeadingReportsOfTheFrameReachThePane) {
  RunInProgram([] {
    Scene scene;
    ASSERT_TRUE(scene.Open());
    const AutoUuid note = scene.AddNote(scene.work, QStringLiteral("Outline"));
    ASSERT_TRUE(scene.Show(scene.work));
    scene.window->As<MainWindowRole>().GetWindowSession()->SetPaneVisible(WindowPane::NoteStructure,
                                                                          true);
    scene.Select(note);
    NoteStructurePaneViewImpl* pane = scene.Panes().structureView;
    ASSERT_NE(pane, nullptr);
    const QByteArray headings =
        R"([{"tx":"One","tg":"H1","xp":"/html/body/h1[1]"},{"tx":"Two","tg":"H2","xp":"/html/body/h2[1]"},)"
        R"({"tx":"Three","tg":"H3","xp":"/html/body/h3[1]"},{"tx":"Odd","tg":"P","xp":"/html/body/p[1]"},)"
        R"({"tx":"Four","tg":"H2","xp":"/html/body/h2[2]"},{"tx":"Five","tg":"H1","xp":"/html/body/h1[2]"}])";
    Report(scene, "/update-headings", note, "/HTML/BODY/H2[2]", headings);
    EXPECT_EQ(pane->GetRowTexts(), (QStringList{"One", " Two", "  Three", " Four", "Five"}));
    EXPECT_EQ(pane->GetSelectedText(), QStringLiteral("Four"));
    EXPECT_FALSE(pane->IsInfoVisible());
    Report(scene, "/update-active-heading", note, "/html/body/h3[1]");
    EXPECT_EQ(pane->GetSelectedText(), QStringLiteral("Three"));
    Report(scene, "/update-active-heading", note, "/html/body/p[9]");
    EXPECT_EQ(pane->GetSelectedText(), QStringLiteral("Three"));
    Report(scene, "/update-headings", note, "", "[]");
    EXPECT_TRUE(pane->GetRowTexts().isEmpty());
    EXPECT_TRUE(pane->IsInfoVisible());
  });
}

// The real editor page reports the note's headings, which the pane nests; a note without
// headings shows "No headings found.".
TEST(NoteStructurePaneProgramTest, TheEditorPagesHeadingsNestInThePane) {
  RunInProgram([] {
    Scene scene;
    ASSERT_TRUE(scene.Open());
    const AutoUuid note = scene.AddNote(scene.work, QStringLiteral("Outline"));
    const AutoUuid plain = scene.AddNote(scene.work, QStringLiteral("Plain"));
    NoteFacade::FromNoteId(*scene.manager, note.Get())
        .SetContentUtf8(
            "<h1>One</h1><p>x</p><h2>Two</h2><h3>Three</h3><h2>Four</h2>"
            "<h1>Five</h1><h3>Six</h3><h2>Seven</h2>");
    NoteFacade::FromNoteId(*scene.manager, plain.Get()).SetContentUtf8("<p>none</p>");
    scene.manager->Flush();
    ASSERT_TRUE(scene.Show(scene.work));
    scene.window->As<MainWindowRole>().GetWindowSession()->SetPaneVisible(WindowPane::NoteStructure,
                                                                          true);
    NoteStructurePaneViewImpl* pane = scene.Panes().structureView;
    ASSERT_NE(pane, nullptr);
    auto* frame = dynamic_cast<TViewFrame*>(scene.view->GetFrameCore());
    ASSERT_NE(frame, nullptr);
    auto* browser = frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"));
    ASSERT_NE(browser, nullptr);
    const auto pageText = [browser] {
      return RunScript(*browser->page(),
                       QStringLiteral(
                           "window.editor && editor.isReady() ? editor.root_().textContent : ''"))
          .toString();
    };
    scene.Select(note);
    frame->ScheduleShowNoteText(0);
    ASSERT_TRUE(WaitFor([&] { return pageText().startsWith(QStringLiteral("One")); }, 30000));
    const QStringList expected{"One", " Two", "  Three", " Four", "Five", " Six", " Seven"};
    ExecuteCommand("View.RefreshHeadings", nullptr);
    WaitFor([&] { return pane->GetRowTexts() == expected; }, 15000);
    EXPECT_EQ(pane->GetRowTexts(), expected);
    EXPECT_FALSE(pane->IsInfoVisible());

    scene.Select(plain);
    frame->ScheduleShowNoteText(0);
    ASSERT_TRUE(WaitFor([&] { return pageText() == QStringLiteral("none"); }, 30000));
    ExecuteCommand("View.RefreshHeadings", nullptr);
    WaitFor([&] { return pane->GetRowTexts().isEmpty(); }, 15000);
    EXPECT_TRUE(pane->GetRowTexts().isEmpty());
    EXPECT_TRUE(pane->IsInfoVisible());
  });
}

}  // namespace info_panes_program_test
}  // namespace Kestrin
