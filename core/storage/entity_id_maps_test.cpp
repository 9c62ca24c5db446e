/*
 * Covers the id tables and the classes built on them: resolvers that translate ids through the
 * maps or hand them back unchanged, and a resource service that records a mapping for each copy.
 * Most checks compare ids by value, but some compare addresses to prove that the very object
 * passed in was returned. The resolver tests share a table that pairs each tested kind with the
 * method that should read it.
 */
#include "storage/entity_id_maps.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "api/exceptions.h"
#include "api/object_deleter.h"
#include "api/resource.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "base/string_impl.h"
#include "storage/mapped_entity_resolver.h"
#include "storage/same_value_entity_resolver.h"

namespace KestrinCore {
namespace {

// Compares values, so a stored clone counts as the same id as its source.
bool Same(const Uuid& a, const Uuid& b) { return PocoValueOf(a) == PocoValueOf(b); }

const PocoUuid kOld("01d00000-0000-4000-8000-000000000001");
const PocoUuid kNew("0e000000-0000-4000-8000-000000000001");
const PocoUuid kOther("0e000000-0000-4000-8000-000000000002");

TEST(EntityIdMapsTest, TheFirstMappingWinsAndMissingIdsAnswerTheNullId) {
  EntityIdMaps maps;
  EXPECT_TRUE(maps.MapId(IdMapKind::Tag, kOld).IsNull());
  maps.AddIdMapping(IdMapKind::Tag, kOld, kNew);
  // The old id is already mapped, so this call must change nothing.
  maps.AddIdMapping(IdMapKind::Tag, kOld, kOther);
  EXPECT_TRUE(Same(maps.MapId(IdMapKind::Tag, kOld), kNew));
  // Kinds are separate tables.
  EXPECT_TRUE(maps.MapId(IdMapKind::Note, kOld).IsNull());
}

TEST(EntityIdMapsTest, EachOldCloneGroupGetsOneNewGroupForTheRun) {
  EntityIdMaps maps;
  // A copy rather than a reference, so that later answers are compared with the value first given
  // out.
  const PocoUuid first(maps.MapCloneGroupId(kOld));
  EXPECT_FALSE(first.IsNull());
  EXPECT_FALSE(first.Equals(kOld));
  EXPECT_TRUE(Same(maps.MapCloneGroupId(kOld), first));
  EXPECT_FALSE(Same(maps.MapCloneGroupId(kOther), first));
  EXPECT_TRUE(Same(maps.MapId(IdMapKind::CloneGroup, kOld), first));
}

TEST(EntityIdMapsTest, MappedNotesAreCountedOncePerOldId) {
  EntityIdMaps maps;
  EXPECT_EQ(maps.GetMappedNoteCount(), 0);
  maps.AddIdMapping(IdMapKind::Note, kOld, kNew);
  maps.AddIdMapping(IdMapKind::Note, kOld, kNew);
  // Here kNew serves as an old id. It gets an entry of its own, although it is also the target of
  // another mapping.
  maps.AddIdMapping(IdMapKind::Note, kNew, kOther);
  maps.AddIdMapping(IdMapKind::Tag, kOther, kOld);
  // Two distinct old ids, kOld and kNew, were mapped as notes; the repeated call and the Tag
  // mapping don't count.
  EXPECT_EQ(maps.GetMappedNoteCount(), 2);
  std::set<std::string> ids;
  DestroyingPtr<Enumerator<const Uuid*>> each(maps.GetMappedNoteIds());
  while (each->MoveNext()) ids.insert(UuidToStdString(*each->GetCurrent()));
  // Collected in a set because the enumerator promises no order.
  EXPECT_EQ(ids, (std::set<std::string>{kNew.ToStdString(), kOther.ToStdString()}));
}

using Resolve = const Uuid& (EntityResolver::*)(const Uuid&);

struct KindCase {
  IdMapKind kind;
  Resolve resolve;
};
// CloneGroup is left out because resolvers treat it differently; it has a test of its own below.
const KindCase kKinds[] = {
    {IdMapKind::Attribute, &EntityResolver::ResolveAttributeId},
    {IdMapKind::Form, &EntityResolver::ResolveFormId},
    {IdMapKind::FormattingRule, &EntityResolver::ResolveFormattingRuleId},
    {IdMapKind::Note, &EntityResolver::ResolveNoteId},
    {IdMapKind::Perspective, &EntityResolver::ResolvePerspectiveId},
    {IdMapKind::Resource, &EntityResolver::ResolveResourceId},
    {IdMapKind::SectionGroup, &EntityResolver::ResolveSectionGroupId},
    {IdMapKind::Section, &EntityResolver::ResolveSectionId},
    {IdMapKind::Tag, &EntityResolver::ResolveTagId},
};

TEST(MappedEntityResolverTest, PassThroughDecidesWhatAnUnmappedIdAnswers) {
  for (const KindCase& c : kKinds) {
    // Fresh maps with a single mapped kind: a resolver that read another kind's table would not
    // find kOld.
    EntityIdMaps maps;
    maps.AddIdMapping(c.kind, kOld, kNew);
    MappedEntityResolver passing(&maps, MappedEntityResolver::kPassThrough);
    MappedEntityResolver strict(&maps, 0);
    EntityResolver& p = passing;
    EntityResolver& s = strict;
    EXPECT_TRUE(Same((p.*c.resolve)(kOld), kNew));
    EXPECT_TRUE(Same((s.*c.resolve)(kOld), kNew));
    // Comparing addresses shows that an unmapped id is passed through as the same object; without
    // the flag the answer is the null id.
    EXPECT_EQ(&(p.*c.resolve)(kOther), &kOther);
    EXPECT_TRUE((s.*c.resolve)(kOther).IsNull());
  }
}

TEST(MappedEntityResolverTest, CloneGroupsOnlyPassThrough) {
  EntityIdMaps maps;
  maps.AddIdMapping(IdMapKind::CloneGroup, kOld, kNew);
  MappedEntityResolver passing(&maps, MappedEntityResolver::kPassThrough);
  // The mapping added above is ignored: the old id itself comes back.
  EXPECT_EQ(&passing.ResolveCloneGroupId(kOld), &kOld);
  MappedEntityResolver strict(&maps, 0);
  // Written as try and catch because the text of the exception is checked as well as its type.
  try {
    strict.ResolveCloneGroupId(kOld);
    FAIL() << "no exception";
  } catch (const NotImplementedException& e) {
    EXPECT_STREQ(e.what(), "KestrinCore::NotImplementedException");
  }
}

TEST(SameValueEntityResolverTest, EveryOperationAnswersTheGivenId) {
  EntityResolver& same = TheSameValueEntityResolver();
  for (const KindCase& c : kKinds) {
    EXPECT_EQ(&(same.*c.resolve)(kOld), &kOld);
    // The null id gets no special treatment and is returned like any other.
    EXPECT_EQ(&(same.*c.resolve)(NullUuid()), &NullUuid());
  }
  EXPECT_EQ(&same.ResolveCloneGroupId(kOld), &kOld);
}

// Copies every resource but those named "broken", and keeps the copies.
class CopyingResourceService : public ResourceService {
 public:
  DestroyableCollection<Uuid*>* GetResourceIds(const Enumerable<Resource*>&) override {
    return nullptr;
  }
  DestroyableCollection<Resource*>* GetResources(const Enumerable<Uuid*>&) override {
    return nullptr;
  }
  Resource* CopyResource(const Resource& resource) override {
    if (std::string(resource.GetName().c_str()) == "broken") return nullptr;
    copies.emplace_back(resource.CloneWithNewId());
    // The copy stays owned by this service; the caller gets a plain pointer to it.
    return copies.back().get();
  }
  // Answers null, so the bulk copy tested below can only succeed by calling CopyResource for each
  // source.
  DestroyableCollection<Resource*>* CopyResources(const Enumerable<Resource*>&) override {
    return nullptr;
  }
  LargeObject* GetData(const Uuid&) override { return nullptr; }

