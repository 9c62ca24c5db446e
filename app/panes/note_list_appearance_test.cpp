/*
 * Checks the images, hint texts, hint positions and colours of note rows. The plain tests feed
 * literal values to functions that need no notebook. The fixture tests open a session, keep one
 * transaction open and build two notes with two rows, whose cell text comes from the notes through
 * a callback. Hints are then asked for at points inside the cells of a shown view, so the answers
 * depend on column width, note values and the outline flag together.
 */
#include "panes/note_list_appearance.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/formatting.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/system_attributes.h"
#include "interop/color_utils.h"
#include "interop/core_strings.h"
#include "panes/note_list_columns.h"
#include "platform/test_application.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

// The image is the icon plus 53, so icon 7 gives 60. A plain icon gives way to state 36 or 38, and
// the overlay stays -1 because the image already tells the state. Icon 7 stays, so the overlay
// tells it: 6 for a task, 7 for a completed one. In the last case clone and lock win over task and
// completion: 15, not 13.
TEST(NoteListAppearanceTest, KindImagesAndOverlays) {
  struct Case {
    NoteKind kind;
    int image;
    int overlay;
    // Task and completion leave this number alone: 9 is neither clone nor lock, 10 a lock, 14 a
    // clone, 16 both.
    int pickerOverlay;
  };
  // icon, clone, locked, task, completed
  const Case cases[] = {
      {{0, false, false, false, false}, 53, -1, 9},
      {{38, false, false, true, true}, 53 + 36, -1, 9},    // a completed task, plain icon
      {{159, false, false, true, false}, 53 + 38, -1, 9},  // a task, plain icon
      {{7, false, false, true, false}, 60, 6, 9},          // a task keeps its own icon
      {{7, false, false, true, true}, 60, 7, 9},
      {{0, false, true, false, false}, 53, 8, 10},
      {{0, true, false, false, false}, 53, 11, 14},
      {{7, true, false, true, false}, 60, 12, 14},
      {{7, true, false, false, true}, 60, 13, 14},
      {{7, true, true, true, true}, 60, 15, 16},  // a locked clone
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetNoteTypeImageIndex(c.kind), c.image) << c.kind.icon;
    EXPECT_EQ(GetNoteImageIndex(c.kind, 0), c.overlay) << c.kind.icon << c.kind.clone;
    EXPECT_EQ(GetNoteImageIndex(c.kind, kPickerOverlayMode), c.pickerOverlay) << c.kind.icon;
  }
  // The two state conversions undo each other around the offset 53; notebook icons have their own
  // offset, so 3 gives 22.
  EXPECT_EQ(StateToImageIndex(5), 58);
  EXPECT_EQ(ImageIndexToState(58), 5);
  EXPECT_EQ(NotebookIconToImageIndex(3), 22);
}

TEST(NoteListAppearanceTest, CellHintTexts) {
  const QString long3000 = QString(QStringLiteral("word ")).repeated(600);
  const QString hint = MakeValueHintText(long3000);
  // Taking the breaks out must give back the cut text unchanged: wrapping inserts breaks but drops
  // no blank, and the two dots come on top of the 1024 characters.
  QString unwrapped = hint;
  unwrapped.remove(QStringLiteral("\r\n"));
  EXPECT_EQ(unwrapped, long3000.left(1024) + QStringLiteral(".."));
  for (const QString& line : hint.split(QStringLiteral("\r\n"))) EXPECT_LE(line.size(), 100);
  // With no place to break, the run is split at the limit itself.
  EXPECT_EQ(
      WrapHintText(QString(150, QLatin1Char('a')), 100),
      QString(100, QLatin1Char('a')) + QStringLiteral("\r\n") + QString(50, QLatin1Char('a')));
  // The hyphen stays on the line it ends and fills it to exactly 3 characters.
  EXPECT_EQ(WrapHintText(QStringLiteral("ab-cd"), 3), QStringLiteral("ab-\r\ncd"));

  EXPECT_EQ(MakeUrlHintText(QString(), false), QStringLiteral("[no URL]"));
  EXPECT_EQ(MakeUrlHintText(QString(), true), QStringLiteral("Stored Content ([no URL])"));
  EXPECT_EQ(MakeUrlHintText(QStringLiteral("http://a"), false), QStringLiteral("http://a"));
  EXPECT_EQ(AppendNotePath(QStringLiteral("A/B"), QStringLiteral("Title")),
            QStringLiteral("Title\nA/B"));
  // Without a text there is no line feed in front of the path either.
  EXPECT_EQ(AppendNotePath(QString(), QString()), QStringLiteral("[Root]"));
  EXPECT_EQ(FormatTagForHint(QStringLiteral("a b")), QStringLiteral("xa.bx"));
}

