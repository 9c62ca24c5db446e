/*
 * Checks application links through the exported functions and, where those cannot set a part,
 * through the implementation's constructors. The recurring pattern is to build a link, write its
 * text, parse that text and compare, which ties the encoding and decoding rules together. Further
 * cases cover the repair of messy text, invalid input, the kind tests and the clones.
 */
#include "value_types/app_link_impl.h"
#include "api/object_deleter.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "api/app_link.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"

namespace KestrinCore {
namespace {

// The caller owns the links and strings the functions return; holding them this way releases them
// even when a failed ASSERT leaves a test early.
template <class T>
using Owned = DestroyingPtr<T>;

// The ids all differ, so a value that lands in the wrong field makes a comparison fail.
const PocoUuid kSection("6f1c2d3e-4b5a-4c6d-8e7f-901a2b3c4d5e");
const PocoUuid kOtherSection("0a1b2c3d-4e5f-4a6b-9c7d-8e9f0a1b2c3d");
const PocoUuid kPerspective("11111111-2222-4333-8444-555555555555");
const PocoUuid kNote("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");
const PocoUuid& kNull = NullUuid();

// The characters are copied into the result before the owned string goes away.
std::string Text(const AppLink& link) {
  Owned<String> text(link.ToString());
  return text->c_str();
}

Owned<AppLink> Parse(const std::string& text) {
  return Owned<AppLink>(ParseAppLink(StringImpl(text)));
}

// Pins the exact text, including the parameter order: section, perspective, note, paragraph, tag,
// caption. Links already stored as text depend on this form.
TEST(AppLinkTest, TextForms) {
  Owned<AppLink> section(
      CreateSectionAppLink(StringImpl("C:\\Notes\\My Book.knb"), kSection, StringImpl("Work")));
  EXPECT_EQ(Text(*section), "kestrinapp:///C:/Notes/My%20Book.knb?section-id=" +
                                kSection.ToStdString() + "&caption=Work");
  Owned<AppLink> internal(CreateInternalAppLink(kNote, StringImpl(), StringImpl()));
  EXPECT_EQ(Text(*internal), "kestrinapp:///?note-id=" + kNote.ToStdString());
  EXPECT_TRUE(internal->IsInternal());

  // Sets every part at once, which none of the exported create functions can do. The colon stays
  // bare in the path but becomes "%3A" in the tag, as the two are escaped by different rules.
  Owned<AppLink> all(new AppLinkImpl(StringImpl("D:/a b/c.knb"), kSection, kPerspective, kNote,
                                     StringImpl("p 1"), StringImpl("x:y"), StringImpl("c+d")));
  EXPECT_EQ(Text(*all), "kestrinapp:///D:/a%20b/c.knb?section-id=" + kSection.ToStdString() +
                            "&perspective-id=" + kPerspective.ToStdString() + "&note-id=" +
                            kNote.ToStdString() + "&paragraph-id=p%201&tag=x%3Ay&caption=c%2Bd");
  // A notebook link has no query part: perspective and caption are dropped from its text.
  Owned<AppLink> notebook(CreatePerspectiveAppLink(StringImpl("C:\\a.knb"), kNull, kPerspective,
                                                   StringImpl("Caption")));
  EXPECT_EQ(Text(*notebook), "kestrinapp:///C:/a.knb");
  Owned<AppLink> tag(CreateTagAppLink(StringImpl("C:\\a.knb"), StringImpl("red/blue")));
  EXPECT_EQ(Text(*tag), "kestrinapp:///C:/a.knb?tag=red%2Fblue");
  // Shows that the percent sign is escaped before the other characters; otherwise the "%23" made
  // from "#" would turn into "%2523".
  Owned<AppLink> percent(
      CreateAppLink(StringImpl("C:\\100% #1.knb"), kNote, StringImpl(), StringImpl()));
  EXPECT_EQ(Text(*percent), "kestrinapp:///C:/100%25%20%231.knb?note-id=" + kNote.ToStdString());
}

TEST(AppLinkTest, ParsingCleansUpTheText) {
  const std::string clean =
      "kestrinapp:///C:/Notes/My%20Book.knb?section-id=" + kSection.ToStdString() + "&caption=Work";
  // The same link with an upper-case scheme, white space around it and an HTML-escaped ampersand.
  const std::string messy =
      "  KESTRINAPP:///C:/Notes/My%20Book.knb?section-id=" + kSection.ToStdString() +
      "&amp;caption=Work \n";
  Owned<AppLink> a = Parse(clean);
  Owned<AppLink> b = Parse(messy);
  ASSERT_TRUE(a->IsValid());
  EXPECT_EQ(b->GetStatus(), 1);
  EXPECT_STREQ(b->GetFileName().c_str(), "C:\\Notes\\My Book.knb");
  EXPECT_TRUE(kSection.Equals(b->GetSectionId()));
  EXPECT_STREQ(b->GetCaption().c_str(), "Work");
  EXPECT_TRUE(a->Equals(*b));
  // Sanitising keeps the case of the scheme, so the texts differ although the links are equal.
  EXPECT_STRNE(a->GetText().c_str(), b->GetText().c_str());
  EXPECT_EQ(a->GetText().c_str(), clean);

  // With two slashes "C:" would stand where an authority does; the added third slash keeps it in
  // the file name.
  Owned<AppLink> drive = Parse("kestrinapp://C:/x.knb?note-id=" + kNote.ToStdString());
  EXPECT_STREQ(drive->GetFileName().c_str(), "C:\\x.knb");
  EXPECT_TRUE(drive->IsNoteLink());

  // The loose percent signs are first repaired to "50%25zz+off%25"; then the plus becomes a blank
  // and the escapes are decoded.
  Owned<AppLink> loosePercent =
      Parse("kestrinapp:///?note-id=" + kNote.ToStdString() + "&caption=50%zz+off%");
  EXPECT_STREQ(loosePercent->GetCaption().c_str(), "50%zz off%");

  // The second note id and the second tag lose to the first ones, "nonsense" leaves the section id
  // null, the unknown key is skipped and the fragment is cut off.
  Owned<AppLink> odd =
      Parse("kestrinapp:///?note-id=" + kNote.ToStdString() + "&note-id=" + kSection.ToStdString() +
            "&section-id=nonsense&colour=red&tag=a&tag=b#fragment");
  EXPECT_TRUE(kNote.Equals(odd->GetNoteId()));
  EXPECT_FALSE(odd->HasSectionId());
  EXPECT_STREQ(odd->GetTag().c_str(), "a");
}

// The scheme is recognised in any case but not rewritten, and text with another scheme gets no
// third slash. In the "host" case the added slash makes the host part of the path.
TEST(AppLinkTest, SanitizingGivesANewCleanedText) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {" \t kestrinapp:///a.knb \r\n", "kestrinapp:///a.knb"},
      {"kestrinapp:///a.knb?x=1&amp;y=2", "kestrinapp:///a.knb?x=1&y=2"},
      // Only a percent sign without two hexadecimal digits after it is escaped.
      {"kestrinapp:///100%.knb", "kestrinapp:///100%25.knb"},
      {"kestrinapp:///a%2fb%4", "kestrinapp:///a%2fb%254"},
      {"KestrinApp://host/a.knb", "KestrinApp:///host/a.knb"},
      {"kestrinapp:///a.knb", "kestrinapp:///a.knb"},
      {"http://host/a", "http://host/a"},
  };
  for (const Case& c : cases) {
    Owned<String> sanitized(SanitizeLink(StringImpl(c.text)));
    EXPECT_STREQ(sanitized->c_str(), c.expected) << c.text;
  }
}

