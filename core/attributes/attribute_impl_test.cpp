/*
 * Tests attributes through the interfaces and the exported functions: creation by kind, casts,
 * change notifications, item lists, equality, cloning, increments and grouping. Most tests get
 * their attribute from MakeAttribute and reach typed settings by a cast. Notifications are counted
 * by a listener that Listen attaches, and the expected counts are running totals, so a step added
 * in the middle shifts the later ones. Several tests pin down what is left out of a comparison or
 * a clone, such as the default value, which makes them the place to look before a setting is
 * added.
 */
#include "attributes/attribute_impl.h"
#include "attributes/test_support_attributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "api/attributes.h"
#include "attributes/typed_attribute_impl.h"
#include "base/exceptions.h"
#include "values/value_conversion.h"
#include "values/value_impl.h"

namespace KestrinCore {
namespace {

// Creators and clones return new objects that the caller must destroy; this pointer does so at the
// end of the scope, even when an ASSERT leaves the test early.
template <class T>
using Owned = DestroyingPtr<T>;

// Ignores which entity changed and only counts, so a test that watches two attributes gives each
// its own listener.
class CountingListener : public PropertyChangedEventListener {
 public:
  void OnPropertyChanged(Entity*) override { ++count; }
  int count = 0;
};

using Testing::MakeAttribute;

// Counts the notifications of an attribute from now on.
CountingListener& Listen(Attribute& attribute) {
  // The attribute is given a plain pointer to its listener, so the listeners are kept until the
  // thread ends and outlive the attributes of a test. Each is allocated separately, so the
  // returned reference stays valid when the vector grows.
  static thread_local std::vector<std::unique_ptr<CountingListener>> listeners;
  listeners.push_back(std::make_unique<CountingListener>());
  // A cast from one base class to another of the same object. The reference form throws if the
  // attribute does not offer the listener interface.
  dynamic_cast<PropertyChangedEventListenerSetter&>(attribute).SetPropertyChangedEventListener(
      listeners.back().get());
  return *listeners.back();
}

TEST(AttributeImplTest, RecreateBuildsTheClassAndValueTypeOfEveryKind) {
  struct Case {
    AttributeType type;
    ValueType valueType;
    // Whether the kind has a class of its own; false means that the plain AttributeImpl serves it.
    bool typed;
  };
  const Case cases[] = {
      {AttributeType::Attachment, ValueType::ResourceCollection, true},
      {AttributeType::Checkbox, ValueType::Boolean, true},
      {AttributeType::Currency, ValueType::Number, true},
      {AttributeType::DateTime, ValueType::DateTime, true},
      {AttributeType::FixedSelect, ValueType::Number, true},
      {AttributeType::Form, ValueType::Uuid, false},
      {AttributeType::Formatting, ValueType::Formatting, false},
      {AttributeType::Note, ValueType::NoteCollection, false},
      {AttributeType::Number, ValueType::Number, true},
      {AttributeType::PrimaryAttribute, ValueType::Uuid, false},
      {AttributeType::SingleSelectList, ValueType::Text, true},
      {AttributeType::Tags, ValueType::TagCollection, false},
      {AttributeType::Template, ValueType::Note, false},
      {AttributeType::Text, ValueType::Text, true},
      {AttributeType::Url, ValueType::Text, false},
      {AttributeType::Uuid, ValueType::Uuid, false},
      {AttributeType::Photo, ValueType::ResourceCollection, false},
      {AttributeType::MultiSelectList, ValueType::TextCollection, true},
      {AttributeType::Email, ValueType::Text, false},
      {AttributeType::Duration, ValueType::Duration, false},
      {AttributeType::Location, ValueType::Location, false},
      {AttributeType::Phone, ValueType::Text, false},
      {AttributeType::Rating, ValueType::Number, true},
      {AttributeType::ColorCode, ValueType::ColorCode, false},
  };
  // Runs through the 24 kinds, so a wrong row in the kind table or a missing case in
  // RecreateAttribute shows up under the traced code.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Owned<Attribute> attribute = MakeAttribute(c.type);
    EXPECT_EQ(attribute->GetType(), c.type);
    EXPECT_EQ(attribute->GetValueType(), c.valueType);
    EXPECT_EQ(attribute->GetEntityType(), EntityType::Attribute);
    // The cast to AttributeImpl must fail exactly for the typed kinds, so the check covers both
    // directions.
    EXPECT_EQ(dynamic_cast<AttributeImpl*>(attribute.get()) == nullptr, c.typed);
    EXPECT_TRUE(attribute->GetDefaultValue().IsNull());
    // Even a null default carries the value type of its kind.
    EXPECT_EQ(attribute->GetDefaultValue().GetValueType(), c.valueType);
  }
  // The first code past the table and the last one before it, the two edges of the range check.
  EXPECT_THROW(MakeAttribute(static_cast<AttributeType>(24)), NotImplementedException);
  EXPECT_THROW(MakeAttribute(static_cast<AttributeType>(-1)), NotImplementedException);
}

TEST(AttributeImplTest, TheExportedCreatorMakesVisibleUserAttributes) {
  StringImpl title("Amount");
  // The title is given and the category is null, which must arrive as an empty text.
  Owned<Attribute> number(
      CreateAttribute(AttributeType::Number, AttributeEditable::Editable, &title, nullptr));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->GetOrigin(), Origin::User);
  EXPECT_TRUE(number->IsVisible());
  EXPECT_EQ(AsStdString(number->GetTitle()), "Amount");
  EXPECT_TRUE(number->GetCategory().IsEmpty());
  const NumberAttribute* typed = AsConstNumberAttribute(number.get());
  ASSERT_NE(typed, nullptr);
  // A fresh number attribute has format 0 and no increment. HasIncrement has to be asked first,
  // since reading the missing increment throws.
  EXPECT_EQ(typed->GetFormat(), 0);
  EXPECT_FALSE(typed->HasIncrement());
  EXPECT_THROW(typed->GetIncrement().GetValue(), std::runtime_error);
  EXPECT_EQ(number->GetDefaultValue().GetValueType(), ValueType::Number);

