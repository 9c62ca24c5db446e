// The older-topics wizard driven through its controls offscreen, over topic files the tests
// write and real notebook files in a temporary notebooks folder.
#include "import/legacy/legacy_import_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

#include "api/note_repository.h"
#include "base/file_locations.h"
#include "base/localization_hook.h"
#include "base/ui_texts.h"
#include "commands/dialog_test_support.h"
#include "commands/legacy_file_import.h"
#include "import/legacy/legacy_notebooks_test_support.h"
#include "import/legacy/legacy_topics_wizard.h"
#include "interop/auto_uuid.h"
#include "options/options_choosers.h"
#include "platform/test_application.h"
#include "settings/options.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
namespace {

// The fixture gives each test its own home, program, notebooks and options inside folder_, so that
// the wizard works on real files without touching the user's. A test writes its topic files first,
// then calls Open(), which builds an importer and a dialog over them, and drives the pages by
// clicking the dialog's buttons. An import runs inside the click that starts it, so questions have
// to be prepared for before that click, and results can be read right after it.
class LegacyImportDialogTest : public LegacyNotebooksTest {
 protected:
  // The order counts: the environment variables and the program folder are in place before
  // InitializeAppFolders, and the options exist before GetOptions() is written to.
  void SetUp() override {
    LegacyNotebooksTest::SetUp();
    EnsureTestApplication();
    InstallResStringHook();
    // These variables belong to the whole process, so each SetUp points them at the folder of its
    // own test.
    qputenv("HOME", folder_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", FilePath(QStringLiteral(".config")).toUtf8());
    qputenv("XDG_DATA_HOME", FilePath(QStringLiteral(".local/share")).toUtf8());
    QDir().mkpath(FilePath(QStringLiteral("program")));
    InitializeAppFolders(FilePath(QStringLiteral("program")));
    CreateOptions();
    GetOptions()->SetFileLocation(kNotebooksLocation, FilePath(QStringLiteral("notebooks")));
    // Only the path is set here. A test that needs state icons writes the file itself; for the
    // others it does not exist.
    GetOptions()->userStateIconsLegacyFile = FilePath(QStringLiteral("custom_state_images.bmp"));
    QDir().mkpath(FilePath(QStringLiteral("notebooks")));
  }
  // Tears down in reverse: the dialog borrows the importer and works on the options, so it goes
  // first and the options go after both. The application folders then point away from the test's
  // temporary folder.
  void TearDown() override {
    dialog_.reset();
    importer_.reset();
    DestroyOptions();
    InitializeAppFolders(QDir::currentPath());
  }

  QString Notebook(const QString& name) const {
    return FilePath(QStringLiteral("notebooks/") + name + QStringLiteral(".knb"));
  }
  std::vector<QString> SectionTitles(const QString& notebook) { return SectionTitlesOf(notebook); }

  // Builds a fresh importer and wizard over the "topics" folder as it is now, so topics must be
  // written before the call. The returned reference lasts until the next Open() or TearDown, since
  // both destroy the dialog behind it.
  TLegacyImportDialog& Open() {
    dialog_.reset();  // before the importer it listens to
    importer_ = std::make_unique<LegacyMassImporter>(&open_, &favorites_, nullptr, this);
    // The factory handed over reads choosers_ at the moment it is called. A test can therefore
    // replace choosers_ while the dialog is open and the next pick uses the new one; passing
    // choosers_ itself would fix the choice here.
    dialog_ = std::make_unique<TLegacyImportDialog>(
        nullptr, &stateImages_, FilePath(QStringLiteral("topics")), importer_.get(),
        [this] { return choosers_(); });
    dialog_->show();
    // Lets the events queued by show() be delivered before a test looks at the controls.
    QApplication::processEvents();
    return *dialog_;
  }
  // Topics page, then the target page with that choice.
  void ToTargets(TLegacyImportDialog& dialog, QRadioButton* choice) {
    // click() does nothing on a disabled button, so this needs at least one checked topic;
    // otherwise the page check below fails.
    dialog.SelectContentNextButton->click();
    EXPECT_EQ(dialog.Pages->currentWidget(), dialog.SelectTargetTab);
    choice->click();
  }
  // Fails the test when a question shows where none is expected.
  static void ExpectNoQuestion() {
    // Must be called directly before the click under test. The timer fires on the first turn of an
    // event loop, which is the question's own loop if one opens, and it looks only that once.
    // Pressing Cancel ends that loop, so an unexpected question fails the test instead of hanging
    // it.
    QTimer::singleShot(0, [] {
      // The cast also passes over a missing modal widget and over any other kind of dialog, such
      // as the wizard itself.
      if (auto* form = dynamic_cast<TTaskDialogForm*>(QApplication::activeModalWidget())) {
        ADD_FAILURE() << "unexpected question: " << form->MessageLabel->text().toStdString();
        form->CancelButton->click();
      }
    });
  }

  AppFavorites favorites_;
  // The dialog gets the address of this list, and the state-picking test compares that address.
  ImageList stateImages_{QStringLiteral("States"), {16, 16}, ImageList::Kind::Scaled};
  // What the open dialog picks states with.
  OptionsChoosersFactory choosers_ = [] { return CreateDesktopChoosers(); };
  std::unique_ptr<LegacyMassImporter> importer_;
  // Declared after importer_, so that it is destroyed before it even without the resets in
  // TearDown.
  std::unique_ptr<TLegacyImportDialog> dialog_;
};

// Covers the first page without and with topics, then the caption of the target page's forward
// button.
TEST_F(LegacyImportDialogTest, TheTopicListDecidesNext) {
  {
    // Nothing has been written to the topics folder yet. The block keeps this reference from being
    // used after the second Open() has destroyed its dialog.
    TLegacyImportDialog& empty = Open();
    EXPECT_EQ(empty.FoundTopicsLabel->text(),
              LoadResString(Reconst::MassImportNoTopicsFoundCaption));
    // isHidden() reports the list's own state, whereas isVisible() also needs every ancestor to be
    // shown.
    EXPECT_TRUE(empty.TopicsListEdit->isHidden());
    EXPECT_TRUE(empty.SelectContentBrowseButton->isVisible());
    EXPECT_FALSE(empty.SelectContentNextButton->isEnabled());
  }
  // Written in reverse, so that finding Alpha in row 0 shows the list is sorted and not in order
  // of creation.
  Topic(QStringLiteral("Beta"));
  Topic(QStringLiteral("Alpha"));
  TLegacyImportDialog& dialog = Open();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kestrin 6 Topics Import"));
  EXPECT_EQ(dialog.GetHelpKeyword(), QStringLiteral("legacy-import-dialog"));
  EXPECT_EQ(dialog.FoundTopicsLabel->text(),
            QStringLiteral("We found the following Kestrin 6 topics on your computer:"));
  ASSERT_EQ(dialog.TopicsListEdit->count(), 2);
  EXPECT_EQ(dialog.TopicsListEdit->item(0)->text(), QStringLiteral("Alpha"));
  EXPECT_TRUE(dialog.SelectContentNextButton->isEnabled());
  dialog.UnselectAllButton->click();
  EXPECT_FALSE(dialog.SelectContentNextButton->isEnabled());
  // One checked topic of two is enough for Next; not all of them are needed.
  dialog.TopicsListEdit->item(1)->setCheckState(Qt::Checked);
  EXPECT_TRUE(dialog.SelectContentNextButton->isEnabled());

  // The forward caption says whether another page follows.
  dialog.SelectContentNextButton->click();
  EXPECT_EQ(dialog.SelectTargetNextButton->text(), QStringLiteral("&Import"));
  dialog.CustomNotebookRadioEdit->click();
  EXPECT_EQ(dialog.SelectTargetNextButton->text(), QStringLiteral("&Next"));
  dialog.SingleNotebookRadioEdit->click();
  // With a single notebook again, the icon mapping page is now the only reason for another page,
  // so "&Next" here comes from this box alone.
  dialog.ImportUserStatesRadioEdit->click();
  EXPECT_EQ(dialog.SelectTargetNextButton->text(), QStringLiteral("&Next"));
  dialog.SelectTargetBackButton->click();
  EXPECT_EQ(dialog.Pages->currentWidget(), dialog.SelectContentTab);
}

TEST_F(LegacyImportDialogTest, SingleNotebookWithoutAnExistingFileAsksNothing) {
  Topic(QStringLiteral("Alpha"));
  Topic(QStringLiteral("Beta"));
  TLegacyImportDialog& dialog = Open();
  ToTargets(dialog, dialog.SingleNotebookRadioEdit);
  dialog.ImportFavoritesRadioEdit->setChecked(false);
  ExpectNoQuestion();
  dialog.SelectTargetNextButton->click();

  const QString file = Notebook(QStringLiteral("My Notebook"));
  // The default path is worked out from the notebooks folder in the options, which SetUp pointed
  // into the temporary folder.
  EXPECT_EQ(TLegacyImportDialog::GetDefaultNotebookFile(), file);
  EXPECT_EQ(dialog.Pages->currentWidget(), dialog.DoneTab);
  // The run made this notebook, so it holds the topics' sections and nothing else. A notebook that
  // existed before keeps a "Section 1" ahead of them, as the next tests show.
  EXPECT_EQ(SectionTitles(file), (std::vector<QString>{"Alpha", "Beta"}));
  EXPECT_EQ(dialog.DoneTitleLabel->text(), QStringLiteral("Success! Import completed"));
  EXPECT_TRUE(dialog.DoneTopicsEdit->isHidden());
  EXPECT_EQ(dialog.DoneCloseButton->text(), QStringLiteral("&Open Notebook"));
  EXPECT_TRUE(dialog.HasImportedNotebook());
  EXPECT_EQ(dialog.GetImportedNotebookFile(), file);
  dialog.DoneCloseButton->click();
  // The result is still readable because the fixture owns the dialog and closing does not delete
  // it. The value 8 differs from QDialog's Accepted (1) and Rejected (0), so the caller can tell
  // this button from both.
  EXPECT_EQ(dialog.result(), kModalClose);
}

// Three topics go to three notebooks, of which Alpha and Gamma exist and Beta does not. The
// question is refused first and accepted on a second attempt from the same page.
TEST_F(LegacyImportDialogTest, SeparateNotebooksAskOnceAboutTheRunsExistingFiles) {
  Topic(QStringLiteral("Alpha"));
  Topic(QStringLiteral("Beta"));
  Topic(QStringLiteral("Gamma"));
  // The default notebook receives no topic here, so it is not asked about.
  ASSERT_TRUE(CreateNotebook(Notebook(QStringLiteral("My Notebook"))));
  ASSERT_TRUE(CreateNotebook(Notebook(QStringLiteral("Alpha"))));
  ASSERT_TRUE(CreateNotebook(Notebook(QStringLiteral("Gamma"))));
  TLegacyImportDialog& dialog = Open();
  ToTargets(dialog, dialog.SeparateNotebooksRadioEdit);

  int questions = 0;
  QString message;
  QString okCaption;
  auto answer = [&](bool proceed) {
    // Has to be armed before the click, because the click does not return while the question is
    // open. The handler runs after this lambda has returned, so proceed is captured by value; the
    // counters and texts belong to the test body and are captured by reference.
    AnswerNextDialog<TTaskDialogForm>([&, proceed](TTaskDialogForm& form) {
      ++questions;
      message = form.MessageLabel->text();
      okCaption = form.OkButton->text();
      // Enter pressed without reading must not start writing into existing notebooks.
      EXPECT_TRUE(form.CancelButton->isDefault());
      (proceed ? form.OkButton : form.CancelButton)->click();
    });
  };
  answer(false);
  dialog.SelectTargetNextButton->click();
  // Two files exist, yet there is one question, and its message names both.
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(okCaption, QStringLiteral("&Continue Import"));
  EXPECT_TRUE(message.startsWith(QStringLiteral("Notebook with this name already exists.")));
  EXPECT_TRUE(message.contains(Notebook(QStringLiteral("Alpha"))));
  EXPECT_TRUE(message.contains(Notebook(QStringLiteral("Gamma"))));
  EXPECT_FALSE(message.contains(QStringLiteral("My Notebook")));
  EXPECT_FALSE(message.contains(Notebook(QStringLiteral("Beta"))));
  // Refusing leaves the wizard on the page it was on, which is why the same button can be clicked
  // again below.
  EXPECT_EQ(dialog.Pages->currentWidget(), dialog.SelectTargetTab);
  EXPECT_TRUE(SectionTitles(Notebook(QStringLiteral("Alpha"))).empty());  // never opened

  answer(true);
  dialog.SelectTargetNextButton->click();
  EXPECT_EQ(questions, 2);
  // The existing notebook is added to, not replaced: its own section stays first and the topic
  // follows.
  EXPECT_EQ(SectionTitles(Notebook(QStringLiteral("Alpha"))),
            (std::vector<QString>{"Section 1", "Alpha"}));
  EXPECT_EQ(SectionTitles(Notebook(QStringLiteral("Beta"))), (std::vector<QString>{"Beta"}));
  // One file is reported although three notebooks were filled; here it is that of the last topic.
  EXPECT_EQ(dialog.GetImportedNotebookFile(), Notebook(QStringLiteral("Gamma")));
}

// Each topic gets a combo box of its own. The names are edited, checked on leaving the box,
// offered to the other boxes and finally used as targets, with two topics sharing one notebook.
TEST_F(LegacyImportDialogTest, ChosenNotebooksAreCheckedOnLeavingAndShared) {
  Topic(QStringLiteral("Alpha"));
  Topic(QStringLiteral("Beta"));
  Topic(QStringLiteral("Gamma"));
  TLegacyImportDialog& dialog = Open();
  ToTargets(dialog, dialog.CustomNotebookRadioEdit);
  dialog.SelectTargetNextButton->click();
  EXPECT_EQ(dialog.Pages->currentWidget(), dialog.SelectNotebooksTab);
  EXPECT_EQ(dialog.SelectNotebooksTabNextButton->text(), QStringLiteral("&Import"));
  std::vector<QComboBox*> combos = dialog.NotebookComboBoxes();
  ASSERT_EQ(combos.size(), 3u);
  EXPECT_EQ(combos[0]->currentText(), QStringLiteral("My Notebook"));
  EXPECT_GT(combos[0]->geometry().left(), 20);
  EXPECT_EQ(combos[0]->geometry().top(), 10);
  // bottom() is the last pixel row inside the box, so a strictly smaller value means that the rows
  // do not overlap.
  EXPECT_LT(combos[0]->geometry().bottom(), combos[1]->geometry().top());

  // Sends the focus loss directly, so the test does not depend on the window really having the
  // focus. sendEvent() delivers at once, through any event filters on the combo box, and does not
  // take the event over, so it can live on the stack.
  auto leave = [](QComboBox* combo) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(combo, &out);
  };
  combos[0]->setEditText(QStringLiteral("Shared"));
  leave(combos[0]);
  // A slash separates folders and cannot be part of a file name, so leaving the box puts the
  // default name back.
  combos[1]->setEditText(QStringLiteral("a/b"));
  leave(combos[1]);
  EXPECT_EQ(combos[1]->currentText(), QStringLiteral("My Notebook"));
  combos[2]->setEditText(QStringLiteral("Shared"));
  leave(combos[2]);
  // "Shared" was entered twice but is listed once, and the rejected "a/b" left no trace.
  EXPECT_EQ(dialog.GetNotebookNames(), (QStringList{"My Notebook", "Shared"}));
  // Opening the list must offer both names without changing the text already chosen in this box.
  combos[1]->showPopup();
  EXPECT_EQ(combos[1]->count(), 2);
  EXPECT_EQ(combos[1]->currentText(), QStringLiteral("My Notebook"));
  combos[1]->hidePopup();

