/*
 * Drives a real TBacklinksFrame widget through the BacklinksView calls a presenter would make and
 * checks what comes out: the row texts, the widths, the order under each sorting and the events
 * sent to a listener. Fill supplies the same three notes to two of the tests, and
 * BacklinksListener records the callbacks for the last one. EnsureTestApplication runs before each
 * frame is built, because Qt widgets need an application object.
 */
#include "info/panes/backlinks_frame.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "commands/test_views.h"
#include "interop/auto_uuid.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// Counts or stores each callback so a test can check it afterwards. A clicked id is kept as an
// AutoUuid beside its path, in click order.
struct BacklinksListener final : BacklinksViewEventListener {
  void OnActivated() override { ++activations; }
  void OnLinkClicked(const KestrinCore::Uuid& noteId, const QString& path) override {
    clicked.emplace_back(AutoUuid(noteId), path);
  }
  void OnSortingChosen(int mode) override { chosen.push_back(mode); }
  void OnAutoExpandToggled() override { ++toggles; }
  int activations = 0;
  std::vector<std::pair<AutoUuid, QString>> clicked;
  std::vector<int> chosen;
  int toggles = 0;
};

struct Note {
  QString title;
  QString section;
  int position;
  QString path;
};

// Three notes with keys that each sorting orders differently.
void Fill(TBacklinksFrame& frame, const std::vector<AutoUuid>& ids) {
  // The ids are matched by index, so the caller must pass at least three. By position the order is
  // beta (0), alpha (1), Alpha (2); by path it is beta, Alpha, alpha; by title without case the
  // two alphas tie.
  const Note notes[] = {{"beta", "Work", 0, "0000000001"},
                        {"Alpha", "", 2, "0000000002"},
                        {"alpha", "Home", 1, "0000000003"}};
  frame.BeginUpdate();
  frame.Clear();
  for (int i = 0; i < 3; ++i)
    frame.AddNote(notes[i].title, 0, notes[i].section, notes[i].position, ids[i].Get(),
                  notes[i].path);
  frame.EndUpdate();
}

// The links are added after EndUpdate and still land under "Alpha", in the order added. "lost"
// carries an id that no note row has, so it must leave no row.
TEST(BacklinksFrameTest, RowsShowTheSectionOfOtherSectionsAndLinksGoUnderTheirNote) {
  EnsureTestApplication();
  TBacklinksFrame frame;
  const std::vector<AutoUuid> ids{NewId(), NewId(), NewId()};
  frame.BeginUpdate();
  frame.EndUpdate();
  // An empty list is hidden, so the host's caption shows.
  EXPECT_TRUE(frame.GetListView()->isHidden());
  Fill(frame, ids);
  frame.AddLink("first", "/p[1]/a", ids[1].Get());
  frame.AddLink("second", "/p[2]/a", ids[1].Get());
  frame.AddLink("lost", "/p", NewId().Get());
  // isHidden() reads the list's own hidden flag, so the check works although the frame itself is
  // never shown; isVisible() would be false either way.
  EXPECT_FALSE(frame.GetListView()->isHidden());
  EXPECT_EQ(frame.GetRowTexts(),
            (QStringList{"beta \u2022 Work", "Alpha", " first", " second", "alpha \u2022 Home"}));
}

TEST(BacklinksFrameTest, TitlesTakeTheListsWidthAndTellTheWidthThatShowsThemWhole) {
  EnsureTestApplication();
  TBacklinksFrame frame;
  frame.resize(120, 200);
  frame.show();
  const AutoUuid id = NewId();
  const QString title = QStringLiteral("Minutes of the quarterly planning meeting");
  frame.BeginUpdate();
  frame.AddNote(title, 0, "", 0, id.Get(), "0000000001");
  frame.EndUpdate();
  // Lets the pending show and layout events run, so the widths read below are the final ones.
  QCoreApplication::processEvents();
  TreeListView* list = frame.GetListView();
  // No sideways scroll: the one column is the list's width, and a longer title is cut there.
  EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(list->columnWidth(0), list->viewport()->width());
  EXPECT_GT(frame.WholeRowsWidth(), list->fontMetrics().horizontalAdvance(title));
  // The 120 pixels are slack for what the row needs beyond its text, such as the indentation and
  // the scroll bar.
  EXPECT_LT(frame.WholeRowsWidth(), list->fontMetrics().horizontalAdvance(title) + 120);
}

