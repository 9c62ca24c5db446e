/*
 * Tests of the columns dialog against a tree list, a section session and a perspective in a
 * notebook. The fixture builds seven columns, six of them with an attribute; a test then opens the
 * form, works its widgets by code and looks at the row list, the saved view state or the
 * perspective's shown columns. The tree list is the input and the other two are the output, so a
 * form opened later in a test starts again from the tree's columns and not from what an earlier
 * form saved.
 */
#include "info/perspectives/columns_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "api/system_attributes.h"
#include "info/perspectives/perspectives_test_support.h"
#include "panes/note_list_columns.h"
#include "platform/test_application.h"
#include "platform/tree_list.h"
#include "sessions/core_lookups.h"
#include "sessions/section_session.h"

namespace Kestrin {
namespace {

class ColumnsDialogTest : public InfoNotebooksTest {
 protected:
  // The order matters: the perspective needs the section, and the view needs both before a form
  // can ask it for the active perspective. The ASSERT leaves SetUp at once when the notebook did
  // not open, since the lines below it use the session.
  void SetUp() override {
    EnsureTestApplication();
    InfoNotebooksTest::SetUp();
    session_ = OpenNotebook(QStringLiteral("Columns.knb"));
    ASSERT_NE(session_, nullptr);
    section_ = AddSection(session_, QStringLiteral("Work"));
    perspective_ = AddPerspective(session_, section_.Get(), QStringLiteral("Tasks"));
    view_ = std::make_unique<SectionTestView>(session_, section_.Get());
    view_->active = perspective_;
    sectionSession_ = std::make_unique<SectionSession>(section_.Get(), PerspectiveSessions());
    // In the list's order: Title, Priority, URL (hidden), Note Background (hidden), Comment
    // (hidden), Tags; Tags is shown between Title and Priority; one column has no attribute.
    struct ColumnRow {
      int index;
      bool visible;
    };
    for (const ColumnRow& row : {ColumnRow{SystemAttributeIndex::kTitle, true},
                                 ColumnRow{SystemAttributeIndex::kPriority, true},
                                 ColumnRow{SystemAttributeIndex::kUrl, false},
                                 ColumnRow{SystemAttributeIndex::kNoteBackground, false},
                                 ColumnRow{SystemAttributeIndex::kComment, false},
                                 ColumnRow{SystemAttributeIndex::kTags, true}}) {
      TreeListColumn* column = tree_.CreateColumn();
      SetColumnAttribute(column, System(row.index));
      column->SetVisible(row.visible);
      // All widths start at 100, so a different number in a test's expectation comes from a typed
      // width.
      column->SetWidth(100);
    }
    tree_.CreateColumn(QStringLiteral("Plain"));
    // Column 5 is Tags, the sixth one created. Moved to position 1 it makes the visible order
    // Title, Tags, Priority, which differs from the order of creation and lets the tests tell the
    // two apart.
    tree_.GetColumn(5)->SetPosition(1);
  }
  void TearDown() override {
    // The attribute set on a column in SetUp hangs on it as a tag that is freed by hand, here for
    // the columns a test has left in the tree. A test that deletes a column must free its tag
    // first, because this loop no longer reaches it.
    for (int i = 0; i < tree_.GetColumnCount(); ++i) FreeColumnTag(tree_.GetColumn(i));
    sectionSession_.reset();
    view_.reset();
    InfoNotebooksTest::TearDown();
  }

