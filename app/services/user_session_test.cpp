/*
 * Checks the text of the saved workspace, how it is read back, and when the service writes it. One
 * fixture gives windows and notebooks known state, turns them into JSON through JsonUserSession,
 * and compares the exact text, the values read back and what jq and python3 see. Tests without
 * windows pass hand-written JSON, caret texts and paths to the reading side. The second fixture
 * drives UserSessionService with raised application events and a clock moved by hand, and counts
 * writes by looking at the file after each step. The last tests kill a writing process and go
 * through the program's real start-up and shutdown.
 */
#include "services/user_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/app_analytics.h"
#include "base/file_locations.h"
#include "commands/test_main_window.h"
#include "commands/test_views.h"
#include "commands/window_impl.h"
#include "interop/auto_uuid.h"
#include "services/backup_service.h"
#include "services/compact_json.h"
#include "services/indexing_service.h"
#include "services/purge_service.h"
#include "services/services_registration.h"
#include "services/test_service_timers.h"
#include "services/test_services.h"
#include "services/user_session_service.h"
#include "sessions/core_session_impl.h"
#include "sessions/notebook_opening.h"
#include "sessions/session_store.h"
#include "startup/app_impl.h"

namespace Kestrin {
namespace {

using Ordered = nlohmann::ordered_json;

// The null id is also what the expected text shows for an id that was not set, such as the first
// window's topVisibleNote. The other ids differ from each other, so a value written under the
// wrong key changes the compared text.
constexpr char kNull[] = "00000000-0000-0000-0000-000000000000";
constexpr char kSection[] = "11111111-1111-1111-1111-111111111111";
constexpr char kPerspective[] = "22222222-2222-2222-2222-222222222222";
constexpr char kNote[] = "33333333-3333-3333-3333-333333333333";
constexpr char kAttribute[] = "44444444-4444-4444-4444-444444444444";
constexpr char kNotebookA[] = "55555555-5555-5555-5555-555555555555";
constexpr char kNotebookB[] = "66666666-6666-6666-6666-666666666666";
constexpr char kNote2[] = "77777777-7777-7777-7777-777777777777";

CoreUuidPtr Id(const char* text) { return ToCoreUuid(QString::fromLatin1(text)); }

// A view that lends the window's state objects, as the real ones do.
class StateView : public TestView {
 public:
  using TestView::TestView;
  // These return the addresses of the view's own members, so they are valid only while the view
  // lives. The view belongs to the first window's view manager after SetUp.
  ViewSession* GetViewSession() override { return &view; }
  OutlineSession* GetOutlineSession() override { return &outline; }
  SessionStore<PerspectiveGroupSession>* GetPerspectiveGroupSessions() override { return &groups; }

  ViewSession view;
  OutlineSession outline;
  SessionStore<PerspectiveGroupSession> groups;
};

class UserSessionTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureServicesApplication(); }

  // Two windows (the second active and maximised), one view in the first; two notebooks, one in
  // the notebooks folder and one elsewhere, with a section state and two caret positions.
  void SetUp() override {
    first = std::make_unique<WindowImpl>(1, firstCore.Core(), firstCore.Form(), &dispatcher);
    second = std::make_unique<WindowImpl>(2, secondCore.Core(), secondCore.Form(), &dispatcher);
    // All state is set through this pointer before the std::move into the view manager further
    // down; after the move the local pointer is null.
    auto view =
        std::make_unique<StateView>(first.get(), 7, &session, AutoUuid(*Id(kSection)), &log);
    view->view.SetActivePerspectiveId(*Id(kPerspective));
    view->view.SetActiveNoteId(*Id(kNote));
    view->view.SetNoteListWidth(310);
    view->outline.GetHeading(*Id(kNote)).SetExpanded(true);
    // A heading set to collapsed must leave no trace: expandedHeadings in the expected text lists
    // kNote and not kNote2.
    view->outline.GetHeading(*Id(kNote2)).SetExpanded(false);
    PerspectiveGroupSession& group = view->groups.GetOrCreate(kPerspective);
    group.SetGroupAttribute(*Id(kAttribute));
    group.SetExpanded(QStringLiteral("caf\u00E9/bar"), true);
    first->GetViewManager()->AddView(std::move(view));
    firstCore.Session().SetPaneVisible(WindowPane::Search, true);
    firstCore.Session().SetPaneSize(WindowPane::Search, DIP(120));

    SectionSession& section = notebookA.GetSectionSession(*Id(kSection));
    // One visible column with a width and one hidden column without: the first is written with
    // "width":90, the second has no width key at all, which reads back as a null width and not as
    // 0.
    section.SetColumns(*Id(kPerspective), {ColumnSession(*Id(kAttribute), true, ColumnWidth(90)),
                                           ColumnSession(*Id(kNote2), false)});
    section.GetPerspectiveSession(*Id(kPerspective))
        .SetSorting(AttributeSorting(*Id(kAttribute), true));
    // Sorting without columns: not written, nor is the section holding only it.
    notebookA.GetSectionSession(*Id(kNote2))
        .GetPerspectiveSession(*Id(kPerspective))
        .SetSorting(AttributeSorting(*Id(kAttribute), false));
    notebookA.SetActiveSectionId(*Id(kSection));
    // The two carets cover both stored forms. Path "0/1" with offset 14 becomes "0/1~14", while
    // path "2" with offset 0 becomes just "2".
    notebookA.GetNoteSession(*Id(kNote)) = NoteSession(QStringLiteral("0/1"), 14);
    notebookA.GetNoteSession(*Id(kNote2)) = NoteSession(QStringLiteral("2"), 0);
    // An offset without a path gives no entry, so the second notebook's notes are expected as an
    // empty list.
    notebookB.GetNoteSession(*Id(kAttribute)) = NoteSession(QString(), 5);  // not written
  }

