/*
 * Checks perspectives by exact comparison: the calls a listener receives, the ids in the column
 * list, the options JSON and the equality of copies. Setters run against an attached
 * RecordingListener, and Take empties its log, so an expectation covers the calls since the
 * previous Take. The column tests go through the free show, hide and move functions, which end in
 * the same "changed" and "columns" calls as SetVisibleAttributes. The options tests work on plain
 * strings, and no test here needs a database.
 */
#include "perspectives/perspective_impl.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "api/object_deleter.h"
#include "api/perspective.h"
#include "perspectives/order_spec_impl.h"
#include "perspectives/plot_field_impl.h"

namespace KestrinCore {
namespace {

// kA, kB and kC serve as attribute ids, and kC also as the id of the clone source. kSection
// doubles as an id that no column list contains.
const PocoUuid kA("aaaaaaaa-0000-4000-8000-000000000001");
const PocoUuid kB("aaaaaaaa-0000-4000-8000-000000000002");
const PocoUuid kC("aaaaaaaa-0000-4000-8000-000000000003");
const PocoUuid kSection("bbbbbbbb-0000-4000-8000-000000000001");

// Records the calls of both channels in the order they come.
class RecordingListener : public PerspectiveEventListener {
 public:
  // A change to the definition or the columns gives two entries, with "changed" first. The
  // expectations compare whole vectors, so they fix that order as well as the number of calls.
  void OnPropertyChanged(Entity*) override { calls.push_back("changed"); }
  void OnPerspectiveChanged(Perspective*) override { calls.push_back("definition"); }
  void OnPerspectiveAttributesChanged(Perspective*) override { calls.push_back("columns"); }
  // std::exchange returns the log and leaves an empty one behind, so calls that were already
  // checked cannot show up in the next expectation.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

DestroyingPtr<Perspective> NewPerspective() {
  return DestroyingPtr<Perspective>(CreatePerspective(PerspectiveType::List));
}

std::vector<std::string> Columns(const Perspective& perspective) {
  std::vector<std::string> ids;
  // The loop only reads. The cast is there so that Get can be called on the const list the getter
  // returns.
  auto& columns = const_cast<List<Uuid*>&>(perspective.GetVisibleAttributes());
  for (int32_t i = 0; i < columns.GetCount(); ++i) ids.push_back(UuidToStdString(*columns.Get(i)));
  return ids;
}

// The list is local and holds its own copies of the ids, so the perspective has to keep columns of
// its own for Columns to work afterwards.
void SetColumns(Perspective& perspective, const std::vector<const PocoUuid*>& ids) {
  AttributeIdList list;
  for (const PocoUuid* id : ids) list.Add(new PocoUuid(*id));
  perspective.SetVisibleAttributes(list);
}

TEST(PerspectiveTest, NewPerspectiveHasTheDefaults) {
  const DestroyingPtr<Perspective> perspective = NewPerspective();
  EXPECT_EQ(perspective->GetEntityType(), EntityType::Perspective);
  EXPECT_EQ(perspective->GetOrigin(), Origin::User);
  EXPECT_EQ(perspective->GetType(), PerspectiveType::List);
  // A null section id means the perspective is in no section, whereas its own id is set from the
  // start.
  EXPECT_TRUE(perspective->GetSectionId().IsNull());
  EXPECT_FALSE(perspective->GetId().IsNull());
  EXPECT_STREQ(perspective->GetTitle().c_str(), "");
  EXPECT_EQ(perspective->GetVisibility(), 1);
  EXPECT_EQ(perspective->GetIconIndex(), 0);
  EXPECT_FALSE(perspective->GetOcFlag());
  EXPECT_TRUE(perspective->GetCriteria().IsEmpty());
  EXPECT_TRUE(perspective->GetAdditionalCriteria().IsEmpty());
  EXPECT_TRUE(perspective->GetEffectiveCriteria().IsEmpty());
  EXPECT_TRUE(perspective->GetPlotFields().IsEmpty());
  // A missing ordering is a null pointer, while missing criteria, plot fields and columns are
  // empty lists. Code that reads an ordering has to test for null first.
  EXPECT_EQ(perspective->GetSortSpec(), nullptr);
  EXPECT_EQ(perspective->GetGroupSpec(), nullptr);
  EXPECT_TRUE(perspective->GetVisibleAttributes().IsEmpty());
  // With no pending position, PerspectiveMapper::Insert stores a null position.
  EXPECT_FALSE(dynamic_cast<PerspectiveImpl&>(*perspective).TakeNewPosition().has_value());
  EXPECT_EQ(PerspectiveOptionsToJson(*perspective), R"({"ii":0,"oc":false,"pt":1})");

  const DestroyingPtr<Perspective> inSection(
      CreateSectionPerspective(PerspectiveType::Tree, kSection));
  EXPECT_EQ(UuidToStdString(inSection->GetSectionId()), kSection.ToStdString());
  EXPECT_EQ(PerspectiveOptionsToJson(*inSection), R"({"ii":0,"oc":false,"pt":0})");
}

TEST(PerspectiveTest, SettersReportOnlyChanges) {
  const DestroyingPtr<Perspective> perspective = NewPerspective();
  RecordingListener listener;
  perspective->SetEventListener(&listener);

  // Each of these four values differs from the default, so each setter reports once, and with
  // "changed" alone.
  perspective->SetTitle(StringImpl("Work"));
  perspective->SetVisibility(0);
  perspective->SetIconIndex(7);
  perspective->SetOcFlag(true);
  EXPECT_EQ(listener.Take(), (Calls{"changed", "changed", "changed", "changed"}));
  // The same values again must stay silent. List is the type NewPerspective starts with, so
  // SetType has nothing to change either.
  perspective->SetTitle(StringImpl("Work"));
  perspective->SetVisibility(0);
  perspective->SetIconIndex(7);
  perspective->SetOcFlag(true);
  perspective->SetType(PerspectiveType::List);
  EXPECT_TRUE(listener.Take().empty());

  // The type belongs to the definition, unlike the title or the icon, so a second call follows
  // "changed".
  perspective->SetType(PerspectiveType::Tree);
  EXPECT_EQ(listener.Take(), (Calls{"changed", "definition"}));

  // The ordering setters always report, even the same order again.
  const OrderSpecImpl order(kA, ValueType::Text, 0);
  perspective->SetSortSpec(&order);
  perspective->SetSortSpec(&order);
  perspective->SetGroupSpec(nullptr);
  EXPECT_EQ(listener.Take(),
            (Calls{"changed", "definition", "changed", "definition", "changed", "definition"}));
  // The stored ordering equals the one passed in but lives at another address. Callers may
  // therefore let theirs go after the call, as PerspectiveMapper::CreateFromRow does.
  ASSERT_NE(perspective->GetSortSpec(), nullptr);
  EXPECT_NE(perspective->GetSortSpec(), &order);
  EXPECT_TRUE(perspective->GetSortSpec()->Equals(order));

  auto& impl = dynamic_cast<PerspectiveImpl&>(*perspective);
  // The second call with 3 changes nothing and reports nothing, hence one entry for two calls.
  impl.SetNewPosition(3);
  impl.SetNewPosition(3);
  EXPECT_EQ(listener.Take(), (Calls{"changed"}));
  // Taking the position also clears it, so one request is used for one save and the next Take
  // finds nothing.
  EXPECT_EQ(impl.TakeNewPosition(), 3u);
  EXPECT_FALSE(impl.TakeNewPosition().has_value());

  perspective->SetEventListener(nullptr);
  perspective->SetTitle(StringImpl("Other"));
  EXPECT_TRUE(listener.Take().empty());
}

TEST(PerspectiveTest, ListsAreReplacedOnlyWhenTheyDiffer) {
  const DestroyingPtr<Perspective> perspective = NewPerspective();
  RecordingListener listener;
  perspective->SetEventListener(&listener);

  SetColumns(*perspective, {&kA, &kB});
  EXPECT_EQ(listener.Take(), (Calls{"changed", "columns"}));
  // Equality goes by content: the first call passes a new list with equal ids. The second passes
  // the perspective its own list, which must survive even though source and target are the same
  // object.
  SetColumns(*perspective, {&kA, &kB});
  perspective->SetVisibleAttributes(perspective->GetVisibleAttributes());
  EXPECT_TRUE(listener.Take().empty());
  // The ids are the same but their order is not, and that counts as a difference.
  SetColumns(*perspective, {&kB, &kA});
  EXPECT_EQ(listener.Take(), (Calls{"changed", "columns"}));
  EXPECT_EQ(Columns(*perspective), (std::vector<std::string>{kB.ToStdString(), kA.ToStdString()}));

  PlotFieldList fields;
  fields.Add(new PlotFieldImpl(kA, 5, StringImpl("Load")));
  perspective->SetPlotFields(fields);
  EXPECT_EQ(listener.Take(), (Calls{"changed", "definition"}));
  perspective->SetPlotFields(fields);
  perspective->SetPlotFields(perspective->GetPlotFields());
  EXPECT_TRUE(listener.Take().empty());
  // Attribute and color code match the stored field and only the label differs, so the comparison
  // must include the label.
  PlotFieldList relabelled;
  relabelled.Add(new PlotFieldImpl(kA, 5, StringImpl("Weight")));
  perspective->SetPlotFields(relabelled);
  EXPECT_EQ(listener.Take(), (Calls{"changed", "definition"}));
}

TEST(PerspectiveTest, EffectiveCriteriaAreTheOwnThenTheAdditionalOnes) {
  const DestroyingPtr<Perspective> perspective = NewPerspective();
  RecordingListener listener;
  perspective->SetEventListener(&listener);
  // Matching is set on the own criteria only, and the combined list has to show it at the end.
  // Take drops the calls of this step, which are not under test.
  perspective->GetCriteria().SetMatching(CriteriaMatching::Any);
  listener.Take();

  // The additional criterion is added first. The expected order kA, kB therefore follows from
  // which list each is in, not from the time of adding.
  perspective->GetAdditionalCriteria().Add(
      *DestroyingPtr<Criterion>(CreateTextCriterion(kB, Condition::Contains, "b")));
  EXPECT_EQ(listener.Take(), (Calls{"changed", "definition"}));
  perspective->GetCriteria().Add(
      *DestroyingPtr<Criterion>(CreateTextCriterion(kA, Condition::Contains, "a")));
  EXPECT_EQ(listener.Take(), (Calls{"changed", "definition"}));

  const CriteriaList& effective = perspective->GetEffectiveCriteria();
  ASSERT_EQ(effective.GetCount(), 2u);
  EXPECT_EQ(UuidToStdString(effective.GetItem(0).GetAttributeId()), kA.ToStdString());
  EXPECT_EQ(UuidToStdString(effective.GetItem(1).GetAttributeId()), kB.ToStdString());
  EXPECT_EQ(effective.GetMatching(), CriteriaMatching::Any);
}

TEST(PerspectiveTest, CloneIsAUserPerspectiveWithoutTheProgramsFlagOrAdditionalCriteria) {
  // Built directly because CreatePerspective takes only a type, while this source needs a given
  // id, a section and the BuiltIn origin.
  auto source = std::make_unique<PerspectiveImpl>(kC, PerspectiveType::Tree, kSection,
                                                  Origin::BuiltIn, StringImpl("Recent"));
  source->SetVisibility(2);
  source->SetIconIndex(6);
  source->SetOcFlag(true);
  source->GetCriteria().Add(
      *DestroyingPtr<Criterion>(CreateEmptyCriterion(kA, Condition::IsEmpty, ValueType::Text)));
  source->GetAdditionalCriteria().Add(
      *DestroyingPtr<Criterion>(CreateEmptyCriterion(kB, Condition::IsEmpty, ValueType::Text)));
  SetColumns(*source, {&kA, &kB});
  PlotFieldList fields;
  fields.Add(new PlotFieldImpl(kA, 3, StringImpl("Load")));
  source->SetPlotFields(fields);
  const OrderSpecImpl sort(kA, ValueType::Text, 1);
  const OrderSpecImpl group(kB, ValueType::Number, 0);
  source->SetSortSpec(&sort);
  source->SetGroupSpec(&group);

  const DestroyingPtr<Perspective> clone(source->Clone());
  // Origin, flag and id are what the clone must not take over: the source has BuiltIn, true and
  // kC.
  EXPECT_EQ(clone->GetOrigin(), Origin::User);
  EXPECT_FALSE(clone->GetOcFlag());
  EXPECT_NE(UuidToStdString(clone->GetId()), kC.ToStdString());
  EXPECT_EQ(UuidToStdString(clone->GetSectionId()), kSection.ToStdString());
  EXPECT_STREQ(clone->GetTitle().c_str(), "Recent");
  EXPECT_EQ(clone->GetType(), PerspectiveType::Tree);
  EXPECT_EQ(clone->GetVisibility(), 2);
  EXPECT_EQ(clone->GetIconIndex(), 6);
  EXPECT_EQ(clone->GetCriteria().GetCount(), 1u);
  EXPECT_TRUE(clone->GetAdditionalCriteria().IsEmpty());
  EXPECT_EQ(Columns(*clone), Columns(*source));
  ASSERT_EQ(clone->GetPlotFields().GetCount(), 1);
  // The local list still holds its field after SetPlotFields, so the clone can be compared with
  // the original field.
  EXPECT_TRUE(const_cast<List<PlotField*>&>(clone->GetPlotFields()).Get(0)->Equals(*fields.Get(0)));
  EXPECT_TRUE(clone->GetSortSpec()->Equals(sort));
  EXPECT_TRUE(clone->GetGroupSpec()->Equals(group));
  EXPECT_EQ(clone->GetEventListener(), nullptr);

  // A null target takes the copy out of every section, although the source is in kSection.
  const DestroyingPtr<Perspective> moved(source->CloneToSection(NullUuid()));
  EXPECT_TRUE(moved->GetSectionId().IsNull());
}

TEST(PerspectiveColumnsTest, ColumnFunctionsRefuseWhatTheyCannotDo) {
  const DestroyingPtr<Perspective> perspective = NewPerspective();
  RecordingListener listener;
  perspective->SetEventListener(&listener);
  const std::string a = kA.ToStdString(), b = kB.ToStdString(), c = kC.ToStdString();

  EXPECT_FALSE(ShowPerspectiveAttribute(perspective.get(), NullUuid()));
  EXPECT_TRUE(ShowPerspectiveAttribute(perspective.get(), kA));
  EXPECT_FALSE(ShowPerspectiveAttribute(perspective.get(), kA));
  EXPECT_TRUE(ShowPerspectiveAttribute(perspective.get(), kB));
  EXPECT_TRUE(ShowPerspectiveAttribute(perspective.get(), kC));
  // Five shows were tried, but the null id and the repeated kA were refused and added nothing to
  // the log.
  EXPECT_EQ(listener.Take().size(), 6u);  // three shows, each changed and columns
  EXPECT_TRUE(IsPerspectiveAttributeVisible(perspective.get(), kB));

  EXPECT_FALSE(HidePerspectiveAttribute(perspective.get(), NullUuid()));
  // Three anchors are refused: the column itself, the null id and an id that is not among the
  // columns.
  EXPECT_FALSE(MovePerspectiveAttributeAfter(perspective.get(), kA, kA));
  EXPECT_FALSE(MovePerspectiveAttributeAfter(perspective.get(), kA, NullUuid()));
  EXPECT_FALSE(MovePerspectiveAttributeAfter(perspective.get(), kA, kSection));
  // Already behind its anchor: true, but the rebuilt list is the old one.
  EXPECT_TRUE(MovePerspectiveAttributeAfter(perspective.get(), kB, kA));
  EXPECT_TRUE(listener.Take().empty());
  EXPECT_EQ(Columns(*perspective), (std::vector<std::string>{a, b, c}));

  EXPECT_TRUE(HidePerspectiveAttribute(perspective.get(), kB));
  EXPECT_FALSE(HidePerspectiveAttribute(perspective.get(), kB));
  EXPECT_FALSE(IsPerspectiveAttributeVisible(perspective.get(), kB));
  // Only one pair of calls for two hides: the second found kB already gone.
  EXPECT_EQ(listener.Take(), (Calls{"changed", "columns"}));
}

TEST(PerspectiveColumnsTest, MovePlacesTheColumnDirectlyBehindTheAnchor) {
  struct Case {
    const PocoUuid* attribute;
    const PocoUuid* anchor;
    std::vector<const PocoUuid*> expected;
  };
  // Every case starts from A, B, C. Taking A out moves C from index 2 to 1, so A must go in at
  // index 2, giving B, C, A. Moving C behind A leaves the anchor's index alone and gives A, C, B.
  const Case cases[] = {
      {&kA, &kC, {&kB, &kC, &kA}},
      {&kC, &kA, {&kA, &kC, &kB}},
      {&kB, &kC, {&kA, &kC, &kB}},
  };
  for (const Case& c : cases) {
    const DestroyingPtr<Perspective> perspective = NewPerspective();
    // The columns are set before the listener is attached, so the log holds the move alone.
    SetColumns(*perspective, {&kA, &kB, &kC});
    RecordingListener listener;
    perspective->SetEventListener(&listener);
    EXPECT_TRUE(MovePerspectiveAttributeAfter(perspective.get(), *c.attribute, *c.anchor));
    std::vector<std::string> expected;
    for (const PocoUuid* id : c.expected) expected.push_back(id->ToStdString());
    EXPECT_EQ(Columns(*perspective), expected);
    EXPECT_EQ(listener.Take(), (Calls{"changed", "columns"}));
  }
}

TEST(PerspectiveOptionsTest, ReadsOnlyMembersOfTheirKind) {
  struct Case {
    const char* text;
    int32_t type;
    uint32_t iconIndex;
    bool ocFlag;
  };
  // Wrong kinds and negative numbers leave the default, such as type 1 for "0" in quotes or for
  // -1. Large numbers are not refused: 65536 has its low 16 bits all zero and comes out as type 0.
  const Case cases[] = {
      {"", 1, 0, false},
      {"null", 1, 0, false},
      {"{}", 1, 0, false},
      {"[]", 1, 0, false},
      {R"({"pt":0,"ii":7,"oc":true})", 0, 7, true},
      {R"({"pt":-1})", 1, 0, false},
      {R"({"pt":"0"})", 1, 0, false},
      {R"({"oc":1})", 1, 0, false},
      {R"({"ii":-3})", 1, 0, false},
      {R"({"pt":65536})", 0, 0, false},
  };
  for (const Case& c : cases) {
    const PerspectiveOptions options = PerspectiveOptionsFromJson(c.text);
    EXPECT_EQ(options.type, c.type) << c.text;
    EXPECT_EQ(options.iconIndex, c.iconIndex) << c.text;
    EXPECT_EQ(options.ocFlag, c.ocFlag) << c.text;
  }
  // Broken JSON and a bare number throw instead of giving defaults. Both exception types derive
  // from std::exception, which the mapper catches when it reads the options column.
  EXPECT_THROW(PerspectiveOptionsFromJson("{"), nlohmann::json::parse_error);
  EXPECT_THROW(PerspectiveOptionsFromJson("5"), nlohmann::json::type_error);
}

TEST(PerspectiveOptionsTest, WritesCompactSortedMembers) {
  const DestroyingPtr<Perspective> perspective = NewPerspective();
  perspective->SetIconIndex(7);
  EXPECT_EQ(PerspectiveOptionsToJson(*perspective), R"({"ii":7,"oc":false,"pt":1})");
  // 65535 is the largest value of uint16_t, the type the mapper casts a loaded icon index to.
  perspective->SetIconIndex(65535);
  perspective->SetOcFlag(true);
  perspective->SetType(PerspectiveType::Tree);
  EXPECT_EQ(PerspectiveOptionsToJson(*perspective), R"({"ii":65535,"oc":true,"pt":0})");
}

TEST(OrderSpecTest, EqualWhenAllThreePartsAre) {
  const DestroyingPtr<OrderSpec> order(CreateOrderSpec(kA, ValueType::Text, 1));
  const DestroyingPtr<OrderSpec> clone(order->Clone());
  EXPECT_TRUE(*order == *clone);
  // The clone has its own attribute id object, so neither ordering depends on the lifetime of the
  // other.
  EXPECT_NE(&order->GetAttributeId(), &clone->GetAttributeId());
  // Each line changes a single part, so a comparison that skipped one of the three would fail
  // here.
  EXPECT_TRUE(*order != OrderSpecImpl(kB, ValueType::Text, 1));
  EXPECT_TRUE(*order != OrderSpecImpl(kA, ValueType::Number, 1));
  EXPECT_TRUE(*order != OrderSpecImpl(kA, ValueType::Text, 0));
}

}  // namespace
}  // namespace KestrinCore
