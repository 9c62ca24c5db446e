// Tags through the entity manager the factory opens: their rows and lineages, the service's
// lineage rules, merges that carry note values along, moves and deletes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/entity_manager.h"
#include "api/section_group.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/tag_service.h"
#include "api/unit_of_work.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/vector_list.h"
#include "entity_manager/test_support_notebooks.h"
#include "notes/note_impl.h"
#include "notes/test_support_notes.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"
#include "storage/test_support_entities.h"

namespace KestrinCore {
namespace {

using Testing::QueryColumn;
using Testing::QueryInteger;
using Testing::SessionOf;
using Testing::TakeText;

// Works on a notebook file opened anew for each test. The service and the repository are borrowed
// pointers from manager_ and are used only while it lives.
class TagStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = Testing::OpenNotebook(folder_.File("tags.knb"));
    ASSERT_NE(manager_, nullptr);
    tags_ = manager_->GetTagService();
    repository_ = manager_->GetTagRepository();
    ASSERT_NE(tags_, nullptr);
    ASSERT_NE(repository_, nullptr);
  }

  // Creates the ancestors a lineage lacks along with it. The check is an EXPECT because ASSERT
  // needs a function returning void, so after a failure the caller goes on with null.
  Tag* Make(const std::string& lineage) {
    Tag* tag = tags_->FindOrCreateByLineage(StringImpl(lineage));
    EXPECT_NE(tag, nullptr) << lineage;
    return tag;
  }
  std::string LineageOf(Tag* tag) { return TakeText(tags_->GetLineage(tag)); }
  void Commit() { Testing::CommitOrFail(*manager_); }

  // A stored note in a section of its own with the tags in the attribute.
  PocoUuid AddNote(const std::vector<Tag*>& tags, const Uuid& attributeId) {
    // A default-constructed PocoUuid is a new id, so each call makes a section and a note of its
    // own. The section row is written at once by SQL, while the note is only registered and waits
    // for the next commit.
    const PocoUuid sectionId;
    Testing::InsertSectionRows(SessionOf(*manager_), sectionId.ToStdString());
    // The note gets a raw pointer to this outline. Holding it through a unique_ptr keeps its
    // address when the vector grows.
    outlines_.push_back(std::make_unique<Testing::FakeOutline>(manager_.get(), sectionId));
    const PocoUuid noteId;
    auto* note = new NoteImpl(noteId, outlines_.back().get(), NullUuid());
    note->SetNewPosition(0);
    VectorList<Uuid*, NoReleasePolicy> ids;
    for (Tag* tag : tags) ids.Add(const_cast<Uuid*>(&tag->GetId()));
    DestroyingPtr<TagCollectionValue> value(CreateTagCollectionValue(ids));
    note->GetAttributeValueMap().SetValue(*value, attributeId);
    manager_->GetUnitOfWork()->RegisterNew(note);
    return noteId;
  }
  // The lineages of the note's tags in the attribute, as stored.
  std::vector<std::string> StoredTags(const Uuid& noteId, const Uuid& attributeId) {
    // One path per tag value, lower-cased as in tag_lineage and sorted, so expected lists are
    // written that way: "work/new", not "Work/New". The inner join drops a value whose tag has no
    // lineage row.
    return QueryColumn(SessionOf(*manager_),
                       FormatSql("SELECT l.path FROM attribute_value av JOIN tag_lineage l ON "
                                 "l.id = av.tag_id_value WHERE av.note_id = '%s' AND "
                                 "av.attribute_id = '%s' ORDER BY l.path",
                                 UuidToStdString(noteId), UuidToStdString(attributeId)));
  }
  int64_t TagCount() { return QueryInteger(SessionOf(*manager_), "SELECT count(*) FROM tag"); }

