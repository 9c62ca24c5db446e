// The add-ons dialog offscreen over a private plug-in folder and dictionaries folder: the empty
// page, a package installed, shown, configured and uninstalled, and the dictionaries page with
// a dictionary converted from the system's Hunspell files.
#include "import/plugins/about_plugins_dialog.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "base/file_locations.h"
#include "import/plugins/plugin_information.h"
#include "import/plugins/plugin_list_items.h"
#include "import/plugins/test_support_plugins.h"
#include "platform/test_application.h"
#include "settings/dictionary_packages.h"
#include "settings/options.h"
#include "settings/spelling_dictionaries.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// The source is opened by path and read to its end (length -1), but libzip reads the bytes only in
// zip_close, so the file must still exist then. A successful zip_file_add takes over the source,
// which is why it is not freed here.
void AddZipEntry(zip_t* archive, const char* name, const QString& file) {
  zip_source_t* source = zip_source_file(archive, QFile::encodeName(file).constData(), 0, -1);
  ASSERT_NE(source, nullptr);
  ASSERT_GE(zip_file_add(archive, name, source, 0), 0);
}

// Packs one file under the given entry name. ZIP_TRUNCATE drops whatever an older archive of that
// name held, so the package has exactly this entry. It returns void because the fatal ASSERT
// macros need that.
void ZipFile(const QString& zipName, const char* entryName, const QString& file) {
  int error = 0;
  zip_t* archive =
      zip_open(QFile::encodeName(zipName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  AddZipEntry(archive, entryName, file);
  // Here the archive is really written, so an unreadable input file shows up as a failure of this
  // call.
  ASSERT_EQ(zip_close(archive), 0);
}

// Needs a current item in the list, so call it only after a plug-in has been selected.
QString GetListItemPluginFile(const TAboutPluginsDialog& dialog) {
  return GetListItemPlugin(dialog.PluginsList->currentItem()).FileName;
}

// Each test gets its own fixture, so the recorded messages start empty and can be compared as
// whole lists. Dialogs are locals of the test bodies and are gone before TearDown destroys the
// options.
class AboutPluginsDialogTest : public ::testing::Test {
 protected:
  // The application object must exist before any widget is made.
  void SetUp() override {
    EnsureTestApplication();
    theApp = &app_;
    CreateOptions();
  }
  // Undoes SetUp in reverse, so theApp still points to the recorder while the options are
  // destroyed.
  void TearDown() override {
    DestroyOptions();
    theApp = nullptr;
  }

  TestPluginHome home_;
  RecordingPluginApp app_;
};

TEST_F(AboutPluginsDialogTest, APackageInstallsIntoASubFolderIsShownSelectedAndUninstalls) {
  TAboutPluginsDialog dialog;
  QStringList configured;
  dialog.SetOptionsCallback([&configured](const QString& file) { configured << file; });
  // Child widgets report isVisible() as false until their window is shown, so the visibility
  // checks below depend on this call.
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add-ons"));
  EXPECT_EQ(dialog.Pages->tabText(0), QStringLiteral("Plugins  "));
  EXPECT_EQ(dialog.Pages->tabText(1), QStringLiteral("Dictionaries  "));
  EXPECT_EQ(dialog.Pages->currentIndex(), 0);
  // Nothing installed: only the text and the install controls.
  EXPECT_TRUE(dialog.NoPluginsLabel->isVisible());
  EXPECT_EQ(dialog.NoPluginsLabel->text(),
            QStringLiteral("There are no plugins installed currently!"));
  EXPECT_FALSE(dialog.PluginsList->isVisible());
  EXPECT_FALSE(dialog.PluginInfoGroup->isVisible());
  EXPECT_TRUE(dialog.InstallPluginButton->isVisible());
  EXPECT_TRUE(dialog.DownloadPluginsLabel->isVisible());

  // Put into the folder behind the dialog's back, it can only be listed if the install rereads the
  // folder. With two rows, the check of the current item also has something to tell apart.
  home_.AddPlugin(QStringLiteral("other.so"));
  const QString package = home_.Path(QStringLiteral("Tools.zip"));
  // The entry's path decides the place expected below: "tools/test.so" under the plug-ins folder,
  // with the entry's lower-case folder, while the message names the archive, "Tools.zip".
  ZipFile(package, "tools/test.so", QStringLiteral(KESTRIN_TEST_PLUGIN));
  dialog.SetPluginChooser([package] { return package; });
  dialog.InstallPluginButton->click();
  EXPECT_EQ(app_.shown, QStringList{QStringLiteral("Successfully installed 'Tools.zip'.")});
  ASSERT_EQ(dialog.PluginsList->count(), 2);
  EXPECT_FALSE(dialog.NoPluginsLabel->isVisible());
  EXPECT_EQ(GetListItemPluginFile(dialog), home_.PluginsFolder() + QStringLiteral("tools/test.so"));
  EXPECT_EQ(dialog.PluginFileLabel->text(), QStringLiteral("test.so"));
  EXPECT_EQ(dialog.PluginVersionLabel->text(), QStringLiteral("1.2.3"));
  EXPECT_EQ(dialog.PluginAuthorLabel->text(), QStringLiteral("The test author"));
  EXPECT_EQ(dialog.PluginTypeLabel->text(),
            QStringLiteral("Import plugin, Export plugin, Test Plugin Files"));
  EXPECT_TRUE(dialog.PluginDescriptionMemo->toPlainText().startsWith(
      QStringLiteral("Imports and exports")));
  EXPECT_TRUE(dialog.PluginOptionsButton->isVisible());
  EXPECT_TRUE(dialog.UninstallPluginButton->isEnabled());
  dialog.PluginOptionsButton->click();
  // The callback gets the full path, though the label shows just "test.so".
  EXPECT_EQ(configured, QStringList{home_.PluginsFolder() + QStringLiteral("tools/test.so")});

  // Cancel is the default; OK removes the package's folder.
  QString question;
  bool cancelDefault = false;
  // The click below opens a modal form and returns only once that is closed. The timer must
  // therefore be queued first, so that it fires inside the form's own event loop. For the same
  // reason the locals captured by reference are still alive when it runs.
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TTaskDialogForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    question = form->MessageLabel->text();
    cancelDefault = form->CancelButton->isDefault();
    EXPECT_EQ(form->OkButton->text(), QStringLiteral("&Uninstall"));
    form->OkButton->click();
  });
  dialog.UninstallPluginButton->click();
  EXPECT_EQ(question, QStringLiteral("Are you sure you want to uninstall selected plugin?"));
  EXPECT_TRUE(cancelDefault);
  // The whole sub-folder must go, not just the library in it.
  EXPECT_FALSE(QFileInfo::exists(home_.PluginsFolder() + QStringLiteral("tools")));
  ASSERT_EQ(dialog.PluginsList->count(), 1);
  EXPECT_EQ(dialog.PluginFileLabel->text(), QStringLiteral("other.so"));
}

