/*
 * Drives the application's dialogs and commands through the code the program itself calls, with a
 * prepared answer waiting for the next dialog to open. The fixture builds an application object,
 * options, sessions and a command bucket around a test core, and a launcher that records addresses
 * instead of opening them. Answers must be armed before the call that opens the dialog, because
 * that call returns only when the dialog has closed. The lost-notebook test scripts the connection
 * and counts what reaches the windows. Two tests that need a special desktop environment are
 * disabled by name and run only on request.
 */
#include "commands/application_options.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/test_commands.h"
#include "commands/application_commands.h"
#include "commands/application_theme.h"
#include "commands/command_routing.h"
#include "commands/dialog_test_support.h"
#include "commands/main_form_collection.h"
#include "commands/page_setup_dialogs.h"
#include "commands/shared_main_core_test_support.h"
#include "commands/test_main_core.h"
#include "commands/test_views.h"
#include "commands/welcome_dialog.h"
#include "platform/desktop_launcher.h"
#include "platform/test_application.h"
#include "sessions/sessions_registration.h"
#include "sessions/stub_entity_manager.h"
#include "settings/options.h"
#include "settings/settings_test_fixture.h"
#include "startup/app_impl.h"
#include "widgets/fake_desktop_portal.h"
#include "widgets/skin.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// Stands between the commands and the desktop: addresses are kept in the order they were opened,
// and the other two calls simply agree.
class RecordingLauncher : public DesktopLauncher {
 public:
  bool OpenUrl(const QUrl& url) override {
    // Kept fully encoded, so the tests can compare percent escapes such as %20 as they would leave
    // the program.
    opened << url.toString(QUrl::FullyEncoded);
    return true;
  }
  bool OpenWith(const QString&) override { return true; }
  bool Confirm(const QString&) override { return true; }
  QStringList opened;
};

class ApplicationOptionsTest : public SettingsTest {
 protected:
  // The global application pointer is set before options and sessions are created, and the
  // commands are registered before the test core is given their bucket.
  void SetUp() override {
    EnsureTestApplication();
    SettingsTest::SetUp();
    app_ = std::make_unique<AppImpl>();
    theApp = app_.get();
    CreateOptions();
    StartSessions();
    ApplicationCommandParts parts;
    parts.launcher = &launcher_;
    RegisterApplicationCommands(bucket_, parts);
    application_.bucket = &bucket_;
  }
  // Sessions stop while options and application still exist. The global pointer is cleared before
  // the object goes, so it does not dangle between tests.
  void TearDown() override {
    StopSessions();
    DestroyOptions();
    theApp = nullptr;
    app_.reset();
  }
  // A stand-in for a command the test watches.
  TestCommand* Replace(CommandBucket& bucket, const std::string& id) {
    // The bucket owns the command. The returned pointer serves for reading the run count and is
    // valid only as long as that bucket keeps the command.
    auto command = std::make_unique<TestCommand>();
    TestCommand* kept = command.get();
    bucket.Add(id, std::move(command));
    return kept;
  }

  std::unique_ptr<AppImpl> app_;
  CommandBucket bucket_;
  TestSharedMainCore application_;
  RecordingLauncher launcher_;
};

// No session is open here, which is the case in which the wizard presets the blank notebook.
TEST_F(ApplicationOptionsTest, TheWelcomeWithoutANotebookPresetsABlankNotebookAndStoresItsBox) {
  Options* options = GetOptions();
  options->showWelcome = true;
  AnswerNextDialog<TWelcomeDialog>([](TWelcomeDialog& dialog) {
    EXPECT_TRUE(dialog.BlankRadio->isChecked());
    EXPECT_TRUE(dialog.ShowNextTimeEdit->isChecked());
    dialog.ShowNextTimeEdit->setChecked(false);
    dialog.reject();  // the close box
  });
  EXPECT_FALSE(ShowWelcomeDialog());
  // The unchecked box is stored although the wizard was closed with false as the answer.
  EXPECT_FALSE(options->showWelcome);
}

