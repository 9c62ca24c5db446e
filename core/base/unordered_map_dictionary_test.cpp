#include "base/unordered_map_dictionary.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <Poco/Exception.h>
#include <gtest/gtest.h>

namespace KestrinCore {
namespace {

TEST(UnorderedMapDictionaryTest, AddKeepsTheFirstValueAndMissingKeysAreNoError) {
  int x = 1, y = 2;
  std::unique_ptr<Dictionary<std::string, int*>> dictionary(
      new UnorderedMapDictionary<std::string, int*>());
  EXPECT_TRUE(dictionary->IsEmpty());
  dictionary->Add("k", &x);
  dictionary->Add("k", &y);
  EXPECT_EQ(dictionary->GetCount(), 1);
  int* found = nullptr;
  ASSERT_TRUE(dictionary->TryGetValue("k", found));
  EXPECT_EQ(found, &x);

  int* untouched = &y;
  EXPECT_FALSE(dictionary->TryGetValue("absent", untouched));
  EXPECT_EQ(untouched, &y);
  EXPECT_FALSE(dictionary->ContainsKey("absent"));
  dictionary->Remove("absent");
  EXPECT_EQ(dictionary->GetCount(), 1);

  dictionary->Remove("k");
  dictionary->Add("k", &y);  // replacing takes Remove and Add
  ASSERT_TRUE(dictionary->TryGetValue("k", found));
  EXPECT_EQ(found, &y);
  dictionary->Clear();
  EXPECT_TRUE(dictionary->IsEmpty());
  EXPECT_FALSE(dictionary->ContainsKey("k"));
}

TEST(UnorderedMapDictionaryTest, EnumeratorsYieldEveryPairOnce) {
  UnorderedMapDictionary<unsigned, int> dictionary;
  {
    Enumerator<int>* values = dictionary.GetEnumerator();
    EXPECT_FALSE(values->MoveNext());
    values->Destroy();
  }
  dictionary.Add(1, 10);
  dictionary.Add(2, 20);
  dictionary.Add(3, 30);

  Enumerator<int>* values = dictionary.GetEnumerator();
  EXPECT_THROW(values->GetCurrent(), Poco::NullValueException);
  std::vector<int> seen;
  while (values->MoveNext()) seen.push_back(values->GetCurrent());
  EXPECT_FALSE(values->MoveNext());
  values->Destroy();
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));

  Enumerator<std::pair<unsigned, int>>* pairs = dictionary.GetKeyValueEnumerator();
  EXPECT_THROW(pairs->GetCurrent(), Poco::NullValueException);
  std::vector<std::pair<unsigned, int>> seenPairs;
  while (pairs->MoveNext()) seenPairs.push_back(pairs->GetCurrent());
  pairs->Destroy();
  std::sort(seenPairs.begin(), seenPairs.end());
  EXPECT_EQ(seenPairs, (std::vector<std::pair<unsigned, int>>{{1, 10}, {2, 20}, {3, 30}}));
}

TEST(UnorderedMapDictionaryTest, SharedValuesAreReleasedWithTheMap) {
  auto shared = std::make_shared<int>(5);
  {
    UnorderedMapDictionary<std::string, std::shared_ptr<int>> dictionary;
    dictionary.Add("a", shared);
    dictionary.Add("a", shared);
    EXPECT_EQ(shared.use_count(), 2);
  }
  EXPECT_EQ(shared.use_count(), 1);
}

}  // namespace
}  // namespace KestrinCore
