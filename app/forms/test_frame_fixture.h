// What the frame tests share: a real notebook opened the program's way, a main window's objects
// over a plain form of a fixed size, and the program's own frame factory behind the views.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "api/note.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "forms/view_frame.h"
#include "forms/view_frame_placement.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"
#include "sessions/note_tree_rows.h"
#include "views/test_view_fixture.h"
#include "views/view_impl.h"

namespace Kestrin {

// The notes a view announced as shown, in their order.
struct ShownNotesRecorder : ViewEventListener {
  std::vector<AutoUuid> shown;
  void OnActiveNoteChanged(ActiveNoteChangedArgs& args) override {
    shown.emplace_back(args.GetNoteId());
  }
};

class FrameTest : public ViewsTest {
 protected:
  void SetUp() override {
    // The engine reads this when the first frame makes its browser.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ViewsTest::SetUp();
    // Every frame answers the fixture's hosts, which a test changes as it goes.
    frames.make = [this](View& view, MainCore* mainWindow) {
      std::unique_ptr<ViewFrameCore> frame = MakeViewFrame(view, mainWindow);
      if (auto* own = dynamic_cast<TViewFrame*>(frame.get())) {
        own->SetCommandServices(
            std::shared_ptr<const ViewCommandServices>(std::shared_ptr<void>(), &services));
        if (frameLauncher != nullptr) own->SetLauncher(*frameLauncher);
      }
      return frame;
    };
    frames.prepare = &PrepareViewFrameFor;
    auto* layout = new QVBoxLayout(mainCore.Form());
    layout->setContentsMargins(0, 0, 0, 0);
    mainCore.Form()->resize(1000, 600);
    session = OpenNotebook(QStringLiteral("Frames.knb"));
    ASSERT_NE(session, nullptr);
    section = AddSection(*session, QStringLiteral("Projects"));
    ASSERT_NE(section, nullptr);
    sectionId = AutoUuid(section->GetId());
  }
  void TearDown() override {
    views.clear();
    ViewsTest::TearDown();
  }

  KestrinCore::EntityManager& Manager() { return *session->GetEntityManager(); }

  ViewImpl& MakeView(int id = 7) {
    OpenedSectionSessions opened = stores.OpenSection(*Manager().GetNotebookId(), sectionId.Get());
    views.push_back(std::make_unique<ViewImpl>(
        id, window.get(), mainCore.Core(), &mainCore.ViewEvents(), session->GetId(),
        sectionId.Get(), opened.outline, opened.groups, opened.view, &openSessions, frames));
    return *views.back();
  }

  TViewFrame& FrameOf(ViewImpl& view) {
    auto* frame = dynamic_cast<TViewFrame*>(view.GetFrameCore());
    EXPECT_NE(frame, nullptr);
    return *frame;
  }

  // A note under the parent (the top level for null), written at once.
  KestrinCore::Note* AddNote(const QString& title, KestrinCore::Note* parent = nullptr) {
    KestrinCore::Outline* outline = Manager().GetOutline(sectionId.Get());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    KestrinCore::Note* note =
        builder->AddLastChild(parent ? parent : outline->GetRoot(), GetDefaultNoteTemplateId());
    note->SetTitle(*ToCoreString(title));
    EXPECT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    return note;
  }

  CoreSession* session = nullptr;
  KestrinCore::Section* section = nullptr;
  AutoUuid sectionId;
  std::vector<std::unique_ptr<ViewImpl>> views;
  // What the frames hand files and addresses to; unset, the desktop's own.
  DesktopLauncher* frameLauncher = nullptr;
};

}  // namespace Kestrin
