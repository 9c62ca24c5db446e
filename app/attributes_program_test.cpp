// The attributes pane and the filter-notes bar through the program's real start: a real main
// window with its "Attributes" dock, a real notebook opened the program's way, its section's
// view with the real frame and note lists. A program runs once per process; the suite runs each
// test in a process of its own.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/core_values.h"
#include "api/note.h"
#include "api/outline.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/system_attributes.h"
#include "base/command_ids.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window_panes.h"
#include "forms/view_frame.h"
#include "info/attributes/note_attributes_pane_presenter.h"
#include "info/attributes/note_attributes_pane_view_impl.h"
#include "interop/core_strings.h"
#include "interop/unique_names.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "platform/desktop_launcher.h"
#include "program_registration.h"
#include "program_test_support.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/note_value_texts.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "settings/options.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "views/filter_notes_bar_presenter.h"
#include "views/filter_notes_bar_view_impl.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace attributes_program_test {

// Records what would go to the desktop; questions are answered no.
class RecordingLauncher final : public DesktopLauncher {
 public:
  // Reports success although nothing is opened, so the caller goes on as if the desktop had taken
  // the address.
  bool OpenUrl(const QUrl& url) override {
    opened << url.toString();
    return true;
  }
  // Refuses and keeps no record.
  bool OpenWith(const QString&) override { return false; }
  // The question is kept before it is refused, so a test can see that it was asked and that the
  // address was not opened.
  bool Confirm(const QString& question) override {
    asked << question;
    return false;
  }
  QStringList opened;
  QStringList asked;
};

void PrepareHome(const QTemporaryDir& folder) { ASSERT_TRUE(PrepareProgramHome(folder.path())); }

// Runs the scenario as the program's first step, in a fresh home; what would go to the desktop
// goes to the launcher when one is given.
void RunInProgram(const std::function<void()>& scenario, DesktopLauncher* launcher = nullptr) {
  QTemporaryDir folder;
  // The scenarios place their notebook in the current directory. It is remembered before the home
  // is prepared and put back at the end, before the temporary folder is removed on leaving the
  // function.
  const QString previous = QDir::currentPath();
  PrepareHome(folder);
  const int exitCode = RunRealProgram(
      [&scenario] {
        // Runs before the scenario, whose Scene::Open expects exactly one main window to exist.
        ProgramSharedMain()->FormCreate();
        scenario();
      },
      [launcher](ProgramRegistry& registry) {
        // The registry gets a plain pointer, so the caller keeps the launcher alive for the whole
        // run. With null nothing is added.
        if (launcher != nullptr) registry.Add(DesktopLauncherItem{launcher});
      });
  EXPECT_EQ(exitCode, 0);
  QDir::setCurrent(previous);
}

const KestrinCore::Uuid& SystemId(int index) { return GetSystemAttributeId(index); }
// The notebook's built-in task template: another template than a new note's.
constexpr int32_t kTaskTemplateIndex = 3;

// A real notebook of the program with one section and its view shown in the first window.
struct Scene {
  TMain* window = nullptr;
  CoreSession* session = nullptr;
  KestrinCore::EntityManager* manager = nullptr;
  AutoUuid sectionId;
  View* view = nullptr;
  TViewFrame* frame = nullptr;

  // Must succeed before any other method is used. It fills window, session, manager and sectionId;
  // view and frame stay null until ShowSection. A false result can leave the earlier fields set.
  bool Open() {
    MainFormCollection* collection = GetMainFormCollection();
    // Exactly one window is required, so that taking the first one leaves no doubt which is meant.
    if (collection == nullptr || collection->GetCount() != 1) return false;
    window = MainWindowOf(collection->GetAll()[0].Get());
    const QString file = QDir::current().filePath(QStringLiteral("Pane.knb"));
    if (window == nullptr || !OpenOrCreateNotebookFile(file, true, QString())) return false;
    session = GetOpenCoreSessions()->FindByFileName(file);
    if (session == nullptr) return false;
    manager = session->GetEntityManager();
    KestrinCore::Section* section =
        CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    sectionId = AutoUuid(section->GetId());
    manager->Flush();
    return true;
  }

