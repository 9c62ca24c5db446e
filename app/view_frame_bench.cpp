// view_frame_bench: the view frame through the program's start, offscreen, on a notebook of
// six sections with a note each. Prints the first frame until its editor page is loaded and
// its first note shown (goal 1.5 s), each further frame until its note shows (goal 500 ms), and
// switches between two built frames (goal 50 ms). Three further frames come once the editor
// page made ahead for them is ready, as a user's next view comes after a pause; two more come
// right after the frame before, before that page is ready. The process's CPU time is printed
// beside each figure, the engine's page processes below it counted; the first frame's figure is
// split into the notebook's open and its page's response, head scripts and load event, all
// counted from the open's start. With --start-page-ready the notebook opens once the editor page
// started with the program has loaded, as when a user opens it some time after the start.
#include <unistd.h>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window_roles.h"
#include "editor/note_editor_pane_presenter.h"
#include "editor/note_editor_pane_view.h"
#include "forms/view_frame.h"
#include "interop/core_strings.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "program_registration.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"

using namespace Kestrin;

namespace {

constexpr int kSections = 6;
constexpr int kAfterAPause = 3;
constexpr int kSwitches = 20;

QString NoteText(int section) { return QStringLiteral("Note of section %1").arg(section); }

void MakeNotebook(const QString& file) {
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  KestrinCore::EntityManager& manager = *made->GetValue();
  for (int s = 0; s < kSections; ++s) {
    KestrinCore::Section* section =
        CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("S%1").arg(s),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
    KestrinCore::Note* note = CreateOutlineBuilder(*outline)->AddLastChild(
        outline->GetRoot(), GetDefaultNoteTemplateId());
    const NoteFacade facade(note, &manager);
    facade.SetTitle(QStringLiteral("Note %1").arg(s));
    facade.SetContentUtf8("<p>" + NoteText(s).toUtf8() + "</p>");
  }
  Kestrin::FlushOrThrow(&manager);
}

// Runs the event loop until the view's frame shows the note; the time since the timer's start,
// -1 on a timeout. Sleeps between events, so the waiting takes no processor from the page.
double WaitForNote(const QElapsedTimer& timer, View& view, int section) {
  auto* frame = dynamic_cast<TViewFrame*>(view.GetFrameCore());
  if (frame == nullptr) return -1;
  // The section's note, selected as a click selects it.
  if (NoteList* list = view.GetActiveNoteList())
    list->SelectNoteByTitle(QStringLiteral("Note %1").arg(section));
  frame->ScheduleShowNoteText(0);
  auto* browser = frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"));
  if (browser == nullptr) return -1;
  struct State {
    bool asking = false;
    double shown = -1;
  };
  auto state = std::make_shared<State>();
  const QString text = NoteText(section);
  QTimer tick;
  tick.start(5);
  while (state->shown < 0 && timer.elapsed() < 20000) {
    if (!state->asking) {
      state->asking = true;
      browser->page()->runJavaScript(
          QStringLiteral("window.editor && editor.isReady() ? editor.root_().textContent : ''"),
          [state, text, &timer](const QVariant& value) {
            state->asking = false;
            if (state->shown < 0 && value.toString() == text)
              state->shown = timer.nsecsElapsed() / 1e6;
          });
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return state->shown;
}

// When the frame's editor page had its response, had run its head scripts and reached its load
// event, in milliseconds since the given wall-clock time.
QString PageTimes(View& view, qint64 sinceEpochMs) {
  auto* frame = dynamic_cast<TViewFrame*>(view.GetFrameCore());
  auto* browser =
      frame != nullptr ? frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor")) : nullptr;
  if (browser == nullptr) return QString();
  QString times;
  bool answered = false;
  browser->page()->runJavaScript(
      QStringLiteral("(function () { var e = performance.getEntriesByType('navigation')[0];"
                     " return e ? [e.responseEnd, e.domInteractive, e.loadEventEnd]"
                     ".map(function (t) { return Math.round(performance.timeOrigin + t); }).join(' "
                     "') : ''; })()"),
      [&](const QVariant& value) {
        const QStringList parts = value.toString().split(u' ');
        if (parts.size() == 3)
          times = QStringLiteral(
                      "its page: response at %1 ms, head scripts run by %2 ms, load event at %3 ms")
                      .arg(parts[0].toLongLong() - sinceEpochMs)
                      .arg(parts[1].toLongLong() - sinceEpochMs)
                      .arg(parts[2].toLongLong() - sinceEpochMs);
        answered = true;
      });
  QElapsedTimer waited;
  waited.start();
  while (!answered && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return times;
}

// User and system time of the process and of the engine's processes below it, in milliseconds.
double CpuMs() {
  std::map<int, std::pair<int, double>> processes;  // pid: parent, milliseconds
  const double tick = 1e3 / sysconf(_SC_CLK_TCK);
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const int pid = entry.toInt(&number);
    if (!number) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.readAll();
    // The fields after the name, which may hold blanks and brackets.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) continue;
    processes[pid] = {fields[1].toInt(), (fields[11].toDouble() + fields[12].toDouble()) * tick};
  }
  double total = 0;
  for (const auto& [pid, process] : processes) {
    for (int at = pid; at > 1 && processes.count(at) != 0; at = processes[at].first) {
      if (at != getpid()) continue;
      total += process.second;
      break;
    }
  }
  return total;
}

// The milliseconds until the page made ahead is ready, at most 20 s; -1 without one.
double WaitForNextPage() {
  QElapsedTimer waited;
  waited.start();
  QTimer tick;
  tick.start(5);
  while (!IsNextEditorPageReady() && waited.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return IsNextEditorPageReady() ? waited.nsecsElapsed() / 1e6 : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  const QString file = QDir(folder.path()).filePath(QStringLiteral("Frames.knb"));
  int failures = 0;
  const bool startPageReady = argc > 1 && QByteArray(argv[1]) == "--start-page-ready";
  ProgramRegistry registry;
  RegisterProgram(registry);
  registry.SetRun([&] {
    MakeNotebook(file);
    ProgramSharedMain()->FormCreate();
    MainWindowRole* main = RoleOf<MainWindowRole>(GetMainFormCollection()->GetAll()[0].Get());
    main->GetForm()->show();
    if (startPageReady && WaitForNextPage() < 0) {
      ++failures;
      return;
    }
    // The notebook opens on its first section: that view's frame is the first frame.
    QElapsedTimer timer;
    timer.start();
    const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
    if (!OpenOrCreateNotebookFile(file, true, QString())) {
      ++failures;
      return;
    }
    const double built = timer.nsecsElapsed() / 1e6;
    CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
    Window& window = *main->GetWindow();
    View* opened = window.GetActiveView();
    std::vector<View*> views;
    KestrinCore::EntityManager& manager = *session->GetEntityManager();
    for (int s = 0; s < kSections; ++s) {
      KestrinCore::Section* section =
          manager.GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("S%1").arg(s)));
      views.push_back(section != nullptr ? window.FindSectionView(session, section->GetId())
                                         : nullptr);
    }
    const int start = int(std::find(views.begin(), views.end(), opened) - views.begin());
    if (start >= kSections) {
      ++failures;
      return;
    }
    double cpu = CpuMs();
    const double first = WaitForNote(timer, *opened, start);
    std::printf(
        "first frame%s, editor page loaded and note shown: %.0f ms, cpu %.0f ms (goal 1500)\n",
        startPageReady ? " once the start page is ready" : "", first, CpuMs() - cpu);
    std::printf("  notebook open and frame built in %.0f ms; %s\n", built,
                PageTimes(*opened, startedAt).toUtf8().constData());
    int further = 0;
    for (int s = 0; s < kSections; ++s) {
      if (s == start) continue;
      const bool pause = further++ < kAfterAPause;
      const double waited = pause ? WaitForNextPage() : 0;
      cpu = CpuMs();
      timer.restart();
      window.ActivateView(views[s]);
      const double built = timer.nsecsElapsed() / 1e6;
      const double shown = WaitForNote(timer, *views[s], s);
      std::printf("further frame %d %s: %.0f ms (frame built in %.0f), cpu %.0f ms (goal 500)\n", s,
                  pause ? "after the page made ahead is ready" : "right after the one before",
                  shown, built, CpuMs() - cpu);
      if (pause) std::printf("  the page made ahead was ready after %.0f ms more\n", waited);
      failures += shown < 0 || (pause && waited < 0);
    }
    std::vector<double> switches;
    for (int i = 0; i < kSwitches; ++i) {
      View* to = views[(start + i % 2) % kSections];
      QElapsedTimer timer;
      timer.start();
      window.ActivateView(to);
      QCoreApplication::processEvents();
      switches.push_back(timer.nsecsElapsed() / 1e6);
      if (!dynamic_cast<TViewFrame*>(to->GetFrameCore())->isVisible()) ++failures;
    }
    std::printf(
        "switching between two built frames: median %.1f ms, worst %.1f ms over %d (goal 50)\n",
        Median(switches), *std::max_element(switches.begin(), switches.end()), kSwitches);
    failures += first < 0;
    GetOpenCoreSessions()->Close(session->GetId());
  });
  char program[] = "view_frame_bench";
  char* arguments[] = {program, nullptr};
  const int result = RunProgram(1, arguments, registry);
  return result != 0 ? result : failures;
}
