// Resources as the program stores them: through the factory's entity manager, its resource
// repository, service and mapper, and a real notebook file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/domain_events.h"
#include "api/large_object.h"
#include "api/object_deleter.h"
#include "api/resource.h"
#include "api/resource_repository.h"
#include "api/resource_service.h"
#include "api/system_attributes.h"
#include "api/unit_of_work.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "entity_manager/test_support_notebooks.h"
#include "resources/lazy_resource.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"
#include "storage/entity_id_maps.h"
#include "storage/mapped_entity_resolver.h"
#include "storage/poco_large_object.h"
#include "storage/test_support_entities.h"

namespace KestrinCore {
namespace {

using Testing::CommitOrFail;
using Testing::DomainEventCounter;
using Testing::Execute;
using Testing::OpenNotebook;
using Testing::QueryColumn;
using Testing::QueryInteger;
using Testing::SessionOf;

using Testing::LargeObjectOf;

Resource* NewResource(const std::string& name, const std::string& bytes) {
  return CreateResource(StringImpl(name), StringImpl("png"), StringImpl(""), LargeObjectOf(bytes));
}

// Gives each test a fresh notebook file with its entity manager and resource repository. Tests
// change resources through the repository and then check the tables with SQL on the same session.
class ResourceStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = folder.File("resources.kxn");
    manager = OpenNotebook(file);
    ASSERT_TRUE(manager);
    resources = manager->GetResourceRepository();
    ASSERT_NE(resources, nullptr);
  }

  // Plain SQL that flushes nothing, unlike the repository's Count: pending changes have to be
  // written before it can see them.
  int64_t Count(const std::string& sql) { return QueryInteger(SessionOf(*manager), sql); }
  int64_t DataRows() { return Count("SELECT COUNT(*) FROM resource_data"); }
  // A stored resource, read back from the file as a new unit of work sees it.
  Resource* Reloaded(const Uuid& id) {
    manager->ClearCache();
    return resources->Find(id);
  }
  // A note whose attachment value refers to the resource.
  void Refer(const Uuid& resourceId) {
    // Written by SQL and not as entities, so the rows are there at once and leave nothing pending
    // in the unit of work.
    const std::string noteId = UuidToStdString(PocoUuid());
    Execute(SessionOf(*manager), FormatSql("INSERT INTO note (id) VALUES ('%s')", noteId));
    Execute(SessionOf(*manager),
            FormatSql("INSERT INTO attribute_value (attribute_id, note_id, resource_id_value) "
                      "VALUES ('%s', '%s', '%s')",
                      UuidToStdString(GetSystemAttributeId(SystemAttribute::Attachments)), noteId,
                      UuidToStdString(resourceId)));
  }

  // Members are destroyed in reverse order, so the manager closes the notebook before the folder
  // that holds its file goes.
  Testing::TemporaryFolder folder;
  std::string file;
  DestroyingPtr<EntityManager> manager;
  ResourceRepository* resources = nullptr;
};

TEST_F(ResourceStorageTest, EqualBytesShareOneRowThatGoesWithTheLastResource) {
  Resource* first = NewResource("a", "abc");
  Resource* second = NewResource("b", "abc");
  // The ids are copied because Reloaded clears the cache; from then on the tests reach a stored
  // resource by id and not by its old pointer.
  const PocoUuid firstId(first->GetId());
  const PocoUuid secondId(second->GetId());
  resources->Add(first);
  resources->Add(second);
  // Count writes what is pending before it asks.
  EXPECT_EQ(resources->Count(), 2);
  // Both resources have the same digest, so the second INSERT OR IGNORE adds no byte row.
  EXPECT_EQ(DataRows(), 1);

  resources->Remove(Reloaded(firstId));
  CommitOrFail(*manager);
  // The second resource still refers to the digest, so the purge of this commit has to leave the
  // row.
  EXPECT_EQ(DataRows(), 1);
  Resource* kept = Reloaded(secondId);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(ToStdString(kept->GetData()), "abc");

  resources->Remove(kept);
  CommitOrFail(*manager);
  EXPECT_EQ(DataRows(), 0);
  EXPECT_EQ(resources->Count(), 0);
}