  // Adds to the section made by Open, whichever view is shown, in a transaction of its own. The id
  // is copied out before the commit, so the caller holds no pointer to the note.
  AutoUuid AddNote(const QString& title) {
    ScopedTransaction transaction(session);
    const NoteFacade note(AddTopLevelNote(*manager, sectionId.Get()), manager);
    note.SetTitle(title);
    AutoUuid id(note.GetId());
    transaction.Commit();
    return id;
  }

  // Commits the new attribute and then looks it up again by its id. The result is the repository's
  // entry, null if it is not found.
  KestrinCore::Attribute* AddAttribute(KestrinCore::AttributeType type, const QString& title,
                                       const QString& category) {
    ScopedTransaction transaction(session);
    // The converted strings are temporaries; they live until CreateAttribute has returned, and no
    // longer.
    KestrinCore::Attribute* attribute =
        CreateAttribute(type, KestrinCore::AttributeEditable::Editable, ToCoreString(title).get(),
                        ToCoreString(category).get());
    manager->GetAttributeRepository()->Add(attribute);
    transaction.Commit();
    return manager->GetAttributeRepository()->Find(attribute->GetId());
  }

  // Writes to the notebook without going through the pane, so to the pane it is a change made
  // elsewhere. Each call is a transaction of its own. Values of other kinds go in as text too,
  // such as "2" for a priority or an id for a template.
  void SetValue(const AutoUuid& noteId, const KestrinCore::Uuid& attributeId, const QString& text) {
    ScopedTransaction transaction(session);
    const NoteFacade note = NoteFacade::FromNoteId(*manager, noteId.Get());
    SetNoteValueFromText(note, text,
                         AttributeFacade(manager->GetAttributeRepository()->Find(attributeId)));
    transaction.Commit();
  }

  // Reads the note and not the pane, so a test can hold the stored value against what a row
  // displays.
  QString Value(const AutoUuid& noteId, const KestrinCore::Uuid& attributeId) {
    const NoteFacade note = NoteFacade::FromNoteId(*manager, noteId.Get());
    return NoteValueToVariant(note,
                              AttributeFacade(manager->GetAttributeRepository()->Find(attributeId)))
        .ToText();
  }

  // Needs a successful Open. It looks in this scene's own window, so two scenes with different
  // windows can show the same section. False means that the window has no such view or that its
  // frame is of another type.
  bool ShowSection(const KestrinCore::Uuid& id) {
    view = window->As<MainWindowRole>().GetWindow()->FindSectionView(session, id);
    if (view == nullptr) return false;
    window->As<MainWindowRole>().GetWindow()->ActivateView(view);
    frame = dynamic_cast<TViewFrame*>(view->GetFrameCore());
    if (frame == nullptr) return false;
    frame->RebuildOutlineTree();
    return true;
  }

  // Needs ShowSection first, as it uses the view. Without an active note list nothing is selected,
  // but the rows are still rebuilt. The direct rebuild lets the caller read the rows at once,
  // without running the event loop.
  void Select(const std::vector<AutoUuid>& ids) {
    if (NoteList* list = view->GetActiveNoteList()) list->SelectNotes(ids);
    window->As<WindowPanes>().GetAttributesPanePresenter()->RebuildAttributes();
  }

  // Asks the window each time and gives null when the pane's view is of another type.
  NoteAttributesPaneViewImpl* Pane() {
    return dynamic_cast<NoteAttributesPaneViewImpl*>(
        window->As<WindowPanes>().GetAttributesPaneView());
  }

  KestrinCore::RevisionService& Revisions() { return *manager->GetRevisionService(); }
};