  // Closes the view through its manager while the window, the session and the log it was built
  // with still exist; the fixture's members are destroyed only after this.
  void TearDown() override { first->GetViewManager()->CloseView(first->GetViews().front()); }

  // Builds the JSON object from the fixture's state. JsonUserSession writes straight into root, so
  // root is declared first and is complete once the last setter has run. The window and notebook
  // entries hold plain pointers to fixture members, which outlive this call.
  Ordered Write() {
    Ordered root = Ordered::object();
    JsonUserSession user(root);
    // The order is left, top, right, bottom, then maximised: the expected text has left 10, top
    // 20, right 810 and bottom 620 for the second window.
    FormPlacement maximized{DIP(10), DIP(20), DIP(810), DIP(620), true};
    std::vector<WeakWindowInfo> windows;
    windows.push_back(
        {QStringLiteral("Caf\u00E9.knb"), Id(kSection), FormPlacement{}, first.get()});
    // With an empty notebook name the window gets no activeNotebook key, whereas its null section
    // id is written out in full.
    windows.push_back({QString(), Id(kNull), maximized, second.get()});
    user.SetWindows(windows);
    user.SetActiveWindowId(2);
    std::vector<WeakNotebookInfo> notebooks;
    notebooks.push_back({QStringLiteral("Caf\u00E9.knb"), Id(kNotebookA), &notebookA});
    notebooks.push_back({QStringLiteral("/data/other/Plan.knb"), Id(kNotebookB), &notebookB});
    user.SetOpenNotebooks(notebooks);
    return root;
  }

  ViewLog log;
  TestCoreSession session{1};
  TestMainWindow firstCore, secondCore;
  WindowEventDispatcher dispatcher;
  // Declared after the cores and the dispatcher they are built on, so the windows are destroyed
  // before them. Moving these lines up would reverse that.
  std::unique_ptr<WindowImpl> first, second;
  NotebookSession notebookA, notebookB;
};