// Unreadable text must give an invalid link, not null. "kestrinapp:" has the right scheme but
// nothing behind the colon, so it is invalid too.
TEST(AppLinkTest, InvalidTexts) {
  for (const char* text : {"http://example.com", "", "kestrinapp:", "  kestrinapp:  ", "note"}) {
    Owned<AppLink> link = Parse(text);
    ASSERT_TRUE(link) << text;
    EXPECT_FALSE(link->IsValid()) << text;
    EXPECT_EQ(link->GetStatus(), 0);
    EXPECT_TRUE(link->IsInternal());
    EXPECT_FALSE(link->HasNoteId() || link->HasSectionId() || link->HasTag());
    // An invalid link still has a text form, the bare prefix.
    EXPECT_EQ(Text(*link), "kestrinapp:///");
  }
}

TEST(AppLinkTest, CaptionsAndParagraphsSurviveTheTextForm) {
  // Each caption would be damaged by a missing escape: "%41 literal" would come back as "A
  // literal", "+" as a blank, and the first would be cut at its "&" or "#".
  const char* captions[] = {"100% & a=b + c #1 / d?e", "Grüße, 日本", "%41 literal", "+"};
  for (const char* caption : captions) {
    Owned<AppLink> built(
        CreateAppLink(StringImpl("C:\\a.knb"), kNote, StringImpl(caption), StringImpl(caption)));
    Owned<AppLink> parsed = Parse(Text(*built));
    EXPECT_STREQ(parsed->GetCaption().c_str(), caption);
    EXPECT_STREQ(parsed->GetParagraphId().c_str(), caption);
    // Only the parsed link carries a kept text, so this also shows that equality ignores it.
    EXPECT_TRUE(parsed->Equals(*built)) << caption;
  }
}