// One long run in which each step builds on the values before it: two notes are selected, edited
// and undone, then one note is edited alone, then changes arrive from outside the pane, and last
// come the buttons and Esc.
TEST(AttributesPaneProgramTest, EditsAllSelectedNotesInOneUndoStepAndFollowsTheRowRules) {
  RecordingLauncher launcher;
  RunInProgram(
      [&launcher] {
        Scene scene;
        ASSERT_TRUE(scene.Open());
        const AutoUuid alpha = scene.AddNote(QStringLiteral("Alpha"));
        const AutoUuid beta = scene.AddNote(QStringLiteral("Beta"));
        const KestrinCore::Uuid& priority = SystemId(SystemAttributeIndex::kPriority);
        // The two priorities differ on purpose: a row for both notes then has no single value to
        // show.
        scene.SetValue(alpha, priority, QStringLiteral("2"));
        scene.SetValue(beta, priority, QStringLiteral("3"));
        const AutoUuid colour(scene
                                  .AddAttribute(KestrinCore::AttributeType::Text,
                                                QStringLiteral("Colour"), QStringLiteral("Mine"))
                                  ->GetId());
        // Gets a value on "Alpha" alone, which is not enough for a row while both notes are
        // selected.
        const AutoUuid only(scene
                                .AddAttribute(KestrinCore::AttributeType::Text,
                                              QStringLiteral("Only"), QStringLiteral("Mine"))
                                ->GetId());
        // No note gets a value for this one, so its row can only come from its category.
        const AutoUuid common(scene
                                  .AddAttribute(KestrinCore::AttributeType::Text,
                                                QStringLiteral("Shared"),
                                                GetCategoryText(kCommonCategory))
                                  ->GetId());
        // No value here either: the category pins it in templates views only, so an ordinary
        // section must not show it.
        const AutoUuid templated(scene
                                     .AddAttribute(KestrinCore::AttributeType::Text,
                                                   QStringLiteral("Stencil"),
                                                   GetCategoryText(kTemplateCategory))
                                     ->GetId());
        scene.SetValue(alpha, colour.Get(), QStringLiteral("red"));
        scene.SetValue(beta, colour.Get(), QStringLiteral("blue"));
        scene.SetValue(alpha, only.Get(), QStringLiteral("just here"));
        ASSERT_TRUE(scene.ShowSection(scene.sectionId.Get()));
        NoteAttributesPaneViewImpl* pane = scene.Pane();
        NoteAttributesPanePresenter* presenter =
            scene.window->As<WindowPanes>().GetAttributesPanePresenter();
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(presenter, nullptr);
        EXPECT_EQ(pane->GetGrid()->objectName(), QStringLiteral("AttributesList"));
        EXPECT_EQ(pane->GetGrid()->parentWidget(),
                  scene.window->GetPaneDock(WindowPane::Attributes));

        scene.Select({alpha, beta});
        ASSERT_NE(pane->FindRow(priority), nullptr);
        EXPECT_EQ(pane->GetDisplayText(pane->FindRow(priority)), QString());  // the notes differ
        EXPECT_NE(pane->FindRow(colour.Get()), nullptr);                      // both have one
        EXPECT_EQ(pane->FindRow(only.Get()), nullptr);                        // one has one
        EXPECT_NE(pane->FindRow(common.Get()), nullptr);                      // pinned
        EXPECT_EQ(pane->FindRow(templated.Get()), nullptr);  // not a templates view
        EXPECT_EQ(pane->FindRow(SystemId(SystemAttributeIndex::kIsLocked)), nullptr);

        // One undo step over both notes, captioned with the attribute alone.
        presenter->OnValueEdited(priority, Variant(QStringLiteral("1")));
        EXPECT_EQ(scene.Value(alpha, priority), QStringLiteral("1"));
        EXPECT_EQ(scene.Value(beta, priority), QStringLiteral("1"));
        EXPECT_EQ(ToUnicodeString(scene.Revisions().GetUndoActionName()),
                  QStringLiteral("Priority"));
        EXPECT_EQ(ToUnicodeString(scene.Revisions().GetUndoActionInfo()),
                  QString::fromStdString(CommandIds::Pseudo::EditAttributeValue));
        // A single undo takes both notes from 1 back to 2 and 3, which shows that the edit was one
        // step.
        ASSERT_TRUE(scene.Revisions().Undo());
        // Cleared so that the values below are looked up afresh after the undo.
        scene.manager->ClearCache();
        EXPECT_EQ(scene.Value(alpha, priority), QStringLiteral("2"));
        EXPECT_EQ(scene.Value(beta, priority), QStringLiteral("3"));

        // With one note the caption names it.
        scene.Select({alpha});
        // "Beta" is no longer selected, so it keeps blue while "Alpha" goes from red to green.
        presenter->OnValueEdited(colour.Get(), Variant(QStringLiteral("green")));
        EXPECT_EQ(scene.Value(alpha, colour.Get()), QStringLiteral("green"));
        EXPECT_EQ(scene.Value(beta, colour.Get()), QStringLiteral("blue"));
        // The attribute's title comes first, then a line break and the note's title.
        EXPECT_EQ(ToUnicodeString(scene.Revisions().GetUndoActionName()),
                  QStringLiteral("Colour\nAlpha"));

        // A change of another note leaves the rows alone; the focused note's change refreshes them.
        pane->SetRowValue(colour.Get(), Variant(QStringLiteral("marker")));
        scene.SetValue(beta, colour.Get(), QStringLiteral("violet"));
        EXPECT_EQ(pane->GetDisplayText(pane->FindRow(colour.Get())), QStringLiteral("marker"));
        scene.SetValue(alpha, colour.Get(), QStringLiteral("cyan"));
        EXPECT_EQ(pane->GetDisplayText(pane->FindRow(colour.Get())), QStringLiteral("cyan"));
        // A template change rebuilds them.
        pane->RemoveRow(colour.Get());
        scene.SetValue(alpha, SystemId(SystemAttributeIndex::kTemplate),
                       UuidToUnicodeString(::GetSystemTemplateId(kTaskTemplateIndex)));
        EXPECT_NE(pane->FindRow(colour.Get()), nullptr);

        // The buttons: a web address without a scheme gets one; a file address is asked about.
        launcher.opened.clear();
        launcher.asked.clear();
        // No note needs a value for it: the button handler is given the attribute's id and the
        // text directly.
        const AutoUuid site(scene
                                .AddAttribute(KestrinCore::AttributeType::Url,
                                              QStringLiteral("Site"), QStringLiteral("Mine"))
                                ->GetId());
        presenter->OnButtonClick(site.Get(), QStringLiteral("example.org"));
        // The launcher answers no, so this address adds a question but nothing to the opened ones.
        presenter->OnButtonClick(site.Get(), QStringLiteral("file:///etc/hosts"));
        EXPECT_EQ(launcher.opened, QStringList{QStringLiteral("http://example.org")});
        EXPECT_EQ(launcher.asked.size(), 1);

        // Esc with no cell edited hides the pane.
        QDockWidget* dock = scene.window->GetPaneDock(WindowPane::Attributes);
        // The dock must be showing first, or the check after Esc would prove nothing.
        ASSERT_FALSE(dock->isHidden());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Delivered before the call returns, so the dock can be checked right away. The event
        // stays on the stack because sendEvent does not take it over.
        QCoreApplication::sendEvent(pane->GetGrid(), &escape);
        EXPECT_TRUE(dock->isHidden());
        // The window's session must know it too, not only the dock.
        EXPECT_FALSE(scene.window->As<MainWindowRole>().GetWindowSession()->IsPaneVisible(
            WindowPane::Attributes));
        // Comes last: the scene's session and manager pointers must not be used after the close.
        GetOpenCoreSessions()->Close(scene.session->GetId());
      },
      &launcher);
}

