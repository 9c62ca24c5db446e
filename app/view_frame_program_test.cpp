// The view frame through the program's real start on a real notebook: the web commands reach
// the frame's web preview while it has the focus, the preview's rules for the note's stored
// document and for links clicked in its pages, and drops that the editor page reports are
// stored in the note.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <memory>
#include <vector>

#include "api/object_deleter.h"
#include "api/revision.h"
#include "api/revision_service.h"
#include "base/command_args.h"
#include "base/ui_texts.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/shared_main_core.h"
#include "editor/note_editor_pane_presenter.h"
#include "forms/view_frame.h"
#include "forms/view_frame_placement.h"
#include "import/files/attachment_files.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "startup/browser_test_support.h"
#include "startup/engine_set_up.h"
#include "startup/test_program_home.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace view_frame_program_test {

// Usable only in the void Run...Checks functions, where outcome is in scope. Lambdas and
// Scene::Open return a bool or a pointer instead, and their callers wrap the call in this macro.
#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

// The first window with the "Tasks" view of a new notebook holding the note "Alpha".
struct Scene {
  // Plain pointers into the running program, which Scene does not delete. They stay null until
  // Open has filled them, so they are to be used only after Open has returned true.
  TMain* window = nullptr;
  CoreSession* session = nullptr;
  View* view = nullptr;
  TViewFrame* frame = nullptr;

  // Creates the notebook, starts the window, opens the file in it and then looks up the session
  // and the view's frame. An early false leaves session, view and frame null. A true result
  // guarantees a session and a frame, and with the frame also a view.
  bool Open(const QString& name) {
    const QString file = QDir::current().filePath(name);
    MakeTasksNotebook(file, QStringLiteral("Alpha"));
    window = StartFirstMainWindow();
    if (window == nullptr || !OpenOrCreateNotebookFile(file, true, QString())) return false;
    // Keyboard focus belongs to the active window, and the web checks depend on where the focus
    // is.
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    session = GetOpenCoreSessions()->FindByFileName(file);
    view = window->As<MainWindowRole>().GetWindow()->GetActiveView();
    frame = view != nullptr ? dynamic_cast<TViewFrame*>(view->GetFrameCore()) : nullptr;
    // Lets the note that opens with the notebook settle first, so that its loading does not mix
    // with what the checks do next.
    if (frame != nullptr) WaitForOpeningNote(*frame);
    return session != nullptr && frame != nullptr;
  }
};

// A page on 127.0.0.1 that loads until the test lets it finish.
class SlowPageServer {
 public:
  // Call it before Url(), which needs the port. No port is named, so the system picks a free one
  // and parallel runs do not collide.
  bool Listen() {
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          // A blank line ends the headers of an HTTP request, so the reply starts when it has
          // arrived.
          if (!socket->readAll().contains("\r\n\r\n")) return;
          // The reply states no Content-Length and announces that the connection will close, so
          // the browser takes the body as unfinished until the socket closes. That is what holds
          // the page in the loading state.
          socket->write(
              "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
              "<html><body><p id='p'>Served slowly</p>");
          socket->flush();
          // Added after the first part of the reply has been written, so HasOpenRequest() turning
          // true means that the page's beginning is already on its way.
          open_ << socket;
        });
      }
    });
    return server_.listen(QHostAddress::LocalHost);
  }
  QString Url() const {
    return QStringLiteral("http://127.0.0.1:%1/slow").arg(server_.serverPort());
  }
  // True from the first answered request until Finish() empties the list, whatever has become of
  // the connection in between.
  bool HasOpenRequest() const { return !open_.isEmpty(); }
  // Sends the rest of the page and closes the sockets, which ends the load. Clearing the list also
  // rearms HasOpenRequest(), so a later wait sees a new request and not the old one.
  void Finish() {
    for (QTcpSocket* socket : open_) {
      if (socket == nullptr) continue;
      socket->write("</body></html>");
      socket->disconnectFromHost();
    }
    open_.clear();
  }

 private:
  QTcpServer server_;
  // The sockets belong to server_ as its children. QPointer turns null when one is destroyed, and
  // Finish() skips such an entry.
  QList<QPointer<QTcpSocket>> open_;
};