TEST_F(ApplicationOptionsTest, TheWelcomesLastPageRunsTheCommandPicked) {
  CommandBucket bucket;
  TestCommand* help = Replace(bucket, "Application.Help");
  TestCommand* newNotebook = Replace(bucket, "Application.NewNotebook");
  // Commands are now looked up in the local bucket, which holds only the two watched commands.
  application_.bucket = &bucket;
  struct Case {
    int result;
    int helps, newNotebooks;
  };
  // The counters run on through the loop, so the expected numbers are totals: after the second
  // case help still stands at 1 from the first, and the third case adds nothing to either.
  for (const Case& c : {Case{kWelcomeLearnMore, 1, 0}, Case{kWelcomeNewNotebook, 1, 1},
                        Case{kWelcomeContinue, 1, 1}}) {
    AnswerNextDialog<TWelcomeDialog>([c](TWelcomeDialog& dialog) { dialog.done(c.result); });
    EXPECT_TRUE(ShowWelcomeDialog());
    EXPECT_EQ(help->runs, c.helps);
    EXPECT_EQ(newNotebook->runs, c.newNotebooks);
  }
  // The local bucket ends with this test, so the core is pointed back at the fixture's before
  // that.
  application_.bucket = &bucket_;
}

// With no open session the fill adds no rows, OK stays disabled, and only cancel is left to end
// the dialog.
TEST_F(ApplicationOptionsTest, TheSendToChooserWithoutNotebooksIsEmptyAndCancelGivesNothing) {
  AnswerNextDialog<TSendToSectionDialog>([](TSendToSectionDialog& dialog) {
    EXPECT_EQ(dialog.Tree->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.OkButton->isEnabled());
    dialog.CancelButton->click();
  });
  EXPECT_TRUE(SelectSendToSection().isEmpty());
}

// The link and title contain ampersands and angle brackets on purpose: they must arrive untouched
// in the plain text and escaped in the HTML.
TEST_F(ApplicationOptionsTest, ACopiedLinkOffersTextHtmlAndTheProgramsLinkType) {
  CopyLinkToClipboard(QStringLiteral("kestrinapp://a.knb?n=1&x=<2>"),
                      QStringLiteral("R&D <notes>"));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  // The list comparison also fixes the order, which is the order in which CopyLinkToClipboard sets
  // the formats.
  EXPECT_EQ(data->formats(), (QStringList{"text/plain", "text/html", "Kestrin:Link"}));
  EXPECT_EQ(data->text(), QStringLiteral("kestrinapp://a.knb?n=1&x=<2>"));
  EXPECT_EQ(
      data->data("text/html"),
      QByteArray("<a href=\"kestrinapp://a.knb?n=1&amp;x=&lt;2&gt;\">R&amp;D &lt;notes&gt;</a>"));
  EXPECT_EQ(data->data("Kestrin:Link"), QByteArray(" "));
}

// Run against a virtual X server with Qt's xcb platform (see CMakeLists.txt): another program
// asking the clipboard sees the link's three formats.
TEST(DISABLED_LinkCopyX11Test, AnotherProgramSeesTheThreeFormats) {
  EnsureTestApplication();
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  CopyLinkToClipboard(QStringLiteral("kestrinapp://a.knb?n=1&x=<2>"), QStringLiteral("R&D"));
  // The clipboard is served from this event loop while xclip asks.
  auto ask = [](const QString& target) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), target, QStringLiteral("-o")});
    // The text returned on failure matches none of the expected values, so a missing xclip shows
    // up in the failed comparison.
    if (!xclip.waitForStarted()) return QStringLiteral("<xclip did not start>");
    // Waiting in an event loop keeps this process able to serve the clipboard. A blocking wait for
    // the process would hold up the very answer xclip is waiting for.
    QEventLoop loop;
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    // Ends the wait after 20 seconds, so an unanswered request fails the comparison instead of
    // hanging the test.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    // If the process has already ended, its finished signal may have passed and the loop would
    // wait for nothing but the timer.
    if (xclip.state() != QProcess::NotRunning) loop.exec();
    return QString::fromUtf8(xclip.readAllStandardOutput());
  };
  // Asking for TARGETS returns the names of the offered formats, one on a line.
  const QStringList targets = ask(QStringLiteral("TARGETS")).split(u'\n', Qt::SkipEmptyParts);
  for (const char* format : {"text/plain", "text/html", "Kestrin:Link"})
    EXPECT_TRUE(targets.contains(QLatin1String(format)))
        << format << " " << targets.join(u' ').toStdString();
  // Besides the X protocol's own targets and the text aliases, nothing else is offered.
  QStringList others = targets;
  // Known names are taken out of a copy; whatever is left is an extra format, and the full list is
  // printed with the failure.
  for (const char* own : {"text/plain", "text/html", "Kestrin:Link", "TARGETS", "MULTIPLE",
                          "TIMESTAMP", "SAVE_TARGETS", "UTF8_STRING", "STRING", "TEXT",
                          "COMPOUND_TEXT", "text/plain;charset=utf-8"})
    others.removeAll(QLatin1String(own));
  EXPECT_EQ(others, QStringList()) << targets.join(u' ').toStdString();
  EXPECT_EQ(ask(QStringLiteral("text/html")),
            QStringLiteral("<a href=\"kestrinapp://a.knb?n=1&amp;x=&lt;2&gt;\">R&amp;D</a>"));
  EXPECT_EQ(ask(QStringLiteral("Kestrin:Link")), QStringLiteral(" "));
}

