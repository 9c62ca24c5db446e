// The main window's developer items and colour pickers through the program's real start: the
// Debug menu's tools on a real notebook's view, "Crash App" into the crash report, and the
// pickers' glyph bars. A program runs once per process; the suite runs each test in its own.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/object_deleter.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window_requests.h"
#include "commands/window_view_host.h"
#include "forms/view_frame.h"
#include "mainwindow/crash_report.h"
#include "mainwindow/debug_menu.h"
#include "mainwindow/formatting_controls.h"
#include "panes/developer_note_tools.h"
#include "panes/note_list_columns.h"
#include "platform/tree_list.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/developer_tools.h"
#include "settings/options.h"
#include "startup/test_program_home.h"
#include "widgets/look_and_feel.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace debug_menu_program_test {

// Passed to GetSystemAttributeUuid to find the column that Fill Dates works on. It has to name the
// same attribute that SetDueDate writes, or the focused column and the dates set below would not
// belong together.
constexpr int kDueDateIndex = 8;

// Runs scenario inside the started program and expects exit code 0. A failed ASSERT returns only
// from the function it stands in, so one inside scenario ends that lambda and control goes back to
// RunRealProgram. For the same reason the helper itself has to return void.
void RunInProgram(const std::function<void()>& scenario) {
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(PrepareProgramHome(folder.path(), "{\"ShowWelcome\": false}"));
  const int exitCode = RunRealProgram([&scenario] { scenario(); });
  EXPECT_EQ(exitCode, 0);
  // The working directory goes back before the destructor of folder removes the temporary
  // directory, so the process is not left standing in a deleted folder.
  QDir::setCurrent(previous);
}

// Answers every question the program asks while it lives, and keeps their texts.
class Answerer {
 public:
  // A modal question blocks the code that opened it, so the answer has to come from a timer that
  // fires in the dialog's own event loop. The lambda holds this, which is sound because timer_ is
  // a member and its connection ends with it.
  explicit Answerer(bool yes) : yes_(yes) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* form = dynamic_cast<TTaskDialogForm*>(QApplication::activeModalWidget());
      // Other modal windows are left alone: only a TTaskDialogForm is recorded and answered.
      if (form == nullptr) return;
      // The text and the default button are noted before the answer, because the answer closes the
      // form.
      questions << form->MessageLabel->text();
      okDefaults << form->OkButton->isDefault();
      if (yes_) {
        form->OkButton->click();
      } else {
        form->reject();
      }
    });
    timer_.start(10);
  }
  // Takes effect at the next tick. One object can answer No and then Yes while its lists keep
  // growing, so the tests count questions across both.
  void SetYes(bool yes) { yes_ = yes; }
  QStringList questions;
  // Runs parallel to questions: the entry at an index belongs to the question at the same index.
  // Clear both together.
  QList<bool> okDefaults;

 private:
  bool yes_;
  QTimer timer_;
};

// Finds the item by object name among the menu's direct actions and fires it. The handler runs
// before the call returns, including any question it asks, so results can be checked right after.
// An unknown name is reported as a failure but does not stop the test.
void Trigger(QMenu& menu, const char* name) {
  for (QAction* action : menu.actions())
    if (action->objectName() == QLatin1String(name)) return action->trigger();
  ADD_FAILURE() << "no item " << name;
}

