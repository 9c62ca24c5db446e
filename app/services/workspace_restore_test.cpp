/*
 * Runs the restore over real notebook files and main windows, fed by a session that each test
 * describes in plain fields. An event filter on the hidden application object gathers the posted
 * activation and completion events, so a test that looks at them first has to deliver the posted
 * events. The other checks read the outcome from the windows, the open notebooks and the session
 * stores.
 */
#include "services/workspace_restore.h"

#include <gtest/gtest.h>

#include <map>

#include "api/section.h"
#include "commands/main_window_role.h"
#include "commands/test_views.h"
#include "commands/window_view_host.h"
#include "interop/core_conversions.h"
#include "mainwindow/private_events.h"
#include "services/workspace_windows_test_support.h"
#include "sessions/window_session_stores.h"

namespace Kestrin {
namespace {

// Going through text gives the record an id of its own, independent of the one passed in.
CoreUuidPtr Copy(const KestrinCore::Uuid& id) { return ToCoreUuid(UuidToUnicodeString(id)); }

// A saved workspace as the test describes it; every read builds the records afresh.
class SavedWorkspace final : public UserSession {
 public:
  // The tests fill this by position, so the order of the fields matters: "A.knb", AutoUuid(), 7,
  // true, false, {} is a window with id 7 that is expanded and hides its tags pane.
  struct SavedWindow {
    QString notebook;
    AutoUuid section;
    int32_t id = 0;
    bool editorMode = false;
    bool tagsPane = false;
    // View records by (notebook id, section id).
    std::vector<std::pair<AutoUuid, AutoUuid>> views;
  };
  std::vector<QString> notebooks;
  // The notebook ids the entries give, by entry name; none for the others.
  std::map<QString, QString> notebookIds;
  std::vector<SavedWindow> windows;
  int32_t activeId = 0;

  // The infos own their sessions and the restore moves those out, so a list kept between calls
  // would come back emptied.
  std::vector<NotebookInfo> GetOpenNotebooks() const override {
    std::vector<NotebookInfo> infos;
    for (const QString& name : notebooks) {
      // A name without an entry gets the null id, which the restore treats as no id, so such
      // notebooks are told apart by path alone.
      const auto id = notebookIds.find(name);
      infos.push_back({name,
                       id == notebookIds.end() ? Copy(*GetNullUuid()) : ToCoreUuid(id->second),
                       std::make_unique<NotebookSession>()});
    }
    return infos;
  }
  std::vector<WindowInfo> GetWindows() const override {
    std::vector<WindowInfo> infos;
    for (const SavedWindow& saved : windows) {
      WindowInfo info;
      info.windowSession = std::make_unique<WindowSession>();
      info.windowSession->SetPaneVisible(WindowPane::Tags, saved.tagsPane);
      info.windowSession->SetEditorModeEnabled(saved.editorMode);
      for (const auto& [notebook, section] : saved.views)
        info.viewSessions.push_back(
            {Copy(notebook.Get()), Copy(section.Get()), std::make_unique<ViewSession>()});
      info.activeNotebook = saved.notebook;
      // A null section stays unset; the restore then asks for the null id, which means the place
      // where the notebook was last.
      if (!saved.section.Get().IsNull()) info.activeSection = Copy(saved.section.Get());
      info.windowId = saved.id;
      infos.push_back(std::move(info));
    }
    return infos;
  }
  int32_t GetActiveWindowId() const override { return activeId; }
  // The restore takes the session as const and cannot call the setters, so they do nothing.
  void SetOpenNotebooks(const std::vector<WeakNotebookInfo>&) override {}
  void SetWindows(const std::vector<WeakWindowInfo>&) override {}
  void SetActiveWindowId(int32_t) override {}
};

// The window ids the hidden object is asked to activate.
class ActivationRequests : public QObject {
 public:
  // Qt removes the filter by itself when this object is destroyed, so a test can keep it on the
  // stack.
  explicit ActivationRequests(QObject* target) { target->installEventFilter(this); }
  std::vector<uint32_t> ids;
  int restored = 0;