// On a private session bus whose desktop portal answers light (see CMakeLists.txt): the theme
// commands' operation raises its event only for a real change of skin.
class PortalApplicationThemeTest : public ApplicationOptionsTest {};

// Keeps the theme text of the events in order, so one comparison checks both their number and
// their content.
class ThemeEventCounter : public ApplicationEventListener {
 public:
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override {
    themes << args.theme;
  }
  QStringList themes;
};

TEST_F(PortalApplicationThemeTest, DISABLED_OnlyARealChangeOfSkinRaisesTheEvent) {
  ScopedFakePortal served;
  ASSERT_TRUE(served.Serving());
  // In this test 2 stands for the portal's light answer and 1, set further down, for dark.
  served.Portal().scheme = 2;
  Options* options = GetOptions();
  options->uiThemeMode = QStringLiteral("LightMode");
  InitUiTheme();
  ThemeEventCounter events;
  // Added after the theme has been set up, so the initial skin does not count as an event.
  theApp->GetEventDispatcher()->AddListener(&events);
  // Starting light, the first three texts all come out light and raise nothing. The first DarkMode
  // raises an event, its repeat does not, and SystemMode returns to light with a second event. The
  // third event comes after the loop, when the portal turns dark. The events carry the mode's
  // text, not the skin it resolved to.
  for (const char* mode :
       {"LightMode", "SystemMode", "lightmode", "DarkMode", "DarkMode", "SystemMode"}) {
    options->uiThemeMode = QLatin1String(mode);
    ApplyUiThemeMode(options->uiThemeMode);
  }
  // The portal turning dark takes "SystemMode" along.
  served.Portal().scheme = 1;
  ApplyUiThemeMode(options->uiThemeMode);
  // The listener is a local object, so it has to leave the dispatcher before the test ends.
  theApp->GetEventDispatcher()->RemoveListener(&events);
  // An unknown text acts as light; the portal's light answer keeps "SystemMode" light.
  EXPECT_EQ(events.themes, (QStringList{QStringLiteral("DarkMode"), QStringLiteral("SystemMode"),
                                        QStringLiteral("SystemMode")}));
  // Drops the skin this test made active, so it is not left set afterwards.
  SetActiveSkin(nullptr);
}

// A notebook whose connection can be lost: how many reconnects fail before one works, and
// whether another connection changed it since the last check.
class ScriptedConnection final : public StubEntityManager {
 public:
  bool IsTransaction() const override { return inTransaction; }
  // Unreadable is the one state for which AskRetryNotebookConnection tries to reconnect.
  KestrinCore::FileFormatState GetFileFormatState() override {
    return reachable ? KestrinCore::FileFormatState::Supported
                     : KestrinCore::FileFormatState::Unreadable;
  }
  // With failingReconnects at 2 the calls return false, false and then true, and the last one
  // makes the notebook reachable again.
  bool Reconnect() override {
    if (failingReconnects > 0) {
      --failingReconnects;
      return false;
    }
    reachable = true;
    return true;
  }
  // Reading the flag clears it, so one change is reported to a single check only.
  bool RefreshIfChangedElsewhere() override { return std::exchange(changedElsewhere, false); }

  bool reachable = true;
  int failingReconnects = 0;
  bool changedElsewhere = false;
  bool inTransaction = false;
};

class MarkedSession final : public TestCoreSession {
 public:
  using TestCoreSession::TestCoreSession;
  // Only calls that set the mark are counted; clearing it leaves the number alone.
  void SetRefreshNeeded(bool needed) override { marks += needed ? 1 : 0; }
  int marks = 0;
};

// Notes the requests instead of carrying them out, which lets the test see which window was asked
// and how often.
class ReopeningWindow final : public TestMainCore {
 public:
  void PostReopenNotebook(const QString& file) override { reopened << file; }
  void PostRevisionsRefresh() override { ++refreshes; }
  QStringList reopened;
  int refreshes = 0;
};

