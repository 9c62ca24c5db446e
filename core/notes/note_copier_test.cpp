#include "notes/note_copier.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/resource.h"
#include "api/resource_service.h"
#include "api/tree_item.h"
#include "api/values.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "notes/test_support_notes.h"
#include "schema/system_attributes.h"
#include "storage/mapped_entity_resolver.h"
#include "storage/same_value_entity_resolver.h"

namespace KestrinCore {
namespace {

using Testing::NotebookFixture;
using Testing::QueryColumn;

// The tree items of a section, or of one branch, read from the view as the note tree walks it.
class TreeRows : public Enumerator<const TreeItem*>, private TreeItem {
 public:
  TreeRows(Poco::Data::Session& session, const Uuid& sectionId, const std::vector<Note*>& roots) {
    for (Note* root : roots) {
      const std::string path = Testing::QueryText(
          session, "SELECT path FROM tree WHERE id = '" + UuidToStdString(root->GetId()) + "'");
      for (const std::string& row :
           QueryColumn(session, "SELECT id || ' ' || depth FROM tree WHERE section_id = '" +
                                    UuidToStdString(sectionId) + "' AND path LIKE '" + path +
                                    "%' ORDER BY path")) {
        rows_.push_back({PocoUuid(row.substr(0, 36)), std::stoi(row.substr(37))});
      }
    }
  }
  void Destroy() override {}
  bool MoveNext() override { return ++next_ <= rows_.size(); }
  const TreeItem* GetCurrent() override { return this; }

 private:
  const Uuid& GetId() const override { return rows_[next_ - 1].first; }
  int32_t GetDepth() const override { return rows_[next_ - 1].second; }

  std::vector<std::pair<PocoUuid, int32_t>> rows_;
  size_t next_ = 0;
};

class Copies : public NoteCopierEventListener {
 public:
  void OnNoteCopied(const Uuid& source, const Uuid& copy) override {
    calls.push_back(UuidToStdString(source) + ">" + UuidToStdString(copy));
  }
  std::vector<std::string> calls;
};

class NoteCopierTest : public ::testing::Test {
 protected:
  // A committed note titled as given, under the parent (null: top level).
  Note* Add(const std::string& title, Note* parent = nullptr) {
    Outline* outline = fixture.EntityManager().GetOutline(fixture.sectionId);
    Note* note = outline->AddLastChild(parent ? parent : outline->GetRoot());
    note->SetTitle(StringImpl(title));
    fixture.Commit();
    return note;
  }
  Note* Root() { return fixture.EntityManager().GetOutline(fixture.sectionId)->GetRoot(); }
  Note* Copy(const std::vector<Note*>& roots, Note* target, NoteDestination destination,
             CopyDepth depth = CopyDepth::WithDescendants,
             NoteCopierEventListener* listener = nullptr) {
    TreeRows items(fixture.Session(), fixture.sectionId, roots);
    NoteCopier copier(&fixture.EntityManager(), nullptr, TheSameValueEntityResolver());
    copier.SetEventListener(listener);
    Note* first = copier.CopyNotes(items, target, destination, depth);
    fixture.Commit();
    return first;
  }
  // "title:depth" of the section in tree order.
  static std::vector<std::string> TreeOrder(NotebookFixture& notebook, const Uuid& sectionId) {
    return QueryColumn(
        notebook.Session(),
        "SELECT av.text_value || ':' || t.depth FROM tree t JOIN attribute_value av ON "
        "av.note_id = t.id AND av.attribute_id = '" +
            UuidToStdString(GetSystemAttributeId(SystemAttribute::Title)) +
            "' WHERE t.section_id = '" + UuidToStdString(sectionId) + "' ORDER BY t.path");
  }

