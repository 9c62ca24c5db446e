/*
 * Pins the icon catalogue's data and lookup rules, mostly through the exported readers and in
 * places through the StateyCatalogue singleton, where an exception or the keywords have to be
 * seen. Two helpers turn the library's lists into standard vectors and release what they were
 * handed, so the tests compare plain values. The expected counts, positions and names are those of
 * the built catalogue, so a change to its records has to be matched here. One test needs no
 * catalogue and works on the record classes alone.
 */
#include "attributes/statey_catalogue.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/statey_traits.h"
#include "base/string_impl.h"
#include "base/unicode.h"

namespace KestrinCore {
namespace {

// The list is only borrowed, but the enumerator belongs to the caller and is ended with Destroy.
// MoveNext has to run before the first GetCurrent.
std::vector<int32_t> IndicesOf(const List<StateyTraits*>& list) {
  std::vector<int32_t> indices;
  Enumerator<StateyTraits*>* e = list.GetEnumerator();
  while (e->MoveNext()) indices.push_back(e->GetCurrent()->GetIndex());
  e->Destroy();
  return indices;
}

// The found list belongs to the caller, unlike the shared lists. The names are copied into
// std::string first, because Destroy also ends the records that hold them.
std::vector<std::string> NamesFound(const char* text) {
  StringImpl query(text);
  DestroyableList<StateyTraits*>* found = GetStateyTraitsByKeyword(query);
  std::vector<std::string> names;
  for (int32_t i = 0; i < found->GetCount(); ++i) names.push_back(found->Get(i)->GetName().c_str());
  found->Destroy();
  return names;
}

TEST(StateyCatalogueTest, AllIconsInTheCatalogueOrder) {
  const List<StateyTraits*>& all = *GetAllStateyTraits();
  // A second call must return the same list object, not a new one for each call.
  EXPECT_EQ(GetAllStateyTraits(), &all);
  const std::vector<int32_t> indices = IndicesOf(all);
  ASSERT_EQ(indices.size(), 436u);
  // The set drops duplicates, so an unchanged size shows that no index occurs twice.
  EXPECT_EQ(std::set<int32_t>(indices.begin(), indices.end()).size(), 436u);
  EXPECT_EQ(indices.front(), 0);
  EXPECT_EQ(indices.back(), 435);
  // The order is not purely numeric: 363 stands between 390 and 391. The assertion keeps layers -
  // 1 from stepping before the first element.
  const auto layers = std::find(indices.begin(), indices.end(), 391);
  ASSERT_NE(layers, indices.begin());
  EXPECT_EQ(*(layers - 1), 363);
  EXPECT_EQ(*(layers - 2), 390);
  int emptyNames = 0;
  for (int32_t i = 0; i < all.GetCount(); ++i) {
    StateyTraits* icon = const_cast<List<StateyTraits*>&>(all).Get(i);
    if (icon->GetName().IsEmpty()) ++emptyNames;
  }
  EXPECT_EQ(emptyNames, 8);
}

TEST(StateyCatalogueTest, IconByIndexAndItsPlace) {
  struct Case {
    int32_t index;
    const char* name;
    int32_t expectedIndex;
    int32_t category;
    int32_t position;
  };
  // Index 181 is in two categories and reports the first, 3. Indices 67 and 74 have records but no
  // category, so their place is {0, 0}. Indices 436 and -1 lie just outside the range and give the
  // fallback, whose own index is 0.
  const Case cases[] = {
      {0, "None", 0, 1, 0},         {7, "Red Flag", 7, 1, 3},
      {14, "Very Happy", 14, 7, 0}, {16, "Indifferent", 16, 7, 2},
      {181, "Ticket", 181, 3, 21},  {67, "Internet Explorer", 67, 0, 0},
      {74, "Quillmark", 74, 0, 0},  {65, "Presentaton", 65, 8, 2},
      {363, "Inbox", 363, 1, 18},   {435, "Artificial Intelligence", 435, 8, 32},
      {436, "Unknown", 0, 0, 0},    {-1, "Unknown", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const StateyTraits* icon = GetStateyTraitsFor(c.index);
    ASSERT_NE(icon, nullptr);
    EXPECT_STREQ(icon->GetName().c_str(), c.name) << c.index;
    EXPECT_EQ(icon->GetIndex(), c.expectedIndex) << c.index;
    EXPECT_EQ(GetStateyCategoryFor(c.index), c.category) << c.index;
    EXPECT_EQ(GetStateyIndexInCategoryFor(c.index), c.position) << c.index;
  }
  // The fallback and the record "None" both have index 0, so their addresses are what tells them
  // apart.
  EXPECT_NE(GetStateyTraitsFor(436), GetStateyTraitsFor(0));
}

TEST(StateyCatalogueTest, Categories) {
  struct Case {
    int32_t id;
    const char* name;
    int32_t count;
  };
  const Case cases[] = {
      {0, "Unknown", 0},          {1, "General", 65},    {2, "Nature & Food", 53},
      {3, "Travel & Places", 38}, {4, "Activities", 40}, {5, "Objects", 77},
      {6, "Symbols", 87},         {7, "Emotion", 22},    {8, "Apps", 33},
  };
  // Sums the expected counts that the loop also compares with the real lists: 65 + 53 + 38 + 40 +
  // 77 + 87 + 22 + 33 = 415.
  int32_t members = 0;
  for (const Case& c : cases) {
    const StateyCategoryTraits* category = GetStateyCategoryTraitsFor(c.id);
    EXPECT_STREQ(category->GetName().c_str(), c.name);
    EXPECT_EQ(category->GetIndex(), c.id);
    EXPECT_EQ(GetStateyTraitsCountByCategory(c.id), c.count);
    const List<StateyTraits*>* list = GetStateyTraitsByCategory(c.id);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), c.count);
    members += c.count;
  }
  EXPECT_EQ(members, 436 - 22 + 1);  // 22 icons in no category, 181 in two
  EXPECT_EQ(IndicesOf(*GetStateyTraitsByCategory(7)).front(), 14);
  // Unknown ids above and below the range give the fallback category, whereas the member list for
  // such an id is null.
  EXPECT_EQ(GetStateyCategoryTraitsFor(9)->GetIndex(), 0);
  EXPECT_STREQ(GetStateyCategoryTraitsFor(-3)->GetName().c_str(), "Unknown");

