// The note editor page in the real engine for tests: the program's package and scheme, the
// page's channel and the pane view over an offscreen browser.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/file_locations.h"
#include "build_paths.h"
#include "editor/browser_utils.h"
#include "editor/editor_bridge.h"
#include "editor/editor_page.h"
#include "editor/note_editor_pane_view.h"
#include "platform/test_application.h"
#include "startup/app.h"
#include "startup/app_impl.h"
#include "startup/app_scheme_handler.h"
#include "startup/browser_test_support.h"
#include "startup/engine_set_up.h"
#include "startup/stream_holder.h"

namespace Kestrin {
namespace page_test {

// The notes' content resources by id, as a notebook's rules would answer them.
class ContentRules : public AppRequestRules {
 public:
  // Looks the body up by the file name up to its first dot, so "abc.html" finds the entry "abc".
  // The session is noted before the lookup, which means requests that find nothing are listed too.
  // An unknown id gives null, while an id stored with empty bytes gives an open, empty stream.
  MemoryStreamPtr OpenBody(const AppRequest& request) override {
    sessions.push_back(request.sessionId);
    const QString id = request.path.fileName.section(u'.', 0, 0);
    const auto found = contents.find(id);
    if (found == contents.end()) return nullptr;
    auto body = std::make_unique<QBuffer>();
    // QBuffer refuses new data while it is open, so the data goes in first.
    body->setData(found->second);
    body->open(QIODevice::ReadOnly);
    return body;
  }
  std::map<QString, QByteArray> contents;
  // The session each request named, in order.
  std::vector<uint32_t> sessions;
};

// Collects what the page sends, in order.
class Receiver : public QObject {
 public:
  // Both kinds of event end here with true; anything else goes on to QObject, which needs its own
  // events handled.
  bool event(QEvent* event) override {
    if (event->type() == kNoteEditorRequestEvent) {
      requests.push_back(*static_cast<NoteEditorRequestEvent*>(event)->Take());
      return true;
    }
    if (event->type() == kEditorReportEvent) {
      reports.push_back(*static_cast<EditorReportEvent*>(event)->Take());
      return true;
    }
    return QObject::event(event);
  }
  int Count(const char* host, const char* path) const {
    int count = 0;
    for (const NoteEditorRequest& request : requests)
      count += request.host == host && request.path == path;
    return count;
  }
  // Searches from the newest request back and gives null when none matches. The pointer leads into
  // the vector, so a request that arrives later can move the storage: use or copy the result
  // before events run again.
  const NoteEditorRequest* Last(const char* host, const char* path) const {
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
      if (it->host == host && it->path == path) return &*it;
    return nullptr;
  }
  std::vector<NoteEditorRequest> requests;
  std::vector<EditorReport> reports;
};

class Listener : public NoteEditorPaneViewEventListener {
 public:
  void OpenLinkRequested(const QString& url) override { links.push_back(url); }
  void BackButtonPressed() override { ++back; }
  void ForwardButtonPressed() override { ++forward; }
  std::vector<QString> links;
  int back = 0;
  int forward = 0;
};

// The program's engine, package and scheme, with an editor pane view over a shown browser.
class PageRun {
 public:
  // beforeEngine runs in the test's home before the application and the engine exist.
  explicit PageRun(const std::function<void()>& beforeEngine = {}) {
    // The order of these steps matters. The environment must name the temporary home before the
    // application or the engine reads it, and beforeEngine may already put files there. Qt takes
    // custom schemes and the shared OpenGL attribute only before the application object exists.
    UseHome();
    if (beforeEngine) beforeEngine();
    RegisterAppSchemes();
    SetEngineSwitches();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    EnsureTestApplication();
    InitializeAppFolders(QString::fromUtf8(BuildPaths::ProgramDir()));
    NameEngineSubProcess(QFileInfo(QString::fromUtf8(BuildPaths::EngineHost())).path());
    app_ = std::make_unique<AppImpl>();
    theApp = app_.get();
    // The engine gets a pointer to this object's own rules, so contents added later are seen by
    // later requests. A failed set-up ends the process with 90, which InOwnProcess reports as a
    // failure because it expects 0.
    if (!SetUpBrowserEngine([this]() -> AppRequestRules* { return &rules; })) std::exit(90);
    browser = std::make_unique<QWebEngineView>();
    browser->resize(800, 600);
    pane = std::make_unique<NoteEditorPaneViewImpl>(browser.get(), browser.get(),
                                                    AppPageUrlBase.toString(), GetBrowserProfile());
    pane->SetListener(&listener);
    // Requests and reports share one receiver, which sorts them by event type.
    Bridge()->SetRequestReceiver(&receiver);
    Bridge()->SetReportReceiver(&receiver);
    browser->show();
  }
  ~PageRun() {
    // Takes things down in the reverse of their making: the pane works on the browser, and web
    // pages must be gone before the profile they use. The global pointer is cleared before the
    // application object dies, so it never points at a destroyed one.
    pane.reset();
    browser.reset();
    ReleaseBrowserEngine();
    theApp = nullptr;
    app_.reset();
  }

