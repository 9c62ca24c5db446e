// Prints what the side panes cost on real notebooks: the backlinks of a note that 1,000 notes
// link to, from the query to the painted list, and 10,000 revisions listed in the revisions
// pane up to its first paint. Goals: under 100 ms and under 200 ms. Arguments set other counts.
#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "api/core_values.h"
#include "api/note.h"
#include "api/note_service.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "base/scoped_update.h"
#include "commands/test_views.h"
#include "info/panes/backlinks_frame.h"
#include "info/panes/backlinks_presenter.h"
#include "info/panes/panes_test_support.h"
#include "info/panes/revisions_pane.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session_collection.h"
#include "sessions/core_session_impl.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"

namespace {

constexpr int kDefaultLinkingNotes = 1000;
constexpr int kDefaultRevisions = 10000;
constexpr double kBacklinksGoalMs = 100.0;
constexpr double kRevisionsGoalMs = 200.0;

// Runs the work once on the calling thread and returns the time in milliseconds with its fraction,
// so 1,500 microseconds give 1.5. The steady clock keeps a change of the system time out of the
// figure.
double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Takes the rows without showing them: the notebook's share of the cost.
class CountingView final : public Kestrin::BacklinksView {
 public:
  Kestrin::BacklinksViewEventListener* GetListener() const override { return nullptr; }
  void SetListener(Kestrin::BacklinksViewEventListener*) override {}
  bool IsActive() const override { return true; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void SetSorting(int) override {}
  // Sets the count back, so a fill that clears the view first leaves only its own rows counted.
  void Clear() override { rows = 0; }
  // Note rows and link rows go into the same count, so the printed figure is their sum.
  void AddNote(const QString&, int, const QString&, int, const KestrinCore::Uuid&,
               const QString&) override {
    ++rows;
  }
  void AddLink(const QString&, const QString&, const KestrinCore::Uuid&) override { ++rows; }
  void ExpandAll() override {}
  int GetSortingChoice() const override { return 0; }
  void SetSortingChoice(int) override {}
  bool GetAutoExpand() const override { return false; }
  void SetAutoExpand(bool) override {}
  int rows = 0;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace Kestrin;
  // Arguments go by position: a revision count can be given only after a linking count. atoi turns
  // text that is no number into 0, and the loop that uses the count then makes nothing.
  const int linking = argc > 1 ? std::atoi(argv[1]) : kDefaultLinkingNotes;
  const int revisionCount = argc > 2 ? std::atoi(argv[2]) : kDefaultRevisions;
  // Has to come before QApplication is built, because its constructor picks the platform plugin.
  // Offscreen lets the run paint without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // Deletes the folder with the notebook when main returns. Locals go in reverse order, so those
  // declared below are gone by then.
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("Benchmark.knb"));
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  if (!opened || !opened->IsValid()) return 1;
  KestrinCore::EntityManager* manager = opened->GetValue();

  NotebookSession notebookSession;
  CoreSessionCollection collection;
  OpenCoreSessions open(&collection);
  auto* session = new CoreSessionImpl(collection.NextId(), file, manager, &notebookSession, false,
                                      ProgressFactory());
  open.Add(session);

  AutoUuid section(CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Links"),
                                 KestrinCore::PerspectiveType::Tree, *GetNullUuid())
                       ->GetId());
  AutoUuid target;
  // One transaction holds the target and the linking notes, so the notebook is built with a single
  // commit.
  const double build = Milliseconds([&] {
    ScopedTransaction transaction(session);
    KestrinCore::Note* note = AddTopLevelNote(*manager, section.Get());
    note->SetTitle(*ToCoreString(QStringLiteral("Target")));
    // The target is made first because its id goes into the link that the other notes carry.
    target = AutoUuid(note->GetId());
    const QString link = QStringLiteral("<p><a href=\"kestrinapp:///?note-id=%1\">target</a></p>")
                             .arg(UuidToUnicodeString(target.Get()));
    const AutoUuid content = GetSystemAttributeUuid(SystemAttributeIndex::kNoteContent);
    for (int n = 0; n < linking; ++n) {
      KestrinCore::Note* made = AddTopLevelNote(*manager, section.Get());
      made->SetTitle(*ToCoreString(QStringLiteral("Linking %1").arg(n)));
      manager->GetNoteService()->SetAttributeText(made, *ToCoreString(link), content.Get());
    }
    transaction.Commit();
  });
  std::printf("backlinks notebook: %d linking notes, built in %.0f ms\n", linking, build);

