/*
 * Drives the completer and the real popup through synthetic key and mouse events on a shown line
 * edit. The fixture takes the place of the tag box: it passes keys to the completer, inserts what
 * is not consumed and records each choice without changing the edit. Tests that need a new text
 * therefore set it themselves and mark the edit as modified, because setText clears that flag and
 * HandleKeyUp ignores an unmodified box.
 */
#include "panes/editor_auto_completer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "platform/test_application.h"
#include "widgets/plain_editor_adaptors.h"

namespace Kestrin {
namespace {

// Levels are split at the slash and case does not count: "ch" starts the level Children, while
// "hild" begins inside it and fails. A typed text may also span levels, as "Projects/Ch" does, and
// an empty one matches every candidate.
TEST(AutocompletePopupMatchTest, ATextMatchesAPathFromItsStartOrFromTheStartOfALevel) {
  struct Case {
    const char* candidate;
    const char* typed;
    bool matches;
  };
  const Case cases[] = {
      {"Projects/Children", "ch", true},
      {"Projects/Children", "hild", false},
      {"Projects/Children", "PRO", true},
      {"Projects/Children", "Projects/Ch", true},
      {"Home", "home", true},
      {"Home", "ome", false},
      {"a/b/Garden", "gar", true},
      {"Work", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AutoCompleteMatches(QString::fromUtf8(c.candidate), QString::fromUtf8(c.typed)),
              c.matches)
        << c.candidate << " / " << c.typed;
}

// Sets up a visible form with one edit and four candidates. The order of the candidates matters,
// since tests pick rows by position.
class AutocompletePopupTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override {
    form_.resize(300, 80);
    edit_ = new QLineEdit(&form_);
    edit_->resize(280, 24);
    form_.show();
    // The popup is placed by screen coordinates and the focus is checked later, so the window must
    // really be on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    form_.activateWindow();
    edit_->setFocus();
    // The negative font height moves the popup below the line of text instead of over it.
    completer_ = std::make_unique<EditorAutoCompleter>(
        std::make_unique<CustomEditAdaptor>(edit_), edit_, -edit_->fontMetrics().height(), &form_,
        [this](const QString& text, const QString&, int reason) {
          chosen_.push_back({text, reason});
        },
        QStringLiteral(" ↩ to accept, ↹ to insert"));
    completer_->ShowItems({QStringLiteral("Projects/Children"), QStringLiteral("Home"),
                           QStringLiteral("Work"), QStringLiteral("Chores")});
  }
  // The completer goes first, while the form and chosen_, which its callback reaches, still exist;
  // plain member destruction would end chosen_ before it.
  void TearDown() override { completer_.reset(); }

  // Types into the edit as the tag box forwards its keys.
  void Type(const QString& text) {
    for (QChar c : text) {
      // Key code 0 is neither a navigation key nor a space, so the character passes both handlers,
      // and its release runs the filter.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      if (!completer_->HandleKeyDown(press) && !completer_->HandleKeyPress(press))
        edit_->insert(QString(c));
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      completer_->HandleKeyUp(release);
    }
  }
  // Sends a press without a release, so HandleKeyUp does not run and the rows stay as they were
  // filtered; the result tells whether the completer consumed the key.
  bool Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    return completer_->HandleKeyDown(press) || completer_->HandleKeyPress(press);
  }
  QStringList Rows() const {
    QStringList rows;
    QListWidget* list = GetAutoCompleteForm()->GetList();
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
  }

