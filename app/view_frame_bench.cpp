// view_frame_bench: the view frame through the program's start, offscreen, on a notebook of
// four sections with a note each. Prints the first frame until its editor page is loaded and
// its first note shown (goal 1.5 s), each further frame until its note shows (goal 500 ms), and
// switches between two built frames (goal 50 ms).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "bridge/core_strings.h"
#include "commands/main_form_collection.h"
#include "commands/notebook_open.h"
#include "editor/note_editor_pane_presenter.h"
#include "forms/view_frame.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "program_registration.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "api/section_repository.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"

using namespace Kestrin;

namespace {

constexpr int kSections = 4;
constexpr int kSwitches = 20;

QString NoteText(int section) { return QStringLiteral("Note of section %1").arg(section); }

void MakeNotebook(const QString& file) {
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  KestrinCore::EntityManager& manager = *made->GetValue();
  for (int s = 0; s < kSections; ++s) {
    KestrinCore::Section* section = CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("S%1").arg(s),
                                                  KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
    KestrinCore::Note* note = CreateOutlineBuilder(*outline)->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId());
    const NoteFacade facade(note, &manager);
    facade.SetTitle(QStringLiteral("Note %1").arg(s));
    facade.SetContentUtf8("<p>" + NoteText(s).toUtf8() + "</p>");
  }
  manager.Flush();
}

// The page's text as the editor shows it; empty until it is ready. Waits at most a second.
QString PageText(QWebEnginePage& page) {
  QString text;
  bool done = false;
  page.runJavaScript(QStringLiteral("window.editor && editor.isReady() ? editor.root_().textContent : ''"),
                     [&](const QVariant& value) {
                       text = value.toString();
                       done = true;
                     });
  QElapsedTimer waited;
  waited.start();
  while (!done && waited.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return text;
}

// Runs the event loop until the view's frame shows the note; the time since the timer's start,
// -1 on a timeout.
double WaitForNote(const QElapsedTimer& timer, View& view, int section) {
  const QString text = NoteText(section);
  auto* frame = dynamic_cast<TViewFrame*>(view.GetFrameCore());
  if (frame == nullptr) return -1;
  // The section's note, selected as a click selects it.
  if (NoteList* list = view.GetActiveNoteList()) list->SelectNoteByTitle(QStringLiteral("Note %1").arg(section));
  frame->ScheduleShowNoteText(0);
  auto* browser = frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"));
  while (timer.elapsed() < 20000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (browser != nullptr && PageText(*browser->page()) == text) return timer.nsecsElapsed() / 1e6;
  }
  return -1;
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
  ProgramRegistry registry;
  RegisterProgram(registry);
  registry.SetRun([&] {
    MakeNotebook(file);
    GetSharedMain()->FormCreate();
    auto* main = dynamic_cast<TMain*>(GetMainFormCollection()->GetAll()[0].Get());
    main->show();
    // The notebook opens on its first section: that view's frame is the first frame.
    QElapsedTimer timer;
    timer.start();
    if (!OpenOrCreateNotebookFile(file, true, QString())) {
      ++failures;
      return;
    }
    CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
    Window& window = *main->GetWindow();
    View* opened = window.GetActiveView();
    std::vector<View*> views;
    KestrinCore::EntityManager& manager = *session->GetEntityManager();
    for (int s = 0; s < kSections; ++s) {
      KestrinCore::Section* section =
          manager.GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("S%1").arg(s)));
      views.push_back(section != nullptr ? window.FindSectionView(session, section->GetId()) : nullptr);
    }
    const int start = int(std::find(views.begin(), views.end(), opened) - views.begin());
    if (start >= kSections) {
      ++failures;
      return;
    }
    const double first = WaitForNote(timer, *opened, start);
    std::printf("first frame, editor page loaded and note shown: %.0f ms (goal 1500)\n", first);
    for (int s = 0; s < kSections; ++s) {
      if (s == start) continue;
      timer.restart();
      window.ActivateView(views[s]);
      const double further = WaitForNote(timer, *views[s], s);
      std::printf("further frame %d until its note shows: %.0f ms (goal 500)\n", s, further);
      failures += further < 0;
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
    std::printf("switching between two built frames: median %.1f ms, worst %.1f ms over %d (goal 50)\n",
                Median(switches), *std::max_element(switches.begin(), switches.end()), kSwitches);
    failures += first < 0;
    GetOpenCoreSessions()->Close(session->GetId());
  });
  char program[] = "view_frame_bench";
  char* arguments[] = {program, nullptr};
  (void)argc;
  (void)argv;
  const int result = RunProgram(1, arguments, registry);
  return result != 0 ? result : failures;
}