TEST_F(AboutPluginsDialogTest, TypeTextsAndShippedPlugins) {
  // The description is set to "Files" in every row, so only the extension decides whether it
  // appears: {0, 1, ".x"} gives "Export plugin, Files", while {2, 0, ""} gives just "Import
  // plugin". That row also shows that an import interface of 2 counts like 1.
  struct Case {
    int importInterface, exportInterface;
    const char* extension;
    const char* text;
  } cases[] = {{1, 1, ".tpx", "Import plugin, Export plugin, Files"},
               {2, 0, "", "Import plugin"},
               {0, 1, "", "Export plugin"},
               {0, 1, ".x", "Export plugin, Files"}};
  for (const Case& c : cases) {
    PluginInformation plugin;
    plugin.ImportInterface = c.importInterface;
    plugin.ExportInterface = c.exportInterface;
    plugin.FileExtension = QString::fromUtf8(c.extension);
    plugin.FileTypeDescription = QStringLiteral("Files");
    EXPECT_EQ(FormatPluginTypeText(plugin), QString::fromUtf8(c.text)) << c.text;
  }
  // A shipped plug-in is listed like the others but cannot be uninstalled.
  home_.AddPlugin(QStringLiteral("CSV.so"));
  TAboutPluginsDialog dialog;
  dialog.show();
  ASSERT_EQ(dialog.PluginsList->count(), 1);
  EXPECT_FALSE(dialog.UninstallPluginButton->isEnabled());
}

