/*
 * Drives the export and import choosers, the two export forms and the path helpers through their
 * real widgets, setting fields and clicking buttons, then checks results, messages and files on
 * disk. A click that raises a modal box does not return until that box closes, so its answer has
 * to be queued beforehand through AnswerMessage or AnswerNextDialog. The fixture gathers the texts
 * of answered message boxes in messages_ and the opened folders in launcher_, both in order, so
 * one comparison checks a whole sequence of steps.
 */
#include "export/export_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include "base/file_locations.h"
#include "commands/dialog_test_support.h"
#include "commands/input_dialog.h"
#include "export/export_handler.h"
#include "export/import_export_list_dialog.h"
#include "platform/desktop_launcher.h"
#include "platform/test_application.h"
#include "settings/settings_test_fixture.h"
#include "startup/app_impl.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// Stands in for the desktop: keeps the local path of each URL it is asked to open and reports
// success. OpenWith and Confirm agree without leaving a record, so a test can check only OpenUrl
// calls.
class RecordingLauncher final : public DesktopLauncher {
 public:
  bool OpenUrl(const QUrl& url) override {
    opened << url.toLocalFile();
    return true;
  }
  bool OpenWith(const QString&) override { return true; }
  bool Confirm(const QString&) override { return true; }
  QStringList opened;
};

// The dialogs under test are locals of a test body and borrow launcher_, which as a fixture member
// outlives them. messages_ grows through a whole test; a test that checks in stages has to clear
// it between them.
class ExportDialogsTest : public SettingsTest {
 protected:
  void SetUp() override {
    // Comes first because Qt widgets cannot be created before the application object exists.
    EnsureTestApplication();
    SettingsTest::SetUp();
    app_ = std::make_unique<AppImpl>();
    theApp = app_.get();
  }
  void TearDown() override {
    // Cleared before the object goes, so that nothing running during its destruction reaches it
    // through the global pointer.
    theApp = nullptr;
    app_.reset();
  }

  // Answers the next message box and keeps its text.
  void AnswerMessage(bool confirm) {
    // Must be called before the click that raises the box. Line feeds are stored as carriage
    // returns, so expected texts spell a blank line as \r\r.
    AnswerNextDialog<TTaskDialogForm>([this, confirm](TTaskDialogForm& box) {
      messages_ << box.MessageLabel->text().replace(u'\n', u'\r');
      confirm ? box.accept() : box.reject();
    });
  }

  std::unique_ptr<AppImpl> app_;
  RecordingLauncher launcher_;
  QStringList messages_;
};

// Builds a plug-in's chooser row. Kind 1 exports notes and kind 2 sections; an empty extension
// means the plug-in writes no single file. The path is made from the name, so "NoFile" becomes
// "/plugins/NoFile.so", which the options test expects back.
ModuleListEntry Plugin(const QString& name, int kind, const QString& extension, bool configure) {
  ModuleListEntry entry;
  entry.caption = name;
  entry.info.FileName = QStringLiteral("/plugins/") + name + QStringLiteral(".so");
  entry.kind = kind;
  entry.fileExtension = extension;
  entry.hasConfigure = configure;
  return entry;
}

