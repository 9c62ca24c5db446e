// Prints what the tags pane and the tag editor cost: refreshing the pane of a notebook with
// 10,000 tags (half of them nested) over 100,000 tagged notes, first making the rows and then
// with the same tags, as every autosave refreshes it (goal below 50 ms), how many
// refreshes one autosave of a note causes (each editor update brings a note change, which the
// pane hears) and how many one commit of many notes causes, and laying out 200 tags in the tag
// editor (goal below 2 ms). Arguments: another number of notes, and "--notebook=FILE" to keep
// the notebook in FILE and reuse it on the next run.
#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/fallible.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_service.h"
#include "api/system_attributes.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "interop/core_strings.h"
#include "panes/tag_editor.h"
#include "panes/tags_pane.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session_collection.h"
#include "sessions/core_session_impl.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "widgets/tag_box_layout.h"

namespace {

using namespace Kestrin;
using KestrinCore::DestroyingPtr;

// Tags and notes are tied together: main never accepts fewer notes than this, so each tag gets at
// least one.
constexpr int kTags = 10000;
constexpr int kEditorTags = 200;
constexpr int kRuns = 3;
// Notes one commit changes, as pasting tags onto a selection does.
constexpr int kCommitNotes = 100;
int noteCount = 100000;

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Runs the work itself, three times in a row, and returns the middle time. The work must therefore
// be repeatable and leave a state from which the next run can start.
double Median(const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) times.push_back(Milliseconds(work));
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Line buffering brings each result out as soon as it is printed, even when the output goes to a
  // pipe or a file. It has to be set before anything is written.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  QString kept;
  constexpr char kNotebookArgument[] = "--notebook=";
  for (int i = 1; i < argc; ++i) {
    // Compares only the prefix, and what follows it is the path. Any other argument is read as the
    // number of notes, where text that is not a number gives 0 and is raised to 10,000.
    if (std::strncmp(argv[i], kNotebookArgument, std::strlen(kNotebookArgument)) == 0)
      kept = QString::fromLocal8Bit(argv[i] + std::strlen(kNotebookArgument));
    else
      noteCount = std::max(kTags, std::atoi(argv[i]));
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir folder;
  const QString file = kept.isEmpty() ? folder.filePath(QStringLiteral("tags.knb")) : kept;
  // Asked before the notebook is opened, because opening makes a missing file and the answer would
  // then always be yes.
  const bool reused = QFileInfo::exists(file);
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  if (!opened || !opened->IsValid()) {
    std::printf("the notebook could not be made\n");
    return 1;
  }
  KestrinCore::EntityManager& manager = *opened->GetValue();
  std::vector<AutoUuid> firstNotes;
  if (reused) {
    DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Note*>> notes(
        manager.GetNoteRepository()->GetAllNotes());
    // The size is tested first, so the walk ends after 100 notes instead of running through the
    // whole notebook. It also ends early when there are fewer.
    while (firstNotes.size() < static_cast<size_t>(kCommitNotes) && notes->MoveNext())
      firstNotes.emplace_back(notes->GetCurrent()->GetId());
    std::printf("tags pane on the notebook %s\n", qPrintable(file));
  }
  // Stays 0 for a reused notebook and is then not printed. Otherwise it covers tags, notes and the
  // commit, all in one transaction.
  const double built = reused ? 0.0 : Milliseconds([&] {
    manager.BeginTransaction();
    KestrinCore::Section* section = manager.GetSectionService()->CreateSection(
        GetUserRootSectionGroupId(), *ToCoreString(QStringLiteral("Tagged")),
        KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    DestroyingPtr<KestrinCore::OutlineBuilder> builder(
        CreateOutlineBuilder(manager.GetOutline(section->GetId())));
    std::vector<KestrinCore::Tag*> tags;
    for (int t = 0; t < kTags; ++t) {
      const auto name = ToCoreString(QStringLiteral("t%1").arg(t));
      // Odd tags go under tag t / 2, which was added earlier in the loop. Tag 5 hangs under 2, a
      // top-level tag, while tag 7 hangs under 3, then 1, then 0, so the nesting has several
      // levels.
      KestrinCore::Tag* tag = t % 2 == 0 || tags.empty()
                                  ? CreateTag(*name)
                                  : CreateChildTag(*name, tags[t / 2]->GetId());
      manager.GetTagRepository()->Add(tag);
      tags.push_back(tag);
    }
    for (int n = 0; n < noteCount; ++n) {
      KestrinCore::Note* note = builder->AddTopLevelNote();
      if (n < kCommitNotes) firstNotes.emplace_back(note->GetId());
      // Spreads the notes evenly: 7919 shares no factor with 10,000, so each run of 10,000 notes
      // meets each tag once, and 100,000 notes give 10 per tag. Note 1 gets tag 7919 and note 2
      // gets 15838 % 10000 = 5838.
      manager.GetNoteService()->AddTag(note, tags[(n * 7919) % kTags],
                                       GetSystemAttributeId(SystemAttributeIndex::kTags));
    }
    Kestrin::CommitOrThrow(&manager);
  });
  if (!reused)
    std::printf("tags pane on %d tags over %d tagged notes (built in %.0f ms)\n", kTags, noteCount,
                built);

  NotebookSession notebookSession;
  CoreSessionCollection collection;
  OpenCoreSessions sessions(&collection);
  auto* session = new CoreSessionImpl(collection.NextId(), file, opened->GetValue(),
                                      &notebookSession, false, ProgressFactory());
  // The session has to be in the collection before the presenter is attached, because
  // AttachSession is given only its id.
  sessions.Add(session);
  {
    // The dock comes first in this block, so the view and the presenter, which use its widgets,
    // are destroyed before it. All three are gone before the session is closed at the end of main.
    QDockWidget dock;
    dock.setWidget(new QWidget(&dock));
    dock.resize(240, 600);
    dock.show();
    TagsPaneControls controls;
    controls.dockSite = &dock;
    controls.content = dock.widget();
    TagsPaneViewImpl view(controls);
    TagsPanePresenter presenter(&view, &sessions, nullptr, nullptr, nullptr, nullptr, {});
    presenter.AttachSession(session->GetId());
    // The query alone, with its result destroyed inside the timing, as a base to compare the
    // refreshes with: what they take beyond it is spent outside the library's query.
    const double query = Milliseconds([&] {
      DestroyingPtr<
          KestrinCore::DestroyableList<KestrinCore::EntityValuePair<KestrinCore::Tag*, uint32_t>>>
          counted(manager.GetTagRepository()->GetAllWithNoteCounts(1));
    });
    std::printf("  the library's tags with their counts      %9.2f ms\n", query);
    // The first refresh makes the rows; the next ones find the same tags and change counts.
    const double first = Milliseconds([&] { presenter.RefreshTags(); });
    std::printf("  first refresh, making %d rows             %9.2f ms\n",
                view.GetTree()->GetAbsoluteCount(), first);
    const double refresh = Median([&] { presenter.RefreshTags(); });
    std::printf("  refresh of %d rows               median %7.2f ms   (goal below 50 ms)\n",
                view.GetTree()->GetAbsoluteCount(), refresh);
    // Counts refreshes as a difference of the presenter's counter. Events are processed beforehand
    // so that refreshes still pending from earlier work are not counted, and again after the
    // commit so that queued ones are.
    const auto refreshesOfOneCommit = [&](int notes, const QString& title) {
      QApplication::processEvents();
      const long long before = presenter.GetRefreshCount();
      {
        // Closed by its own block before the events are processed, so the pane refreshes after the
        // transaction has ended.
        ScopedTransaction transaction(session);
        for (int n = 0; n < notes; ++n)
          NoteFacade::FromNoteId(manager, firstNotes[static_cast<size_t>(n)].Get()).SetTitle(title);
        transaction.Commit();
      }
      QApplication::processEvents();
      return presenter.GetRefreshCount() - before;
    };
    std::printf("  refreshes caused by one autosave  %lld\n",
                refreshesOfOneCommit(1, QStringLiteral("Saved again")));
    std::printf("  refreshes caused by one commit of %d notes  %lld\n", kCommitNotes,
                refreshesOfOneCommit(kCommitNotes, QStringLiteral("Retitled")));
  }

  TagBoxSettings settings;
  settings.multiLine = true;
  settings.autoHeight = true;
  std::vector<int> widths(kEditorTags);
  // Gives mixed but repeatable widths from 30 to 119: the first four are 30, 67, 104 and 51. The
  // pattern starts again after 90 tags.
  for (int i = 0; i < kEditorTags; ++i) widths[static_cast<size_t>(i)] = 30 + (i * 37) % 90;
  // One layout is too short to time well, so each run does 100 and the median is divided by 100.
  const double core = Median([&] {
                        for (int i = 0; i < 100; ++i)
                          (void)LayoutTagBoxes(settings, widths, 8, 400, 80);
                      }) /
                      100.0;
  std::printf("  layout core, %d tags              median %7.4f ms   (goal below 2 ms)\n",
              kEditorTags, core);
  // The real control at the same 400 by 80 as the bare layout above, so the difference between the
  // two figures shows what the control adds, such as measuring the texts.
  TTagEditor editor;
  editor.SetMultiLine(true);
  editor.SetAutoHeight(true);
  editor.resize(400, 80);
  editor.show();
  QStringList many;
  for (int i = 0; i < kEditorTags; ++i) many << QStringLiteral("project/tag %1").arg(i);
  // Emptying the editor makes each run start without tags. As a run holds two calls, the result is
  // halved and is the mean of filling and clearing.
  const double control = Median([&] {
                           editor.SetTags(many);
                           editor.SetTags(QStringList());
                         }) /
                         2.0;
  std::printf("  control layout with measuring     median %7.4f ms   (goal below 2 ms)\n", control);
  // The session was made with new and is not deleted here; it is closed through the collection it
  // was added to, while that still exists.
  sessions.Close(session->GetId());
  return 0;
}
