/*
 * Drives the real dialogs without a person: a dialog test queues an answer with AnswerNextDialog,
 * then calls the picker, whose modal loop runs that answer. The order matters, since the picker
 * blocks until the dialog is closed. The fixture points the settings at folders under its home
 * folder and stores what an answer saw in its fields, which the test checks once the picker has
 * returned. The filter tests need no dialog and call the conversions directly.
 */
#include "commands/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

#include "base/ui_texts.h"
#include "commands/dialog_test_support.h"
#include "platform/test_application.h"
#include "settings/settings_test_fixture.h"

namespace Kestrin {
namespace {

TEST(FileFilterTest, ConvertsBarSeparatedPairsToQtFilters) {
  struct Case {
    QString filter;
    QString expected;
  };
  // The trailing bar in the fourth case adds no entry, and the commas in a name disappear with its
  // brackets because the patterns come from the second part.
  const Case cases[] = {
      {"Kestrin Notebooks (*.knb)|*.knb", "Kestrin Notebooks (*.knb)"},
      {"Ms Word Outlines (*.docx, *.rtf)|*.docx;*.rtf", "Ms Word Outlines (*.docx *.rtf)"},
      {"JPEG File Interchange Format(*.jpg, *.jpeg)|*.jpg;*.jpeg|Portable Network Graphics "
       "(*.png)|*.png",
       "JPEG File Interchange Format (*.jpg *.jpeg);;Portable Network Graphics (*.png)"},
      {"All Files (*.*)|*.*|Pictures (*.bmp; *.gif;)|*.bmp;*.gif|",
       "All Files (*.*);;Pictures (*.bmp *.gif)"},
      {"Plugin Files|*.kpl", "Plugin Files (*.kpl)"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConvertFileFilter(c.filter), c.expected) << c.filter.toStdString();
}

TEST(FileFilterTest, PictureTypesChooseTheirSaveEntry) {
  const std::pair<const char*, int> cases[] = {{"jpg", 1}, {"JPEG", 1}, {"png", 2}, {"Bmp", 3},
                                               {"tif", 5}, {"tiff", 5}, {"GIF", 1}, {"", 1}};
  for (const auto& [type, index] : cases) EXPECT_EQ(GetPictureFilterIndex(type), index) << type;
}

// The name the dialog proposes, as the user sees it.
QString FileNameField(QFileDialog& dialog) {
  // Qt's own dialog gives its name field this object name; the marker text makes a test fail
  // readably where no such field exists.
  auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
  return edit != nullptr ? edit->text() : QStringLiteral("<no name field>");
}

class FileDialogsTest : public SettingsTest {
 protected:
  // The remembered folders are globals that outlive a test, so they are cleared before each one;
  // the options must exist before locations can be set in them.
  void SetUp() override {
    EnsureTestApplication();
    SettingsTest::SetUp();
    ForgetRememberedFolders();
    CreateOptions();
    external_ = home_.path() + "/external";
    notebooks_ = home_.path() + "/notebooks";
    data_ = home_.path() + "/data";
    for (const QString& folder : {external_, notebooks_, data_}) QDir().mkpath(folder);
    GetOptions()->SetFileLocation(kExternalFilesLocation, external_);
    GetOptions()->SetFileLocation(kNotebooksLocation, notebooks_);
    WriteFile(data_ + "/a.txt", "a");
  }
  void TearDown() override { DestroyOptions(); }

  // Shows the next file dialog, records where it started and what it proposes, and chooses
  // the given file (an empty one cancels).
  void Answer(const QString& choose) {
    // The lambda runs only after Answer has returned, so it holds its own copy of choose.
    AnswerNextDialog<QFileDialog>([this, choose](QFileDialog& dialog) {
      // absolutePath drops the closing slash of a remembered folder, so the tests can compare with
      // data_ directly.
      startedIn_ = dialog.directory().absolutePath();
      selectedFilter_ = dialog.selectedNameFilter();
      suffix_ = dialog.defaultSuffix();
      if (choose.isEmpty()) {
        dialog.reject();
        return;
      }
      dialog.selectFile(choose);
      // QFileDialog declares accept protected, QDialog has it public; through the base reference
      // the virtual call still reaches the file dialog's own accept.
      static_cast<QDialog&>(dialog).accept();
    });
  }

  QString external_, notebooks_, data_;
  QString startedIn_, selectedFilter_, suffix_;
};

TEST_F(FileDialogsTest, EachFunctionRemembersItsOwnFolder) {
  const QString filter = "Text (*.txt)|*.txt";
  Answer(data_ + "/a.txt");
  EXPECT_EQ(SelectFileToOpen(filter), data_ + "/a.txt");
  EXPECT_EQ(startedIn_, external_);

  // The first dialog started in external_, but the file was chosen in data_, so the second one
  // starts there.
  Answer({});
  EXPECT_EQ(SelectFileToOpen(filter), QString());
  EXPECT_EQ(startedIn_, data_);

  // The cancel kept the folder; another function still starts from its setting.
  Answer({});
  SelectFileToOpen(filter);
  EXPECT_EQ(startedIn_, data_);
  Answer({});
  SelectCodeSnippetFileToOpen(filter);
  EXPECT_EQ(startedIn_, external_);
  Answer({});
  SelectNotebookFileToImport(LoadResString(Reconst::NotebookFileFilter));
  EXPECT_EQ(startedIn_, notebooks_);
}

TEST_F(FileDialogsTest, ARemovedFolderFallsBackToTheSetting) {
  WriteFile(home_.path() + "/gone/b.txt", "b");
  Answer(home_.path() + "/gone/b.txt");
  SelectFileToOpen("Text|*.txt");
  // The folder has to be remembered first and removed afterwards: only then does the stored path
  // fail the directory test.
  QDir(home_.path() + "/gone").removeRecursively();
  Answer({});
  SelectFileToOpen("Text|*.txt");
  EXPECT_EQ(startedIn_, external_);
}

TEST_F(FileDialogsTest, TheLegacyImportStartsFromTheCallerUntilItRemembers) {
  Answer(data_ + "/a.txt");
  EXPECT_EQ(SelectLegacyFilesToImport(notebooks_), QStringList{data_ + "/a.txt"});
  EXPECT_EQ(startedIn_, notebooks_);
  // external_ is passed this time, yet the folder of the first choice wins.
  Answer({});
  EXPECT_TRUE(SelectLegacyFilesToImport(external_).isEmpty());
  EXPECT_EQ(startedIn_, data_);
}

TEST_F(FileDialogsTest, SaveDialogsProposeNameExtensionAndFilter) {
  QString proposed;
  // Reads the proposals while the dialog is open and then cancels, so the pickers' empty results
  // are ignored and only the recorded values count.
  auto record = [&](QFileDialog& dialog) {
    proposed = FileNameField(dialog);
    selectedFilter_ = dialog.selectedNameFilter();
    suffix_ = dialog.defaultSuffix();
    dialog.reject();
  };
  AnswerNextDialog<QFileDialog>(record);
  SelectExportFile("Text|*.txt", ".txt", "what?.txt");
  EXPECT_EQ(proposed, QString());
  EXPECT_EQ(suffix_, "txt");

  AnswerNextDialog<QFileDialog>(record);
  SelectCodeSnippetFileToSave(LoadResString(Reconst::AllFilesFileFilter), ".*");
  EXPECT_EQ(suffix_, QString());

  AnswerNextDialog<QFileDialog>(record);
  // "tiff" maps to index 5, so entries[4] is selected; "GIF" below has no entry and gets the
  // first.
  SelectPictureFileToSave("tiff", "picture");
  EXPECT_TRUE(selectedFilter_.startsWith("Tag Image File Format")) << selectedFilter_.toStdString();
  AnswerNextDialog<QFileDialog>(record);
  SelectPictureFileToSave("GIF", "picture");
  EXPECT_TRUE(selectedFilter_.startsWith("JPEG")) << selectedFilter_.toStdString();

  // The suggested text file becomes a notebook name to which the dialog adds ".knb".
  AnswerNextDialog<QFileDialog>([&](QFileDialog& dialog) {
    proposed = FileNameField(dialog);
    static_cast<QDialog&>(dialog).accept();
  });
  const QString chosen = SelectNotebookFileToSave(LoadResString(Reconst::NotebookFileFilter),
                                                  ".knb", "/x/My Notes.txt");
  EXPECT_EQ(proposed, "My Notes");
  EXPECT_EQ(chosen, notebooks_ + "/My Notes.knb");
}

TEST_F(FileDialogsTest, TheFolderPickerWritesBackOnlyWhenConfirmed) {
  QString folder = data_;
  AnswerNextDialog<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(SelectFolder("Select Folder:", folder));
  EXPECT_EQ(folder, data_);

  AnswerNextDialog<QFileDialog>([this](QFileDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Select Folder:");
    EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
    dialog.setDirectory(external_);
    dialog.selectFile(external_);
    static_cast<QDialog&>(dialog).accept();
  });
  EXPECT_TRUE(SelectFolder("Select Folder:", folder));
  EXPECT_EQ(folder, external_);
}

}  // namespace
}  // namespace Kestrin