// The fields start at their failing values. For stopAfterLoad that is true, because the command is
// expected to be disabled once the load is over.
struct WebOutcome {
  QString failure = QStringLiteral("did not run");
  bool routedOnlyWithFocus = false;
  bool stopWhileLoading = false;
  bool stopAfterLoad = true;
  bool stoppedThroughTheView = false;
  bool separateProfile = false;
};

// Follows Web.Stop through two loads of the slow page: the first ends by itself, the second is
// stopped by the command. The server holds the page open, so the loading state lasts as long as
// the checks need it.
void RunWebChecks(WebOutcome& outcome) {
  Scene scene;
  CHECK(scene.Open(QStringLiteral("Web.knb")));
  SlowPageServer server;
  CHECK(server.Listen());
  CommandArgs none;
  // The starting point: with no preview in use the command is disabled, so finding it enabled
  // later comes from the loading page.
  CHECK(!scene.view->GetState("Web.Stop", &none).GetEnabled());

  ResetAndShowInWebBrowser(*scene.frame, *scene.frame, server.Url());
  QWebEngineView* browser = scene.frame->GetWebBrowser();
  CHECK(browser != nullptr);
  // The preview must share neither the profile that GetBrowserProfile() returns nor Qt's default
  // one.
  outcome.separateProfile = browser->page()->profile() != GetBrowserProfile() &&
                            browser->page()->profile() != QWebEngineProfile::defaultProfile();
  CHECK(WaitFor([&] { return server.HasOpenRequest(); }, 20000));
  // The commands are the preview's only while it has the focus.
  scene.frame->FocusNoteEditor();
  QApplication::processEvents();
  // Taken while the note editor has the focus and the page is already loading, so that loading
  // alone is shown not to be enough.
  const bool beforeFocus = scene.frame->GetFocusedWebPreview() == nullptr;
  browser->setFocus();
  CHECK(WaitFor([&] { return scene.frame->GetFocusedWebPreview() != nullptr; }, 5000));
  outcome.routedOnlyWithFocus = beforeFocus;
  outcome.stopWhileLoading = scene.view->GetState("Web.Stop", &none).GetEnabled();
  server.Finish();
  CHECK(WaitFor([&] { return !scene.view->GetState("Web.Stop", &none).GetEnabled(); }, 20000));
  outcome.stopAfterLoad = scene.view->GetState("Web.Stop", &none).GetEnabled();

  // The query makes the address differ from the first one. The server does not look at the path
  // and answers both alike.
  ResetAndShowInWebBrowser(*scene.frame, *scene.frame, server.Url() + QStringLiteral("?again"));
  CHECK(WaitFor([&] { return server.HasOpenRequest(); }, 20000));
  CHECK(WaitFor([&] { return scene.view->GetState("Web.Stop", &none).GetEnabled(); }, 5000));
  CHECK(scene.view->Execute("Web.Stop", &none));
  // The result of the wait is stored and not passed to CHECK, so a load that cannot be stopped
  // shows up as its own expectation. The server is still holding the page here, which leaves the
  // command as the cause of the end.
  outcome.stoppedThroughTheView =
      WaitFor([&] { return !scene.view->GetState("Web.Stop", &none).GetEnabled(); }, 10000);
  server.Finish();
  outcome.failure.clear();
}

// The program asks for the web panel's profile to go before it closes its windows; the engine
// warns when a profile goes before its pages.
QStringList* warnings = nullptr;
// A Qt message handler is a plain function and cannot capture, which is why the list is reached
// through the global pointer. It records messages of every severity and does not pass them on to
// the previous handler.
void RecordWarning(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (warnings != nullptr) warnings->append(text);
}

int RunWebScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  WebOutcome outcome;
  QStringList recorded;
  // The pointer is set before the handler is installed and reset after the old handler is back, so
  // it does not point at the local list once that list is gone.
  warnings = &recorded;
  const QtMessageHandler previous = qInstallMessageHandler(RecordWarning);
  // The recording spans the whole run and not just the checks, because the order of releasing the
  // profile and its pages shows when the program closes.
  const int result = RunRealProgram([&outcome] { RunWebChecks(outcome); });
  qInstallMessageHandler(previous);
  warnings = nullptr;
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.separateProfile);
    EXPECT_TRUE(outcome.routedOnlyWithFocus);
    EXPECT_TRUE(outcome.stopWhileLoading);
    EXPECT_FALSE(outcome.stopAfterLoad);
    EXPECT_TRUE(outcome.stoppedThroughTheView);
    // Looks for one particular text, so unrelated messages in the log do not fail the test.
    for (const QString& text : recorded)
      EXPECT_FALSE(text.contains(QStringLiteral("Release of profile requested")))
          << text.toStdString();
  });
}

TEST(ViewFrameWebPreviewProgramTest, WebCommandsReachTheFocusedPreviewAndItsProfileOutlivesIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunWebScenario()), ::testing::ExitedWithCode(0), "");
}

// newSteps holds the undo steps that the web content drop added, which tells a single step from
// several. The two content fields come from different places: the stored note and the editor page.
struct DropOutcome {
  QString failure = QStringLiteral("did not run");
  QString droppedContent;
  std::vector<QString> newSteps;
  QString linkedContent;
};

// Gives an empty string while the editor is not ready, so it can be polled with WaitFor from the
// start.
QString PageContent(QWebEnginePage& page) {
  return RunScript(
             page,
             QStringLiteral("window.editor && editor.isReady() ? editor.editor_.getContent() : ''"))
      .toString();
}

// The undo steps of the notebook, newest first.
std::vector<QString> UndoSteps(KestrinCore::EntityManager& manager) {
  std::vector<QString> all;
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Revision*>> list(
      manager.GetRevisionService()->GetRevisions());
  while (list->MoveNext()) all.push_back(ToUnicodeString(list->GetCurrent()->GetActionInfo()));
  return all;
}

