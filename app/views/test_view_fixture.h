// What the tests of the views share: a real notebook opened the program's way in the
// open-notebook list, a main window's objects over a plain form, and the one fake, a small view
// frame that the frame factory makes and that logs what the view asks of it.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "api/core_values.h"
#include "api/section.h"
#include "api/section_group.h"
#include "base/command.h"
#include "base/command_bucket.h"
#include "commands/test_main_window.h"
#include "commands/window_impl.h"
#include "platform/test_application.h"
#include "sessions/core_session_collection.h"
#include "sessions/core_session_impl.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"
#include "sessions/open_core_sessions.h"
#include "sessions/view.h"
#include "sessions/window_session_stores.h"
#include "views/view_command_services.h"

namespace Kestrin {

// The section and the entity manager are asked of the view at each call, never kept here. Calls
// that log append plain words to the shared log in call order, so a test can compare the whole
// sequence.
class TestFrame : public ViewFrameCore {
 public:
  TestFrame(View& view, std::vector<std::string>* log) : view_(view), log_(log) {}
  ~TestFrame() override { Log("frame destroyed"); }

  void SetVisible(bool v) override { visible = v; }
  void ReapplyListMode() override {}
  void CommitPendingEdits() override { Log("finish edits"); }
  const KestrinCore::Uuid& GetSectionId() const override { return view_.GetSectionId(); }
  View* GetView() override { return &view_; }
  const ViewCommandServices* GetCommandServices() const override { return services; }
  QWidget* GetParentForm() override { return nullptr; }
  KestrinCore::EntityManager* GetEntityManager() override {
    return view_.GetCoreSession()->GetEntityManager();
  }
  NoteFilter* GetNoteFilter() override { return nullptr; }
  TreeList* GetCurrentNoteTree() override { return nullptr; }
  NoteListKind GetActiveListKind() override { return listKind; }
  // The kind is stored before the entry is logged, so GetActiveListKind reports the switch from
  // then on; kFlatList logs "show list" and another kind logs "show outline".
  void ActivateList(NoteListKind kind) override {
    listKind = kind;
    Log(kind == NoteListKind::kFlatList ? "show list" : "show outline");
  }
  void SaveNote() override { Log("save editor"); }
  void ResetLastShownNote() override { Log("forget note"); }
  // True means the connection is lost, not that it is well: a test sets connectionLost to put the
  // view in that case.
  bool CheckNotebookConnection() override { return connectionLost; }
  void RebuildOutlineTree() override { Log("rebuild outline"); }
  void RebuildNoteList(KestrinCore::Perspective&, bool) override { Log("rebuild list"); }
  void ScheduleShowNoteText(int) override {}
  void MakeNodeVisible(TreeListNode*) override {}
  TreeListNode* GetTopVisibleNode(TreeList*) override { return nullptr; }
  bool IsVisible() override { return visible; }
  CommandContainer* GetFocusedWebPreview() override { return webPreview; }
  CommandContainer* GetFocusedTextPreviewer() override { return textPreviewer; }
  void SaveNoteIfModified() override { Log("save if modified"); }
  const KestrinCore::Uuid& GetShownNoteId() override { return shownNote.Get(); }

  AutoUuid shownNote;
  bool visible = false;
  bool connectionLost = false;
  NoteListKind listKind = NoteListKind::kOutline;
  CommandContainer* webPreview = nullptr;
  CommandContainer* textPreviewer = nullptr;
  const ViewCommandServices* services = nullptr;

 private:
  void Log(const std::string& entry) {
    if (log_ != nullptr) log_->push_back(entry);
  }

  View& view_;
  // Not owned and may be null, which turns logging off; otherwise it must outlive the frame, whose
  // destructor still writes to it.
  std::vector<std::string>* log_;
};

// A command that counts its runs.
class CountingCommand : public Command {
 public:
  // The counter belongs to the test, so the count can still be read after the command is gone; it
  // must outlive every run.
  explicit CountingCommand(int* runs) : runs_(runs) {}
  bool IsEnabled(CommandArgs*) override { return true; }
  bool IsVisible(CommandArgs*) override { return true; }
  bool IsChecked(CommandArgs*) override { return false; }
  QString GetCaption(CommandArgs*) override { return QStringLiteral("Counted"); }
  QString GetHint(CommandArgs*) override { return QString(); }
  bool DrawImage(CommandArgs*, QImage*) override { return false; }
  int GetImageIndex(CommandArgs*) override { return 3; }