// Two windows show the same note, and only one has its category collapsed. Switching the grouping
// off and on again must reach both and keep that difference.
TEST(AttributesPaneProgramTest, TheGroupingToggleRebuildsEveryWindowAndKeepsCollapsedCategories) {
  RunInProgram([] {
    Scene scene;
    ASSERT_TRUE(scene.Open());
    const AutoUuid alpha = scene.AddNote(QStringLiteral("Alpha"));
    const AutoUuid colour(scene
                              .AddAttribute(KestrinCore::AttributeType::Text,
                                            QStringLiteral("Colour"), QStringLiteral("Mine"))
                              ->GetId());
    scene.SetValue(alpha, colour.Get(), QStringLiteral("red"));
    ASSERT_TRUE(scene.ShowSection(scene.sectionId.Get()));
    scene.Select({alpha});
    // The copy shares the session, manager and section. Its window is replaced next, and
    // ShowSection then gives it the view and frame of that window.
    Scene second = scene;
    second.window = CloneMainWindow(*scene.window);
    ASSERT_NE(second.window, nullptr);
    ASSERT_TRUE(second.ShowSection(scene.sectionId.Get()));
    second.Select({alpha});
    ASSERT_NE(second.Pane()->FindRow(colour.Get()), nullptr);

    // The user collapses "Mine" in the first window only.
    NoteAttributesPaneViewImpl* pane = scene.Pane();
    // While the rows are grouped, the parent of a value row is its category. This node is not used
    // after the grouping changes, because the rows are then built anew.
    TreeListNode* category = pane->FindRow(colour.Get())->GetParent();
    ASSERT_FALSE(category->IsRoot());
    // Collapsed through the grid, as a click would do it, so the window has to notice and record
    // it by itself.
    pane->GetGrid()->collapse(pane->GetTree().IndexFromNode(category));
    // Recorded under the category's title in this window's session, which is where the later
    // rebuild can find it.
    EXPECT_EQ(scene.window->As<MainWindowRole>()
                  .GetWindowSession()
                  ->GetCollapsedAttributeCategories()
                  .count(QStringLiteral("Mine")),
              1u);

    Options& options = MainWindowOptions();
    // No rebuild is called here: setting the option must be enough for both windows. Ungrouped
    // rows stand directly below the root.
    options.SetGroupAttributesByCategory(false);
    for (Scene* each : {&scene, &second})
      EXPECT_TRUE(each->Pane()->FindRow(colour.Get())->GetParent()->IsRoot());
    options.SetGroupAttributesByCategory(true);
    for (Scene* each : {&scene, &second})
      EXPECT_FALSE(each->Pane()->FindRow(colour.Get())->GetParent()->IsRoot());
    // The row is found again through the pane, since the earlier nodes may be gone. Only the first
    // window had "Mine" collapsed, so the second must show it expanded.
    EXPECT_FALSE(scene.Pane()->FindRow(colour.Get())->GetParent()->IsExpanded());
    EXPECT_TRUE(second.Pane()->FindRow(colour.Get())->GetParent()->IsExpanded());
    GetOpenCoreSessions()->Close(scene.session->GetId());
  });
}