TEST_F(ApplicationOptionsTest, ALostNotebookIsAskedAboutUntilItIsReachableOrClosed) {
  MainFormCollection& windows = application_.GetMainForms();
  ReopeningWindow first, second;
  // The order of adding matters: the reopen request goes to the first window in the collection
  // that can take it.
  windows.Add(&first);
  windows.Add(&second);
  ScriptedConnection manager;
  MarkedSession session(1, &manager);
  QStringList asked;
  // Answers the next questions in turn, true for "Retry".
  std::function<void(std::vector<bool>)> answer = [&](std::vector<bool> answers) {
    // An empty list ends the recursion, leaving no answer armed for a further dialog.
    if (answers.empty()) return;
    // The answers are captured by value because this argument is gone when the dialog opens. The
    // list of questions and the function itself are captured by reference and outlive the dialogs.
    AnswerNextDialog<TTaskDialogForm>([&, answers](TTaskDialogForm& box) {
      asked << box.MessageLabel->text();
      // The next answer is armed before this box closes, since the retry loop may open its next
      // question as soon as this one returns. From {true, true} the call passes on {true}, and
      // then an empty list.
      answer(std::vector<bool>(answers.begin() + 1, answers.end()));
      if (answers.front())
        box.accept();
      else
        box.reject();
    });
  };

  // A reachable notebook with no outside change passes straight through.
  EXPECT_EQ(AskRetryNotebookConnection(session), 0);
  EXPECT_TRUE(asked.isEmpty());

  // Retry asks again while the notebook stays unreachable; once reconnecting works it ends
  // without a further message.
  manager.reachable = false;
  // Try one fails and is asked about, try two likewise, try three succeeds: two questions in all.
  manager.failingReconnects = 2;
  answer({true, true});
  EXPECT_EQ(AskRetryNotebookConnection(session), 0);
  ASSERT_EQ(asked.size(), 2);
  EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Cannot connect to notebook:")))
      << asked[0].toStdString();
  EXPECT_TRUE(asked[0].contains(QStringLiteral("Notebook 1")));
  EXPECT_TRUE(manager.reachable);

  // Inside a transaction nothing is asked.
  asked.clear();
  manager.reachable = false;
  // The open transaction makes the check return before any reconnect, so this count is still 5
  // when the next step starts.
  manager.failingReconnects = 5;
  manager.inTransaction = true;
  EXPECT_EQ(AskRetryNotebookConnection(session), 0);
  EXPECT_TRUE(asked.isEmpty());

  // "Close Notebook" has the first window reopen it, once.
  manager.inTransaction = false;
  // One failed try, one question, and the refusal ends the loop with the notebook still
  // unreadable, which leads to the answer 1.
  answer({false});
  EXPECT_EQ(AskRetryNotebookConnection(session), 1);
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(first.reopened, QStringList{QStringLiteral("Notebook 1")});
  // The search stops at the first window that takes the request; a second request would reopen the
  // same notebook twice.
  EXPECT_TRUE(second.reopened.isEmpty());

  // A change another connection committed marks the session once per check.
  manager.reachable = true;
  // The first check consumes the change and the second finds none. That makes one mark on the
  // session and one refresh in each of the two windows, 2 in total.
  manager.changedElsewhere = true;
  EXPECT_EQ(AskRetryNotebookConnection(session), 0);
  EXPECT_EQ(AskRetryNotebookConnection(session), 0);
  EXPECT_EQ(session.marks, 1);
  EXPECT_EQ(first.refreshes + second.refreshes, 2);
}

// Storing is all or nothing: the valid top margin of 30, the orientation and the header must not
// get through while the right margin cannot be read.
TEST_F(ApplicationOptionsTest, PageSetupStoresNothingWhenAMarginIsNoNumber) {
  Options* options = GetOptions();
  options->topMargin = 10;
  options->rightMargin = 12;
  // Orientation 0 shows as landscape and 1 as portrait, as the checks before and after the store
  // confirm.
  options->orientation = 0;
  TPageSetup dialog;
  FillPageSetup(dialog, *options);
  EXPECT_TRUE(dialog.LandscapeEdit->isChecked());
  dialog.TopMarginEdit->setText(QStringLiteral("30"));
  dialog.RightMarginEdit->setText(QStringLiteral("x1"));
  dialog.PortraitEdit->setChecked(true);
  dialog.LeftHeaderEdit->setText(QStringLiteral("&f"));
  QString wrong;
  EXPECT_FALSE(StorePageSetup(dialog, *options, &wrong));
  // The rejected text is handed back as typed, so the caller can name it.
  EXPECT_EQ(wrong, QStringLiteral("x1"));
  EXPECT_EQ(options->topMargin, 10);
  EXPECT_EQ(options->orientation, 0);
  EXPECT_TRUE(options->leftHeader.isEmpty());

  // A leading space does not spoil a number: this text is stored as 15. The next call also leaves
  // out the optional output for the wrong text.
  dialog.RightMarginEdit->setText(QStringLiteral(" 15"));
  EXPECT_TRUE(StorePageSetup(dialog, *options));
  EXPECT_EQ(options->topMargin, 30);
  EXPECT_EQ(options->rightMargin, 15);
  EXPECT_EQ(options->orientation, 1);
  EXPECT_EQ(options->leftHeader, QStringLiteral("&f"));
}

