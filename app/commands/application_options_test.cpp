#include "commands/application_options.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <memory>

#include "base/command_routing.h"
#include "base/test_commands.h"
#include "commands/application_commands.h"
#include "commands/dialog_test_support.h"
#include "commands/page_setup_dialogs.h"
#include "commands/welcome_dialog.h"
#include "platform/desktop_launcher.h"
#include "platform/test_application.h"
#include "sessions/sessions_registration.h"
#include "settings/options.h"
#include "settings/settings_test_fixture.h"
#include "startup/app_impl.h"

namespace Kestrin {
namespace {

class RecordingLauncher : public DesktopLauncher {
 public:
  bool OpenUrl(const QUrl& url) override {
    opened << url.toString(QUrl::FullyEncoded);
    return true;
  }
  bool OpenWith(const QString&) override { return true; }
  bool Confirm(const QString&) override { return true; }
  QStringList opened;
};

class ApplicationOptionsTest : public SettingsTest {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    SettingsTest::SetUp();
    app_ = std::make_unique<AppImpl>();
    theApp = app_.get();
    CreateOptions();
    StartSessions();
    RegisterApplicationCommands(bucket_);
    SetApplicationBucketSource([this] { return &bucket_; });
    SetDesktopLauncher(&launcher_);
  }
  void TearDown() override {
    SetDesktopLauncher(nullptr);
    SetApplicationBucketSource({});
    StopSessions();
    DestroyOptions();
    theApp = nullptr;
    app_.reset();
  }
  // A stand-in for a command the test watches.
  TestCommand* Replace(CommandBucket& bucket, const std::string& id) {
    auto command = std::make_unique<TestCommand>();
    TestCommand* kept = command.get();
    bucket.Add(id, std::move(command));
    return kept;
  }

  std::unique_ptr<AppImpl> app_;
  CommandBucket bucket_;
  RecordingLauncher launcher_;
};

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
  EXPECT_FALSE(options->showWelcome);
}

TEST_F(ApplicationOptionsTest, TheWelcomesLastPageRunsTheCommandPicked) {
  CommandBucket bucket;
  TestCommand* help = Replace(bucket, "Application.Help");
  TestCommand* newNotebook = Replace(bucket, "Application.NewNotebook");
  SetApplicationBucketSource([&bucket] { return &bucket; });
  struct Case {
    int result;
    int helps, newNotebooks;
  };
  for (const Case& c : {Case{kWelcomeLearnMore, 1, 0}, Case{kWelcomeNewNotebook, 1, 1},
                        Case{kWelcomeContinue, 1, 1}}) {
    AnswerNextDialog<TWelcomeDialog>([c](TWelcomeDialog& dialog) { dialog.done(c.result); });
    EXPECT_TRUE(ShowWelcomeDialog());
    EXPECT_EQ(help->runs, c.helps);
    EXPECT_EQ(newNotebook->runs, c.newNotebooks);
  }
  SetApplicationBucketSource([this] { return &bucket_; });
}

TEST_F(ApplicationOptionsTest, TheSendToChooserWithoutNotebooksIsEmptyAndCancelGivesNothing) {
  AnswerNextDialog<TBrowseForSectionDialog>([](TBrowseForSectionDialog& dialog) {
    EXPECT_EQ(dialog.Tree->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.OkButton->isEnabled());
    dialog.CancelButton->click();
  });
  EXPECT_TRUE(SelectSendToSection().isEmpty());
}

TEST_F(ApplicationOptionsTest, ACopiedLinkOffersTextHtmlAndTheProgramsLinkType) {
  CopyLinkToClipboard(QStringLiteral("kestrinapp://a.knb?n=1&x=<2>"), QStringLiteral("R&D <notes>"));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->formats(), (QStringList{"text/plain", "text/html", "Kestrin:Link"}));
  EXPECT_EQ(data->text(), QStringLiteral("kestrinapp://a.knb?n=1&x=<2>"));
  EXPECT_EQ(data->data("text/html"),
            QByteArray("<a href=\"kestrinapp://a.knb?n=1&amp;x=&lt;2&gt;\">R&amp;D &lt;notes&gt;</a>"));
  EXPECT_EQ(data->data("Kestrin:Link"), QByteArray(" "));
}

