/*
 * Pins the vocabularies of the search fields: their sizes, their spelling and the links between
 * them. The counts are exact on purpose, so adding or removing an entry means changing the numbers
 * here as well.
 */
#include "search/search_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "api/system_attributes.h"
#include "base/poco_uuid.h"
#include "base/unicode.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

TEST(SearchFieldsTest, AliasesReachTheColumnSetsAndKeepTheirCase) {
  EXPECT_EQ(FieldAliases().size(), 10u);
  EXPECT_EQ(ColumnSets().size(), 5u);
  // Follows both steps of a lookup, from "attributes" to "value" and on to its column filter.
  EXPECT_EQ(ColumnSets().at(FieldAliases().at("attributes")),
            "{title tags template comment url filename filetype custom}");
  EXPECT_EQ(FieldAliases().at("tag"), "tags");
  // The first two differ from keys or columns only in case; the last two are columns already and
  // need no replacement.
  for (const char* field : {"Body", "TAGS", "title", "tags"}) {
    EXPECT_EQ(FieldAliases().count(field), 0u) << field;
    EXPECT_EQ(ColumnSets().count(field), 0u) << field;
  }
}

TEST(SearchFieldsTest, HasWordsGiveTheThirtySixTokens) {
  EXPECT_EQ(HasTokens().size(), 49u);
  std::set<std::string> tokens;
  for (const auto& [word, token] : HasTokens()) {
    EXPECT_EQ(word, ToLowerCase(word));
    EXPECT_EQ(std::string(token).size(), 3u) << word;
    tokens.insert(token);
  }
  // 49 words minus 13 synonyms leave 36 tokens. The system attributes account for 15 and the
  // user-made types for 13; the other 8, such as "img" and "lnk", stand in neither table.
  EXPECT_EQ(tokens.size(), 36u);
  EXPECT_EQ(HasTokens().at("pictures"), "img");
  EXPECT_EQ(HasTokens().at("undone"), "uto");
  // Every token that the index writes for a value can be searched for.
  for (const auto& [index, token] : SystemAttributeHasTokens()) EXPECT_EQ(tokens.count(token), 1u);
  for (const auto& [type, token] : AttributeTypeHasTokens()) EXPECT_EQ(tokens.count(token), 1u);
  EXPECT_EQ(SystemAttributeHasTokens().size(), 15u);
  EXPECT_EQ(AttributeTypeHasTokens().size(), 13u);
  // Position 8 checks the order as well as the content: eight entries precede the note's text.
  EXPECT_EQ(SystemAttributeHasTokens()[8].first, SystemAttribute::NoteContent);
  EXPECT_STREQ(SystemAttributeHasTokens()[8].second, "tex");
}

TEST(SearchFieldsTest, DateFieldsNameTheirSystemAttributes) {
  struct Case {
    const char* field;
    int32_t index;
    const char* alias;
  };
  const Case cases[] = {
      {"completed", SystemAttribute::CompletedAt, "sa_completed"},
      {"created", SystemAttribute::Created, "sa_created"},
      {"due", SystemAttribute::DueDate, "sa_due"},
      {"duedate", SystemAttribute::DueDate, "sa_due"},
      {"reminder", SystemAttribute::ReminderAt, "sa_reminder"},
      {"started", SystemAttribute::StartedAt, "sa_started"},
      {"updated", SystemAttribute::Updated, "sa_updated"},
  };
  const auto& known = GetKnownSearchAttributes();
  // With equal sizes and every listed field found below, the map can hold no further field.
  EXPECT_EQ(known.size(), std::size(cases));
  for (const Case& c : cases) {
    const SearchAttribute& attribute = known.at(c.field);
    EXPECT_EQ(UuidToStdString(attribute.AttributeId),
              UuidToStdString(GetSystemAttributeId(c.index)))
        << c.field;
    EXPECT_EQ(attribute.TableAlias, c.alias);
  }
  // Compares addresses, not values: both names must refer to the one id object.
  EXPECT_EQ(&known.at("due").AttributeId, &known.at("duedate").AttributeId);
  EXPECT_EQ(known.count("Due"), 0u);
}

}  // namespace
}  // namespace KestrinCore