// Runs the dialog twice on the same options, first rejected and then confirmed, so the second run
// also starts from the unchanged values.
TEST_F(ApplicationOptionsTest, AdvancedExportOptionsAreStoredUnlessCancelled) {
  Options* options = GetOptions();
  options->exportOptions.indentType = 2;
  options->exportOptions.customDivider = false;
  AnswerNextDialog<TExportAdvanced>([](TExportAdvanced& dialog) {
    EXPECT_EQ(dialog.PlainIndentEdit->currentIndex(), 2);
    EXPECT_FALSE(dialog.DividerTextEdit->isEnabled());
    dialog.DividerEdit->setChecked(true);
    // The text field follows the check box at once, while the dialog is still open.
    EXPECT_TRUE(dialog.DividerTextEdit->isEnabled());
    dialog.PlainIndentEdit->setCurrentIndex(5);
    dialog.reject();
  });
  ShowAdvancedExportOptions(nullptr, *options);
  // The index 5 chosen before the reject was not written; the stored 2 remains.
  EXPECT_EQ(options->exportOptions.indentType, 2);
  AnswerNextDialog<TExportAdvanced>([](TExportAdvanced& dialog) {
    dialog.DividerEdit->setChecked(true);
    dialog.DividerTextEdit->setText(QStringLiteral("***"));
    dialog.StateImagesEdit->setCurrentIndex(2);
    // Closing with kModalOk is what makes the dialog's values go into the options.
    dialog.done(kModalOk);
  });
  ShowAdvancedExportOptions(nullptr, *options);
  EXPECT_TRUE(options->exportOptions.customDivider);
  EXPECT_EQ(options->exportOptions.customDividerText, QStringLiteral("***"));
  EXPECT_EQ(options->exportOptions.stateImages, 2);
}

TEST_F(ApplicationOptionsTest, OnlyWebAndMailAddressesAreOpened) {
  struct Case {
    const char* text;
    bool opened;
  };
  // The accepted texts are web and mail addresses. Other schemes, a bare path, a web scheme
  // without a host and an empty text must not reach the launcher.
  const Case cases[] = {{"https://example.org/a?b=1", true},
                        {"http://example.org", true},
                        {"mailto:someone@example.org", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"/usr/bin/xterm", false},
                        {"http://", false},
                        {"", false}};
  for (const Case& c : cases) {
    // Cleared for each case, so the size below is the result of that case alone, 0 or 1.
    launcher_.opened.clear();
    StringCommandArgs args(QString::fromLatin1(c.text));
    ExecuteCommand("Application.OpenUrl", &args);
    EXPECT_EQ(launcher_.opened.size(), c.opened ? 1 : 0) << c.text;
  }
}

TEST_F(ApplicationOptionsTest, TheWebAndMailCommandsOpenTheirAddresses) {
  ExecuteCommand("Application.Feedback", nullptr);
  ExecuteCommand("Application.InstallWebClipper", nullptr);
  // Stops the test here if an address is missing, because the checks below index both entries.
  ASSERT_EQ(launcher_.opened.size(), 2);
  // Built from the running application's own edition and version, so the check holds when either
  // changes. It is percent-encoded before the comparison because the launcher recorded the encoded
  // address.
  const QString subject = app_->GetEditionName() + u' ' + app_->GetVersionText();
  EXPECT_TRUE(
      launcher_.opened[0].startsWith(QStringLiteral("mailto:support@kestrin.example?subject=") +
                                     QString::fromLatin1(QUrl::toPercentEncoding(subject))))
      << launcher_.opened[0].toStdString();
  EXPECT_TRUE(launcher_.opened[0].endsWith(QStringLiteral("%20Feedback")));
  EXPECT_TRUE(launcher_.opened[1].contains(QStringLiteral("utm_content=web-clipper")));
  EXPECT_TRUE(launcher_.opened[1].endsWith(QStringLiteral("#get-it-now")));
}

}  // namespace
}  // namespace Kestrin