TEST_F(ApplicationOptionsTest, PageSetupStoresNothingWhenAMarginIsNoNumber) {
  Options* options = GetOptions();
  options->topMargin = 10;
  options->rightMargin = 12;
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
  EXPECT_EQ(wrong, QStringLiteral("x1"));
  EXPECT_EQ(options->topMargin, 10);
  EXPECT_EQ(options->orientation, 0);
  EXPECT_TRUE(options->leftHeader.isEmpty());

  dialog.RightMarginEdit->setText(QStringLiteral(" 15"));
  EXPECT_TRUE(StorePageSetup(dialog, *options));
  EXPECT_EQ(options->topMargin, 30);
  EXPECT_EQ(options->rightMargin, 15);
  EXPECT_EQ(options->orientation, 1);
  EXPECT_EQ(options->leftHeader, QStringLiteral("&f"));
}

TEST_F(ApplicationOptionsTest, AdvancedExportOptionsAreStoredUnlessCancelled) {
  Options* options = GetOptions();
  options->exportOptions.indentType = 2;
  options->exportOptions.customDivider = false;
  AnswerNextDialog<TExportAdvanced>([](TExportAdvanced& dialog) {
    EXPECT_EQ(dialog.PlainIndentEdit->currentIndex(), 2);
    EXPECT_FALSE(dialog.DividerTextEdit->isEnabled());
    dialog.DividerEdit->setChecked(true);
    EXPECT_TRUE(dialog.DividerTextEdit->isEnabled());
    dialog.PlainIndentEdit->setCurrentIndex(5);
    dialog.reject();
  });
  ShowAdvancedExportOptions(nullptr, *options);
  EXPECT_EQ(options->exportOptions.indentType, 2);
  AnswerNextDialog<TExportAdvanced>([](TExportAdvanced& dialog) {
    dialog.DividerEdit->setChecked(true);
    dialog.DividerTextEdit->setText(QStringLiteral("***"));
    dialog.StateImagesEdit->setCurrentIndex(2);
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
  const Case cases[] = {{"https://example.org/a?b=1", true},
                        {"http://example.org", true},
                        {"mailto:someone@example.org", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"/usr/bin/xterm", false},
                        {"http://", false},
                        {"", false}};
  for (const Case& c : cases) {
    launcher_.opened.clear();
    StringCommandArgs args(QString::fromLatin1(c.text));
    ExecuteCommand("Application.OpenUrl", &args);
    EXPECT_EQ(launcher_.opened.size(), c.opened ? 1 : 0) << c.text;
  }
}

TEST_F(ApplicationOptionsTest, TheWebAndMailCommandsOpenTheirAddresses) {
  ExecuteCommand("Application.Feedback", nullptr);
  ExecuteCommand("Application.InstallWebClipper", nullptr);
  ASSERT_EQ(launcher_.opened.size(), 2);
  const QString subject = app_->GetEditionName() + u' ' + app_->GetVersionText();
  EXPECT_TRUE(launcher_.opened[0].startsWith(QStringLiteral("mailto:support@kestrin.example?subject=") +
                                             QString::fromLatin1(QUrl::toPercentEncoding(subject))))
      << launcher_.opened[0].toStdString();
  EXPECT_TRUE(launcher_.opened[0].endsWith(QStringLiteral("%20Feedback")));
  EXPECT_TRUE(launcher_.opened[1].contains(QStringLiteral("utm_content=web-clipper")));
  EXPECT_TRUE(launcher_.opened[1].endsWith(QStringLiteral("#get-it-now")));
}

}  // namespace
}  // namespace Kestrin
