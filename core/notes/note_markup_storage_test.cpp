// The note markup passes over notes of a notebook opened through the entity manager factory,
// run as the program runs them: through the note service and the note repository.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/attribute_value_map.h"
#include "api/backlink.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/outline.h"
#include "api/resource.h"
#include "api/resource_repository.h"
#include "api/system_attributes.h"
#include "api/text_stats.h"
#include "api/value.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "entity_manager/test_support_notebooks.h"
#include "notes/note_markup_passes.h"
#include "schema/system_attributes.h"
#include "storage/poco_large_object.h"
#include "storage/test_support_entities.h"

namespace KestrinCore {
namespace {

using Testing::CommitOrFail;
using Testing::OpenNotebook;
using Testing::SessionOf;

using Testing::kSection;

// Both the fixture's reads and its writes of markup name this attribute, so the tests take the
// same way through the note service as any other attribute text.
const Uuid& ContentId() { return GetSystemAttributeId(SystemAttribute::NoteContent); }

using Testing::LargeObjectOf;

// The ids of a collection value of the note, sorted; empty when the note has none.
std::vector<std::string> IdsOf(const Note& note, int32_t index) {
  // Linked notes and pictures are stored as two different collection value types, so both casts
  // are tried. Sorting makes the result independent of the order in which a pass stored the ids,
  // and the tests can compare whole vectors.
  std::vector<std::string> ids;
  const Value* value = note.GetAttributeValueMap().GetSystemValue(index);
  if (value == nullptr) return ids;
  const Collection<Uuid*>* items = nullptr;
  if (const auto* notes = dynamic_cast<const NoteCollectionValue*>(value)) {
    items = &notes->GetValue();
  } else if (const auto* resources = dynamic_cast<const ResourceCollectionValue*>(value)) {
    items = &resources->GetValue();
  }
  // A value of any other type comes back as one readable entry, not as an empty list, so a
  // comparison with expected ids fails and shows why.
  if (items == nullptr) return {"not a collection"};
  // The enumerator belongs to the caller and starts before the first id, so MoveNext has to
  // succeed before GetCurrent is read.
  DestroyingPtr<Enumerator<Uuid*>> walk(items->GetEnumerator());
  while (walk->MoveNext()) ids.push_back(UuidToStdString(*walk->GetCurrent()));
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The inner part goes in as raw markup without escaping. A test can therefore put tags inside the
// link, and has to spell out entities itself.
std::string Link(const Note& note, const std::string& inner) {
  return "<a href=\"kestrinapp:///?note-id=" + UuidToStdString(note.GetId()) + "\">" + inner +
         "</a>";
}

class NoteMarkupStorageTest : public ::testing::Test {
 protected:
  // Members are built in the order of their declaration: the folder, the manager on a file in it,
  // then the service and the passes that refer to the manager. Destruction runs backwards, so the
  // notebook is closed before its folder goes. Moving a declaration breaks one or the other.
  NoteMarkupStorageTest()
      : manager(OpenNotebook(folder.File("markup.knb"))),
        service(*manager->GetNoteService()),
        passes(*manager, service) {
    // The section row has to exist before Add asks for the outline of kSection.
    Testing::InsertSectionRows(SessionOf(*manager), kSection);
  }
  // The returned note is borrowed; the tests never delete it. Without markup the content attribute
  // is not touched at all, which differs from storing an empty text.
  Note* Add(const std::string& title, const std::string& markup = "") {
    Note* note = manager->GetOutline(PocoUuid(kSection))->AddTopLevelNote();
    note->SetTitle(StringImpl(title));
    if (!markup.empty()) SetMarkup(*note, markup);
    return note;
  }
  void SetMarkup(Note& note, const std::string& markup) {
    // Going through the service, and not straight to the attribute values, is what sets off the
    // resource and linked-notes passes that many tests rely on without calling them.
    service.SetAttributeText(&note, StringImpl(markup), ContentId());
  }
  // Whether the markup was written since: the note service touches Updated when it writes.
  void ForgetUpdated(Note& note) {
    // Zero serves as a marker that a write through the service would replace. It is committed at
    // once, so the note carries no pending change into the step under test.
    note.SetUpdated(0);
    CommitOrFail(*manager);
  }
  std::string Markup(const Note& note) {
    // The service hands out a new string that the caller owns; its text is copied into the result
    // before the pointer frees it.
    DestroyingPtr<String> text(service.GetAttributeText(&note, ContentId()));
    return text->c_str();
  }
  // Only the id matters to the markup, where an image source is that id followed by ".png".
  Resource* AddPicture() {
    Resource* picture =
        CreateResource(StringImpl("pic"), StringImpl("png"), StringImpl(""), LargeObjectOf("png"));
    manager->GetResourceRepository()->Add(picture);
    return picture;
  }

  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager;
  NoteService& service;
  NoteMarkupPasses passes;
};

TEST_F(NoteMarkupStorageTest, ContentChangesKeepLinkedNotesAndPicturesInStep) {
  Note* alpha = Add("Alpha");
  Note* beta = Add("Beta");
  Resource* picture = AddPicture();
  const std::string pictureId = UuidToStdString(picture->GetId());
  // One case of each kind: the link to Alpha shows that note's title, the link to Beta shows other
  // words, the first picture is stored, and the second id belongs to no stored resource. That last
  // image has to stay in the markup and yet be absent from the stored ids.
  Note* linking = Add("Linking", "<p>" + Link(*alpha, "Alpha") + " and " + Link(*beta, "later") +
                                     "<img src=\"" + pictureId + ".png\"/><img src=\"" +
                                     "0e000000-0000-4000-8000-0000000000ff.png\"/></p>");
  CommitOrFail(*manager);
  // The linked-notes pass marked the link that shows its note's title.
  EXPECT_EQ(Markup(*linking),
            "<p><a href=\"kestrinapp:///?note-id=" + UuidToStdString(alpha->GetId()) +
                "\" data-link-auto-title=\"1\">Alpha</a> and " + Link(*beta, "later") +
                "<img src=\"" + pictureId +
                ".png\"/><img src=\"0e000000-0000-4000-8000-0000000000ff.png\"/>"
                "</p>");
  EXPECT_EQ(IdsOf(*linking, SystemAttribute::AutoTitleLinkedNotes),
            std::vector<std::string>{UuidToStdString(alpha->GetId())});
  EXPECT_EQ(IdsOf(*linking, SystemAttribute::CustomTitleLinkedNotes),
            std::vector<std::string>{UuidToStdString(beta->GetId())});
  EXPECT_EQ(IdsOf(*linking, SystemAttribute::NoteContentResources),
            std::vector<std::string>{pictureId});

  // Renaming the target rewrites the marked link only; the repository hears the title.
  alpha->SetTitle(StringImpl("Alpha & Co"));
  // The title is plain text and the link's content is markup, so "&" has to arrive as "&amp;". The
  // link is found by its mark, since its old words "Alpha" no longer equal the new title.
  EXPECT_NE(Markup(*linking).find("data-link-auto-title=\"1\">Alpha &amp; Co</a>"),
            std::string::npos);
  EXPECT_NE(Markup(*linking).find(Link(*beta, "later")), std::string::npos);
  CommitOrFail(*manager);
  ForgetUpdated(*linking);
  // The link already shows "Alpha & Co", so this second run has nothing to change. Updated staying
  // 0 shows that the pass does not write markup back when it is the same.
  passes.UpdateAutoTitleLinks(*alpha);
  EXPECT_EQ(linking->GetUpdated(), 0);
  EXPECT_EQ(IdsOf(*linking, SystemAttribute::AutoTitleLinkedNotes),
            std::vector<std::string>{UuidToStdString(alpha->GetId())});

  // Content without links or pictures drops the three values.
  SetMarkup(*linking, "<p>plain</p>");
  CommitOrFail(*manager);
  // The values have to be gone, not merely empty, since HasSystemValue is what tells a note with
  // links or pictures from one without.
  for (int32_t index :
       {SystemAttribute::AutoTitleLinkedNotes, SystemAttribute::CustomTitleLinkedNotes,
        SystemAttribute::NoteContentResources}) {
    EXPECT_FALSE(linking->HasSystemValue(index)) << index;
  }
}

// A note that holds no links or pictures yet learns of the first one however its markup
// spells the tag, broken markup included, which the cleaner reads as a browser does.
TEST_F(NoteMarkupStorageTest, TheFirstLinkOrPictureIsFoundInAnySpelling) {
  Note* target = Add("Target");
  const std::string pictureId = UuidToStdString(AddPicture()->GetId());
  const std::string href = "kestrinapp:///?note-id=" + UuidToStdString(target->GetId());
  struct Case {
    std::string markup;
    bool linked;
    bool pictured;
  };
  // In turn: plain markup, upper-case names with a stray end tag, a line break between tag name
  // and attribute, and an upper-case unclosed image before a stray end tag. The last case must
  // find nothing: its link is escaped text, and "abbr" and "image" merely begin like the tags
  // looked for.
  const Case cases[] = {
      {"<p>" + Link(*target, "Target") + "</p>", true, false},
      {"<p>a<A HREF=\"" + href + "\">Target</A></p></p>", true, false},
      {"<p>a<a\nhref=\"" + href + "\">other words</a></p>", true, false},
      {"<p>x<IMG SRC=\"" + pictureId + ".png\"></p></b>", false, true},
      {"<p>&lt;a href=\"" + href + "\"&gt; <abbr>no</abbr> <image/></p>", false, false},
  };
  for (const Case& c : cases) {
    Note* note = Add("Note", c.markup);
    CommitOrFail(*manager);
    // The third case shows other words than the title and so lands in the custom list, while the
    // first lands in the automatic one; either value counts as having found the link.
    const bool linked = note->HasSystemValue(SystemAttribute::AutoTitleLinkedNotes) ||
                        note->HasSystemValue(SystemAttribute::CustomTitleLinkedNotes);
    EXPECT_EQ(linked, c.linked) << c.markup;
    EXPECT_EQ(note->HasSystemValue(SystemAttribute::NoteContentResources), c.pictured) << c.markup;
  }
}

// The linked-notes pass marks the link and writes the markup back; it must never store less
// than the note held, nor markup that no longer parses.
TEST_F(NoteMarkupStorageTest, RewritesKeepAllTheTextAndParseAgain) {
  Note* target = Add("Target");
  // The end tag after "x" closes nothing. A strict reader could stop there and lose "keep me", so
  // the markup has to come back unchanged, without even the auto-title mark that the link would
  // otherwise earn.
  const std::string stray = "<p>" + Link(*target, "Target") + "</p>x</p><p>keep me</p>";
  Note* linking = Add("Stray", stray);
  CommitOrFail(*manager);
  EXPECT_EQ(Markup(*linking), stray);

  // The attribute is in single quotes because its value holds double ones. Written back in double
  // quotes without escaping, it would end after "say ", so the result is parsed again and the
  // value compared.
  Note* quoted = Add("Quoted", "<p title='say \"hi\"'>" + Link(*target, "Target") + "</p>");
  CommitOrFail(*manager);
  const std::string rewritten = Markup(*quoted);
  EXPECT_NE(rewritten.find("data-link-auto-title"), std::string::npos) << rewritten;
  tinyxml2::XMLDocument document;
  ASSERT_EQ(document.Parse(rewritten.c_str()), tinyxml2::XML_SUCCESS) << rewritten;
  EXPECT_STREQ(document.FirstChildElement("p")->Attribute("title"), "say \"hi\"");
}

// The editor saves HTML: pictures, line breaks and rules unclosed. Every pass reads it as it
// stands, so its pictures stay referenced and a purge leaves them; markup broken beyond that is
// read as repaired and keeps its pictures too, but is never rewritten.
TEST_F(NoteMarkupStorageTest, HtmlAndBrokenNotesKeepTheirPicturesThroughEveryPassAndAPurge) {
  Note* target = Add("Target");
  std::vector<std::string> pictures;
  for (int i = 0; i < 3; ++i) pictures.push_back(UuidToStdString(AddPicture()->GetId()));
  // The image is left unclosed on purpose, as HTML allows and XML does not.
  const auto picture = [&](int i) { return "<img src=\"" + pictures[i] + ".png\" alt=\"pic\">"; };
  Note* html = Add("Html", "<p>Harbour " + picture(0) + "<br>lights</p><hr><p>" +
                               Link(*target, "Target") + picture(1) + "</p>");
  // Two defects at once: an end tag after "end" that closes nothing, and a bold element that is
  // never closed.
  const std::string brokenMarkup = "<p>Stray</p>end</p><p>" + picture(2) + "<b>bold</p>";
  Note* broken = Add("Broken", brokenMarkup);
  CommitOrFail(*manager);
  // New pictures get their ids in no particular order, and IdsOf returns them sorted, so the
  // expected side has to be sorted as well.
  const auto sorted = [](std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  const auto expectPictures = [&](const char* when) {
    EXPECT_EQ(IdsOf(*html, SystemAttribute::NoteContentResources),
              sorted({pictures[0], pictures[1]}))
        << when;
    EXPECT_EQ(IdsOf(*broken, SystemAttribute::NoteContentResources),
              std::vector<std::string>{pictures[2]})
        << when;
  };
  expectPictures("saved");
  // The linked-notes pass marked the link and stored the note in the library's form.
  EXPECT_EQ(IdsOf(*html, SystemAttribute::AutoTitleLinkedNotes),
            std::vector<std::string>{UuidToStdString(target->GetId())});
  // The rewritten note has its line break and rule closed, while the broken note below must be
  // identical to what was saved.
  EXPECT_NE(Markup(*html).find("<br/>lights</p><hr/><p><a "), std::string::npos) << Markup(*html);
  EXPECT_EQ(Markup(*broken), brokenMarkup);

  // All the passes run before the purge, each with a chance to drop a reference. A picture whose
  // reference was lost here would be deleted by RemoveUnused and missed in the lookups further
  // down.
  passes.ProcessResourceReferencesOfAllNotes();
  passes.ProcessLinkedNotesOfAllNotes();
  passes.FixLineHeightsOfAllNotes();
  target->SetTitle(StringImpl("Target two"));
  CommitOrFail(*manager);
  manager->GetResourceRepository()->RemoveUnused();
  CommitOrFail(*manager);
  expectPictures("after the passes and a purge");
  for (const std::string& id : pictures) {
    EXPECT_NE(manager->GetResourceRepository()->Find(PocoUuid(id)), nullptr) << id;
  }
  EXPECT_NE(Markup(*html).find(">Target two</a>"), std::string::npos) << Markup(*html);
  EXPECT_EQ(Markup(*broken), brokenMarkup);

  DestroyingPtr<DestroyableList<Backlink*>> backlinks(passes.GetBacklinks(html, target->GetId()));
  ASSERT_EQ(backlinks->GetCount(), 1);
  // The path starts at html and body although the stored markup has neither. The link sits in the
  // second of two paragraphs, hence p[2]; it is the only link there and so has no index.
  EXPECT_STREQ(backlinks->Get(0)->GetPath().c_str(), "/html/body/p[2]/a");
  DestroyingPtr<Fallible<TextStats>> stats(service.GetTextStats(html));
  ASSERT_TRUE(stats->IsValid());
  DestroyingPtr<TextStats> counted(stats->GetValue());
  EXPECT_EQ(counted->GetParagraphCount(), 2);
  // The words are "Harbour", "lights", "Target" and "two", the last from the renaming above. The
  // alternative text "pic" of the two images does not count, or there would be six.
  EXPECT_EQ(counted->GetWordCount(), 4);
}

TEST_F(NoteMarkupStorageTest, BacklinksListEveryLinkToTheTarget) {
  Note* target = Add("Target");
  // The second link wraps its words in a tag: the backlink's text has to be "two" without it,
  // while the path still ends at the link and not at the inner element.
  Note* linking = Add(
      "Linking", "<p>" + Link(*target, "one") + "</p><p>" + Link(*target, "<i>two</i>") + "</p>");
  DestroyingPtr<DestroyableList<Backlink*>> backlinks(
      passes.GetBacklinks(linking, target->GetId()));
  ASSERT_EQ(backlinks->GetCount(), 2);
  EXPECT_STREQ(backlinks->Get(0)->GetText().c_str(), "one");
  EXPECT_STREQ(backlinks->Get(1)->GetText().c_str(), "two");
  EXPECT_STREQ(backlinks->Get(0)->GetPath().c_str(), "/html/body/p[1]/a");
  EXPECT_STREQ(backlinks->Get(1)->GetPath().c_str(), "/html/body/p[2]/a");
  EXPECT_EQ(passes.GetBacklinks(nullptr, target->GetId()), nullptr);
}

TEST_F(NoteMarkupStorageTest, UpgradePassesWalkTheStoredNotes) {
  Note* target = Add("Target");
  // The note to be repaired and the note to be left alone differ in the zero line height; both
  // have a style attribute, so having one is not enough to be rewritten.
  Note* fixable = Add("Fixable", "<p style=\"color: red; line-height: 0%;\">a</p>");
  Note* clean = Add("Clean", "<p style=\"color: red;\">" + Link(*target, "Target") + "</p>");
  Resource* picture = AddPicture();
  CommitOrFail(*manager);
  // Facts lost, as in a notebook written before they were kept.
  clean->GetAttributeValueMap().RemoveSystemValue(SystemAttribute::AutoTitleLinkedNotes);
  // The stored facts are made wrong in both directions: one note lacks a link that its markup has,
  // the other claims a link that its markup lacks. The pass has to add the first and remove the
  // second.
  fixable->GetAttributeValueMap().SetSystemValue(
      *DestroyingPtr<Value>(CreateSingleNoteCollectionValue(target->GetId())),
      SystemAttribute::CustomTitleLinkedNotes);
  CommitOrFail(*manager);

  ForgetUpdated(*clean);
  EXPECT_TRUE(passes.FixLineHeightsOfAllNotes());
  // The declaration goes together with its semicolon, and the space before it stays, hence the
  // blank at the end of the style.
  EXPECT_EQ(Markup(*fixable), "<p style=\"color: red; \">a</p>");
  EXPECT_EQ(clean->GetUpdated(), 0);
  // Nothing is left to repair, so a second run has to report false.
  EXPECT_FALSE(passes.FixLineHeightsOfAllNotes());

  passes.ProcessLinkedNotesOfAllNotes();
  EXPECT_EQ(IdsOf(*clean, SystemAttribute::AutoTitleLinkedNotes),
            std::vector<std::string>{UuidToStdString(target->GetId())});
  EXPECT_FALSE(fixable->HasSystemValue(SystemAttribute::CustomTitleLinkedNotes));

  SetMarkup(*target, "<img src=\"" + UuidToStdString(picture->GetId()) + ".png\"/>");
  // Saving the markup has just stored the picture, so the value is taken away again to make the
  // pass find it anew. No commit lies between, so the pass has to work on changes that are still
  // pending.
  target->GetAttributeValueMap().RemoveSystemValue(SystemAttribute::NoteContentResources);
  passes.ProcessResourceReferencesOfAllNotes();
  EXPECT_EQ(IdsOf(*target, SystemAttribute::NoteContentResources),
            std::vector<std::string>{UuidToStdString(picture->GetId())});
  CommitOrFail(*manager);
}

// A notebook as a version before 43.1 left it: opening it repairs the line heights of its notes.
TEST(NoteMarkupUpgradeTest, OpeningAnOldNotebookRepairsTheLineHeights) {
  Testing::TemporaryFolder folder;
  const std::string file = folder.File("old.knb");
  // The note object dies with its manager, so only its id is carried over to the second opening.
  std::string noteId;
  {
    DestroyingPtr<EntityManager> manager = OpenNotebook(file);
    ASSERT_NE(manager, nullptr);
    Poco::Data::Session& session = SessionOf(*manager);
    Testing::InsertSectionRows(session, kSection);
    Note* note = manager->GetOutline(PocoUuid(kSection))->AddTopLevelNote();
    noteId = UuidToStdString(note->GetId());
    manager->GetNoteService()->SetAttributeText(
        note, StringImpl("<p style=\"line-height: 0.00;color: red;\">a</p>"), ContentId());
    CommitOrFail(*manager);
    // SQLite keeps this number in the notebook file. It is set after the commit and before the
    // block closes the manager, so the next opening finds it and starts the upgrade.
    Testing::Execute(session, "PRAGMA user_version = 4300");
  }
  DestroyingPtr<EntityManager> manager = OpenNotebook(file);
  ASSERT_NE(manager, nullptr);
  Note* note = manager->GetNoteRepository()->Find(PocoUuid(noteId));
  ASSERT_NE(note, nullptr);
  DestroyingPtr<String> markup(manager->GetNoteService()->GetAttributeText(note, ContentId()));
  EXPECT_STREQ(markup->c_str(), "<p style=\"color: red;\">a</p>");
}

}  // namespace
}  // namespace KestrinCore