// A section "Tasks" with Alpha (a child Kid under it), Beta and Gamma at the top, and a note
// deleted 31 days ago.
void MakeNotebook(const QString& file) {
  MakeTasksNotebook(file, QStringLiteral("Alpha"));
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  ASSERT_TRUE(made && made->IsValid());
  // Held only inside this function, so this manager is gone before the test opens the same file
  // through the program.
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(made->GetValue());
  manager->BeginTransaction();
  KestrinCore::Note* alpha = nullptr;
  {
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
        manager->GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
    // Get(0) below stands for "Tasks" only because the user's root group holds exactly one
    // section.
    ASSERT_TRUE(sections && sections->GetCount() == 1);
    KestrinCore::Outline* outline = manager->GetOutline(sections->Get(0)->GetId());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    alpha = FindNoteTitled(*manager, QStringLiteral("Alpha")).GetNote();
    ASSERT_NE(alpha, nullptr);
    // Kid goes one level down while Beta and Gamma follow Alpha at the top. Fill Dates walks
    // siblings, so this shape shows both the order it follows and that it leaves children out.
    builder->AddLastChild(alpha)->SetTitle(*ToCoreString(QStringLiteral("Kid")));
    builder->AddTopLevelNote()->SetTitle(*ToCoreString(QStringLiteral("Beta")));
    builder->AddTopLevelNote()->SetTitle(*ToCoreString(QStringLiteral("Gamma")));
  }
  KestrinCore::Note* old = AddTopLevelNote(*manager, GetDeletedNotesSectionId());
  old->SetTitle(*ToCoreString(QStringLiteral("Old")));
  // 31 * 86400 is 2,678,400 seconds back from now. It is set after the title, so the old time is
  // the last value written to the note before the commit.
  old->SetUpdated(QDateTime::currentSecsSinceEpoch() - 31 * 86400);
  // A failure here returns only from this helper, not from the test that called it.
  ASSERT_EQ(manager->Commit(), KestrinCore::ErrorCode::Success);
}

// Counts visible top-level windows with exactly this title, so a second trigger that opened
// another window would show as a higher number.
int DevToolsWindows() {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->windowTitle() == QLatin1String("Developer Tools")) ++count;
  return count;
}

// Expands the tree, then walks its absolute indices, so nested rows such as Kid are met too. Rows
// that are not notes are skipped. The first match in tree order wins and nullptr means none, so
// with two notes of one title the later one has to be found another way.
TreeListNode* Row(TreeList& tree, KestrinCore::EntityManager& manager, const QString& title) {
  tree.FullExpand();
  for (int i = 0; i < tree.GetAbsoluteCount(); ++i) {
    TreeListNode* node = tree.GetAbsoluteItem(i);
    if (IsNoteNode(node) &&
        NoteFacade::FromNoteId(manager, *GetNodeNoteId(node)).GetTitle() == title)
      return node;
  }
  return nullptr;
}

