// Prints what finding costs on the benchmark notebook of 100,000 notes in 20 sections (every
// tenth note about a "harbour"): the go-to finder's answer for each keystroke of a word, in one
// section and by name, and a search-pane search of the whole notebook grouped by section up to
// the filled result list. Goals: under 50 ms per keystroke, under 200 ms for the pane's search.
// An argument sets another number of notes.
#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "api/core_values.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/section_group.h"
#include "bridge/core_strings.h"
#include "commands/window.h"
#include "info/goto/go_to_item_finder_impl.h"
#include "info/search/search_pane_presenter.h"
#include "info/search/search_pane_test_support.h"
#include "info/search/search_pane_view_impl.h"
#include "sessions/core_session_collection.h"
#include "sessions/core_session_impl.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"
#include "sessions/open_core_sessions.h"
#include "settings/recent_list.h"

namespace {

constexpr int kDefaultNotes = 100000;
constexpr int kSections = 20;
constexpr int kHitEvery = 10;
constexpr double kKeystrokeGoalMs = 50.0;
constexpr double kPaneSearchGoalMs = 200.0;

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

struct Counter : Kestrin::GoToItemFinderEventListener {
  void SearchStarted() override { items = 0; }
  void ItemFound(const Kestrin::GoToItem&) override { ++items; }
  void SearchFinished() override {}
  int items = 0;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace Kestrin;
  const int notes = argc > 1 ? std::atoi(argv[1]) : kDefaultNotes;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("Benchmark.knb"));
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  if (!opened || !opened->IsValid()) return 1;
  KestrinCore::EntityManager* manager = opened->GetValue();

  std::vector<AutoUuid> sections;
  const double build = Milliseconds([&] {
    manager->BeginTransaction();
    for (int s = 0; s < kSections; ++s)
      sections.emplace_back(CreateSection(*manager, GetUserRootSectionGroupId(),
                                          QStringLiteral("Section %1").arg(s),
                                          KestrinCore::PerspectiveType::Tree, *GetNullUuid())
                                ->GetId());
    std::vector<OutlineBuilderPtr> builders;
    for (const AutoUuid& id : sections)
      builders.push_back(CreateOutlineBuilder(*manager->GetOutline(id.Get())));
    for (int n = 0; n < notes; ++n) {
      KestrinCore::Note* note = builders[n % kSections]->AddTopLevelNote();
      // Every tenth note of each section.
      const QString title = (n / kSections) % kHitEvery == 0 ? QStringLiteral("Harbour plan %1").arg(n)
                                               : QStringLiteral("Note %1 of the day").arg(n);
      note->SetTitle(*ToCoreString(title));
    }
    manager->Commit();
    manager->GetIndexService()->RebuildIndex();
  });
  std::printf("benchmark notebook: %d notes in %d sections, built and indexed in %.0f ms\n", notes,
              kSections, build);

  NotebookSession notebookSession;
  CoreSessionCollection collection;
  OpenCoreSessions open(&collection);
  auto* session = new CoreSessionImpl(collection.NextId(), file, manager, &notebookSession, false,
                                      ProgressFactory());
  open.Add(session);

  UnicodeStringRecentList recent(kRecentGoToLinksMax, true);
  GoToItemFinderImpl finder(open, *session, sections[0].Get(), recent);
  Counter counter;
  finder.SetListener(&counter);
  finder.SetItemTypes({GoToItemType::Notebook, GoToItemType::Section, GoToItemType::Note,
                       GoToItemType::Tag, GoToItemType::Perspective});
  double worst = 0;
  for (const char* typed : {"h", "ha", "har", "harb", "harbo", "harbou", "harbour"}) {
    const double ms = Milliseconds([&] { finder.Find(QString::fromLatin1(typed)); });
    worst = std::max(worst, ms);
    std::printf("go-to \"%s\": %d items in %.1f ms\n", typed, counter.items, ms);
  }
  std::printf("go-to finder, worst keystroke: %.1f ms (goal below %.0f ms)\n", worst,
              kKeystrokeGoalMs);

  SearchPaneWidgets widgets;
  const std::unique_ptr<SearchPaneViewImpl> view = CreateSearchPaneView(widgets.controls);
  RecordingWindow window;
  WindowPopupVars popupVars;
  Options options;
  SearchPanePresenter presenter(*view, window, nullptr, popupVars, open, SearchResultOpener(),
                                SearchLayoutCallback(), nullptr, SearchProgressFactory(), options);
  for (int run = 0; run < 3; ++run) {
    const double ms = Milliseconds([&] {
      presenter.StartSearch(QStringLiteral("harbour"), kSearchOpenNotebooks, kGroupBySection);
    });
    std::printf("search pane, by section: %d results, %d groups, list filled in %.1f ms (goal "
                "below %.0f ms)\n",
                presenter.GetResultCount(), view->GetList().GetTopCount(), ms, kPaneSearchGoalMs);
  }
  open.CloseAll(std::nullopt);
  return 0;
}