// Drops web content and then a file on the note "Alpha". The first result is read from the
// notebook, the second from the editor page.
void RunDropChecks(DropOutcome& outcome, const QString& droppedFile) {
  Scene scene;
  CHECK(scene.Open(QStringLiteral("Drops.knb")));
  KestrinCore::EntityManager& manager = *scene.session->GetEntityManager();
  NoteList* list = scene.view->GetActiveNoteList();
  CHECK(list != nullptr);
  list->SelectNoteByTitle(QStringLiteral("Alpha"));
  // Keeps the id of the selected note, so the later reads go to this note even if the selection
  // changes.
  const AutoUuid noteId(list->GetSelectedNoteId());
  CHECK(NoteFacade::FromNoteId(manager, noteId.Get()).GetNote() != nullptr);
  auto* browser = scene.frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"));
  CHECK(browser != nullptr);
  QWebEnginePage& page = *browser->page();
  scene.frame->ScheduleShowNoteText(0);
  CHECK(WaitFor([&] { return scene.frame->GetNoteEditorPresenter()->IsPageLoadedOnce(); }, 30000));
  // The note is shown and its updates reach the frame: a note still loading takes a drop later.
  CHECK(WaitFor(
      [&] {
        return RunScript(page,
                         "!!(window.editor && editor.isReady() && editor.updateHandler_ && "
                         "!editor.loading_)")
            .toBool();
      },
      30000));
  // Counted after the note has loaded, so steps made by creating and opening the notebook are not
  // taken for the drop's.
  const size_t stepsBefore = UndoSteps(manager).size();

  // 2078: the page hands over a drop of web content. The page's own update of a settled edit
  // follows at once, reaching the program while it waits for the text the drop asked for.
  RunScript(page,
            QStringLiteral("editor.moveCaretToEnd();"
                           "KESTRIN.post('http://command/drag-to-editor', '<p><b>Dropped</b></p>');"
                           "editor.updateHandler_.send(false);"));
  CHECK(WaitFor(
      [&] {
        // Fetches the note anew on each poll and reads its stored content, so the wait ends when
        // the drop has reached the note and not merely the page.
        return NoteFacade::FromNoteId(manager, noteId.Get()).GetContentUtf8().contains("Dropped");
      },
      20000));
  outcome.droppedContent =
      QString::fromUtf8(NoteFacade::FromNoteId(manager, noteId.Get()).GetContentUtf8());
  const std::vector<QString> steps = UndoSteps(manager);
  // The list is newest first, so the added steps stand at its front. With 3 steps before and 4
  // after, the first 4 - 3 = 1 entry is copied.
  outcome.newSteps.assign(steps.begin(),
                          steps.begin() + std::ptrdiff_t(steps.size() - stepsBefore));

  // 2079: files dragged onto the page become links in the note.
  auto data = std::make_unique<QMimeData>();
  // The event keeps only a pointer to the mime data, so data has to live on while the drag is
  // being handled.
  data->setUrls({QUrl::fromLocalFile(droppedFile)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  // The command posted next carries an empty text, so the file's address can reach the program
  // only through this drag event.
  QCoreApplication::sendEvent(browser, &enter);
  RunScript(
      page,
      QStringLiteral(
          "editor.moveCaretToEnd(); KESTRIN.post('http://command/drag-files-to-editor', '');"));
  const QString name = QFileInfo(droppedFile).fileName();
  // The result is left unused on purpose: after a timeout the expectation on linkedContent fails
  // and prints what the page did contain.
  WaitFor([&] { return PageContent(page).contains(name); }, 20000);
  outcome.linkedContent = PageContent(page);
  outcome.failure.clear();
}

int RunDropScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  // The braces close the file before the program starts, so its content is on disk when it is
  // dropped.
  const QString dropped = QDir(folder.path()).filePath(QStringLiteral("dropped-report.txt"));
  {
    QFile file(dropped);
    if (!file.open(QIODevice::WriteOnly)) return 2;
    file.write("report");
  }
  DropOutcome outcome;
  const int result = RunRealProgram([&] { RunDropChecks(outcome, dropped); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    // Either tag for bold is accepted, since the editor may rewrite the markup it is given.
    EXPECT_TRUE(outcome.droppedContent.contains(QStringLiteral("<b>Dropped</b>")) ||
                outcome.droppedContent.contains(QStringLiteral("<strong>Dropped</strong>")))
        << outcome.droppedContent.toStdString();
    // Compares the whole list, so a second step from the page's own update fails the test as
    // surely as a wrong name does.
    EXPECT_EQ(outcome.newSteps, std::vector<QString>{QStringLiteral("Pseudo.DragToApp")});
    EXPECT_TRUE(outcome.linkedContent.contains(QStringLiteral("dropped-report.txt")))
        << outcome.linkedContent.toStdString();
  });
}

TEST(ViewFrameDropProgramTest, ADropIsOneUndoStepAndDroppedFilesBecomeLinks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunDropScenario()), ::testing::ExitedWithCode(0), "");
}

// The web preview's rules for the current note's stored document: "Stored Content" in the address
// bar opens its viewing copy (code as source, through the preview scheme) and the bar names it so;
// a copy the browser cannot show gets the fixed page at its address; other failures keep their
// own page.
struct StoredOutcome {
  QString failure = QStringLiteral("did not run");
  QString storedShownAt;
  QString storedText;
  QString storedBar;
  bool storedBarEnabled = true;
  QString failedAt;
  QString failedCopyUrl;
  QString failedText;
  QString failedStyle;
  QString failedBar;
  QString closedText;
  QString closedBar;
  bool closedBarEnabled = false;
  QString withoutDocument;
  bool withoutDocumentCancelled = true;
};