  Testing::TemporaryFolder folder_;
  // Members are destroyed in reverse order: manager_ first, then the outlines its notes point to,
  // then the folder with the file. Below manager_, the outlines would be freed while the notes may
  // still use them.
  std::vector<std::unique_ptr<Testing::FakeOutline>> outlines_;
  DestroyingPtr<EntityManager> manager_;
  TagService* tags_ = nullptr;
  TagRepository* repository_ = nullptr;
  const Uuid& tagsAttribute_ = SystemAttributeIdAt(SystemAttribute::Tags);
};

TEST_F(TagStorageTest, LineagesCreateMissingAncestorsOnceWhateverTheirCaseOrSpacing) {
  Testing::DomainEventCounter events(*manager_, {DomainEventKind::TagAdded});
  Tag* spain = Make("Travel/Europe/Spain");
  EXPECT_EQ(LineageOf(spain), "Travel/Europe/Spain");
  EXPECT_EQ(Make("travel/EUROPE/spain"), spain);
  // The lineage is split at the slashes, the parts are trimmed and empty ones dropped, which
  // leaves Travel, Europe and Spain, the same tag as before.
  EXPECT_EQ(Make(" Travel / Europe //Spain/ "), spain);
  Tag* travel = Make("Travel/");
  EXPECT_EQ(Make(" travel "), travel);
  EXPECT_STREQ(travel->GetName().c_str(), "Travel");
  for (const char* nothing : {"", "/", "   "}) {
    EXPECT_EQ(tags_->FindOrCreateByLineage(StringImpl(nothing)), nullptr) << nothing;
  }
  Commit();
  EXPECT_EQ(events.Count(DomainEventKind::TagAdded), 3);
  EXPECT_EQ(TagCount(), 3);

  // The stored paths are lower-cased; a top-level tag has no parent row.
  EXPECT_EQ(QueryColumn(SessionOf(*manager_),
                        "SELECT depth || ' ' || path FROM tag_lineage ORDER BY depth"),
            (std::vector<std::string>{"0 travel", "1 travel/europe", "2 travel/europe/spain"}));
  EXPECT_EQ(QueryInteger(SessionOf(*manager_),
                         "SELECT count(*) FROM tag WHERE parent_id IS NULL AND name = 'Travel'"),
            1);
  // The tag is to come from the file after this. Pointers taken before the clear, such as spain
  // and travel, are not used again.
  manager_->ClearCache();
  Tag* loaded = tags_->FindByLineage(StringImpl("TRAVEL"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->GetParentId().IsNull());
  EXPECT_EQ(loaded->GetColorCode(), kTagNoColor);
}

// Nothing is committed in this test, so the lookups have to find tags that are still pending.
TEST_F(TagStorageTest, LookupsByNameAndLineage) {
  Tag* top = Make("a");
  Tag* child = Make("x/a");
  Make("x/WORK");
  Make("work");
  Make("apple");
  Make("Banana");
  Make("cherry");
  EXPECT_EQ(tags_->FindByLineage(StringImpl("a")), top);
  EXPECT_EQ(tags_->FindByLineage(StringImpl("X/A")), child);
  // A tag named a under another parent is no match, and the count of 8 below shows that the lookup
  // creates nothing.
  EXPECT_EQ(tags_->FindByLineage(StringImpl("y/a")), nullptr);

  // By name alone the parent does not matter, so work and x/WORK both match, ignoring case. Unlike
  // the parts of a lineage, the name is not trimmed: " work" finds none.
  DestroyingPtr<DestroyableList<Tag*>> works(repository_->FindAllByName(StringImpl("Work")));
  EXPECT_EQ(works->GetCount(), 2);
  DestroyingPtr<DestroyableList<Tag*>> spaced(repository_->FindAllByName(StringImpl(" work")));
  EXPECT_EQ(spaced->GetCount(), 0);

  DestroyingPtr<DestroyableList<Tag*>> all(repository_->GetAll());
  std::vector<std::string> names;
  for (int32_t i = 0; i < all->GetCount(); ++i) {
    names.emplace_back(all->Get(i)->GetNormalizedName().c_str());
  }
  // Sorted by normalized name, so Banana falls between apple and cherry. The eighth tag is x,
  // created as the parent of x/a.
  EXPECT_EQ(names,
            (std::vector<std::string>{"a", "a", "apple", "banana", "cherry", "work", "work", "x"}));
  EXPECT_EQ(repository_->GetCount(), 8u);
}

TEST_F(TagStorageTest, NoteCountsLeaveOutDeletedItemsAndTemplates) {
  Tag* busy = Make("busy");
  Tag* quiet = Make("quiet");
  Tag* binned = Make("binned");
  Tag* zebra = Make("Zebra");
  AddNote({busy}, tagsAttribute_);
  AddNote({busy, quiet, zebra}, tagsAttribute_);
  const PocoUuid deletedNote = AddNote({binned}, tagsAttribute_);
  Commit();
  // The rows must exist before SQL can move them, hence the commit first. Only the section of
  // binned's note goes to the deleted items, since no other note shares it.
  Testing::Execute(
      SessionOf(*manager_),
      FormatSql("UPDATE section SET section_group_id = '%s' WHERE id = (SELECT "
                "section_id FROM note WHERE id = '%s')",
                UuidToStdString(GetDeletedItemsSectionGroupId()), UuidToStdString(deletedNote)));
  // Order 1 lists by falling count and order 0 by name. A tag without a counted note still gets a
  // row, as "binned 0" shows.
  auto listed = [&](int32_t order) {
    DestroyingPtr<DestroyableList<EntityValuePair<Tag*, uint32_t>>> counts(
        repository_->GetAllWithNoteCounts(order));
    std::vector<std::string> rows;
    for (int32_t i = 0; i < counts->GetCount(); ++i) {
      rows.push_back(std::string(counts->Get(i).entity->GetName().c_str()) + " " +
                     std::to_string(counts->Get(i).value));
    }
    return rows;
  };
  // Equal counts in name order, ignoring case.
  EXPECT_EQ(listed(1), (std::vector<std::string>{"busy 2", "quiet 1", "Zebra 1", "binned 0"}));
  EXPECT_EQ(listed(0), (std::vector<std::string>{"binned 0", "busy 2", "quiet 1", "Zebra 1"}));
}

TEST_F(TagStorageTest, RenameOntoAnExistingLineageMergesNotesAndChildren) {
  Tag* old = Make("Work/Old");
  Tag* kid = Make("Work/Old/Kid");
  Make("Work/Old/Both/Deep");
  Tag* target = Make("Work/New");
  Tag* both = Make("Work/New/both");
  const StringImpl topics("Topics");
  Attribute* extra =
      CreateAttribute(AttributeType::Tags, AttributeEditable::Editable, &topics, nullptr);
  const PocoUuid extraId(extra->GetId());
  manager_->GetAttributeRepository()->Add(extra);
  const PocoUuid onlyOld = AddNote({old}, tagsAttribute_);
  const PocoUuid oldAndNew = AddNote({old, target}, tagsAttribute_);
  const PocoUuid otherAttribute = AddNote({old, kid}, extraId);
  Commit();

  manager_->BeginTransaction();
  // Work/New already exists, compared without case, so Old is merged into it rather than renamed.
  // The old pointer is not used after this.
  tags_->Rename(old, StringImpl("new"));
  ASSERT_EQ(manager_->Commit(), ErrorCode::Success) << manager_->GetLastErrorText().c_str();

  // Seven tags before: Work, Old, Old/Kid, Old/Both, Old/Both/Deep, New and New/both. Old goes
  // into New and its Both into New's both, which leaves five; Kid and Deep only change parents.
  EXPECT_EQ(TagCount(), 5);
  EXPECT_EQ(StoredTags(onlyOld, tagsAttribute_), (std::vector<std::string>{"work/new"}));
  EXPECT_EQ(StoredTags(oldAndNew, tagsAttribute_), (std::vector<std::string>{"work/new"}));
  EXPECT_EQ(StoredTags(otherAttribute, extraId),
            (std::vector<std::string>{"work/new", "work/new/kid"}));
  EXPECT_EQ(QueryColumn(SessionOf(*manager_), "SELECT path FROM tag_lineage ORDER BY path"),
            (std::vector<std::string>{"work", "work/new", "work/new/both", "work/new/both/deep",
                                      "work/new/kid"}));
  EXPECT_EQ(LineageOf(both), "Work/New/both");

  // A rename that changes only case meets the tag itself under that lineage and must not count as
  // a merge. The lineage of kid picks up the new spelling from its ancestor.
  Tag* work = Make("work");
  tags_->Rename(work, StringImpl("WORK"));
  Commit();
  EXPECT_EQ(tags_->FindByLineage(StringImpl("work")), work);
  EXPECT_EQ(LineageOf(kid), "WORK/New/Kid");
}

TEST_F(TagStorageTest, MoveRules) {
  Tag* a = Make("A");
  Tag* child = Make("A/Child");
  Tag* grandchild = Make("A/Child/Grand");
  Tag* b = Make("B");
  Make("B/child");
  Make("Child/x");
  Tag* lonely = Make("C/Lonely");
  const PocoUuid missing;
  struct Case {
    const char* what;
    Tag* tag;
    const Uuid& parent;
    bool allowed;
  };
  // CanMove only answers, so all rows are judged against the same tree. Child cannot go under B
  // because of B/child, nor to the top because Make("Child/x") created a top-level Child.
  const Case cases[] = {
      {"under itself", a, a->GetId(), false},
      {"under its own parent", child, a->GetId(), false},
      {"under a descendant", a, grandchild->GetId(), false},
      {"under a missing tag", grandchild, missing, false},
      {"onto a same-name child in other case", child, b->GetId(), false},
      {"to the top level beside a same-name tag", child, NullUuid(), false},
      {"to the top level", lonely, NullUuid(), true},
      {"under another tag", grandchild, b->GetId(), true},
  };
  for (const Case& c : cases) EXPECT_EQ(tags_->CanMove(c.tag, c.parent), c.allowed) << c.what;

  EXPECT_EQ(tags_->CanDelete(child), ErrorCode::TagHasChildren);
  tags_->Move(child, b->GetId());
  EXPECT_EQ(LineageOf(child), "A/Child");
  // Taking Grand away leaves child without children, so the delete refused before is allowed after
  // this.
  tags_->Move(grandchild, b->GetId());
  EXPECT_EQ(LineageOf(grandchild), "B/Grand");
  EXPECT_EQ(tags_->CanDelete(child), ErrorCode::Success);
  EXPECT_TRUE(tags_->IsDescendantOf(grandchild, b->GetId()));
  EXPECT_TRUE(tags_->IsDescendantOf(b, NullUuid()));
  EXPECT_FALSE(tags_->IsDescendantOf(grandchild, a->GetId()));
  Commit();
  EXPECT_EQ(
      QueryInteger(SessionOf(*manager_), "SELECT count(*) FROM tag_lineage WHERE path = 'b/grand'"),
      1);
}

TEST_F(TagStorageTest, DeleteTakesTheTagOffEveryNote) {
  Tag* gone = Make("gone");
  Tag* kept = Make("kept");
  const PocoUuid both = AddNote({gone, kept}, tagsAttribute_);
  const PocoUuid onlyGone = AddNote({gone}, tagsAttribute_);
  Commit();
  manager_->BeginTransaction();
  tags_->Delete(gone);
  ASSERT_EQ(manager_->Commit(), ErrorCode::Success) << manager_->GetLastErrorText().c_str();
  EXPECT_EQ(StoredTags(both, tagsAttribute_), (std::vector<std::string>{"kept"}));
  // With its last tag gone the note has no row for the attribute at all, not an empty one.
  EXPECT_EQ(QueryInteger(SessionOf(*manager_),
                         FormatSql("SELECT count(*) FROM attribute_value WHERE note_id = '%s' "
                                   "AND attribute_id = '%s'",
                                   UuidToStdString(onlyGone), UuidToStdString(tagsAttribute_))),
            0);
  // The cache is not cleared first, so a note still held in memory must have lost the value as
  // well as its rows.
  auto* note = dynamic_cast<Note*>(manager_->FindEntity(onlyGone, EntityType::Note));
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->GetAttributeValueMap().HasValue(tagsAttribute_));
  EXPECT_EQ(TagCount(), 1);
}

