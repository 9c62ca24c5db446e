/*
 * Drives the statey dialog with presets, typed searches and simulated clicks, and reads back the
 * selected statey, the shown category and the grid. The fixture shows it without a modal loop,
 * mostly over the library's catalogue; one test puts in a small fake whose stateys fill two rows
 * exactly. The last test uses no fixture: it runs the whole program in a child process, where
 * start-up code calls the options dialog's chooser twice and checks the answer and the window's
 * place.
 */
#include "info/attributes/state_images_dialog.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "info/attributes/attributes_registration.h"
#include "info/attributes/attributes_test_support.h"
#include "options/options_choosers.h"
#include "settings/settings_registration.h"
#include "startup/program_entry.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

class StateImagesDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  // The preset is set before show(), because the dialog reads it while it is being shown. show()
  // returns at once, unlike exec(), so the test can go on driving the open dialog. A catalogue
  // passed in must outlive the dialog, which keeps a reference to it.
  std::unique_ptr<TStateImagesDialog> Open(
      int preset, const StateyCatalogue& catalogue = GetStateyCatalogue()) {
    auto dialog = std::make_unique<TStateImagesDialog>(nullptr, &images_, catalogue);
    dialog->SelectedStatey = preset;
    // Short enough that a category of many stateys scrolls.
    dialog->resize(dialog->width(), 200);
    dialog->show();
    return dialog;
  }
  static QModelIndex Current(const TStateImagesDialog& dialog) {
    return dialog.StatesGrid->currentIndex();
  }
  // The cell's place in the shown list: row 1, column 3 is 1 * 12 + 3 = 15.
  static int CellIndex(const QModelIndex& index) {
    return index.row() * kStateyGridColumns + index.column();
  }

  ImageList images_{QStringLiteral("states"), QSize(16, 16), ImageList::Kind::Scaled};
  const StateyCatalogue& catalogue_ = GetStateyCatalogue();
};

TEST_F(StateImagesDialogTest, ListsTheEightCategories) {
  const auto dialog = Open(0);
  QStringList names;
  for (int i = 0; i < dialog->CategoriesList->count(); ++i)
    names << dialog->CategoriesList->item(i)->text();
  EXPECT_EQ(names, (QStringList{"General", "Nature & Food", "Travel & Places", "Activities",
                                "Objects", "Symbols", "Emotion", "Apps"}));
  EXPECT_EQ(dialog->SearchEdit->placeholderText(), "Find a statey.. (Ctrl+F)");
  EXPECT_EQ(dialog->StatesGrid->model()->columnCount(), 12);
}

// A preset of 0 and one the catalogue does not hold both end at the first statey of category 1,
// and SelectedStatey changes to it. The third case puts the cell at the far end of a long
// category.
TEST_F(StateImagesDialogTest, ThePresetChoosesTheCategoryAndCell) {
  const std::vector<StateyEntry> objects = catalogue_.GetCategory(5);
  // More than 72 stateys need a seventh row of twelve; with few rows the scroll bar check below
  // would have nothing to scroll.
  ASSERT_GT(objects.size(), 12u * 6) << "more rows than the short grid shows";
  const int firstGeneral = catalogue_.GetCategory(1).front().index;
  const int lastObject = objects.back().index;
  struct Case {
    int preset;
    int category;
    int statey;
  };
  const Case cases[] = {
      {0, 1, firstGeneral}, {99999, 1, firstGeneral}, {lastObject, 5, lastObject}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    const auto dialog = Open(c.preset);
    EXPECT_EQ(dialog->GetShownCategory(), c.category);
    EXPECT_EQ(dialog->SelectedStatey, c.statey);
    const QModelIndex cell = Current(*dialog);
    EXPECT_EQ(dialog->GetStateyAt(cell.row(), cell.column()), c.statey);
    EXPECT_TRUE(
        dialog->StatesGrid->viewport()->rect().contains(dialog->StatesGrid->visualRect(cell)))
        << "the cell is scrolled into view";
    if (c.category == 5) {
      EXPECT_GT(dialog->StatesGrid->verticalScrollBar()->value(), 0);
    }
  }
}