TEST_F(ResourceStorageTest, UnusedBytesGoAtTheOutermostCommitNotAtEachFlushInsideIt) {
  Resource* picture = NewResource("a", "abc");
  const PocoUuid id(picture->GetId());
  resources->Add(picture);
  CommitOrFail(*manager);

  // This makes the manager's Commit below the outermost one; the flushes in between run inside its
  // transaction.
  manager->BeginTransaction();
  resources->Remove(Reloaded(id));
  ASSERT_EQ(manager->Flush(), ErrorCode::Success);
  // The flush wrote the removal, yet the purge waits for the end of the transaction.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM resource"), 0);
  EXPECT_EQ(DataRows(), 1);
  resources->Add(NewResource("b", "new"));
  ASSERT_EQ(manager->Flush(), ErrorCode::Success);
  // The unused \"abc\" and the \"new\" now in use stand side by side; a purge at either flush
  // would have left one row.
  EXPECT_EQ(DataRows(), 2);
  ASSERT_EQ(manager->Commit(), ErrorCode::Success);
  // The whole column is compared, so this shows both that \"abc\" went and that \"new\" stayed.
  EXPECT_EQ(QueryColumn(SessionOf(*manager), "SELECT CAST(data AS TEXT) FROM resource_data"),
            std::vector<std::string>{"new"});
}

TEST_F(ResourceStorageTest, BytesBeyondOneWriteBlockAreStoredWhole) {
  // Two blocks of the blob writer and a tail, each block different, zeros included.
  std::string bytes(2 * 1048576 + 7, '\0');
  // The step of 4093 does not divide the block size of 1048576, so the letters fall on other
  // offsets in each block: the first block has one at offset 0, the second has its first at 257 *
  // 4093 - 1048576 = 3325. A block written twice or in the wrong place would show.
  for (size_t i = 0; i < bytes.size(); i += 4093) bytes[i] = static_cast<char>('a' + i % 26);
  // No step of the loop lands in the tail of 7 bytes, which would otherwise be all zeros and look
  // the same as a tail that was reserved but not written.
  bytes.back() = 'z';
  Resource* film = NewResource("film", bytes);
  const PocoUuid id(film->GetId());
  resources->Add(film);
  CommitOrFail(*manager);
  // SQLite counts the bytes of a blob but stops at the first zero of a text. Stored as text, this
  // value would give 1, as its second byte is zero.
  EXPECT_EQ(Count("SELECT length(data) FROM resource_data"), static_cast<int64_t>(bytes.size()));
  Resource* stored = Reloaded(id);
  ASSERT_NE(stored, nullptr);
  // EXPECT_EQ would print both strings of two megabytes when they differ.
  EXPECT_TRUE(ToStdString(stored->GetData()) == bytes);
}

TEST_F(ResourceStorageTest, NewBytesReplaceTheOldRowAndLinksAndEmptyDataWriteNone) {
  Resource* picture = NewResource("a", "abc");
  const PocoUuid pictureId(picture->GetId());
  resources->Add(picture);
  Resource* link = CreateLinkResource(StringImpl("far"), StringImpl("pdf"), StringImpl("/x"), 77);
  const PocoUuid linkId(link->GetId());
  resources->Add(link);
  CommitOrFail(*manager);
  // One row for two resources: the link adds none.
  EXPECT_EQ(DataRows(), 1);

  Reloaded(pictureId)->SetData(LargeObjectOf("xyz"));
  CommitOrFail(*manager);
  // The update stores \"xyz\" and lets go of the digest of \"abc\", which no other resource
  // shares, so the same commit removes the old row.
  EXPECT_EQ(QueryColumn(SessionOf(*manager), "SELECT CAST(data AS TEXT) FROM resource_data"),
            std::vector<std::string>{"xyz"});

  Reloaded(pictureId)->ClearData();
  CommitOrFail(*manager);
  // Clearing the data leaves the resource in place with size 0; only its byte row goes. Bytes that
  // cannot be read are another case and must keep their size, as a later test checks.
  EXPECT_EQ(DataRows(), 0);
  EXPECT_EQ(Count(FormatSql("SELECT data_size FROM resource WHERE id = '%s'",
                            UuidToStdString(pictureId))),
            0);

  // A link read and renamed keeps the size of its outside file.
  Resource* stored = Reloaded(linkId);
  // The read gives an empty object, whose size 0 must not replace the stored 77 when the rename is
  // written.
  EXPECT_EQ(stored->GetData().GetSize(), 0u);
  stored->SetName(StringImpl("near"));
  CommitOrFail(*manager);
  stored = Reloaded(linkId);
  EXPECT_TRUE(stored->IsLink());
  EXPECT_EQ(stored->GetFileSize(), 77u);
  EXPECT_EQ(DataRows(), 0);
}