TEST(NoteListAppearanceTest, ShortValuesShowNoHintAndTitlesLoseTheImageWidth) {
  EnsureTestApplication();
  TreeList tree;
  const QRect cell(0, 0, 100, 18);
  EXPECT_FALSE(IsValueCutOff(QStringLiteral("short"), 40, cell, true, tree));
  EXPECT_TRUE(IsValueCutOff(QStringLiteral("long"), 140, cell, false, tree));
  // From here on the title cell has 100 - 16 - 16 = 68 pixels left, so 68 fits and 69 does not,
  // while the other column still takes 99. The text is empty because the width passed in decides.
  tree.SetImages({QPixmap(16, 16)});
  tree.SetStateImages({QPixmap(16, 16)});
  EXPECT_FALSE(IsValueCutOff(QString(), 68, cell, true, tree));
  EXPECT_TRUE(IsValueCutOff(QString(), 69, cell, true, tree));
  EXPECT_FALSE(IsValueCutOff(QString(), 99, cell, false, tree));
}

TEST(NoteListAppearanceTest, HintsNearTheScreenCornerOpenAboveAndToTheLeft) {
  const QRect work(0, 0, 1920, 1080);
  const QSize size(300, 120);
  const QRect middle(500, 400, 200, 18);
  EXPECT_EQ(PlaceCommentHint(middle, size, work), QPoint(500, 418));
  const QRect corner(1800, 1050, 100, 18);
  // Neither side has room: 1800 + 300 passes 1920 and 1068 + 120 passes 1080. The hint lands at x
  // 1600, ending at the cell's right edge, and at y 930, ending at its top, 1050.
  EXPECT_EQ(PlaceCommentHint(corner, size, work), QPoint(1900 - 300, 1068 - 120 - 18));
  // 699 is the last pixel column of the cell, 500 + 200 - 1.
  EXPECT_EQ(PlaceTagsHint(middle, size, work, 1), QPoint(699, 400));
  // Here x is 1499, which puts the hint left of the cell, and y is 948, so that both end at the
  // same bottom, 1068.
  EXPECT_EQ(PlaceTagsHint(corner, size, work, 1), QPoint(1899 - 300 - 100, 1050 + 18 - 120));
}