// Twenty-four stateys in the first category, none elsewhere.
class TwoRowsCatalogue : public StateyCatalogue {
 public:
  QString GetCategoryName(int category) const override { return QString::number(category); }
  std::vector<StateyEntry> GetCategory(int category) const override {
    std::vector<StateyEntry> entries;
    if (category == 1)
      for (int i = 1; i <= 24; ++i) entries.push_back({i, QString::number(i)});
    return entries;
  }
  std::vector<StateyEntry> Find(const QString&) const override { return {}; }
  int GetCategoryOf(int statey) const override { return statey >= 1 && statey <= 24 ? 1 : 0; }
  // Counts from 0: statey 24 is at 23, which is row 1, column 11, the last cell of the second row.
  int GetIndexInCategory(int statey) const override { return statey - 1; }
};

// The row count is count / 12 + 1: 24 gives 3, 23 gives 2 and 0 gives 1. The 24 stateys are
// therefore followed by an empty third row, whose cells have no flags and must ignore clicks.
TEST_F(StateImagesDialogTest, CellsAfterTheLastStateyCannotBeChosen) {
  const TwoRowsCatalogue twoRows;
  const auto dialog = Open(24, twoRows);
  QAbstractItemModel* model = dialog->StatesGrid->model();
  EXPECT_EQ(model->rowCount(), 3);
  EXPECT_EQ(StateyGridRowCount(23), 2);
  EXPECT_EQ(StateyGridRowCount(0), 1);
  EXPECT_EQ(model->flags(model->index(2, 0)), Qt::NoItemFlags);
  EXPECT_EQ(dialog->GetStateyAt(2, 0), 0);
  EXPECT_EQ(dialog->SelectedStatey, 24);
  QTest::mouseClick(dialog->StatesGrid->viewport(), Qt::LeftButton, {},
                    dialog->StatesGrid->visualRect(model->index(2, 3)).center());
  EXPECT_EQ(dialog->SelectedStatey, 24);
  // Cell 4 of the first row holds statey 5, as the fake numbers from 1. That this click works
  // shows that the one before was ignored because of its cell.
  QTest::mouseClick(dialog->StatesGrid->viewport(), Qt::LeftButton, {},
                    dialog->StatesGrid->visualRect(model->index(0, 4)).center());
  EXPECT_EQ(dialog->SelectedStatey, 5);
}

// Without a match there is no cell to choose, so SelectedStatey keeps the preset and OK still
// accepts it. The grid keeps one row even for an empty list.
TEST_F(StateImagesDialogTest, ASearchWithoutResultsKeepsTheStateyChosenBefore) {
  const int statey = catalogue_.GetCategory(3).at(2).index;
  const auto dialog = Open(statey);
  dialog->SearchEdit->setText("zzqqxx");
  EXPECT_TRUE(dialog->IsSearching());
  EXPECT_EQ(dialog->GetShownCategory(), 0);
  EXPECT_EQ(dialog->StatesGrid->model()->rowCount(), 1);
  EXPECT_EQ(dialog->GetStateyAt(0, 0), 0);
  EXPECT_TRUE(dialog->ClearButton->isVisible());
  dialog->ApplyButton->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->SelectedStatey, statey);
}

TEST_F(StateImagesDialogTest, ClearingReturnsToWhereTheSearchBeganAndACategoryKeepsTheText) {
  const std::vector<StateyEntry> objects = catalogue_.GetCategory(5);
  const int statey = objects.at(7).index;
  const auto dialog = Open(statey);
  const QString word = objects.front().name.section(' ', 0, 0).left(3);
  dialog->SearchEdit->setText(word);
  ASSERT_NE(dialog->GetStateyAt(0, 0), 0) << word.toStdString();
  EXPECT_EQ(dialog->SelectedStatey, dialog->GetStateyAt(0, 0));
  // The search had moved SelectedStatey to its first hit; clearing brings back the statey from
  // before the search.
  dialog->ClearButton->trigger();
  EXPECT_TRUE(dialog->SearchEdit->text().isEmpty());
  EXPECT_FALSE(dialog->ClearButton->isVisible());
  EXPECT_FALSE(dialog->IsSearching());
  EXPECT_EQ(dialog->GetShownCategory(), 5);
  EXPECT_EQ(dialog->SelectedStatey, statey);
  EXPECT_EQ(CellIndex(Current(*dialog)), 7);

  dialog->SearchEdit->setText(word);
  // Rows count from 0 and categories from 1, so row 2 is category 3. Picking it ends the search
  // but leaves the text, and the choice goes to the category's first statey, not to the earlier
  // one.
  dialog->CategoriesList->setCurrentRow(2);
  EXPECT_FALSE(dialog->IsSearching());
  EXPECT_EQ(dialog->SearchEdit->text(), word);
  EXPECT_EQ(dialog->GetShownCategory(), 3);
  EXPECT_EQ(dialog->SelectedStatey, catalogue_.GetCategory(3).front().index);
}

