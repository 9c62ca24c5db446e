// note_save_bench: a long note stored as the editor page stores it, through the program's start,
// offscreen. The page's "/update" goes through the editor bridge as the page sends it, with a
// word added in another place each time, and the frame stores it, a key pressed before each as
// a person types. Before the saves the person pauses after a change, long enough for the
// notebook's backup copy to begin (when one is due), and types on meanwhile. Prints, per note
// size, the GUI thread's time from the bridge's call until the store and the events it posts are
// done, its processor time (what the wait beyond it is: locks and disk), at how many saves a
// backup copy was running, and the longest stall of the GUI thread until the next save (any
// work left for later included), both against 50 ms: a key pressed meanwhile waits that long.
// Fails when a search for the last word added does not find the note after the last save.
// Arguments: "--notes=N" to store among N other notes of a paragraph each, spread over 20
// sections (the measured notes in the first), so a save's cost can be compared across notebook
// sizes; "--sizes=small,200KB,1MB" (any of them) for the notes measured; "--notebook=FILE" to
// keep the notebook in FILE and reuse it when it is there (so that a profiler sees the saves
// alone); "--rhythm=MS" for the time from one save to the next (1000 ms; a person typing a
// little slower than the page's save delay saves every 450 ms); "--each" to print every save's
// figures.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "api/collections.h"
#include "api/core_values.h"
#include "api/note.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window_roles.h"
#include "editor/editor_bridge.h"
#include "forms/view_frame.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "program_registration.h"
#include "services/backup_service.h"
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
constexpr int kDefaultRhythmMs = 1000;
constexpr int kPageWaitMs = 60000;
// The program's pause before idle work is 5 s; its backup copy begins at the first after a change.
constexpr int kBackupStartWaitMs = 15000;

constexpr int kFillerSections = 20;
constexpr int kFillerWords = 40;
const char* const kWords[] = {"ferry",  "quay",   "timetable", "cargo",  "crane",   "tide",
                              "pier",   "permit", "budget",    "survey", "meeting", "dredging",
                              "anchor", "berth",  "customs",   "pilot",  "weather", "invoice"};

struct NoteSize {
  const char* label;
  const char* argument;
  int bytes;
};
constexpr NoteSize kSizes[] = {
    {"small", "small", 300}, {"200 KB", "200KB", 200000}, {"1 MB", "1MB", 1000000}};
constexpr const char* kDefaultSizes = "200KB,1MB";

struct Arguments {
  int fillerNotes = 0;
  std::vector<NoteSize> sizes;
  QString notebook;
  int rhythmMs = kDefaultRhythmMs;
  bool each = false;
};

bool ReadArguments(int argc, char** argv, Arguments& arguments) {
  constexpr char kNotes[] = "--notes=";
  constexpr char kSizesArgument[] = "--sizes=";
  constexpr char kNotebook[] = "--notebook=";
  constexpr char kRhythm[] = "--rhythm=";
  QString sizes = QString::fromLatin1(kDefaultSizes);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kNotes, std::strlen(kNotes)) == 0)
      arguments.fillerNotes = std::atoi(argv[i] + std::strlen(kNotes));
    else if (std::strncmp(argv[i], kSizesArgument, std::strlen(kSizesArgument)) == 0)
      sizes = QString::fromLatin1(argv[i] + std::strlen(kSizesArgument));
    else if (std::strncmp(argv[i], kNotebook, std::strlen(kNotebook)) == 0)
      arguments.notebook = QString::fromLocal8Bit(argv[i] + std::strlen(kNotebook));
    else if (std::strncmp(argv[i], kRhythm, std::strlen(kRhythm)) == 0)
      arguments.rhythmMs = std::atoi(argv[i] + std::strlen(kRhythm));
    else if (std::strcmp(argv[i], "--each") == 0)
      arguments.each = true;
    else
      return false;
  }
  for (const QString& name : sizes.split(u',', Qt::SkipEmptyParts)) {
    const auto* size = std::find_if(std::begin(kSizes), std::end(kSizes), [&](const NoteSize& s) {
      return name == QString::fromLatin1(s.argument);
    });
    if (size == std::end(kSizes)) return false;
    arguments.sizes.push_back(*size);
  }
  return !arguments.sizes.empty() && arguments.fillerNotes >= 0 && arguments.rhythmMs > 0;
}

// A paragraph of varied words, as a small note of a large notebook holds.
QString FillerText(int n) {
  QString text = QStringLiteral("<p>");
  for (int w = 0; w < kFillerWords; ++w) {
    text += QString::fromLatin1(kWords[(n * 7 + w * 13 + w * w) % std::size(kWords)]);
    text += QLatin1Char(' ');
  }
  return text + QStringLiteral("</p>");
}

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

// The text with the save's word put at the end of a paragraph, farther in each time (round
// again in a short note): the words add up, as typed ones do.
QString WithWord(const QString& html, int save) {
  const QString end = QStringLiteral("</p>");
  const int paragraphs = static_cast<int>(html.count(end));
  int at = -1;
  for (int p = 0; p <= (save * 7) % std::max(paragraphs, 1); ++p) at = html.indexOf(end, at + 1);
  if (at < 0) at = static_cast<int>(html.size());
  QString text = html;
  text.insert(at, u' ' + WordOf(save));
  return text;
}