// The same attribute is looked for twice, first with a template selected and then with an ordinary
// note. It has no value on either, so only the kind of view can make the difference.
TEST(AttributesPaneProgramTest, TemplatesViewsPinTheTemplateCategoryAndHideTheTemplateAttribute) {
  RunInProgram([] {
    Scene scene;
    ASSERT_TRUE(scene.Open());
    const AutoUuid stencil(scene
                               .AddAttribute(KestrinCore::AttributeType::Text,
                                             QStringLiteral("Stencil"),
                                             GetCategoryText(kTemplateCategory))
                               ->GetId());
    const KestrinCore::Uuid& templateId = SystemId(SystemAttributeIndex::kTemplate);
    View* templates = nullptr;
    for (View* view : scene.window->As<MainWindowRole>().GetWindow()->GetViews())
      if (view->IsTemplatesSection()) templates = view;
    // Without a templates view in the window the next line would have no section to show.
    ASSERT_NE(templates, nullptr);
    ASSERT_TRUE(scene.ShowSection(templates->GetSectionId()));
    NoteList* list = scene.view->GetActiveNoteList();
    ASSERT_NE(list, nullptr);
    // No id of a template is known here, so Scene::Select cannot be used. The assertion that
    // something is selected guards the row checks below, which would mean little for an empty
    // selection.
    list->SelectNoteByTitle(QString());
    scene.window->As<WindowPanes>().GetAttributesPanePresenter()->RebuildAttributes();
    NoteAttributesPaneViewImpl* pane = scene.Pane();
    ASSERT_TRUE(list->HasSelectedNotes());
    EXPECT_NE(pane->FindRow(stencil.Get()), nullptr);
    EXPECT_EQ(pane->FindRow(templateId), nullptr);

    // Goes into the "Notes" section although the templates view is still shown, because AddNote
    // uses the scene's own section id.
    const AutoUuid note = scene.AddNote(QStringLiteral("Plain"));
    ASSERT_TRUE(scene.ShowSection(scene.sectionId.Get()));
    scene.Select({note});
    EXPECT_EQ(pane->FindRow(stencil.Get()), nullptr);
    GetOpenCoreSessions()->Close(scene.session->GetId());
  });
}