  // Duration has no typed class, so the exported creator must also deliver the plain one, and the
  // read-only flag must come through.
  Owned<Attribute> duration(
      CreateAttribute(AttributeType::Duration, AttributeEditable::ReadOnly, &title, &title));
  EXPECT_NE(dynamic_cast<AttributeImpl*>(duration.get()), nullptr);
  EXPECT_EQ(duration->GetValueType(), ValueType::Duration);
  EXPECT_FALSE(duration->IsEditable());

  // The same code that makes RecreateAttribute throw gives null at the exported boundary.
  EXPECT_EQ(
      CreateAttribute(static_cast<AttributeType>(24), AttributeEditable::Editable, &title, &title),
      nullptr);
}

TEST(AttributeImplTest, CastsGiveTheTypedViewOfTheSameObjectOrNull) {
  Owned<Attribute> rating = MakeAttribute(AttributeType::Rating);
  RatingAttribute* typed = AsRatingAttribute(rating.get());
  ASSERT_NE(typed, nullptr);
  // Converted back, the typed pointer must give the original address: the cast is a view of the
  // object, not a copy, so only one of the two pointers may be destroyed.
  EXPECT_EQ(static_cast<Attribute*>(typed), rating.get());
  EXPECT_EQ(typed->GetMaximalRating(), 5);
  EXPECT_EQ(AsTextAttribute(rating.get()), nullptr);
  // Null in gives null out, so a caller may cast first and test once.
  EXPECT_EQ(AsCheckboxAttribute(nullptr), nullptr);

  // A multi select attribute offers the shared select interface and its own, but not that of the
  // single select.
  Owned<Attribute> multi = MakeAttribute(AttributeType::MultiSelectList);
  EXPECT_NE(AsSelectAttribute(multi.get()), nullptr);
  EXPECT_NE(AsConstMultiSelectAttribute(multi.get()), nullptr);
  EXPECT_EQ(AsSingleSelectAttribute(multi.get()), nullptr);

  // The casts for values follow the same rule as those for attributes.
  Owned<Value> number(new NumberValueImpl(3));
  NumberValue* numberValue = AsNumberValue(number.get());
  ASSERT_NE(numberValue, nullptr);
  EXPECT_EQ(numberValue->GetValue(), 3);
  EXPECT_EQ(AsTextValue(number.get()), nullptr);
}