// Follows a name from the given form to the stored one, through the text, and back to a native
// path. "/tmp/100%.knb" is written with four slashes after the scheme, of which parsing removes
// only one beyond the authority mark, so the name stays absolute.
TEST(AppLinkTest, NativeFileNames) {
  struct Case {
    const char* given;
    const char* stored;
    const char* native;
  };
  const Case cases[] = {
      {"/home/me/Notes #1?.knb", "\\home\\me\\Notes #1?.knb", "/home/me/Notes #1?.knb"},
      {"/tmp/100%.knb", "\\tmp\\100%.knb", "/tmp/100%.knb"},
      {"C:\\Notes\\a.knb", "C:\\Notes\\a.knb", "C:\\Notes\\a.knb"},
      {"\\\\server\\share\\b.knb", "\\\\server\\share\\b.knb", "\\\\server\\share\\b.knb"},
      {"relative/c.knb", "relative\\c.knb", "relative/c.knb"},
  };
  for (const Case& c : cases) {
    Owned<AppLink> built(CreateSectionAppLink(StringImpl(c.given), kSection, StringImpl()));
    EXPECT_STREQ(built->GetFileName().c_str(), c.stored);
    Owned<AppLink> parsed = Parse(Text(*built));
    EXPECT_STREQ(parsed->GetFileName().c_str(), c.stored) << Text(*built);
    EXPECT_TRUE(kSection.Equals(parsed->GetSectionId())) << Text(*built);
    Owned<String> native(CreateNativePathFromAppLink(*parsed));
    EXPECT_STREQ(native->c_str(), c.native);
  }
}

