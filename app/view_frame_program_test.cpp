// The view frame through the program's real start on a real notebook: the web commands reach
// the frame's web preview while it has the focus, and drops that the editor page reports are
// stored in the note.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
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
#include "bridge/core_strings.h"
#include "commands/notebook_open.h"
#include "editor/note_editor_pane_presenter.h"
#include "forms/view_frame.h"
#include "forms/view_frame_placement.h"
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
namespace {

#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

// The first window with the "Tasks" view of a new notebook holding the note "Alpha".
struct Scene {
  TMain* window = nullptr;
  CoreSession* session = nullptr;
  View* view = nullptr;
  TViewFrame* frame = nullptr;

  bool Open(const QString& name) {
    const QString file = QDir::current().filePath(name);
    MakeTasksNotebook(file, QStringLiteral("Alpha"));
    window = StartFirstMainWindow();
    if (window == nullptr || !OpenOrCreateNotebookFile(file, true, QString())) return false;
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    session = GetOpenCoreSessions()->FindByFileName(file);
    view = window->GetWindow()->GetActiveView();
    frame = view != nullptr ? dynamic_cast<TViewFrame*>(view->GetFrameCore()) : nullptr;
    return session != nullptr && frame != nullptr;
  }
};

// A page on 127.0.0.1 that loads until the test lets it finish.
class SlowPageServer {
 public:
  bool Listen() {
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          if (!socket->readAll().contains("\r\n\r\n")) return;
          socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
                        "<html><body><p id='p'>Served slowly</p>");
          socket->flush();
          open_ << socket;
        });
      }
    });
    return server_.listen(QHostAddress::LocalHost);
  }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/slow").arg(server_.serverPort()); }
  bool HasOpenRequest() const { return !open_.isEmpty(); }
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
  QList<QPointer<QTcpSocket>> open_;
};

struct WebOutcome {
  QString failure = QStringLiteral("did not run");
  bool routedOnlyWithFocus = false;
  bool stopWhileLoading = false;
  bool stopAfterLoad = true;
  bool stoppedThroughTheView = false;
  bool separateProfile = false;
};

void RunWebChecks(WebOutcome& outcome) {
  Scene scene;
  CHECK(scene.Open(QStringLiteral("Web.knb")));
  SlowPageServer server;
  CHECK(server.Listen());
  CommandArgs none;
  CHECK(!scene.view->GetState("Web.Stop", &none).GetEnabled());

  ResetAndShowInWebBrowser(*scene.frame, *scene.frame, server.Url());
  QWebEngineView* browser = scene.frame->GetWebBrowser();
  CHECK(browser != nullptr);
  outcome.separateProfile = browser->page()->profile() != GetBrowserProfile() &&
                            browser->page()->profile() != QWebEngineProfile::defaultProfile();
  CHECK(WaitFor([&] { return server.HasOpenRequest(); }, 20000));
  // The commands are the preview's only while it has the focus.
  scene.frame->FocusNoteEditor();
  QApplication::processEvents();
  const bool beforeFocus = scene.frame->GetFocusedWebPreview() == nullptr;
  browser->setFocus();
  CHECK(WaitFor([&] { return scene.frame->GetFocusedWebPreview() != nullptr; }, 5000));
  outcome.routedOnlyWithFocus = beforeFocus;
  outcome.stopWhileLoading = scene.view->GetState("Web.Stop", &none).GetEnabled();
  server.Finish();
  CHECK(WaitFor([&] { return !scene.view->GetState("Web.Stop", &none).GetEnabled(); }, 20000));
  outcome.stopAfterLoad = scene.view->GetState("Web.Stop", &none).GetEnabled();

  ResetAndShowInWebBrowser(*scene.frame, *scene.frame, server.Url() + QStringLiteral("?again"));
  CHECK(WaitFor([&] { return server.HasOpenRequest(); }, 20000));
  CHECK(WaitFor([&] { return scene.view->GetState("Web.Stop", &none).GetEnabled(); }, 5000));
  CHECK(scene.view->Execute("Web.Stop", &none));
  outcome.stoppedThroughTheView =
      WaitFor([&] { return !scene.view->GetState("Web.Stop", &none).GetEnabled(); }, 10000);
  server.Finish();
  outcome.failure.clear();
}