// The five built-in modules take rows 0 to 4, so the two added plug-ins are rows 5 and 6.
// Reordering or extending the built-in list shifts the rows used below.
TEST_F(ExportDialogsTest, ExportChooserShowsThePanelAndChoicesOfTheSelectedModule) {
  TImportExportListDialog chooser;
  for (const ModuleListEntry& module : GetBuiltInExportModules()) chooser.AddModule(module);
  chooser.AddModule(Plugin(QStringLiteral("NoFile"), 1, QString(), true));
  chooser.AddModule(Plugin(QStringLiteral("Sections"), 2, QStringLiteral(".xml"), false));
  chooser.show();
  // The first row is chosen on show, with the first range.
  EXPECT_EQ(chooser.ModulesList->currentRow(), 0);
  EXPECT_EQ(chooser.ExportRangeEdit->currentIndex(), 0);
  struct Row {
    int row;
    bool notesPanel;
    bool openOffered;
    bool options;
  };
  // Row 1, the notebook, and row 6 are of kind 2 and show the sections panel; the others show the
  // notes panel. Row 5 has no file extension, so opening the result is not offered there, and it
  // alone has hasConfigure set, hence the options button.
  for (const Row& row :
       {Row{0, true, true, false}, Row{1, false, true, false}, Row{4, true, true, false},
        Row{5, true, false, true}, Row{6, false, true, false}}) {
    chooser.ModulesList->setCurrentRow(row.row);
    EXPECT_EQ(!chooser.ExportNotesOptionsPanel->isHidden(), row.notesPanel) << row.row;
    EXPECT_EQ(!chooser.ExportSectionsOptionsPanel->isHidden(), !row.notesPanel) << row.row;
    EXPECT_EQ(!chooser.OpenOnFinishEdit->isHidden(), row.openOffered) << row.row;
    EXPECT_EQ(!chooser.OptionsButton->isHidden(), row.options) << row.row;
    // Export mode keeps both import panels hidden whichever row is selected.
    EXPECT_TRUE(chooser.ImportNotesOptionsPanel->isHidden() &&
                chooser.ImportSectionsOptionsPanel->isHidden());
  }
  EXPECT_TRUE(chooser.ExportCurrentSectionRadio->isChecked());
  QString configured;
  chooser.optionsHandler = [&configured](const QString& path) { configured = path; };
  // The handler receives the selected plug-in's file path, not its caption.
  chooser.ModulesList->setCurrentRow(5);
  chooser.OptionsButton->click();
  EXPECT_EQ(configured, QStringLiteral("/plugins/NoFile.so"));
  // A double click on a row is OK.
  chooser.ModulesList->setCurrentRow(2);
  // Emits the list's signal directly, which spares the test from computing mouse positions. Row 2
  // is the third built-in, the web site, whose module id is 14.
  Q_EMIT chooser.ModulesList->itemDoubleClicked(chooser.ModulesList->item(2));
  EXPECT_EQ(chooser.result(), kModalOk);
  EXPECT_EQ(chooser.GetSelectedModule()->info.BuiltInModuleId, 14);
}

// With no open notebook to import into, a new notebook is the one possible target, so OK depends
// on a usable name being typed.
TEST_F(ExportDialogsTest, ImportChooserWithoutTargetOffersOnlyANewNotebook) {
  TImportExportListDialog chooser;
  chooser.mode = TImportExportListDialog::kImportMode;
  chooser.noCurrentTarget = true;
  QStringList asked;
  // Maps a name to its file, or to an empty string to refuse it. A refusal keeps the chooser open;
  // "Fresh" gives "/n/Fresh.knb", which the chooser then returns as the new file.
  chooser.notebookPath = [&asked](const QString& name) {
    asked << name;
    return name == QLatin1String("Taken") ? QString()
                                          : QStringLiteral("/n/") + name + QStringLiteral(".knb");
  };
  chooser.AddModule(Plugin(QStringLiteral("Notes"), 1, QString(), false));
  chooser.AddModule(Plugin(QStringLiteral("Sections"), 2, QString(), false));
  chooser.show();
  EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Import"));
  EXPECT_EQ(chooser.ListLabel->text(), QStringLiteral("Import &from:"));
  // Both kinds have to show the sections panel here, although row 0 holds a module of kind 1,
  // whose notes panel would otherwise appear.
  for (int row : {0, 1}) {
    chooser.ModulesList->setCurrentRow(row);
    EXPECT_FALSE(chooser.ImportSectionsOptionsPanel->isHidden()) << row;
    EXPECT_TRUE(chooser.ImportNotesOptionsPanel->isHidden()) << row;
    EXPECT_TRUE(chooser.NewNotebookRadio->isChecked()) << row;
    EXPECT_TRUE(chooser.CurrentNotebookRadio->isHidden()) << row;
    EXPECT_FALSE(chooser.OkButton->isEnabled()) << row;
  }
  // The placeholder typed as text is no name.
  chooser.NewNotebookNameEdit->setText(QStringLiteral("(Type new notebook name here)"));
  EXPECT_FALSE(chooser.OkButton->isEnabled());
  // The surrounding blanks are trimmed before the name is passed on: the callback records "Taken",
  // not " Taken ".
  chooser.NewNotebookNameEdit->setText(QStringLiteral(" Taken "));
  ASSERT_TRUE(chooser.OkButton->isEnabled());
  chooser.OkButton->click();
  EXPECT_TRUE(chooser.isVisible());
  chooser.NewNotebookNameEdit->setText(QStringLiteral("Fresh"));
  chooser.OkButton->click();
  EXPECT_EQ(asked, QStringList({QStringLiteral("Taken"), QStringLiteral("Fresh")}));
  EXPECT_EQ(chooser.result(), kModalOk);
  EXPECT_EQ(chooser.GetNewNotebookFile(), QStringLiteral("/n/Fresh.knb"));
}