// A commit that only replaced bytes looks at the rows those updates let go of: each goes unless
// another resource still shares it. A row left unused another way in the same transaction goes
// too.
TEST_F(ResourceStorageTest, ReplacedBytesGoUnlessSharedAndOtherUnusedRowsGoWithThem) {
  Resource* first = NewResource("a", "abc");
  Resource* second = NewResource("b", "abc");
  const PocoUuid firstId(first->GetId());
  const PocoUuid secondId(second->GetId());
  resources->Add(first);
  resources->Add(second);
  CommitOrFail(*manager);
  const auto stored = [this] {
    return QueryColumn(SessionOf(*manager),
                       "SELECT CAST(data AS TEXT) FROM resource_data ORDER BY 1");
  };

  Reloaded(firstId)->SetData(LargeObjectOf("new"));
  CommitOrFail(*manager);
  // The first resource let go of \"abc\", but the second still shares it, so both rows stay.
  EXPECT_EQ(stored(), (std::vector<std::string>{"abc", "new"}));
  Reloaded(secondId)->SetData(LargeObjectOf("new"));
  CommitOrFail(*manager);
  // The bytes \"new\" are stored already, so this update adds no row, and it lets go of the last
  // use of \"abc\".
  EXPECT_EQ(stored(), std::vector<std::string>{"new"});

  manager->BeginTransaction();
  // The mapper did not write this row, so its key is not among the released digests. The purge has
  // to notice the foreign change and check the whole table. The insert stands inside the
  // transaction because the mapper takes its clean count at the begin.
  Execute(SessionOf(*manager), "INSERT INTO resource_data VALUES ('unused', 'left')");
  Reloaded(firstId)->SetData(LargeObjectOf("last"));
  ASSERT_EQ(manager->Commit(), ErrorCode::Success);
  // The row \"left\" is gone with no resource ever having used it, while \"new\" stays for the
  // second resource.
  EXPECT_EQ(stored(), (std::vector<std::string>{"last", "new"}));
}

TEST_F(ResourceStorageTest, RenamingReadsNoBytesAndUnreadableBytesAreNotLost) {
  Resource* picture = NewResource("a", "abc");
  const PocoUuid id(picture->GetId());
  resources->Add(picture);
  CommitOrFail(*manager);

  auto* lazy = dynamic_cast<LazyResource*>(Reloaded(id));
  ASSERT_NE(lazy, nullptr);
  lazy->SetName(StringImpl("renamed"));
  CommitOrFail(*manager);
  // Still not loaded after the commit: neither the setter nor the update asked for the bytes.
  EXPECT_FALSE(lazy->IsLoaded());

  // With the byte row gone, reading gives nothing, yet the row keeps its size and digest, so
  // that putting the bytes back makes the resource whole again.
  const std::string sha1 = QueryColumn(SessionOf(*manager), "SELECT sha1 FROM resource_data")[0];
  Execute(SessionOf(*manager), "DELETE FROM resource_data");
  Resource* broken = Reloaded(id);
  EXPECT_EQ(broken->GetData().GetSize(), 0u);
  // The size comes from the resource row and not from the bytes, so it is still 3 although reading
  // gave 0.
  EXPECT_EQ(broken->GetDataSize(), 3u);
  broken->SetName(StringImpl("again"));
  CommitOrFail(*manager);
  // The update must not take the failed read for cleared data: it keeps the 3 and the digest of
  // the row, where writing what was read would store 0 and lose the link to the bytes.
  EXPECT_EQ(Count("SELECT data_size FROM resource"), 3);
  EXPECT_EQ(QueryColumn(SessionOf(*manager), "SELECT data_sha1 FROM resource"),
            std::vector<std::string>{sha1});

  // Two ways to find nothing: this id has a resource row without bytes, the next one has no row at
  // all. Both give an empty object that the caller destroys, not null.
  DestroyingPtr<LargeObject> none(manager->GetResourceService()->GetData(id));
  EXPECT_EQ(none->GetSize(), 0u);
  DestroyingPtr<LargeObject> unknown(manager->GetResourceService()->GetData(PocoUuid()));
  EXPECT_EQ(unknown->GetSize(), 0u);
}