// The program asks for the web panel's profile to go before it closes its windows; the engine
// warns when a profile goes before its pages.
QStringList* warnings = nullptr;
void RecordWarning(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (warnings != nullptr) warnings->append(text);
}

int RunWebScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  WebOutcome outcome;
  QStringList recorded;
  warnings = &recorded;
  const QtMessageHandler previous = qInstallMessageHandler(RecordWarning);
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
    for (const QString& text : recorded)
      EXPECT_FALSE(text.contains(QStringLiteral("Release of profile requested"))) << text.toStdString();
  });
}

TEST(ViewFrameWebPreviewProgramTest, WebCommandsReachTheFocusedPreviewAndItsProfileOutlivesIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunWebScenario()), ::testing::ExitedWithCode(0), "");
}

struct DropOutcome {
  QString failure = QStringLiteral("did not run");
  QString droppedContent;
  std::vector<QString> newSteps;
  QString linkedContent;
};

QString PageContent(QWebEnginePage& page) {
  return RunScript(page, QStringLiteral("window.editor && editor.isReady() ? editor.editor_.getContent() : ''"))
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

void RunDropChecks(DropOutcome& outcome, const QString& droppedFile) {
  Scene scene;
  CHECK(scene.Open(QStringLiteral("Drops.knb")));
  KestrinCore::EntityManager& manager = *scene.session->GetEntityManager();
  NoteList* list = scene.view->GetActiveNoteList();
  CHECK(list != nullptr);
  list->SelectNoteByTitle(QStringLiteral("Alpha"));
  const AutoUuid noteId(list->GetSelectedNoteId());
  CHECK(NoteFacade::FromNoteId(manager, noteId.Get()).GetNote() != nullptr);
  auto* browser = scene.frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"));
  CHECK(browser != nullptr);
  QWebEnginePage& page = *browser->page();
  scene.frame->ScheduleShowNoteText(0);
  CHECK(WaitFor([&] { return RunScript(page, "!!(window.editor && editor.isReady())").toBool(); }, 30000));
  CHECK(WaitFor([&] { return scene.frame->GetNoteEditorPresenter()->IsPageLoadedOnce(); }, 10000));
  const size_t stepsBefore = UndoSteps(manager).size();

  // 2078: the page hands over a drop of web content.
  RunScript(page, QStringLiteral("editor.moveCaretToEnd();"
                                 "KESTRIN.post('http://command/drag-to-editor', '<p><b>Dropped</b></p>');"));
  CHECK(WaitFor([&] {
    return NoteFacade::FromNoteId(manager, noteId.Get()).GetContentUtf8().contains("Dropped");
  }, 20000));
  outcome.droppedContent = QString::fromUtf8(NoteFacade::FromNoteId(manager, noteId.Get()).GetContentUtf8());
  const std::vector<QString> steps = UndoSteps(manager);
  outcome.newSteps.assign(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() - stepsBefore));

  // 2079: files dragged onto the page become links in the note.
  auto data = std::make_unique<QMimeData>();
  data->setUrls({QUrl::fromLocalFile(droppedFile)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(browser, &enter);
  RunScript(page, QStringLiteral("editor.moveCaretToEnd(); KESTRIN.post('http://command/drag-files-to-editor', '');"));
  const QString name = QFileInfo(droppedFile).fileName();
  WaitFor([&] { return PageContent(page).contains(name); }, 20000);
  outcome.linkedContent = PageContent(page);
  outcome.failure.clear();
}

int RunDropScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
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
    EXPECT_TRUE(outcome.droppedContent.contains(QStringLiteral("<b>Dropped</b>")) ||
                outcome.droppedContent.contains(QStringLiteral("<strong>Dropped</strong>")))
        << outcome.droppedContent.toStdString();
    EXPECT_EQ(outcome.newSteps, std::vector<QString>{QStringLiteral("Pseudo.DragToApp")});
    EXPECT_TRUE(outcome.linkedContent.contains(QStringLiteral("dropped-report.txt")))
        << outcome.linkedContent.toStdString();
  });
}

TEST(ViewFrameDropProgramTest, ADropIsOneUndoStepAndDroppedFilesBecomeLinks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunDropScenario()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
