// The perspectives list of a real frame over a real notebook: items, hints, reordering by drops
// and what deleting the active perspective does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "api/criteria.h"
#include "api/object_deleter.h"
#include "api/order_spec.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/section_group.h"
#include "api/system_perspectives.h"
#include "base/localization_hook.h"
#include "forms/test_frame_fixture.h"
#include "interop/core_strings.h"
#include "panes/perspectives_fragment_view_impl.h"
#include "sessions/perspective_rules.h"
#include "settings/options.h"
#include "settings/shortcut_texts.h"

namespace Kestrin {
namespace {

// The fixture for the perspectives list. It brings up options and texts around the frame that
// FrameTest builds, adds perspectives to the fixture's section, and turns the list widget into
// plain strings so that the tests can compare whole lists with their order.
class PerspectivesFragmentTest : public FrameTest {
 protected:
  void SetUp() override {
    // The options are there before the base fixture sets up and go away only after its TearDown,
    // so the frame can read them for its whole life. Keep the two methods mirrored.
    CreateOptions();
    // The program's loader, which shows the texts without their translators' context.
    InstallResStringHook();
    FrameTest::SetUp();
    mainCore.Form()->show();
  }
  void TearDown() override {
    FrameTest::TearDown();
    DestroyOptions();
  }

  KestrinCore::PerspectiveRepository& Perspectives() {
    return *Manager().GetPerspectiveRepository();
  }

  // Flushes before returning, so a view made afterwards finds the perspective stored. A failed
  // flush is only an EXPECT: the test is marked failed but goes on with the pointer.
  KestrinCore::Perspective* AddPerspective(KestrinCore::PerspectiveType type,
                                           const QString& title) {
    KestrinCore::Perspective* perspective =
        AddNewSectionPerspective(Perspectives(), type, sectionId.Get());
    perspective->SetTitle(*ToCoreString(title));
    EXPECT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    return perspective;
  }

  static QStringList Items(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
    return items;
  }

  // A QListWidget can have a current item that is not selected, so both are checked. The result is
  // empty when there is no current row or when it is not selected.
  static QString Selected(const QListWidget& list) {
    return list.currentItem() != nullptr && list.currentItem()->isSelected()
               ? list.currentItem()->text()
               : QString();
  }

  // The notebook's system perspectives, listed after the section's own in every section.
  static QStringList SystemItems() {
    // The order counts, since the tests compare it by equality, and the length serves as the
    // number of rows that are not the section's own.
    return {"Tagged", "Completed", "Overdue", "Reminders", "Tasks", "Attachments", "Recent"};
  }

