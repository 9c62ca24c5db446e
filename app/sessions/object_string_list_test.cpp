/*
 * Follows a count of living payloads through adding, replacing, deleting and clearing. Each
 * payload raises the count when built and lowers it when destroyed, so a leak or an early release
 * shows as a wrong number.
 */
#include "sessions/object_string_list.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Kestrin {
namespace {

// Counts the payloads alive.
class Counted : public ObjectData {
 public:
  explicit Counted(int& alive) : alive_(alive) { ++alive_; }
  ~Counted() override { --alive_; }

 private:
  int& alive_;
};

TEST(ObjectStringListTest, LinesOwnTheirPayloads) {
  int alive = 0;
  ObjectStringList list;
  list.Add(QStringLiteral("a"), std::make_unique<Counted>(alive));
  list.Add(QStringLiteral("b"));
  EXPECT_EQ(list.Add(QStringLiteral("c"), std::make_unique<Counted>(alive)), 2);
  EXPECT_EQ(alive, 2);
  EXPECT_EQ(list.GetObject(1), nullptr);

  list.SetObject(0, std::make_unique<Counted>(alive));
  // The new payload brings the count to 3 until the old one is freed.
  EXPECT_EQ(alive, 2);
  list.Delete(2);
  EXPECT_EQ(alive, 1);
  EXPECT_THROW(list.Delete(5), std::out_of_range);

  FreeStringsObjects(list);
  EXPECT_EQ(alive, 0);
  // Freeing payloads keeps both remaining lines and their texts.
  EXPECT_EQ(list.GetTexts(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

  list.SetObject(1, std::make_unique<Counted>(alive));
  ClearStringsAndObjects(list);
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
}  // namespace Kestrin
