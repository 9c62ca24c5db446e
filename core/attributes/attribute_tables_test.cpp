#include "attributes/attribute_tables.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/attribute_type_traits.h"
#include "api/system_attributes.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

TEST(SystemAttributesTest, IdsByIndex) {
  struct Case {
    int32_t index;
    const char* id;
  };
  const Case systemCases[] = {
      {0, "e001a015-f191-4e6d-9c6b-0979703c1acc"},  {15, "e001a018-71cf-45ab-9056-8829d18a27cb"},
      {28, "e001a001-22a6-4ebd-abf4-08892c479f58"}, {30, "e001a006-a98a-4a50-af72-412f0cbf896e"},
      {31, "00000000-0000-0000-0000-000000000000"}, {-1, "00000000-0000-0000-0000-000000000000"},
  };
  for (const Case& c : systemCases) {
    EXPECT_EQ(UuidToStdString(GetSystemAttributeId(c.index)), c.id) << c.index;
  }
  EXPECT_EQ(UuidToStdString(GetVirtualAttributeId(VirtualAttribute::TreePosition)),
            "e001b009-1d73-4e49-80f7-59b7a9db6aa7");
  EXPECT_TRUE(GetVirtualAttributeId(13).IsNull());
  EXPECT_EQ(&GetSystemAttributeId(5), &GetSystemAttributeId(5));

  // Every id is distinct, of its family, and recognised as such.
  std::set<std::string> seen;
  for (int32_t i = 0; i < SystemAttribute::kCount; ++i) {
    const std::string id = UuidToStdString(GetSystemAttributeId(i));
    EXPECT_EQ(id.substr(0, 6), "e001a0");
    EXPECT_TRUE(IsSystemAttributeId(GetSystemAttributeId(i)));
    EXPECT_FALSE(IsVirtualAttributeId(GetSystemAttributeId(i)));
    seen.insert(id);
  }
  for (int32_t i = 0; i < VirtualAttribute::kCount; ++i) {
    const std::string id = UuidToStdString(GetVirtualAttributeId(i));
    EXPECT_EQ(id.substr(0, 6), "e001b0");
    EXPECT_TRUE(IsVirtualAttributeId(GetVirtualAttributeId(i)));
    EXPECT_FALSE(IsSystemAttributeId(GetVirtualAttributeId(i)));
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 44u);
  const PocoUuid copy("e001a001-22a6-4ebd-abf4-08892c479f58");  // equal contents suffice
  EXPECT_TRUE(IsSystemAttributeId(copy));
  EXPECT_FALSE(IsSystemAttributeId(NullUuid()));

  EXPECT_STREQ(SystemAttributes()[SystemAttribute::Title].title, "Title");
  EXPECT_EQ(SystemAttributes()[SystemAttribute::NoteBackground].type, AttributeType::ColorCode);
  EXPECT_STREQ(VirtualAttributes()[VirtualAttribute::ParentTitle].title, "Parent Title");
}

TEST(AttributeTablesTest, FormAndRuleIdsAndCategories) {
  EXPECT_EQ(UuidToStdString(GetSystemFormId(0)), "e006a001-bc88-40eb-911c-37915c292675");
  EXPECT_EQ(UuidToStdString(GetSystemFormId(1)), "e006a002-37b5-4543-92e1-daa5339ad50e");
  EXPECT_TRUE(GetSystemFormId(2).IsNull());
  EXPECT_EQ(UuidToStdString(GetSystemFormattingRuleId(6)), "e007a007-5389-4357-895f-d73dba3bd5da");
  EXPECT_TRUE(GetSystemFormattingRuleId(7).IsNull());
  EXPECT_TRUE(GetSystemFormattingRuleId(-1).IsNull());

  const char* names[] = {"Document", "Common", "Imported", "Task", "Template"};
  for (int32_t code = 0; code < 5; ++code) {
    EXPECT_STREQ(GetCategoryString(static_cast<AttributeCategory>(code)).c_str(), names[code]);
  }
  EXPECT_TRUE(GetCategoryString(static_cast<AttributeCategory>(5)).IsEmpty());
  EXPECT_TRUE(GetCategoryString(static_cast<AttributeCategory>(-1)).IsEmpty());
  EXPECT_TRUE(IsTemplateCategory(StringImpl("Template")));
  EXPECT_FALSE(IsTemplateCategory(StringImpl("template")));
  EXPECT_FALSE(IsTemplateCategory(StringImpl("Task")));
}

TEST(AttributeTypeTraitsTest, KindsInNameOrderWithTwelveUserCreatable) {
  const List<AttributeTypeTraits*>* all = GetAllAttributeTypeTraits();
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all, GetAllAttributeTypeTraits());
  ASSERT_EQ(all->GetCount(), 24);
  std::vector<std::string> names;
  std::vector<std::string> creatable;
  std::set<AttributeType> types;
  Enumerator<AttributeTypeTraits*>* e = all->GetEnumerator();
  while (e->MoveNext()) {
    const AttributeTypeTraits* traits = e->GetCurrent();
    names.push_back(traits->GetName().c_str());
    if (traits->IsUserCreatable()) creatable.push_back(traits->GetName().c_str());
    types.insert(traits->GetType());
    // The list holds copies, not the lookup's records.
    EXPECT_NE(traits, GetAttributeTypeTraitsFor(traits->GetType()));
  }
  e->Destroy();
  EXPECT_EQ(types.size(), 24u);
  EXPECT_EQ(names.front(), "Attachment");
  EXPECT_EQ(names.back(), "Uuid");
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(creatable, (std::vector<std::string>{"Checkbox", "Currency", "Date/time", "Duration",
                                                 "Email", "Multi-Select List", "Number", "Phone",
                                                 "Rating", "Single-Select List", "Text", "URL"}));
}

TEST(AttributeTypeTraitsTest, LookupByCodeFallsBackToUnknown) {
  struct Case {
    int32_t code;
    const char* name;
    int32_t type;
    bool userCreatable;
  };
  const Case cases[] = {
      {23, "Color Code", 23, false}, {13, "Text", 13, true},     {0, "Attachment", 0, false},
      {19, "Duration", 19, true},    {24, "Unknown", 13, false}, {-1, "Unknown", 13, false},
  };
  for (const Case& c : cases) {
    const AttributeTypeTraits* traits =
        GetAttributeTypeTraitsFor(static_cast<AttributeType>(c.code));
    ASSERT_NE(traits, nullptr);
    EXPECT_STREQ(traits->GetName().c_str(), c.name) << c.code;
    EXPECT_EQ(static_cast<int32_t>(traits->GetType()), c.type) << c.code;
    EXPECT_EQ(traits->IsUserCreatable(), c.userCreatable) << c.code;
  }
  EXPECT_FALSE(IsDebugVersion());
}

}  // namespace
}  // namespace KestrinCore