  // Goes through the pane, so it works only between the pane's creation in the constructor and its
  // reset in the destructor.
  EditorBridge* Bridge() { return pane->Page()->Bridge(); }
  QWebEnginePage& Page() { return *pane->Page(); }

  // Starts the editor on the note as the presenter does; true once the page said "/loaded".
  bool Open(const QString& noteId, const QString& contentId, const QByteArray& content,
            const QString& cursor = BuildNoCursorPosition(), int waitMs = 30000) {
    // Null content means a note without a body: nothing is stored and hasContent is false. Empty
    // but non-null bytes count as content and are served as an empty body.
    if (!content.isNull()) rules.contents[contentId] = content;
    EditorStartPage start;
    start.cssName = QStringLiteral("prism.css");
    start.noteId = noteId;
    start.contentResourceId = contentId;
    start.hasContent = !content.isNull();
    start.cursorPosition = cursor;
    start.pageContext = BuildEditorPageContext(QStringLiteral("book"));
    start.editorOptions = BuildEditorOptions({});
    const QString html = FillEditorStartPage(theApp->LoadResourceText(kEditorPageTemplate), start);
    if (html.isEmpty()) return false;
    // The filled page waits in the stream holder under this key, and the address below names the
    // same key. It must be put there before LoadUrl, or the load could ask for a stream that is
    // not there yet. For note "n1" the key is "n1/7".
    const QString key = noteId + QStringLiteral("/7");
    auto stream = std::make_unique<QBuffer>();
    stream->setData(html.toUtf8());
    theApp->GetStreamHolder()->Put(key, std::move(stream));
    pane->LoadUrl(
        QStringLiteral("kestrin://app/?session-id=1&note-id=%1&initial-content-stream-id=%2"
                       "&random=17")
            .arg(noteId, key));
    return WaitFor([&] { return receiver.Count("command", "/loaded") > 0; }, waitMs);
  }

  QString Content() { return RunScript(Page(), "editor.editor_.getContent()").toString(); }

  ContentRules rules;
  Receiver receiver;
  Listener listener;
  std::unique_ptr<QWebEngineView> browser;
  std::unique_ptr<NoteEditorPaneViewImpl> pane;

 private:
  // Moves the working folder and the home and XDG folders into the temporary directory, so that a
  // run neither reads nor changes the user's own settings and data.
  void UseHome() {
    QDir::setCurrent(home_.path());
    qputenv("XDG_RUNTIME_DIR", home_.path().toUtf8());
    qputenv("HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home_.path() + "/.local/share").toUtf8());
    qputenv("QTWEBENGINEPROCESS_PATH", BuildPaths::EngineHost());
    // Chromium will not start as root with its sandbox on.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  QTemporaryDir home_;
  std::unique_ptr<AppImpl> app_;
};

// The "threadsafe" style starts the test program afresh for the child, so code in the test ahead
// of this call runs there as well. The scenario itself runs only in the child: what it changes in
// captured variables is not seen by the parent, which checks just the exit code.
inline void InOwnProcess(const std::function<void()>& scenario) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunReporting(scenario)), ::testing::ExitedWithCode(0), "");
}

// The marker keeps a missing key apart from a key with an empty value.
inline QString Pair(const NoteEditorRequest& request, const char* key) {
  const QByteArray* value = FindQueryValue(request.pairs, key);
  return value ? QString::fromUtf8(*value) : QStringLiteral("<absent>");
}

}  // namespace page_test
}  // namespace Kestrin
