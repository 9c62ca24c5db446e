// Prints what finding costs on the benchmark notebook of 100,000 notes in 20 sections (every
// tenth note about a "harbour"): the go-to finder's answer for each keystroke of a word, in one
// section and by name, and a search-pane search of the whole notebook grouped by section up to
// the filled result list, and then the list's first painting, which makes the excerpts of the
// rows it shows; last, closing the notebook while the pane lists every note. Goals: under 50 ms
// per keystroke, under 200 ms for the pane's search, under 100 ms for the close.
// Every note carries a paragraph of text, the harbour notes with the word in its middle, so that
// the excerpts cost what they do in a real notebook. Arguments: another number of notes, and
// "--empty-texts" for notes with titles alone, "--notebook=FILE" to keep the notebook in FILE and
// reuse it when it is there (so that a profiler can run the searches alone).
#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "api/core_values.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/note_service.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "commands/window.h"
#include "info/goto/go_to_item_finder_impl.h"
#include "info/search/search_pane_presenter.h"
#include "info/search/search_pane_test_support.h"
#include "info/search/search_pane_view_impl.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"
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
constexpr double kCloseGoalMs = 100.0;
constexpr int kTextWords = 40;
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 900;
const char* const kWords[] = {"ferry",  "quay",   "timetable", "cargo",  "crane",   "tide",
                              "pier",   "permit", "budget",    "survey", "meeting", "dredging",
                              "anchor", "berth",  "customs",   "pilot",  "weather", "invoice"};

// A paragraph of varied words; a hit's holds "harbour" halfway.
QString TextOf(int n, bool hit) {
  QString text = QStringLiteral("<p>");
  for (int w = 0; w < kTextWords; ++w) {
    if (hit && w == kTextWords / 2) text += QStringLiteral("harbour ");
    text += QString::fromLatin1(kWords[(n * 7 + w * 13 + w * w) % std::size(kWords)]);
    text += QLatin1Char(' ');
  }
  return text + QStringLiteral("</p>");
}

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
  int notes = kDefaultNotes;
  bool texts = true;
  QString kept;
  constexpr char kNotebookArgument[] = "--notebook=";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--empty-texts") == 0)
      texts = false;
    else if (std::strncmp(argv[i], kNotebookArgument, std::strlen(kNotebookArgument)) == 0)
      kept = QString::fromLocal8Bit(argv[i] + std::strlen(kNotebookArgument));
    else
      notes = std::atoi(argv[i]);
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir folder;
  const QString file = kept.isEmpty() ? folder.filePath(QStringLiteral("Benchmark.knb")) : kept;
  const bool reused = QFileInfo::exists(file);
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  if (!opened || !opened->IsValid()) return 1;
  KestrinCore::EntityManager* manager = opened->GetValue();

  std::vector<AutoUuid> sections;
  if (reused) {
    KestrinCore::Section* first =
        manager->GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Section 0")));
    if (first == nullptr) return 1;
    sections.emplace_back(first->GetId());
    std::printf("benchmark notebook %s reused\n", qPrintable(file));
  }
  const double build = reused ? 0.0 : Milliseconds([&] {
    manager->BeginTransaction();
    for (int s = 0; s < kSections; ++s)
      sections.emplace_back(CreateSection(*manager, GetUserRootSectionGroupId(),
                                          QStringLiteral("Section %1").arg(s),
                                          KestrinCore::PerspectiveType::Tree, *GetNullUuid())
                                ->GetId());
    std::vector<OutlineBuilderPtr> builders;
    for (const AutoUuid& id : sections)
      builders.push_back(CreateOutlineBuilder(*manager->GetOutline(id.Get())));
    const AutoUuid content = GetSystemAttributeUuid(SystemAttributeIndex::kNoteContent);
    for (int n = 0; n < notes; ++n) {
      KestrinCore::Note* note = builders[n % kSections]->AddTopLevelNote();
      // Every tenth note of each section.
      const bool hit = (n / kSections) % kHitEvery == 0;
      const QString title = hit ? QStringLiteral("Harbour plan %1").arg(n)
                                : QStringLiteral("Note %1 of the day").arg(n);
      note->SetTitle(*ToCoreString(title));
      if (texts)
        manager->GetNoteService()->SetAttributeText(note, *ToCoreString(TextOf(n, hit)),
                                                    content.Get());
    }
    manager->Commit();
    manager->GetIndexService()->RebuildIndex();
  });
  if (!reused)
    std::printf("benchmark notebook: %d notes in %d sections%s, built and indexed in %.0f ms\n",
                notes, kSections, texts ? " with texts" : ", titles alone", build);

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
  widgets.host.resize(kWindowWidth, kWindowHeight);
  widgets.host.show();
  for (int run = 0; run < 3; ++run) {
    const double ms = Milliseconds([&] {
      presenter.StartSearch(QStringLiteral("harbour"), kSearchOpenNotebooks, kGroupBySection);
    });
    std::printf(
        "search pane, by section: %d results, %d groups, list filled in %.1f ms (goal "
        "below %.0f ms)\n",
        presenter.GetResultCount(), view->GetList().GetTopCount(), ms, kPaneSearchGoalMs);
    // The window paints what it shows at the next events; the grab paints it once more.
    const double paint = Milliseconds([&] {
      QApplication::processEvents();
      view->GetListView()->viewport()->grab();
    });
    std::printf("search pane, list painted with the shown rows' excerpts %.1f ms later\n", paint);
  }
  // A search that finds every note, then the notebook closes: its results go with it, their
  // excerpts never made.
  presenter.StartSearch(QStringLiteral("has:text"), kSearchOpenNotebooks, kGroupBySection);
  QApplication::processEvents();
  const int broad = presenter.GetResultCount();
  const double close = Milliseconds([&] { open.CloseAll(std::nullopt); });
  std::printf("notebook closed with %d results listed in %.1f ms (goal below %.0f ms), %d left\n",
              broad, close, kCloseGoalMs, presenter.GetResultCount());
  return 0;
}