// A flat list of a parent and its nested child with a title and a text column, on a real notebook.
class NoteListAppearanceHintTest : public SessionsTest {
 protected:
  // The order counts: the application before any widget, and the attribute in the repository
  // before values and columns refer to its id. When the ASSERT fails, the test body is skipped but
  // TearDown still runs, on members that are still empty.
  void SetUp() override {
    EnsureTestApplication();
    SessionsTest::SetUp();
    session_ = OpenSession(QStringLiteral("Hints.knb"));
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
    // Held in a member, not a local, so that it is still open for the writes the test bodies make.
    transaction_ = std::make_unique<ScopedTransaction>(session_.get());
    KestrinCore::Attribute* text =
        CreateAttribute(KestrinCore::AttributeType::Text, KestrinCore::AttributeEditable::Editable,
                        ToCoreString(QStringLiteral("Details")).get(), nullptr);
    manager_->GetAttributeRepository()->Add(text);
    const KestrinCore::Uuid& section = FirstSection(*manager_)->GetId();
    KestrinCore::Note* parent = AddTopLevelNote(*manager_, section);
    // The child is nested in the outline, yet both rows go directly under the tree's root below.
    // That difference is what gives the child a path to show in the flat list.
    KestrinCore::Note* child = manager_->GetOutline(section)->AddLastChild(parent);
    NoteFacade(parent, manager_).SetTitle(QStringLiteral("Parent"));
    NoteFacade(child, manager_).SetTitle(QStringLiteral("Child"));
    NoteFacade(parent, manager_)
        .SetText(QString(QStringLiteral("long value ")).repeated(300), text->GetId());
    NoteFacade(child, manager_).SetText(QStringLiteral("short"), text->GetId());
    parentRow_ = tree_.GetRoot()->AddChild();
    AttachNoteNodeData(parentRow_, parent->GetId());
    childRow_ = tree_.GetRoot()->AddChild();
    AttachNoteNodeData(childRow_, child->GetId());
    SetColumnAttribute(tree_.CreateColumn(), GetSystemAttributeId(SystemAttributeIndex::kTitle));
    TreeListColumn* details = tree_.CreateColumn();
    SetColumnAttribute(details, text->GetId());
    // Narrow enough to cut off the parent's long value, wide enough for "short".
    details->SetWidth(120);
    // The note is read at each call, so a value that a test sets later shows without rebuilding
    // the rows.
    tree_.SetCellTextCallback([this](const TreeListNode* node, const TreeListColumn* column) {
      return GetNodeColumnText(*manager_, column, node);
    });
    view_.reset(tree_.CreateView());
    view_->resize(400, 200);
    view_->show();
    (void)QTest::qWaitForWindowExposed(view_.get());
  }
  // The view goes while the tree it shows still exists, and the transaction ends before the
  // session is destroyed with the fixture.
  void TearDown() override {
    view_.reset();
    transaction_.reset();
  }
  // The cell rectangle is relative to the viewport but ShowValueHint takes view coordinates, hence
  // the added viewport position.
  QPoint CellPoint(TreeListNode* row, int column) const {
    const QRect cell = view_->GetCellRect(row, tree_.GetColumn(column));
    return view_->viewport()->pos() + QPoint(cell.left() + 30, cell.center().y());
  }

  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::EntityManager* manager_ = nullptr;
  std::unique_ptr<ScopedTransaction> transaction_;
  TreeList tree_;
  TreeListNode* parentRow_ = nullptr;
  TreeListNode* childRow_ = nullptr;
  std::unique_ptr<TreeListView> view_;

  // The row must carry a note id, as both rows from SetUp do, since the id is dereferenced.
  KestrinCore::Note* NoteOf(TreeListNode* row) const {
    return manager_->GetNoteRepository()->Find(*GetNodeNoteId(row));
  }
};

TEST_F(NoteListAppearanceHintTest, PriorityAndSensitivityCellsShowTheirChoicesCaption) {
  for (int index : {SystemAttributeIndex::kPriority, SystemAttributeIndex::kSensitivity}) {
    KestrinCore::Attribute* attribute =
        manager_->GetAttributeRepository()->Find(GetSystemAttributeId(index));
    ASSERT_NE(attribute, nullptr);
    auto& items = AsFixedSelectAttribute(attribute)->GetItems();
    ASSERT_GT(items.GetCount(), 1);
    // With at least two items the last is not the first, so a lookup that just took the first item
    // would not pass.
    const KestrinCore::FixedSelectItem* chosen = items.Get(items.GetCount() - 1);
    TreeListColumn* column = tree_.CreateColumn();
    SetColumnAttribute(column, attribute->GetId());
    // The note stores the item's number; the caption has to be found again from it when the cell
    // text is read.
    NoteFacade(NoteOf(parentRow_), manager_).SetNumber(chosen->GetValue(), attribute->GetId());
    EXPECT_EQ(tree_.GetCellText(parentRow_, column), ToUnicodeString(chosen->GetText())) << index;
    // No value, no caption.
    EXPECT_EQ(tree_.GetCellText(childRow_, column), QString()) << index;
  }
}