// Compares the whole text, so key order counts as well as values; ordered_json keeps keys in the
// order they were inserted. Adding, renaming or moving a key in the writer means changing the
// expected text here.
TEST_F(UserSessionTest, WritesTheGoldenWorkspace) {
  const std::string text = WriteCompactJson(Write(), JsonEscaping::Ascii);
  // Shared by both windows, because the search pane is the one pane SetUp changes, and only in the
  // first window. The attributes pane and the notebook list are visible without being set.
  const std::string panes =
      "\"attributesPaneVisible\":true,\"attributesPaneSize\":0,"
      "\"backlinksPaneVisible\":false,\"backlinksPaneSize\":0,"
      "\"messageLogPaneVisible\":false,\"messageLogPaneSize\":0,"
      "\"notebookListVisible\":true,\"notebookListSize\":0,"
      "\"noteStructurePaneVisible\":false,\"noteStructurePaneSize\":0,"
      "\"revisionsPaneVisible\":false,\"revisionsPaneSize\":0,";
  const std::string tags =
      "\"tagsPaneVisible\":false,\"tagsPaneSize\":0,"
      "\"expandedNotebooks\":[],\"collapsedAttributeCategories\":[],"
      "\"editorModeEnabled\":false}";
  // The first window's placement has no maximized key because its FormPlacement was left at the
  // defaults; the second's has it. The first notebook lists one section although SetUp touched
  // two, as the other holds nothing but a sorting without columns.
  const std::string expected =
      "{\"windows\":[{\"windowSession\":{" + panes +
      "\"searchPaneVisible\":true,\"searchPaneSize\":120," + tags +
      ",\"windowPlacement\":{\"bottom\":0,\"left\":0,\"right\":0,\"top\":0},"
      "\"viewSessions\":[{\"notebookId\":\"" +
      kNull + "\",\"sectionId\":\"" + kSection + "\",\"activePerspective2\":\"" + kPerspective +
      "\",\"activeNote\":\"" + kNote + "\",\"topVisibleNote\":\"" + kNull +
      "\",\"noteListWidth\":310}],"
      "\"outlineSessions\":[{\"notebookId\":\"" +
      kNull + "\",\"sectionId\":\"" + kSection + "\",\"expandedHeadings\":[\"" + kNote +
      "\"]}],"
      "\"perspectiveGroupSessions\":[{\"notebookId\":\"" +
      kNull + "\",\"sectionId\":\"" + kSection + "\",\"perspectiveId\":\"" + kPerspective +
      "\",\"groupAttributeId\":\"" + kAttribute +
      "\",\"expandedGroups\":[\"caf\\u00E9\\/bar\"]}],"
      "\"activeNotebook\":\"Caf\\u00E9.knb\",\"activeSection\":\"" +
      kSection +
      "\",\"windowId\":1},"
      "{\"windowSession\":{" +
      panes + "\"searchPaneVisible\":false,\"searchPaneSize\":0," + tags +
      ",\"windowPlacement\":{\"bottom\":620,\"left\":10,\"right\":810,\"top\":20,\"maximized\":"
      "true},"
      "\"viewSessions\":[],\"outlineSessions\":[],\"perspectiveGroupSessions\":[],"
      "\"activeSection\":\"" +
      kNull +
      "\",\"windowId\":2}],"
      "\"workspace\":{\"activeWindowId\":2},"
      "\"openNotebooks\":[{\"fileName\":\"Caf\\u00E9.knb\",\"notebookId\":\"" +
      kNotebookA + "\",\"activeSection\":\"" + kSection + "\",\"sections\":[{\"sectionId\":\"" +
      kSection + "\",\"perspectives\":[{\"perspectiveId\":\"" + kPerspective +
      "\",\"columns\":["
      "{\"attributeId\":\"" +
      kAttribute +
      "\",\"visible\":true,\"width\":90},"
      "{\"attributeId\":\"" +
      kNote2 +
      "\",\"visible\":false}],"
      "\"sortAttributeId\":\"" +
      kAttribute +
      "\",\"sortDescending\":true}]}],"
      "\"notes\":[{\"noteId\":\"" +
      kNote + "\",\"cp\":\"0\\/1~14\"},{\"noteId\":\"" + kNote2 +
      "\",\"cp\":\"2\"}]},"
      "{\"fileName\":\"\\/data\\/other\\/Plan.knb\",\"notebookId\":\"" +
      kNotebookB + "\",\"activeSection\":\"" + kNull + "\",\"sections\":[],\"notes\":[]}]}";
  EXPECT_EQ(text, expected);
}

// Two parsers that share no code with the program read the file, so a mistake made alike by our
// writer and our reader would still show.
TEST_F(UserSessionTest, JqAndPythonReadTheSameTexts) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("session.json"));
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QByteArray::fromStdString(WriteCompactJson(Write(), JsonEscaping::Ascii)));
  // Closing flushes QFile's buffer; the tools are separate processes and could otherwise see an
  // incomplete file.
  out.close();
  const QByteArray expected = "Caf\xC3\xA9.knb\n/data/other/Plan.knb\ncaf\xC3\xA9/bar\n";
  EXPECT_EQ(RunTool(QStringLiteral("jq"),
                    {QStringLiteral("-r"),
                     QStringLiteral(".openNotebooks[].fileName, "
                                    ".windows[0].perspectiveGroupSessions[0].expandedGroups[0]"),
                     file}),
            expected);
  EXPECT_EQ(
      RunTool(QStringLiteral("python3"),
              {QStringLiteral("-c"),
               QStringLiteral(
                   "import json,sys;d=json.load(open(sys.argv[1]));"
                   "[print(n['fileName']) for n in d['openNotebooks']];"
                   "print(d['windows'][0]['perspectiveGroupSessions'][0]['expandedGroups'][0])"),
               file}),
      expected);
  // json.tool prints the reformatted document only when the text parses, so any output means the
  // file is valid JSON.
  EXPECT_FALSE(
      RunTool(QStringLiteral("python3"), {QStringLiteral("-m"), QStringLiteral("json.tool"), file})
          .isEmpty());
}