  NotebookFixture fixture;
};

TEST_F(NoteCopierTest, ABranchKeepsItsShapeThreeLevelsDown) {
  Note* a = Add("A");
  Note* a1 = Add("A1", a);
  Add("A1a", a1);
  Add("A2", a);
  Note* b = Add("B");
  Note* t = Add("T", Add("L2", Add("L1", Add("L0"))));
  ASSERT_EQ(t->GetLevel(), 3);
  Copies listener;
  Note* first = Copy({a, b}, t, NoteDestination::LastChild, CopyDepth::WithDescendants, &listener);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetTitle().c_str(), "A");
  EXPECT_EQ(TreeOrder(fixture, fixture.sectionId),
            (std::vector<std::string>{"A:0", "A1:1", "A1a:2", "A2:1", "B:0", "L0:0", "L1:1", "L2:2",
                                      "T:3", "A:4", "A1:5", "A1a:6", "A2:5", "B:4"}));
  ASSERT_EQ(listener.calls.size(), 5u);
  EXPECT_EQ(listener.calls[0], UuidToStdString(a->GetId()) + ">" + UuidToStdString(first->GetId()));
}

TEST_F(NoteCopierTest, SeveralNotesKeepTheirOrderAtEveryDestination) {
  struct Case {
    NoteDestination destination;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {NoteDestination::Before, {"P:0", "X1:1", "A:1", "B:1", "C:1", "X:1", "X2:1"}},
      {NoteDestination::After, {"P:0", "X1:1", "X:1", "A:1", "B:1", "C:1", "X2:1"}},
      {NoteDestination::FirstChild, {"P:0", "X1:1", "X:1", "A:2", "B:2", "C:2", "K:2", "X2:1"}},
      {NoteDestination::LastChild, {"P:0", "X1:1", "X:1", "K:2", "A:2", "B:2", "C:2", "X2:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.destination));
    NotebookFixture local;
    // The sources live in the other section, so the outline shows only the copies.
    Outline* sources = local.EntityManager().GetOutline(local.otherSectionId);
    std::vector<Note*> roots;
    for (const char* title : {"A", "B", "C"}) {
      Note* note = sources->AddLastChild(sources->GetRoot());
      note->SetTitle(StringImpl(title));
      roots.push_back(note);
    }
    Outline* outline = local.EntityManager().GetOutline(local.sectionId);
    Note* p = outline->AddLastChild(outline->GetRoot());
    p->SetTitle(StringImpl("P"));
    Note* x1 = outline->AddLastChild(p);
    x1->SetTitle(StringImpl("X1"));
    Note* x = outline->AddLastChild(p);
    x->SetTitle(StringImpl("X"));
    // X has a child for the child destinations only.
    if (IsChildNoteDestination(c.destination)) outline->AddLastChild(x)->SetTitle(StringImpl("K"));
    outline->AddLastChild(p)->SetTitle(StringImpl("X2"));
    local.Commit();
    TreeRows items(local.Session(), local.otherSectionId, roots);
    NoteCopier copier(&local.EntityManager(), nullptr, TheSameValueEntityResolver());
    copier.CopyNotes(items, x, c.destination, CopyDepth::WithDescendants);
    local.Commit();
    EXPECT_EQ(TreeOrder(local, local.sectionId), c.expected);
  }
}

TEST_F(NoteCopierTest, NoteOnlyCopiesTheFirstItemAndNothingCopiesNothing) {
  Note* a = Add("A");
  Add("A1", Add("A0", a));
  Note* t = Add("T");
  Note* first = Copy({a}, t, NoteDestination::FirstChild, CopyDepth::NoteOnly);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TreeOrder(fixture, fixture.sectionId),
            (std::vector<std::string>{"A:0", "A0:1", "A1:2", "T:0", "A:1"}));
  TreeRows none(fixture.Session(), fixture.sectionId, {});
  NoteCopier copier(&fixture.EntityManager(), nullptr, TheSameValueEntityResolver());
  EXPECT_EQ(copier.CopyNotes(none, t, NoteDestination::FirstChild, CopyDepth::WithDescendants),
            nullptr);
  fixture.Commit();
  EXPECT_EQ(TreeOrder(fixture, fixture.sectionId).size(), 5u);
}

TEST_F(NoteCopierTest, UnderTheRootBranchesGoLastAndKeepTheirDepths) {
  Note* a = Add("A");
  Add("A1", a);
  Add("B");
  for (NoteDestination destination : {NoteDestination::FirstChild, NoteDestination::Before}) {
    Copy({a}, Root(), destination);
  }
  EXPECT_EQ(TreeOrder(fixture, fixture.sectionId),
            (std::vector<std::string>{"A:0", "A1:1", "B:0", "A:0", "A1:1", "A:0", "A1:1"}));
}

// Hands out the resources of the attachment values, which the test puts here by note.
class ResourceNotes : public Testing::StubNoteService {
 public:
  Resource* GetResource(const Note* note, const Uuid&) override {
    auto found = single.find(UuidToStdString(note->GetId()));
    return found == single.end() ? nullptr : found->second;
  }
  DestroyableCollection<Resource*>* GetResources(const Note* note, const Uuid&) override {
    auto set = std::make_unique<SetCollection<Resource*, NoReleasePolicy>>();
    for (Resource* resource : many[UuidToStdString(note->GetId())]) set->Add(resource);
    return set.release();
  }
  std::map<std::string, Resource*> single;
  std::map<std::string, std::vector<Resource*>> many;
};

// Stores a row for every resource it is shown, as the real repository would on commit.
void StoreResourceRow(Poco::Data::Session& session, const Resource& resource) {
  Testing::Execute(session,
                   "INSERT INTO resource (id, data_size, data_sha1, created, updated, name, "
                   "extension, source_url) VALUES ('" +
                       UuidToStdString(resource.GetId()) + "', 0, '', 0, 0, 'n', 'png', '')");
}

class CopyingResources : public ResourceService {
 public:
  explicit CopyingResources(Poco::Data::Session& session) : session_(session) {}
  DestroyableCollection<Uuid*>* GetResourceIds(const Enumerable<Resource*>&) override {
    return nullptr;
  }
  DestroyableCollection<Resource*>* GetResources(const Enumerable<Uuid*>&) override {
    return nullptr;
  }
  Resource* CopyResource(const Resource& resource) override {
    copies.emplace_back(resource.CloneWithNewId());
    StoreResourceRow(session_, *copies.back());
    return copies.back().get();
  }
  DestroyableCollection<Resource*>* CopyResources(const Enumerable<Resource*>&) override {
    return nullptr;
  }
  LargeObject* GetData(const Uuid&) override { return nullptr; }
  std::vector<DestroyingPtr<Resource>> copies;

 private:
  Poco::Data::Session& session_;
};

TEST_F(NoteCopierTest, ValuesAreCopiedWithTheirIdsResolvedAndResourcesDuplicated) {
  const PocoUuid picture("a0000000-0000-4000-8000-000000000001");
  const PocoUuid files("a0000000-0000-4000-8000-000000000002");
  const PocoUuid link("a0000000-0000-4000-8000-000000000003");
  const PocoUuid links("a0000000-0000-4000-8000-000000000004");
  fixture.DefineAttribute(picture, ValueType::Resource);
  fixture.DefineAttribute(files, ValueType::ResourceCollection);
  fixture.DefineAttribute(link, ValueType::Note);
  fixture.DefineAttribute(links, ValueType::NoteCollection);
  const PocoUuid cloneGroup("c1000000-0000-4000-8000-000000000001");
  auto resource = [](const char* name) {
    return DestroyingPtr<Resource>(
        CreateLinkResource(StringImpl(name), StringImpl("png"), StringImpl(""), 3));
  };
  DestroyingPtr<Resource> r1 = resource("one"), r2 = resource("two");
  StoreResourceRow(fixture.Session(), *r1);
  StoreResourceRow(fixture.Session(), *r2);

  Note* other = Add("Other");
  Note* a = Add("A");
  Note* a1 = Add("A1", a);
  a->SetCloneGroupId(cloneGroup);
  a->GetAttributeValueMap().SetValue(*DestroyingPtr<Value>(CreateResourceValue(r1->GetId())),
                                     picture);
  {
    SetCollection<Uuid*, DestroyReleasePolicy> ids;
    ids.Add(new PocoUuid(r2->GetId()));
    a1->GetAttributeValueMap().SetValue(*DestroyingPtr<Value>(CreateResourceCollectionValue(ids)),
                                        files);
  }
  // A links to its child, which is copied, and to Other, which is not.
  a->GetAttributeValueMap().SetValue(*DestroyingPtr<Value>(CreateNoteValue(other->GetId())), link);
  {
    SetCollection<Uuid*, DestroyReleasePolicy> ids;
    ids.Add(new PocoUuid(a1->GetId()));
    ids.Add(new PocoUuid(other->GetId()));
    a->GetAttributeValueMap().SetValue(*DestroyingPtr<Value>(CreateNoteCollectionValue(ids)),
                                       links);
  }
  fixture.Commit();

  ResourceNotes notes;
  notes.single[UuidToStdString(a->GetId())] = r1.get();
  notes.many[UuidToStdString(a1->GetId())] = {r2.get()};
  fixture.EntityManager().SetNoteService(&notes);
  CopyingResources inner(fixture.Session());
  EntityIdMaps maps;
  MappedResourceService resources(&inner, &maps);
  // Notes map to their copies as they are made; unmapped ones have no counterpart.
  class Recording : public NoteCopierEventListener {
   public:
    explicit Recording(EntityIdMaps& maps) : maps_(maps) {}
    void OnNoteCopied(const Uuid& source, const Uuid& copy) override {
      maps_.AddIdMapping(IdMapKind::Note, source, copy);
    }
    EntityIdMaps& maps_;
  } recording(maps);
  // The child is mapped already, to a note that stands for its counterpart.
  const PocoUuid a1Copy(Add("Z")->GetId());
  maps.AddIdMapping(IdMapKind::Note, a1->GetId(), a1Copy);
  MappedEntityResolver resolver(&maps, MappedEntityResolver::kPassThrough);
  NoteCopier copier(&fixture.EntityManager(), &resources, resolver);
  copier.SetEventListener(&recording);
  TreeRows items(fixture.Session(), fixture.sectionId, {a});
  Note* copy = copier.CopyNotes(items, other, NoteDestination::After, CopyDepth::WithDescendants);
  ASSERT_NE(copy, nullptr);
  fixture.Commit();

  ASSERT_EQ(inner.copies.size(), 2u);
  EXPECT_STREQ(copy->GetTitle().c_str(), "A");
  EXPECT_EQ(UuidToStdString(copy->GetCloneGroupId()), cloneGroup.ToStdString());
  const auto* copied =
      dynamic_cast<const ResourceValue*>(copy->GetAttributeValueMap().GetValue(picture));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(UuidToStdString(*copied->GetValue()), UuidToStdString(inner.copies[0]->GetId()));
  EXPECT_EQ(UuidToStdString(maps.MapId(IdMapKind::Resource, r1->GetId())),
            UuidToStdString(inner.copies[0]->GetId()));
  EXPECT_EQ(UuidToStdString(maps.MapId(IdMapKind::Resource, r2->GetId())),
            UuidToStdString(inner.copies[1]->GetId()));
  // Pass-through keeps the link to Other; the child's link points at its mapped copy.
  const auto* linked = dynamic_cast<const NoteValue*>(copy->GetAttributeValueMap().GetValue(link));
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(UuidToStdString(*linked->GetValue()), UuidToStdString(other->GetId()));
  const auto* linkedAll =
      dynamic_cast<const NoteCollectionValue*>(copy->GetAttributeValueMap().GetValue(links));
  ASSERT_NE(linkedAll, nullptr);
  std::set<std::string> targets;
  DestroyingPtr<Enumerator<Uuid*>> each(linkedAll->GetValue().GetEnumerator());
  while (each->MoveNext()) targets.insert(UuidToStdString(*each->GetCurrent()));
  EXPECT_EQ(targets,
            (std::set<std::string>{a1Copy.ToStdString(), UuidToStdString(other->GetId())}));

  // The copy's child holds its own duplicate of the collection's resource; the source keeps
  // its resource, the copies being new ones.
  fixture.Reopen();
  EXPECT_EQ(Testing::QueryText(fixture.Session(),
                               "SELECT count(*) FROM attribute_value WHERE resource_id_value = '" +
                                   UuidToStdString(inner.copies[1]->GetId()) + "'"),
            "1");
  EXPECT_EQ(TreeOrder(fixture, fixture.sectionId),
            (std::vector<std::string>{"Other:0", "A:0", "A1:1", "A:0", "A1:1", "Z:0"}));
}

TEST_F(NoteCopierTest, ValuesOfAttributesTheSourceDoesNotKnowAreLeftOut) {
  const PocoUuid gone("a0000000-0000-4000-8000-000000000009");
  fixture.DefineAttribute(gone, ValueType::Text);
  Note* a = Add("A");
  a->GetAttributeValueMap().SetValue(*DestroyingPtr<Value>(CreateTextValue(StringImpl("x"))), gone);
  fixture.Commit();
  fixture.Attributes().Forget(gone);
  Note* copy = Copy({a}, a, NoteDestination::After);
  EXPECT_STREQ(copy->GetTitle().c_str(), "A");
  EXPECT_FALSE(copy->GetAttributeValueMap().HasValue(gone));
}

TEST(NoteDestinationTest, OnlyChildDestinationsGoOneLevelDown) {
  struct Case {
    int32_t code;
    bool child;
    bool sibling;
  };
  for (const Case& c : {Case{-1, false, false},
                        {0, false, true},
                        {1, false, true},
                        {2, true, false},
                        {3, true, false},
                        {4, false, false}}) {
    const auto destination = static_cast<NoteDestination>(c.code);
    EXPECT_EQ(IsChildNoteDestination(destination), c.child) << c.code;
    EXPECT_EQ(IsSiblingNoteDestination(destination), c.sibling) << c.code;
    EXPECT_EQ(NoteDestinationLevelAdjustment(destination), c.child ? 1 : 0) << c.code;
  }
}

}  // namespace
}  // namespace KestrinCore
