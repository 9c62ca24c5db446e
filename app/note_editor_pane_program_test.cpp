// The note editor pane through the program's real start: a notebook made through the library,
// its section's view activated in the first main window, and the notes selected in the view's
// outline load into the frame's editor page; typed text reaches the notebook, also when the
// window is left or goes to the tray before the page reported it. The run happens in a process
// of its own, as the engine starts once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <vector>

#include "api/core_values.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/section_group.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "editor/editor_bridge.h"
#include "editor/note_editor_pane_presenter.h"
#include "editor/note_editor_pane_view.h"
#include "forms/view_frame.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "mainwindow/main_window.h"
#include "mainwindow/private_events.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "program_registration.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "settings/options.h"
#include "startup/browser_test_support.h"
#include "startup/engine_set_up.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace note_editor_pane_program_test {

constexpr char kFirstText[] = "Grüße aus Zürich — 東京";
constexpr char kSecondText[] = "Zweite Notiz ☃";

struct Outcome {
  bool frameBuilt = false;
  QStringList firstQueryKeys;
  QString firstNoteId;
  QString firstStreamId;
  QString firstText;
  bool loadedOnce = false;
  bool sameAddressForSecond = false;
  QString secondText;
  QString storedSecond;
  qint64 killedWaitMs = -1;
  bool loadedAfterKill = true;
};

QString PageText(QWebEnginePage& page) {
  return RunScript(page, QStringLiteral(
                             "window.editor && editor.isReady() ? editor.root_().textContent : ''"))
      .toString();
}

// Types the text as keys at the end of the page's note, as a user would.
void TypeAtTheEnd(QWebEngineView& browser, QWebEnginePage& page, const QString& text) {
  RunScript(page, QStringLiteral("editor.moveCaretToEnd(); editor.editor_.focus();"));
  browser.setFocus();
  TypeText(browser, text);
}

void ShowNotes(Outcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Pane.knb"));
  if (!OpenOrCreateNotebookFile(file, true, QString())) return;
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  if (session == nullptr) return;
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  KestrinCore::Section* section =
      CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Notizen"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
  const NoteFacade first(outline->AddTopLevelNote(), &manager);
  first.SetTitle(QStringLiteral("Erste"));
  first.SetContentUtf8(QByteArray("<p>") + kFirstText + "</p>");
  const NoteFacade second(outline->AddTopLevelNote(), &manager);
  second.SetTitle(QStringLiteral("Zweite"));
  second.SetContentUtf8(QByteArray("<p>") + kSecondText + "</p>");
  manager.Flush();

  auto* main = MainWindowOf(GetMainFormCollection()->GetAll()[0].Get());
  Window* window = main != nullptr ? main->As<MainWindowRole>().GetWindow() : nullptr;
  View* view = window != nullptr ? window->FindSectionView(session, section->GetId()) : nullptr;
  if (view == nullptr) return;
  window->ActivateView(view);
  auto* frame = dynamic_cast<TViewFrame*>(view->GetFrameCore());
  outcome.frameBuilt = frame != nullptr && frame->GetNoteEditorPresenter() != nullptr;
  if (!outcome.frameBuilt) return;
  auto* browser = frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"));
  QWebEnginePage& page = *browser->page();

  // The first note: a new start page at an address that names it.
  view->GetActiveNoteList()->SelectNote(first.GetNote()->GetId());
  frame->ScheduleShowNoteText(0);
  WaitFor([&] { return PageText(page) == QString::fromUtf8(kFirstText); }, 30000);
  const QUrl firstUrl = page.url();
  for (const auto& item : QUrlQuery(firstUrl).queryItems(QUrl::FullyDecoded)) {
    outcome.firstQueryKeys << item.first;
    if (item.first == QLatin1String("note-id")) outcome.firstNoteId = item.second;
    if (item.first == QLatin1String("initial-content-stream-id"))
      outcome.firstStreamId = item.second;
  }
  outcome.firstText = PageText(page);
  outcome.loadedOnce =
      WaitFor([&] { return frame->GetNoteEditorPresenter()->IsPageLoadedOnce(); }, 10000);

  // The second note goes through the loader in the same page.
  view->GetActiveNoteList()->SelectNote(second.GetNote()->GetId());
  frame->ScheduleShowNoteText(0);
  WaitFor([&] { return PageText(page) == QString::fromUtf8(kSecondText); }, 15000);
  outcome.secondText = PageText(page);
  outcome.sameAddressForSecond = page.url() == firstUrl;

  // Typed keys come back as "/update", which the frame stores.
  TypeAtTheEnd(*browser, page, QStringLiteral("é€"));
  const QByteArray typed = QByteArray("<p>") + kSecondText + "é€</p>";
  frame->SaveNote();
  WaitFor(
      [&] {
        return NoteFacade::FromNoteId(manager, second.GetNote()->GetId()).GetContentUtf8() == typed;
      },
      15000);
  outcome.storedSecond = QString::fromUtf8(
      NoteFacade::FromNoteId(manager, second.GetNote()->GetId()).GetContentUtf8());

  // A page that never answers a save, whose render process then ends: the wait ends with it.
  if (EditorBridge* bridge = FindEditorBridge(&page)) bridge->SetRequestReceiver(nullptr);
  QTimer::singleShot(300, &page, [&page] { page.load(QUrl(QStringLiteral("chrome://kill"))); });
  QElapsedTimer waited;
  waited.start();
  RunScript(page, QStringLiteral("editor.setModified(true);"));
  frame->GetNoteEditorPresenter()->SaveAndWait();
  outcome.killedWaitMs = waited.elapsed();
  outcome.loadedAfterKill = frame->GetNoteEditorPaneView()->IsLoaded();
  GetOpenCoreSessions()->Close(session->GetId());
}