  std::unique_ptr<TColumnsDialog> Show() {
    // The form keeps references to the fixture's view, section session and tree, so it has to be
    // gone before TearDown; as a local of the test it is. show() returns at once, unlike exec(),
    // which leaves the test free to click and to read result() afterwards.
    auto form = std::make_unique<TColumnsDialog>(nullptr, *view_, *sectionSession_, tree_);
    form->show();
    return form;
  }
  static QStringList Rows(const TColumnsDialog& form) {
    QStringList rows;
    for (int i = 0; i < form.ColumnsListEdit->count(); ++i)
      rows << form.ColumnsListEdit->item(i)->text();
    return rows;
  }
  // Attribute id, shown and width of the view state's columns.
  QStringList StateColumns() {
    // One string per column, such as "<id> 1 150" for a shown column 150 wide. A column without a
    // saved width gives -1, so a missing width cannot pass for a real one.
    QStringList columns;
    for (const ColumnSession& column :
         sectionSession_->GetPerspectiveSession(perspective_.Get()).GetColumns())
      columns << QStringLiteral("%1 %2 %3")
                     .arg(UuidToUnicodeString(column.GetAttributeId()))
                     .arg(column.IsVisible())
                     .arg(column.GetWidth().IsNull() ? -1 : column.GetWidth().GetValue());
    return columns;
  }
  // Must build the same text as StateColumns, part for part, because the two are compared as
  // strings.
  static QString State(int index, bool visible, int width) {
    return QStringLiteral("%1 %2 %3")
        .arg(UuidToUnicodeString(System(index)))
        .arg(visible)
        .arg(width);
  }
  QList<AutoUuid> Shown() {
    QList<AutoUuid> ids;
    // Reads the perspective from the repository again instead of keeping an object from before the
    // dialog. The enumerator is owned here, and a null one gives an empty list.
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Uuid*>> shown(
        Manager(session_)
            .GetPerspectiveRepository()
            ->FindById(perspective_.Get())
            ->GetVisibleAttributes()
            .GetEnumerator());
    while (shown && shown->MoveNext()) ids << AutoUuid(*shown->GetCurrent());
    return ids;
  }
  static void Check(TColumnsDialog& form, int row, bool checked) {
    form.ColumnsListEdit->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
  // The row is made current before the text is set: ApplyWidth writes to the focused row, and a
  // change of row afterwards would leave the typed text with the wrong column.
  static void TypeWidth(TColumnsDialog& form, int row, const QString& text) {
    form.ColumnsListEdit->setCurrentRow(row);
    form.WidthEdit->setText(text);
    form.ApplyWidth();
  }

  CoreSession* session_ = nullptr;
  AutoUuid section_;
  AutoUuid perspective_;
  std::unique_ptr<SectionTestView> view_;
  std::unique_ptr<SectionSession> sectionSession_;
  TreeList tree_;
};

TEST_F(ColumnsDialogTest, ShownColumnsComeFirstTitleStaysAndTheNeverListedAreLeftOut) {
  auto form = Show();
  // Shown columns come in their visible order, then the hidden ones, with Comment ahead of URL
  // although URL was created first. Note Background and the column without an attribute are
  // missing, so seven columns give five rows.
  EXPECT_EQ(Rows(*form), (QStringList{QStringLiteral("Title"), QStringLiteral("Tags"),
                                      QStringLiteral("Priority"), QStringLiteral("Comment"),
                                      QStringLiteral("URL")}));
  QListWidget& list = *form->ColumnsListEdit;
  EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list.item(3)->checkState(), Qt::Unchecked);
  // Title: first, checked, fixed.
  EXPECT_EQ(list.currentRow(), 0);
  EXPECT_FALSE(form->MoveUpButton->isEnabled());
  EXPECT_FALSE(form->MoveDownButton->isEnabled());
  Check(*form, 0, false);
  EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
  // Nothing moves into the first place; the last row does not move down.
  list.setCurrentRow(1);
  EXPECT_FALSE(form->MoveUpButton->isEnabled());
  EXPECT_TRUE(form->MoveDownButton->isEnabled());
  list.setCurrentRow(4);
  EXPECT_TRUE(form->MoveUpButton->isEnabled());
  EXPECT_FALSE(form->MoveDownButton->isEnabled());
  // URL goes from row 4 to row 3 and stays the current row, so a second click would move the same
  // column on.
  form->MoveUpButton->click();
  EXPECT_EQ(list.currentRow(), 3);
  EXPECT_EQ(Rows(*form)[3], QStringLiteral("URL"));
  // The width box takes three digits.
  form->WidthEdit->clear();
  // Keys are sent one at a time so that the box's own input limits apply: 1 is taken, x is
  // dropped, 2 and 3 fill the box, and 4 and 5 no longer fit.
  QTest::keyClicks(form->WidthEdit, QStringLiteral("1x2345"));
  EXPECT_EQ(form->WidthEdit->text(), QStringLiteral("123"));
}

TEST_F(ColumnsDialogTest, OkWritesTheViewStateAndThePerspectivesColumns) {
  auto form = Show();
  Check(*form, 1, false);                      // Tags hidden
  Check(*form, 3, true);                       // Comment shown
  TypeWidth(*form, 2, QStringLiteral("150"));  // Priority
  TypeWidth(*form, 3, QStringLiteral("5"));    // below the minimum: ignored
  // An empty box is "unchanged", and OK still saves the rest.
  TypeWidth(*form, 4, QStringLiteral("80"));
  form->ColumnsListEdit->setCurrentRow(2);
  form->WidthEdit->clear();
  form->OkButton->click();
  EXPECT_EQ(form->result(), kModalOk);
  EXPECT_EQ(StateColumns(), (QStringList{State(SystemAttributeIndex::kTitle, true, 100),
                                         State(SystemAttributeIndex::kTags, false, 100),
                                         State(SystemAttributeIndex::kPriority, true, 150),
                                         State(SystemAttributeIndex::kComment, true, 100),
                                         State(SystemAttributeIndex::kUrl, false, 80)}));
  // The perspective gets the checked rows in row order: Tags was cleared and Comment ticked, which
  // leaves Title, Priority and Comment.
  EXPECT_EQ(Shown(), (QList<AutoUuid>{AutoUuid(System(SystemAttributeIndex::kTitle)),
                                      AutoUuid(System(SystemAttributeIndex::kPriority)),
                                      AutoUuid(System(SystemAttributeIndex::kComment))}));

  // A view that may not change the notebook changes only its own state.
  view_->canModify = false;
  // The tree was not touched by the first OK, so Priority is again row 2, checked and 100 wide.
  // Clearing it here saves 100 in the view state in place of the earlier 150, while the
  // perspective keeps its three columns.
  auto readOnly = Show();
  Check(*readOnly, 2, false);
  readOnly->OkButton->click();
  EXPECT_EQ(StateColumns()[2], State(SystemAttributeIndex::kPriority, false, 100));
  EXPECT_EQ(Shown().size(), 3);

  // Cancel writes nothing.
  view_->canModify = true;
  auto cancelled = Show();
  Check(*cancelled, 1, true);
  cancelled->CancelButton->click();
  EXPECT_EQ(Shown().size(), 3);
}

TEST_F(ColumnsDialogTest, WithTwoRowsTheSecondMovesNowhere) {
  // Runs from the last column down, because deleting from the front would shift the indexes still
  // to come. Two columns with attributes remain: the first row is fixed, so the second can go
  // neither up into its place nor down past the end.
  for (int i = tree_.GetColumnCount() - 1; i >= 2; --i) {
    FreeColumnTag(tree_.GetColumn(i));
    tree_.DeleteColumn(tree_.GetColumn(i));
  }
  auto form = Show();
  ASSERT_EQ(form->ColumnsListEdit->count(), 2);
  form->ColumnsListEdit->setCurrentRow(1);
  EXPECT_FALSE(form->MoveUpButton->isEnabled());
  EXPECT_FALSE(form->MoveDownButton->isEnabled());
}

}  // namespace
}  // namespace Kestrin