  // Created only now, so the file exists when the import starts. Unlike the separate-notebooks
  // choice, a notebook named per topic is used without a question.
  ASSERT_TRUE(CreateNotebook(Notebook(QStringLiteral("Shared"))));
  ExpectNoQuestion();
  dialog.SelectNotebooksTabNextButton->click();
  // Topics 0 and 2 end up in one notebook, in list order, behind the section it already had.
  EXPECT_EQ(SectionTitles(Notebook(QStringLiteral("Shared"))),
            (std::vector<QString>{"Section 1", "Alpha", "Gamma"}));
  EXPECT_EQ(SectionTitles(Notebook(QStringLiteral("My Notebook"))), (std::vector<QString>{"Beta"}));
  EXPECT_EQ(dialog.GetImportedNotebookFile(), Notebook(QStringLiteral("Shared")));
}

// Follows the icon strip from the file to the replacement entries, the grid, a pick by double
// click and the import, and then repeats the page with the file gone.
TEST_F(LegacyImportDialogTest, TheUserStatesGridShowsOneCellPerNonEmptyIcon) {
  // Fourteen icons on a magenta background; the fourth and the eighth are empty.
  const int count = 14;
  // This format has no alpha, so an icon in this strip can be empty only by being all background.
  QImage strip(16 * count, 16, QImage::Format_RGB32);
  strip.fill(QColor(Qt::magenta));
  QPainter painter(&strip);
  // Each used icon is an 8 by 8 square inside its 16 by 16 cell; icon 1, for example, covers x 20
  // to 27. The hues run from 0 to 260 at a lower brightness, so none of them equals the magenta
  // background.
  for (int i = 0; i < count; ++i)
    if (i != 3 && i != 7) painter.fillRect(i * 16 + 4, 4, 8, 8, QColor::fromHsv(i * 20, 255, 200));
  // Painting has to be finished before the image is saved.
  painter.end();
  ASSERT_TRUE(strip.save(GetOptions()->userStateIconsLegacyFile, "BMP"));
  GetOptions()->userStateIconsReplacements = {QStringLiteral("600=1")};  // left from another file

  Topic(QStringLiteral("Alpha"));
  TLegacyImportDialog& dialog = Open();
  ToTargets(dialog, dialog.SingleNotebookRadioEdit);
  dialog.ImportUserStatesRadioEdit->click();
  dialog.SelectTargetNextButton->click();
  ASSERT_EQ(dialog.Pages->currentWidget(), dialog.UserStatesTab);
  EXPECT_EQ(dialog.UserStatesTabLocationLabel->text(), GetOptions()->userStateIconsLegacyFile);
  // A list that holds entries is kept as it is.
  EXPECT_EQ(GetOptions()->userStateIconsReplacements, QStringList{QStringLiteral("600=1")});
  // One entry needs 1 / 10 + 1 = 1 row.
  EXPECT_EQ(dialog.StatesGrid->rowCount(), 1);

  // Without the list the file's non-empty icons get entries of their own.
  GetOptions()->userStateIconsReplacements.clear();
  // Going back and forward enters the page anew, and that is when the icon file is read and an
  // empty list is filled.
  dialog.UserStatesTabBackButton->click();
  dialog.SelectTargetNextButton->click();
  // A reference to the live list in the options, so the later checks see what a double click
  // writes there.
  const QStringList& entries = GetOptions()->userStateIconsReplacements;
  // Fourteen icons less the two empty ones.
  ASSERT_EQ(entries.size(), 12);
  // The left number is 512 plus the icon's position in the strip, not its position in the list.
  // Icon 3 is empty, so entry 3 belongs to icon 4: 512 + 4 = 516. With icon 7 skipped as well,
  // entry 11 belongs to icon 13: 525. A new entry starts with replacement 0.
  EXPECT_EQ(entries[3], QStringLiteral("516=0"));
  EXPECT_EQ(entries[11], QStringLiteral("525=0"));
  // The image list keeps the empty icons too, so positions in it still match those in the strip.
  EXPECT_EQ(dialog.UserStatesImageList.GetCount(), count);
  // 12 / 10 + 1 = 2 rows.
  EXPECT_EQ(dialog.StatesGrid->rowCount(), 2);
  EXPECT_EQ(dialog.StatesGrid->columnWidth(0), kStatesGridColumnWidth);
  EXPECT_EQ(dialog.StatesGrid->rowHeight(0), kStatesGridRowHeight);
  // Walks the second row. Cells 10 and 11 show the last two entries and can be selected; 12 to 19
  // lie past the end and must not be.
  for (int k = 10; k < 20; ++k) {
    dialog.StatesGrid->clearSelection();
    dialog.StatesGrid->setCurrentCell(k / 10, k % 10, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(dialog.StatesGrid->selectedItems().size(), k < 12 ? 1 : 0) << k;
  }
  dialog.StatesGrid->grab();  // draws every cell

  // A double click picks the replacement of a used cell; past the entries nothing opens.
  std::vector<int> presets;
  // Replaces the desktop's picture list with a picker that records what it was given and answers
  // 5. Returning true stands for a confirmed choice.
  choosers_ = [&] {
    return CreateDesktopChoosers([&](QWidget*, const ImageList& images, int preset, int& state) {
      // What is offered for picking are the images given to the dialog, not the icons loaded from
      // the strip.
      EXPECT_EQ(&images, &stateImages_);
      presets.push_back(preset);
      state = 5;
      return true;
    });
  };
  // Row 0, column 1 is entry 1. Its "513=0" passes 0 as the preset and becomes "513=5".
  Q_EMIT dialog.StatesGrid->cellDoubleClicked(0, 1);
  EXPECT_EQ(entries[1], QStringLiteral("513=5"));
  // Row 1, column 5 would be entry 15, but there are only 12, so the picker must not be called.
  Q_EMIT dialog.StatesGrid->cellDoubleClicked(1, 5);
  // The picker above refers to the local presets, while choosers_ belongs to the fixture and
  // outlives this test body.
  choosers_ = [] { return CreateDesktopChoosers(); };
  EXPECT_EQ(presets, std::vector<int>{0});
  EXPECT_EQ(entries.size(), 12);

  EXPECT_EQ(dialog.UserStatesTabNextButton->text(), QStringLiteral("&Import"));
  dialog.UserStatesTabNextButton->click();
  EXPECT_EQ(SectionTitles(Notebook(QStringLiteral("My Notebook"))),
            (std::vector<QString>{"Alpha"}));

  // A missing file shows "(none)" and empties the list.
  QFile::remove(GetOptions()->userStateIconsLegacyFile);
  // Destroys the first wizard, so dialog must not be used from here on.
  TLegacyImportDialog& again = Open();
  ToTargets(again, again.SingleNotebookRadioEdit);
  again.ImportUserStatesRadioEdit->click();
  again.SelectTargetNextButton->click();
  EXPECT_EQ(again.UserStatesTabLocationLabel->text(), QStringLiteral("(none)"));
  EXPECT_TRUE(GetOptions()->userStateIconsReplacements.isEmpty());
  // An empty list still gives one row: 0 / 10 + 1.
  EXPECT_EQ(again.StatesGrid->rowCount(), 1);
}

// The click that starts the import returns only when the run is over, so a timer acts as the user
// in the meantime. It works because the run pumps the event queue.
TEST_F(LegacyImportDialogTest, CancelAsksAndYesEndsTheRun) {
  Topic(QStringLiteral("A"), 4);
  Topic(QStringLiteral("B"), 4);
  Topic(QStringLiteral("C"), 4);
  TLegacyImportDialog& dialog = Open();
  ToTargets(dialog, dialog.SingleNotebookRadioEdit);

  // During the first topic Cancel is answered "No", during the second "Yes".
  QStringList questions;
  QString progressText;
  int progressValue = 0;
  bool stillImporting = false;
  QTimer watcher;
  watcher.setInterval(0);
  int step = 0;
  // step 0 presses Cancel on the first tick, step 1 waits until the label names the second file,
  // and step 2 does nothing more.
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    const QString label = dialog.ImportProgressLabel->text();
    const bool second = label.contains(QStringLiteral("'B.kio'"));
    if (step == 0 || (step == 1 && second)) {
      const bool yes = step == 1;
      if (yes) {
        // Taken before the question, while the label and the bar still show the second topic.
        progressText = label;
        progressValue = dialog.ImportProgressEdit->value();
      }
      // Moved on before the click, so that no later tick can ask the same question again.
      ++step;
      AnswerNextDialog<TTaskDialogForm>([&questions, yes](TTaskDialogForm& form) {
        questions << form.MessageLabel->text();
        EXPECT_TRUE(form.CancelButton->isDefault());
        EXPECT_EQ(form.CancelButton->text(), QStringLiteral("&No"));
        (yes ? form.OkButton : form.CancelButton)->click();
      });
      // Returns once the question has been answered, so the next line sees the state after a "No".
      dialog.ImportCancelButton->click();
      if (!yes) stillImporting = dialog.Pages->currentWidget() == dialog.ImportTab;
    }
  });
  watcher.start();
  dialog.SelectTargetNextButton->click();
  watcher.stop();

