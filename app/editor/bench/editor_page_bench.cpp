// Prints how fast the note editor page answers, in the real engine offscreen: the page ready
// ("/loaded") with a 1 MB note (goal at most 800 ms), a statement's round trip to the report it
// causes (goals: median below 5 ms, 99th percentile below 20 ms), and in a 200 KB note, and in the
// 1 MB note with a pause after each key that lets its save run, the time from a key's input event
// to the next animation frame, measured in the page (goal: median below 16 ms), and then how long a
// save the program asks for takes the page when nothing changed since, and the first Return typed
// in a 1 MB note just opened, from its key to the next frame, with the part of it the engine's undo
// level takes. In the page already open, as the program sends each note after a frame's first, it
// also times leaving the 1 MB note for a small one and loading the 1 MB note again; for both loads
// of the 1 MB note it prints the steps inside the page up to the first paint, the rest of the note
// laid out and its first undo level taken after it, and how long the page stays busy once ready.
#include <unistd.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "base/file_locations.h"
#include "editor/editor_bridge.h"
#include "editor/editor_page.h"
#include "editor/note_editor_pane_view.h"
#include "platform/test_application.h"
#include "startup/app.h"
#include "startup/app_impl.h"
#include "startup/app_scheme_handler.h"
#include "startup/engine_set_up.h"
#include "startup/stream_holder.h"

namespace Kestrin {
namespace {

constexpr int kRoundTrips = 300;
constexpr int kKeys = 120;
constexpr int kPausedKeys = 30;
constexpr int kPausedKeyMs = 450;
// Longer than the page's save delay: a save the load set off has run.
constexpr int kSettleMs = 1500;

bool WaitFor(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

QVariant RunScript(QWebEnginePage& page, const QString& script) {
  QVariant result;
  bool finished = false;
  page.runJavaScript(script, [&](const QVariant& value) {
    result = value;
    finished = true;
  });
  WaitFor([&] { return finished; }, 30000);
  return result;
}

// Put into each page before its own scripts: it times the steps of each note load, in ms from
// the page's start, as one record ("kestrinSteps()"), by wrapping the page's and the engine's
// functions, up to the first paint and, for a long note whose first paint shows its first
// blocks, until the rest is laid out and the note's first undo level is taken too. It forces the
// first layout right after the document is built, where the engine's next selection read would
// force it anyway, so that layout is timed on its own.
constexpr char kStepTimer[] = R"(
(function () {
  var steps = {};
  var ready = Infinity;
  window.kestrinSteps = function () { return steps; };
  new PerformanceObserver(function (list) {
    list.getEntries().forEach(function (task) {
      if (task.startTime >= ready) steps['long tasks'] += task.duration;
    });
  }).observe({entryTypes: ['longtask']});
  function after(owner, name, step) {
    var original = owner[name];
    owner[name] = function () {
      var result = original.apply(this, arguments);
      step.apply(this, arguments);
      return result;
    };
  }
  function mark(name) { if (!(name in steps)) steps[name] = performance.now(); }
  function loading() { return 'note fetched' in steps && !('ready' in steps); }
  var editor;
  Object.defineProperty(window, 'editor', {
    configurable: true,
    get: function () { return editor; },
    set: function (value) {
      editor = value;
      mark('scripts run');
      after(window.KESTRIN.Editor.prototype, 'attach_', function (ed) {
        mark('engine started');
        after(ed.parser, 'parse', function () { if (loading()) mark('engine parsed'); });
        after(ed.dom, 'setHTML', function (element) {
          if (!loading() || 'document built' in steps) return;
          mark('document built');
          void element.offsetHeight;
          mark('style and layout');
        });
      });
      after(window.KESTRIN.Editor.prototype, 'restoreCursor_', function () { mark('caret placed'); });
      var takeLevel = window.KESTRIN.Editor.prototype.takeFirstUndoLevel_;
      window.KESTRIN.Editor.prototype.takeFirstUndoLevel_ = function () {
        var pending = this.firstLevelPending_ && 'ready' in steps;
        var result = takeLevel.apply(this, arguments);
        if (pending) mark('undo level');
        return result;
      };
      // A long note's first paint shows its first blocks; the page lays out the rest after it.
      var showAll = window.KESTRIN.Editor.prototype.showAllBlocks_;
      window.KESTRIN.Editor.prototype.showAllBlocks_ = function () {
        var partial = !!this.laterBlocks_ && 'ready' in steps;
        if (partial) mark('painted');
        var result = showAll.apply(this, arguments);
        if (partial) {
          void document.body.offsetHeight;
          mark('laid out whole');
        }
        return result;
      };
      var load = window.KESTRIN.NoteLoader.prototype.load;
      window.KESTRIN.NoteLoader.prototype.load = function (hasContent, done) {
        if ('ready' in steps) steps = {};
        mark('loader asked');
        ready = Infinity;
        return load.call(this, hasContent, function (html) {
          mark('note fetched');
          done(html);
          mark('ready');
          ready = steps.ready;
          steps['long tasks'] = 0;
          requestAnimationFrame(function () { setTimeout(function () { mark('painted'); }, 0); });
        });
      };
    }
  });
})();
)";

class ContentRules : public AppRequestRules {
 public:
  MemoryStreamPtr OpenBody(const AppRequest& request) override {
    if (request.path.fileName.section(u'.', 0, 0) != id) return nullptr;
    auto body = std::make_unique<QBuffer>();
    body->setData(content);
    body->open(QIODevice::ReadOnly);
    return body;
  }
  QString id;
  QByteArray content;
};

class Receiver : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == kEditorReportEvent) {
      ++reports;
      return true;
    }
    if (event->type() == kNoteEditorRequestEvent) {
      const auto request = static_cast<NoteEditorRequestEvent*>(event)->Take();
      if (request->path == "/loaded") ++loaded;
      return true;
    }
    return QObject::event(event);
  }
  int reports = 0;
  int loaded = 0;
};

