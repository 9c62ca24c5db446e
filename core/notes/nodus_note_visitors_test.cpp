/*
 * Feeds small pieces of markup to the passes and compares what would be stored, together with the
 * ids, links or counts gathered. One helper parses, walks and prints for all tests, and hands an
 * untouched document back letter for letter. Notes come from a repository stub that knows only the
 * ids a test defined. The tables of cases build a new visitor for each row, so nothing gathered in
 * one row reaches the next.
 */
#include "notes/nodus_note_visitors.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "api/backlink.h"
#include "api/note.h"
#include "api/string.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_services.h"
#include "markup/html5_printer.h"
#include "markup/nodus_elements.h"
#include "markup/nodus_reader.h"

namespace KestrinCore {
namespace {

const PocoUuid kTarget("0e000000-0000-4000-8000-000000000001");
const PocoUuid kOther("0e000000-0000-4000-8000-000000000002");
// Not defined in any repository here, so Find answers null for it.
const PocoUuid kMissing("0e000000-0000-4000-8000-000000000009");
const PocoUuid kLinking("0e000000-0000-4000-8000-000000000003");

std::string Href(const Uuid& note) { return "kestrinapp:///?note-id=" + UuidToStdString(note); }

// The marked form puts the attribute after href, where SetAttribute appends a new one, so expected
// and printed markup can agree letter for letter.
std::string Link(const Uuid& note, const std::string& inner, bool marked = false) {
  return "<a href=\"" + Href(note) + "\"" + (marked ? " data-link-auto-title=\"1\"" : "") + ">" +
         inner + "</a>";
}

// Runs the visitor as the markup driver does; the markup as it would be stored afterwards.
std::string RunPass(BaseNodusVisitor& visitor, const std::string& markup) {
  tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
  // An expectation rather than an assertion, because the ASSERT macros need a function that
  // returns void. Markup that is not read as written is reported with its text, and the pass still
  // runs.
  EXPECT_EQ(ReadNodus(document, markup, NodusBlanks::Kept), NodusReading::AsWritten) << markup;
  visitor.Reset();
  document.Accept(&visitor);
  // The printer runs only after a reported change. A pass that rewrites without counting therefore
  // gives back the old markup here and fails its case.
  if (!visitor.IsModified()) return markup;
  Html5Printer printer;
  document.Print(&printer);
  return printer.CStr();
}

// Knows notes by id with their titles.
class TitledNotes : public Testing::InertNoteRepository {
 public:
  // The given id is the map key and alone decides what Find answers; the note's own id is not
  // consulted.
  void Define(const Uuid& id, const std::string& title) {
    DestroyingPtr<Note> note(::CreateNoteForTest(StringImpl(title)));
    ids_[UuidToStdString(id)] = std::move(note);
  }
  Note* Find(const Uuid& id) override {
    auto found = ids_.find(UuidToStdString(id));
    return found == ids_.end() ? nullptr : found->second.get();
  }