  EXPECT_EQ(questions, (QStringList{"Are you sure you want to cancel import?",
                                    "Are you sure you want to cancel import?"}));
  EXPECT_TRUE(stillImporting);
  EXPECT_TRUE(progressText.startsWith(QStringLiteral("Importing 'B.kio' (")))
      << progressText.toStdString();
  EXPECT_TRUE(progressText.endsWith(QStringLiteral(" of 4 documents done)")))
      << progressText.toStdString();
  // With three topics on a scale of 1000, the second one lies between 1000 / 3 = 333 and 2000 / 3
  // = 667, however many of its documents are done.
  EXPECT_GE(progressValue, 333);
  EXPECT_LE(progressValue, 667);
  EXPECT_EQ(dialog.Pages->currentWidget(), dialog.DoneTab);
  EXPECT_EQ(dialog.DoneTitleLabel->text(), QStringLiteral("Import canceled"));
  EXPECT_EQ(dialog.DoneLabel->text(),
            QStringLiteral(
                "You have canceled the import, but the following topics were already imported:"));
  // B was under way when the run ended, so it does not count as imported. The last check confirms
  // that no section of it stayed in the notebook.
  EXPECT_EQ(dialog.DoneTopicsEdit->toPlainText(), QStringLiteral("A"));
  EXPECT_TRUE(dialog.DoneProgressEdit->isHidden());
  // Nothing is opened after a cancel, though a topic came in.
  EXPECT_FALSE(dialog.HasImportedNotebook());
  EXPECT_EQ(dialog.DoneCloseButton->text(), QStringLiteral("Close"));
  EXPECT_EQ(SectionTitles(Notebook(QStringLiteral("My Notebook"))), (std::vector<QString>{"A"}));
}