TEST_F(UserSessionTest, ReadsBackWhatItWrote) {
  Ordered root = Write();
  const JsonUserSession user(root);
  EXPECT_EQ(user.GetActiveWindowId(), 2);
  const std::vector<WindowInfo> windows = user.GetWindows();
  // The size is asserted, not merely expected, because the lines below index the vector and would
  // read past its end if an entry were lost.
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_TRUE(windows[0].windowSession->IsPaneVisible(WindowPane::Search));
  EXPECT_EQ(windows[0].windowSession->GetPaneSize(WindowPane::Search).Value(), 120);
  ASSERT_EQ(windows[0].viewSessions.size(), 1u);
  EXPECT_EQ(windows[0].viewSessions[0].session->GetNoteListWidth(), 310);
  ASSERT_EQ(windows[0].perspectiveGroupSessions.size(), 1u);
  EXPECT_EQ(windows[0].activeNotebook, QStringLiteral("Caf\u00E9.knb"));
  EXPECT_EQ(windows[1].windowId, 2);
  EXPECT_TRUE(windows[1].activeNotebook.isEmpty());
  EXPECT_TRUE(windows[1].placement.maximized.GetValue());
  EXPECT_EQ(windows[1].placement.right.Value(), 810);
  // Maximised has three states: an absent key reads as null, which is not the same as false. The
  // first window must come back as null, the second as true.
  EXPECT_TRUE(windows[0].placement.maximized.IsNull());

  const std::vector<NotebookInfo> notebooks = user.GetOpenNotebooks();
  ASSERT_EQ(notebooks.size(), 2u);
  EXPECT_EQ(notebooks[1].fileName, QStringLiteral("/data/other/Plan.knb"));
  const NotebookSession& a = *notebooks[0].session;
  EXPECT_EQ(UuidToUnicodeString(a.GetActiveSectionId()), QString::fromLatin1(kSection));
  ASSERT_EQ(a.GetSectionSessions().size(), 1u);
  const PerspectiveSession& perspective =
      a.GetSectionSessions().begin()->second.GetPerspectiveSessions().at(0);
  ASSERT_EQ(perspective.GetColumns().size(), 2u);
  EXPECT_EQ(perspective.GetColumns()[0].GetWidth().GetValue(), 90);
  EXPECT_TRUE(perspective.GetColumns()[1].GetWidth().IsNull());
  EXPECT_TRUE(perspective.GetSorting().IsDescending());
  // Note states are keyed by the id's text. The stored "0/1~14" must split again into path "0/1"
  // and offset 14.
  const NoteSession& caret = a.GetNoteSessions().at(QString::fromLatin1(kNote));
  EXPECT_EQ(caret.GetCursorPath(), QStringLiteral("0/1"));
  EXPECT_EQ(caret.GetCursorOffset(), 14);
  EXPECT_EQ(Ordered::parse(root.dump()), root);  // reading left the object as it was
}

