#include "entity_manager/entity_list_copier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/entity_resolver.h"
#include "api/exceptions.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/vector_list.h"

namespace KestrinCore {
namespace {

constexpr const char* kOld = "0a000000-0000-4000-8000-000000000001";
constexpr const char* kNew = "0a000000-0000-4000-8000-0000000000ff";

// Maps one attribute id; every other id answers itself.
class OneAttributeResolver : public EntityResolver {
 public:
  const Uuid& ResolveAttributeId(const Uuid& id) override {
    return UuidToStdString(id) == kOld ? mapped_ : id;
  }
  const Uuid& ResolveCloneGroupId(const Uuid& id) override { return id; }
  const Uuid& ResolveFormId(const Uuid& id) override { return id; }
  const Uuid& ResolveFormattingRuleId(const Uuid& id) override { return id; }
  const Uuid& ResolveNoteId(const Uuid& id) override { return id; }
  const Uuid& ResolvePerspectiveId(const Uuid& id) override { return id; }
  const Uuid& ResolveResourceId(const Uuid& id) override { return id; }
  const Uuid& ResolveSectionGroupId(const Uuid& id) override { return id; }
  const Uuid& ResolveSectionId(const Uuid& id) override { return id; }
  const Uuid& ResolveTagId(const Uuid& id) override { return id; }

 private:
  PocoUuid mapped_{kNew};
};

std::vector<std::string> Texts(const List<Uuid*>& ids) {
  std::vector<std::string> texts;
  DestroyingPtr<Enumerator<Uuid*>> each(ids.GetEnumerator());
  while (each->MoveNext()) texts.push_back(UuidToStdString(*each->GetCurrent()));
  return texts;
}

TEST(EntityListCopierTest, CopiesAttributeListsInOrderAndRefusesOtherKinds) {
  OneAttributeResolver resolver;
  const std::string other = UuidToStdString(PocoUuid());
  VectorList<Uuid*, DestroyReleasePolicy> ids;
  ids.Add(new PocoUuid(other));
  ids.Add(new PocoUuid(kOld));
  VectorList<Uuid*, DestroyReleasePolicy> empty;

  const EntityListCopier attributes(EntityType::Attribute, resolver);
  EXPECT_EQ(Texts(*attributes.CopyEntityList(ids)), (std::vector<std::string>{other, kNew}));
  EXPECT_TRUE(attributes.CopyEntityList(empty)->IsEmpty());

  const EntityListCopier tags(EntityType::Tag, resolver);
  EXPECT_TRUE(tags.CopyEntityList(empty)->IsEmpty());
  EXPECT_THROW(tags.CopyEntityList(ids), NotImplementedException);
}

}  // namespace
}  // namespace KestrinCore
