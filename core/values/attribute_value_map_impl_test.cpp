/*
 * Checks when a value map tells its listener, what it copies and how one system value moves
 * another. gtest builds a new fixture for each test, so the recorded ids and the clear count start
 * empty. The tests drive the map through its setters and then compare the listener's record with
 * what the map holds.
 */
#include "values/attribute_value_map_impl.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

struct RecordingListener : AttributeValueMapEventListener {
  void OnValueChanged(const Uuid& attributeId) override {
    changed.push_back(UuidToStdString(attributeId));
  }
  void OnValuesCleared() override { ++cleared; }
  std::vector<std::string> changed;
  int cleared = 0;
};

class AttributeValueMapTest : public ::testing::Test {
 protected:
  // Declared before the map, which keeps its address: members are destroyed in reverse order, so
  // the listener outlives the map.
  RecordingListener listener;
  AttributeValueMapImpl map{&listener};
  const PocoUuid attribute{"0a000000-0000-4000-8000-000000000001"};
};

TEST_F(AttributeValueMapTest, ReportsOnlyEffectiveChanges) {
  map.SetValue(TextValueImpl(std::string("a")), attribute);
  // A separate object with equal content: the count stays at 1.
  map.SetValue(TextValueImpl(std::string("a")), attribute);
  EXPECT_EQ(listener.changed.size(), 1u);
  map.SetValue(TextValueImpl(std::string("b")), attribute);
  EXPECT_EQ(listener.changed.size(), 2u);
  map.RemoveValue(attribute);
  // Nothing is left to remove, so the total is 3: two stores and one removal.
  map.RemoveValue(attribute);
  EXPECT_EQ(listener.changed.size(), 3u);
  EXPECT_FALSE(map.HasValue(attribute));
}

TEST_F(AttributeValueMapTest, StoresNullValuesAndCopies) {
  {
    // The source dies with this scope, so the reads below work only on a copy.
    TextValueImpl null;
    map.SetValue(null, attribute);
  }
  ASSERT_TRUE(map.HasValue(attribute));
  EXPECT_TRUE(map.GetValue(attribute)->IsNull());
  EXPECT_EQ(listener.changed.size(), 1u);
  EXPECT_FALSE(map.StoreValueIfChanged(TextValueImpl(), attribute));
  // An empty text differs from a null one, so it replaces the stored value.
  EXPECT_TRUE(map.StoreValueIfChanged(TextValueImpl(std::string()), attribute));
  EXPECT_FALSE(map.GetValue(attribute)->IsNull());
  EXPECT_EQ(listener.changed.size(), 1u);
}

TEST_F(AttributeValueMapTest, CompletedAtCompletesOnce) {
  map.SetSystemValue(NumberValueImpl(40), SystemAttribute::PercentCompleted);
  // Drops the report of the 40, leaving only those of the two dates.
  listener.changed.clear();
  map.SetSystemValue(DateTimeValueImpl(), SystemAttribute::CompletedAt);
  EXPECT_EQ(static_cast<const NumberValue*>(map.GetSystemValue(SystemAttribute::PercentCompleted))
                ->GetValue(),
            40);
  DestroyingPtr<DateTimeValueImpl> date(DateTimeValueImpl::FromSeconds(1000));
  map.SetSystemValue(*date, SystemAttribute::CompletedAt);
  EXPECT_EQ(static_cast<const NumberValue*>(map.GetSystemValue(SystemAttribute::PercentCompleted))
                ->GetValue(),
            100);
  const std::string completedAt =
      UuidToStdString(GetSystemAttributeId(SystemAttribute::CompletedAt));
  // One entry for the null date and one for the real date. The rise from 40 to 100 adds no entry
  // of its own.
  EXPECT_EQ(listener.changed, (std::vector<std::string>{completedAt, completedAt}));
}

TEST_F(AttributeValueMapTest, ClearAlwaysReportsAndEnumeratorYieldsCopies) {
  map.Clear();
  EXPECT_EQ(listener.cleared, 1);
  // Sets, because the map's hash order is unspecified.
  std::set<std::string> stored;
  for (int i = 1; i <= 3; ++i) {
    PocoUuid id;
    map.SetValue(NumberValueImpl(i), id);
    stored.insert(UuidToStdString(id) + "=" + std::to_string(i));
  }
  std::set<std::string> seen;
  DestroyingPtr<Enumerator<AttributeValue*>> items(map.GetEnumerator());
  // The enumerator starts before the first item, so MoveNext must come first.
  EXPECT_EQ(items->GetCurrent(), nullptr);
  while (items->MoveNext()) {
    const AttributeValue* item = items->GetCurrent();
    seen.insert(UuidToStdString(item->GetAttributeId()) + "=" +
                std::to_string(static_cast<int>(
                    static_cast<const NumberValue&>(item->GetValue()).GetValue())));
  }
  EXPECT_EQ(seen, stored);
  map.Clear();
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(listener.cleared, 2);
}

}  // namespace
}  // namespace KestrinCore