TEST(UserSessionReadTest, DefaultsAndSkippedEntries) {
  // An object with no keys at all gives empty lists and window id 0 instead of an error, so the
  // reader can be used on a file that holds nothing yet.
  Ordered empty = Ordered::object();
  const JsonUserSession none(empty);
  EXPECT_TRUE(none.GetWindows().empty());
  EXPECT_TRUE(none.GetOpenNotebooks().empty());
  EXPECT_EQ(none.GetActiveWindowId(), 0);

  // Each gap has an expected outcome. The empty window stays, with defaults. The notebook without
  // fileName, the section without sectionId and the column without attributeId are dropped,
  // leaving one notebook, one section and two columns. Widths 0 and -3 both read as null, and
  // sortDescending without sortAttributeId gives no sorting.
  Ordered root = Ordered::parse(std::string(R"({"windows":[{}],"openNotebooks":[{"notebookId":"x"},
    {"fileName":"a.knb","sections":[{"perspectives":[]},{"sectionId":")") +
                                kSection + R"(","perspectives":[
      {"perspectiveId":")" + kPerspective +
                                R"(","sortDescending":true,"columns":[
        {"attributeId":")" + kAttribute +
                                R"(","width":0},{"attributeId":")" + kNote + R"(","width":-3},
        {"visible":true}]}]}],"notes":[{"cp":"lost"},{"noteId":"bad","cp":"~7"}]}]})");
  const JsonUserSession user(root);
  const std::vector<WindowInfo> windows = user.GetWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_TRUE(windows[0].windowSession->IsPaneVisible(WindowPane::Attributes));  // a new session's
  EXPECT_TRUE(windows[0].placement.maximized.IsNull());
  const std::vector<NotebookInfo> notebooks = user.GetOpenNotebooks();
  ASSERT_EQ(notebooks.size(), 1u);
  ASSERT_EQ(notebooks[0].session->GetSectionSessions().size(), 1u);
  const PerspectiveSession& perspective =
      notebooks[0].session->GetSectionSessions().begin()->second.GetPerspectiveSessions().at(0);
  ASSERT_EQ(perspective.GetColumns().size(), 2u);
  for (const ColumnSession& column : perspective.GetColumns())
    EXPECT_TRUE(column.GetWidth().IsNull());
  EXPECT_FALSE(perspective.HasSorting());
  // An unparsable note id stands as the null id.
  const NoteSession& note = notebooks[0].session->GetNoteSessions().at(QString::fromLatin1(kNull));
  EXPECT_TRUE(note.GetCursorPath().isEmpty());
  EXPECT_EQ(note.GetCursorOffset(), 7);
}

TEST(UserSessionReadTest, CaretPositionTexts) {
  struct Case {
    QString text;
    QString path;
    int offset;
  };
  // The number after a single tilde is the offset. Without a tilde, or with text that is not a
  // number, the offset is 0. With two tildes, as in "a~1~2", the path ends at the first one and
  // the offset is 0.
  const Case cases[] = {
      {QStringLiteral("0/3"), QStringLiteral("0/3"), 0},
      {QStringLiteral("0/3~14"), QStringLiteral("0/3"), 14},
      {QStringLiteral("a~1~2"), QStringLiteral("a"), 0},
      {QStringLiteral("~9"), QString(), 9},
      {QStringLiteral("p~x"), QStringLiteral("p"), 0},
  };
  for (const Case& c : cases) {
    const NoteSession note = ParseCaretPosition(c.text);
    EXPECT_EQ(note.GetCursorPath(), c.path) << c.text.toStdString();
    EXPECT_EQ(note.GetCursorOffset(), c.offset) << c.text.toStdString();
  }
  EXPECT_EQ(FormatCaretPosition(NoteSession(QStringLiteral("P"), 14)), QStringLiteral("P~14"));
  // Offset 0 is left out of the text, and a text without a tilde parses as offset 0, so the short
  // form loses nothing.
  EXPECT_EQ(FormatCaretPosition(NoteSession(QStringLiteral("P"), 0)), QStringLiteral("P"));
}

// The folder is compared without regard to case, and only files directly in it are shortened:
// sub/A.knb keeps its full path. Resolving does the reverse, putting the folder before a bare name
// and leaving an absolute path alone.
TEST(UserSessionReadTest, NotebookPathsInTheNotebooksFolderAreStoredByName) {
  const QString folder = QStringLiteral("/home/u/Notebooks/");
  EXPECT_EQ(MakeStoredNotebookPath(QStringLiteral("/home/u/Notebooks/A.knb"), folder),
            QStringLiteral("A.knb"));
  EXPECT_EQ(MakeStoredNotebookPath(QStringLiteral("/home/u/NOTEBOOKS/A.knb"), folder),
            QStringLiteral("A.knb"));
  EXPECT_EQ(MakeStoredNotebookPath(QStringLiteral("/home/u/Notebooks/sub/A.knb"), folder),
            QStringLiteral("/home/u/Notebooks/sub/A.knb"));
  EXPECT_EQ(ResolveStoredNotebookPath(QStringLiteral("A.knb"), folder),
            QStringLiteral("/home/u/Notebooks/A.knb"));
  EXPECT_EQ(ResolveStoredNotebookPath(QStringLiteral("/x/A.knb"), folder),
            QStringLiteral("/x/A.knb"));
}

