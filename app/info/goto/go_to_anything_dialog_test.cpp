/*
 * These tests drive the dialog through its accessors and through simulated keys and clicks. A
 * canned finder answers at once with fixed items, so the expected rows are exact; the last test
 * runs the real finder on a stored note instead. The fixture sets up the options and an open
 * notebook before each test, and its finder outlives the dialogs, which are locals of the test
 * bodies. Showing a dialog searches immediately, while later typing and clicking go through the
 * delay timer, so rows are read straight after show() but only after a wait once something has
 * changed.
 */
#include "info/goto/go_to_anything_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "api/color.h"
#include "api/formatting.h"
#include "base/exceptions.h"
#include "info/goto/go_to_item_finder_impl.h"
#include "info/goto/info_test_notebooks.h"
#include "settings/options.h"
#include "settings/recent_list.h"

namespace Kestrin {
namespace {

struct Canned {
  GoToItemType type;
  QString title;
  int relevancy;
};

// Answers every search with the canned items of the chosen kinds, and counts the searches.
class CannedFinder : public GoToItemFinder {
 public:
  void SetListener(GoToItemFinderEventListener* listener) override { listener_ = listener; }
  void SetItemTypes(const GoToItemTypes& types) override { types_ = types; }
  void Find(const QString& text) override {
    // Recorded before the listener check, so a search that nobody listens to still counts.
    texts.push_back(text);
    if (listener_ == nullptr) return;
    listener_->SearchStarted();
    for (const Canned& canned : items)
      if (types_.count(canned.type)) {
        // The item is a local that dies at the end of this pass, so the dialog has to copy what it
        // wants to keep.
        const GoToItemImpl item(canned.type, canned.title, 0, {},
                                QStringLiteral("link:") + canned.title, canned.relevancy,
                                *GetNullUuid());
        listener_->ItemFound(item);
      }
    listener_->SearchFinished();
  }
  // Goes through Find, so it also adds an entry to texts.
  void FindAll() override { Find(QStringLiteral("*")); }

  std::vector<Canned> items;
  std::vector<QString> texts;
  // Empty until SetItemTypes is called, and an empty set makes Find report no items.
  GoToItemTypes types_;

 private:
  GoToItemFinderEventListener* listener_ = nullptr;
};

class GoToAnythingDialogTest : public InfoNotebooksTest {
 protected:
  static void SetUpTestSuite() {
    // QApplication takes argc by reference and needs it and argv for its whole life, hence the
    // statics. The instance check lets several suites in one process share the application.
    static int argc = 1;
    static char name[] = "goto";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }
  void SetUp() override {
    InfoNotebooksTest::SetUp();
    CreateOptions();
    session_ = OpenNotebook(QStringLiteral("Work.knb"));
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can dereference
    // session_ unchecked.
    ASSERT_NE(session_, nullptr);
    // Listed out of order on purpose: a finder that reports in this order proves that the dialog
    // does the sorting.
    finder_.items = {{GoToItemType::Note, "Zebra bar", 0},
                     {GoToItemType::Note, "Alpha", 0},
                     {GoToItemType::Tag, "Mid", 0},
                     {GoToItemType::Section, "Recent old", -2},
                     {GoToItemType::Section, "Recent new", 0},
                     {GoToItemType::Section, "Recent middle", -1}};
  }
  void TearDown() override {
    DestroyOptions();
    InfoNotebooksTest::TearDown();
  }
  static QStringList Titles(TGoToAnythingDialog& dialog) {
    QStringList titles;
    for (TreeListNode* node = dialog.GetList().GetFirstNode(); node; node = node->GetNext())
      titles << node->GetText();
    return titles;
  }
  // The toolbar makes its own button widget for an action; a mouse event with modifiers has to be
  // sent to that widget.
  static QWidget* ButtonOf(TGoToAnythingDialog& dialog, QAction* action) {
    return dialog.GetToolbar()->widgetForAction(action);
  }