TEST_F(AboutPluginsDialogTest, DictionariesInstallUninstallAddRemoveAndCheck) {
  const QString converted = home_.Path(QStringLiteral("en-US-10-1.bdic"));
  // execute() waits for the converter and returns its exit code, or a negative value if it could
  // not start or crashed, so 0 means the converted file is ready to be packed.
  ASSERT_EQ(QProcess::execute(KESTRIN_CONVERT_DICT,
                              {QStringLiteral(KESTRIN_HUNSPELL_DIR "/en_US.dic"), converted}),
            0);
  const QString package = home_.Path(QStringLiteral("en-US.zip"));
  ZipFile(package, "en-US-10-1.bdic", converted);

  TAboutPluginsDialog dialog;
  dialog.SetActivePage(TAboutPluginsDialog::kDictionariesPage);
  dialog.SetDictionaryPackageChooser([package] { return package; });
  dialog.show();
  EXPECT_EQ(dialog.Pages->currentIndex(), 1);
  // Entry 0 is a prompt and not a language, so the Add button stays off while it is current.
  EXPECT_EQ(dialog.AddDictionaryComboBox->itemText(0),
            QStringLiteral("[Add additional spelling dictionaries]"));
  EXPECT_FALSE(dialog.AddDictionaryButton->isEnabled());
  ASSERT_EQ(dialog.DictionariesList->topLevelItemCount(), 1);
  // Column 1 holds the dictionary's file name and is empty while the language has no file.
  EXPECT_EQ(dialog.DictionariesList->topLevelItem(0)->text(1), QString());

  dialog.InstallDictionaryButton->click();
  EXPECT_EQ(app_.shown, QStringList{QStringLiteral("Successfully installed 'en-US.zip'.")});
  // Still one row: the package supplies the file for the language already listed.
  ASSERT_EQ(dialog.DictionariesList->topLevelItemCount(), 1);
  // Fetched after the install, and again after German is added, because item pointers must not be
  // kept across a refill.
  QTreeWidgetItem* english = dialog.DictionariesList->topLevelItem(0);
  EXPECT_EQ(english->text(1), QStringLiteral("en-US-10-1.bdic"));
  EXPECT_FALSE(dialog.UninstallDictionaryButton->isEnabled());

  // The popup follows the selection and the check marks.
  english->setSelected(true);
  EXPECT_TRUE(dialog.UninstallDictionaryButton->isEnabled());
  EXPECT_TRUE(dialog.RemoveDictionaryButton->isEnabled());
  // The popup is never opened here, so its entries are brought up to date by hand before they are
  // read.
  dialog.UpdateDictionaryMenu();
  EXPECT_FALSE(dialog.EnableDictionaryMenuItem->isEnabled());
  EXPECT_TRUE(dialog.DisableDictionaryMenuItem->isEnabled());
  // trigger() does nothing on a disabled action, so the check above matters. Clearing the check
  // mark in turn renames the file on disk.
  dialog.DisableDictionaryMenuItem->trigger();
  EXPECT_EQ(english->checkState(0), Qt::Unchecked);
  dialog.UpdateDictionaryMenu();
  EXPECT_TRUE(dialog.EnableDictionaryMenuItem->isEnabled());
  EXPECT_FALSE(dialog.DisableDictionaryMenuItem->isEnabled());
  // The files keep the state, and the engine is not given a switched-off dictionary.
  const QString folder = GetDictionariesFolder();
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/en-US-10-1.bdic")));
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/en-US-10-1.bdic.disabled")));
  // The settings still name the language, but its file now ends in ".disabled", so nothing is
  // resolved.
  EXPECT_EQ(ResolveSpellCheckLanguages(GetOptions()->GetSpellingDictionaries()), QStringList());

  // Adding German, then a language already chosen cannot be added again.
  const int german = dialog.AddDictionaryComboBox->findText(QStringLiteral("German"));
  // findText gives -1 for a missing text and 0 would be the prompt, so this rules out both.
  ASSERT_GT(german, 0);
  dialog.AddDictionaryComboBox->setCurrentIndex(german);
  EXPECT_TRUE(dialog.AddDictionaryButton->isEnabled());
  dialog.AddDictionaryButton->click();
  EXPECT_EQ(dialog.AddDictionaryComboBox->currentIndex(), 0);
  EXPECT_EQ(ListSpellingDictionaryNames(GetOptions()->GetSpellingDictionaries()),
            (QStringList{"en-US", "de-DE"}));
  dialog.AddDictionaryComboBox->setCurrentIndex(german);
  EXPECT_FALSE(dialog.AddDictionaryButton->isEnabled());
  ASSERT_EQ(dialog.DictionariesList->topLevelItemCount(), 2);
  // Refilled, the switched-off dictionary is listed unchecked; checking it switches it on.
  english = dialog.DictionariesList->topLevelItem(0);
  EXPECT_EQ(english->checkState(0), Qt::Unchecked);
  EXPECT_EQ(english->text(1), QStringLiteral("en-US-10-1.bdic.disabled"));
  // The item's change signal is delivered directly, so the file and the name in column 1 have
  // already changed when this returns.
  english->setCheckState(0, Qt::Checked);
  EXPECT_EQ(english->text(1), QStringLiteral("en-US-10-1.bdic"));
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/en-US-10-1.bdic")));
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/en-US-10-1.bdic.disabled")));
  // The settings hold "en-US" and "de-DE" here. The first resolves to its file's base name,
  // "en-US-10-1"; German has no file installed and adds nothing.
  EXPECT_EQ(ResolveSpellCheckLanguages(GetOptions()->GetSpellingDictionaries()),
            QStringList{QStringLiteral("en-US-10-1")});
  dialog.DictionariesList->topLevelItem(1)->setSelected(true);
  dialog.RemoveDictionaryButton->click();
  EXPECT_EQ(ListSpellingDictionaryNames(GetOptions()->GetSpellingDictionaries()),
            QStringList{"en-US"});

  // Uninstalling asks with Yes as the default and deletes the files.
  dialog.DictionariesList->topLevelItem(0)->setSelected(true);
  // No timer is needed as for the plug-in: this question goes to the recording application, which
  // answers without opening a window.
  dialog.UninstallDictionaryButton->click();
  EXPECT_EQ(
      app_.asked,
      QStringList{QStringLiteral("Are you sure you want to uninstall selected dictionaries?")});
  EXPECT_EQ(app_.askedDefault, DialogAnswer::Yes);
  // The row disappears too, instead of staying with an empty file name as it was before the
  // install.
  EXPECT_EQ(dialog.DictionariesList->topLevelItemCount(), 0);
  EXPECT_FALSE(QFile::exists(GetDictionariesFolder() + QStringLiteral("/en-US-10-1.bdic")));
}

}  // namespace
}  // namespace Kestrin