TEST(AttributeImplTest, SettersTellTheListenerOnlyOfEffectiveChanges) {
  Owned<Attribute> attribute = MakeAttribute(AttributeType::Currency);
  CountingListener& listener = Listen(*attribute);
  // MakeAttribute has already given these texts, so setting them again changes nothing and the
  // count stays at 0.
  attribute->SetTitle(StringImpl("Title"));
  attribute->SetCategory(StringImpl("Common"));
  EXPECT_EQ(listener.count, 0);
  attribute->SetTitle(StringImpl("Price"));
  EXPECT_EQ(listener.count, 1);
  auto& currency = dynamic_cast<CurrencyAttribute&>(*attribute);
  // Format 2 and an empty currency code are what a new currency attribute already holds, as the
  // unchanged count of 1 shows.
  currency.SetFormat(2);
  currency.SetCurrencyCode(StringImpl(""));
  EXPECT_EQ(listener.count, 1);
  // The format and the first EUR count, the repeated EUR does not: 1 + 2 = 3.
  currency.SetFormat(0);
  currency.SetCurrencyCode(StringImpl("EUR"));
  currency.SetCurrencyCode(StringImpl("EUR"));
  EXPECT_EQ(listener.count, 3);
  // The second value is another object with the same number. Values are compared by content, so
  // only the first call counts.
  attribute->SetDefaultValue(NumberValueImpl(4));
  attribute->SetDefaultValue(NumberValueImpl(4));
  EXPECT_EQ(listener.count, 4);

  Owned<Attribute> number = MakeAttribute(AttributeType::Number);
  CountingListener& numberListener = Listen(*number);
  auto& typed = dynamic_cast<NumberAttribute&>(*number);
  // Clearing an increment that is not set is no change either.
  typed.SetIncrement(Nullable<float>());
  EXPECT_EQ(numberListener.count, 0);
  typed.SetIncrement(2.5f);
  typed.SetIncrement(2.5f);
  EXPECT_EQ(numberListener.count, 1);

  // Attachments keep a null default whatever they are given.
  Owned<Attribute> attachment = MakeAttribute(AttributeType::Attachment);
  CountingListener& attachmentListener = Listen(*attachment);
  Owned<Value> text(new TextValueImpl(StringImpl("x")));
  attachment->SetDefaultValue(*text);
  EXPECT_TRUE(attachment->GetDefaultValue().IsNull());
  EXPECT_EQ(attachmentListener.count, 0);
}