  EXPECT_EQ(GetStateyTraitsByCategory(9), nullptr);
  EXPECT_EQ(GetStateyTraitsCountByCategory(9), 0);
  // Goes past the exported reader, which would turn the exception into null, to check its type and
  // text.
  try {
    StateyCatalogue::Instance().ByCategory(9);
    FAIL() << "no error for category 9";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "invalid map<K, T> key");
  }
}

TEST(StateyCatalogueTest, KeywordSearchMatchesTheStartOfAWord) {
  const std::vector<std::string> flag = NamesFound("flag");
  EXPECT_NE(std::find(flag.begin(), flag.end(), "Red Flag"), flag.end());
  EXPECT_EQ(NamesFound("FLAG"), flag);
  // "lag" is part of "flag" but starts no word, so a plain substring search would fail here.
  EXPECT_TRUE(NamesFound("lag").empty());
  // Icon 181 is a member of two categories and is found once in each.
  EXPECT_EQ(NamesFound("ticket"), (std::vector<std::string>{"Ticket", "Ticket"}));
  // Category by category, members in the picker's order: General lists "Time" before "Reminder".
  EXPECT_EQ(NamesFound("clock"), (std::vector<std::string>{"Time", "Reminder"}));
  EXPECT_EQ(NamesFound("stop sign"), (std::vector<std::string>{"Stop"}));
  EXPECT_TRUE(NamesFound("firefox").empty());  // in no category

  const std::vector<std::string> smil = NamesFound("smil");
  EXPECT_EQ(smil.size(), 19u);
  EXPECT_NE(std::find(smil.begin(), smil.end(), "Very Happy"), smil.end());
  // The empty text gives all 415 memberships: icon 181 counts twice and the 22 icons without a
  // category are absent.
  EXPECT_EQ(NamesFound("").size(), 415u);

  // The found records are copies that the list owns.
  StringImpl query("dollar");
  DestroyableList<StateyTraits*>* found = GetStateyTraitsByKeyword(query);
  ASSERT_EQ(found->GetCount(), 1);
  // A different address shows that the result is not the catalogue's own record. After Destroy,
  // the catalogue's record must still have its name.
  EXPECT_NE(found->Get(0), GetStateyTraitsFor(4));
  found->Destroy();
  EXPECT_STREQ(GetStateyTraitsFor(4)->GetName().c_str(), "Dollar");
}

// The original is ended before the copy is read, so a shared name object would be gone by then.
// The copy lives on the stack and is not passed to Destroy.
TEST(StateyTraitsTest, ACopyOwnsItsName) {
  auto* original = new StateyTraitsImpl(5, "Idea", {"light bulb"});
  StateyTraitsImpl copy(*original);
  EXPECT_NE(&copy.GetName(), &original->GetName());
  original->Destroy();
  EXPECT_STREQ(copy.GetName().c_str(), "Idea");
  EXPECT_EQ(copy.GetIndex(), 5);
  EXPECT_EQ(copy.GetKeywords(), (std::vector<std::string>{"light bulb"}));

  auto* category = new StateyCategoryTraitsImpl(2, StringImpl("Nature & Food"));
  StateyCategoryTraitsImpl categoryCopy(*category);
  category->Destroy();
  EXPECT_STREQ(categoryCopy.GetName().c_str(), "Nature & Food");
}

TEST(StateyCatalogueTest, KeywordsAreLowerCaseWordsThatFindTheirIcons) {
  for (int32_t index = 0; index < 436; ++index) {
    const StateyTraitsImpl& icon = StateyCatalogue::Instance().TraitsFor(index);
    for (const std::string& keyword : icon.GetKeywords()) {
      EXPECT_FALSE(keyword.empty()) << index;
      // A keyword counts as lower case when ToLowerCase leaves it unchanged.
      EXPECT_EQ(keyword, ToLowerCase(keyword)) << index;
    }
  }
  struct Case {
    const char* text;
    const char* name;
  };
  // Apart from "win", which already starts the name "Windows", these texts do not occur in the
  // names and have to be found through the keywords.
  const Case cases[] = {{"nobody", "Number 0"},
                        {"zero", "Number 0"},
                        {"win", "Windows"},
                        {"cpu", "x64"},
                        {"biohack", "Artificial Intelligence"},
                        {"light bulb", "Idea"}};
  for (const Case& c : cases) {
    const std::vector<std::string> found = NamesFound(c.text);
    EXPECT_NE(std::find(found.begin(), found.end(), c.name), found.end()) << c.text;
  }
  for (int32_t bare : {0, 6, 13, 228, 235, 239}) {
    EXPECT_TRUE(StateyCatalogue::Instance().TraitsFor(bare).GetKeywords().empty()) << bare;
  }
}

}  // namespace
}  // namespace KestrinCore
