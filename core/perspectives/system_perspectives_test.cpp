#include "perspectives/system_perspectives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/object_deleter.h"
#include "api/section.h"
#include "api/system_attributes.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "perspectives/order_spec_impl.h"
#include "perspectives/perspective_impl.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

namespace S = SystemAttribute;

TEST(SystemPerspectiveIdsTest, NineFixedIdsAndNoneOutside) {
  EXPECT_EQ(UuidToStdString(GetSystemPerspectiveId(SystemPerspective::Recent)),
            "e003a006-f6f9-43db-aa00-3c52e3a45080");
  EXPECT_EQ(UuidToStdString(GetSystemPerspectiveId(SystemPerspective::Reserved4)),
            "e003a001-aa27-4b97-b2a9-9f1caa081d0f");
  for (int32_t value : {0, 10, -1}) {
    EXPECT_TRUE(GetSystemPerspectiveId(static_cast<SystemPerspective>(value)).IsNull()) << value;
  }
  for (int32_t value = 1; value <= 9; ++value) {
    EXPECT_TRUE(IsSystemPerspective(GetSystemPerspectiveId(static_cast<SystemPerspective>(value))))
        << value;
  }
  EXPECT_FALSE(IsSystemPerspective(NullUuid()));
  EXPECT_FALSE(IsSystemPerspective(PocoUuid()));
}

TEST(SystemPerspectivesTest, SetupAppliesTheBuiltInSettings) {
  const DestroyingPtr<Perspective> attachments(
      CreateAndSetupSystemPerspective(SystemPerspective::Attachments, PerspectiveType::List));
  ASSERT_NE(attachments, nullptr);
  EXPECT_EQ(attachments->GetOrigin(), Origin::BuiltIn);
  EXPECT_EQ(UuidToStdString(attachments->GetSectionId()), UuidToStdString(GetTemplatesSectionId()));
  EXPECT_STREQ(attachments->GetTitle().c_str(), "Attachments");
  EXPECT_EQ(attachments->GetVisibility(), 2);
  EXPECT_EQ(attachments->GetIconIndex(), 9);
  EXPECT_EQ(attachments->GetCriteria().GetMatching(), CriteriaMatching::Any);
  ASSERT_EQ(attachments->GetCriteria().GetCount(), 2u);
  EXPECT_EQ(UuidToStdString(attachments->GetCriteria().GetItem(1).GetAttributeId()),
            UuidToStdString(GetSystemAttributeId(S::ExternalContent)));
  EXPECT_EQ(attachments->GetCriteria().GetItem(1).GetValue().GetValueType(),
            ValueType::ResourceCollection);
  const OrderSpecImpl bySize(GetVirtualAttributeId(VirtualAttribute::Size), ValueType::Number, 1);
  ASSERT_NE(attachments->GetSortSpec(), nullptr);
  EXPECT_TRUE(attachments->GetSortSpec()->Equals(bySize));
  ASSERT_NE(attachments->GetGroupSpec(), nullptr);
  EXPECT_TRUE(attachments->GetGroupSpec()->Equals(bySize));
  EXPECT_TRUE(IsPerspectiveAttributeVisible(attachments.get(), bySize.GetAttributeId()));

  const DestroyingPtr<Perspective> tasks(
      CreateAndSetupSystemPerspective(SystemPerspective::Tasks, PerspectiveType::List));
  ASSERT_EQ(tasks->GetCriteria().GetCount(), 2u);
  EXPECT_EQ(tasks->GetCriteria().GetItem(0).GetCondition(), Condition::Is);
  EXPECT_FALSE(tasks->GetCriteria().GetItem(0).GetValue().IsNull());
  EXPECT_EQ(tasks->GetCriteria().GetMatching(), CriteriaMatching::All);

  const DestroyingPtr<Perspective> tagged(
      CreateAndSetupSystemPerspective(SystemPerspective::Tagged, PerspectiveType::List));
  EXPECT_TRUE(tagged->GetVisibleAttributes().IsEmpty());
  EXPECT_EQ(tagged->GetGroupSpec()->GetValueType(), ValueType::TagCollection);
}

TEST(SystemPerspectivesTest, RevertRestoresTheBuiltInsButKeepsTheUsersColumns) {
  const DestroyingPtr<Perspective> recent(
      CreateAndSetupSystemPerspective(SystemPerspective::Recent, PerspectiveType::List));
  recent->SetTitle(StringImpl("Latest"));
  recent->GetCriteria().Add(*DestroyingPtr<Criterion>(
      CreateTextCriterion(GetSystemAttributeId(S::Title), Condition::Contains, "x")));
  const OrderSpecImpl byTitle(GetSystemAttributeId(S::Title), ValueType::Text, 0);
  recent->SetSortSpec(&byTitle);
  ShowPerspectiveAttribute(recent.get(), GetSystemAttributeId(S::Title));

  RevertSystemPerspective(recent.get());
  EXPECT_STREQ(recent->GetTitle().c_str(), "Recent");
  ASSERT_EQ(recent->GetCriteria().GetCount(), 1u);
  EXPECT_EQ(recent->GetCriteria().GetItem(0).GetCondition(), Condition::Last7Days);
  const OrderSpecImpl byUpdated(GetSystemAttributeId(S::Updated), ValueType::DateTime, 1);
  EXPECT_TRUE(recent->GetSortSpec()->Equals(byUpdated));
  EXPECT_EQ(recent->GetVisibleAttributes().GetCount(), 2);

  // A user perspective under a listed id is not the library's to revert.
  PerspectiveImpl user(GetSystemPerspectiveId(SystemPerspective::Recent), PerspectiveType::List,
                       NullUuid(), Origin::User, StringImpl("Mine"));
  RevertSystemPerspective(&user);
  EXPECT_STREQ(user.GetTitle().c_str(), "Mine");

  // Value 3 has no settings: reverting only clears.
  PerspectiveImpl reserved(GetSystemPerspectiveId(SystemPerspective::Reserved3),
                           PerspectiveType::List, NullUuid(), Origin::BuiltIn, StringImpl("R"));
  reserved.GetCriteria().Add(*DestroyingPtr<Criterion>(
      CreateTextCriterion(GetSystemAttributeId(S::Title), Condition::Contains, "x")));
  reserved.SetSortSpec(&byTitle);
  reserved.SetGroupSpec(&byTitle);
  RevertSystemPerspective(&reserved);
  EXPECT_TRUE(reserved.GetCriteria().IsEmpty());
  EXPECT_EQ(reserved.GetSortSpec(), nullptr);
  EXPECT_EQ(reserved.GetGroupSpec(), nullptr);
  EXPECT_STREQ(reserved.GetTitle().c_str(), "R");
  EXPECT_EQ(reserved.GetVisibility(), 1);
}

}  // namespace
}  // namespace KestrinCore
