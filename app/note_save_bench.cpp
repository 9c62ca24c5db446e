// note_save_bench: a long note stored as the editor page stores it, through the program's start,
// offscreen. The page's "/update" goes through the editor bridge as the page sends it, with a
// word added in another place each time, and the frame stores it. Prints, per note size, the
// GUI thread's time from the bridge's call until the store and the events it posts are done,
// and the longest stall of the GUI thread in the second after it (any work left for later
// included), both against 50 ms: a key pressed meanwhile waits that long. Fails when a search
// for the last word added does not find the note once the second is over.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "api/collections.h"
#include "api/core_values.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/section.h"
#include "commands/main_form_collection.h"
#include "commands/notebook_open.h"
#include "editor/editor_bridge.h"
#include "forms/view_frame.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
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

constexpr int kSaves = 12;
constexpr double kGoalMs = 50;
constexpr int kSettleMs = 1000;
constexpr int kPageWaitMs = 60000;

struct NoteSize {
  const char* label;
  int bytes;
};
constexpr NoteSize kSizes[] = {{"200 KB", 200000}, {"1 MB", 1000000}};

// Paragraphs as the editor writes them, the journeys' long note.
QString LongHtml(int size) {
  QString html;
  for (int i = 0; html.size() < size; ++i)
    html += QStringLiteral(
                "<p>Paragraph %1 of the long note, with enough words in it to wrap once or twice "
                "across the editor so that the page lays out a realistic amount of text.</p>")
                .arg(i);
  return html;
}

QString WordOf(int save) { return QStringLiteral("zebra%1x").arg(QChar(u'a' + save)); }

// The text with the save's word put at the end of a paragraph, farther in each time: the
// words add up, as typed ones do.
QString WithWord(const QString& html, int save) {
  int at = 0;
  for (int p = 0; p <= save * 7; ++p) at = html.indexOf(QStringLiteral("</p>"), at + 1);
  QString text = html;
  text.insert(at, u' ' + WordOf(save));
  return text;
}

void MakeNotebook(const QString& file) {
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  KestrinCore::EntityManager& manager = *made->GetValue();
  KestrinCore::Section* section =
      CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  for (const NoteSize& size : kSizes) {
    const NoteFacade note(AddTopLevelNote(manager, section->GetId()), &manager);
    note.SetTitle(QString::fromLatin1(size.label));
    note.SetContentUtf8(LongHtml(size.bytes).toUtf8());
  }
  Kestrin::FlushOrThrow(&manager);
}