TEST_F(NoteListAppearanceHintTest, CutOffValuesPathsAndUrlsShowTheirHints) {
  EXPECT_EQ(tree_.GetCellText(childRow_, tree_.GetColumn(0)), QStringLiteral("Child"));
  // 3300 characters, cut to 1024 and wrapped.
  const QString value = ShowValueHint(*view_, *manager_, CellPoint(parentRow_, 1), false, false);
  QString unwrapped = value;
  unwrapped.remove(QStringLiteral("\r\n"));
  EXPECT_EQ(unwrapped.size(), 1024 + 2);
  EXPECT_EQ(view_->toolTip(), value);
  // A short value fits: no hint.
  EXPECT_TRUE(ShowValueHint(*view_, *manager_, CellPoint(childRow_, 1), false, false).isEmpty());
  // The same view showed a hint one call earlier, so this proves that the old tooltip was cleared.
  EXPECT_TRUE(view_->toolTip().isEmpty());
  // The nested note's title in the flat list shows its path; the top-level one shows nothing.
  EXPECT_EQ(ShowValueHint(*view_, *manager_, CellPoint(childRow_, 0), false, false),
            QStringLiteral("Child\nParent"));
  EXPECT_TRUE(ShowValueHint(*view_, *manager_, CellPoint(parentRow_, 0), false, false).isEmpty());
  // In the outline there is no path.
  EXPECT_TRUE(ShowValueHint(*view_, *manager_, CellPoint(childRow_, 0), true, false).isEmpty());
  // A title with a URL shows it.
  NoteFacade(manager_->GetNoteRepository()->Find(*GetNodeNoteId(parentRow_)), manager_)
      .SetUrl(QStringLiteral("https://example.org/"));
  EXPECT_EQ(ShowValueHint(*view_, *manager_, CellPoint(parentRow_, 0), true, false),
            QStringLiteral("https://example.org/"));
  // Outside the cells everything hides.
  EXPECT_TRUE(ShowValueHint(*view_, *manager_, QPoint(5, 190), true, false).isEmpty());
}

TEST_F(NoteListAppearanceHintTest, NoteCellsTakeTheirFormattingAndStayReadable) {
  KestrinCore::Note* parent = manager_->GetNoteRepository()->Find(*GetNodeNoteId(parentRow_));
  const KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> formatting(
      CreateCharacterFormatting());
  formatting->SetBackgroundColor(*ToCoreColor(Color::FromRgb(0, 0, 0)));
  formatting->SetColor(*ToCoreColor(Color::FromRgb(10, 10, 10)));  // dark on black
  formatting->SetBold(true);
  NoteFacade(parent, manager_).ApplyCharacterFormatting(*formatting);
  const KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> treePane(
      CreateCharacterFormatting());

  TreeList::CellStyle style;
  // The size set here must survive, as the formatting above gives just colours and bold.
  style.font.setPointSize(11);
  PrepareNoteCellColors(*manager_, *GetNodeNoteId(parentRow_), *treePane, style);
  EXPECT_EQ(style.backgroundColor, QColor(0, 0, 0));
  EXPECT_TRUE(style.font.bold());
  EXPECT_EQ(style.font.pointSize(), 11);
  EXPECT_GT(style.textColor.lightness(), 100);  // brightened against the black background

  // Selected: the note's background stays out, the focused list's selection text colour wins.
  TreeList::CellStyle selected;
  selected.selected = true;
  selected.controlFocused = true;
  PrepareNoteCellColors(*manager_, *GetNodeNoteId(parentRow_), *treePane, selected);
  EXPECT_FALSE(selected.backgroundColor.isValid());

  QFont font;
  QColor color;
  // Without keepSize the size is the tree pane's times the scale factor 2. The colour comes back
  // as the plain 10, 10, 10, without the brightening seen from PrepareNoteCellColors.
  ApplyNoteFont(font, &color, *manager_, NoteFacade(parent, manager_), false, 2.0, *treePane);
  EXPECT_TRUE(font.bold());
  EXPECT_EQ(font.pointSizeF(), 2.0 * GetTreePaneFontSize(*treePane));
  EXPECT_EQ(color, QColor(10, 10, 10));
}

}  // namespace
}  // namespace Kestrin