// The program's start in a fresh home with the given options, past the first-run wizard; the
// run's result.
int StartProgram(const QByteArray& options, const std::function<void()>& run) {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path(), options)) return 2;
  return RunRealProgram([&run] {
    ProgramSharedMain()->FormCreate();
    run();
  });
}

int RunPaneScenario() {
  Outcome outcome;
  const int result = StartProgram("{\"ShowWelcome\": false}", [&outcome] { ShowNotes(outcome); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(outcome.frameBuilt);
    EXPECT_EQ(outcome.firstQueryKeys,
              QStringList({QStringLiteral("session-id"), QStringLiteral("note-id"),
                           QStringLiteral("initial-content-stream-id"), QStringLiteral("random")}));
    EXPECT_EQ(outcome.firstStreamId.section(u'/', 0, 0), outcome.firstNoteId);
    EXPECT_EQ(outcome.firstText, QString::fromUtf8(kFirstText));
    EXPECT_TRUE(outcome.loadedOnce);
    EXPECT_EQ(outcome.secondText, QString::fromUtf8(kSecondText));
    EXPECT_TRUE(outcome.sameAddressForSecond);
    EXPECT_EQ(outcome.storedSecond,
              QStringLiteral("<p>") + QString::fromUtf8(kSecondText) + QStringLiteral("é€</p>"));
    EXPECT_GE(outcome.killedWaitMs, 0);
    EXPECT_LT(outcome.killedWaitMs, kNoteEditWaitMs);
    EXPECT_FALSE(outcome.loadedAfterKill);
  });
}

TEST(NoteEditorPaneProgramTest, SelectedNotesLoadIntoTheEditorPageAndTypedTextIsStored) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunPaneScenario()), ::testing::ExitedWithCode(0), "");
}

// The engine's pages follow the theme of the stored settings from the start.
int RunDarkThemeScenario() {
  QVariant dark;
  const int result =
      StartProgram("{\"ShowWelcome\": false, \"UiThemeModeNew\": \"DarkMode\"}", [&dark] {
        QWebEngineView browser;
        QWebEnginePage page(GetBrowserProfile());
        browser.setPage(&page);
        LoadPage(page, [&page] { page.setHtml(QStringLiteral("<p>x</p>")); });
        dark =
            RunScript(page, QStringLiteral("matchMedia('(prefers-color-scheme: dark)').matches"));
        browser.setPage(nullptr);
      });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(dark.toBool());
  });
}

