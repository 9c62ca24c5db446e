/*
 * Runs the replacer over parsed markup with a table-backed resolver and compares the printed
 * result with the expected text. Application links are built by the library's own factories, both
 * in the input and in the expectation, so the tests do not spell out the link format. One replacer
 * serves all the cases of the first test, and the second test checks the counter.
 */
#include "markup/nodus_entity_replacer.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "api/app_link.h"
#include "api/object_deleter.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "markup/html5_printer.h"
#include "markup/nodus_elements.h"
#include "markup/nodus_reader.h"

namespace KestrinCore {
namespace {

constexpr const char* kOldResource = "0a1b2c3d-0000-4000-8000-00112233aabb";
constexpr const char* kNewResource = "11111111-2222-4333-8444-555555555555";
constexpr const char* kOldNote = "0e000000-0000-4000-8000-000000000001";
constexpr const char* kNewNote = "0e000000-0000-4000-8000-0000000000ff";
constexpr const char* kSameNote = "0e000000-0000-4000-8000-000000000002";
constexpr const char* kUnmappedNote = "0e000000-0000-4000-8000-000000000003";
constexpr const char* kOldSection = "05000000-0000-4000-8000-000000000001";
constexpr const char* kNewSection = "05000000-0000-4000-8000-0000000000ff";

// Maps ids from a table; an id the table lacks resolves to itself for notes that map to
// themselves, and to the null id otherwise.
class TableResolver : public EntityResolver {
 public:
  // kUnmappedNote is left out on purpose, so looking it up gives the null id, while kSameNote
  // gives an equal one. These are the two answers after which a note link must stay untouched.
  TableResolver() {
    Map(kOldResource, kNewResource);
    Map(kOldNote, kNewNote);
    Map(kSameNote, kSameNote);
    Map(kOldSection, kNewSection);
  }
  // The replacer asks for note, resource and section ids only; the other methods just hand back
  // their argument.
  const Uuid& ResolveAttributeId(const Uuid& id) override { return id; }
  const Uuid& ResolveCloneGroupId(const Uuid& id) override { return id; }
  const Uuid& ResolveFormId(const Uuid& id) override { return id; }
  const Uuid& ResolveFormattingRuleId(const Uuid& id) override { return id; }
  const Uuid& ResolveNoteId(const Uuid& id) override { return Find(id); }
  const Uuid& ResolvePerspectiveId(const Uuid& id) override { return id; }
  const Uuid& ResolveResourceId(const Uuid& id) override { return id.IsNull() ? id : Find(id); }
  const Uuid& ResolveSectionGroupId(const Uuid& id) override { return id; }
  const Uuid& ResolveSectionId(const Uuid& id) override { return Find(id); }
  const Uuid& ResolveTagId(const Uuid& id) override { return id; }

 private:
  // The key is the constant's own text while Find() looks up what UuidToStdString() writes, so the
  // constants must be spelled the way that function spells ids.
  void Map(const char* from, const char* to) { ids_.emplace(from, PocoUuid(to)); }
  // The answer refers into the map, which is filled only in the constructor, so it stays valid as
  // long as the resolver does.
  const Uuid& Find(const Uuid& id) {
    auto it = ids_.find(UuidToStdString(id));
    return it == ids_.end() ? NullUuid() : it->second;
  }
  std::map<std::string, PocoUuid> ids_;
};

std::string NoteLink(const char* id) {
  // The factory and ToString() both hand over objects the caller must release, hence the two
  // DestroyingPtr.
  DestroyingPtr<AppLink> link(CreateInternalAppLink(PocoUuid(id), StringImpl(""), StringImpl("")));
  DestroyingPtr<String> text(link->ToString());
  return AsStdString(*text);
}

std::string SectionLink(const char* id) {
  DestroyingPtr<AppLink> link(CreateSectionAppLink(StringImpl(""), PocoUuid(id), StringImpl("")));
  DestroyingPtr<String> text(link->ToString());
  return AsStdString(*text);
}

TEST(NodusEntityReplacerTest, RewritesResourcesNoteAndSectionLinks) {
  struct Case {
    std::string markup;
    std::string expected;  // empty: unchanged
  };
  const std::string oldPicture = std::string(kOldResource) + ".png";
  const Case cases[] = {
      {"<p><img src=\"" + oldPicture + "\"/></p>",
       "<p><img src=\"" + std::string(kNewResource) + ".png\"/></p>"},
      {"<p><img src=\"https://app/" + oldPicture + "\"/></p>",
       "<p><img src=\"" + std::string(kNewResource) + ".png\"/></p>"},
      {"<p><img src=\"photo.png\"/><img/></p>", ""},
      {"<p><a href=\"" + NoteLink(kOldNote) + "\">n</a></p>",
       "<p><a href=\"" + NoteLink(kNewNote) + "\">n</a></p>"},
      {"<p><a href=\"" + NoteLink(kSameNote) + "\">same</a></p>", ""},
      {"<p><a href=\"" + NoteLink(kUnmappedNote) + "\">gone</a></p>", ""},
      {"<p><a href=\"" + SectionLink(kOldSection) + "\">s</a></p>",
       "<p><a href=\"" + SectionLink(kNewSection) + "\">s</a></p>"},
      {"<p><a href=\"https://example.com/?a=1&amp;b=2\">web</a><a>none</a></p>", ""},
  };
  TableResolver resolver;
  NodusEntityReplacer replacer(resolver);
  for (const Case& c : cases) {
    tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
    // Only a document read AsWritten can be compared with its input; a repaired one may print
    // differently even if the replacer changes nothing.
    ASSERT_EQ(ReadNodus(document, c.markup), NodusReading::AsWritten) << c.markup;
    // Without this, the count from an earlier case would make IsModified() true for a case that
    // changes nothing.
    replacer.Reset();
    document.Accept(&replacer);
    // An empty expectation is checked twice: the replacer must report no change, and the print
    // must equal the input.
    EXPECT_EQ(replacer.IsModified(), !c.expected.empty()) << c.markup;
    Html5Printer printer;
    document.Print(&printer);
    EXPECT_EQ(printer.CStr(), c.expected.empty() ? c.markup : c.expected) << c.markup;
  }
}

TEST(NodusEntityReplacerTest, CountsEveryReplacementUntilReset) {
  TableResolver resolver;
  NodusEntityReplacer replacer(resolver);
  const std::string markup = "<p><img src=\"" + std::string(kOldResource) + ".png\"/><a href=\"" +
                             NoteLink(kOldNote) + "\">n</a></p>";
  tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
  ASSERT_EQ(ReadNodus(document, markup), NodusReading::AsWritten);
  document.Accept(&replacer);
  // One for the picture and one for the link, both counted in a single walk.
  EXPECT_EQ(replacer.GetReplacementCount(), 2u);
  // Reset() clears the count only; the document keeps its rewritten ids.
  replacer.Reset();
  EXPECT_FALSE(replacer.IsModified());
}

}  // namespace
}  // namespace KestrinCore
