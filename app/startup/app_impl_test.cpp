/*
 * Tests the application object against a temporary home and program folder, so that real settings
 * stay untouched. The fixture redirects the environment and then initialises the folders; each
 * test prepares its files before it constructs AppImpl, because the constructor already makes
 * folders and opens the package. Dialog tests queue their answer first and then make the blocking
 * call, whose own event loop delivers it. Date parsing needs no application and is tested without
 * the fixture.
 */
#include "startup/app_impl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "base/exceptions.h"
#include "base/file_locations.h"
#include "base/test_package.h"
#include "platform/test_application.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// Gives each test a home and a program folder of its own; home_ deletes both when the test ends.
class AppImplTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    ASSERT_TRUE(home_.isValid());
    // The variables must be set before InitializeAppFolders, which would otherwise work from the
    // real home. They stay set for the process, and the next test overwrites them.
    qputenv("HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home_.path() + "/.local/share").toUtf8());
    program_ = home_.path() + "/program/";
    QDir().mkpath(program_);
    InitializeAppFolders(program_);
  }

  static QByteArray ReadAll(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }

  QTemporaryDir home_;
  QString program_;
};

TEST_F(AppImplTest, MakesItsFoldersOpensThePackageAndAnswersTheProductTexts) {
  QTemporaryDir packageFolder;
  // The package has to lie beside the program before the constructor runs, since that is where it
  // is opened.
  QFile::copy(MakePackage(packageFolder, {{"Editor/a.txt", "packed"}}), program_ + "Kestrin.rsp");
  AppImpl app;
  EXPECT_TRUE(QDir(GetAppFolder(AppFolderKind::UserConfiguration)).exists());
  EXPECT_TRUE(QDir(GetAppFolder(AppFolderKind::LocalData)).exists());
  // A path with backslashes and a leading separator finds the same entry as the plain one with
  // slashes below.
  EXPECT_EQ(app.LoadResourceText("\\Editor\\a.txt"), QStringLiteral("packed"));
  EXPECT_EQ(app.LoadResourceStream("Editor/a.txt")->data(), QByteArray("packed"));
  EXPECT_EQ(app.GetProductName(), QStringLiteral("Kestrin"));
  EXPECT_EQ(app.GetFullProductName(), QStringLiteral("Kestrin Professional"));
  EXPECT_EQ(app.GetEditionName(), QStringLiteral("pro"));
  EXPECT_EQ(app.GetReleaseChannel(), QStringLiteral("stable"));
  EXPECT_EQ(app.GetVersionText(), QStringLiteral(KESTRIN_TEST_VERSION));
  EXPECT_GE(app.GetBuildNumber(), 0);
  // An id in text form has 32 hexadecimal digits and 4 hyphens, 36 characters.
  EXPECT_EQ(app.GetSessionId().size(), 36);
  EXPECT_EQ(app.GetAppFolder(0), program_);
  EXPECT_THROW(app.GetAppFolder(4), NotImplementedException);
  EXPECT_FALSE(app.GetCompilationDate().IsEmpty());
}

TEST_F(AppImplTest, KeepsAValidInstallationIdAndReplacesAnythingElse) {
  struct Case {
    QByteArray file;
    bool kept;
  };
  // The first text shows that blanks and line ends around an id are ignored and that capitals are
  // accepted.
  const Case cases[] = {
      {" \r\n0A1B2C3D-0000-4000-8000-00112233AABB\r\n\t", true},
      {"", false},
      {"not an id", false},
  };
  for (const Case& c : cases) {
    QDir().mkpath(GetAppFolder(AppFolderKind::LocalData));
    const QString file = GetInstallationIdFile();
    {
      // The inner block closes the file, so its bytes are on disk before the application reads
      // them.
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(c.file);
    }
    AppImpl app;
    const QString id = app.GetInstallationId();
    EXPECT_EQ(id.size(), 36) << c.file.toStdString();
    EXPECT_EQ(app.GetInstallationId(), id);
    if (c.kept) {
      EXPECT_EQ(id, QStringLiteral("0a1b2c3d-0000-4000-8000-00112233aabb"));
      // A valid file keeps its bytes, blanks and capitals included, although the id is answered in
      // lower case.
      EXPECT_EQ(ReadAll(file), c.file);
    } else {
      EXPECT_EQ(ReadAll(file).trimmed(), id.toUtf8()) << c.file.toStdString();
    }
    // A later run reads what was written.
    EXPECT_EQ(AppImpl().GetInstallationId(), id);
  }
}

