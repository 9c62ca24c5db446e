/*
 * Exercises the JSON object through its exported creators and its interface: type checks in
 * getters, copying in setters, tolerance of bad text, and the exact text written. Parse and Text
 * wrap creation and writing so that ownership is settled in one place, and most expectations
 * compare complete output texts. The final test runs python3 as an outside reference, so it needs
 * that program on the search path. Both writers must agree byte for byte, including member order
 * and number formatting.
 */
#include "value_types/json_object_impl.h"
#include "api/object_deleter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/core_values.h"
#include "api/json_object.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/vector_list.h"

namespace KestrinCore {
namespace {

template <class T>
using Owned = DestroyingPtr<T>;

// The owner frees the string that ToString allocates; the return value is a separate std::string.
std::string Text(const JsonObject& o, int indent = -1) {
  Owned<String> s(o.ToString(indent));
  return AsStdString(*s);
}

Owned<JsonObject> Parse(const std::string& text) {
  StringImpl s(text);
  return Owned<JsonObject>(ParseJson(s));
}

TEST(JsonObjectTest, NewObjectIsNullAndSettersMakeASortedObject) {
  Owned<JsonObject> o(CreateJsonObject());
  EXPECT_TRUE(o->IsEmpty());
  EXPECT_EQ(Text(*o), "null");
  o->SetBool(StringImpl("b"), true);
  o->SetInt(StringImpl("a"), 5);
  // "b" was set first but "a" is written first, because members are kept sorted by name.
  EXPECT_EQ(Text(*o), R"({"a":5,"b":true})");
  EXPECT_FALSE(o->IsEmpty());
  EXPECT_EQ(Text(*o, 2), "{\n  \"a\": 5,\n  \"b\": true\n}");
  // An indent of 0 still puts members on separate lines, unlike the default of -1.
  EXPECT_EQ(Text(*o, 0), "{\n\"a\": 5,\n\"b\": true\n}");

  // A set integer is signed, so only GetInt reads it; a parsed one is unsigned.
  o->SetInt(StringImpl("n"), 5);
  EXPECT_EQ(o->GetInt(StringImpl("n"), -1), 5);
  EXPECT_EQ(o->GetUInt(StringImpl("n"), 77), 77u);
  Owned<JsonObject> parsed = Parse(R"({"n":5})");
  EXPECT_EQ(parsed->GetInt(StringImpl("n"), -1), 5);
  EXPECT_EQ(parsed->GetUInt(StringImpl("n"), 77), 5u);

  // The value is above the int32_t maximum of 2147483647 and must still be written as a positive
  // number.
  o->SetUInt(StringImpl("u"), 4000000000u);
  o->SetString(StringImpl("s"), StringImpl("\xc3\xa4 \"q\""));
  EXPECT_EQ(Text(*o), "{\"a\":5,\"b\":true,\"n\":5,\"s\":\"\xc3\xa4 \\\"q\\\"\",\"u\":4000000000}");
}

TEST(JsonObjectTest, GettersReturnTheDefaultForMissingOrMistypedMembers) {
  // The member "u" is 2^32 + 5, so both integer getters reduce it to 5. The member "i" is
  // negative, which GetUInt refuses.
  Owned<JsonObject> o =
      Parse(R"({"t":true,"i":-7,"u":4294967301,"f":2.5,"one":1,"s":"text","o":{"x":1},"a":[1]})");
  const StringImpl fallback("dflt");
  struct Case {
    const char* key;
    bool boolValue;
    int32_t intValue;
    uint32_t uintValue;
    const char* stringValue;
  };
  // Defaults: false, 99, 99, "dflt".
  const Case cases[] = {
      {"t", true, 99, 99, "dflt"},  {"i", false, -7, 99, "dflt"},
      {"u", false, 5, 5, "dflt"},   {"f", false, 99, 99, "dflt"},
      {"one", false, 1, 1, "dflt"}, {"s", false, 99, 99, "text"},
      {"o", false, 99, 99, "dflt"}, {"missing", false, 99, 99, "dflt"},
  };
  for (const Case& c : cases) {
    const StringImpl key(c.key);
    EXPECT_EQ(o->GetBool(key, false), c.boolValue) << c.key;
    EXPECT_EQ(o->GetInt(key, 99), c.intValue) << c.key;
    EXPECT_EQ(o->GetUInt(key, 99), c.uintValue) << c.key;
    EXPECT_STREQ(Owned<String>(o->GetString(key, fallback))->c_str(), c.stringValue) << c.key;
  }
  EXPECT_TRUE(o->HasKey(StringImpl("f")));
  EXPECT_FALSE(o->HasKey(StringImpl("x")));
  EXPECT_EQ(Text(*Owned<JsonObject>(o->GetObject(StringImpl("o")))), R"({"x":1})");
  // The member exists but is an array, so GetObject returns an empty object rather than the array.
  EXPECT_TRUE(Owned<JsonObject>(o->GetObject(StringImpl("a")))->IsEmpty());

  // On a value that is no object every getter gives its default.
  Owned<JsonObject> array = Parse("[1,2]");
  EXPECT_FALSE(array->HasKey(StringImpl("0")));
  EXPECT_EQ(array->GetInt(StringImpl("0"), 3), 3);
  // The default is true here, so the result shows that the default was returned and not a plain
  // false.
  EXPECT_TRUE(Parse("3")->GetBool(StringImpl(""), true));
  EXPECT_FALSE(Parse("3")->IsEmpty());
}

TEST(JsonObjectTest, BadTextsParseToAnEmptyObject) {
  // Covers cut-off documents, an empty text, a trailing comma, a comment, extra text after the
  // document and invalid UTF-8. Each must give a usable object and not a null pointer.
  for (const char* text : {"{", "", "[1,", "{\"a\":1,}", "// c\n{}", "{\"a\":1} x", "\"\xff\""}) {
    Owned<JsonObject> o = Parse(text);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsEmpty()) << text;
    EXPECT_EQ(Text(*o), "null") << text;
    EXPECT_EQ(o->GetInt(StringImpl("a"), 42), 42);
  }
  EXPECT_TRUE(Parse("{}")->IsEmpty());
  EXPECT_TRUE(Parse("[]")->IsEmpty());
  // An array with one element is not empty, even though that element is 0.
  EXPECT_FALSE(Parse("[0]")->IsEmpty());
}

std::vector<std::string> Strings(const DestroyableList<String*>& list) {
  std::vector<std::string> out;
  // The interface is cast down to reach Items, which holds only for lists built as this exact
  // VectorList type, as GetStringArray does.
  for (String* s : static_cast<const VectorList<String*, DestroyReleasePolicy>&>(list).Items()) {
    out.push_back(AsStdString(*s));
  }
  return out;
}

TEST(JsonObjectTest, ArraysKeepTheirElementsOfTheWantedKind) {
  using Names = std::vector<std::string>;
  // One array with mixed kinds serves both getters: the string getter keeps "a" and "b", the
  // object getter keeps just {"k":2}.
  Owned<JsonObject> whole = Parse(R"(["a",1,"b",{"k":2},null])");
  EXPECT_EQ(Strings(*Owned<DestroyableList<String*>>(whole->GetStringArray(StringImpl("")))),
            (Names{"a", "b"}));
  Owned<DestroyableList<JsonObject*>> objects(whole->GetObjectArray(StringImpl("")));
  ASSERT_EQ(objects->GetCount(), 1);
  EXPECT_EQ(objects->Get(0)->GetInt(StringImpl("k"), 0), 2);

  Owned<JsonObject> member = Parse(R"({"list":["x","y"],"n":3})");
  EXPECT_EQ(Strings(*Owned<DestroyableList<String*>>(member->GetStringArray(StringImpl("list")))),
            (Names{"x", "y"}));
  // A number under the key and a missing key both give an empty list, never a null pointer.
  EXPECT_TRUE(Owned<DestroyableList<String*>>(member->GetStringArray(StringImpl("n")))->IsEmpty());
  EXPECT_TRUE(Owned<DestroyableList<String*>>(member->GetStringArray(StringImpl("no")))->IsEmpty());
  // The whole value is an object, not an array.
  EXPECT_TRUE(
      Owned<DestroyableList<JsonObject*>>(member->GetObjectArray(StringImpl("")))->IsEmpty());

  // Setters store copies; the empty key replaces the whole value.
  VectorList<String*, DestroyReleasePolicy> texts;
  texts.Add(new StringImpl("p"));
  texts.Add(new StringImpl("q"));
  Owned<JsonObject> inner = Parse(R"({"z":true})");
  // The child already belongs to inner, so this list must not release it; a releasing policy would
  // destroy it twice.
  VectorList<JsonObject*, NoReleasePolicy> children;
  children.Add(inner.get());
  // A null entry has to survive as a JSON null, as the expected text below shows.
  children.Add(nullptr);
  Owned<JsonObject> o(CreateJsonObject());
  o->SetStringArray(StringImpl("t"), texts);
  o->SetObjectArray(StringImpl("c"), children);
  o->SetObject(StringImpl("i"), *inner);
  // Changed after it was stored: the text below still has "z" as true in both places, which proves
  // that the setters copied it.
  inner->SetBool(StringImpl("z"), false);
  EXPECT_EQ(Text(*o), R"({"c":[{"z":true},null],"i":{"z":true},"t":["p","q"]})");
  // The members "c", "i" and "t" are all gone afterwards, since the array takes the place of the
  // object.
  o->SetStringArray(StringImpl(""), texts);
  EXPECT_EQ(Text(*o), R"(["p","q"])");
}

TEST(JsonObjectTest, SettersOnANonObjectRaiseTheTypeError) {
  Owned<JsonObject> array = Parse("[1]");
  EXPECT_THROW(array->SetBool(StringImpl("a"), true), nlohmann::json::type_error);
  EXPECT_THROW(Parse("\"s\"")->SetInt(StringImpl("a"), 1), nlohmann::json::type_error);
  // The failed setter must leave the value as it was.
  EXPECT_EQ(Text(*array), "[1]");
}

TEST(JsonObjectTest, InvalidUtf8IsReplacedWhenWritten) {
  // The literal is split because a hex escape takes in all hex digits that follow, and "b" is one.
  // The explicit length counts four bytes: a, ff, b, c3.
  Owned<JsonObject> o(CreateJsonObject());
  o->SetString(StringImpl("s"), StringImpl(std::string("a\xff"
                                                       "b\xc3",
                                                       4)));
  // Both the stray byte and the sequence cut off at the end turn into one replacement character
  // each, and the valid letters stay.
  EXPECT_EQ(Text(*o),
            "{\"s\":\"a\xef\xbf\xbd"
            "b\xef\xbf\xbd\"}");
  // Member names can hold invalid bytes as well, and writing them must not raise either.
  o->SetString(StringImpl(std::string("k\xfe", 2)), StringImpl("v"));
  EXPECT_NO_THROW(Text(*o));
}

// Python's json module, sorting keys and writing compactly, is the reference writer.
std::vector<std::string> PythonCanonicalForms(const std::vector<std::string>& documents,
                                              const std::filesystem::path& dir) {
  const auto input = dir / "documents.txt";
  {
    std::ofstream out(input, std::ios::binary);
    // One document per line, as the script reads line by line; a document must therefore contain
    // no raw line break. The enclosing block closes the file, so its content is on disk before
    // Python opens it.
    for (const std::string& d : documents) out << d << '\n';
  }
  const std::string script =
      "import json,sys\n"
      "for line in open(sys.argv[1], encoding='utf-8'):\n"
      "    v = json.loads(line)\n"
      "    sys.stdout.write(json.dumps(v, sort_keys=True, separators=(',', ':'), "
      "ensure_ascii=False) + '\\n')\n";
  const auto scriptFile = dir / "canonical.py";
  // The temporary stream is closed at the end of this statement, which writes the script out
  // before it is run.
  std::ofstream(scriptFile) << script;
  const std::string command = "python3 " + scriptFile.string() + " " + input.string();
  // popen may return null; the loop below then does not run and the caller sees too few lines.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<std::string> lines;
  std::string line;
  // c is an int so that EOF differs from the byte ff.
  for (int c; pipe && (c = fgetc(pipe.get())) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  return lines;
}

TEST(JsonObjectTest, RoundTripMatchesPythonsCanonicalForm) {
  // The numbers include the largest unsigned and the smallest signed 64-bit integers, negative
  // zero and exponent forms, where two writers are most likely to differ. Other rows cover
  // escapes, an empty member name, sorting, nesting and scalars at the top level.
  const std::vector<std::string> documents = {
      R"({"b":1,"a":[true,false,null],"c":{"z":"x","y":-3}})",
      R"({"text":"\u00e4\u4e2d\ud83d\ude00 tab\t nl\n ctl\u0001 quote\" slash\\ /"})",
      R"([0.5,-0.25,1e-07,12345678.875,1.0,1e+100,-0.0,18446744073709551615,-9223372036854775808])",
      R"({"":"","\u00e9":1,"e":2,"Z":3,"a b":4})",
      R"({"deep":{"deeper":{"deepest":[[],{},[{}]]}}})",
      R"("plain")",
      R"(42)",
      R"({"la":48.1234,"lo":11.5,"x":0.1})",
  };
  // The random suffix keeps test runs at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("kestrin-json-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(dir);
  const std::vector<std::string> expected = PythonCanonicalForms(documents, dir);
  // Removed before the assertion, which would otherwise leave the directory behind when it ends
  // the test.
  std::filesystem::remove_all(dir);
  // Also protects the loop below, which indexes expected by document number.
  ASSERT_EQ(expected.size(), documents.size()) << "python3 did not answer";
  for (size_t i = 0; i < documents.size(); ++i) {
    Owned<JsonObject> parsed = Parse(documents[i]);
    const std::string written = Text(*parsed);
    EXPECT_EQ(written, expected[i]) << documents[i];
    // Writing must be stable: parsing the output and writing it again gives the same text.
    EXPECT_EQ(Text(*Parse(written)), written);
  }
}

}  // namespace
}  // namespace KestrinCore
