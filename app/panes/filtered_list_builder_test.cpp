/*
 * Checks the flat note list that BuildFilteredList fills, on notes, tags and a list perspective
 * made for each test. A test adds its notes, may set a grouping with GroupBy, makes the
 * perspective active through ListView and then calls Build, which can run again after a change.
 * Results are read from the frame's flat tree, either as the strings of Rows(), with group
 * captions in square brackets, or node by node where nesting, payload or focus matters. New
 * attributes, values and tags are flushed before the list is built.
 */
#include "panes/filtered_list_builder.h"

#include <gtest/gtest.h>

#include "api/attribute_repository.h"
#include "api/attribute_value_map.h"
#include "api/attributes.h"
#include "api/note_service.h"
#include "api/order_spec.h"
#include "api/system_attributes.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/values.h"
#include "base/fixed_captions.h"
#include "base/localization_hook.h"
#include "panes/note_list_test_frame.h"
#include "sessions/notebook_session.h"
#include "sessions/perspective_group_session.h"
#include "sessions/view_session.h"

namespace Kestrin {
namespace {

constexpr int kCreated = 5;

class FilteredListBuilderTest : public NoteListTest {
 protected:
  // gtest makes a new fixture and calls this before each test, so a grouping set on the
  // perspective in one test can't leak into the next.
  void SetUp() override {
    NoteListTest::SetUp();
    InstallResStringHook();
    list = AddListPerspective();
  }
  TreeList& Flat() { return frame->trees[NoteListKind::kFlatList]; }

  // The ASSERT leaves this helper alone, not the test that called it: after a failed flush the
  // test goes on with its next line and may report follow-on failures.
  void GroupBy(const KestrinCore::Uuid& attributeId) {
    const KestrinCore::DestroyingPtr<KestrinCore::OrderSpec> grouping(
        CreateOrderSpec(attributeId, GetAttributeValueType(Manager(), attributeId), 0));
    list->SetGroupSpec(grouping.get());
    ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  }
  ViewImpl& ListView() {
    ViewImpl& view = MakeView();
    frame->kind = NoteListKind::kFlatList;
    view.SetActivePerspective(list);
    return view;
  }
  // The top note id is always null here, so these tests leave the restoring of the top row out.
  void Build(const KestrinCore::Uuid& focused = *GetNullUuid(),
             const std::vector<AutoUuid>& selected = {}) {
    BuildFilteredList(*frame, list, focused, selected, *GetNullUuid());
  }