TEST_F(ResourceStorageTest, EventsFollowAddChangeBytesAndRemove) {
  DomainEventCounter events(
      *manager, {DomainEventKind::ResourceAdded, DomainEventKind::ResourceChanged,
                 DomainEventKind::ResourceDataChanged, DomainEventKind::ResourceRemoved});
  Resource* picture = NewResource("a", "abc");
  const PocoUuid id(picture->GetId());
  resources->Add(picture);
  // Unsaved, a change needs no event: the insert writes the latest values.
  picture->SetName(StringImpl("b"));
  CommitOrFail(*manager);
  EXPECT_EQ(events.Count(DomainEventKind::ResourceAdded), 1);
  EXPECT_EQ(events.Count(DomainEventKind::ResourceChanged), 0);

  // Events of one entity and kind are delivered once per commit.
  Resource* stored = Reloaded(id);
  stored->SetName(StringImpl("c"));
  stored->SetName(StringImpl("d"));
  CommitOrFail(*manager);
  EXPECT_EQ(events.Count(DomainEventKind::ResourceChanged), 1);
  // New bytes raise ResourceChanged as well as ResourceDataChanged, and the removal in the same
  // commit does not swallow them. ResourceChanged therefore goes from 1 to 2.
  stored->SetData(LargeObjectOf("xyz"));
  resources->Remove(stored);
  CommitOrFail(*manager);
  EXPECT_EQ(events.Count(DomainEventKind::ResourceChanged), 2);
  EXPECT_EQ(events.Count(DomainEventKind::ResourceDataChanged), 1);
  EXPECT_EQ(events.Count(DomainEventKind::ResourceRemoved), 1);
}

TEST_F(ResourceStorageTest, UnusedResourcesGoAndAttachmentValuesAreCounted) {
  std::vector<PocoUuid> ids;
  for (const char* name : {"a", "b", "c"}) {
    Resource* resource = NewResource(name, name);
    ids.emplace_back(resource->GetId());
    resources->Add(resource);
  }
  CommitOrFail(*manager);
  // From here the first resource has no reference, the second is an attachment and the third,
  // below, a picture of the note text.
  Refer(ids[1]);
  // A picture of the note text is a reference, but no attachment value.
  const std::string noteId = UuidToStdString(PocoUuid());
  Execute(SessionOf(*manager), FormatSql("INSERT INTO note (id) VALUES ('%s')", noteId));
  Execute(SessionOf(*manager),
          FormatSql("INSERT INTO attribute_value (attribute_id, note_id, resource_id_value) "
                    "VALUES ('%s', '%s', '%s')",
                    UuidToStdString(GetSystemAttributeId(SystemAttribute::NoteContentResources)),
                    noteId, UuidToStdString(ids[2])));
  // Two values refer to resources, but only the one of the Attachments attribute counts.
  EXPECT_EQ(resources->CountAttachmentValues(), 1);
  EXPECT_TRUE(resources->IsReferenced(Reloaded(ids[1])));
  EXPECT_FALSE(resources->IsReferenced(resources->Find(ids[0])));

  DomainEventCounter events(*manager, {DomainEventKind::ResourceRemoved});
  resources->RemoveUnused();
  CommitOrFail(*manager);
  // Only the first resource goes: a picture of the note text keeps its resource in use just as an
  // attachment does.
  EXPECT_EQ(events.Count(DomainEventKind::ResourceRemoved), 1);
  EXPECT_EQ(resources->Count(), 2);
  EXPECT_EQ(resources->Find(ids[0]), nullptr);

  std::vector<std::string> listed;
  DestroyingPtr<Enumerator<const Uuid*>> all(resources->GetResourceIds());
  while (all->MoveNext()) listed.push_back(UuidToStdString(*all->GetCurrent()));
  // The ids are random and the listing promises no order, so both sides are sorted before they are
  // compared.
  std::sort(listed.begin(), listed.end());
  std::vector<std::string> expected{UuidToStdString(ids[1]), UuidToStdString(ids[2])};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
}