TEST(AppLinkTest, KindsOfLinks) {
  // Built directly because the exported section function takes no tag. The tag must not stop the
  // link from being section-only.
  Owned<AppLink> sectionWithTag(new AppLinkImpl(StringImpl("C:\\a.knb"), kSection, kNull, kNull,
                                                StringImpl(), StringImpl("t"), StringImpl()));
  Owned<AppLink> perspective(
      CreatePerspectiveAppLink(StringImpl("C:\\a.knb"), kSection, kPerspective, StringImpl()));
  Owned<AppLink> tag(CreateTagAppLink(StringImpl("C:\\a.knb"), StringImpl("t")));
  // A perspective without a section does not count: the link still names just the notebook.
  Owned<AppLink> notebook(
      CreatePerspectiveAppLink(StringImpl("C:\\a.knb"), kNull, kPerspective, StringImpl()));
  EXPECT_TRUE(IsSectionOnlyLink(*sectionWithTag));
  EXPECT_FALSE(IsSectionOnlyLink(*perspective));
  EXPECT_TRUE(perspective->IsPerspectiveLink());
  EXPECT_FALSE(IsNotebookOnlyLink(*tag));
  EXPECT_TRUE(tag->IsTagLink());
  EXPECT_TRUE(IsNotebookOnlyLink(*notebook));

  // Giving a tag link another file drops its tag, which leaves a plain notebook link.
  Owned<AppLink> retargeted(tag->CloneWithFileName(StringImpl("D:/b.knb")));
  EXPECT_FALSE(retargeted->HasTag());
  EXPECT_STREQ(retargeted->GetFileName().c_str(), "D:\\b.knb");
  EXPECT_TRUE(IsNotebookOnlyLink(*retargeted));

  EXPECT_TRUE(LooksLikeAppLink(StringImpl("  KestrinApp://C:/x")));
  EXPECT_FALSE(LooksLikeAppLink(StringImpl("https://kestrinapp")));
  // The looks-like tests search the text without parsing it, so a mere mention of the key is
  // enough.
  EXPECT_TRUE(LooksLikeNoteLink(StringImpl("kestrinapp: about note-id")));
  EXPECT_FALSE(LooksLikeNoteLink(StringImpl("kestrinapp:///?section-id=x")));
  EXPECT_TRUE(LooksLikeSectionLink(StringImpl("kestrinapp:///?section-id=x")));
  EXPECT_FALSE(LooksLikeSectionLink(StringImpl("file:///?section-id=x")));
}

TEST(AppLinkTest, ClonesAndEquality) {
  Owned<AppLink> parsed = Parse("kestrinapp:///C:/a.knb?section-id=" + kSection.ToStdString() +
                                "&note-id=" + kNote.ToStdString() + "&tag=t&caption=c");
  Owned<AppLink> copy(parsed->Clone());
  EXPECT_TRUE(copy->Equals(*parsed));
  EXPECT_STREQ(copy->GetText().c_str(), parsed->GetText().c_str());
  // Different addresses show that the clone holds its own id and does not refer to the one in the
  // source.
  EXPECT_NE(&copy->GetNoteId(), &parsed->GetNoteId());

  // Going internal clears the file name, the tag and the kept text, while ids and caption stay.
  Owned<AppLink> internal(parsed->CloneAsInternal());
  EXPECT_TRUE(internal->IsInternal());
  EXPECT_FALSE(internal->HasTag());
  EXPECT_TRUE(kNote.Equals(internal->GetNoteId()));
  EXPECT_STREQ(internal->GetCaption().c_str(), "c");
  EXPECT_TRUE(internal->GetText().IsEmpty());

  // Cloning with a new part turns even an invalid link into a valid one.
  Owned<AppLink> invalid = Parse("nothing");
  Owned<AppLink> fromInvalid(invalid->CloneWithNoteId(kNote));
  EXPECT_TRUE(fromInvalid->IsValid());
  Owned<AppLink> moved(parsed->CloneWithSectionId(kOtherSection));
  EXPECT_TRUE(kOtherSection.Equals(moved->GetSectionId()));
  Owned<AppLink> paragraph(parsed->CloneWithParagraphId(StringImpl("p7")));
  EXPECT_STREQ(paragraph->GetParagraphId().c_str(), "p7");
  Owned<AppLink> captioned(parsed->CloneWithCaption(StringImpl("new")));
  EXPECT_STREQ(captioned->GetCaption().c_str(), "new");

  // The two links differ in the section id alone, so equality has to look at it.
  Owned<AppLink> a(CreateSectionAppLink(StringImpl("C:\\a.knb"), kSection, StringImpl()));
  Owned<AppLink> b(CreateSectionAppLink(StringImpl("C:\\a.knb"), kOtherSection, StringImpl()));
  EXPECT_FALSE(a->Equals(*b));
  EXPECT_TRUE(*a != *b);
  Owned<AppLink> reparsed = Parse(Text(*a));
  EXPECT_TRUE(*reparsed == *a);
}

}  // namespace
}  // namespace KestrinCore