TEST(CompilationDateTest, ReadsTheBuildsDateText) {
  struct Case {
    const char* text;
    QDate date;
  };
  // The second entry has a lower-case month and a blank-padded day; the last is 5 characters long,
  // below the 11 that the parser needs.
  const Case cases[] = {{"Nov 20 2026", QDate(2026, 11, 20)},
                        {"jan  5 2027", QDate(2027, 1, 5)},
                        {"Xyz 20 2026", QDate()},
                        {"Feb 30 2026", QDate()},
                        {"Nov 2", QDate()}};
  for (const Case& c : cases) {
    const DateTime value = ParseCompilationDate(QString::fromLatin1(c.text));
    if (c.date.isValid()) {
      EXPECT_EQ(value.ToQDateTime(), QDateTime(c.date, QTime(0, 0))) << c.text;
    } else {
      EXPECT_TRUE(value.IsEmpty()) << c.text;
    }
  }
}

// Answers the next task dialog as a user would.
void AnswerNextDialog(const std::function<void(TTaskDialogForm&)>& answer) {
  // The timer fires once an event loop runs, which is the dialog's own, so this call must come
  // before the one that opens the dialog. The answer is captured by copy because the lambda runs
  // after this function has returned.
  QTimer::singleShot(0, [answer] {
    auto* form = dynamic_cast<TTaskDialogForm*>(QApplication::activeModalWidget());
    // Without a dialog the assertion leaves this lambda alone; the test goes on and is reported as
    // failed.
    ASSERT_NE(form, nullptr);
    answer(*form);
  });
}

TEST_F(AppImplTest, MessageDialogsAnswerOnlyWhatTheUserChose) {
  AppImpl app;
  bool okWasDefault = false;
  auto clickOk = [&](TTaskDialogForm& form) {
    okWasDefault = form.OkButton->isDefault();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kestrin"));
    form.OkButton->click();
  };
  auto reject = [](TTaskDialogForm& form) { form.reject(); };
  AnswerNextDialog([&](TTaskDialogForm& form) {
    EXPECT_EQ(form.OkButton->text(), QStringLiteral("&Yes"));
    EXPECT_EQ(form.CancelButton->text(), QStringLiteral("&No"));
    clickOk(form);
  });
  EXPECT_EQ(app.AskYesNo("Go?", DialogAnswer::Yes), DialogAnswer::Yes);
  EXPECT_TRUE(okWasDefault);
  AnswerNextDialog(clickOk);
  // Cancel is not Yes, so No becomes the default button; a click on Yes still counts.
  EXPECT_EQ(app.AskYesNo("Go?", DialogAnswer::Cancel), DialogAnswer::Yes);
  EXPECT_FALSE(okWasDefault);
  AnswerNextDialog(reject);
  // Closing the dialog means No even when Yes is the default.
  EXPECT_EQ(app.AskYesNo("Go?", DialogAnswer::Yes), DialogAnswer::No);

  AnswerNextDialog(clickOk);
  EXPECT_EQ(app.ConfirmOkCancel("Sure?"), DialogAnswer::Ok);
  AnswerNextDialog(reject);
  EXPECT_EQ(app.ConfirmOkCancel("Sure?"), DialogAnswer::Cancel);

  // Information and errors: OK alone.
  for (auto show : {&App::ShowInformation, &App::ShowError}) {
    QString shown;
    AnswerNextDialog([&](TTaskDialogForm& form) {
      shown = form.MessageLabel->text();
      EXPECT_FALSE(form.CancelButton->isVisible());
      clickOk(form);
    });
    (app.*show)(QStringLiteral("Saved & closed."));
    // The ampersand must arrive as text and not be taken for a shortcut mark.
    EXPECT_EQ(shown, QStringLiteral("Saved & closed."));
  }

  const TaskDialog confirm = app.CreateOkCancelDialog();
  EXPECT_EQ(confirm.GetState().caption, QStringLiteral("Kestrin"));
  EXPECT_EQ(confirm.GetState().cancelCaption, QStringLiteral("Cancel"));
}

TEST_F(AppImplTest, APortableCopyNamesItsEdition) {
  QFile marker(program_ + "portable");
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.close();
  // The fixture initialised the folders before the marker file existed, so they have to be worked
  // out again.
  InitializeAppFolders(program_);
  AppImpl app;
  EXPECT_EQ(app.GetEditionName(), QStringLiteral("portable"));
  // A portable copy keeps kinds 1 and 2 in one folder under the program, while kind 3 stays
  // outside it.
  EXPECT_EQ(app.GetAppFolder(1), app.GetAppFolder(2));
  EXPECT_TRUE(app.GetAppFolder(1).startsWith(program_));
  EXPECT_FALSE(app.GetAppFolder(3).startsWith(program_));
}

}  // namespace
}  // namespace Kestrin