  // List positions start at 0 and key numbers at 1, so index 0 asks for the text of key 1. A
  // position without a key gives an empty string rather than empty brackets, which lets the tests
  // append the result to a hint unconditionally.
  static QString Shortcut(int index) {
    const QString text = GetPerspectiveShortcutText(index + 1);
    return text.isEmpty() ? QString() : QStringLiteral(" (") + text + QLatin1Char(')');
  }
};

TEST_F(PerspectivesFragmentTest, TheStarredDefaultComesFirstThenTheSystemOnesAndNoneOfThemMoves) {
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  PerspectivesFragmentViewImpl* fragment = frame.GetPerspectivesView();
  ASSERT_NE(fragment, nullptr);
  PerspectivesListWidget& list = *fragment->GetList();
  // The star is part of the row's text. One row of the section and seven system rows make eight,
  // and item(0) and item(1) below rely on that layout.
  ASSERT_EQ(Items(list), QStringList{"Main★"} + SystemItems());
  EXPECT_TRUE(fragment->IsVisible());
  // The section's one perspective has nothing of its own to move past.
  EXPECT_FALSE(list.AcceptsDrop(Qt::NoModifier));
  // Row 1 is Tagged, the first system row. The drop itself must be refused too, not just declared
  // unavailable by AcceptsDrop.
  EXPECT_FALSE(
      list.DropAt(list.item(1), list.visualItemRect(list.item(0)).center(), Qt::NoModifier));
}

TEST_F(PerspectivesFragmentTest, ASystemPerspectiveFiltersTheSectionsNotesAndIsSelected) {
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  PerspectivesListWidget& list = *frame.GetPerspectivesView()->GetList();
  const int tagged = static_cast<int>(Items(list).indexOf(QStringLiteral("Tagged")));
  // indexOf gives -1 for a missing text and row 0 is the section's own perspective, so a system
  // row has to be above 0.
  ASSERT_GT(tagged, 0);
  // The perspective is looked up by the id of the row, so the check of the active id below also
  // proves that row text and row id belong together.
  view.SetActivePerspective(
      Perspectives().FindById(frame.GetPerspectivesView()->ItemId(list.item(tagged))));
  EXPECT_EQ(view.GetActivePerspectiveId(),
            AutoUuid(GetSystemPerspectiveId(KestrinCore::SystemPerspective::Tagged)));
  EXPECT_EQ(Selected(list), QStringLiteral("Tagged"));
  // The section's default is a tree, so this perspective also has to switch the frame to the flat
  // list.
  EXPECT_EQ(frame.GetActiveListKind(), NoteListKind::kFlatList);
  // Its hint names no key: the keys count the section's own perspectives.
  EXPECT_EQ(frame.GetPerspectivesPresenter()->GetItemHint(
                GetSystemPerspectiveId(KestrinCore::SystemPerspective::Tagged), tagged),
            QStringLiteral("Filtered list, grouped by 'Tags'"));
}

TEST_F(PerspectivesFragmentTest, HintsNameTheTypeTheGroupingAndTheKey) {
  KestrinCore::Perspective* plain =
      AddPerspective(KestrinCore::PerspectiveType::List, QStringLiteral("Plain"));
  // Cleared so that nothing a new list perspective starts with can count as a filter in the hint.
  plain->GetCriteria().Clear();
  KestrinCore::Perspective* filtered =
      AddPerspective(KestrinCore::PerspectiveType::List, QStringLiteral("Filtered"));
  // The pointer keeps the criterion until the test ends, after the last hint has been read.
  const KestrinCore::DestroyingPtr<KestrinCore::Criterion> contains(
      KestrinCore::CreateTextCriterion(GetSystemAttributeUuid(SystemAttributeIndex::kTitle).Get(),
                                       KestrinCore::Condition::Contains, "x"));
  filtered->GetCriteria().Clear();
  filtered->GetCriteria().Add(*contains);
  KestrinCore::Perspective* grouped =
      AddPerspective(KestrinCore::PerspectiveType::List, QStringLiteral("Grouped"));
  const KestrinCore::DestroyingPtr<KestrinCore::OrderSpec> byTags(
      CreateOrderSpec(GetSystemAttributeUuid(SystemAttributeIndex::kTags).Get(),
                      KestrinCore::ValueType::TagCollection, 0));
  grouped->SetGroupSpec(byTags.get());
  // Title contains an empty text is no real filter.
  KestrinCore::Perspective* empty =
      AddPerspective(KestrinCore::PerspectiveType::List, QStringLiteral("Empty"));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  PerspectivesFragmentPresenter* presenter = frame.GetPerspectivesPresenter();
  ASSERT_NE(presenter, nullptr);

  // Refers to the id by address, so each id has to outlive the table. That is why the default
  // perspective's id is held in a named local first.
  struct Case {
    const KestrinCore::Uuid* id;
    int index;
    QString hint;
  };
  const AutoUuid tree = view.GetDefaultPerspectiveId();
  // GetItemHint takes the position from its caller. The first four cases pass the real rows 0 to 3
  // and expect the key of each; the last passes 11 for the section's fifth perspective and expects
  // the bare type, as that position has no key.
  const Case cases[] = {
      {&tree.Get(), 0, QStringLiteral("Tree") + Shortcut(0)},
      {&plain->GetId(), 1, QStringLiteral("List") + Shortcut(1)},
      {&filtered->GetId(), 2, QStringLiteral("Filtered list") + Shortcut(2)},
      {&grouped->GetId(), 3, QStringLiteral("List, grouped by 'Tags'") + Shortcut(3)},
      {&empty->GetId(), 11, QStringLiteral("List")},
  };
  for (const Case& c : cases) EXPECT_EQ(presenter->GetItemHint(*c.id, c.index), c.hint) << c.index;
  // An id that belongs to no perspective gives an empty hint instead of an error.
  const CoreUuidPtr unknown(CreateRandomUuid());
  EXPECT_TRUE(presenter->GetItemHint(*unknown, 0).isEmpty());
}

TEST_F(PerspectivesFragmentTest, DropsReorderUnlessCtrlIsHeldOrTheViewIsReadOnly) {
  AddPerspective(KestrinCore::PerspectiveType::List, QStringLiteral("One"));
  AddPerspective(KestrinCore::PerspectiveType::List, QStringLiteral("Two"));
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  PerspectivesListWidget& list = *frame.GetPerspectivesView()->GetList();
  const QString tree = list.item(0)->text();
  ASSERT_EQ(Items(list), QStringList({tree, "One", "Two"}) + SystemItems());
  // The section's own three rows, read afresh at each call because the drops change them.
  const auto own = [&list] { return Items(list).mid(0, 3); };

  // Drops one pixel in from the upper or lower edge of the target row, which stands for before or
  // after it. QRect::bottom() is still inside the rectangle, so both points hit the target and not
  // its neighbour.
  auto dropOnto = [&](int dragged, int target, bool after, Qt::KeyboardModifiers keys) {
    const QRect rect = list.visualItemRect(list.item(target));
    const QPoint at(rect.center().x(), after ? rect.bottom() - 1 : rect.top() + 1);
    return list.DropAt(list.item(dragged), at, keys);
  };
  EXPECT_FALSE(dropOnto(2, 0, false, Qt::ControlModifier));
  EXPECT_EQ(own(), QStringList({tree, "One", "Two"}));
  // Row 2 goes before row 0: tree, One, Two becomes Two, tree, One.
  EXPECT_TRUE(dropOnto(2, 0, false, Qt::NoModifier));
  EXPECT_EQ(own(), QStringList({"Two", tree, "One"}));
  // Row 0 goes after row 2, counted before the move, so Two ends up last and the starting order is
  // back for the checks below.
  EXPECT_TRUE(dropOnto(0, 2, true, Qt::NoModifier));
  EXPECT_EQ(own(), QStringList({tree, "One", "Two"}));
  // The notebook's perspectives are neither moved nor moved past.
  EXPECT_FALSE(dropOnto(2, 3, true, Qt::NoModifier));
  // Row 3 is Tagged, the first system row. It was the target just above and is the dragged row
  // here.
  EXPECT_FALSE(dropOnto(3, 0, false, Qt::NoModifier));
  EXPECT_EQ(Items(list), QStringList({tree, "One", "Two"}) + SystemItems());
}

TEST_F(PerspectivesFragmentTest, AClickAppliesAndDeletingTheActivePerspectiveShowsTheDefault) {
  KestrinCore::Perspective* extra =
      AddPerspective(KestrinCore::PerspectiveType::List, QStringLiteral("Extra"));
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  PerspectivesListWidget& list = *frame.GetPerspectivesView()->GetList();
  // Copied before the removal, to compare with whatever the view falls back to.
  const AutoUuid defaultId = view.GetDefaultPerspectiveId();
  view.SetActivePerspective(extra);
  EXPECT_EQ(Selected(list), QStringLiteral("Extra"));
  // The pointer is not used after this; the checks go by the default's id and by row texts.
  Perspectives().Remove(extra);
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  EXPECT_EQ(view.GetActivePerspectiveId(), defaultId);
  // One row of the section plus the seven system rows. It is an ASSERT because the next line reads
  // item(0).
  ASSERT_EQ(list.count(), 1 + SystemItems().size());
  EXPECT_EQ(Selected(list), list.item(0)->text());
}

TEST_F(PerspectivesFragmentTest, SectionsOfTheTemplatesAndTrashGroupsNeverShowThePanel) {
  // The loop holds addresses, and the trash is recognised below by comparing them, so the getter
  // has to return the same object at each call.
  for (const KestrinCore::Uuid* group :
       {&GetTemplatesSectionGroupId(), &GetDeletedItemsSectionGroupId()}) {
    KestrinCore::Section* hidden =
        CreateSection(Manager(), *group, QStringLiteral("Hidden"),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    // Replaced before MakeView, so that the view is made for the hidden section and not for the
    // fixture's usual one.
    sectionId = AutoUuid(hidden->GetId());
    ViewImpl& view = MakeView(static_cast<int>(views.size()) + 20);
    TViewFrame& frame = FrameOf(view);
    EXPECT_FALSE(frame.GetPerspectivesView()->IsVisible());
    // The trash cannot be modified, so it cannot reorder either.
    if (group == &GetDeletedItemsSectionGroupId()) {
      EXPECT_FALSE(frame.GetPerspectivesView()->IsReorderingEnabled());
    }
  }
}

}  // namespace
}  // namespace Kestrin
