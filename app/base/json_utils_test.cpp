/*
 * Exercises the JSON helpers on small literal texts and compares typed reads, thrown exceptions
 * and the text ToJson writes. The cases cover repeated names, missing pairs, numbers that do not
 * fit, malformed input and escaping.
 */
#include "base/json_utils.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"

namespace Kestrin {
namespace {

// Decodes as UTF-8, so that literals such as "Grüße" compare character by character.
QString S(const char* text) { return QString::fromUtf8(text); }

TEST(JsonUtilsTest, ReadsTakeTheFirstPairAndWritesReplaceItInPlace) {
  JsonValue object = ParseJsonObject(R"({"a":"first","b":5,"a":"second","t":true,"s":"true"})");
  EXPECT_EQ(GetJsonString(object, S("a"), S("")), S("first"));
  EXPECT_EQ(GetJsonString(object, S("b"), S("")), S("5"));
  // Names are case-sensitive, so "A" finds nothing although "a" is there twice.
  EXPECT_EQ(GetJsonString(object, S("A"), S("default")), S("default"));
  EXPECT_TRUE(GetJsonBool(object, S("t"), false));
  EXPECT_FALSE(GetJsonBool(object, S("s"), false));  // the string "true" is no boolean
  EXPECT_EQ(GetJsonInt(object, S("b"), 0), 5);

  SetJsonString(object, S("a"), S("replaced"));
  EXPECT_EQ(object.ToJson(), S(R"({"a":"replaced","b":5,"a":"second","t":true,"s":"true"})"));
  // "n" is new to the object, so it lands at the end, where the check of the last pair looks for
  // it.
  SetJsonNumber(object, S("n"), -42);
  EXPECT_EQ(GetJsonInt(object, S("n"), 0), -42);
  EXPECT_EQ(object.Pairs().back().first, S("n"));
  SetJsonBool(object, S("t"), false);
  // The default is the opposite of the stored value, so a read that fell back to it would show.
  EXPECT_FALSE(GetJsonBool(object, S("t"), true));
}

TEST(JsonUtilsTest, FailuresOfReads) {
  const JsonValue object = ParseJsonObject(R"({"f":1.5,"e":1e3,"big":4294967296,"x":"12"})");
  EXPECT_EQ(GetJsonInt(object, S("x"), 0), 12);
  EXPECT_EQ(GetJsonInt(object, S("missing"), 7), 7);
  // 1.5 and 1e3 fail as integer text; 4294967296 is 2^32, which parses in 64 bits but fails the
  // range check.
  for (const char* name : {"f", "e", "big"}) {
    EXPECT_THROW(GetJsonInt(object, S(name), 0), InvalidArgumentException) << name;
  }
  EXPECT_THROW(GetRequiredJsonString(object, S("missing")), NotFoundException);
  EXPECT_EQ(GetRequiredJsonString(object, S("f")), S("1.5"));
}

TEST(JsonUtilsTest, ParsingNeverFails) {
  // No bytes at all, a text cut off after a name, a byte that UTF-8 never uses, and a text that is
  // no JSON.
  for (const QByteArray& bad : {QByteArray(), QByteArray("{\"a\":"), QByteArray("{\"a\":\"\xff\"}"),
                                QByteArray("nonsense")}) {
    const JsonValue value = ParseJsonObject(bad);
    EXPECT_TRUE(value.IsObject()) << bad.constData();
    EXPECT_TRUE(value.Pairs().empty());
  }
  const JsonValue array = ParseJsonObject("[1,{\"a\":null},\"x\"]");
  EXPECT_TRUE(IsJsonArray(array));
  EXPECT_EQ(array.Elements().size(), 3u);
  EXPECT_EQ(array.ToJson(), S(R"([1,{"a":null},"x"])"));
  EXPECT_FALSE(IsJsonArray(ParseJsonObject("{}")));
  EXPECT_FALSE(IsJsonArray(ParseJsonObject("null")));
  // A valid null stays null, which tells it apart from the empty object that stands for failed
  // input.
  EXPECT_TRUE(ParseJsonObject("null").IsNull());
}

TEST(JsonUtilsTest, StringMapsBecomeCompactObjectsInKeyOrder) {
  EXPECT_EQ(StringMapToJson({}), S("{}"));
  // "b" is given first but written second; quotes, backslash and line break come out escaped.
  EXPECT_EQ(StringMapToJson({{S("b"), S("say \"hi\"")}, {S("a\\"), S("x\ny")}}),
            S(R"({"a\\":"x\ny","b":"say \"hi\""})"));
  EXPECT_EQ(StringMapToJson({{S("k"), S("Grüße")}}), S("{\"k\":\"Grüße\"}"));
}

}  // namespace
}  // namespace Kestrin