TEST(BacklinksFrameTest, EachSortingOrdersTheNotesByItsKeys) {
  EnsureTestApplication();
  TBacklinksFrame frame;
  const std::vector<AutoUuid> ids{NewId(), NewId(), NewId()};
  struct Case {
    int mode;
    QStringList expected;
  } cases[] = {
      // Section position, then the note path.
      {BacklinksSorting::kBySectionPath, {"beta \u2022 Work", "alpha \u2022 Home", "Alpha"}},
      {BacklinksSorting::kBySectionTitle, {"beta \u2022 Work", "alpha \u2022 Home", "Alpha"}},
      // Titles ignore case; equal titles go by section position.
      {BacklinksSorting::kByNoteTitle, {"alpha \u2022 Home", "Alpha", "beta \u2022 Work"}},
  };
  for (const Case& c : cases) {
    // Refilling puts the rows back in insertion order, so no case profits from the sorting before
    // it.
    Fill(frame, ids);
    frame.SetSorting(c.mode);
    EXPECT_EQ(frame.GetRowTexts(), c.expected) << c.mode;
  }
  // Equal section positions: the path decides in mode 0, the title in mode 1.
  frame.BeginUpdate();
  frame.Clear();
  // The three notes above differ in position, which gives modes 0 and 1 the same result; this pair
  // ties on position and so tells them apart.
  frame.AddNote("b", 0, "", 1, ids[0].Get(), "0000000001");
  frame.AddNote("a", 0, "", 1, ids[1].Get(), "0000000002");
  frame.EndUpdate();
  frame.SetSorting(BacklinksSorting::kBySectionPath);
  EXPECT_EQ(frame.GetRowTexts(), (QStringList{"b", "a"}));
  frame.SetSorting(BacklinksSorting::kBySectionTitle);
  EXPECT_EQ(frame.GetRowTexts(), (QStringList{"a", "b"}));
  // 3 and -1 lie just outside the valid modes 0 to 2.
  EXPECT_THROW(frame.SetSorting(3), NotImplementedException);
  EXPECT_THROW(frame.SetSortingChoice(-1), NotImplementedException);
}

TEST(BacklinksFrameTest, MenuChoicesActivationAndClicksReachTheListener) {
  EnsureTestApplication();
  TBacklinksFrame frame;
  BacklinksListener listener;
  frame.SetListener(&listener);
  frame.SetSortingChoice(BacklinksSorting::kByNoteTitle);
  EXPECT_EQ(frame.GetSortingChoice(), BacklinksSorting::kByNoteTitle);
  EXPECT_EQ(frame.GetSortingButton()->text(), QStringLiteral("By Note Title"));
  frame.GetSortingItem(BacklinksSorting::kBySectionTitle)->trigger();
  frame.GetAutoExpandItem()->trigger();
  // One entry only: the SetSortingChoice call above changed the button without reporting a choice,
  // while the triggered menu item did report.
  EXPECT_EQ(listener.chosen, std::vector<int>{BacklinksSorting::kBySectionTitle});
  EXPECT_EQ(listener.toggles, 1);

  // Only a change to active tells the listener.
  frame.SetActive(false);
  frame.SetActive(true);
  frame.SetActive(true);
  EXPECT_EQ(listener.activations, 1);

  const AutoUuid id = NewId();
  frame.BeginUpdate();
  frame.AddNote("Linking", 0, "", 0, id.Get(), "Linking");
  frame.AddLink("here", "/p[3]/a", id.Get());
  frame.EndUpdate();
  TreeListNode* note = frame.GetTreeList().GetFirstNode();
  frame.ClickRow(note);
  frame.ClickRow(note->GetFirstChild());
  // Stops the test here on a wrong count, since the next lines index both entries. The note row
  // reports an empty path, the link row its own.
  ASSERT_EQ(listener.clicked.size(), 2u);
  EXPECT_TRUE(UuidEquals(listener.clicked[0].first.Get(), id.Get()));
  EXPECT_EQ(listener.clicked[0].second, QString());
  EXPECT_EQ(listener.clicked[1].second, QStringLiteral("/p[3]/a"));
}

}  // namespace
}  // namespace Kestrin