// Runs the cases in one preview, one after the other. The stored document is removed before the
// archive replaces it and again before the last case.
void RunStoredChecks(StoredOutcome& outcome, const QString& folder) {
  Scene scene;
  CHECK(scene.Open(QStringLiteral("Stored.knb")));
  KestrinCore::EntityManager& manager = *scene.session->GetEntityManager();
  NoteList* list = scene.view->GetActiveNoteList();
  CHECK(list != nullptr);
  list->SelectNoteByTitle(QStringLiteral("Alpha"));
  scene.frame->ScheduleShowNoteText(0);
  const NoteFacade note = NoteFacade::FromNoteId(manager, list->GetSelectedNoteId());
  CHECK(note.GetNote() != nullptr);
  // Writes a file, stores it as the note's document and extracts the viewing copy. Null means that
  // one of these steps failed, so a returned document has a copy that the preview can be sent to.
  auto attach = [&](const QString& name, const QByteArray& bytes) -> KestrinCore::Resource* {
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return nullptr;
    // Closing writes out buffered bytes, so the file is complete when the note reads it.
    file.close();
    KestrinCore::Resource* document = note.SetExternalContentFromFile(file.fileName());
    manager.Flush();
    return document != nullptr && !ExtractAttachmentForViewing(*document).isEmpty() ? document
                                                                                    : nullptr;
  };
  QWebEngineView* browser = scene.frame->GetOrCreateWebBrowser();
  CHECK(browser != nullptr);
  QWebEnginePage& page = *browser->page();
  auto* bar = scene.frame->findChild<QLineEdit*>(QStringLiteral("WebAddressBar"));
  CHECK(bar != nullptr);
  // A count and not a flag, so a wait can compare with the value from before its own navigation
  // and ignore earlier loads.
  int loads = 0;
  QObject::connect(&page, &QWebEnginePage::loadFinished, [&loads] { ++loads; });
  // Waits for a load to finish after the call. loadFinished is also emitted for a load that
  // failed, so true does not mean that the page was shown. The refused address below relies on
  // this.
  auto navigate = [&](const QString& address) {
    const int before = loads;
    scene.frame->NavigateWebBrowser(address);
    return WaitFor([&] { return loads > before; }, 20000);
  };
  auto text = [&] {
    return RunScript(page, QStringLiteral("document.body ? document.body.innerText : ''"))
        .toString();
  };
  const QString storedContent = LoadResString(Reconst::WebAddressStoredContent);

  // A code file as the stored document, asked for by its name in the bar.
  CHECK(attach(QStringLiteral("Report.cpp"), "int answer = 42;") != nullptr);
  CHECK(navigate(QStringLiteral("about:blank")));
  bar->setText(storedContent);
  CommandArgs none;
  // This load is started by a command and not by navigate, so the count has to be taken here,
  // before the command runs.
  const int before = loads;
  CHECK(scene.view->Execute("View.GoAddress", &none));
  // Both parts are needed: the count shows that a load has ended, and the scheme shows that the
  // page is the viewing copy and not the blank page.
  CHECK(WaitFor([&] { return loads > before && page.url().scheme() == QLatin1String("preview"); },
                20000));
  // The text can appear later than the end of the load. A timeout is left to the expectations,
  // which print the text that was found.
  WaitFor([&] { return text().contains(QStringLiteral("answer")); }, 10000);
  outcome.storedShownAt = page.url().toString();
  outcome.storedText = text();
  outcome.storedBar = bar->text();
  outcome.storedBarEnabled = bar->isEnabled();

  // A stored archive, which the browser cannot show.
  note.RemoveExternalContent();
  // The explicit length 4 plus 18 zero bytes makes a file of 22 bytes.
  KestrinCore::Resource* archive =
      attach(QStringLiteral("Archive.zip"), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
  CHECK(archive != nullptr);
  const QString copy = AttachmentTempFileUri(*archive);
  CHECK(navigate(copy));
  WaitFor(
      [&] { return text().contains(LoadResString(Reconst::ErrorCannotOpenAttachmentInternal)); },
      20000);
  // Fully encoded, so that it can be compared character by character with the address of the copy.
  outcome.failedAt = page.url().toString(QUrl::FullyEncoded);
  outcome.failedCopyUrl = copy;
  outcome.failedText = text();
  outcome.failedStyle =
      RunScript(page, QStringLiteral("document.querySelector('div') ? "
                                     "document.querySelector('div').getAttribute('style') : ''"))
          .toString();
  outcome.failedBar = bar->text();

  // A page that fails elsewhere: nothing on the port.
  QTcpServer closed;
  CHECK(closed.listen(QHostAddress::LocalHost));
  // Listening yields a port that was free, and it has to be read before close(), after which
  // serverPort() returns 0. With the listener closed, a connection to that port is refused.
  const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
  closed.close();
  CHECK(navigate(refused));
  outcome.closedText = text();
  outcome.closedBar = bar->text();
  outcome.closedBarEnabled = bar->isEnabled();

  // Without a stored document the name stays as it is.
  note.RemoveExternalContent();
  manager.Flush();
  QString address = storedContent;
  // Called directly, without a navigation. Both arguments are passed as variables and read back:
  // the address is expected to be unchanged and the cancel flag to be false.
  scene.frame->BeforeNavigate(address, outcome.withoutDocumentCancelled);
  outcome.withoutDocument = address;
  outcome.failure.clear();
}

// The folder serves twice, as the program's home and as the place where the checks write the files
// they attach. The code page and the refused page are told apart by address, text and the state of
// the bar.
int RunStoredScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  StoredOutcome outcome;
  const int result = RunRealProgram([&] { RunStoredChecks(outcome, folder.path()); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.storedShownAt.startsWith(QStringLiteral("preview:///")))
        << outcome.storedShownAt.toStdString();
    EXPECT_TRUE(outcome.storedShownAt.contains(QStringLiteral("Report.cpp")))
        << outcome.storedShownAt.toStdString();
    EXPECT_TRUE(outcome.storedText.contains(QStringLiteral("int answer = 42;")))
        << outcome.storedText.toStdString();
    // The checks load this name from the program's resources, while the expectation spells it out,
    // so a changed resource text is noticed too.
    EXPECT_EQ(outcome.storedBar.toStdString(), "Stored Content");
    EXPECT_FALSE(outcome.storedBarEnabled);
    // The page shown in place of the archive keeps the copy's address, so the page does not seem
    // to have moved elsewhere.
    EXPECT_EQ(outcome.failedAt.toStdString(), outcome.failedCopyUrl.toStdString());
    EXPECT_EQ(outcome.failedText.toStdString(),
              "Attachment type is not supported by the internal browser.\n\n"
              "Open in external browser instead.");
    EXPECT_EQ(outcome.failedStyle.toStdString(), "color: #666; margin-left: 1em; margin-top: 1em;");
    EXPECT_EQ(outcome.failedBar.toStdString(), "Stored Content");
    EXPECT_FALSE(outcome.closedText.contains(QStringLiteral("Attachment type")))
        << outcome.closedText.toStdString();
    EXPECT_TRUE(outcome.closedBar.startsWith(QStringLiteral("http://127.0.0.1:")))
        << outcome.closedBar.toStdString();
    EXPECT_TRUE(outcome.closedBarEnabled);
    EXPECT_EQ(outcome.withoutDocument.toStdString(), "Stored Content");
    EXPECT_FALSE(outcome.withoutDocumentCancelled);
  });
}

