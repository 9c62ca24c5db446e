/*
 * Pins the JSON text of attribute settings in both directions, without a database. One table pairs
 * an attribute in a known state with its exact text, and each row is written, read into a fresh
 * attribute and written again. A second table feeds in members of the wrong kind, which must leave
 * the constructed values, and a third feeds in documents that must raise. Since texts are compared
 * character by character, a new member, a changed default or a renamed key shows up here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "attributes/attribute_impl.h"
#include "attributes/attribute_mapper.h"
#include "attributes/test_support_attributes.h"
#include "attributes/typed_attribute_impl.h"
#include "values/value_impl.h"

namespace KestrinCore {
namespace {

using Setup = std::function<void(Attribute&)>;

using Testing::As;
using Testing::MakeAttribute;

// Appends in call order and does not sort, which the single select row relies on.
void AddValue(Attribute& attribute, const char* text) {
  StringImpl value(text);
  As<SelectAttribute>(attribute).GetValues().Add(&value);
}

void AddItem(Attribute& attribute, const char* text, int32_t icon, int32_t value) {
  FixedSelectItemImpl item(StringImpl(text), icon, value);
  As<FixedSelectAttribute>(attribute).GetItems().Add(&item);
}

// One attribute state and its document. A null setup means the attribute is taken as constructed,
// so such rows also pin the constructed values.
struct Case {
  const char* name;
  AttributeType type;
  Setup setup;
  const char* json;
};

// Members stand in alphabetical order in the expected texts, because the JSON library sorts them:
// checkedIcon comes before headerIcon although the writer sets them the other way round.
const Case kCases[] = {
    {"attachment", AttributeType::Attachment, nullptr, R"({"text":{"multiFile":true}})"},
    {"checkbox", AttributeType::Checkbox,
     [](Attribute& a) { As<CheckboxAttribute>(a).SetCheckedIcon(3); },
     R"({"checkbox":{"checkedIcon":3,"headerIcon":0}})"},
    {"currency", AttributeType::Currency,
     [](Attribute& a) { As<CurrencyAttribute>(a).SetCurrencyCode(StringImpl("€")); },
     R"({"currency":{"currencyCode":"€","format":2}})"},
    {"date/time", AttributeType::DateTime,
     [](Attribute& a) { As<DateTimeAttribute>(a).SetFormat(9); }, R"({"dateTime":{"format":9}})"},
    {"fixed select empty", AttributeType::FixedSelect, nullptr,
     R"({"fixedSelect":{"headerIcon":0,"items":[]}})"},
    {"fixed select", AttributeType::FixedSelect,
     [](Attribute& a) {
       AddItem(a, "Low", 1, 1);
       // A negative item value is legal, unlike a negative format or icon, and the apostrophe must
       // come through unescaped.
       AddItem(a, "Don't", 0, -2);
     },
     R"({"fixedSelect":{"headerIcon":0,"items":[{"icon":1,"title":"Low","value":1},)"
     R"({"icon":0,"title":"Don't","value":-2}]}})"},
    {"number", AttributeType::Number, nullptr, R"({"number":{"format":0}})"},
    {"number with increment", AttributeType::Number,
     [](Attribute& a) { As<NumberAttribute>(a).SetIncrement(2.0f); },
     R"({"number":{"format":0,"increment":2.0}})"},
    {"number with default", AttributeType::Number,
     [](Attribute& a) { a.SetDefaultValue(NumberValueImpl(1.5)); },
     R"({"defaultValue":{"value":"1.5","valueType":4},"number":{"format":0}})"},
    {"single select", AttributeType::SingleSelectList,
     [](Attribute& a) {
       // Added as b, a and expected as b, a: the order of the values belongs to the setting.
       AddValue(a, "b");
       AddValue(a, "a");
     },
     R"({"singleSelect":{"values":["b","a"]}})"},
    {"multi select", AttributeType::MultiSelectList, nullptr, R"({"multiSelect":{"values":[]}})"},
    {"text", AttributeType::Text, nullptr, R"({"text":{"multiline":false}})"},
    {"rating", AttributeType::Rating,
     [](Attribute& a) { As<RatingAttribute>(a).SetMaximalRating(255); },
     R"({"rating":{"maximalRating":255}})"},
    {"uuid", AttributeType::Uuid, nullptr, "null"},
    {"uuid with default", AttributeType::Uuid,
     [](Attribute& a) {
       // Has a default value but no group, so the document holds the defaultValue member alone.
       a.SetDefaultValue(UuidValueImpl(PocoUuid("e001a001-22a6-4ebd-abf4-08892c479f58")));
     },
     R"({"defaultValue":{"value":"e001a001-22a6-4ebd-abf4-08892c479f58","valueType":10}})"},
    {"color code", AttributeType::ColorCode, nullptr, "null"},
    {"url with default", AttributeType::Url,
     [](Attribute& a) { a.SetDefaultValue(TextValueImpl(StringImpl("https://x/\"q\""))); },
     R"({"defaultValue":{"value":"https://x/\"q\"","valueType":8}})"},
};

TEST(AttributeSettingsJsonTest, EveryKindWritesItsDocumentAndReadsItBack) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DestroyingPtr<Attribute> attribute = MakeAttribute(c.type);
    // A setup of nullptr becomes an empty std::function, and calling that would throw.
    if (c.setup) c.setup(*attribute);
    EXPECT_EQ(AttributeMapper::BuildSettingsJson(*attribute), c.json);

    DestroyingPtr<Attribute> loaded = MakeAttribute(c.type);
    AttributeMapper::ApplySettingsJson(*loaded, c.json);
    EXPECT_TRUE(loaded->Equals(*attribute));
    // The default value is compared on its own, so the check does not depend on whether Equals of
    // the attribute looks at it.
    EXPECT_TRUE(loaded->GetDefaultValue().Equals(attribute->GetDefaultValue()));
    // Writing the loaded attribute again shows that reading lost nothing that the text holds.
    EXPECT_EQ(AttributeMapper::BuildSettingsJson(*loaded), c.json);
  }
}

// The lenient side of reading: each row gives a member that cannot be applied or comes in another
// form, and the text written afterwards shows the state. The integer increment is the row where
// the member does count, 2 coming back as 2.0.
TEST(AttributeSettingsJsonTest, MembersOfAnotherKindLeaveTheConstructionValues) {
  struct Read {
    const char* name;
    AttributeType type;
    const char* json;
    const char* expected;  // what the attribute writes after reading
  };
  const Read reads[] = {
      {"null", AttributeType::Number, "null", R"({"number":{"format":0}})"},
      {"negative format", AttributeType::Number, R"({"number":{"format":-1}})",
       R"({"number":{"format":0}})"},
      {"integer increment", AttributeType::Number, R"({"number":{"increment":2}})",
       R"({"number":{"format":0,"increment":2.0}})"},
      {"text flag", AttributeType::Text, R"({"text":{"multiline":"yes"}})",
       R"({"text":{"multiline":false}})"},
      {"another kind's group", AttributeType::Attachment, R"({"text":{"multiline":true}})",
       R"({"text":{"multiFile":true}})"},
      {"currency code number", AttributeType::Currency, R"({"currency":{"currencyCode":5}})",
       R"({"currency":{"currencyCode":"","format":2}})"},
      {"items not an array", AttributeType::FixedSelect, R"({"fixedSelect":{"items":{}}})",
       R"({"fixedSelect":{"headerIcon":0,"items":[]}})"},
      {"negative value type", AttributeType::Text,
       R"({"defaultValue":{"value":"x","valueType":-1}})", R"({"text":{"multiline":false}})"},
      {"value type not an integer", AttributeType::Text,
       R"({"defaultValue":{"value":"x","valueType":"8"}})", R"({"text":{"multiline":false}})"},
      {"null value", AttributeType::Text, R"({"defaultValue":{"value":null,"valueType":8}})",
       R"({"text":{"multiline":false}})"},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.name);
    DestroyingPtr<Attribute> attribute = MakeAttribute(r.type);
    AttributeMapper::ApplySettingsJson(*attribute, r.json);
    // The expected text is the full document, not the one read: after null, a number still writes
    // its format 0.
    EXPECT_EQ(AttributeMapper::BuildSettingsJson(*attribute), r.expected);
  }
}

// The strict side: bad syntax, an array as the document, a default value that is no text, an item
// without its value and a list element that is no string.
TEST(AttributeSettingsJsonTest, DocumentsThatCannotBeReadRaise) {
  const std::pair<AttributeType, const char*> broken[] = {
      {AttributeType::Text, "{not json"},
      {AttributeType::Text, "[1,2]"},
      {AttributeType::Text, R"({"defaultValue":{"value":5,"valueType":8}})"},
      {AttributeType::FixedSelect, R"({"fixedSelect":{"items":[{"title":"x","icon":0}]}})"},
      {AttributeType::SingleSelectList, R"({"singleSelect":{"values":[1]}})"},
  };
  for (const auto& [type, json] : broken) {
    SCOPED_TRACE(json);
    DestroyingPtr<Attribute> attribute = MakeAttribute(type);
    // Names the base class of the library's exceptions, since the rows raise different ones: a
    // parse error for the first, an out of range error for the item without a value, type errors
    // for the others.
    EXPECT_THROW(AttributeMapper::ApplySettingsJson(*attribute, json), nlohmann::json::exception);
  }
}

}  // namespace
}  // namespace KestrinCore