TEST(NoteEditorPaneProgramTest, PagesPreferTheDarkSchemeWhenTheSettingsChooseTheDarkTheme) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunDarkThemeScenario()), ::testing::ExitedWithCode(0), "");
}

// Frames after the first take the editor page made ahead for their notebook: their note loads
// through the loader script, and the page then reports, stores and renews for its own frame.
// A page made with other start values is loaded afresh. The frame the notebook opened with takes
// the page started with the program.
struct MadeAheadOutcome {
  QString failure = QStringLiteral("did not run");
  // Per further frame: made ahead (its address), its note shown, connected.
  std::vector<bool> madeAhead;
  std::vector<bool> shown;
  std::vector<bool> connected;
  QString storedTyped;
  QString firstAfterTyping;
  bool firstStillWorks = false;
  // The third frame was shown while the page made ahead still loaded.
  bool thirdTakenLoading = false;
  // A page was started before any frame, and the first frame took it.
  bool pageBeforeAnyFrame = false;
  QString openedFramesAddress;
};

#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

void RunMadeAheadChecks(MadeAheadOutcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Ahead.knb"));
  outcome.pageBeforeAnyFrame = WaitFor([] { return IsNextEditorPageReady(); }, 30000);
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(session != nullptr);
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  std::vector<KestrinCore::Note*> notes;
  std::vector<KestrinCore::Section*> sections;
  for (int i = 0; i < 4; ++i) {
    KestrinCore::Section* section =
        CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("S%1").arg(i),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    const NoteFacade note(manager.GetOutline(section->GetId())->AddTopLevelNote(), &manager);
    note.SetTitle(QStringLiteral("N%1").arg(i));
    note.SetContentUtf8(QStringLiteral("<p>Text %1</p>").arg(i).toUtf8());
    sections.push_back(section);
    notes.push_back(note.GetNote());
  }
  manager.Flush();
  auto* main = MainWindowOf(GetMainFormCollection()->GetAll()[0].Get());
  CHECK(main != nullptr);
  Window* window = main->As<MainWindowRole>().GetWindow();
  auto* opened = window->GetActiveView() != nullptr
                     ? dynamic_cast<TViewFrame*>(window->GetActiveView()->GetFrameCore())
                     : nullptr;
  CHECK(opened != nullptr);
  outcome.openedFramesAddress = opened->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"))
                                    ->page()
                                    ->requestedUrl()
                                    .toString();
  auto show = [&](int i) -> TViewFrame* {
    View* view = window->FindSectionView(session, sections[i]->GetId());
    if (view == nullptr) return nullptr;
    window->ActivateView(view);
    auto* frame = dynamic_cast<TViewFrame*>(view->GetFrameCore());
    if (frame == nullptr) return nullptr;
    view->GetActiveNoteList()->SelectNote(notes[i]->GetId());
    frame->ScheduleShowNoteText(0);
    return frame;
  };
  auto page = [](TViewFrame* frame) -> QWebEnginePage& {
    return *frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"))->page();
  };
  auto record = [&](TViewFrame* frame, int i) {
    QWebEnginePage& shown = page(frame);
    outcome.madeAhead.push_back(
        shown.requestedUrl().toString().contains(QStringLiteral("made-ahead=1")));
    outcome.shown.push_back(
        WaitFor([&] { return PageText(shown) == QStringLiteral("Text %1").arg(i); }, 30000));
    outcome.connected.push_back(
        WaitFor([&] { return frame->GetNoteEditorPaneView()->IsLoaded(); }, 10000));
  };

  TViewFrame* first = show(0);
  CHECK(first != nullptr);
  CHECK(WaitFor([&] { return PageText(page(first)) == QStringLiteral("Text 0"); }, 30000));
  CHECK(WaitFor([] { return IsNextEditorPageReady(); }, 30000));

  // Taken once loaded.
  TViewFrame* second = show(1);
  CHECK(second != nullptr);
  record(second, 1);

  // Taken as soon as it is there, while its scripts still load: what the frame sends waits for
  // them. Checked at every turn of the loop, not once a slice: a loaded machine can finish the page
  // within one slice of WaitFor.
  QElapsedTimer madeWithin;
  madeWithin.start();
  while (!HasNextEditorPage() && madeWithin.elapsed() < 30000)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  CHECK(HasNextEditorPage());
  outcome.thirdTakenLoading = !IsNextEditorPageReady();
  TViewFrame* third = show(2);
  CHECK(third != nullptr);
  record(third, 2);

  // Made with another tab width than the options have now.
  CHECK(WaitFor([] { return IsNextEditorPageReady(); }, 30000));
  GetOptions()->SetEditorTabWidth(GetOptions()->GetEditorTabWidth() + 3);
  TViewFrame* fourth = show(3);
  CHECK(fourth != nullptr);
  QWebEnginePage& fourthPage = page(fourth);
  WaitFor(
      [&] {
        return !fourthPage.requestedUrl().toString().contains(QStringLiteral("made-ahead=1"));
      },
      10000);
  record(fourth, 3);

  // Typed text in the page made ahead reaches its own frame's note only.
  window->ActivateView(window->FindSectionView(session, sections[1]->GetId()));
  QWebEngineView* browser = second->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"));
  TypeAtTheEnd(*browser, page(second), QStringLiteral("!?"));
  second->SaveNote();
  const auto content = [&](int i) {
    return QString::fromUtf8(NoteFacade::FromNoteId(manager, notes[i]->GetId()).GetContentUtf8());
  };
  WaitFor([&] { return content(1) == QStringLiteral("<p>Text 1!?</p>"); }, 15000);
  outcome.storedTyped = content(1);
  outcome.firstAfterTyping = content(0);

  // The first frame's page is its own still.
  window->ActivateView(window->FindSectionView(session, sections[0]->GetId()));
  outcome.firstStillWorks =
      WaitFor([&] { return PageText(page(first)) == QStringLiteral("Text 0"); }, 10000);
  GetOpenCoreSessions()->Close(session->GetId());
  outcome.failure.clear();
}