// A module of kind 1 imports into the current section by default. Choosing a new section requires
// a name, which is checked through sectionExists only when OK is clicked.
TEST_F(ExportDialogsTest, ImportChooserRefusesAnExistingSectionName) {
  TImportExportListDialog chooser;
  chooser.mode = TImportExportListDialog::kImportMode;
  chooser.sectionExists = [](const QString& title) { return title == QLatin1String("Work"); };
  chooser.AddModule(Plugin(QStringLiteral("Notes"), 1, QString(), false));
  chooser.show();
  EXPECT_FALSE(chooser.ImportNotesOptionsPanel->isHidden());
  EXPECT_TRUE(chooser.CurrentSectionRadio->isChecked());
  chooser.NewSectionRadio->setChecked(true);
  // The name field is still empty, so switching to the new section disables OK.
  EXPECT_FALSE(chooser.OkButton->isEnabled());
  chooser.NewSectionNameEdit->setText(QStringLiteral("Work"));
  AnswerMessage(true);
  chooser.OkButton->click();
  EXPECT_EQ(
      messages_,
      QStringList({QStringLiteral("Section 'Work' already exists!\r\rPlease type another name.")}));
  EXPECT_TRUE(chooser.isVisible());
  chooser.NewSectionNameEdit->setText(QStringLiteral("Play"));
  chooser.OkButton->click();
  EXPECT_EQ(chooser.GetNewSectionName(), QStringLiteral("Play"));
}

// Refusing the replacement leaves the form open with the typed path intact, so the second click
// asks the same question again, and only the confirmed answer closes the form.
TEST_F(ExportDialogsTest, SaveAsTextAsksBeforeReplacingAFile) {
  const QString file = home_.path() + "/existing.rtf";
  WriteFile(file, "old");
  int advanced = 0;
  // Counts the command instead of running it, which shows that the button goes through the runner
  // with this exact identifier.
  TExportDialog dialog(nullptr, [&advanced](const std::string& id, CommandArgs*) {
    if (id == "Application.AdvancedExportOptions") ++advanced;
  });
  dialog.show();
  dialog.AdvancedButton->click();
  EXPECT_EQ(advanced, 1);
  dialog.FileEdit->setText(file);
  AnswerMessage(false);
  dialog.OkButton->click();
  EXPECT_EQ(messages_, QStringList({QStringLiteral(
                           "The file 'existing.rtf' already exists! Do you want to replace it?")}));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.FileEdit->text(), file);
  AnswerMessage(true);
  dialog.OkButton->click();
  EXPECT_EQ(dialog.result(), kModalOk);
}

// The remembered extension picks the starting file type regardless of case, and both an empty and
// an unknown extension fall to type 5. The default extension is added only to a relative name that
// has none.
TEST_F(ExportDialogsTest, FileTypesAndTargetPathsFollowTheTypedName) {
  for (const auto& [extension, type] : {std::pair{".docx", 1},
                                        {".RTF", 2},
                                        {".txt", 3},
                                        {".html", 4},
                                        {".HTM", 4},
                                        {"", 5},
                                        {".md", 5}})
    EXPECT_EQ(ExportFileTypeForExtension(QString::fromLatin1(extension)), type) << extension;
  EXPECT_EQ(ResolveExportFilePath("report", "/ext", ".rtf"), QStringLiteral("/ext/report.rtf"));
  EXPECT_EQ(ResolveExportFilePath("sub/report.txt", "/ext", ".rtf"),
            QStringLiteral("/ext/sub/report.txt"));
  EXPECT_EQ(ResolveExportFilePath("/else/plain", "/ext", ".rtf"), QStringLiteral("/else/plain"));
}

// Different spellings of one path and a symbolic link to it all count as the same file.
TEST_F(ExportDialogsTest, OneFileByAnyPathIsTheSameFile) {
  const QString file = home_.path() + "/a.knb";
  WriteFile(file, "x");
  QDir().mkpath(home_.path() + "/sub");
  ASSERT_TRUE(QFile::link(file, home_.path() + "/link.knb"));
  for (const QString& other : {file + "", home_.path() + "/./a.knb", home_.path() + "//a.knb",
                               home_.path() + "/sub/../a.knb", home_.path() + "/link.knb"})
    EXPECT_TRUE(NameSameFile(file, other)) << other.toStdString();
  // This file has the same content as the first, which shows that identity and not content is
  // compared. The missing file below has no identity to compare, so it counts as different.
  WriteFile(home_.path() + "/b.knb", "x");
  EXPECT_FALSE(NameSameFile(file, home_.path() + "/b.knb"));
  EXPECT_FALSE(NameSameFile(file, home_.path() + "/missing.knb"));
}

