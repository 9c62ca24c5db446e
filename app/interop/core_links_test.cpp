/*
 * Runs the link tests over a table of texts, each with and without webOnly, and looks for app
 * links in a command line that the test sets itself.
 */
#include "interop/core_links.h"

#include <gtest/gtest.h>

#include "platform/command_line.h"

namespace Kestrin {
namespace {

TEST(CoreLinksTest, ClassifiesUrlsWithAppLinksAmongTheSpecialOnes) {
  struct Case {
    const char* text;
    bool any;
    bool webOnly;
  };
  const Case cases[] = {
      {"www.example.com", true, true},
      {"mailto:a@b.c", true, false},
      {"http://a.b/\r\nc", false, false},
      {"a://b", true, false},
      {"HTTP://X.Y", true, true},
      {"", false, false},
      {"kestrinapp://note-id=1", true, false},
      {"plain words", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUrl(QString::fromUtf8(c.text), false), c.any) << c.text;
    EXPECT_EQ(IsUrl(QString::fromUtf8(c.text), true), c.webOnly) << c.text;
  }
  EXPECT_TRUE(FilePathToUri(QStringLiteral("/tmp/a b.txt")).startsWith(QStringLiteral("file:")));
}

TEST(CoreLinksTest, FindsTheFirstAppLinkArgument) {
  SetCommandLineArguments({QStringLiteral("/m"), QStringLiteral("--jq"),
                           QStringLiteral("/home/user/Unfiled Notes.knb"),
                           QStringLiteral("kestrinapp://note-id=x")});
  EXPECT_EQ(FindFirstAppLinkArgument(), QStringLiteral("kestrinapp://note-id=x"));
  SetCommandLineArguments({QStringLiteral("/JA"), QStringLiteral("/jaa")});
  EXPECT_TRUE(FindFirstAppLinkArgument().isEmpty());
  // The arguments are shared by the whole process, so they are emptied again for later tests.
  SetCommandLineArguments({});
}

}  // namespace
}  // namespace Kestrin