// The service on a clock of the test's own; the workspace it writes is a counter the test moves.
class UserSessionServiceTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureServicesApplication(); }
  void SetUp() override {
    file = folder.filePath(QStringLiteral("session.json"));
    // No notebook list is passed, so the notebook test has to call those handlers itself. The
    // collector reads the workspace counter at the moment of the save, so changing the counter is
    // enough to change the text.
    service = std::make_unique<UserSessionService>(
        file, &events, [this](UserSession& user) { user.SetActiveWindowId(workspace); },
        [this](const UserSession& user) { restored = user.GetActiveWindowId(); }, clock.Timers());
  }
  int Writes() const { return writes; }
  // Counts the file's rewrites by its inode: each write renames a new file over it.
  void Watch() {
    // Call this after each step that may write: it compares with the last inode seen, so two
    // writes between looks count as one at most. While there is no file, nothing is counted.
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) == 0 && info.st_ino != inode) {
      inode = info.st_ino;
      ++writes;
    }
  }
  void Type() { events.Raise(&ApplicationEventListener::OnApplicationAwake, EventArgs()); }
  void Idle(bool first) {
    events.Raise(&ApplicationEventListener::OnApplicationIdle, ApplicationIdleEventArgs(first));
  }
  // Looks at the file once, after the whole step, so a step should be short enough to hold no more
  // than one save.
  void Advance(int ms) {
    clock.Advance(ms);
    Watch();
  }

  QTemporaryDir folder;
  QString file;
  TestServiceClock clock;
  ApplicationEventDispatcherImpl events;
  // Declared after the clock and the dispatcher it is built on, so it is destroyed while both
  // still exist.
  std::unique_ptr<UserSessionService> service;
  int workspace = 1;
  // Starts at -1 so that a restored window id of 0, which an empty workspace gives, can be told
  // from a restorer that never ran.
  int restored = -1;
  int writes = 0;
  ino_t inode = 0;
};

TEST_F(UserSessionServiceTest, SavesAboutFifteenSecondsAfterTheLastInputAndOnlyWhenChanged) {
  events.Raise(&ApplicationEventListener::OnApplicationStarted, EventArgs());
  EXPECT_EQ(restored, 0);  // no file: an empty workspace
  // The timer made running at construction: its tick saves once the service is enabled.
  Advance(kWorkspaceSaveDelayMs);
  EXPECT_EQ(Writes(), 1);
  EXPECT_FALSE(service->IsSaveTimerActive());

  // Typing with pauses under 5 s: the idle timer never reports, so nothing is started.
  workspace = 2;
  // Twenty rounds of 4 seconds are 80 seconds with a changed workspace and no save: the passing of
  // time alone starts nothing, an idle report is needed.
  for (int i = 0; i < 20; ++i) {
    Type();
    Advance(4000);
  }
  EXPECT_EQ(Writes(), 1);
  // Idle: the first report 5 s after the input starts the 10 s countdown; later reports do not
  // restart it.
  Advance(5000);
  Idle(true);
  Advance(5000);
  Idle(false);
  // 5000 + 4999 = 9999 ms since the first report, one short of the delay; the next millisecond
  // saves. Had the second report restarted the countdown, the save would come at 15000 ms.
  Advance(4999);
  EXPECT_EQ(Writes(), 1);
  Advance(1);
  EXPECT_EQ(Writes(), 2);
  // A second idle period without a change writes nothing.
  Type();
  Idle(true);
  Advance(kWorkspaceSaveDelayMs);
  EXPECT_EQ(Writes(), 2);
  // A key between the first idle report and the tick cancels that save.
  workspace = 3;
  Idle(true);
  Advance(6000);
  Type();
  // Twice the full delay passes, so a countdown that input had merely postponed would show up here
  // as a write.
  Advance(20000);
  EXPECT_EQ(Writes(), 2);
  Idle(true);
  Advance(kWorkspaceSaveDelayMs);
  EXPECT_EQ(Writes(), 3);
  // The workspace has not changed since the last save, so serializing it again must give the
  // remembered checksum.
  EXPECT_EQ(service->GetLastChecksum(), WorkspaceChecksum(service->Serialize()));
}

TEST_F(UserSessionServiceTest, ClosingAndHidingWriteEvenWhenUnchangedAndDisabledTicksDoNot) {
  // The timer made at construction runs out here, but its tick must not write before the start
  // event has enabled the service.
  Advance(kWorkspaceSaveDelayMs);  // before start-up: disabled
  EXPECT_EQ(Writes(), 0);
  events.Raise(&ApplicationEventListener::OnApplicationStarted, EventArgs());
  // The counter stays at 1 through these three saves, so the text is the same each time; three new
  // inodes prove that SaveNow, hiding and closing skip the checksum comparison.
  service->SaveNow();
  Watch();
  events.Raise(&ApplicationEventListener::OnMainWindowHidden, EventArgs());
  Watch();
  events.Raise(&ApplicationEventListener::OnApplicationExiting, EventArgs());
  Watch();
  EXPECT_EQ(Writes(), 3);
  // After the exit event even a changed workspace followed by an idle period must not be written.
  workspace = 9;
  Idle(true);
  Advance(kWorkspaceSaveDelayMs);
  EXPECT_EQ(Writes(), 3);
  EXPECT_FALSE(QFile::exists(file + QStringLiteral(".tmp")));
}