TEST_F(ExportDialogsTest, WebSiteDialogManagesCustomizations) {
  const QString base =
      QDir(GetWebSiteTemplateFolder()).filePath(QStringLiteral("Base Customization"));
  QDir().mkpath(base);
  WriteFile(base + "/custom.css", "body{}");
  const QString customizations = GetWebSiteCustomizationsFolder();
  // With "(None)" in front these two make three entries. "Zeta" comes before "alpha", as in an
  // order that puts capitals ahead of small letters, while the initial name "ZETA" is matched
  // without regard to case.
  for (const char* name : {"Zeta", "alpha"}) QDir().mkpath(customizations + "/" + name);

  TPublishWebSiteDialog dialog(nullptr, QStringLiteral("ZETA"), launcher_);
  ASSERT_EQ(dialog.TemplateEdit->count(), 3);
  EXPECT_EQ(dialog.TemplateEdit->itemText(0), QStringLiteral("(None)"));
  EXPECT_EQ(dialog.TemplateEdit->itemText(1), QStringLiteral("Zeta"));
  EXPECT_EQ(dialog.GetCustomizationName(), QStringLiteral("Zeta"));
  // No target folder has been entered yet, so the form cannot be accepted.
  EXPECT_FALSE(dialog.OkButton->isEnabled());
  dialog.TemplateEdit->setCurrentIndex(0);
  EXPECT_EQ(dialog.GetCustomizationFolder(), QString());

  // A name with a colon and a taken name are refused; an accepted one is a copy of the base.
  QStringList names = {QStringLiteral("a:b"), QStringLiteral("alpha"), QStringLiteral("Mine")};
  // Held in a std::function so that it can arm itself again. Each round takes one name: after
  // "a:b" two are left and after "alpha" one, so a refusal box is expected and answered both
  // times; after "Mine" none is left and nothing more is queued.
  std::function<void()> answerNext = [&] {
    AnswerNextDialog<TInputDialog>([&](TInputDialog& input) {
      EXPECT_EQ(input.windowTitle(), QStringLiteral("New Customization"));
      EXPECT_EQ(input.InputTextLabel->text(),
                QStringLiteral("Enter name for the new customization:"));
      input.InputTextEdit->setText(names.takeFirst());
      if (!names.isEmpty()) {
        AnswerMessage(true);
        // Deferred through the event loop so that this handler finishes with the current input
        // dialog before the next one is awaited.
        QTimer::singleShot(0, answerNext);
      }
      input.done(kModalOk);
    });
  };
  answerNext();
  dialog.NewTemplateButton->click();
  EXPECT_EQ(
      messages_,
      QStringList(
          {QStringLiteral("Customization name cannot contain any of the following characters: "
                          "\\ / : * ? \" < > |."),
           QStringLiteral("Customization with the same name already exists. Type another name!")}));
  EXPECT_EQ(dialog.GetCustomizationName(), QStringLiteral("Mine"));
  // The style sheet was written only to the base folder, so finding it here proves that the copy
  // was made.
  EXPECT_TRUE(QFile::exists(customizations + "/Mine/custom.css"));
  // Only the accepted name leads to an opened folder; the two refused ones leave no entry.
  EXPECT_EQ(launcher_.opened, QStringList({QDir(customizations).filePath(QStringLiteral("Mine"))}));

  // An existing folder is asked about; a folder that cannot be made is reported.
  messages_.clear();
  // The home folder exists, so OK asks before overwriting, and the refusal leaves the form open
  // for the next attempt.
  dialog.FolderEdit->setText(home_.path());
  EXPECT_TRUE(dialog.OkButton->isEnabled());
  AnswerMessage(false);
  dialog.OkButton->click();
  // The parent folder is missing too, and the form does not create it. The later "/site" succeeds
  // because its parent exists.
  dialog.FolderEdit->setText(home_.path() + "/missing/deeper");
  AnswerMessage(true);
  dialog.OkButton->click();
  EXPECT_EQ(
      messages_,
      QStringList({QStringLiteral("The folder '%1' already exists!\r\rDo you want to overwrite it?")
                       .arg(home_.path()),
                   QStringLiteral("Cannot create '%1/missing/deeper' folder!").arg(home_.path())}));
  dialog.FolderEdit->setText(home_.path() + "/site");
  dialog.OkButton->click();
  EXPECT_EQ(dialog.result(), kModalOk);
  EXPECT_TRUE(QFileInfo(home_.path() + "/site").isDir());
}

}  // namespace
}  // namespace Kestrin