// Files that cannot be read are still listed and checked as topics; the failure shows only during
// the run and is reported on the last page.
TEST_F(LegacyImportDialogTest, ARunWhoseTopicsAllFailOpensNothing) {
  for (const char* name : {"broken", "damaged"}) {
    QFile file(FilePath(QStringLiteral("topics/%1.kio").arg(QLatin1String(name))));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed, and so written out, when the variable goes out of scope at the end of
    // each round.
    file.write("no zip");
  }
  TLegacyImportDialog& dialog = Open();
  ToTargets(dialog, dialog.SingleNotebookRadioEdit);
  dialog.SelectTargetNextButton->click();
  EXPECT_EQ(dialog.Pages->currentWidget(), dialog.DoneTab);
  EXPECT_EQ(dialog.DoneTitleLabel->text(), QStringLiteral("Import failed"));
  EXPECT_EQ(dialog.DoneLabel->text(),
            QStringLiteral("Import is completed, but the following topics failed due to errors:"));
  EXPECT_EQ(dialog.DoneTopicsEdit->toPlainText(), QStringLiteral("broken\ndamaged"));
  // The notebook made for the run went again.
  EXPECT_FALSE(QFile::exists(Notebook(QStringLiteral("My Notebook"))));
  EXPECT_TRUE(dialog.DoneTopicsEdit->isVisible());
  EXPECT_FALSE(dialog.HasImportedNotebook());
  EXPECT_EQ(dialog.DoneCloseButton->text(), QStringLiteral("Close"));
}