  // Set in SetUp and never deleted by the fixture. GroupBy changes this same object, so a view
  // already made active on it needs just another Build.
  KestrinCore::Perspective* list = nullptr;
};

TEST_F(FilteredListBuilderTest, WithoutGroupingOnlyTopLevelNoteRowsInTheChosenOrder) {
  AddNote(QStringLiteral("b"));
  // The inner AddNote runs first, so the notes are created as b, c, a. The expected a, b, c is
  // therefore not the order of creation, and a gets a row at the same level as the others although
  // it was added with c as its second argument.
  KestrinCore::Note* a = AddNote(QStringLiteral("a"), AddNote(QStringLiteral("c")));
  ViewImpl& view = ListView();
  Build(a->GetId());
  EXPECT_EQ(Rows(Flat(), Manager()), std::vector<std::string>({"a/0", "b/0", "c/0"}));
  EXPECT_EQ(Flat().GetFocusedNode(), RowOf(Flat(), a));
  // Build was given no selected ids, so the row can be selected only by way of the focus.
  EXPECT_TRUE(RowOf(Flat(), a)->IsSelected());

  // The user's column sort replaces the perspective's order.
  session->GetNotebookSession()
      ->GetSectionSession(sectionId.Get())
      .GetPerspectiveSession(list->GetId())
      .SetSorting(
          AttributeSorting(GetSystemAttributeUuid(SystemAttributeIndex::kTitle).Get(), true));
  // The second argument of AttributeSorting, true, turns the order round: a, b, c becomes c, b, a.
  Build();
  EXPECT_EQ(Rows(Flat(), Manager()), std::vector<std::string>({"c/0", "b/0", "a/0"}));
  (void)view;
}

TEST_F(FilteredListBuilderTest, CheckBoxesStoredAsNumbersAndEmptyValuesGetTheirCaptions) {
  KestrinCore::Attribute* flag = CreateAttribute(
      KestrinCore::AttributeType::Checkbox, KestrinCore::AttributeEditable::Editable,
      ToCoreString(QStringLiteral("Flag")).get(), ToCoreString(QString()).get());
  Manager().GetAttributeRepository()->Add(flag);
  KestrinCore::Note* on = AddNote(QStringLiteral("on"));
  const KestrinCore::DestroyingPtr<KestrinCore::Value> yesValue(CreateBooleanValue(true));
  on->GetAttributeValueMap().SetValue(*yesValue, flag->GetId());
  // This note never gets a value for the flag, yet it must come under the false caption and not
  // under "(none)".
  AddNote(QStringLiteral("off"));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  GroupBy(flag->GetId());
  ListView();
  Build();
  std::vector<std::string> rows = Rows(Flat(), Manager());
  const std::string yes = "[" + GetBooleanCaption(true).toStdString() + "]/0";
  const std::string no = "[" + GetBooleanCaption(false).toStdString() + "]/0";
  // Counting the captions leaves the order of the two group rows open.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), yes), 1);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), no), 1);

  // Computed check boxes come as numbers: 0 and null are false, anything else true. A
  // missing text is "(none)".
  const KestrinCore::DestroyingPtr<KestrinCore::Value> zero(CreateNumberValue(0));
  const KestrinCore::DestroyingPtr<KestrinCore::Value> seven(CreateNumberValue(7));
  const KestrinCore::DestroyingPtr<KestrinCore::Value> null(
      CreateNullValue(KestrinCore::ValueType::Number));
  EXPECT_EQ(GetGroupRowCaption(Manager(), *zero, flag), GetBooleanCaption(false));
  EXPECT_EQ(GetGroupRowCaption(Manager(), *null, flag), GetBooleanCaption(false));
  EXPECT_EQ(GetGroupRowCaption(Manager(), *seven, flag), GetBooleanCaption(true));

  // No note has a value for this attribute, so the list must start with the "(none)" group.
  KestrinCore::Attribute* place =
      CreateAttribute(KestrinCore::AttributeType::Text, KestrinCore::AttributeEditable::Editable,
                      ToCoreString(QStringLiteral("Place")).get(), ToCoreString(QString()).get());
  Manager().GetAttributeRepository()->Add(place);
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  GroupBy(place->GetId());
  Build();
  rows = Rows(Flat(), Manager());
  // Stops the test on an empty result, since front() on an empty vector is undefined.
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "[(none)]/0");
  EXPECT_TRUE(IsValueNode(Flat().GetFirstNode()));
}

TEST_F(FilteredListBuilderTest, RelativeDatesGetTheirGroupCaptionAndASmartGroupPayload) {
  AddNote(QStringLiteral("today"));
  GroupBy(GetSystemAttributeId(kCreated));
  ListView();
  Build();
  const TreeListNode* group = Flat().GetFirstNode();
  ASSERT_NE(group, nullptr);
  ASSERT_FALSE(IsNoteNode(group));
  // The cast gives null for a payload of another type, which the next check catches before the
  // group is read.
  const auto* smart = dynamic_cast<const SmartGroupNodeData*>(group->GetData());
  ASSERT_NE(smart, nullptr);
  // The expected caption comes from the group stored in the row itself, so the check doesn't
  // depend on the date of the run.
  EXPECT_EQ(group->GetText(), GetRelativeDateGroupCaption(smart->GetGroup()));
  EXPECT_EQ(group->GetCount(), 1);
}

TEST_F(FilteredListBuilderTest, TagRowsNestLikeTheTagsWithAParentRowMadeForAnEmptyTag) {
  KestrinCore::TagRepository& tags = *Manager().GetTagRepository();
  KestrinCore::Tag* a = CreateTag(*ToCoreString(QStringLiteral("A")));
  tags.Add(a);
  // The child tag is made from the parent's id, so A has to exist first. Only B is put on the
  // note: the expected tree is A, below it B, below that the note, with A's row holding no note of
  // its own.
  KestrinCore::Tag* b = CreateChildTag(*ToCoreString(QStringLiteral("B")), a->GetId());
  tags.Add(b);
  KestrinCore::Note* note = AddNote(QStringLiteral("tagged"));
  const KestrinCore::Uuid& tagsId = GetSystemAttributeId(SystemAttributeIndex::kTags);
  ASSERT_EQ(Manager().GetNoteService()->AddTag(note, b, tagsId), KestrinCore::ErrorCode::Success);
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  GroupBy(tagsId);
  ViewImpl& view = ListView();
  Build();
  ASSERT_EQ(Flat().GetTopCount(), 1);
  TreeListNode* top = Flat().GetFirstNode();
  ASSERT_EQ(top->GetCount(), 1);
  TreeListNode* child = top->GetFirstChild();
  EXPECT_FALSE(IsNoteNode(child));
  ASSERT_EQ(child->GetCount(), 1);
  EXPECT_TRUE(UuidEquals(*GetNodeNoteId(child->GetFirstChild()), note->GetId()));
  EXPECT_NE(top->GetText(), child->GetText());

  // Expanded groups come back by their key text.
  PerspectiveGroupSession* groups = view.GetPerspectiveGroupSession(list->GetId());
  ASSERT_NE(groups, nullptr);
  StoreGroupExpandedState(*groups, child, true);
  Build();
  // Only B's row was recorded as expanded. It comes back open while its parent A stays closed, so
  // restoring a row must not open the rows above it.
  EXPECT_FALSE(Flat().GetFirstNode()->IsExpanded());
  EXPECT_TRUE(Flat().GetFirstNode()->GetFirstChild()->IsExpanded());
}

TEST_F(FilteredListBuilderTest,
       FilteredOutFocusAndMissingSelectionAreDroppedAndAnEmptyGroupingIsEmpty) {
  KestrinCore::Note* a = AddNote(QStringLiteral("a"));
  KestrinCore::Note* b = AddNote(QStringLiteral("b"));
  // The id is kept before the note is removed, because it is passed below both as the focus and as
  // one of the selected ids.
  const AutoUuid gone(AddNote(QStringLiteral("gone"))->GetId());
  Manager().GetNoteRepository()->Remove(Manager().GetNoteRepository()->Find(gone.Get()));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  ListView();
  Build(gone.Get(), {AutoUuid(b->GetId()), gone, AutoUuid(a->GetId())});
  EXPECT_EQ(Flat().GetFocusedNode(), nullptr);
  // The selection follows the order of the ids given, b before a, with the missing one left out.
  // The focus doesn't move to another row when its note is gone.
  EXPECT_EQ(Flat().GetSelections(),
            std::vector<TreeListNode*>({RowOf(Flat(), b), RowOf(Flat(), a)}));

  // No note passes: grouping on yields no rows at all.
  GroupBy(GetSystemAttributeId(SystemAttributeIndex::kTags));
  sectionId = AutoUuid(AddSection(*session, QStringLiteral("Empty"))->GetId());
  ListView();
  Build();
  // Unlike notes without a value, which get a "(none)" row, a section without notes must not even
  // produce that group.
  EXPECT_EQ(Flat().GetTopCount(), 0);
}

}  // namespace
}  // namespace Kestrin