QByteArray Paragraphs(int bytes) {
  QByteArray content;
  for (int i = 0; content.size() < bytes; ++i)
    content += "<p>Absatz " + QByteArray::number(i) + " mit Umlauten äöü und etwas Text</p>\n";
  return content;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(share * values.size()));
  return values[index];
}

// The steps of the last note load, each at its time from the load's start with its own share,
// and how long the page's long tasks took after it was ready.
void PrintSteps(QWebEnginePage& page) {
  const QVariantMap steps = RunScript(page, "kestrinSteps()").toMap();
  const char* const names[] = {"scripts run",      "engine started", "loader asked",
                               "note fetched",     "engine parsed",  "document built",
                               "style and layout", "caret placed",   "ready",
                               "painted",          "laid out whole", "undo level"};
  // A page's first load counts from the page's start, a later one from its loader.
  const double start = steps.contains("scripts run") ? 0 : steps.value("loader asked").toDouble();
  double last = start;
  const char* separator = "";
  std::printf("  steps, ms (own share):");
  for (const char* name : names) {
    const QVariant value = steps.value(QString::fromLatin1(name));
    if (!value.isValid()) continue;
    std::printf("%s %s %.0f (%.0f)", separator, name, value.toDouble() - start,
                value.toDouble() - last);
    last = value.toDouble();
    separator = ",";
  }
  std::printf("\n  long tasks after ready: %.0f ms\n", steps.value("long tasks").toDouble());
}

// Milliseconds until the page said "/loaded"; negative when it did not.
double OpenNote(NoteEditorPaneViewImpl& pane, ContentRules& rules, Receiver& receiver,
                const QString& noteId, const QByteArray& content) {
  rules.id = noteId + QStringLiteral("-content");
  rules.content = content;
  EditorStartPage start;
  start.cssName = QStringLiteral("prism.css");
  start.noteId = noteId;
  start.contentResourceId = rules.id;
  start.hasContent = true;
  start.cursorPosition = BuildNoCursorPosition();
  start.pageContext = BuildEditorPageContext(QStringLiteral("bench"));
  start.editorOptions = BuildEditorOptions({});
  const QString key = noteId + QStringLiteral("/1");
  auto stream = std::make_unique<QBuffer>();
  stream->setData(
      FillEditorStartPage(theApp->LoadResourceText(kEditorPageTemplate), start).toUtf8());
  theApp->GetStreamHolder()->Put(key, std::move(stream));
  const int before = receiver.loaded;
  QElapsedTimer timer;
  timer.start();
  pane.LoadUrl(QStringLiteral("kestrin://app/?session-id=1&note-id=%1&initial-content-stream-id=%2"
                              "&random=1")
                   .arg(noteId, key));
  if (!WaitFor([&] { return receiver.loaded > before; }, 120000)) return -1;
  return timer.nsecsElapsed() / 1e6;
}

