/*
 * Checks the list copier with a resolver that changes a single attribute id, so a copied list
 * shows which ids were resolved and whether the order was kept. The same lists then go through a
 * copier for tags, which may copy only the empty one.
 */
#include "entity_manager/entity_list_copier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/exceptions.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/vector_list.h"
#include "storage/same_value_entity_resolver.h"

namespace KestrinCore {
namespace {

constexpr const char* kOld = "0a000000-0000-4000-8000-000000000001";
constexpr const char* kNew = "0a000000-0000-4000-8000-0000000000ff";

// Maps one attribute id; every other id answers itself.
class OneAttributeResolver : public SameValueEntityResolver {
 public:
  // The answer is a reference, so the replacement is a member that lives as long as the resolver.
  const Uuid& ResolveAttributeId(const Uuid& id) override {
    return UuidToStdString(id) == kOld ? mapped_ : id;
  }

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
  // The list other, kOld becomes other, kNew: the unmapped id passes through and each keeps its
  // place.
  EXPECT_EQ(Texts(*attributes.CopyEntityList(ids)), (std::vector<std::string>{other, kNew}));
  EXPECT_TRUE(attributes.CopyEntityList(empty)->IsEmpty());

  const EntityListCopier tags(EntityType::Tag, resolver);
  // No id needs resolving here, so the kind does not matter.
  EXPECT_TRUE(tags.CopyEntityList(empty)->IsEmpty());
  EXPECT_THROW(tags.CopyEntityList(ids), NotImplementedException);
}

}  // namespace
}  // namespace KestrinCore