  std::vector<DestroyingPtr<Resource>> copies;
};

TEST(MappedResourceServiceTest, EveryCopyLeavesOneMapping) {
  auto link = [](const char* name) {
    return DestroyingPtr<Resource>(
        CreateLinkResource(StringImpl(name), StringImpl("txt"), StringImpl(""), 1));
  };
  DestroyingPtr<Resource> a = link("a"), b = link("b"), broken = link("broken");
  CopyingResourceService inner;
  EntityIdMaps maps;
  MappedResourceService mapped(&inner, &maps);
  Resource* copy = mapped.CopyResource(*a);
  ASSERT_NE(copy, nullptr);
  // The mapping leads from the id of the source to the id of its copy.
  EXPECT_TRUE(Same(maps.MapId(IdMapKind::Resource, a->GetId()), copy->GetId()));
  EXPECT_EQ(mapped.CopyResource(*broken), nullptr);
  // A copy that failed must leave no mapping behind, or references would lead to a resource that
  // doesn't exist.
  EXPECT_TRUE(maps.MapId(IdMapKind::Resource, broken->GetId()).IsNull());

  // The sources belong to the pointers above, so the set must not release them.
  SetCollection<Resource*, NoReleasePolicy> sources;
  sources.Add(b.get());
  sources.Add(broken.get());
  DestroyingPtr<DestroyableCollection<Resource*>> copies(mapped.CopyResources(sources));
  // Two sources but one copy: the null result for "broken" is left out of the collection.
  ASSERT_EQ(copies->GetCount(), 1);
  EXPECT_TRUE(copies->Contains(inner.copies.back().get()));
  EXPECT_TRUE(Same(maps.MapId(IdMapKind::Resource, b->GetId()), inner.copies.back()->GetId()));
  // The copies stay the inner service's.
  copies.reset();
  // Reading the name after the collection is gone shows that destroying it didn't destroy the
  // copy.
  EXPECT_STREQ(inner.copies.back()->GetName().c_str(), "b");
}

}  // namespace
}  // namespace KestrinCore
