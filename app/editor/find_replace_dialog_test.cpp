/*
 * Tests the dialog against a fake frame and editor, with search functions that write each call
 * into a list of strings. The tests set the fake's fields, drive the dialog through its handlers
 * and controls, and then compare the list, the inserted texts and the state of the controls. The
 * options are created anew for each test, so what one dialog stores reaches a later dialog of the
 * same test only.
 */
#include "editor/find_replace_dialog.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "base/editor_adaptor.h"
#include "commands/test_views.h"
#include "platform/test_application.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// Holds the selection as a plain string that the tests set, and records inserted texts instead of
// editing a document. The formatting methods do nothing, as the dialog does not use them.
class FakeEditor : public RichEditorAdaptor {
 public:
  void ApplyStyle(const QString&) override {}
  void GetFontFormatting(FontFormatting&) override {}
  void ApplyFontFormatting(const FontFormatting&) override {}
  void GetParagraphFormatting(ParagraphFormatting&) override {}
  void ApplyParagraphFormatting(const ParagraphFormatting&) override {}
  bool IsEditable() override { return editable; }
  bool HasSelection() override { return !selection.isEmpty(); }
  QString GetSelectedText() override { return selection; }
  void SetFocus() override {}
  void InsertText(const QString& text) override {
    inserted << text;
    // Text typed over a selection leaves nothing selected, so a second Replace needs a new hit
    // first.
    selection.clear();
  }

  bool editable = true;
  QString selection;
  QStringList inserted;
};

// A view that serves as the active frame; its fields decide whether the note can be changed and
// whether its editor has the focus.
class FindFrame : public TestView {
 public:
  FindFrame(TestCoreSession* session, ViewLog* log)
      : TestView(nullptr, 1, session, AutoUuid(), log) {}
  bool CanModify() override { return canModify; }
  RichEditorAdaptor* GetNoteEditorAdaptor() override { return &editor; }
  bool IsNoteEditorFocused() override { return editorFocused; }

  FakeEditor editor;
  bool canModify = true;
  bool editorFocused = false;
};

// The application exists before the fixture's widgets.
struct ApplicationFirst {
  // As a base class it is constructed before the fixture's members, and a QWidget member needs the
  // application to exist.
  ApplicationFirst() { EnsureTestApplication(); }
};

class FindReplaceDialogTest : public ::testing::Test, private ApplicationFirst {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    CreateOptions();
    // Down is the plain case in the log, so searches carry no " up" unless a test changes the
    // direction.
    GetOptions()->searchDirection = TFindReplaceDialog::kDirectionDown;
  }
  void TearDown() override { DestroyOptions(); }

  // Logs a search as its text plus " case" and " up" where they apply, such as "cat case", and a
  // replace-all as "all cat>dog". Whole words and scope are not logged.
  std::unique_ptr<TFindReplaceDialog> Make() {
    TFindReplaceDialog::Search search;
    search.find = [this](ViewFrameCore&, const QString& text, bool, bool matchCase, int,
                         bool forward) {
      searches.push_back(text.toStdString() + (matchCase ? " case" : "") + (forward ? "" : " up"));
      // Acts like a search that always hits, leaving the found text selected for the next Replace.
      frame.editor.selection = text;
    };
    search.replaceAll = [this](ViewFrameCore&, const QString& text, const QString& with, bool, bool,
                               int, bool) {
      searches.push_back("all " + text.toStdString() + ">" + with.toStdString());
    };
    return std::make_unique<TFindReplaceDialog>(
        &window, [this] { return &frame; }, search);
  }

  QWidget window;
  TestCoreSession session{1};
  ViewLog log;
  // Declared after the session and the log because it is given pointers to both; it is destroyed
  // before them.
  FindFrame frame{&session, &log};
  std::vector<std::string> searches;
};

TEST_F(FindReplaceDialogTest, AnEmptySearchTextDisablesEverySearchButton) {
  auto dialog = Make();
  dialog->ShowPage(TFindReplaceDialog::kFindPage);
  EXPECT_EQ(dialog->GetPages()->tabText(0), "  Find  ");
  const std::vector<QPushButton*> buttons{dialog->GetFindButton(0), dialog->GetFindButton(1),
                                          dialog->GetReplaceButton(),
                                          dialog->GetReplaceAllButton()};
  for (QPushButton* button : buttons) EXPECT_FALSE(button->isEnabled());
  QTest::keyClicks(dialog->GetFindWhatEdit(0), "x");
  for (QPushButton* button : buttons) EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(dialog->GetFindWhatEdit(1)->currentText(), "x");
  // Emptying the text on the other page must disable the buttons of both pages.
  dialog->GetFindWhatEdit(1)->setEditText("");
  for (QPushButton* button : buttons) EXPECT_FALSE(button->isEnabled());
}

TEST_F(FindReplaceDialogTest, TheSelectionIsTakenOnlyFromAFocusedEditor) {
  frame.editor.selection = "picked";
  for (const bool focused : {false, true}) {
    frame.editorFocused = focused;
    // A new dialog for each round, so the text of one cannot pass for a selection taken by the
    // next.
    auto dialog = Make();
    dialog->ShowPage(TFindReplaceDialog::kFindPage);
    EXPECT_EQ(dialog->GetSearchText(), focused ? "picked" : "") << focused;
    EXPECT_EQ(dialog->GetFindButton(0)->isEnabled(), focused);
  }
}

