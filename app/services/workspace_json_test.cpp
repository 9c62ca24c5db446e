/*
 * Checks the workspace text in two ways: byte for byte against written-out literals, and by piping
 * it into jq and Python and comparing what they read. The literals pin the escapes, the
 * replacement of ill-formed UTF-8, the key order and the throw on a binary value. The round trip
 * uses well-formed texts only, since a replaced byte could not come back.
 */
#include "services/workspace_json.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <algorithm>

namespace Kestrin {
namespace {

using Json = nlohmann::ordered_json;

TEST(WorkspaceJsonTest, EscapesStringsIntoAscii) {
  struct Case {
    const char* name;
    std::string text;
    std::string written;
  };
  // The control-character text gives its length because a plain literal starting with a zero byte
  // would end up empty. The surrogate case is U+1F600: less 0x10000 it is 0xF600, whose upper ten
  // bits 0x3D give D83D and lower ten bits 0x200 give DE00. Ill-formed input gets one U+FFFD for
  // each byte, so the cut sequence of two bytes gives two.
  const Case cases[] = {
      {"solidus, quotation mark, backslash", "C:\\a/\"b\"", R"("C:\\a\/\"b\"")"},
      {"the five short escapes", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {"other control characters", std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001F")"},
      {"DEL is no escape", "\x7f~ ", "\"\x7f~ \""},
      {"two-byte UTF-8", "\xc3\xa9t\xc3\xa9", R"("\u00E9t\u00E9")"},
      {"three-byte UTF-8", "\xe2\x82\xac\xef\xbf\xbf", R"("\u20AC\uFFFF")"},
      {"beyond U+FFFF as surrogates", "\xf0\x9f\x98\x80", R"("\uD83D\uDE00")"},
      {"a stray continuation byte", "a\x80z", R"("a\uFFFDz")"},
      {"a cut sequence", "\xe2\x82", R"("\uFFFD\uFFFD")"},
      {"an overlong form", "\xc0\xaf", R"("\uFFFD\uFFFD")"},
      {"an encoded surrogate", "\xed\xa0\x80", R"("\uFFFD\uFFFD\uFFFD")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteWorkspaceJson(Json(c.text)), c.written) << c.name;
  }
}

TEST(WorkspaceJsonTest, WritesCompactlyInTheObjectsOrder) {
  Json root = Json::object();
  root["windows"] = Json::array(
      {Json{{"windowSession", {{"attributesPaneVisible", true}, {"attributesPaneSize", 250}}},
            {"activeNotebook", "Notes/\xc3\xa9.knb"},
            {"windowId", 1}}});
  // A braced list of pairs that start with a string becomes an object, while the arrays need
  // Json::array to be told apart.
  root["workspace"] = {{"activeWindowId", -1}};
  root["openNotebooks"] = Json::array();
  // 4294967296 is 2^32, one more than 32 bits hold, so a narrowed number would show here.
  root["z\xc3\xa9/"] = {{"b", nullptr}, {"a", false}, {"n", 4294967296u}, {"e", Json::object()}};
  EXPECT_EQ(
      WriteWorkspaceJson(root),
      R"({"windows":[{"windowSession":{"attributesPaneVisible":true,"attributesPaneSize":250},)"
      R"("activeNotebook":"Notes\/\u00E9.knb","windowId":1}],"workspace":{"activeWindowId":-1},)"
      R"("openNotebooks":[],"z\u00E9\/":{"b":null,"a":false,"n":4294967296,"e":{}}})");
  EXPECT_THROW(WriteWorkspaceJson(Json::binary({1, 2})), std::invalid_argument);
}

// Other readers give back the very texts that went in.
TEST(WorkspaceJsonTest, JqAndPythonReadTheTextsBack) {
  const std::vector<std::string> texts = {"plain",
                                          "C:\\Users\\x/Notes/a.knb",
                                          "\"q\"",
                                          "\b\t\n\f\r",
                                          std::string("\x00\x01\x1f\x7f", 4),
                                          "\xc3\xa9\xe2\x82\xac\xef\xbf\xbf",
                                          "\xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf",
                                          "~14"};
  Json list = Json::array();
  for (const std::string& text : texts) list.push_back(text);
  const std::string written = WriteWorkspaceJson(list);
  EXPECT_TRUE(std::all_of(written.begin(), written.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  // Base64 keeps each text on one line even when it holds line feeds or a zero byte, and it is
  // made from the input texts, not from the written JSON.
  QByteArray expected;
  for (const std::string& text : texts)
    expected += QByteArray(text.data(), static_cast<qsizetype>(text.size())).toBase64() + '\n';

  struct Reader {
    const char* program;
    QStringList arguments;
  };
  const Reader readers[] = {
      {"jq", {"-r", ".[] | @base64"}},
      {"python3",
       {"-c",
        "import base64, json, sys\n"
        "for t in json.load(sys.stdin): print(base64.b64encode(t.encode()).decode())"}},
  };
  for (const Reader& reader : readers) {
    QProcess process;
    process.start(reader.program, reader.arguments);
    // A reader that is not installed fails the test instead of skipping it.
    ASSERT_TRUE(process.waitForStarted()) << reader.program << " is not installed";
    process.write(written.data(), static_cast<qint64>(written.size()));
    // Python's json.load reads to the end of its input, so without this the process would wait on
    // and waitForFinished would time out.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput(), expected) << reader.program;
  }
}

}  // namespace
}  // namespace Kestrin
