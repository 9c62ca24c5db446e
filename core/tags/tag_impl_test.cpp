// Tags as objects and the lineage text functions.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/object_deleter.h"
#include "api/tag.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/vector_list.h"
#include "storage/test_support_entities.h"
#include "tags/tag_impl.h"

namespace KestrinCore {
namespace {

using Testing::TakeText;

// Runs the exported split and copies the texts out before the list, which owns the strings, is
// destroyed on return.
std::vector<std::string> Names(const std::string& lineage) {
  DestroyingPtr<DestroyableList<String*>> names(LineageToTagNames(StringImpl(lineage)));
  std::vector<std::string> texts;
  for (int32_t i = 0; i < names->GetCount(); ++i) texts.emplace_back(names->Get(i)->c_str());
  return texts;
}

// Pieces left empty by leading, trailing or doubled separators vanish, as do pieces of white space
// alone.
TEST(TagLineageTest, SplittingTrimsAndDropsEmptyNames) {
  EXPECT_EQ(Names(" a / b "), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Names("/a//b/"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(Names("/").empty());
  EXPECT_TRUE(Names("   ").empty());
  // Only ASCII white space is trimmed.
  EXPECT_EQ(Names("\xC2\xA0x"), (std::vector<std::string>{"\xC2\xA0x"}));

  // A lineage needs two names that survive the split, so "a//b" counts.
  for (const char* lineage : {"a/b", " a / b ", "a//b"}) {
    EXPECT_TRUE(IsTagLineage(StringImpl(lineage))) << lineage;
  }
  // These hold at most one name. "a/" and "/a" do have a separator, but the piece beside it is
  // empty.
  for (const char* text : {"a", "a/", "/a", "/", ""}) {
    EXPECT_FALSE(IsTagLineage(StringImpl(text))) << text;
  }
}

// Each case runs one lineage through both functions: withName is the text after its last name is
// replaced, lastName the name read from it.
TEST(TagLineageTest, NamesAndLineagesAreBuiltFromTheSplitNames) {
  struct Case {
    std::string lineage;
    std::string name;
    std::string withName;
    std::string lastName;
  };
  // Texts with one name or none turn into the new name alone. "a/b/" loses its trailing separator
  // because it is split and joined again. "/" has no name, so reading the last name returns the
  // text unchanged.
  const Case cases[] = {
      {"a/b", "x", "a/x", "b"},  {"a", "x", "x", "a"},         {"", "x", "x", ""},
      {"a/b/", "x", "a/x", "b"}, {"a/b/c", "x", "a/b/x", "c"}, {" c ", "x", "x", "c"},
      {"/", "x", "x", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lineage);
    EXPECT_EQ(TakeText(GetLineageWithName(StringImpl(c.lineage), StringImpl(c.name))), c.withName);
    EXPECT_EQ(TakeText(GetNameFromLineage(StringImpl(c.lineage))), c.lastName);
  }
  EXPECT_EQ(TakeText(GetLineageWithChildName(StringImpl("A/B"), StringImpl("Child"))), "A/B/child");
  // An empty lineage splits into no names, so the child stands alone without a leading separator.
  EXPECT_EQ(TakeText(GetLineageWithChildName(StringImpl(""), StringImpl("Child"))), "child");

  // Joining drops nothing: the empty middle name shows up as two separators in a row.
  VectorList<String*, DestroyReleasePolicy> names;
  for (const char* name : {"a", "", "b"}) names.Add(new StringImpl(name));
  EXPECT_EQ(TakeText(TagNamesToLineage(names)), "a//b");
}

// Covers which names each creator accepts, which defaults it sets and what a copy takes along.
TEST(TagTest, CreationRulesAndCopies) {
  EXPECT_EQ(CreateTag(StringImpl("")), nullptr);
  // Only a truly empty name is refused; white space counts as a name and is stored untrimmed.
  DestroyingPtr<Tag> spaces(CreateTag(StringImpl("  ")));
  ASSERT_NE(spaces, nullptr);
  EXPECT_STREQ(spaces->GetName().c_str(), "  ");
  EXPECT_TRUE(spaces->GetParentId().IsNull());
  EXPECT_EQ(spaces->GetColorCode(), kTagNoColor);
  EXPECT_EQ(spaces->GetEntityType(), EntityType::Tag);

  const PocoUuid parentId;
  // A child tag may have an empty name, and its parent id needs no existing tag behind it.
  DestroyingPtr<Tag> child(CreateChildTag(StringImpl(""), parentId));
  ASSERT_NE(child, nullptr);
  EXPECT_STREQ(child->GetName().c_str(), "");
  EXPECT_EQ(UuidToStdString(child->GetParentId()), UuidToStdString(parentId));

  const PocoUuid id;
  DestroyingPtr<Tag> stored(RecreateTag(id, StringImpl("Ärger"), NullUuid(), 3));
  EXPECT_EQ(UuidToStdString(stored->GetId()), UuidToStdString(id));
  // Lower-casing reaches beyond ASCII, so the umlaut changes too.
  EXPECT_STREQ(stored->GetNormalizedName().c_str(), "ärger");

  // The listener is set on the stored tag alone. Renaming the copy later must leave its count at
  // 0, which shows that copies do not inherit listeners.
  Testing::PropertyChangeCounter listener;
  dynamic_cast<TagImpl&>(*stored).SetPropertyChangedEventListener(&listener);
  DestroyingPtr<Tag> copy(stored->CopyWithParent(parentId));
  EXPECT_NE(UuidToStdString(copy->GetId()), UuidToStdString(id));
  EXPECT_STREQ(copy->GetName().c_str(), "Ärger");
  EXPECT_EQ(copy->GetColorCode(), 3u);
  copy->SetName(StringImpl("other"));
  EXPECT_EQ(listener.calls, 0);
}

// Setting the same name again still notifies, whereas colour and parent notify on a real change
// only.
TEST(TagTest, OnlyTheNameTellsOfUnchangedValues) {
  DestroyingPtr<Tag> tag(CreateTag(StringImpl("Work")));
  auto& impl = dynamic_cast<TagImpl&>(*tag);
  Testing::PropertyChangeCounter listener;
  impl.SetPropertyChangedEventListener(&listener);

  tag->SetName(StringImpl("Work"));
  EXPECT_EQ(listener.calls, 1);
  tag->SetName(StringImpl("HOME"));
  EXPECT_STREQ(tag->GetNormalizedName().c_str(), "home");
  EXPECT_EQ(listener.calls, 2);

  // Both values equal what CreateTag set, no colour and the null parent, so the count stays at 2.
  tag->SetColorCode(kTagNoColor);
  impl.SetParentId(NullUuid());
  EXPECT_EQ(listener.calls, 2);
  // Two real changes add one call each, which takes the count from 2 to 4.
  tag->SetColorCode(4);
  impl.SetParentId(PocoUuid());
  EXPECT_EQ(listener.calls, 4);
}

}  // namespace
}  // namespace KestrinCore