// Works without the wizard: the reader is handed to the import command, which puts the topic into
// a section that already exists.
TEST_F(LegacyImportDialogTest, TheProgramsReaderServesTheOpenCommandsTopics) {
  std::unique_ptr<CoreSessionImpl> session = OpenSession(QStringLiteral("One.knb"));
  ASSERT_TRUE(session);
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  const AutoUuid sectionId(FirstSection(manager)->GetId());
  EXPECT_TRUE(ImportLegacyFileIntoSection(
      *session, sectionId.Get(), Topic(QStringLiteral("Alpha"), 3), &ReadLegacyTopicIntoSection));
  // All three documents of the topic arrive in the given section, which held none before.
  EXPECT_EQ(manager.GetNoteRepository()->CountNotesInSection(sectionId.Get()), 3u);
}

// Needs no fixture, since both functions work on their arguments alone.
TEST(LegacyIconCellTest, EmptyMeansTransparentOrBackground) {
  QImage cell(16, 16, QImage::Format_ARGB32);
  cell.fill(Qt::transparent);
  EXPECT_TRUE(IsEmptyIconCell(cell, qRgb(255, 0, 255)));
  // qRgb() gives an opaque colour, so the cell now mixes transparent pixels with a background one
  // and still counts as empty.
  cell.setPixel(3, 3, qRgb(255, 0, 255));
  EXPECT_TRUE(IsEmptyIconCell(cell, qRgb(255, 0, 255)));
  // A single opaque pixel of another colour is enough to make the cell count as used.
  cell.setPixel(4, 4, qRgb(0, 0, 0));
  EXPECT_FALSE(IsEmptyIconCell(cell, qRgb(255, 0, 255)));
  EXPECT_EQ(StatesGridRowCount(0), 1);
  // Ten entries fill the first row exactly and still get a second, empty one.
  EXPECT_EQ(StatesGridRowCount(10), 2);
  EXPECT_EQ(StatesGridRowCount(12), 2);
}

}  // namespace
}  // namespace Kestrin