int RunMadeAheadScenario() {
  MadeAheadOutcome outcome;
  const int result =
      StartProgram("{\"ShowWelcome\": false}", [&outcome] { RunMadeAheadChecks(outcome); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_EQ(outcome.madeAhead, std::vector<bool>({true, true, false}));
    EXPECT_EQ(outcome.shown, std::vector<bool>({true, true, true}));
    EXPECT_EQ(outcome.connected, std::vector<bool>({true, true, true}));
    EXPECT_EQ(outcome.storedTyped, QStringLiteral("<p>Text 1!?</p>"));
    EXPECT_EQ(outcome.firstAfterTyping, QStringLiteral("<p>Text 0</p>"));
    EXPECT_TRUE(outcome.firstStillWorks);
    // On a busy machine the page can finish loading within the turn of the loop that made it;
    // it is then taken loaded, as the second frame took its page, and the checks above hold.
    if (!outcome.thirdTakenLoading)
      std::fprintf(stderr, "The page made ahead was loaded before the third frame took it.\n");
    EXPECT_TRUE(outcome.pageBeforeAnyFrame);
    EXPECT_TRUE(outcome.openedFramesAddress.startsWith(
        QStringLiteral("kestrin://app/?made-ahead=1&initial-content-stream-id=without-session/")))
        << outcome.openedFramesAddress.toStdString();
  });
}

TEST(NoteEditorPaneProgramTest, FurtherFramesTakeThePageMadeAheadAndUseItAsTheirOwn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunMadeAheadScenario()), ::testing::ExitedWithCode(0), "");
}

// The frame the notebook opens with takes the page started with the program as it is, before
// any notebook was open: the page gets the frame's session and start values, then shows, styles
// and stores the note like a page started for it. Its session is given once.
struct FirstFrameOutcome {
  QString failure = QStringLiteral("did not run");
  bool startedWithoutSession = false;
  QString takenAddress;
  QString shownText;
  QString addressSession;
  bool contentSheetOfSession = false;
  bool textStylesRegistered = false;
  QString stored;
  QString sessionAfterSecondCall;
  QString expectedSession;
};