 private:
  std::map<std::string, DestroyingPtr<Note>> ids_;
};

std::vector<std::string> IdsOf(const UuidSet& set) {
  std::vector<std::string> ids;
  for (const Uuid* id : set.Items()) ids.push_back(UuidToStdString(*id));
  // Sorted, so that a comparison does not depend on the order in which the set yields its ids.
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST(NodusLinkedNotesCollectorTest, SortsLinksByWhetherTheyShowTheTitleAndMarksThem) {
  TitledNotes notes;
  notes.Define(kTarget, "Plans & ideas");
  notes.Define(kOther, "Other");
  const std::string target = UuidToStdString(kTarget);
  const std::string other = UuidToStdString(kOther);
  struct Case {
    std::string name;
    std::string markup;
    std::string stored;
    std::vector<std::string> automatic;
    std::vector<std::string> custom;
  };
  // In the row with four links, the first shows the title unmarked, so it alone gains the mark;
  // the third already has it, and the two with other words had none to lose. That is one change,
  // and the same id once in each set.
  const std::vector<Case> cases{
      {"the title, references decoded, gains the mark",
       "<p>" + Link(kTarget, "Plans &amp; ideas") + "</p>",
       "<p>" + Link(kTarget, "Plans &amp; ideas", true) + "</p>",
       {target},
       {}},
      {"a marked link with other words loses the mark",
       "<p>" + Link(kTarget, "see here", true) + "</p>",
       "<p>" + Link(kTarget, "see here") + "</p>",
       {},
       {target}},
      {"a title inside a bold element is custom",
       "<p>" + Link(kOther, "<b>Other</b>") + "</p>",
       "<p>" + Link(kOther, "<b>Other</b>") + "</p>",
       {},
       {other}},
      {"a title that differs in case is custom",
       "<p>" + Link(kOther, "other") + "</p>",
       "<p>" + Link(kOther, "other") + "</p>",
       {},
       {other}},
      {"a link to a missing note is left alone",
       "<p>" + Link(kMissing, "gone", true) + "</p>",
       "<p>" + Link(kMissing, "gone", true) + "</p>",
       {},
       {}},
      {"both ways, twice each, counts each note once per set",
       "<div>" + Link(kOther, "Other") + Link(kOther, "x") + Link(kOther, "Other", true) +
           Link(kOther, "y") + "</div>",
       "<div>" + Link(kOther, "Other", true) + Link(kOther, "x") + Link(kOther, "Other", true) +
           Link(kOther, "y") + "</div>",
       {other},
       {other}},
      {"other links and a web link are no note links",
       "<p><a href=\"https://example.org/\">Other</a><span>Other</span></p>",
       "<p><a href=\"https://example.org/\">Other</a><span>Other</span></p>",
       {},
       {}},
  };
  for (const Case& c : cases) {
    // Reset clears only the change count, so with a shared collector the ids of earlier rows would
    // stay in the sets.
    NodusLinkedNotesCollector collector(notes);
    EXPECT_EQ(RunPass(collector, c.markup), c.stored) << c.name;
    EXPECT_EQ(IdsOf(collector.GetAutoTitleNoteIds()), c.automatic) << c.name;
    EXPECT_EQ(IdsOf(collector.GetCustomTitleNoteIds()), c.custom) << c.name;
  }
}

TEST(NodusLinkedNotesCollectorTest, AMarkedDocumentIsNotWrittenAgainAndTakenSetsAreFresh) {
  TitledNotes notes;
  notes.Define(kTarget, "Plans");
  const std::string markup = "<p>" + Link(kTarget, "Plans", true) + "</p>";
  NodusLinkedNotesCollector collector(notes);
  RunPass(collector, markup);
  // The link shows the title and carries the mark, so nothing is changed, yet its id is still
  // gathered: the taken set holds one.
  EXPECT_FALSE(collector.IsModified());
  DestroyingPtr<UuidSet> taken = collector.TakeAutoTitleNoteIds();
  EXPECT_EQ(taken->GetCount(), 1);
  EXPECT_TRUE(collector.GetAutoTitleNoteIds().IsEmpty());
}

TEST(NodusAutoTitleLinksUpdaterTest, RewritesOnlyMarkedTextLinksToTheTarget) {
  struct Case {
    std::string name;
    std::string markup;
    std::string stored;
  };
  // Holds an ampersand and both angle brackets, so a rewritten link matches only when the title
  // was escaped on its way into the markup, and a link that shows it already is recognised only
  // after decoding.
  const std::string title = "R&D <draft>";
  const std::string escaped = "R&amp;D &lt;draft&gt;";
  const std::vector<Case> cases{
      {"a marked link shows the new title, escaped", "<p>" + Link(kTarget, "Old", true) + "</p>",
       "<p>" + Link(kTarget, escaped, true) + "</p>"},
      {"an unmarked link keeps its words", "<p>" + Link(kTarget, "Old") + "</p>",
       "<p>" + Link(kTarget, "Old") + "</p>"},
      {"a marked link around an element keeps it",
       "<p>" + Link(kTarget, "<b>Old</b>", true) + "</p>",
       "<p>" + Link(kTarget, "<b>Old</b>", true) + "</p>"},
      {"a link to another note keeps its words", "<p>" + Link(kOther, "Old", true) + "</p>",
       "<p>" + Link(kOther, "Old", true) + "</p>"},
      {"a link that shows the title already is not written",
       "<p>" + Link(kTarget, escaped, true) + "&nbsp;<br/></p>",
       "<p>" + Link(kTarget, escaped, true) + "&nbsp;<br/></p>"},
  };
  for (const Case& c : cases) {
    NodusAutoTitleLinksUpdater updater(kTarget, title);
    EXPECT_EQ(RunPass(updater, c.markup), c.stored) << c.name;
  }
  // Both marked links show an old text, so each adds one to the count; the cell between them is
  // walked but not counted.
  NodusAutoTitleLinksUpdater updater(kTarget, title);
  RunPass(updater,
          "<div>" + Link(kTarget, "a", true) + "<td></td>" + Link(kTarget, "b", true) + "</div>");
  EXPECT_EQ(updater.GetChangeCount(), 2u);
}

TEST(NodusBacklinksCollectorTest, ListsEachLinkToTheTargetWithItsWordsAndPlace) {
  NodusBacklinksCollector collector(kLinking, kTarget);
  RunPass(collector, "<div><p>" + Link(kTarget, "first &amp; best") + "</p><p>" +
                         Link(kOther, "not this") + "</p><p>x " + Link(kTarget, "<b>bold</b>") +
                         "</p></div>");
  EXPECT_FALSE(collector.IsModified());
  DestroyingPtr<BacklinkList> backlinks = collector.TakeBacklinks();
  EXPECT_TRUE(collector.GetBacklinks().IsEmpty());
  struct Expected {
    std::string text;
    std::string path;
  };
  // The third paragraph keeps index 3 although the second yields no backlink: the index counts
  // sibling paragraphs, not links. The div and the anchors have no sibling of their own kind and
  // get no index.
  const std::vector<Expected> expected{{"first & best", "/html/body/div/p[1]/a"},
                                       {"bold", "/html/body/div/p[3]/a"}};
  // Stops the test on a wrong count, before the loop asks for an element the list may not have.
  ASSERT_EQ(backlinks->GetCount(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    const Backlink* backlink = backlinks->Get(i);
    EXPECT_EQ(backlink->GetText().c_str(), expected[i].text);
    EXPECT_EQ(backlink->GetPath().c_str(), expected[i].path);
    EXPECT_EQ(UuidToStdString(backlink->GetSourceNoteId()), UuidToStdString(kLinking));
    EXPECT_EQ(UuidToStdString(backlink->GetTargetNoteId()), UuidToStdString(kTarget));
  }
}

TEST(NodusLineHeightFixerTest, RemovesOnlyTheExactZeroLineHeightsOfParagraphs) {
  struct Case {
    std::string markup;
    std::string stored;
  };
  // The match is literal: a missing blank, a missing semicolon or another unit leaves the style
  // alone, as does an element other than a paragraph. What surrounds a removed piece stays, so
  // "color: red; " keeps its trailing blank, and a style left with nothing remains as an empty
  // attribute.
  const std::vector<Case> cases{
      {"<p style=\"color: red; line-height: 0%;\">a</p>", "<p style=\"color: red; \">a</p>"},
      {"<p style=\"line-height: 0.00;\">a</p><p style=\"line-height: 0%;line-height: 0%;\">b</p>",
       "<p style=\"\">a</p><p style=\"\">b</p>"},
      {"<p style=\"color: red; line-height:0%;\">a</p>",
       "<p style=\"color: red; line-height:0%;\">a</p>"},
      {"<p style=\"line-height: 0%\">a</p>", "<p style=\"line-height: 0%\">a</p>"},
      {"<p style=\"line-height: 0em;\">a</p>", "<p style=\"line-height: 0em;\">a</p>"},
      {"<div style=\"line-height: 0%;\">a</div>", "<div style=\"line-height: 0%;\">a</div>"},
      {"<div><p style=\"font-family: &quot;A&quot;; line-height: 0.00;\">&nbsp;</p><td></td></div>",
       "<div><p style=\"font-family: &quot;A&quot;; \">&nbsp;</p><td></td></div>"},
  };
  for (const Case& c : cases) {
    NodusLineHeightFixer fixer;
    EXPECT_EQ(RunPass(fixer, c.markup), c.stored) << c.markup;
  }
}

}  // namespace
}  // namespace KestrinCore