// The steps share one notebook and one Answerer, and later ones build on earlier ones. The two
// Remove Texts runs leave two recorded questions, and the count must still be 2 at the end, which
// shows that neither the diary items nor the purge asked anything.
TEST(DebugMenuProgramTest, TheDeveloperToolsChangeTheActiveViewsNotesAndPurgeTheOpenNotebooks) {
  RunInProgram([] {
    TMain* window = StartFirstMainWindow();
    ASSERT_NE(window, nullptr);
    // Every build's menu is hidden; these are its items as a debug build shows them.
    QMenu menu;
    // The same menu serves the window without a view and, later, with the notebook's view, so the
    // items have to look up the view when they fire, not when they are added.
    AddDebugItems(window->As<WindowViewHost>(), window->As<WindowRequests>(), window->GetParts(),
                  menu);
    // Starts with No: an unexpected question is recorded and declined instead of holding the test
    // in a modal loop.
    Answerer answers(false);

    // Without a view the view items ask nothing and do nothing.
    for (const char* name :
         {"DebugFillDatesMenuItem", "DebugRemoveTextsMenuItem", "DebugGenerateDiaryUsMenuItem",
          "DebugGenerateDiaryMenuItem", "DebugReloadNotebookMenuItem", "DebugChromiumToolsMenuItem",
          "DebugChromiumBrowserToolsMenuItem", "DebugTinyMceInterfaceMenuItem"})
      Trigger(menu, name);
    QApplication::processEvents();
    EXPECT_TRUE(answers.questions.isEmpty());
    EXPECT_EQ(DevToolsWindows(), 0);

    const QString file = QDir::current().filePath(QStringLiteral("Debug.knb"));
    MakeNotebook(file);
    ASSERT_TRUE(OpenOrCreateNotebookFile(file, true, QString()));
    QApplication::processEvents();
    CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
    ASSERT_NE(session, nullptr);
    // This is the open session's own manager, so the checks read what the tools wrote without
    // reopening the file. It must not be used once the session is closed at the end.
    KestrinCore::EntityManager& manager = *session->GetEntityManager();
    View* view = window->As<MainWindowRole>().GetWindow()->GetActiveView();
    ASSERT_TRUE(view != nullptr && view->GetFrameCore() != nullptr);
    ViewFrameCore* frame = view->GetFrameCore();
    // The outline is made active and rebuilt before its tree is fetched, because the steps below
    // set the focus and selection on that tree.
    frame->ActivateList(NoteListKind::kOutline);
    frame->RebuildOutlineTree();
    TreeList* tree = frame->GetTreeList(NoteListKind::kOutline);
    ASSERT_NE(tree, nullptr);
    // Searches again at each call, so a check sees the note as it is now. For a note that is gone,
    // GetNote() is null, which the purge step relies on.
    const auto note = [&](const char* title) {
      return FindNoteTitled(manager, QString::fromLatin1(title));
    };

    // The editor's page gets its developer tools once, and the web preview its own once the frame
    // has one.
    Trigger(menu, "DebugChromiumToolsMenuItem");
    EXPECT_EQ(DevToolsWindows(), 1);
    Trigger(menu, "DebugChromiumToolsMenuItem");
    Trigger(menu, "DebugChromiumBrowserToolsMenuItem");
    auto* ownFrame = dynamic_cast<TViewFrame*>(frame);
    ASSERT_NE(ownFrame, nullptr);
    // Without a web preview the item must have done nothing, which leaves 1 window. The block
    // below then creates the preview and triggers the item again, so both paths end with 2.
    EXPECT_EQ(DevToolsWindows(), ownFrame->GetWebBrowser() != nullptr ? 2 : 1);
    if (ownFrame->GetWebBrowser() == nullptr) {
      ownFrame->GetOrCreateWebBrowser();
      Trigger(menu, "DebugChromiumBrowserToolsMenuItem");
      EXPECT_EQ(DevToolsWindows(), 2);
    }
    // No result is checked here: the item has to exist and its handler has to return.
    Trigger(menu, "DebugTinyMceInterfaceMenuItem");

    // Fill Dates: from the focused note's date down its siblings, one day apart, its time kept.
    const AutoUuid due = GetSystemAttributeUuid(kDueDateIndex);
    TreeListColumn* dueColumn = FindColumnForAttribute(*tree, due.Get());
    ASSERT_NE(dueColumn, nullptr);
    tree->SetFocusedColumn(dueColumn);
    // The time is not midnight, so a fill that dropped it would show. Starting from 10 March 9:30,
    // Beta gets 11 March 9:30 and Gamma 12 March 9:30.
    const DateTime start = DateTime::FromDateAndTime(QDate(2026, 3, 10), QTime(9, 30));
    {
      // The block ends this transaction before the menu item runs and makes its own changes.
      ScopedTransaction transaction(session);
      note("Alpha").SetDueDate(start);
      transaction.Commit();
    }
    tree->SetFocusedNode(Row(*tree, manager, QStringLiteral("Alpha")));
    Trigger(menu, "DebugFillDatesMenuItem");
    EXPECT_EQ(note("Alpha").GetDueDate(), start);
    EXPECT_EQ(note("Beta").GetDueDate().ToQDateTime(), QDateTime(QDate(2026, 3, 11), QTime(9, 30)));
    EXPECT_EQ(note("Gamma").GetDueDate().ToQDateTime(),
              QDateTime(QDate(2026, 3, 12), QTime(9, 30)));
    // Kid sits below Alpha, not beside it, so the fill passes it by.
    EXPECT_TRUE(note("Kid").GetDueDate().IsEmpty());
    // A focused note without a date changes nothing.
    tree->SetFocusedNode(Row(*tree, manager, QStringLiteral("Kid")));
    Trigger(menu, "DebugFillDatesMenuItem");
    EXPECT_TRUE(note("Kid").GetDueDate().IsEmpty());
    // On the last child of its parent only that note changes.
    {
      ScopedTransaction transaction(session);
      note("Kid").SetDueDate(start);
      transaction.Commit();
    }
    Trigger(menu, "DebugFillDatesMenuItem");
    EXPECT_EQ(note("Kid").GetDueDate(), start);
    // Beta keeps the date of the first fill, so a fill that starts at Kid does not climb to its
    // parent's siblings.
    EXPECT_EQ(note("Beta").GetDueDate().ToQDateTime(), QDateTime(QDate(2026, 3, 11), QTime(9, 30)));

    // Remove Texts: the question first; only OK empties the selected notes.
    {
      ScopedTransaction transaction(session);
      for (const char* title : {"Alpha", "Beta", "Gamma"})
        note(title).SetContentUtf8("<p>words</p>");
      transaction.Commit();
    }
    // Kid was focused a moment ago. Clearing first leaves exactly Alpha and Gamma selected, with
    // Beta as the note that must keep its text.
    tree->ClearSelection();
    Row(*tree, manager, QStringLiteral("Alpha"))->SetSelected(true);
    Row(*tree, manager, QStringLiteral("Gamma"))->SetSelected(true);
    Trigger(menu, "DebugRemoveTextsMenuItem");
    // The list can be compared at once because the trigger returns only after the question is
    // answered. A single entry also shows that no earlier step asked anything.
    ASSERT_EQ(answers.questions,
              QStringList{QStringLiteral("Delete all selected note texts? This is not undoable!")});
    EXPECT_EQ(note("Alpha").GetContentUtf8(), QByteArray("<p>words</p>"));
    answers.SetYes(true);
    Trigger(menu, "DebugRemoveTextsMenuItem");
    EXPECT_EQ(answers.questions.size(), 2);
    EXPECT_TRUE(note("Alpha").GetContentUtf8().isEmpty());
    EXPECT_TRUE(note("Gamma").GetContentUtf8().isEmpty());
    EXPECT_EQ(note("Beta").GetContentUtf8(), QByteArray("<p>words</p>"));
    answers.SetYes(false);

    // Generate Diary (Non-US): the year tree, dated day notes from a new template, the calendar
    // pages and the three perspectives; the list shows the new year.
    const AutoUuid sectionId(frame->GetSectionId());
    KestrinCore::PerspectiveRepository* perspectives = manager.GetPerspectiveRepository();
    // The section may already have perspectives, so the checks count from here: 3 more after the
    // first diary and 6 after the second.
    const int perspectivesBefore = perspectives->CountBySection(sectionId.Get());
    Trigger(menu, "DebugGenerateDiaryMenuItem");
    TreeListNode* year = Row(*tree, manager, QStringLiteral("2026"));
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->GetLevel(), 0);
    ASSERT_EQ(year->GetCount(), 12);
    TreeListNode* january = year->GetFirstChild();
    ASSERT_EQ(january->GetCount(), 31);
    // Items count from zero, so item 1 is February, with 28 days because 2026 is not a leap year.
    EXPECT_EQ(year->GetItem(1)->GetCount(), 28);
    const NoteFacade firstDay =
        NoteFacade::FromNoteId(manager, *GetNodeNoteId(january->GetFirstChild()));
    EXPECT_EQ(firstDay.GetTitle(), QStringLiteral("1"));
    KestrinCore::Attribute* entryDate = manager.GetAttributeRepository()->FindByTypeAndTitle(
        static_cast<int32_t>(KestrinCore::AttributeType::DateTime),
        *ToCoreString(QStringLiteral("Entry Date")));
    ASSERT_NE(entryDate, nullptr);
    // Kept for the second diary run, whose day notes must carry their date in this same attribute.
    const AutoUuid entryDateId(entryDate->GetId());
    EXPECT_EQ(firstDay.GetDateTime(entryDateId.Get()).ToQDateTime(),
              QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    const NoteFacade diaryTemplate = NoteFacade::FromNoteId(manager, firstDay.GetTemplateId());
    EXPECT_EQ(diaryTemplate.GetTitle(), QStringLiteral("Diary Entry"));
    EXPECT_EQ(diaryTemplate.GetIcon(), 33);
    const AutoUuid firstTemplate(firstDay.GetTemplateId());
    const QString yearPage =
        QString::fromUtf8(NoteFacade::FromNoteId(manager, *GetNodeNoteId(year)).GetContentUtf8());
    EXPECT_TRUE(yearPage.contains(QStringLiteral("Welcome to Kestrin Diary template for 2026")));
    // 1 January 2026 is a Thursday: three empty cells before it in a Monday week.
    EXPECT_TRUE(yearPage.contains(
        QStringLiteral("<tr><td colspan=\"3\">&nbsp;</td><td style=\"text-align:center;\">"
                       "<p class=\"day-title\" style=\"margin:0;\"><a href=\"")));
    // The marker stands once in each day's link, so its count is the number of days linked: 365
    // for the year page and 31 for January's.
    EXPECT_EQ(yearPage.count(QStringLiteral("data-link-auto-title=\"1\"")), 365);
    const QString januaryPage = QString::fromUtf8(
        NoteFacade::FromNoteId(manager, *GetNodeNoteId(january)).GetContentUtf8());
    EXPECT_TRUE(januaryPage.contains(QStringLiteral(">January</p>")));
    EXPECT_EQ(januaryPage.count(QStringLiteral("data-link-auto-title=\"1\"")), 31);
    EXPECT_EQ(perspectives->CountBySection(sectionId.Get()), perspectivesBefore + 3);
    {
      const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Perspective*>> all(
          perspectives->FindBySection(sectionId.Get()));
      QStringList titles;
      // A null list skips the loop and leaves titles empty, so the comparison of titles below
      // fails instead of the loop crashing.
      for (int32_t i = 0; all && i < all->GetCount(); ++i) {
        KestrinCore::Perspective* perspective = all->Get(i);
        const QString title = ToUnicodeString(&perspective->GetTitle());
        // Passes over the perspectives that do not belong to the diary. The list of titles after
        // the loop then proves that the expected three were met.
        if (!title.endsWith(QStringLiteral("Entries"))) continue;
        titles << title;
        EXPECT_EQ(perspective->GetType(), KestrinCore::PerspectiveType::List);
        ASSERT_NE(perspective->GetSortSpec(), nullptr);
        EXPECT_EQ(perspective->GetVisibleAttributes().GetCount(), 2);
        const int criteria = static_cast<int>(perspective->GetCriteria().GetCount());
        // All Entries has 1 criterion, Used Entries 2, and the remaining title, Current Entries,
        // 3.
        EXPECT_EQ(criteria, title == QLatin1String("All Entries")    ? 1
                            : title == QLatin1String("Used Entries") ? 2
                                                                     : 3)
            << title.toStdString();
        // Current Entries shows a note that meets one of its three criteria; the other two
        // perspectives require each criterion to hold.
        EXPECT_EQ(perspective->GetCriteria().GetMatching(),
                  title == QLatin1String("Current Entries") ? KestrinCore::CriteriaMatching::Any
                                                            : KestrinCore::CriteriaMatching::All);
      }
      // Sorted so that the order in which the repository returns them does not matter.
      titles.sort();
      EXPECT_EQ(titles, (QStringList{"All Entries", "Current Entries", "Used Entries"}));
    }

    // Again (US): a second year and template, three more perspectives, the same "Entry Date".
    Trigger(menu, "DebugGenerateDiaryUsMenuItem");
    tree->FullExpand();
    int years = 0;
    // Row would return the first "2026", so the top level is walked here. Afterwards year is the
    // last match, taken as the new diary; the template check below fails if it is the first one.
    for (TreeListNode* top = tree->GetFirstNode(); top != nullptr; top = top->GetNextSibling())
      if (NoteFacade::FromNoteId(manager, *GetNodeNoteId(top)).GetTitle() ==
          QLatin1String("2026")) {
        ++years;
        year = top;
      }
    EXPECT_EQ(years, 2);
    const NoteFacade usDay =
        NoteFacade::FromNoteId(manager, *GetNodeNoteId(year->GetFirstChild()->GetFirstChild()));
    EXPECT_FALSE(UuidEquals(usDay.GetTemplateId(), firstTemplate.Get()));
    // The id comes from the first run, so a date found under it means the second run reused the
    // attribute. The count of titles below confirms that there is only one.
    EXPECT_FALSE(usDay.GetDateTime(entryDateId.Get()).IsEmpty());
    EXPECT_EQ(perspectives->CountBySection(sectionId.Get()), perspectivesBefore + 6);
    {
      const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Attribute*>>
          attributes(manager.GetAttributeRepository()->GetAll());
      int named = 0;
      for (int32_t i = 0; i < attributes->GetCount(); ++i)
        if (ToUnicodeString(&attributes->Get(i)->GetTitle()) == QLatin1String("Entry Date"))
          ++named;
      EXPECT_EQ(named, 1);
    }
    // With the Sunday week, January's calendar has four empty cells before the 1st.
    EXPECT_TRUE(
        QString::fromUtf8(
            NoteFacade::FromNoteId(manager, *GetNodeNoteId(year->GetFirstChild())).GetContentUtf8())
            .contains(QStringLiteral("<tr><td colspan=\"4\">&nbsp;</td>")));

    // Purge Open Notebooks: the note deleted a month ago goes now, not at the next idle time.
    ASSERT_NE(note("Old").GetNote(), nullptr);
    Trigger(menu, "DebugPurgeOpenNotebooksMenuItem");
    EXPECT_EQ(note("Old").GetNote(), nullptr);
    EXPECT_NE(note("Alpha").GetNote(), nullptr);
    EXPECT_EQ(answers.questions.size(), 2);
    // Comes last, because manager, frame and tree all belong to the open notebook.
    GetOpenCoreSessions()->Close(session->GetId());
  });
}