void RunFirstFrameChecks(FirstFrameOutcome& outcome, const QString& file) {
  outcome.startedWithoutSession = HasNextEditorPage();
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(session != nullptr);
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  auto* main = MainWindowOf(GetMainFormCollection()->GetAll()[0].Get());
  CHECK(main != nullptr);
  View* view = main->As<MainWindowRole>().GetWindow()->GetActiveView();
  auto* frame = view != nullptr ? dynamic_cast<TViewFrame*>(view->GetFrameCore()) : nullptr;
  CHECK(frame != nullptr);
  outcome.expectedSession = QString::number(static_cast<qulonglong>(view->GetCoreSessionId()));
  QWebEngineView* browser = frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"));
  QWebEnginePage& page = *browser->page();
  outcome.takenAddress = page.requestedUrl().toString();
  const NoteFacade note = FindNoteTitled(manager, QStringLiteral("First"));
  CHECK(note.GetNote() != nullptr);
  note.SetContentUtf8(QByteArrayLiteral("<p>Text</p>"));
  view->GetActiveNoteList()->SelectNote(note.GetNote()->GetId());
  frame->ScheduleShowNoteText(0);
  WaitFor([&] { return PageText(page) == QStringLiteral("Text"); }, 30000);
  outcome.shownText = PageText(page);
  outcome.addressSession = QUrlQuery(page.url()).queryItemValue(QStringLiteral("session-id"));
  const QString sheet =
      QStringLiteral("Vendor/tinymce/skins/ui/oxide/content.min.css?session-id=") +
      outcome.expectedSession;
  outcome.contentSheetOfSession =
      RunScript(page, QStringLiteral("!!document.querySelector('link[href=\"%1\"]')").arg(sheet))
          .toBool();
  outcome.textStylesRegistered =
      RunScript(page, QStringLiteral(
                          "(function () { var names = Object.keys(editor.options_.editorFormats);"
                          " return names.length > 0 && names.every(function (name) {"
                          " return editor.editor_.formatter.has(name); }); })()"))
          .toBool();

  TypeAtTheEnd(*browser, page, QStringLiteral("!?"));
  frame->SaveNote();
  const auto content = [&] {
    return QString::fromUtf8(
        NoteFacade::FromNoteId(manager, note.GetNote()->GetId()).GetContentUtf8());
  };
  WaitFor([&] { return content() == QStringLiteral("<p>Text!?</p>"); }, 15000);
  outcome.stored = content();

  RunScript(page, QStringLiteral("editor.setSession('4242', 'prism.css', {}, {});"));
  outcome.sessionAfterSecondCall =
      RunScript(page, QStringLiteral("new URLSearchParams(location.search).get('session-id')"))
          .toString();
  GetOpenCoreSessions()->Close(session->GetId());
  outcome.failure.clear();
}

int RunFirstFrameScenario() {
  FirstFrameOutcome outcome;
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path(), "{\"ShowWelcome\": false}")) return 2;
  const QString file = QDir(folder.path()).filePath(QStringLiteral("First.knb"));
  MakeTasksNotebook(file, QStringLiteral("First"));
  const int result = RunRealProgram([&] {
    ProgramSharedMain()->FormCreate();
    RunFirstFrameChecks(outcome, file);
  });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.startedWithoutSession);
    EXPECT_TRUE(outcome.takenAddress.startsWith(
        QStringLiteral("kestrin://app/?made-ahead=1&initial-content-stream-id=without-session/")))
        << outcome.takenAddress.toStdString();
    EXPECT_EQ(outcome.shownText, QStringLiteral("Text"));
    EXPECT_EQ(outcome.addressSession, outcome.expectedSession);
    EXPECT_TRUE(outcome.contentSheetOfSession);
    EXPECT_TRUE(outcome.textStylesRegistered);
    EXPECT_EQ(outcome.stored, QStringLiteral("<p>Text!?</p>"));
    EXPECT_EQ(outcome.sessionAfterSecondCall, outcome.expectedSession);
  });
}

