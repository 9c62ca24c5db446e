/*
 * Checks that links in an imported HTML page become internal note links when their target was
 * imported too, and otherwise stay as written. The fixture records four id and path pairs in
 * names_, and the tests either run the converter over a parsed tinyxml2 document or call
 * ConvertLink directly. Expected links come from LinkTo, so the index given to Add is also the
 * note index used in the expectations.
 */
#include "import/importers/import_links.h"

#include <gtest/gtest.h>

#include <vector>

#include "api/object_deleter.h"
#include "sessions/app_link_utils.h"

namespace Kestrin {
namespace {

// The ids end in 3, 1, 2, 4, so enumeration by id text has to yield the indexes 1, 2, 0, 3, which
// differs from the order in which SetUp adds them.
const char* const kIds[] = {
    "00000000-0000-4000-8000-000000000003", "00000000-0000-4000-8000-000000000001",
    "00000000-0000-4000-8000-000000000002", "00000000-0000-4000-8000-000000000004"};

QString LinkTo(int index) {
  return CreateInternalAppLinkText(*ToCoreUuidFromStd(kIds[index]), QString(), QString());
}

class ImportLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Add(0, QStringLiteral("/import/site/page2.html"));
    Add(1, QStringLiteral("/import/site/sub/page3.html"));
    Add(2, QStringLiteral("/import/other/page four.html"));
    Add(3, QStringLiteral("/import/site/sub"));
  }
  void Add(int index, const QString& path) { names_.Add(*ToCoreUuidFromStd(kIds[index]), path); }

  // The href after the pass over one link in the page's folder, and whether the pass changed it.
  std::pair<std::string, bool> Converted(const char* element, const char* href) {
    tinyxml2::XMLDocument document;
    const std::string html =
        std::string("<p><") + element + " href=\"" + href + "\">x</" + element + "></p>";
    EXPECT_EQ(document.Parse(html.c_str()), tinyxml2::XML_SUCCESS);
    ImportLinkConverter converter(QStringLiteral("/import/site"), &names_);
    document.Accept(&converter);
    // The attribute text belongs to the document, so it is copied into a std::string before the
    // document goes out of scope.
    return {document.FirstChildElement()->FirstChildElement()->Attribute("href"),
            converter.IsModified()};
  }

  ImportedFileNames names_;
};

TEST_F(ImportLinksTest, RecordsPathsAndEnumeratesIdsInTheirTextOrder) {
  EXPECT_EQ(names_.GetCount(), 4);
  // Recording an id and path that are already there must leave the count at 4.
  Add(0, QStringLiteral("/import/site/page2.html"));
  EXPECT_EQ(names_.GetCount(), 4);
  EXPECT_EQ(names_.GetFileName(*ToCoreUuidFromStd(kIds[2])),
            QStringLiteral("/import/other/page four.html"));
  EXPECT_EQ(names_.GetFileName(*ToCoreUuidFromStd("00000000-0000-4000-8000-000000000009")),
            QString());
  const KestrinCore::DestroyingPtr<IdEnumerator> ids(names_.GetEnumerator());
  std::vector<std::string> order;
  while (ids->MoveNext()) order.push_back(UuidToStdString(*ids->GetCurrent()));
  EXPECT_EQ(order, (std::vector<std::string>{kIds[1], kIds[2], kIds[0], kIds[3]}));
  EXPECT_FALSE(ids->MoveNext());
}

TEST_F(ImportLinksTest, RewritesLinksToImportedFilesOnly) {
  struct Case {
    const char* href;
    int note;  // -1: unchanged
  };
  // Targets resolve against /import/site: "../other/page%20four.html" becomes "/import/other/page
  // four.html", index 2, while "../../outside.html" leads to no recorded path. The file URL stays
  // as it is although its path is recorded, and "page2.html#section" gives the same link as
  // without the anchor.
  const Case cases[] = {
      {"page2.html", 0},
      {"sub/page3.html", 1},
      {"../other/page%20four.html", 2},
      {"page2.html#section", 0},
      {"./sub", 3},
      {"missing.html", -1},
      {"../../outside.html", -1},
      {"https://example.org/page2.html", -1},
      {"mailto:someone@example.org", -1},
      {"file:///import/site/page2.html", -1},
      {"#top", -1},
  };
  for (const Case& c : cases) {
    const auto [href, modified] = Converted("a", c.href);
    if (c.note < 0) {
      EXPECT_EQ(href, c.href);
      EXPECT_FALSE(modified) << c.href;
    } else {
      EXPECT_EQ(QString::fromStdString(href), LinkTo(c.note)) << c.href;
      EXPECT_TRUE(modified) << c.href;
    }
  }
  // The element name is compared with its case, so an upper-case A is not treated as a link.
  EXPECT_EQ(Converted("A", "page2.html"), std::make_pair(std::string("page2.html"), false));
}

TEST_F(ImportLinksTest, LinksInsideThePageStayAsTheyAreUnderTheImportedFolder) {
  for (const char* href : {"#top", "#", "#a%20b"}) {
    tinyxml2::XMLDocument document;
    const std::string html = std::string("<p><a href=\"") + href + "\">x</a></p>";
    ASSERT_EQ(document.Parse(html.c_str()), tinyxml2::XML_SUCCESS);
    // Each href gets its own converter, so IsModified tells about that one link only.
    ImportLinkConverter pass(QStringLiteral("/import/site"), &names_, QStringLiteral("/import"));
    document.Accept(&pass);
    EXPECT_STREQ(document.FirstChildElement()->FirstChildElement()->Attribute("href"), href);
    EXPECT_FALSE(pass.IsModified()) << href;
  }
  // A file of the folder that became no note is still found from the page, anchor and all.
  ImportLinkConverter converter(QStringLiteral("/import/site"), &names_, QStringLiteral("/import"));
  // The target /import/site/sub/notes.txt has no entry in names_ but lies under /import, so the
  // relative path comes back rather than a note link.
  EXPECT_EQ(converter.ConvertLink(QStringLiteral("sub/notes.txt#part")),
            QStringLiteral("sub/notes.txt#part"));
}

TEST_F(ImportLinksTest, MatchesExactlyFirstAndIgnoresCaseOnlyWhenThatIsUnambiguous) {
  EXPECT_EQ(QString::fromStdString(Converted("a", "PAGE2.html").first), LinkTo(0));
  // Two files that differ only in case: each link finds its own, a third spelling neither.
  ImportedFileNames both;
  both.Add(*ToCoreUuidFromStd(kIds[0]), QStringLiteral("/import/site/Page.html"));
  both.Add(*ToCoreUuidFromStd(kIds[1]), QStringLiteral("/import/site/page.html"));
  ImportLinkConverter converter(QStringLiteral("/import/site"), &both);
  EXPECT_EQ(converter.ConvertLink(QStringLiteral("Page.html")), LinkTo(0));
  EXPECT_EQ(converter.ConvertLink(QStringLiteral("page.html")), LinkTo(1));
  // No recorded spelling matches exactly and two match without regard to case, so the result is
  // empty.
  EXPECT_EQ(converter.ConvertLink(QStringLiteral("PAGE.html")), QString());
}

}  // namespace
}  // namespace Kestrin
