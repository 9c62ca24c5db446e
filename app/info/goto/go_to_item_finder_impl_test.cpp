/*
 * Checks the name rule on a small table and then runs GoToItemFinderImpl over two real notebooks
 * made by InfoNotebooksTest. Run builds a finder on the work notebook and its section "Foo bar",
 * lets a Recorder copy what is reported, and returns the copies for the tests to compare. The
 * notebooks and the recent list belong to the fixture and are read by the finder, so a test must
 * fill them before it calls Run. Searches with text go by names and the title index; a blank text
 * lists the recent links instead.
 */
#include "info/goto/go_to_item_finder_impl.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "api/search.h"
#include "info/goto/info_test_notebooks.h"
#include "sessions/app_link_utils.h"
#include "settings/recent_list.h"

namespace Kestrin {
namespace {

struct Found {
  GoToItemType type;
  QString title;
  int image;
  QString lineage;
  QString link;
  int relevancy;
};

// What one search reported, copied while the items lived.
struct Recorder : GoToItemFinderEventListener {
  void SearchStarted() override { calls << QStringLiteral("started"); }
  void ItemFound(const GoToItem& item) override {
    calls << QStringLiteral("item");
    items.push_back({item.GetType(), item.GetTitle(), item.GetImageIndex(), item.GetLineage(),
                     item.GetLink(), item.GetRelevancy()});
  }
  void SearchFinished() override { calls << QStringLiteral("finished"); }
  QStringList Titles() const {
    QStringList titles;
    for (const Found& found : items) titles << found.title;
    return titles;
  }
  // One word per callback in the order of arrival. Run checks the first and last entry for every
  // search that goes through it, so a callback added to the recorder must log here too.
  QStringList calls;
  std::vector<Found> items;
};

const GoToItemTypes kAllKinds{GoToItemType::Notebook, GoToItemType::Section, GoToItemType::Note,
                              GoToItemType::Tag, GoToItemType::Perspective};

TEST(GoToItemFinderNameTest, TheTextStartsTheNameOrAWordAfterABlank) {
  struct Case {
    const char* name;
    const char* text;
    bool matches;
  };
  // "Foo bar" matches "bar" because a blank stands before the b, while "Foo-bar" does not: a
  // hyphen starts no word. "Bar b" against "foo BAR baz" shows that the text may run across a
  // blank into the next word.
  const Case cases[] = {
      {"Foo bar", "bar", true},  {"Foobar", "bar", false},       {"Bar", "bar", true},
      {"Foo-bar", "bar", false}, {"  Bar  ", "bar", true},       {"Foo bar", "foo b", true},
      {"Foo bar", "oo", false},  {"foo BAR baz", "Bar b", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GoToNameMatches(QString::fromUtf8(c.name), QString::fromUtf8(c.text)), c.matches)
        << c.name << " / " << c.text;
}

class GoToItemFinderTest : public InfoNotebooksTest {
 protected:
  // The names are picked for a search for "bar": the notebook "Home bar" and the section "Foo bar"
  // have it at a word start, "Foobar" does not. Renaming one of them changes the expected lists
  // below.
  void SetUp() override {
    InfoNotebooksTest::SetUp();
    work_ = OpenNotebook(QStringLiteral("Work.knb"));
    home_ = OpenNotebook(QStringLiteral("Home bar.knb"));
    ASSERT_TRUE(work_ && home_);
    section_ = AddSection(work_, QStringLiteral("Foo bar"), 3);
    other_ = AddSection(work_, QStringLiteral("Foobar"));
  }

  // Each call makes a new finder and recorder, so two searches in one test share nothing but the
  // notebooks and recent_. The finder borrows recent_, which as a fixture member outlives it.
  std::vector<Found> Run(const QString& text, const GoToItemTypes& kinds = kAllKinds) {
    GoToItemFinderImpl finder(open_, *work_, section_.Get(), recent_);
    Recorder recorder;
    finder.SetListener(&recorder);
    finder.SetItemTypes(kinds);
    finder.Find(text);
    EXPECT_EQ(recorder.calls.first(), QStringLiteral("started"));
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("finished"));
    return recorder.items;
  }
  static QStringList Titles(const std::vector<Found>& items) {
    QStringList titles;
    for (const Found& found : items) titles << found.title;
    return titles;
  }

  CoreSession* work_ = nullptr;
  CoreSession* home_ = nullptr;
  AutoUuid section_;
  AutoUuid other_;
  UnicodeStringRecentList recent_{100, true};
};

TEST_F(GoToItemFinderTest, NamesMatchAtWordStartsWithTheirImagesAndLinks) {
  AddPerspective(work_, section_.Get(), QStringLiteral("Open bar"));
  AddPerspective(work_, other_.Get(), QStringLiteral("Bar elsewhere"));
  // The lineage makes two tags, "bar" and "Barrel", and a search for "bar" reports both.
  AddTag(work_, QStringLiteral("bar/Barrel"));

  // The blanks around the text are there to be trimmed; untrimmed, "  bar " would match none of
  // these names.
  const std::vector<Found> found = Run(QStringLiteral("  bar "));
  // Notebooks, sections, notes, perspectives, tags; only word starts, only this section's
  // perspectives.
  EXPECT_EQ(Titles(found), (QStringList{"Home bar", "Foo bar", "Open bar", "bar", "Barrel"}));
  EXPECT_EQ(found[0].type, GoToItemType::Notebook);
  // 16 is the colour number of a notebook without a colour, so the image is 16 + 19 = 35.
  EXPECT_EQ(found[0].image, 16 + kGoToNotebookImageOffset);
  // The section got colour 3 in SetUp, which gives 3 + 36 = 39.
  EXPECT_EQ(found[1].image, 3 + kGoToSectionImageOffset);
  EXPECT_EQ(found[1].link, CreateSectionAppLinkText(work_->GetFileName(), section_.Get(), {}));
  EXPECT_EQ(found[2].image, kGoToListPerspectiveImage);
  // A tag is found by its own name; its link carries the whole lineage.
  EXPECT_EQ(found[4].link,
            CreateTagAppLinkText(work_->GetFileName(), QStringLiteral("bar/Barrel")));
  // Hits by name all rank alike at 0; lower numbers come from the recent list.
  for (const Found& item : found) EXPECT_EQ(item.relevancy, 0);

  EXPECT_EQ(Titles(Run(QStringLiteral("barrel"))), QStringList{"Barrel"});
}

TEST_F(GoToItemFinderTest, NotesComeFromTheTitleIndexOfTheViewsSectionWithTheirParent) {
  const AutoUuid parent = AddNote(work_, section_.Get(), QStringLiteral("Project plans"));
  AddChildNote(work_, parent.Get(), QStringLiteral("Planning day"));
  AddNote(work_, other_.Get(), QStringLiteral("Plane elsewhere"));

  const std::vector<Found> found = Run(QStringLiteral("plan"), {GoToItemType::Note});
  QStringList titles = Titles(found);
  // The order in which the index returns its hits is not part of what is checked, so the titles
  // are sorted before the comparison.
  titles.sort();
  EXPECT_EQ(titles, (QStringList{"Planning day", "Project plans"}));
  for (const Found& item : found) {
    EXPECT_EQ(item.type, GoToItemType::Note);
    // The lineage of a note is the title of its parent, and it is empty for a note at the top of
    // the section.
    EXPECT_EQ(item.lineage, item.title == "Planning day" ? "Project plans" : "");
    EXPECT_GE(item.image, kGoToNoteImageOffset);
  }
}

TEST_F(GoToItemFinderTest, ATextWithoutTermsFindsNoNotesButStillNames) {
  // The note and the section share one name, so the missing note can be due to nothing but the way
  // notes are searched.
  AddNote(work_, section_.Get(), QStringLiteral("- dash"));
  AddSection(work_, QStringLiteral("- dash"));
  const QString text = QStringLiteral("-");
  // States the premise: if "-" ever counted as a valid query, the note could be found and the test
  // would say nothing about texts without terms.
  ASSERT_FALSE(IsValidSearchQuery(*ToCoreString(text)));
  EXPECT_EQ(Titles(Run(text)), QStringList{"- dash"});
  EXPECT_EQ(Run(text)[0].type, GoToItemType::Section);
}

TEST_F(GoToItemFinderTest, AnEmptySetOfKindsStillStartsAndFinishes) {
  GoToItemFinderImpl finder(open_, *work_, section_.Get(), recent_);
  Recorder recorder;
  finder.SetListener(&recorder);
  finder.SetItemTypes({});
  finder.Find(QStringLiteral("bar"));
  EXPECT_EQ(recorder.calls, (QStringList{"started", "finished"}));
  // Without a listener a search must run through quietly; the recorder still holds its two calls
  // from before.
  finder.SetListener(nullptr);
  finder.Find(QStringLiteral("bar"));
  EXPECT_EQ(recorder.calls.size(), 2);
}

TEST_F(GoToItemFinderTest, AnEmptyTextListsTheRecentLinksThatStillPointHere) {
  const AutoUuid kept = AddNote(work_, section_.Get(), QStringLiteral("Kept"));
  const AutoUuid moved = AddNote(work_, other_.Get(), QStringLiteral("Moved away"));
  const AutoUuid perspective = AddPerspective(work_, other_.Get(), QStringLiteral("Elsewhere"));
  const QString file = work_->GetFileName();
  const QString closed = FilePath(QStringLiteral("Closed.knb"));
  // Oldest first: the list puts each new entry on top.
  const QStringList links{
      CreateTagAppLinkText(file, QStringLiteral("a/b")),
      QStringLiteral("not a link"),
      CreateAppLinkText(home_->GetFileName(), kept.Get(), {}, {}),
      CreatePerspectiveAppLinkText(file, other_.Get(), perspective.Get(), {}),
      CreateAppLinkText(closed, *GetNullUuid(), {}, {}),
      CreateAppLinkText(home_->GetFileName(), *GetNullUuid(), {}, {}),
      CreateAppLinkText(file, moved.Get(), {}, {}),
      CreateSectionAppLinkText(file, section_.Get(), {}),
      CreateAppLinkText(file, kept.Get(), {}, {}),
  };
  // After the loop the last link sits at index 0 and the first at index 8.
  for (const QString& link : links) recent_.Add(link);

  const std::vector<Found> found = Run(QStringLiteral("   "));
  EXPECT_EQ(Titles(found), (QStringList{"Kept", "Foo bar", "Home bar", "Closed", "a/b"}));
  // A relevancy is the negated index in the recent list, counted with the dropped entries. Index 2
  // (note moved to the other section), 5 (perspective of the other section), 6 (a note id the home
  // notebook lacks) and 7 (no link) are left out, which explains the gaps. The tag "a/b" was never
  // added to the notebook and is listed from its link alone.
  const std::vector<int> relevancies{0, -1, -3, -4, -8};
  for (size_t i = 0; i < found.size() && i < relevancies.size(); ++i) {
    EXPECT_EQ(found[i].relevancy, relevancies[i]) << i;
    EXPECT_EQ(found[i].link, recent_.GetAt(-relevancies[i]));
  }
  // A closed notebook has no colour.
  EXPECT_EQ(found[3].image, 35);
  EXPECT_EQ(found[4].image, kGoToTagImage);

  // Only the chosen kinds.
  EXPECT_EQ(Titles(Run(QString(), {GoToItemType::Notebook})), (QStringList{"Home bar", "Closed"}));
}

TEST_F(GoToItemFinderTest, ARecentNoteThatWasDeletedIsLeftOut) {
  const AutoUuid gone = AddNote(work_, section_.Get(), QStringLiteral("Gone"));
  {
    // The inner block ends the transaction before the search, so the finder sees the notebook with
    // the note already removed.
    ScopedTransaction transaction(work_);
    KestrinCore::Note* note = Manager(work_).GetNoteRepository()->Find(gone.Get());
    Manager(work_).GetNoteRepository()->Remove(note);
    transaction.Commit();
  }
  // The recent list still holds the link, so it is the lookup of the note that must drop it.
  recent_.Add(CreateAppLinkText(work_->GetFileName(), gone.Get(), {}, {}));
  EXPECT_TRUE(Run(QString()).empty());
}

}  // namespace
}  // namespace Kestrin