 protected:
  // The cast is valid only after the type check. Returning false lets the events go on to the
  // hidden object, so the real activation still takes place.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == PrivateEventType(ActivateWindowEvent))
      ids.push_back(static_cast<PrivateMessageEvent*>(event)->parameter);
    if (event->type() == PrivateEventType(WorkspaceRestoredEvent)) ++restored;
    return false;
  }
};

class WorkspaceRestoreTest : public WorkspaceWindowsTest {
 protected:
  // An empty name stands for a window without an active view, so a comparison fails instead of
  // reading through null.
  static QString ShownFile(TMain* window) {
    View* view = window->As<WindowViewHost>().GetActiveView();
    return view == nullptr ? QString()
                           : QFileInfo(view->GetCoreSession()->GetFileName()).fileName();
  }
};

TEST_F(WorkspaceRestoreTest, AnEmptyWorkspaceAtStartTakesOnlyTheFirstWindowsPanes) {
  MakeNotebook(QStringLiteral("A.knb"));
  GetOptions()->emptyWorkspaceOnStart = true;
  SavedWorkspace saved;
  saved.notebooks = {QStringLiteral("A.knb")};
  // Two windows are saved on purpose: with a single one the restore would switch the editor mode
  // off, and the flag could not be seen coming through.
  saved.windows = {{QStringLiteral("A.knb"), AutoUuid(), 1, true, true, {}},
                   {QStringLiteral("A.knb"), AutoUuid(), 2, false, false, {}}};
  ActivationRequests requests(shared_.get());
  RestoreWindowsFromWorkspace(saved);
  // Delivers whatever was posted, so that the empty list of ids below means no request was made,
  // not one still waiting.
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(first_->As<MainWindowRole>().GetWindowSession()->IsPaneVisible(WindowPane::Tags));
  EXPECT_TRUE(first_->As<MainWindowRole>().GetWindowSession()->IsEditorModeEnabled());
  EXPECT_TRUE(Sessions().IsEmpty());
  EXPECT_EQ(Windows().size(), 1u);
  EXPECT_TRUE(requests.ids.empty());
}

TEST_F(WorkspaceRestoreTest, TwoSavedWindowsComeBackWithTheSavedActiveOneActivated) {
  MakeNotebook(QStringLiteral("A.knb"), {QStringLiteral("One"), QStringLiteral("Two")});
  const QString b = MakeNotebook(QStringLiteral("B.knb"));
  SavedWorkspace saved;
  // A name alone is looked for in the notebooks folder; a full path is taken as it is.
  saved.notebooks = {QStringLiteral("A.knb"), b};
  // Saved window 7 goes into the window that exists and 9 becomes a new one, which the active id
  // below then picks out.
  saved.windows = {{QStringLiteral("A.knb"), AutoUuid(), 7, true, false, {}},
                   {b, AutoUuid(), 9, false, true, {}}};
  saved.activeId = 9;
  ActivationRequests requests(shared_.get());
  RestoreWindowsFromWorkspace(saved);
  // The restore only posts its two events; until they are delivered here, both the ids and the
  // count would still be empty.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Sessions().GetCount(), 2u);
  const std::vector<TMain*> windows = Windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(ShownFile(windows[0]), "A.knb");
  EXPECT_EQ(ShownFile(windows[1]), "B.knb");
  // With two windows the expanded one stays expanded.
  EXPECT_TRUE(windows[0]->As<MainWindowRole>().GetWindowSession()->IsEditorModeEnabled());
  EXPECT_TRUE(windows[1]->As<MainWindowRole>().GetWindowSession()->IsPaneVisible(WindowPane::Tags));
  // The id asked for is the one the new window got in this run, not the saved 9.
  EXPECT_EQ(
      requests.ids,
      std::vector<uint32_t>{static_cast<uint32_t>(windows[1]->As<MainWindowRole>().GetWindowId())});
  EXPECT_EQ(requests.restored, 1);
}

TEST_F(WorkspaceRestoreTest, AWindowWhoseNotebookIsGoneShowsTheFirstOpenNotebook) {
  MakeNotebook(QStringLiteral("A.knb"));
  SavedWorkspace saved;
  saved.notebooks = {QStringLiteral("A.knb"), QStringLiteral("Missing.knb")};
  saved.windows = {{QStringLiteral("Missing.knb"), AutoUuid(), 1, true, false, {}}};
  // Dropping the missing entry only logs, but the window still asks for Missing.knb by name; the
  // script stands ready for a message from that.
  DialogScript script;
  script.Message();
  RestoreWindowsFromWorkspace(saved);
  EXPECT_EQ(ShownFile(first_), "A.knb");
  // A single saved window never starts expanded.
  EXPECT_FALSE(first_->As<MainWindowRole>().GetWindowSession()->IsEditorModeEnabled());
}

// Two entries of one notebook, the second's file gone: the second must not replace the view
// state that the notebook opened from the first holds.
TEST_F(WorkspaceRestoreTest, DuplicateAndDanglingEntriesAreDroppedBeforeTheNotebooksOpen) {
  const QString a = MakeNotebook(QStringLiteral("A.knb"));
  ASSERT_TRUE(OpenNotebookSession(a, true));
  // The entries must give the notebook's real id, since the view state is stored under it. It is
  // kept as text so that it outlives the closing of the notebook below.
  const QString id = UuidToUnicodeString(*Sessions().GetAt(0)->GetEntityManager()->GetNotebookId());
  Sessions().CloseAll(std::nullopt);
  SavedWorkspace saved;
  // Each later entry falls to another check: Gone.knb has no file, the full path names the same
  // file as the first entry, and Copy.knb is a file of its own whose entry claims the first one's
  // id.
  saved.notebooks = {QStringLiteral("A.knb"), QStringLiteral("Gone.knb"), a,
                     QStringLiteral("Copy.knb")};
  saved.notebookIds = {{QStringLiteral("A.knb"), id}, {QStringLiteral("Gone.knb"), id}};
  MakeNotebook(QStringLiteral("Copy.knb"));
  saved.notebookIds[QStringLiteral("Copy.knb")] = id;
  saved.windows = {{QStringLiteral("A.knb"), AutoUuid(), 1, false, false, {}}};
  RestoreWindowsFromWorkspace(saved);
  ASSERT_EQ(Sessions().GetCount(), 1u);
  CoreSession* open = Sessions().GetAt(0);
  EXPECT_EQ(QFileInfo(open->GetFileName()).fileName(), "A.knb");
  // The stored view state must be the very one the open notebook holds. Had a later entry with
  // this id got through, its session would have replaced it in the store.
  EXPECT_EQ(
      GetNotebookSessionStore()->Get(UuidToSessionKey2(*open->GetEntityManager()->GetNotebookId())),
      open->GetNotebookSession());
  EXPECT_EQ(ShownFile(first_), "A.knb");

  // Asks the filter directly as well, with a fresh list, because the count of open notebooks alone
  // does not tell which entry was kept.
  std::vector<NotebookInfo> entries = saved.GetOpenNotebooks();
  std::vector<QString> kept;
  for (const NotebookInfo& entry : UsableWorkspaceNotebooks(std::move(entries), folder_.path()))
    kept.push_back(entry.fileName);
  EXPECT_EQ(kept, std::vector<QString>{QStringLiteral("A.knb")});
}

TEST_F(WorkspaceRestoreTest, RecordsOfTheDeletedNotesAndTemplatesSectionsAreNotRestored) {
  const AutoUuid notebook = NewId();
  const AutoUuid section = NewId();
  SavedWorkspace saved;
  // No notebook is named or open, so nothing is shown; the records go into the stores all the
  // same, as they are restored before any notebook opens. The three differ only in their section.
  saved.windows = {{QString(),
                    AutoUuid(),
                    1,
                    false,
                    false,
                    {{notebook, section},
                     {notebook, AutoUuid(GetTemplatesSectionId())},
                     {notebook, AutoUuid(GetDeletedNotesSectionId())}}}};
  RestoreWindowsFromWorkspace(saved);
  SessionStore<ViewSession>& views =
      first_->As<WindowViewHost>().GetSessionStores()->GetViewSessions();
  // The ordinary record shows that records reached the store at all; without it the two checks
  // below would also pass on an empty one.
  EXPECT_TRUE(views.Contains(MakeSessionStoreKey2(notebook.Get(), section.Get())));
  EXPECT_FALSE(views.Contains(MakeSessionStoreKey2(notebook.Get(), GetTemplatesSectionId())));
  EXPECT_FALSE(views.Contains(MakeSessionStoreKey2(notebook.Get(), GetDeletedNotesSectionId())));
}

}  // namespace
}  // namespace Kestrin