TEST_F(FindReplaceDialogTest, TheHistoryKeepsThirtyOneEntriesOnceEach) {
  auto dialog = Make();
  dialog->ShowPage(TFindReplaceDialog::kFindPage);
  QComboBox* edit = dialog->GetFindWhatEdit(0);
  // Forty texts, 0 to 39, leave the newest 31: 39 at the top and 39 - 30 = 9 at the bottom.
  for (int i = 0; i < 40; ++i) {
    edit->setEditText(QStringLiteral("text %1").arg(i));
    dialog->FindNext();
  }
  EXPECT_EQ(edit->count(), 31);
  EXPECT_EQ(edit->itemText(0), "text 39");
  EXPECT_EQ(edit->itemText(30), "text 9");
  // The Replace page got a copy.
  EXPECT_EQ(dialog->GetFindWhatEdit(1)->count(), 31);

  // The full list makes room first, then the older letter case goes.
  edit->setEditText("TEXT 20");
  dialog->FindNext();
  // Trimming drops "text 9" (30 left), the duplicate "text 20" goes (29), and the insert makes 30.
  EXPECT_EQ(edit->count(), 30);
  EXPECT_EQ(edit->itemText(0), "TEXT 20");
  EXPECT_EQ(edit->findText("text 20", Qt::MatchFixedString | Qt::MatchCaseSensitive), -1);
  EXPECT_EQ(edit->currentText(), "TEXT 20");
  EXPECT_EQ(searches.back(), "TEXT 20");
}

TEST_F(FindReplaceDialogTest, OnlyTheFindPageWhereTheNoteCannotChange) {
  struct Case {
    bool canModify;
    bool editable;
    bool replace;
  };
  // Either the view or the editor alone is enough to take the Replace page away.
  for (const Case& c :
       {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    frame.canModify = c.canModify;
    frame.editor.editable = c.editable;
    auto dialog = Make();
    dialog->ShowPage(TFindReplaceDialog::kReplacePage);
    EXPECT_EQ(dialog->GetPages()->isTabVisible(TFindReplaceDialog::kReplacePage), c.replace);
    EXPECT_EQ(dialog->GetPages()->currentIndex(),
              c.replace ? TFindReplaceDialog::kReplacePage : TFindReplaceDialog::kFindPage);
  }
}

TEST_F(FindReplaceDialogTest, TheDirectionSurvivesIntoAnotherWindowsDialog) {
  auto first = Make();
  first->ShowPage(TFindReplaceDialog::kFindPage);
  first->GetDirectionEdit(0)->setCurrentIndex(TFindReplaceDialog::kDirectionUp);
  EXPECT_EQ(first->GetDirectionEdit(1)->currentIndex(), TFindReplaceDialog::kDirectionUp);
  first->GetCaseEdit(1)->setChecked(true);
  EXPECT_TRUE(first->GetCaseEdit(0)->isChecked());
  // Closing hides the dialog, which stores direction and case in the options that the second
  // dialog loads when shown.
  first->close();

  QWidget otherWindow;
  // Made without search functions, so it gets the program's own; the test does not start a search
  // with it.
  TFindReplaceDialog second(&otherWindow, [this] { return &frame; });
  second.ShowPage(TFindReplaceDialog::kReplacePage);
  EXPECT_EQ(second.GetDirectionEdit(0)->currentIndex(), TFindReplaceDialog::kDirectionUp);
  EXPECT_EQ(second.GetDirectionEdit(1)->currentIndex(), TFindReplaceDialog::kDirectionUp);
  EXPECT_TRUE(second.GetCaseEdit(1)->isChecked());
  EXPECT_FALSE(second.IsForward());
}

TEST_F(FindReplaceDialogTest, ReplaceTouchesOnlyASelectionThatIsTheSearchText) {
  auto dialog = Make();
  dialog->ShowPage(TFindReplaceDialog::kReplacePage);
  dialog->GetFindWhatEdit(1)->setEditText("cat");
  dialog->GetReplaceWithEdit()->setEditText("dog");

  // Something else is selected: only the next hit is searched.
  frame.editor.selection = "mouse";
  dialog->Replace();
  EXPECT_TRUE(frame.editor.inserted.isEmpty());
  // The fake search has now selected "cat", so the next step sets its own selection.
  EXPECT_EQ(searches, (std::vector<std::string>{"cat"}));
  // Now the hit is selected (in other letter case, which Match case off accepts).
  frame.editor.selection = "CAT";
  dialog->Replace();
  EXPECT_EQ(frame.editor.inserted, QStringList{"dog"});
  EXPECT_EQ(searches.size(), 2u);
  // With Match case on, a selection in other letter case stays.
  dialog->GetCaseEdit(1)->setChecked(true);
  frame.editor.selection = "CAT";
  dialog->Replace();
  // Still one insert, the earlier "dog"; the search for the next hit runs all the same.
  EXPECT_EQ(frame.editor.inserted.size(), 1);
  EXPECT_EQ(searches.back(), "cat case");

  dialog->ReplaceAll();
  EXPECT_EQ(searches.back(), "all cat>dog");
  // The entry comes from the Replace calls above, since ReplaceAll adds nothing to the histories.
  EXPECT_EQ(dialog->GetReplaceWithEdit()->itemText(0), "dog");
}

}  // namespace
}  // namespace Kestrin