// Milliseconds until a note sent to the page already open has loaded, as the program sends every
// note after a frame's first: the page first saves and leaves the note it shows. Negative when
// the note did not load.
double ReloadNote(NoteEditorPaneViewImpl& pane, ContentRules& rules, const QString& noteId,
                  const QByteArray& content) {
  rules.id = noteId + QStringLiteral("-content");
  rules.content = content;
  NoteLoaderValues values;
  values.noteId = noteId;
  values.contentResourceId = rules.id;
  values.backgroundColor = QStringLiteral("rgb(255, 255, 255)");
  values.cursorPosition = BuildNoCursorPosition();
  values.hasContent = true;
  const QString loaded =
      QStringLiteral("noteLoader.note.id === '%1' && !editor.loading_ && 'ready' in kestrinSteps()")
          .arg(noteId);
  QElapsedTimer timer;
  timer.start();
  pane.ExecuteJavaScript(QStringLiteral("editor.saveAndDisconnect(0);"));
  pane.ExecuteJavaScript(BuildNoteLoaderScript(values));
  if (!WaitFor([&] { return RunScript(*pane.Page(), loaded).toBool(); }, 120000)) return -1;
  return timer.nsecsElapsed() / 1e6;
}

int Run() {
  QTemporaryDir home;
  QDir::setCurrent(home.path());
  qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
  qputenv("HOME", home.path().toUtf8());
  qputenv("QTWEBENGINEPROCESS_PATH", KESTRIN_ENGINE_HOST);
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  RegisterAppSchemes();
  SetEngineSwitches();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  EnsureTestApplication();
  InitializeAppFolders(QStringLiteral(KESTRIN_PROGRAM_DIR));
  NameEngineSubProcess(QFileInfo(QStringLiteral(KESTRIN_ENGINE_HOST)).path());
  auto app = std::make_unique<AppImpl>();
  theApp = app.get();
  ContentRules rules;
  if (!SetUpBrowserEngine([&rules]() -> AppRequestRules* { return &rules; })) {
    std::printf("the browser engine did not start\n");
    return 1;
  }
  Receiver receiver;
  int status = 0;
  {
    QWebEngineView browser;
    browser.resize(900, 700);
    NoteEditorPaneViewImpl pane(&browser, &browser, AppPageUrlBase.toString(), GetBrowserProfile());
    pane.Page()->Bridge()->SetReportReceiver(&receiver);
    pane.Page()->Bridge()->SetRequestReceiver(&receiver);
    browser.show();
    QWebEngineScript stepTimer;
    stepTimer.setSourceCode(QString::fromUtf8(kStepTimer));
    stepTimer.setInjectionPoint(QWebEngineScript::DocumentCreation);
    stepTimer.setWorldId(QWebEngineScript::MainWorld);
    pane.Page()->scripts().insert(stepTimer);

    // A small note first, so the engine's start-up is not counted.
    OpenNote(pane, rules, receiver, QStringLiteral("warm"), Paragraphs(1000));
    const double ready =
        OpenNote(pane, rules, receiver, QStringLiteral("large"), Paragraphs(1 << 20));
    std::printf("page ready with a 1 MB note: %.0f ms (goal at most 800 ms)\n", ready);
    WaitFor([] { return false; }, kSettleMs);
    PrintSteps(*pane.Page());
    const double left = ReloadNote(pane, rules, QStringLiteral("small"), Paragraphs(1000));
    std::printf("from the 1 MB note to a small one in the page already open: %.0f ms\n", left);
    const double reloaded =
        ReloadNote(pane, rules, QStringLiteral("large-again"), Paragraphs(1 << 20));
    std::printf("a 1 MB note into the page already open: %.0f ms (goal at most 800 ms)\n",
                reloaded);
    WaitFor([] { return false; }, kSettleMs);
    PrintSteps(*pane.Page());

    std::vector<double> trips;
    for (int i = 0; i < kRoundTrips; ++i) {
      const int before = receiver.reports;
      QElapsedTimer timer;
      timer.start();
      pane.ExecuteJavaScript(QStringLiteral("KESTRIN.post('http://editor/font?bold=true', '');"));
      if (!WaitFor([&] { return receiver.reports > before; }, 5000)) break;
      trips.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf(
        "statement to report: median %.2f ms, 99th percentile %.2f ms over %zu (goals "
        "below 5 ms and 20 ms)\n",
        Percentile(trips, 0.5), Percentile(trips, 0.99), trips.size());

    // Keys typed into a note, one every pauseMs: each key's time from its input event to the
    // next animation frame, as the page measures it.
    const auto typeKeys = [&](const QString& id, int size, int keys, int pauseMs) {
      OpenNote(pane, rules, receiver, id, Paragraphs(size));
      RunScript(*pane.Page(),
                "window.kestrinLatencies = [];"
                "editor.editor_.getBody().addEventListener('input', () => {"
                "  const start = performance.now();"
                "  requestAnimationFrame(() => kestrinLatencies.push(performance.now() - start));"
                "});"
                "editor.moveCaretToEnd(); editor.editor_.focus();");
      browser.setFocus();
      WaitFor([] { return false; }, 300);
      for (int i = 0; i < keys; ++i) {
        QWidget* target = browser.focusProxy() ? browser.focusProxy() : &browser;
        const QString key(QChar(u'a' + i % 26));
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
        WaitFor([] { return false; }, pauseMs);
      }
      WaitFor([] { return false; }, 500);
      std::vector<double> measured;
      for (const QVariant& value : RunScript(*pane.Page(), "kestrinLatencies").toList())
        measured.push_back(value.toDouble());
      return measured;
    };
    const std::vector<double> latencies = typeKeys(QStringLiteral("typing"), 200 * 1024, kKeys, 30);
    std::printf(
        "keystroke to paint in a 200 KB note: median %.2f ms, 99th percentile %.2f ms over "
        "%zu keys (goal: median below 16 ms)\n",
        Percentile(latencies, 0.5), Percentile(latencies, 0.99), latencies.size());
    // Slower than the page's save delay, so each key is followed by its save of the whole note.
    const std::vector<double> large =
        typeKeys(QStringLiteral("typing-large"), 1 << 20, kPausedKeys, kPausedKeyMs);
    std::printf(
        "keystroke to paint in a 1 MB note, a key every %d ms: median %.2f ms, 99th "
        "percentile %.2f ms over %zu keys (goal: median below 16 ms)\n",
        kPausedKeyMs, Percentile(large, 0.5), Percentile(large, 0.99), large.size());
    // The first Return in a 1 MB note just opened: from its key's press until the next frame,
    // with the share of the undo levels the engine takes for it.
    OpenNote(pane, rules, receiver, QStringLiteral("return-large"), Paragraphs(1 << 20));
    WaitFor([] { return false; }, kSettleMs);
    RunScript(*pane.Page(),
              "window.kestrinReturn = {levels: 0};"
              "(() => { const manager = editor.editor_.undoManager; const add = manager.add;"
              "  manager.add = function () { const start = performance.now();"
              "    const result = add.apply(this, arguments);"
              "    kestrinReturn.levels += performance.now() - start; return result; }; })();"
              "document.addEventListener('keydown', () => {"
              "  const start = performance.now();"
              "  requestAnimationFrame(() => { kestrinReturn.paint = performance.now() - start; });"
              "}, {capture: true, once: true});"
              "editor.moveCaretToEnd(); editor.editor_.focus();");
    browser.setFocus();
    WaitFor([] { return false; }, 300);
    {
      QWidget* target = browser.focusProxy() ? browser.focusProxy() : &browser;
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QCoreApplication::sendEvent(target, &press);
      QCoreApplication::sendEvent(target, &release);
    }
    WaitFor([] { return false; }, 1000);
    const QVariantMap returned = RunScript(*pane.Page(), "kestrinReturn").toMap();
    std::printf(
        "the first Return in a 1 MB note just opened, press to paint: %.1f ms, its undo levels "
        "%.1f ms\n",
        returned.value("paint").toDouble(), returned.value("levels").toDouble());
    // The program asks for saves of its own (leaving the note, closing, its timer): once the
    // typed keys are sent, such a save finds nothing new.
    const double unchangedSave =
        RunScript(*pane.Page(),
                  "(() => { const start = performance.now(); editor.saveAndPing(1);"
                  " return performance.now() - start; })()")
            .toDouble();
    std::printf("a save the program asks for in the 1 MB note after its keys were sent: %.1f ms\n",
                unchangedSave);
    if (ready < 0 || left < 0 || reloaded < 0 || trips.empty() || latencies.empty() ||
        large.empty())
      status = 1;
  }
  ReleaseBrowserEngine();
  theApp = nullptr;
  return status;
}

}  // namespace
}  // namespace Kestrin

int main() { return Kestrin::Run(); }