TEST(ViewFrameWebPreviewProgramTest,
     StoredContentOpensTheDocumentsCopyAndAnUnshowableCopyGetsTheFixedPage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunStoredScenario()), ::testing::ExitedWithCode(0), "");
}

// A link clicked in a page of the preview passes the frame's rules as the frame's own
// navigations do: a code file opens as source, and once only; a page the browser shows itself
// opens as it is.
struct LinkOutcome {
  QString failure = QStringLiteral("did not run");
  QString codeShownAt;
  QString codeText;
  int loadsForCode = 0;
  QString pageShownAt;
  QString pageUrl;
};

// Clicks two links of a local index page, one to a code file and one to an HTML page. The links
// are relative, so the three files have to lie in the same folder.
void RunLinkChecks(LinkOutcome& outcome, const QString& folder) {
  Scene scene;
  CHECK(scene.Open(QStringLiteral("Links.knb")));
  const QDir files(folder);
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile file(files.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  };
  CHECK(write(
      QStringLiteral("Index.html"),
      "<html><body><a id='code' href='Linked.cpp'>code</a> <a id='page' href='Other.html'>page</a>"
      "</body></html>"));
  CHECK(write(QStringLiteral("Linked.cpp"), "int linked = 7;"));
  CHECK(write(QStringLiteral("Other.html"), "<html><body>other page</body></html>"));
  QWebEngineView* browser = scene.frame->GetOrCreateWebBrowser();
  CHECK(browser != nullptr);
  QWebEnginePage& page = *browser->page();
  int loads = 0;
  // Counts starts and not ends, so a second load is noticed even if it is cut short.
  QObject::connect(&page, &QWebEnginePage::loadStarted, [&loads] { ++loads; });
  auto text = [&] {
    return RunScript(page, QStringLiteral("document.body ? document.body.innerText : ''"))
        .toString();
  };
  const QString index =
      QUrl::fromLocalFile(files.filePath(QStringLiteral("Index.html"))).toString();
  // Checks address and text together. The text alone would not do, because "other page" also
  // contains "page", and the address alone could match before the body is there.
  auto openIndex = [&] {
    scene.frame->NavigateWebBrowser(index);
    return WaitFor(
        [&] { return page.url().toString() == index && text().contains(QStringLiteral("page")); },
        20000);
  };

  CHECK(openIndex());
  // Taken after the index page has opened, so its own load is not counted as the link's.
  const int before = loads;
  RunScript(page, QStringLiteral("document.getElementById('code').click();"));
  CHECK(WaitFor([&] { return page.url().scheme() == QLatin1String("preview"); }, 20000));
  WaitFor([&] { return text().contains(QStringLiteral("linked")); }, 10000);
  // A rewritten address asked again would load again.
  WaitFor([] { return false; }, 1000);
  outcome.codeShownAt = page.url().toString();
  outcome.codeText = text();
  outcome.loadsForCode = loads - before;

  // The code link has led away from the index page, so it is opened again for the second link.
  CHECK(openIndex());
  RunScript(page, QStringLiteral("document.getElementById('page').click();"));
  WaitFor([&] { return text().contains(QStringLiteral("other page")); }, 20000);
  outcome.pageShownAt = page.url().toString();
  // Built the same way as the page's own address text, so the two strings can be compared
  // directly.
  outcome.pageUrl = QUrl::fromLocalFile(files.filePath(QStringLiteral("Other.html"))).toString();
  outcome.failure.clear();
}

int RunLinkScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  LinkOutcome outcome;
  const int result = RunRealProgram([&] { RunLinkChecks(outcome, folder.path()); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.codeShownAt.startsWith(QStringLiteral("preview:///")))
        << outcome.codeShownAt.toStdString();
    // The ending shows that the address in the preview scheme still carries the name of the linked
    // file.
    EXPECT_TRUE(outcome.codeShownAt.endsWith(QStringLiteral("/Linked.cpp")))
        << outcome.codeShownAt.toStdString();
    EXPECT_TRUE(outcome.codeText.contains(QStringLiteral("int linked = 7;")))
        << outcome.codeText.toStdString();
    EXPECT_EQ(outcome.loadsForCode, 1);
    EXPECT_EQ(outcome.pageShownAt.toStdString(), outcome.pageUrl.toStdString());
  });
}

TEST(ViewFrameWebPreviewProgramTest, LinksClickedInAPagePassTheFramesRulesOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunLinkScenario()), ::testing::ExitedWithCode(0), "");
}

// The viewing copy of an attachment goes once the list's focus leaves its note.
struct FocusOutcome {
  QString failure = QStringLiteral("did not run");
  bool copyKeptWhileFocused = false;
  bool copyGoneAfterFocusLeft = false;
};

// Attaches a small text file to the focused note, extracts its viewing copy and watches that copy
// on disk while the focus changes.
void RunFocusChecks(FocusOutcome& outcome, const QString& folder) {
  Scene scene;
  CHECK(scene.Open(QStringLiteral("Focus.knb")));
  KestrinCore::EntityManager& manager = *scene.session->GetEntityManager();
  NoteList* list = scene.view->GetActiveNoteList();
  CHECK(list != nullptr);
  list->SelectNoteByTitle(QStringLiteral("Alpha"));
  TreeList* tree = scene.frame->GetActiveTreeList();
  // A focused node is required, or setting the focus to the same node below would amount to
  // clearing it.
  CHECK(tree != nullptr && tree->GetFocusedNode() != nullptr);
  const NoteFacade note = NoteFacade::FromNoteId(manager, list->GetSelectedNoteId());
  CHECK(note.GetNote() != nullptr);
  const QString source = QDir(folder).filePath(QStringLiteral("Plan.txt"));
  QFile file(source);
  // "plan" has 4 bytes, so a short write stops the checks. The file is closed before it is
  // attached, which puts its content on disk.
  CHECK(file.open(QIODevice::WriteOnly) && file.write("plan") == 4);
  file.close();
  CHECK(note.AddAttachmentFromFile(source) != nullptr);
  manager.Flush();
  const std::vector<KestrinCore::Resource*> attachments = note.GetAttachments();
  CHECK(attachments.size() == 1);
  const QString copy = ExtractAttachmentForViewing(*attachments[0]);
  // The copy has to exist at first, otherwise its absence at the end would prove nothing.
  CHECK(!copy.isEmpty() && QFileInfo(copy).isFile());
  // Focus staying on the note keeps its copy.
  tree->SetFocusedNode(tree->GetFocusedNode());
  QApplication::processEvents();
  outcome.copyKeptWhileFocused = QFileInfo(copy).isFile();
  tree->SetFocusedNode(nullptr);
  // Pending events run before the look at the disk, so work queued by the focus change is
  // included.
  QApplication::processEvents();
  outcome.copyGoneAfterFocusLeft = !QFileInfo(copy).exists();
  outcome.failure.clear();
}

int RunFocusScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  FocusOutcome outcome;
  const int result = RunRealProgram([&] { RunFocusChecks(outcome, folder.path()); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.copyKeptWhileFocused);
    EXPECT_TRUE(outcome.copyGoneAfterFocusLeft);
  });
}

TEST(ViewFrameFocusProgramTest, AnAttachmentsViewingCopyGoesWhenTheFocusLeavesItsNote) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunFocusScenario()), ::testing::ExitedWithCode(0), "");
}

// A frame built ahead for the window through the program's parts stays hidden without a view,
// and the next notebook's view takes it.
struct AheadOutcome {
  QString failure = QStringLiteral("not run");
  bool builtHidden = false;
  bool taken = false;
};

// The notebook file is made first but opened only after the frame has been built, so at that time
// there is no view from this file to take it.
void RunAheadChecks(AheadOutcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Ahead.knb"));
  MakeTasksNotebook(file, QStringLiteral("Alpha"));
  TMain* window = StartFirstMainWindow();
  CHECK(window != nullptr && GetSharedMainCore() != nullptr);
  QApplication::setActiveWindow(window);
  GetSharedMainCore()->PrepareViewFrame(&window->Core());
  // The frame class has no meta-object of its own, so findChildren would match every widget.
  std::vector<TViewFrame*> built;
  for (QWidget* child : window->findChildren<QWidget*>())
    if (auto* frame = dynamic_cast<TViewFrame*>(child)) built.push_back(frame);
  // Exactly one frame shows that the preparation built it and that no other frame exists which the
  // view could take instead.
  CHECK(built.size() == 1);
  // QPointer turns null if the frame is destroyed, so a frame that was deleted and replaced is
  // caught below and not compared through a stale address.
  const QPointer<TViewFrame> ahead = built.front();
  QApplication::processEvents();
  // isHidden() asks about the frame itself. A frame that is merely invisible because its parent is
  // not shown would not count as hidden.
  outcome.builtHidden = !ahead->HasView() && ahead->isHidden();
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  QApplication::processEvents();
  View* view = window->As<MainWindowRole>().GetWindow()->GetActiveView();
  CHECK(view != nullptr && !ahead.isNull());
  // Compares identity: an equal but newly built frame would not pass.
  outcome.taken = dynamic_cast<TViewFrame*>(view->GetFrameCore()) == ahead.data();
  outcome.failure.clear();
}

int RunAheadScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  AheadOutcome outcome;
  const int result = RunRealProgram([&outcome] { RunAheadChecks(outcome); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.builtHidden);
    EXPECT_TRUE(outcome.taken);
  });
}

// Each scenario in this file has its own child process, so this one starts without frames or
// windows left by another.
TEST(ViewFrameAheadProgramTest, AFrameBuiltAheadForTheWindowIsTakenByTheNextView) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunAheadScenario()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace view_frame_program_test
}  // namespace Kestrin