TEST(AttributeImplTest, ItemListsKeepCopiesAndTellTheirAttribute) {
  Owned<Attribute> select = MakeAttribute(AttributeType::SingleSelectList);
  CountingListener& listener = Listen(*select);
  List<String*>& values = dynamic_cast<SelectAttribute&>(*select).GetValues();
  // The list stores a copy of its own. Contains looks for the object rather than for equal text,
  // so it does not find the caller's string.
  auto* mine = new StringImpl("Red");
  values.Add(mine);
  EXPECT_EQ(listener.count, 1);
  EXPECT_FALSE(values.Contains(mine));
  // Destroying the original before the list is read proves that the stored text does not depend on
  // it.
  mine->Destroy();
  ASSERT_EQ(values.GetCount(), 1);
  EXPECT_EQ(AsStdString(*values.Get(0)), "Red");
  // The temporary string lives only until the end of the statement, which is enough because the
  // list copies it within the call.
  values.Insert(0, std::make_unique<StringImpl>("Blue").get());
  values.Set(1, std::make_unique<StringImpl>("Green").get());
  EXPECT_EQ(AsStdString(*values.Get(1)), "Green");
  EXPECT_EQ(values.IndexOf(values.Get(1)), 1);
  // Works by address, so the pointer comes from the list itself. The list was Blue, Green and
  // keeps Green.
  values.Remove(values.Get(0));
  EXPECT_EQ(values.GetCount(), 1);
  values.Reserve(10);
  // Add, Insert, Set and Remove each notified once. Reserve changes no content and is not counted.
  EXPECT_EQ(listener.count, 4);
  values.Clear();
  EXPECT_TRUE(values.IsEmpty());
  EXPECT_EQ(listener.count, 5);

  Owned<Attribute> fixed = MakeAttribute(AttributeType::FixedSelect);
  List<FixedSelectItem*>& items = AsFixedSelectAttribute(fixed.get())->GetItems();
  StringImpl low("Low");
  Owned<FixedSelectItem> exported(CreateFixedSelectItem(low, 3, 1));
  ASSERT_NE(exported, nullptr);
  const FixedSelectItem& item = *exported;
  items.Add(exported.get());
  ASSERT_EQ(items.GetCount(), 1);
  // The stored item is another object with equal contents, so the exported one still belongs to
  // the test.
  EXPECT_NE(items.Get(0), &item);
  EXPECT_TRUE(SameItem(item, *items.Get(0)));
  EXPECT_EQ(AsStdString(items.Get(0)->GetText()), "Low");
  // One differing field is enough: first the value, then the text with the icon and value kept.
  EXPECT_FALSE(SameItem(item, FixedSelectItemImpl(low, 3, 2)));
  EXPECT_FALSE(SameItem(item, FixedSelectItemImpl(StringImpl("low "), 3, 1)));
}

TEST(AttributeImplTest, EqualsComparesTheDefinitionOnly) {
  Owned<Attribute> a = MakeAttribute(AttributeType::Text);
  // Same definition but a stated origin, which must not affect the result.
  Owned<Attribute> b = MakeAttribute(AttributeType::Text, "Title", "Common",
                                     AttributeEditable::Editable, Origin::BuiltIn);
  EXPECT_TRUE(a->Equals(*b));
  // The attributes stay equal although only one of them now has a default value.
  b->SetDefaultValue(TextValueImpl(StringImpl("x")));
  EXPECT_TRUE(a->Equals(*b));
  Owned<Attribute> hidden(
      RecreateAttribute(PocoUuid(), Origin::User, AttributeType::Text, AttributeVisibility::Hidden,
                        AttributeEditable::Editable, StringImpl("Title"), StringImpl("Common")));
  EXPECT_TRUE(a->Equals(*hidden));
  EXPECT_FALSE(a->Equals(
      *MakeAttribute(AttributeType::Text, "Title", "Common", AttributeEditable::ReadOnly)));
  EXPECT_FALSE(a->Equals(*MakeAttribute(AttributeType::Text, "Other")));
  // Text and Url both hold text values, but the types differ, so Equals stops before it compares
  // any settings.
  EXPECT_FALSE(a->Equals(*MakeAttribute(AttributeType::Url)));
  // From here on b differs in a typed setting, so this check has to come after those that expect
  // equality.
  dynamic_cast<TextAttribute&>(*b).SetMultiline(true);
  EXPECT_FALSE(a->Equals(*b));

  // The increment and the header icon are no part of the definition.
  Owned<Attribute> n1 = MakeAttribute(AttributeType::Number);
  Owned<Attribute> n2 = MakeAttribute(AttributeType::Number);
  dynamic_cast<NumberAttribute&>(*n2).SetIncrement(1.0f);
  EXPECT_TRUE(n1->Equals(*n2));
  dynamic_cast<NumberAttribute&>(*n2).SetFormat(3);
  EXPECT_FALSE(n1->Equals(*n2));
}