TEST(DebugMenuProgramTest, CrashAppAsksAndOnYesWritesACrashReport) {
  RunInProgram([] {
    TMain* window = StartFirstMainWindow();
    ASSERT_NE(window, nullptr);
    // The action is looked up on the window, not in a menu, because it has to exist in builds that
    // show no Debug menu too.
    QAction* crash = window->FindAction(QStringLiteral("DebugCrash"));
    ASSERT_NE(crash, nullptr);
    const QString reports = GetCrashReportFolder();
    // Lists the folder anew at each call. A folder that does not exist yet gives an empty list, so
    // it can be asked before any report is written.
    const auto reportFiles = [&reports] {
      return QDir(reports).entryList({QStringLiteral("crash-*.txt")}, QDir::Files);
    };
    Answerer answers(false);
    // A release build has no Debug menu: its shortcut's action asks nothing there.
    crash->trigger();
    QApplication::processEvents();
    EXPECT_EQ(answers.questions.size(), kDeveloperToolsPresent ? 1 : 0);
    // With the developer tools the crash goes through the action; without them the action does
    // nothing, so the function behind it is called directly. The question and the report are thus
    // checked in both kinds of build.
    const auto crashApp = [crash] {
      if (kDeveloperToolsPresent) {
        crash->trigger();
      } else {
        CrashOnRequest();
      }
    };
    // The first trigger left one question or none, depending on the build. Clearing makes the
    // counts below the same for both.
    answers.questions.clear();
    answers.okDefaults.clear();
    crashApp();
    ASSERT_EQ(answers.questions,
              QStringList{QStringLiteral("Do you really want to crash the app?!")});
    // value(0) gives false for an empty list, so a missing entry fails the check instead of
    // reading out of range.
    EXPECT_TRUE(answers.okDefaults.value(0));
    EXPECT_TRUE(reportFiles().isEmpty());

    // Yes: the error reaches the crash report and its error box, and the program goes on.
    answers.SetYes(true);
    crashApp();
    QApplication::processEvents();
    // The three are the question answered No, the question answered Yes, and the error box, which
    // is also a TTaskDialogForm and so is recorded at index 2 and closed by the Answerer.
    EXPECT_EQ(answers.questions.size(), 3);
    EXPECT_TRUE(answers.questions.value(2).contains(QStringLiteral("Division by zero")));
    const QStringList written = reportFiles();
    // Must hold before first() is called, which needs a list that is not empty.
    ASSERT_EQ(written.size(), 1);
    QFile report(QDir(reports).filePath(written.first()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Exception=")));
    EXPECT_TRUE(text.contains(QStringLiteral("Division by zero")));
    EXPECT_TRUE(text.contains(QStringLiteral("Open Windows=1")));
    EXPECT_EQ(GetMainFormCollection()->GetCount(), 1);
  });
}

TEST(ColorPickerProgramTest, ThePickersGlyphsShowTheRememberedColourAsABar) {
  RunInProgram([] {
    TMain* window = StartFirstMainWindow();
    ASSERT_NE(window, nullptr);
    MainWindowFormatting& formatting = window->GetFormatting();
    // Fetches the action's icon at each call, since a pick changes it, and draws it at 32 by 32 so
    // that the pixel positions below are fixed.
    const auto glyph = [window](const char* action) {
      return window->FindAction(QString::fromLatin1(action))->icon().pixmap(32, 32).toImage();
    };
    const QColor red(255, 0, 0);
    formatting.PickFrontColor(Color::FromRgb(255, 0, 0));
    QImage text = glyph("FormatColor");
    // An icon may yield a pixmap of another size than asked for, and then the positions below
    // would hit the wrong parts of the glyph.
    ASSERT_EQ(text.size(), QSize(32, 32));
    EXPECT_EQ(text.pixelColor(16, 29), red);
    // Near the bar's left end and upper edge, while the pixel before it lies in the middle:
    // together they show a filled bar and not just a spot of colour.
    EXPECT_EQ(text.pixelColor(2, 26), red);
    // The letter above the bar, transparent beside it.
    EXPECT_GT(text.pixelColor(16, 2).alpha(), 200);
    EXPECT_EQ(text.pixelColor(2, 2).alpha(), 0);
    // Row 24 is the clear gap between the letter and the bar.
    EXPECT_EQ(text.pixelColor(16, 24).alpha(), 0);

    // No text colour is the editor's own text colour; no background an outlined bar.
    formatting.PickFrontColor(Color(Color::kNone));
    const Options& options = *GetOptions();
    text = glyph("FormatColor");
    // rgb() leaves the alpha out, so only the colour itself is compared.
    EXPECT_EQ(text.pixelColor(16, 29).rgb(),
              GetNoteEditorTextColor(options.GetNoteEditorFormatting()).ToQColor().rgb());
    formatting.PickBackColor(Color(Color::kNone));
    const QImage back = glyph("FormatBackground");
    // The outline is drawn at the left edge while the middle of the bar stays transparent, which
    // tells "no background" from a bar filled with some colour.
    EXPECT_GT(back.pixelColor(2, 27).alpha(), 200);
    EXPECT_EQ(back.pixelColor(16, 29).alpha(), 0);
    formatting.PickCellColor(Color::FromRgb(0, 0, 255));
    const QImage cell = glyph("TableCellsColor");
    EXPECT_EQ(cell.pixelColor(16, 29), QColor(0, 0, 255));
    // The table's grid: a line and a cell inside it.
    EXPECT_GT(cell.pixelColor(16, 8).alpha(), 200);
    EXPECT_EQ(cell.pixelColor(10, 8).alpha(), 0);
  });
}

}  // namespace debug_menu_program_test
}  // namespace Kestrin