// The open notebooks' events, as the list raises them, without waiting for a pause.
TEST_F(UserSessionServiceTest, ANotebookOpenedRenamedOrClosedIsWrittenHalfASecondLater) {
  events.Raise(&ApplicationEventListener::OnApplicationStarted, EventArgs());
  Advance(kWorkspaceSaveDelayMs);
  ASSERT_EQ(Writes(), 1);
  // Changes the workspace so the checksum differs, calls one handler and returns the write count
  // at 499 ms and at 500 ms. A pair such as (1, 2) therefore means that the save came exactly on
  // time.
  const auto writesAfter = [this](void (UserSessionService::*event)(CoreSession*)) {
    ++workspace;
    (service.get()->*event)(nullptr);
    // Input cancels the idle countdown but must leave the half-second notebook countdown running.
    Type();
    Advance(kWorkspaceNotebookSaveDelayMs - 1);
    const int before = Writes();
    Advance(1);
    return std::pair(before, Writes());
  };
  EXPECT_EQ(writesAfter(&UserSessionService::OnCoreSessionOpened), std::pair(1, 2));
  EXPECT_EQ(writesAfter(&UserSessionService::OnCoreSessionFileNameChanged), std::pair(2, 3));
  EXPECT_EQ(writesAfter(&UserSessionService::OnCoreSessionClosing), std::pair(3, 4));
  // The exit wrote the last workspace: the notebooks it then closes leave it as it is.
  events.Raise(&ApplicationEventListener::OnApplicationExiting, EventArgs());
  Watch();
  // The exit itself was the fifth write. Closing a notebook afterwards adds none, although the
  // counter has changed, and leaves no timer running.
  EXPECT_EQ(writesAfter(&UserSessionService::OnCoreSessionClosing), std::pair(5, 5));
  EXPECT_FALSE(service->IsNotebookSaveTimerActive());
}

TEST_F(UserSessionServiceTest, LoadRemembersTheChecksumOfWhatWasRead) {
  struct Case {
    QByteArray text;
    int restored;
  };
  // Text that is not JSON restores an empty workspace, id 0, yet its checksum is remembered all
  // the same: the checksum is taken from the bytes read, not from what they parsed to.
  const Case cases[] = {{"{\"workspace\":{\"activeWindowId\":4}}", 4}, {"not json", 0}, {"{}", 0}};
  for (const Case& c : cases) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(c.text);
    out.close();
    service->Load();
    EXPECT_EQ(restored, c.restored) << c.text.toStdString();
    EXPECT_EQ(service->GetLastChecksum(), WorkspaceChecksum(c.text));
  }
  // The file's checksum is the standard CRC-32.
  EXPECT_EQ(WorkspaceChecksum("123456789"), 0xCBF43926u);
  const QByteArray python = RunTool(
      QStringLiteral("python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import binascii,sys;print(binascii.crc32(open(sys.argv[1],'rb').read()))"),
       file});
  // The loop left its last case, "{}", in the file, so that is the text python3 has just summed.
  EXPECT_EQ(python.trimmed().toULongLong(), WorkspaceChecksum("{}"));
}

TEST_F(UserSessionServiceTest, AMissingFolderFailsQuietlyAndIsTriedAgain) {
  const QString gone = folder.filePath(QStringLiteral("gone/session.json"));
  // With no dispatcher, no event reaches this service and the test calls it directly. The empty
  // restorer is fine here because Load is not used.
  UserSessionService lost(
      gone, nullptr, [](UserSession& user) { user.SetActiveWindowId(1); }, {}, clock.Timers());
  EXPECT_FALSE(lost.WriteFile("{}"));
  lost.SaveIfChanged();
  // A failed write must leave the checksum at 0. Were it remembered, the next SaveIfChanged would
  // find the same text, take it as saved and never create the file.
  EXPECT_EQ(lost.GetLastChecksum(), 0u);
  QDir().mkpath(folder.filePath(QStringLiteral("gone")));
  lost.SaveIfChanged();
  EXPECT_EQ(lost.GetLastChecksum(), WorkspaceChecksum(lost.Serialize()));
  EXPECT_TRUE(QFile::exists(gone));
}