TEST_F(ResourceStorageTest, CopiesGoIntoTheServicesNotebookAndTheMappedServiceRecordsThem) {
  Testing::TemporaryFolder otherFolder;
  DestroyingPtr<EntityManager> other = OpenNotebook(otherFolder.File("other.kxn"));
  ASSERT_TRUE(other);
  Resource* picture = NewResource("a", "abc");
  resources->Add(picture);
  Resource* link = CreateLinkResource(StringImpl("far"), StringImpl("pdf"), StringImpl("/x"), 77);
  resources->Add(link);
  CommitOrFail(*manager);

  SetCollection<Resource*, NoReleasePolicy> sources;
  sources.Add(picture);
  sources.Add(link);
  EntityIdMaps maps;
  // Wraps the service of the other notebook, so the copies go there, and notes in maps which new
  // id stands for each source id.
  MappedResourceService mapped(other->GetResourceService(), &maps);
  DestroyingPtr<DestroyableCollection<Resource*>> copies(mapped.CopyResources(sources));
  EXPECT_EQ(copies->GetCount(), 2);
  EXPECT_FALSE(maps.MapId(IdMapKind::Resource, picture->GetId()).IsNull());
  EXPECT_FALSE(maps.MapId(IdMapKind::Resource, link->GetId()).IsNull());
  // Count also writes the pending copies. The GetData calls below depend on it, as they read the
  // database without a flush.
  EXPECT_EQ(other->GetResourceRepository()->Count(), 2);
  EXPECT_EQ(resources->Count(), 2);

  DestroyingPtr<Enumerator<Resource*>> made(copies->GetEnumerator());
  while (made->MoveNext()) {
    Resource* copy = made->GetCurrent();
    const std::string copyId = UuidToStdString(copy->GetId());
    EXPECT_NE(copyId, UuidToStdString(picture->GetId()));
    EXPECT_NE(copyId, UuidToStdString(link->GetId()));
    // The copies are told apart by IsLink, so the check does not depend on the order in which the
    // collection yields them.
    if (copy->IsLink()) {
      EXPECT_EQ(copy->GetFileSize(), 77u);
    } else {
      DestroyingPtr<LargeObject> bytes(other->GetResourceService()->GetData(copy->GetId()));
      EXPECT_EQ(ToStdString(*bytes), "abc");
    }
  }

  // Ids of the one notebook find nothing in the other.
  SetCollection<Uuid*, DestroyReleasePolicy> ids;
  ids.Add(new PocoUuid(picture->GetId()));
  ids.Add(new PocoUuid());
  DestroyingPtr<DestroyableCollection<Resource*>> found(
      manager->GetResourceService()->GetResources(ids));
  // Of the two ids only that of the picture is known here; the fresh one is skipped.
  EXPECT_EQ(found->GetCount(), 1);
  DestroyingPtr<DestroyableCollection<Resource*>> foundElsewhere(
      other->GetResourceService()->GetResources(ids));
  // The copy of the picture is in this notebook, but under a new id, so the old id finds nothing.
  EXPECT_EQ(foundElsewhere->GetCount(), 0);
}

}  // namespace
}  // namespace KestrinCore
