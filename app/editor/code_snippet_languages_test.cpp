/*
 * Checks the lookups of the code-snippet language table by id, alias, extension and display name,
 * with the answers they give for unknown input.
 */
#include "editor/code_snippet_languages.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

TEST(CodeSnippetLanguagesTest, Lookups) {
  struct Case {
    // The function is part of the row, so one loop runs lookups of different kinds.
    QString (*lookup)(const QString&);
    QString input;
    QString expected;
  };
  // Shared extensions have one owner: "h" gives "c" although the masks of "cpp" list it, and "m"
  // gives "matlab" although "objc" saves as "m". Extensions come without a dot, so ".py" finds
  // nothing.
  const Case cases[] = {
      {CodeSnippetLanguageByExtension, "PY", "python"},
      {CodeSnippetLanguageByExtension, "h", "c"},
      {CodeSnippetLanguageByExtension, "m", "matlab"},
      {CodeSnippetLanguageByExtension, "sh", ""},
      {CodeSnippetLanguageByExtension, ".py", ""},
      {CodeSnippetLanguageName, "dotnet", "C#"},
      {CodeSnippetLanguageName, "cobol", ""},
      {CodeSnippetLanguageExtension, "bash", ""},
      {CodeSnippetLanguageExtension, "objc", "m"},
      {CodeSnippetLanguageMasks, "nginx", ""},
      {CodeSnippetLanguageMasks, "cpp", "(*.cpp,*.h,*.hpp,*.cc,*.cxx)|*.cpp;*.h;*.hpp;*.cc;*.cxx;"},
      {CodeSnippetLanguageByName, "md", "markdown"},
      {CodeSnippetLanguageByName, "unknown", "none"},
      {CodeSnippetLanguageDisplayName, "unknown", "Plain Text"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lookup(c.input), c.expected) << c.input.toStdString();
  const QStringList names = CodeSnippetLanguageDisplayNames();
  EXPECT_EQ(names.size(), 51);
  EXPECT_EQ(names.first(), "AmiBroker (AFL)");
  // Display names are found whatever their case.
  EXPECT_EQ(CodeSnippetLanguageByDisplayName("c++"), "cpp");
}

}  // namespace
}  // namespace Kestrin
