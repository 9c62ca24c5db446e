/*
 * Runs a table of markup samples through both entry points and expects the same tokens from each,
 * once from the text and once from a document parsed here with its blanks kept.
 */
#include "search/nodus_code_finders.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "markup/nodus_reader.h"

namespace KestrinCore {
namespace {

TEST(NodusCodeFindersTest, FindTheMarkupTokensOfANote) {
  using Tokens = std::set<std::string>;
  struct Case {
    const char* markup;
    Tokens tokens;
  };
  // In the sample with the div, the link finder is full at the second anchor and does not enter
  // the third. The image finder walks on its own, so it still finds the box inside that third
  // anchor, and then the picture after the div.
  const Case cases[] = {
      {"<body><p><img class=\"kx-todo-checked\"/> done <img class=\"kx-todo\"/> open</p></body>",
       {"cto", "tod", "uto"}},
      {"<body><a "
       "href=\"kestrinapp:///?note-id=0e000000-0000-4000-8000-000000000001\">there</a></body>",
       {"aln", "lnk"}},
      {"<body><a href=\"https://example.org/\">out</a></body>", {"lnk", "nln"}},
      {"<body><pre class=\"language-cpp\"><code>x</code></pre><img src=\"a.png\"/></body>",
       {"csn", "img"}},
      // A finder that holds all its tokens stops descending, yet siblings still count.
      {"<body><div><a href=\"kestrinapp:///?note-id=0e000000-0000-4000-8000-000000000002\">a</a><a "
       "href=\"http://x\">b</a>"
       "<a href=\"http://y\"><img class=\"kx-todo\"/></a></div><img src=\"p.png\"/></body>",
       {"aln", "img", "lnk", "nln", "tod", "uto"}},
      {"<body><p>plain</p></body>", {}},
      {"<body><p>not closed</body>", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(FindMarkupHasTokens(c.markup), c.tokens);
    // The index reads the markup once with its blanks kept, for its text too.
    tinyxml2::XMLDocument kept(kNodusProcessEntities, kNodusWhitespace);
    // FindDocumentHasTokens needs a document that was read, so a failed parse is turned into the
    // empty set here, as FindMarkupHasTokens does by itself.
    const Tokens found = IsRead(ReadNodus(kept, c.markup, NodusBlanks::Kept))
                             ? FindDocumentHasTokens(kept)
                             : Tokens();
    EXPECT_EQ(found, c.tokens);
  }
}

}  // namespace
}  // namespace KestrinCore