void MakeNotebook(const QString& file, const Arguments& arguments) {
  FallibleEntityManagerPtr made = OpenEntityManager(file);
  KestrinCore::EntityManager& manager = *made->GetValue();
  KestrinCore::Section* section =
      CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  for (const NoteSize& size : arguments.sizes) {
    const NoteFacade note(AddTopLevelNote(manager, section->GetId()), &manager);
    note.SetTitle(QString::fromLatin1(size.label));
    note.SetContentUtf8(LongHtml(size.bytes).toUtf8());
  }
  Kestrin::FlushOrThrow(&manager);
  if (arguments.fillerNotes == 0) return;
  // The other notes in one transaction and one index rebuild, as a large notebook is made.
  manager.BeginTransaction();
  std::vector<OutlineBuilderPtr> builders;
  builders.push_back(CreateOutlineBuilder(*manager.GetOutline(section->GetId())));
  for (int s = 1; s < kFillerSections; ++s)
    builders.push_back(CreateOutlineBuilder(*manager.GetOutline(
        CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Section %1").arg(s),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid())
            ->GetId())));
  const AutoUuid content = GetSystemAttributeUuid(SystemAttributeIndex::kNoteContent);
  for (int n = 0; n < arguments.fillerNotes; ++n) {
    KestrinCore::Note* note = builders[n % kFillerSections]->AddTopLevelNote();
    note->SetTitle(*ToCoreString(QStringLiteral("Note %1 of the day").arg(n)));
    manager.GetNoteService()->SetAttributeText(note, *ToCoreString(FillerText(n)), content.Get());
  }
  manager.Commit();
  manager.GetIndexService()->RebuildIndex();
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

// A key pressed and let go, as the person's typing that comes with each save: the program
// counts the person as busy again.
void PressKey(QWidget& window) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &press);
  QCoreApplication::sendEvent(&window, &release);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

// Stores the note kSaves times; false when something failed on the way.
bool MeasureNote(CoreSession& session, QWidget& window, View& view, const NoteSize& size,
                 const Arguments& chosen) {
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
  auto send = [&](const QString& text) {
    bridge->post(
        QStringLiteral("http://note/update?noteId=%1&update=true&disconnect=false").arg(id), text);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
  };
  // A change, then the person's pause: a backup due begins its copy.
  send(html + QStringLiteral("<p>pause</p>"));
  const auto* backups = dynamic_cast<const AsyncBackupService*>(session.GetBackupService());
  const bool copying =
      backups != nullptr && Await([&] { return backups->IsBusy(); }, kBackupStartWaitMs);
  int savesWithCopy = 0;
  std::vector<double> stores;
  std::vector<double> cpus;
  std::vector<double> stalls;
  QString text = html;
  for (int save = 0; save < kSaves; ++save) {
    text = WithWord(text, save);
    QElapsedTimer timer;
    timer.start();
    PressKey(window);
    const bool copy = backups != nullptr && backups->IsBusy();
    savesWithCopy += copy ? 1 : 0;
    const double cpu = ThreadCpuMs();
    send(text);
    stores.push_back(timer.nsecsElapsed() / 1e6);
    cpus.push_back(ThreadCpuMs() - cpu);
    stalls.push_back(std::max(stores.back(), LongestStall(chosen.rhythmMs)));
    if (chosen.each)
      std::printf("  save %d: store %.1f ms, processor %.1f ms, stall %.1f ms%s\n", save,
                  stores.back(), cpus.back(), stalls.back(), copy ? ", backup copying" : "");
    if (note.GetContentUtf8() != text.toUtf8()) {
      std::printf("%s: save %d was not stored\n", size.label, save);
      return false;
    }
  }
  const bool found = Finds(manager, WordOf(kSaves - 1), note.GetNote()->GetId());
  std::printf("%s note (%d bytes) among %d other notes, %d saves:\n", size.label,
              static_cast<int>(html.toUtf8().size()), chosen.fillerNotes, kSaves);
  std::printf("  the store on the GUI thread: median %.1f ms, max %.1f ms (goal %.0f)\n",
              Median(stores), *std::max_element(stores.begin(), stores.end()), kGoalMs);
  std::printf("  its processor time on the GUI thread: median %.1f ms, max %.1f ms\n", Median(cpus),
              *std::max_element(cpus.begin(), cpus.end()));
  std::printf(
      "  the longest GUI-thread stall in the %d ms after: median %.1f ms, max %.1f ms (goal "
      "%.0f)\n",
      chosen.rhythmMs, Median(stalls), *std::max_element(stalls.begin(), stalls.end()), kGoalMs);
  std::printf("  a backup copy began in the pause before: %s; it was running at %d saves\n",
              copying ? "yes" : "no", savesWithCopy);
  std::printf("  a search finds the last word added: %s\n", found ? "yes" : "NO");
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments chosen;
  if (!ReadArguments(argc, argv, chosen)) {
    std::fprintf(stderr,
                 "usage: note_save_bench [--notes=N] [--sizes=small,200KB,1MB] [--notebook=FILE] "
                 "[--rhythm=MS] [--each]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  const QString file = chosen.notebook.isEmpty()
                           ? QDir(folder.path()).filePath(QStringLiteral("Long.knb"))
                           : chosen.notebook;
  int failures = 0;
  ProgramRegistry registry;
  RegisterProgram(registry);
  registry.SetRun([&] {
    if (!QFileInfo::exists(file)) MakeNotebook(file, chosen);
    ProgramSharedMain()->FormCreate();
    MainWindowRole* main = RoleOf<MainWindowRole>(GetMainFormCollection()->GetAll()[0].Get());
    main->GetForm()->show();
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
    for (const NoteSize& size : chosen.sizes)
      failures += MeasureNote(*session, *main->GetForm(), *view, size, chosen) ? 0 : 1;
    GetOpenCoreSessions()->Close(session->GetId());
  });
  char program[] = "note_save_bench";
  char* arguments[] = {program, nullptr};
  const int result = RunProgram(1, arguments, registry);
  return result != 0 ? result : failures;
}
