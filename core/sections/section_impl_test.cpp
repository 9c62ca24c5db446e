#include "sections/section_impl.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "api/section.h"
#include "api/section_group.h"
#include "sections/built_in_sections.h"
#include "sections/section_group_impl.h"

namespace KestrinCore {
namespace {

class CountingListener : public PropertyChangedEventListener {
 public:
  void OnPropertyChanged(Entity*) override { ++calls; }
  int calls = 0;
};

TEST(SectionOptionsTest, ReadsOnlyKeysOfTheirType) {
  struct Case {
    const char* text;
    bool showStateyIcons;
    bool multilineNoteTitles;
    int32_t noteListOrientation;
  };
  const Case cases[] = {
      {"", true, false, 0},
      {"null", true, false, 0},
      {"{}", true, false, 0},
      {"[]", true, false, 0},
      {R"({"ss":false})", false, false, 0},
      {R"({"ss":1,"mt":"yes"})", true, false, 0},
      {R"({"mt":true,"nlo":1})", true, true, 1},
      {R"({"nlo":"1"})", true, false, 0},
      {R"({"nlo":1.9})", true, false, 1},
      {R"({"nlo":-1.9})", true, false, 0xFFFF},
      {R"({"nlo":65537})", true, false, 1},
      {R"({"nlo":-1})", true, false, 0xFFFF},
      {R"({"nlo":65537.5})", true, false, 1},
      {R"({"nlo":1e300})", true, false, 0},
      {R"({"other":true})", true, false, 0},
  };
  for (const Case& c : cases) {
    const SectionOptions options = SectionOptionsFromJson(c.text);
    EXPECT_EQ(options.showStateyIcons, c.showStateyIcons) << c.text;
    EXPECT_EQ(options.multilineNoteTitles, c.multilineNoteTitles) << c.text;
    EXPECT_EQ(options.noteListOrientation, c.noteListOrientation) << c.text;
  }
}

TEST(SectionOptionsTest, MalformedTextRaisesTheJsonErrors) {
  EXPECT_THROW(SectionOptionsFromJson("{"), nlohmann::json::parse_error);
  EXPECT_THROW(SectionOptionsFromJson("{/*c*/}"), nlohmann::json::parse_error);
  for (const char* text : {"\"ss\"", "1", "true", "[1]"}) {
    EXPECT_THROW(SectionOptionsFromJson(text), nlohmann::json::type_error) << text;
  }
}

TEST(SectionOptionsTest, WritesCompactSortedKeys) {
  SectionImpl section(UserRootSectionGroupId(), Origin::User, StringImpl("S"));
  EXPECT_EQ(SectionOptionsToJson(section), R"({"mt":false,"nlo":0,"ss":true})");
  section.SetShowStateyIcons(false);
  section.SetNoteListOrientation(1);
  EXPECT_EQ(SectionOptionsToJson(section), R"({"mt":false,"nlo":1,"ss":false})");
}

TEST(SectionImplTest, SettersReportEffectiveChangesAndMoveUpdatedOnlyForSome) {
  SectionImpl section(PocoUuid(), UserRootSectionGroupId(), Origin::User, StringImpl("S"), 100, 200,
                      3, NullUuid(), NullUuid());
  CountingListener listener;
  section.SetPropertyChangedEventListener(&listener);

  section.SetTitle(StringImpl("S"));
  section.SetColorCode(3);
  section.SetDefaultPerspectiveId(NullUuid());
  section.SetShowStateyIcons(true);
  EXPECT_EQ(listener.calls, 0);
  EXPECT_EQ(section.GetUpdated(), 200);

  section.SetDefaultPerspectiveId(PocoUuid());
  section.SetDefaultNoteTemplateId(PocoUuid());
  section.SetMultilineNoteTitles(true);
  section.SetNoteListOrientation(1);
  EXPECT_EQ(listener.calls, 4);
  EXPECT_EQ(section.GetUpdated(), 200);

  section.SetTitle(StringImpl("s"));  // letter case counts as a change
  EXPECT_EQ(listener.calls, 5);
  EXPECT_GT(section.GetUpdated(), 200);
  EXPECT_EQ(section.GetCreated(), 100);
}

TEST(SectionImplTest, CloneKeepsEverythingButTheIdAndGroup) {
  SectionImpl section(PocoUuid(), UserRootSectionGroupId(), Origin::User, StringImpl("S"), 100, 200,
                      3, PocoUuid(), PocoUuid());
  section.SetMultilineNoteTitles(true);
  section.SetPosition(7);
  std::unique_ptr<Section, void (*)(Section*)> copy(
      section.CloneWithNewId(DeletedItemsSectionGroupId()), [](Section* s) { s->Destroy(); });
  EXPECT_FALSE(SameIds(copy->GetId(), section.GetId()));
  EXPECT_TRUE(SameIds(copy->GetSectionGroupId(), DeletedItemsSectionGroupId()));
  EXPECT_STREQ(copy->GetTitle().c_str(), "S");
  EXPECT_EQ(copy->GetCreated(), 100);
  EXPECT_EQ(copy->GetUpdated(), 200);
  EXPECT_EQ(copy->GetColorCode(), 3);
  EXPECT_TRUE(SameIds(copy->GetDefaultPerspectiveId(), section.GetDefaultPerspectiveId()));
  EXPECT_TRUE(SameIds(copy->GetDefaultNoteTemplateId(), section.GetDefaultNoteTemplateId()));
  EXPECT_TRUE(copy->GetMultilineNoteTitles());
  EXPECT_EQ(static_cast<SectionImpl&>(*copy).TakePendingPosition(), 0u);
}

TEST(BuiltInSectionsTest, SystemIdsAreRecognised) {
  EXPECT_TRUE(IsSystemSection(GetDeletedNotesSectionId()));
  EXPECT_TRUE(IsSystemSection(GetTemplatesSectionId()));
  EXPECT_FALSE(IsSystemSection(NullUuid()));
  EXPECT_FALSE(IsSystemSection(PocoUuid()));
  EXPECT_TRUE(IsSystemSectionGroup(GetUserRootSectionGroupId()));
  EXPECT_TRUE(IsSystemSectionGroup(GetDeletedItemsSectionGroupId()));
  EXPECT_TRUE(IsSystemSectionGroup(GetTemplatesSectionGroupId()));
  EXPECT_FALSE(IsSystemSectionGroup(GetSystemRootSectionGroupId()));
  EXPECT_FALSE(IsSystemSectionGroup(PocoUuid()));

  SectionGroupImpl root(SystemRootSectionGroupId(), PocoUuid(), NullUuid(), Origin::BuiltIn,
                        StringImpl("R"), NullUuid());
  EXPECT_TRUE(root.IsRoot());
  std::unique_ptr<SectionGroup, void (*)(SectionGroup*)> child(
      CreateSectionGroup(root, StringImpl("C")), [](SectionGroup* g) { g->Destroy(); });
  EXPECT_FALSE(child->IsRoot());
  EXPECT_EQ(child->GetOrigin(), Origin::User);
  EXPECT_TRUE(SameIds(child->GetNotebookId(), root.GetNotebookId()));
  EXPECT_TRUE(SameIds(child->GetParentId(), root.GetId()));
}

}  // namespace
}  // namespace KestrinCore