  // Owns the edit as its parent widget.
  QWidget form_;
  QLineEdit* edit_ = nullptr;
  std::unique_ptr<EditorAutoCompleter> completer_;
  // Text and reason of each choice, oldest first.
  std::vector<std::pair<QString, int>> chosen_;
};

TEST_F(AutocompletePopupTest, TypingOffersLevelMatchesButNotTagsTheBoxHoldsElsewhere) {
  edit_->setModified(true);
  Type(QStringLiteral("ch"));
  EXPECT_TRUE(completer_->IsPopupVisible());
  EXPECT_EQ(Rows(), QStringList({"Projects/Children", "Chores"}));
  // The focus stays in the edit's window.
  EXPECT_EQ(QApplication::focusWidget(), edit_);
  EXPECT_NE(QApplication::activeWindow(), GetAutoCompleteForm());
  edit_->setText(QStringLiteral("Chores, ch"));
  edit_->setModified(true);
  Type(QString());
  // A release alone is enough, since HandleKeyUp reads text and caret from the edit and not from
  // the event. Here "ch" would match Chores too, but the box holds that tag already.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
  completer_->HandleKeyUp(release);
  EXPECT_EQ(Rows(), QStringList({"Projects/Children"}));
  // Nothing matches: the popup hides.
  edit_->setText(QStringLiteral("zz"));
  edit_->setModified(true);
  completer_->HandleKeyUp(release);
  EXPECT_FALSE(completer_->IsPopupVisible());
}

// "Work" typed in full is the tag Work, not Work/Planning that the list would offer before it;
// the longer one is a Down away.
TEST_F(AutocompletePopupTest, ATagTypedInFullComesFirstAndEnterTakesIt) {
  completer_->ShowItems(
      {QStringLiteral("Work/Planning"), QStringLiteral("Homework"), QStringLiteral("Work")});
  edit_->setModified(true);
  Type(QStringLiteral("work"));
  // "Homework" is missing because "work" starts inside its only level.
  EXPECT_EQ(Rows(), QStringList({"Work", "Work/Planning"}));
  EXPECT_TRUE(Key(Qt::Key_Return));
  ASSERT_EQ(chosen_.size(), 1u);
  EXPECT_EQ(chosen_[0].first, QStringLiteral("Work"));
  // The callback only records, so the accepted tag is written into the edit by hand before the
  // second round.
  edit_->setText(QStringLiteral("Work"));
  edit_->setModified(true);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
  completer_->HandleKeyUp(release);
  Key(Qt::Key_Down);
  EXPECT_TRUE(Key(Qt::Key_Tab));
  EXPECT_EQ(chosen_.back().first, QStringLiteral("Work/Planning"));
  EXPECT_EQ(chosen_.back().second, AutoCompleteReason::kTab);
}

TEST_F(AutocompletePopupTest, CtrlSpaceListsAllAndTabChoosesCtrlTabOnlyCloses) {
  EXPECT_TRUE(Key(Qt::Key_Space, Qt::ControlModifier));
  EXPECT_EQ(Rows().size(), 4);
  EXPECT_TRUE(completer_->IsPopupVisible());
  // Control turns Tab into a plain close: the key is consumed, yet no choice is recorded.
  EXPECT_TRUE(Key(Qt::Key_Tab, Qt::ControlModifier));
  EXPECT_FALSE(completer_->IsPopupVisible());
  EXPECT_TRUE(chosen_.empty());
  Key(Qt::Key_Space, Qt::ControlModifier);
  Key(Qt::Key_Down);
  EXPECT_TRUE(Key(Qt::Key_Backtab, Qt::ShiftModifier));
  ASSERT_EQ(chosen_.size(), 1u);
  // One Down reaches Home, the second candidate, so the opened list starts with its first row
  // current. Shift+Tab chooses just as Tab does and gives the same reason.
  EXPECT_EQ(chosen_[0].first, QStringLiteral("Home"));
  EXPECT_EQ(chosen_[0].second, AutoCompleteReason::kTab);
  Key(Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(Key(Qt::Key_Return));
  EXPECT_EQ(chosen_.back().second, AutoCompleteReason::kEnter);
  // Without the popup, Enter is the box's own; Tab never types.
  EXPECT_FALSE(Key(Qt::Key_Return));
  EXPECT_TRUE(Key(Qt::Key_Tab));
}

TEST_F(AutocompletePopupTest, TwelveMatchesShowTenRowsAndAScrollBarInsideTheWorkArea) {
  QStringList many;
  for (int i = 0; i < 12; ++i) many << QStringLiteral("Chapter %1").arg(i);
  completer_->ShowItems(many);
  TAutoComplete* popup = GetAutoCompleteForm();
  popup->Filter(QStringLiteral("cha"), false, nullptr);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // Asking for a place 5 pixels from the bottom right corner forces the popup to move, as ten rows
  // cannot fit there.
  popup->ShowAt(area.right() - 5, area.bottom() - 5, QString());
  ASSERT_TRUE(popup->IsPopupVisible());
  QListWidget* list = popup->GetList();
  const int rowHeight = list->visualItemRect(list->item(0)).height();
  // The height counts ten rows and not twelve: with rows of 17 pixels it is 3 + 170 = 173.
  EXPECT_EQ(popup->height(), 3 + 10 * rowHeight);
  EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(area.contains(popup->geometry()))
      << popup->geometry().x() << "," << popup->geometry().y();
  EXPECT_LE(popup->width(), 600);
  EXPECT_GE(popup->width(), 100);
  HideAutoCompletePopup();
  EXPECT_FALSE(popup->IsPopupVisible());
}

TEST_F(AutocompletePopupTest, AClickedRowIsChosenAfterTheHighlight) {
  Key(Qt::Key_Space, Qt::ControlModifier);
  QListWidget* list = GetAutoCompleteForm()->GetList();
  const QRect row = list->visualItemRect(list->item(2));
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row.center());
  // The press only highlights the row; the choice comes later through the event loop, hence the
  // wait of up to five seconds.
  EXPECT_TRUE(chosen_.empty());
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_TRUE(QTest::qWaitFor([this] { return !chosen_.empty(); }, 5000));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row.center());
  // The release reaches the list after the choice was made and must not add a second one. Row 2,
  // counted from zero, is Work.
  ASSERT_EQ(chosen_.size(), 1u);
  EXPECT_EQ(chosen_[0].first, QStringLiteral("Work"));
  EXPECT_EQ(chosen_[0].second, AutoCompleteReason::kMouseClick);
  EXPECT_FALSE(completer_->IsPopupVisible());
  EXPECT_NE(QApplication::activeWindow(), GetAutoCompleteForm());
  // Asks the form and not the application, so the check holds even when the window system has not
  // made the form active.
  EXPECT_EQ(form_.focusWidget(), edit_);
}

}  // namespace
}  // namespace Kestrin