// Runs the event loop until the test holds or the time is over.
bool Await(const std::function<bool()>& done, int ms) {
  QElapsedTimer waited;
  waited.start();
  QTimer tick;
  tick.start(5);
  while (!done() && waited.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return done();
}

// The page of the frame shows the note whose text begins so.
bool AwaitPageText(QWebEngineView& browser, const QString& start) {
  bool shown = false;
  bool asking = false;
  return Await(
      [&] {
        if (!shown && !asking) {
          asking = true;
          browser.page()->runJavaScript(
              QStringLiteral("window.editor && editor.isReady() ? "
                             "editor.root_().textContent.slice(0, 40) : ''"),
              [&](const QVariant& value) {
                asking = false;
                shown = value.toString().startsWith(start);
              });
        }
        return shown;
      },
      kPageWaitMs);
}

// The longest time between two turns of the event loop while it runs for the given time.
double LongestStall(int ms) {
  QElapsedTimer clock;
  clock.start();
  double last = 0;
  double longest = 0;
  QTimer beat;
  beat.setInterval(0);
  QObject::connect(&beat, &QTimer::timeout, [&] {
    const double now = clock.nsecsElapsed() / 1e6;
    longest = std::max(longest, now - last);
    last = now;
  });
  beat.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return longest;
}

bool Finds(KestrinCore::EntityManager& manager, const QString& word,
           const KestrinCore::Uuid& noteId) {
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::SearchItem*>> found(
      manager.GetNoteRepository()->SearchItems(*ToCoreString(word), *GetNullUuid()));
  while (found && found->MoveNext())
    if (UuidEquals(found->GetCurrent()->GetNoteId(), noteId)) return true;
  return false;
}

// The GUI thread's own processor time, which the machine's other work does not stretch.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

// Stores the note kSaves times; false when something failed on the way.
bool MeasureNote(CoreSession& session, View& view, const NoteSize& size) {
  auto* frame = dynamic_cast<TViewFrame*>(view.GetFrameCore());
  NoteList* list = view.GetActiveNoteList();
  if (frame == nullptr || list == nullptr) return false;
  list->SelectNoteByTitle(QString::fromLatin1(size.label));
  frame->ScheduleShowNoteText(0);
  auto* browser = frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"));
  if (browser == nullptr || !AwaitPageText(*browser, QStringLiteral("Paragraph 0"))) {
    std::printf("%s: the page did not show the note\n", size.label);
    return false;
  }
  EditorBridge* bridge = FindEditorBridge(browser->page());
  KestrinCore::EntityManager& manager = *session.GetEntityManager();
  const NoteFacade note = NoteFacade::FromNoteId(manager, list->GetSelectedNoteId());
  if (bridge == nullptr || note.GetNote() == nullptr) return false;
  const QString id = UuidToUnicodeString(note.GetNote()->GetId());
  const QString html = QString::fromUtf8(note.GetContentUtf8());
  std::vector<double> stores;
  std::vector<double> cpus;
  std::vector<double> stalls;
  QString text = html;
  for (int save = 0; save < kSaves; ++save) {
    text = WithWord(text, save);
    QElapsedTimer timer;
    timer.start();
    const double cpu = ThreadCpuMs();
    bridge->post(
        QStringLiteral("http://note/update?noteId=%1&update=true&disconnect=false").arg(id), text);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    stores.push_back(timer.nsecsElapsed() / 1e6);
    cpus.push_back(ThreadCpuMs() - cpu);
    stalls.push_back(std::max(stores.back(), LongestStall(kSettleMs)));
    if (note.GetContentUtf8() != text.toUtf8()) {
      std::printf("%s: save %d was not stored\n", size.label, save);
      return false;
    }
  }
  const bool found = Finds(manager, WordOf(kSaves - 1), note.GetNote()->GetId());
  std::printf("%s note (%d bytes), %d saves:\n", size.label, static_cast<int>(html.toUtf8().size()),
              kSaves);
  std::printf("  the store on the GUI thread: median %.1f ms, max %.1f ms (goal %.0f)\n",
              Median(stores), *std::max_element(stores.begin(), stores.end()), kGoalMs);
  std::printf("  its processor time on the GUI thread: median %.1f ms, max %.1f ms\n", Median(cpus),
              *std::max_element(cpus.begin(), cpus.end()));
  std::printf(
      "  the longest GUI-thread stall in the %d ms after: median %.1f ms, max %.1f ms (goal "
      "%.0f)\n",
      kSettleMs, Median(stalls), *std::max_element(stalls.begin(), stalls.end()), kGoalMs);
  std::printf("  a search finds the last word added: %s\n", found ? "yes" : "NO");
  return found;
}

}  // namespace

int main() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  const QString file = QDir(folder.path()).filePath(QStringLiteral("Long.knb"));
  int failures = 0;
  ProgramRegistry registry;
  RegisterProgram(registry);
  registry.SetRun([&] {
    MakeNotebook(file);
    ProgramSharedMain()->FormCreate();
    auto* main = dynamic_cast<TMain*>(GetMainFormCollection()->GetAll()[0].Get());
    main->show();
    if (!OpenOrCreateNotebookFile(file, true, QString())) {
      ++failures;
      return;
    }
    CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
    View* view = main->GetWindow()->GetActiveView();
    if (session == nullptr || view == nullptr) {
      ++failures;
      return;
    }
    for (const NoteSize& size : kSizes) failures += MeasureNote(*session, *view, size) ? 0 : 1;
    GetOpenCoreSessions()->Close(session->GetId());
  });
  char program[] = "note_save_bench";
  char* arguments[] = {program, nullptr};
  const int result = RunProgram(1, arguments, registry);
  return result != 0 ? result : failures;
}