TEST_F(TagStorageTest, ChangedEventsComeOnlyForStoredTags) {
  Testing::DomainEventCounter events(*manager_,
                                     {DomainEventKind::TagChanged, DomainEventKind::TagRemoved});
  // Events reach their listeners at the commit.
  Tag* fresh = Make("fresh");
  fresh->SetName(StringImpl("Fresh"));
  Commit();
  EXPECT_EQ(events.Count(DomainEventKind::TagChanged), 0);
  // The name is already Fresh, yet on a stored tag setting it again counts as a change. The same
  // call before the first commit gave no such event.
  fresh->SetName(StringImpl("Fresh"));
  Commit();
  EXPECT_EQ(events.Count(DomainEventKind::TagChanged), 1);
  tags_->Delete(fresh);
  Commit();
  EXPECT_EQ(events.Count(DomainEventKind::TagRemoved), 1);
  EXPECT_EQ(TagCount(), 0);
}

TEST_F(TagStorageTest, JoiningSortsAndCombiningTrimsSeparators) {
  VectorList<Tag*, NoReleasePolicy> list;
  for (const char* lineage : {"b", "A", "x/c", "\xC3\x84pfel"}) list.Add(Make(lineage));
  EXPECT_EQ(TakeText(tags_->JoinLineages(list, StringImpl(", "))), "\xC3\x84pfel, A, b, x/c");
  EXPECT_EQ(TakeText(tags_->JoinNames(list, StringImpl(";"))), "\xC3\x84pfel;A;b;c");
  EXPECT_EQ(TakeText(tags_->JoinNames(VectorList<Tag*, NoReleasePolicy>(), StringImpl(";"))), "");

  struct Case {
    const char* first;
    const char* second;
    const char* combined;
  };
  // Outer slashes are trimmed before one is put between the parts: "/a/" and "b/" give "a/b". When
  // one side is blank, the other stands alone with no slash.
  for (const Case& c : {Case{"/a/", "b/", "a/b"}, Case{"", "b", "b"}, Case{"a", " ", "a"}}) {
    EXPECT_EQ(TakeText(tags_->CombineLineages(StringImpl(c.first), StringImpl(c.second))),
              c.combined);
  }
}

TEST_F(TagStorageTest, UpwardWalksEndOnAParentCycle) {
  Tag* a = Make("a");
  Tag* b = Make("a/b");
  const PocoUuid aId(a->GetId());
  const PocoUuid bId(b->GetId());
  const PocoUuid otherId(Make("other")->GetId());
  Commit();
  // A damaged file: a is its own grandparent.
  Testing::Execute(SessionOf(*manager_),
                   FormatSql("UPDATE tag SET parent_id = '%s' WHERE id = '%s'",
                             UuidToStdString(bId), UuidToStdString(aId)));
  manager_->ClearCache();
  Tag* loaded = repository_->Find(bId);
  ASSERT_NE(loaded, nullptr);
  // The tag other is not in the cycle, and going up from b never meets a null parent, so the walk
  // has to stop by itself.
  EXPECT_FALSE(tags_->IsDescendantOf(loaded, otherId));
  EXPECT_FALSE(TakeText(tags_->GetLineage(loaded)).empty());
}

}  // namespace
}  // namespace KestrinCore