TEST(AttributeImplTest, ItemListsCompareWithoutOrder) {
  // Appends to whatever the list already holds. The item is a local that ends with each round,
  // which works because Add copies it.
  auto fill = [](Attribute& attribute, std::initializer_list<int32_t> values) {
    List<FixedSelectItem*>& items = dynamic_cast<FixedSelectAttribute&>(attribute).GetItems();
    for (int32_t value : values) {
      FixedSelectItemImpl item(StringImpl("item " + std::to_string(value)), 0, value);
      items.Add(&item);
    }
  };
  Owned<Attribute> a = MakeAttribute(AttributeType::FixedSelect);
  Owned<Attribute> b = MakeAttribute(AttributeType::FixedSelect);
  fill(*a, {1, 2, 3});
  fill(*b, {3, 1, 2});
  // Set on one side only, to show that the header icon does not take part in the comparison.
  dynamic_cast<FixedSelectAttribute&>(*b).SetHeaderIcon(4);
  EXPECT_TRUE(a->Equals(*b));
  // Adds a fourth item to the three already there, so b holds an element that a lacks.
  fill(*b, {4});
  EXPECT_FALSE(a->Equals(*b));

  // Duplicates are not counted: {x, x} matches {x, y} from the side of the first.
  Owned<Attribute> xx = MakeAttribute(AttributeType::MultiSelectList);
  Owned<Attribute> xy = MakeAttribute(AttributeType::MultiSelectList);
  auto add = [](Attribute& attribute, const char* text) {
    StringImpl value(text);
    dynamic_cast<SelectAttribute&>(attribute).GetValues().Add(&value);
  };
  add(*xx, "x");
  add(*xx, "x");
  add(*xy, "x");
  add(*xy, "y");
  EXPECT_TRUE(xy->Equals(*xx));
}

TEST(AttributeImplTest, ClonesCopyTheSettingsButNotIdDefaultOrIncrement) {
  Owned<Attribute> number = MakeAttribute(AttributeType::Number, "Amount", "Common",
                                          AttributeEditable::Editable, Origin::BuiltIn);
  auto& typed = dynamic_cast<NumberAttribute&>(*number);
  typed.SetFormat(3);
  typed.SetIncrement(5.0f);
  // The default and the increment are set on the source so that their absence in the clone means
  // something; on a fresh attribute the checks below would pass in any case.
  number->SetDefaultValue(NumberValueImpl(7));
  Listen(*number);
  Owned<Attribute> clone(number->CloneWithNewId());
  EXPECT_NE(UuidToStdString(clone->GetId()), UuidToStdString(number->GetId()));
  EXPECT_EQ(clone->GetOrigin(), Origin::BuiltIn);
  EXPECT_EQ(dynamic_cast<NumberAttribute&>(*clone).GetFormat(), 3);
  EXPECT_FALSE(dynamic_cast<NumberAttribute&>(*clone).HasIncrement());
  EXPECT_TRUE(clone->GetDefaultValue().IsNull());
  // The clone lacks the default and the increment and still equals its source, because neither is
  // compared.
  EXPECT_TRUE(clone->Equals(*number));

  Owned<Attribute> fixed = MakeAttribute(AttributeType::FixedSelect);
  FixedSelectItemImpl item(StringImpl("High"), 2, 3);
  dynamic_cast<FixedSelectAttribute&>(*fixed).GetItems().Add(&item);
  Owned<Attribute> fixedClone(fixed->CloneWithNewId());
  const auto& cloneItems = dynamic_cast<FixedSelectAttribute&>(*fixedClone).GetItems();
  ASSERT_EQ(cloneItems.GetCount(), 1);
  // The items must be different objects, or destroying one attribute would leave the other with
  // dangling pointers. The const_cast is needed because Get is called here on a const list.
  EXPECT_NE(const_cast<List<FixedSelectItem*>&>(cloneItems).Get(0),
            dynamic_cast<FixedSelectAttribute&>(*fixed).GetItems().Get(0));
  EXPECT_TRUE(fixedClone->Equals(*fixed));

  // The kinds here keep their construction settings. Url stands for those that the plain
  // AttributeImpl clones.
  for (AttributeType type :
       {AttributeType::Attachment, AttributeType::Checkbox, AttributeType::Currency,
        AttributeType::DateTime, AttributeType::SingleSelectList, AttributeType::Rating,
        AttributeType::Url}) {
    Owned<Attribute> original = MakeAttribute(type);
    Owned<Attribute> copy(original->CloneWithNewId());
    EXPECT_EQ(copy->GetType(), type);
    EXPECT_TRUE(copy->Equals(*original));
  }
}