 protected:
  void DoExecute(CommandArgs*) override { ++*runs_; }

 private:
  int* runs_;
};

// The application exists before the fixture's widgets.
struct TestApplicationFirst {
  TestApplicationFirst() { EnsureTestApplication(); }
};

// Bases are constructed in the order listed and before the members, so TestApplicationFirst has
// run by the time mainCore is constructed. The call in SetUp alone would come too late for that,
// as the members exist by then.
class ViewsTest : public ::testing::Test, private TestApplicationFirst {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    ASSERT_TRUE(folder_.isValid());
    frames.make = [this](View& view, MainCore*) -> std::unique_ptr<ViewFrameCore> {
      auto frame = std::make_unique<TestFrame>(view, &frameLog);
      frame->services = &services;
      // Not owned: lastFrame points to the newest frame only as long as that frame's owner keeps
      // it, whereas framesMade counts the frames made and never goes down.
      lastFrame = frame.get();
      ++framesMade;
      return frame;
    };
    window = std::make_unique<WindowImpl>(1, mainCore.Core(), mainCore.Form(), &windowEvents);
    mainCore.SetWindow(window.get());
  }
  void TearDown() override {
    // The main window lets go of its pointer before the window is destroyed. The reset is done
    // here because frameLog, frames and services are declared after window, so plain member
    // destruction would take them first. After a failed SetUp the window may still be null, and
    // the reset then does nothing.
    mainCore.SetWindow(nullptr);
    window.reset();
  }

  // Opens (makes) a notebook file in the open-notebook list.
  CoreSession* OpenNotebook(const QString& name, bool readOnly = false) {
    // A name with a leading slash is taken as a full path, so "/a/b" is used as it stands, while
    // "b" lands in the test's temporary folder.
    const QString file = name.startsWith(u'/') ? name : folder_.filePath(name);
    FallibleEntityManagerPtr opened = OpenEntityManager(file);
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and so does not
    // compile in a function that returns a pointer; the null return below covers the failure.
    EXPECT_TRUE(opened && opened->IsValid());
    if (!opened || !opened->IsValid()) return nullptr;
    auto* session = new CoreSessionImpl(collection.NextId(), file, opened->GetValue(),
                                        &notebookSession, readOnly, ProgressFactory());
    openSessions.Add(session);
    return session;
  }

  static KestrinCore::Section* AddSection(
      CoreSession& session, const QString& title,
      KestrinCore::PerspectiveType type = KestrinCore::PerspectiveType::Tree) {
    KestrinCore::EntityManager& manager = *session.GetEntityManager();
    KestrinCore::Section* section =
        CreateSection(manager, GetUserRootSectionGroupId(), title, type, *GetNullUuid());
    // Flushed at once, so that the pending section is written out before a test builds a view over
    // it.
    EXPECT_EQ(manager.Flush(), KestrinCore::ErrorCode::Success);
    return section;
  }

  QTemporaryDir folder_;
  NotebookSession notebookSession;
  CoreSessionCollection collection;
  // Built with the address of collection and therefore declared after it: collection is
  // constructed first and destroyed later.
  OpenCoreSessions openSessions{&collection};
  TestMainWindow mainCore;
  WindowEventDispatcher windowEvents;
  std::unique_ptr<WindowImpl> window;
  WindowSessionStores stores;
  std::vector<std::string> frameLog;
  // What the fixture's views are made with: a TestFrame each, no commands of their own.
  ViewFrameParts frames;
  // The hosts every TestFrame hands its commands; none until a test sets one.
  ViewCommandServices services;
  TestFrame* lastFrame = nullptr;
  int framesMade = 0;
};

}  // namespace Kestrin
