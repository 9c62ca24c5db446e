/*
 * Pins down the command identifier table: its size, the order and size of its families, the shape
 * of each identifier, and exact matching in lookups.
 */
#include "base/command_ids.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace Kestrin {
namespace {

TEST(CommandIdsTest, TheTableHoldsTwelveFamiliesInOrderWithoutDuplicates) {
  const std::vector<std::string>& table = GetCommandIdentifiers();
  EXPECT_EQ(table.size(), 352u);
  EXPECT_EQ(std::set<std::string>(table.begin(), table.end()).size(), table.size());

  // Families in table order, each family's identifiers together.
  std::vector<std::pair<std::string, int>> families;
  // A new entry starts whenever the family differs from the previous one, so a family split into
  // two runs is listed twice and fails the comparison below.
  for (const std::string& id : table) {
    const size_t dot = id.find('.');
    ASSERT_NE(dot, std::string::npos) << id;
    // One dot only, and no space after it: "View.Sort" passes, "View.Sort.Up" does not.
    EXPECT_EQ(id.find_first_of(". ", dot + 1), std::string::npos) << id;
    const std::string family = id.substr(0, dot);
    if (families.empty() || families.back().first != family) families.push_back({family, 0});
    ++families.back().second;
  }
  // The counts add up to the 352 checked above, so adding an identifier means changing both.
  const std::vector<std::pair<std::string, int>> expected = {
      {"Application", 38}, {"Window", 46},     {"View", 162},  {"Note", 4},
      {"Common", 7},       {"Formatting", 24}, {"Insert", 11}, {"Link", 8},
      {"Table", 18},       {"Web", 4},         {"Misc", 15},   {"Pseudo", 15}};
  EXPECT_EQ(families, expected);

  EXPECT_EQ(table.front(), CommandIds::Application::About);
  EXPECT_EQ(table.back(), CommandIds::Pseudo::SendToApp);
  EXPECT_EQ(CommandIds::Pseudo::DimissReminder, "Pseudo.DimissReminder");
  EXPECT_EQ(CommandIds::View::QuickInternal, "View.QuickInternal");
}

TEST(CommandIdsTest, IdentifiersCompareExactly) {
  EXPECT_TRUE(IsCommandIdentifier("View.InsertNote"));
  // Wrong case, a trailing space, a bare family and empty text must each miss.
  for (const char* text : {"view.insertnote", "View.Insertnote", "View.InsertNote ", "View", ""})
    EXPECT_FALSE(IsCommandIdentifier(text)) << text;
}

}  // namespace
}  // namespace Kestrin