  CountingView counting;
  const double query = Milliseconds([&] {
    // Setting BENCH_FLAT passes false here, and leaving it unset passes true. The pane runs below
    // pass true regardless, so the variable changes this figure alone.
    FillBacklinks(counting, *manager, target.Get(), section.Get(),
                  std::getenv("BENCH_FLAT") == nullptr, BacklinksSorting::kBySectionPath);
  });
  std::printf("backlinks query alone: %d rows in %.1f ms\n", counting.rows, query);

  TBacklinksFrame frame;
  frame.resize(300, 600);
  frame.show();
  // The runs share one frame, so one-time costs of a first show can weigh on the first figure and
  // not on the later ones.
  for (int run = 0; run < 3; ++run) {
    const double ms = Milliseconds([&] {
      {
        // The inner block closes the update before the repaint, so the paint does not fall inside
        // it.
        const ScopedUpdate<BacklinksView> update(&frame);
        FillBacklinks(frame, *manager, target.Get(), section.Get(), true,
                      BacklinksSorting::kBySectionPath);
      }
      // repaint paints before it returns, where update would only queue a paint. processEvents
      // then handles what the fill posted, so that work is timed too.
      frame.repaint();
      QApplication::processEvents();
    });
    std::printf("backlinks pane: %d rows shown in %.1f ms (goal %.0f ms)\n",
                frame.GetTreeList().GetAbsoluteCount(), ms, kBacklinksGoalMs);
  }

  // The limit goes ten above the commits to come, 10,010 for the default 10,000, so the log has
  // room for them.
  manager->GetRevisionService()->SetMaxRevisions(revisionCount + 10);
  manager->GetRevisionService()->ClearRevisions();
  const double logged = Milliseconds([&] {
    KestrinCore::Note* note = manager->GetNoteRepository()->Find(target.Get());
    for (int n = 0; n < revisionCount; ++n) {
      // A transaction for each pass makes each title its own commit; one around the loop would
      // join them. The number in the title makes every pass a real change, from "Target 0" up.
      ScopedTransaction transaction(session);
      note->SetTitle(*ToCoreString(QStringLiteral("Target %1").arg(n)));
      transaction.CommitWithUndo("Pseudo.EditAttributeValue", QStringLiteral("Title"));
    }
  });
  std::printf("revision log: %u revisions, written in %.0f ms\n",
              manager->GetRevisionService()->GetRevisionCount(), logged);

  PaneTestDock dock;
  dock.form.resize(400, 700);
  dock.form.show();
  RevisionsPaneViewImpl view(dock.dock, 1.0, {}, {});
  PaneTestWindow window;
  window.session.SetPaneVisible(WindowPane::Revisions, true);
  RevisionsPanePresenter presenter(view, open, window, nullptr, {}, {});
  ViewLog log;
  // Carries the id and the manager of the session added to the open sessions, so the view shown
  // and the open notebook stand for the same one.
  TestCoreSession shown(session->GetId(), manager);
  TestView active(&window, 1, &shown, section, &log);
  for (int run = 0; run < 3; ++run) {
    const double ms = Milliseconds([&] {
      // Run 1 leaves the view and comes back within the timed part, so its figure covers both
      // changes.
      window.ChangeActiveView(run % 2 == 0 ? &active : nullptr);
      if (run % 2 == 1) window.ChangeActiveView(&active);
      view.GetListView()->repaint();
      QApplication::processEvents();
    });
    std::printf("revisions pane: %d rows to first paint in %.1f ms (goal %.0f ms)\n",
                view.GetTreeList().GetTopCount(), ms, kRevisionsGoalMs);
  }
  // The window holds a pointer to the local test view, which is destroyed before the window, so it
  // is taken out first.
  window.ChangeActiveView(nullptr);
  return 0;
}