// The pane must not keep showing a value that was not stored. A second connection blocks the
// write, the error is closed by a timer, and the row is then compared with its earlier text.
TEST(AttributesPaneProgramTest, AFailedCommitShowsTheErrorAndTheStoredValues) {
  RunInProgram([] {
    Scene scene;
    ASSERT_TRUE(scene.Open());
    const AutoUuid alpha = scene.AddNote(QStringLiteral("Alpha"));
    const KestrinCore::Uuid& priority = SystemId(SystemAttributeIndex::kPriority);
    scene.SetValue(alpha, priority, QStringLiteral("2"));
    ASSERT_TRUE(scene.ShowSection(scene.sectionId.Get()));
    scene.Select({alpha});
    NoteAttributesPaneViewImpl* pane = scene.Pane();
    ASSERT_NE(pane->FindRow(priority), nullptr);
    // The row's own text is remembered, as a priority need not be displayed as the "2" it was set
    // from. It must not be empty, or the comparison at the end could hold for a blank row.
    const QString stored = pane->GetDisplayText(pane->FindRow(priority));
    ASSERT_FALSE(stored.isEmpty());
    // The grid shows what the user chose until the rows are refreshed.
    pane->SetRowValue(priority, Variant(QStringLiteral("1")));
    NoteAttributesPanePresenter* presenter =
        scene.window->As<WindowPanes>().GetAttributesPanePresenter();
    ASSERT_NE(presenter, nullptr);
    // The notebook refuses the commit: another connection holds its write lock.
    FallibleEntityManagerPtr other = OpenEntityManager(scene.session->GetFileName());
    ASSERT_TRUE(other && other->IsValid());
    // Takes over the second manager and destroys it when the scenario ends.
    const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> blocker(other->GetValue());
    blocker->BeginTransaction();
    CreateSection(*blocker, GetUserRootSectionGroupId(), QStringLiteral("Lock"),
                  KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    // The new section is written but not committed, so the write lock stays held until the
    // rollback below.
    blocker->Flush();
    QStringList errors;
    QTimer closer;
    // The error box is modal, so the edit does not return while it is open. The timer still fires
    // inside the box's event loop, keeps the message and presses OK; without it the test would
    // hang.
    QObject::connect(&closer, &QTimer::timeout, [&errors] {
      // With no modal window open the cast gives null and the tick does nothing.
      if (auto* box = dynamic_cast<TTaskDialogForm*>(QApplication::activeModalWidget())) {
        errors << box->MessageLabel->text();
        box->OkButton->click();
      }
    });
    closer.start(10);
    presenter->OnValueEdited(priority, Variant(QStringLiteral("1")));
    closer.stop();
    // Exactly one box: neither a silent failure nor a second report of the same error.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(scene.Value(alpha, priority), QStringLiteral("2"));
    // The row showed the chosen 1 before, so the old text proves that it was refreshed from the
    // notebook.
    EXPECT_EQ(pane->GetDisplayText(pane->FindRow(priority)), stored);
    // Releases the lock before the session is closed.
    blocker->Rollback();
    GetOpenCoreSessions()->Close(scene.session->GetId());
  });
}

// Drives the bar by typing, by its own methods and by leaving the box, and asks it after each step
// which notes it accepts.
TEST(FilterNotesBarProgramTest, FiltersTheViewsListThroughTheRealFrame) {
  RunInProgram([] {
    Scene scene;
    ASSERT_TRUE(scene.Open());
    const AutoUuid harbour = scene.AddNote(QStringLiteral("Harbour walk"));
    const AutoUuid tagged = scene.AddNote(QStringLiteral("Market"));
    {
      ScopedTransaction transaction(scene.session);
      // "Market" has the word only as a tag and the other note only in its title, so the scope
      // decides which of them is found.
      NoteFacade::FromNoteId(*scene.manager, tagged.Get()).SetTags(QStringLiteral("harbour"));
      transaction.Commit();
    }
    // Both notes are indexed here, after the tag is set, so the index has their final texts before
    // the first filtering.
    for (const AutoUuid& id : {harbour, tagged})
      IndexNote(*scene.manager->GetNoteRepository()->Find(id.Get()), *scene.manager);
    ASSERT_TRUE(scene.ShowSection(scene.sectionId.Get()));
    FilterNotesBarPresenter* bar = scene.frame->GetFilterNotesBar();
    FilterNotesBarViewImpl* barView = scene.frame->GetFilterNotesBarView();
    ASSERT_NE(bar, nullptr);
    // The frame's note filter is the bar itself, so the answers of FilterAccepts below are the
    // ones the frame's filter gives.
    ASSERT_EQ(scene.frame->GetNoteFilter(), static_cast<NoteFilter*>(bar));
    QLineEdit* box = barView->GetBox();
    // Only the beginning is compared; what stands in the brackets is left open.
    EXPECT_TRUE(box->placeholderText().startsWith(QStringLiteral("Filter Notes (")))
        << box->placeholderText().toStdString();

    // Three quick keys filter once, after the pause.
    const int before = bar->GetAppliedCount();
    QTest::keyClicks(box, QStringLiteral("har"));
    EXPECT_EQ(bar->GetAppliedCount(), before);
    EXPECT_TRUE(bar->GetTimer().isActive());
    // Waits 200 ms longer than the pause. The wait runs the event loop, without which the timer
    // could not fire.
    QTest::qWait(kFilterNotesDelayMs + 200);
    EXPECT_EQ(bar->GetAppliedCount(), before + 1);
    EXPECT_TRUE(bar->HasFilterSession());
    // The typed "har" is only the start of "Harbour", and its case differs, yet the note is found.
    EXPECT_TRUE(bar->FilterAccepts(harbour.Get()));

    // Tags only finds only the tagged note.
    bar->SetScope(3);
    box->setText(QStringLiteral("harbour"));
    // Setting the text may have started the pause, so it is stopped: the filtering checked next is
    // then the one made by Enter and not a later one.
    bar->GetTimer().stop();
    bar->OnEnterPressed(box->text(), false);  // the same text: filtered again at once
    EXPECT_TRUE(bar->FilterAccepts(tagged.Get()));
    // This note has the word in its title only, which no longer counts.
    EXPECT_FALSE(bar->FilterAccepts(harbour.Get()));

    // Only operators: no session, every note refused.
    box->setText(QStringLiteral("AND OR"));
    bar->GetTimer().stop();
    bar->OnEnterPressed(box->text(), false);
    // The bar has no session to ask, and it must then refuse the note and not let everything
    // through.
    EXPECT_FALSE(bar->HasFilterSession());
    EXPECT_FALSE(bar->FilterAccepts(tagged.Get()));

    // Deleting the last character clears the filter at once.
    box->setText(QStringLiteral("x"));
    // The key empties the box. No pause may be left running, and the note is accepted again
    // although it has no tag and the scope is still the tags.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_FALSE(bar->GetTimer().isActive());
    EXPECT_TRUE(bar->FilterAccepts(harbour.Get()));

    // Leaving the box keeps a non-blank text among the recent filters.
    Options& options = MainWindowOptions();
    // Earlier filters are dropped, so the list compared below can only hold what the next lines
    // add.
    options.recentFilters.Clear();
    box->setText(QStringLiteral("walk"));
    // Called directly, so the test does not depend on moving the focus between widgets.
    bar->OnBoxLeft();
    box->setText(QStringLiteral("   "));
    // Three blanks add nothing, so the list still holds "walk" alone.
    bar->OnBoxLeft();
    EXPECT_EQ(options.recentFilters.GetItems(), QStringList{QStringLiteral("walk")});
    GetOpenCoreSessions()->Close(scene.session->GetId());
  });
}

}  // namespace attributes_program_test
}  // namespace Kestrin