  CoreSession* session_ = nullptr;
  CannedFinder finder_;
};

// Higher relevancy comes first and equal values sort by title: the four items with 0 run from
// Alpha to Zebra bar, then -1, then -2. The kinds are mixed freely.
TEST_F(GoToAnythingDialogTest, RowsComeByRelevancyThenTitle) {
  TGoToAnythingDialog dialog(nullptr, *session_, finder_);
  dialog.show();
  EXPECT_EQ(Titles(dialog), (QStringList{"Alpha", "Mid", "Recent new", "Zebra bar", "Recent middle",
                                         "Recent old"}));
  EXPECT_EQ(dialog.GetList().GetFocusedNode()->GetText(), QStringLiteral("Alpha"));
  EXPECT_TRUE(dialog.GetOkButton()->isEnabled());
  EXPECT_TRUE(dialog.IsKindColumnShown());
  // The key goes to the edit box, yet the list's focus moves from Alpha to Mid, so the user can
  // pick a row without leaving the text.
  QTest::keyClick(dialog.GetNameEdit(), Qt::Key_Down);
  EXPECT_EQ(dialog.GetFocusedItemText(), QStringLiteral("link:Mid"));
  QTest::keyClick(dialog.GetNameEdit(), Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(GoToAnythingDialogTest, OneSearchRuns300MsAfterTheLastKeystroke) {
  TGoToAnythingDialog dialog(nullptr, *session_, finder_);
  dialog.show();
  ASSERT_EQ(finder_.texts.size(), 1u);
  // Four keys 50 ms apart take about 200 ms, and each restarts the delay, so no search may run
  // inside the loop.
  for (const QChar c : QStringLiteral("plan")) {
    QTest::keyClick(dialog.GetNameEdit(), c.toLatin1());
    QTest::qWait(50);
  }
  EXPECT_EQ(finder_.texts.size(), 1u);
  EXPECT_TRUE(dialog.GetSearchTimer().isActive());
  // Waits 450 ms, well past the delay, to leave room for a slow timer.
  QTest::qWait(kGoToSearchDelayMs + 150);
  ASSERT_EQ(finder_.texts.size(), 2u);
  EXPECT_EQ(finder_.texts.back(), QStringLiteral("plan"));
}

TEST_F(GoToAnythingDialogTest, KindButtonsChooseAloneOrAddWithCtrl) {
  TGoToAnythingDialog dialog(nullptr, *session_, finder_);
  dialog.show();
  QAction* notes = dialog.GetKindButton(GoToItemType::Note);
  QAction* tags = dialog.GetKindButton(GoToItemType::Tag);

  // A real click toggles the button before the handler runs, so the test does the same by hand.
  // Without Ctrl the kind ends up chosen alone, whichever way the toggle went.
  notes->setChecked(!notes->isChecked());
  dialog.ItemTypeMenuItemClick(notes, false);
  for (int type = 0; type < kGoToItemTypeCount; ++type)
    EXPECT_EQ(dialog.IsItemTypeFiltered(type), type == int(GoToItemType::Note)) << type;
  EXPECT_FALSE(dialog.GetAllButton()->isChecked());
  QTest::qWait(kGoToSearchDelayMs + 100);
  EXPECT_FALSE(dialog.IsKindColumnShown());
  EXPECT_EQ(Titles(dialog), (QStringList{"Alpha", "Zebra bar"}));

  // A real Ctrl-click on the tool button adds the kind.
  QTest::mouseClick(ButtonOf(dialog, tags), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(dialog.IsItemTypeFiltered(int(GoToItemType::Tag)));
  EXPECT_TRUE(dialog.IsItemTypeFiltered(int(GoToItemType::Note)));
  EXPECT_TRUE(dialog.GetSearchTimer().isActive());
  QTest::qWait(kGoToSearchDelayMs + 100);
  EXPECT_TRUE(dialog.IsKindColumnShown());
  EXPECT_EQ(Titles(dialog), (QStringList{"Alpha", "Mid", "Zebra bar"}));

  // Ctrl on the last chosen kind keeps it and starts no search.
  tags->setChecked(false);
  // Removing the tags starts the delay timer; it is stopped here so that the later isActive()
  // check sees only the effect of the click on notes.
  dialog.ItemTypeMenuItemClick(tags, true);
  dialog.GetSearchTimer().stop();
  notes->setChecked(false);
  dialog.ItemTypeMenuItemClick(notes, true);
  EXPECT_TRUE(notes->isChecked());
  EXPECT_FALSE(dialog.GetSearchTimer().isActive());

  dialog.AllMenuItemClick();
  for (int type = 0; type < kGoToItemTypeCount; ++type)
    EXPECT_TRUE(dialog.IsItemTypeFiltered(type));
  EXPECT_TRUE(dialog.GetAllButton()->isChecked());
  // Valid kinds run from 0 to 4, so 5 and -1 are the nearest values outside each end.
  EXPECT_THROW(dialog.SetItemTypeFilter(5, true), InvalidArgumentException);
  EXPECT_THROW(dialog.IsItemTypeFiltered(-1), InvalidArgumentException);
}

int Marks(const QString& html) { return html.count(QStringLiteral("background-color:")); }

TEST_F(GoToAnythingDialogTest, TitlesAreMarkedAtWordStartsOrAnywhereForCjk) {
  struct Case {
    const char* title;
    const char* typed;
    int marks;
  };
  // In the first title the two later words are marked but not the "bar" inside "Foobar". In the
  // last one the typed text occurs twice, once directly after other characters and once after a
  // space, and both count.
  const Case cases[] = {
      {"Foobar bar barn", "bar", 2},
      {"Foobar", "bar", 0},
      {"\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x82\xBF\xE3\x83\xAF\xE3\x83\xBC \xE4\xBA\xAC", "\xE4\xBA\xAC",
       2},
  };
  for (const Case& c : cases) {
    finder_.items = {{GoToItemType::Section, QString::fromUtf8(c.title), 0}};
    TGoToAnythingDialog dialog(nullptr, *session_, finder_);
    dialog.GetNameEdit()->setText(QString::fromUtf8(c.typed));
    dialog.show();
    TreeListNode* row = dialog.GetList().GetFirstNode();
    ASSERT_NE(row, nullptr);
    // Unfocused rows mark with a background; the base row itself has none.
    dialog.GetList().SetFocusedNode(nullptr);
    EXPECT_EQ(Marks(dialog.GetTitleHtml(row)), c.marks) << c.title;
  }
}

TEST_F(GoToAnythingDialogTest, GoNeedsAFocusedRowAndRememberKeepsTheText) {
  finder_.items.clear();
  {
    TGoToAnythingDialog dialog(nullptr, *session_, finder_);
    dialog.show();
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    dialog.GetRememberButton()->setChecked(true);
    dialog.GetNameEdit()->setText(QStringLiteral("kept"));
    // Clicking a disabled button does nothing, so the dialog must still be open afterwards.
    dialog.GetOkButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    // The text and the option are kept even though the dialog is cancelled.
    dialog.reject();
  }
  EXPECT_TRUE(GetOptions()->goToRememberLastSearch);
  TGoToAnythingDialog again(nullptr, *session_, finder_);
  EXPECT_EQ(again.GetNameEdit()->text(), QStringLiteral("kept"));
  // With the option off, a new dialog starts empty although the earlier text had been remembered.
  GetOptions()->goToRememberLastSearch = false;
  TGoToAnythingDialog fresh(nullptr, *session_, finder_);
  EXPECT_TRUE(fresh.GetNameEdit()->text().isEmpty());
}

TEST_F(GoToAnythingDialogTest, ANoteRowShowsItsBackgroundWithLegibleText) {
  const AutoUuid section = AddSection(session_, QStringLiteral("Notes"));
  const AutoUuid noteId = AddNote(session_, section.Get(), QStringLiteral("Shaded"));
  {
    // The block commits the formatting before the finder runs its search.
    ScopedTransaction transaction(session_);
    const KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> formatting(
        CreateCharacterFormatting());
    const KestrinCore::DestroyingPtr<KestrinCore::Color> dark(CreateColor(20, 20, 90));
    formatting->SetBackgroundColor(*dark);
    Manager(session_).GetNoteRepository()->Find(noteId.Get())->SetFormatting(*formatting);
    transaction.Commit();
  }
  UnicodeStringRecentList recent(10, true);
  GoToItemFinderImpl finder(open_, *session_, section.Get(), recent);
  TGoToAnythingDialog dialog(nullptr, *session_, finder);
  // Set before show(), so the opening search already uses it and no wait is needed.
  dialog.GetNameEdit()->setText(QStringLiteral("shad"));
  dialog.show();
  TreeListNode* row = dialog.GetList().GetFirstNode();
  ASSERT_NE(row, nullptr);
  TreeList::CellStyle style;
  dialog.GetList().GetCellStyleCallback()(row, dialog.GetList().GetColumn(0), style);
  EXPECT_EQ(style.backgroundColor, QColor(20, 20, 90));
  dialog.GetList().SetFocusedNode(nullptr);
  const QString html = dialog.GetTitleHtml(row);
  // Light text on the dark background.
  EXPECT_FALSE(html.contains(QStringLiteral("color:#000000"))) << html.toStdString();
}

}  // namespace
}  // namespace Kestrin