TEST_F(StateImagesDialogTest, CtrlFFocusesTheSearchBoxAndIsConsumedThere) {
  const auto dialog = Open(0);
  // hasFocus() is true just in the active window, so the window must be active before the keys are
  // sent.
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  dialog->SearchEdit->setText("ab");
  dialog->SearchEdit->deselect();
  dialog->StatesGrid->setFocus();
  QTest::keyClick(dialog->StatesGrid, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(dialog->SearchEdit->hasFocus());
  EXPECT_EQ(dialog->SearchEdit->selectedText(), "ab");
  dialog->SearchEdit->deselect();
  QTest::keyClick(dialog->SearchEdit, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(dialog->SearchEdit->text(), "ab");
  EXPECT_TRUE(dialog->SearchEdit->selectedText().isEmpty())
      << "nothing happens with the box focused";
}

TEST_F(StateImagesDialogTest, ADoubleClickOnAStateyChoosesIt) {
  const auto dialog = Open(0);
  const QRect cell = dialog->StatesGrid->visualRect(dialog->StatesGrid->model()->index(0, 2));
  QTest::mouseClick(dialog->StatesGrid->viewport(), Qt::LeftButton, {}, cell.center(), 500);
  QTest::mouseDClick(dialog->StatesGrid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->SelectedStatey, catalogue_.GetCategory(1).at(2).index);
}

// The program's run with this folder registered: the options dialog's choosers ask through the
// statey dialog, which answers with the number chosen, and reopens where it was closed; 0 when
// that held.
int RunChooserThroughProgram() {
  // The program gets home, settings and data folders of its own, so the run does not touch the
  // user's. QTemporaryDir deletes them on return.
  QTemporaryDir folder;
  QDir::setCurrent(folder.path());
  QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
  qputenv("HOME", folder.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (folder.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (folder.path() + "/.local/share").toUtf8());
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

  // Static, so that the lambdas without captures can use them. chosen starts at -1 and expected at
  // 0, so a run that does not reach the choice fails the comparison.
  static int chosen = -1;
  static int expected = 0;
  static const QRect moved(130, 90, 440, 330);
  static QRect reopened;
  ProgramRegistry registry;
  RegisterSettings(registry);
  RegisterInfoAttributes(registry);
  registry.AddStartUp([&registry] {
    const OptionsChoosersFactory choosers = OptionsChoosersOf(registry);
    expected = GetStateyCatalogue().GetCategory(6).at(1).index;
    // Set up before the chooser is called, since that call waits for the dialog to close. Row 5 is
    // category 6 and cell (0, 1) its second statey, the one in expected.
    AnswerNextModal<TStateImagesDialog>([](TStateImagesDialog& dialog) {
      dialog.setGeometry(moved);
      dialog.CategoriesList->setCurrentRow(5);
      dialog.StatesGrid->setCurrentIndex(dialog.StatesGrid->model()->index(0, 1));
      dialog.ApplyButton->click();
    });
    ImageList images(QStringLiteral("states"), QSize(16, 16), ImageList::Kind::Scaled);
    int state = 0;
    if (choosers()->ChooseStateImage(nullptr, images, 0, state)) chosen = state;
    AnswerNextModal<TStateImagesDialog>([](TStateImagesDialog& dialog) {
      reopened = dialog.geometry();
      dialog.CloseButton->click();
    });
    choosers()->ChooseStateImage(nullptr, images, 0, state);
  });
  char program[] = "kestrin";
  char minimized[] = "/m";
  char* argv[] = {program, minimized, nullptr};
  const int exitCode = RunProgram(2, argv, registry);
  return exitCode == 0 && chosen == expected && reopened == moved ? 0 : 1;
}

// The program needs a process of its own, because it changes the environment and the current
// folder and the fixture may already have made an application here. The "threadsafe" style starts
// the test binary anew for the child, and its exit code carries the result back.
TEST(StateImagesDialogProgramTest, IsTheOptionsDialogsStateImageChooser) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunChooserThroughProgram()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