TEST(AttributeImplTest, ApplyIncrementAdvancesTheDefault) {
  // One row: the default before the call, the increment, and the default expected after it.
  struct Case {
    const char* name;
    Value* start;  // owned by the case table below
    Nullable<float> increment;
    std::optional<double> expected;  // nullopt: the default stays as it was
  };
  const double infinity = std::numeric_limits<double>::infinity();
  // Declared before the table because the rows hold plain pointers to these values, which must
  // live as long as the loop runs.
  Owned<Value> ten(new NumberValueImpl(10));
  Owned<Value> nullNumber(new NumberValueImpl());
  Owned<Value> text(new TextValueImpl(StringImpl("x")));
  Owned<Value> infinite(new NumberValueImpl(infinity));
  const Case cases[] = {
      {"number", ten.get(), 2.5f, 12.5},
      {"null default", nullNumber.get(), 3.0f, 3.0},
      {"text default", text.get(), 3.0f, 3.0},
      {"no increment", ten.get(), Nullable<float>(), std::nullopt},
      {"infinite", infinite.get(), 1.0f, std::numeric_limits<double>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owned<Attribute> attribute = MakeAttribute(AttributeType::Number);
    auto& number = dynamic_cast<NumberAttributeImpl&>(*attribute);
    // The attribute clones the start value, so the value ten keeps 10 and can serve two rows.
    attribute->SetDefaultValue(*c.start);
    number.SetIncrement(c.increment);
    number.ApplyIncrement();
    const Value& now = attribute->GetDefaultValue();
    // Without an increment the default must still equal the start value, so there is no number to
    // compare and the row ends here.
    if (!c.expected) {
      EXPECT_TRUE(now.Equals(*c.start));
      continue;
    }
    // Matters most for the row that starts with text: the default must have turned into a number
    // before it is read as one.
    ASSERT_EQ(now.GetValueType(), ValueType::Number);
    EXPECT_EQ(AsNumber(now), *c.expected);
  }
}

TEST(AttributeImplTest, GroupingGroupsSizesOnlyUnderTheSizeFormat) {
  Owned<Attribute> number = MakeAttribute(AttributeType::Number);
  Owned<Attribute> size = MakeAttribute(AttributeType::Number);
  // The size format is the only difference between the two attributes, so any difference in
  // grouping comes from it.
  AsNumberAttribute(size.get())->SetFormat(NumberAttributeImpl::kComputerSizeFormat);
  const NumberValueImpl ten(10);
  const NumberValueImpl eleven(11);
  EXPECT_EQ(SmartGroupFor(&ten, number.get()), 0);
  // Ten bytes fall into the lowest size group, 20. The plain number attribute above gives 0 for
  // the same value.
  EXPECT_EQ(SmartGroupFor(&ten, size.get()), 20);
  // Without the size format 10 and 11 are separate groups and only equal numbers belong together;
  // with it both fall into group 20.
  EXPECT_FALSE(SameGroupValues(&ten, &eleven, number.get()));
  EXPECT_TRUE(SameGroupValues(&ten, &eleven, size.get()));
  EXPECT_TRUE(SameGroupValues(&ten, &ten, number.get()));
  // Dates group by day whatever the attribute.
  Owned<DateTimeValue> morning(DateTimeValueImpl::FromSeconds(1'750'000'000));
  // One minute later on the same day, so the two dates differ as values but share a group.
  Owned<DateTimeValue> evening(DateTimeValueImpl::FromSeconds(1'750'000'000 + 60));
  EXPECT_TRUE(SameGroupValues(morning.get(), evening.get(), number.get()));
  // Checks only that the date gets some group, not which one.
  EXPECT_NE(SmartGroupFor(morning.get(), number.get()), 0);
  EXPECT_EQ(SmartGroupFor(nullptr, number.get()), 0);
}

}  // namespace
}  // namespace KestrinCore