TEST(NoteEditorPaneProgramTest,
     TheFirstFrameTakesThePageStartedWithoutANotebookAndGivesItItsSession) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunFirstFrameScenario()), ::testing::ExitedWithCode(0), "");
}

struct LeftOutcome {
  bool shown = false;
  int asksBeforeLeaving = -1;
  int asksAfterLeaving = -1;
  QString storedAfterTray;
};

int SaveRequests(QWebEnginePage& page) {
  return RunScript(page, QStringLiteral("window.saveRequests || 0")).toInt();
}

void LeaveTheWindow(LeftOutcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Left.knb"));
  if (!OpenOrCreateNotebookFile(file, true, QString())) return;
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  if (session == nullptr) return;
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  KestrinCore::Section* section =
      CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  const NoteFacade note(manager.GetOutline(section->GetId())->AddTopLevelNote(), &manager);
  note.SetTitle(QStringLiteral("Note"));
  note.SetContentUtf8("<p>Before</p>");
  manager.Flush();
  const AutoUuid noteId(note.GetNote()->GetId());

  auto* main = MainWindowOf(GetMainFormCollection()->GetAll()[0].Get());
  View* view = main != nullptr ? main->As<MainWindowRole>().GetWindow()->FindSectionView(
                                     session, section->GetId())
                               : nullptr;
  if (view == nullptr) return;
  main->As<MainWindowRole>().GetWindow()->ActivateView(view);
  auto* frame = dynamic_cast<TViewFrame*>(view->GetFrameCore());
  if (frame == nullptr) return;
  QWebEnginePage& page = *frame->findChild<QWebEngineView*>(QStringLiteral("NoteEditor"))->page();
  view->GetActiveNoteList()->SelectNote(noteId.Get());
  frame->ScheduleShowNoteText(0);
  outcome.shown = WaitFor([&] { return PageText(page) == QStringLiteral("Before"); }, 30000);
  if (!outcome.shown) return;

  // The page counts the program's requests for its text.
  RunScript(page, QStringLiteral("(function (ask) { editor.saveAndPing = function () {"
                                 " window.saveRequests = (window.saveRequests || 0) + 1;"
                                 " return ask.apply(this, arguments); }; })(editor.saveAndPing);"));
  WaitFor([] { return false; }, 500);
  outcome.asksBeforeLeaving = SaveRequests(page);
  // Another window becomes active: the page is asked for its text, without waiting.
  QEvent deactivate(QEvent::WindowDeactivate);
  QCoreApplication::sendEvent(main, &deactivate);
  WaitFor([&] { return SaveRequests(page) > outcome.asksBeforeLeaving; }, 10000);
  outcome.asksAfterLeaving = SaveRequests(page);

  // Gone to the tray: the text is stored before the hiding ends, sooner than the page's own
  // report of a change would come.
  RunScript(page,
            QStringLiteral(
                "editor.root_().firstChild.textContent = 'Tray'; editor.editor_.setDirty(true);"));
  QCoreApplication::postEvent(main, new PrivateMessageEvent(HiddenToTrayEvent, 0));
  QCoreApplication::sendPostedEvents(main, PrivateEventType(HiddenToTrayEvent));
  outcome.storedAfterTray =
      QString::fromUtf8(NoteFacade::FromNoteId(manager, noteId.Get()).GetContentUtf8());
  GetOpenCoreSessions()->Close(session->GetId());
}

int RunLeftScenario() {
  LeftOutcome outcome;
  const int result =
      StartProgram("{\"ShowWelcome\": false}", [&outcome] { LeaveTheWindow(outcome); });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(outcome.shown);
    EXPECT_EQ(outcome.asksBeforeLeaving, 0);
    EXPECT_EQ(outcome.asksAfterLeaving, 1);
    EXPECT_EQ(outcome.storedAfterTray, QStringLiteral("<p>Tray</p>"));
  });
}

TEST(NoteEditorPaneProgramTest, LeavingTheWindowOrHidingItToTheTrayStoresThePagesText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunLeftScenario()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace note_editor_pane_program_test
}  // namespace Kestrin