TEST_F(UserSessionServiceTest, AWriterKilledAtAnyMomentLeavesAWholeFile) {
  const QByteArray old = "{\"old\":true}";
  ASSERT_TRUE(service->WriteFile(old));
  // 4 << 20 is 4194304 bytes of filler, 4194314 with the JSON around it, large enough that a kill
  // has a real chance of landing in the middle of a write.
  const QByteArray fresh = "{\"new\":\"" + QByteArray(4 << 20, 'x') + "\"}";
  // With no delay the child may die before its first write and leave the old text; after later
  // delays the new text may be there. Both pass, a mixture or a shortened file does not.
  for (int delayUs : {0, 2000, 20000, 60000}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop never ends, so the child cannot return into the test framework and run the
      // remaining tests a second time.
      for (;;) service->WriteFile(fresh);
    }
    usleep(delayUs);
    kill(child, SIGKILL);
    // Waits until the child is really gone, so that nothing is still writing when the file is
    // read.
    waitpid(child, nullptr, 0);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray text = in.readAll();
    EXPECT_TRUE(text == old || text == fresh) << delayUs << " us: " << text.size() << " bytes";
  }
}

// The program's own path: the services' start-up makes the service on the user configuration
// folder, and the application's exit event writes the workspace there.
TEST(UserSessionRunTest, TheRunsWorkspaceIsWrittenInTheConfigurationFolderOnExit) {
  EnsureServicesApplication();
  QTemporaryDir folder;
  const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME"),
                   data = qgetenv("XDG_DATA_HOME");
  // Must come before InitializeAppFolders, so that the run's configuration and data folders lie in
  // the temporary folder and not in the real user's home.
  qputenv("HOME", folder.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (folder.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (folder.path() + "/.local/share").toUtf8());
  QDir().mkpath(folder.filePath(QStringLiteral("program")));
  InitializeAppFolders(folder.filePath(QStringLiteral("program")) + u'/');
  ProgramRegistry registry;
  RegisterServices(registry);
  registry.RunBeforeApplication();
  auto app = std::make_unique<AppImpl>(AppAnalyticsFactoryOf(registry));
  // Set before the start-up step and cleared only after the shutdown step; the exit event below is
  // raised through this pointer.
  theApp = app.get();
  registry.RunStartUp();
  ASSERT_NE(GetUserSessionService(), nullptr);
  EXPECT_NE(GetReminderService(), nullptr);
  EXPECT_NE(GetPurgeService(), nullptr);
  {
    // A notebook opened during the run gets the services' backup and indexing.
    FallibleEntityManagerPtr opened = OpenEntityManager(folder.filePath(QStringLiteral("Run.knb")));
    ASSERT_TRUE(opened && opened->IsValid());
    NotebookSession state;
    // Declared after the state it points to, so it is destroyed first. The enclosing block ends it
    // before the exit event is raised.
    CoreSessionImpl notebook(1, folder.filePath(QStringLiteral("Run.knb")), opened->GetValue(),
                             &state, false, ProgressFactory(), NotebookServiceMakersOf(registry));
    EXPECT_NE(dynamic_cast<AsyncBackupService*>(notebook.GetBackupService()), nullptr);
    EXPECT_NE(dynamic_cast<IndexingServiceImpl*>(notebook.GetIndexingService()), nullptr);
  }
  theApp->GetEventDispatcher()->Raise(&ApplicationEventListener::OnApplicationExiting, EventArgs());
  // The path is asked for while the application object still exists; the file itself is read after
  // that object is gone.
  const QString file = app->GetAppFolder(2) + QStringLiteral("session.json");
  registry.RunShutDown();
  EXPECT_EQ(GetUserSessionService(), nullptr);
  EXPECT_EQ(GetReminderService(), nullptr);
  app.reset();
  theApp = nullptr;
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  // The run made no main window and the notebook above is already closed, so both lists are empty
  // and the active window id is 0. The comparison is on the raw bytes, so extra spaces or a final
  // line break would fail it.
  EXPECT_EQ(in.readAll(),
            "{\"windows\":[],\"workspace\":{\"activeWindowId\":0},\"openNotebooks\":[]}");
  qputenv("HOME", home);
  qputenv("XDG_CONFIG_HOME", config);
  qputenv("XDG_DATA_HOME", data);
}

}  // namespace
}  // namespace Kestrin
