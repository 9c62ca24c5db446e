// The outline service and the outline builder of a notebook opened through the entity manager
// factory: moves, copies and clones of notes and branches, sorting, lineage and tree places.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "api/exceptions.h"
#include "api/form.h"
#include "api/large_object.h"
#include "api/note.h"
#include "api/note_destination.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/outline_service.h"
#include "api/resource.h"
#include "api/resource_repository.h"
#include "api/resource_service.h"
#include "api/resource_uri.h"
#include "api/system_attributes.h"
#include "api/tree_item.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/vector_list.h"
#include "entity_manager/test_support_notebooks.h"
#include "schema/system_attributes.h"
#include "storage/poco_large_object.h"

namespace KestrinCore {
namespace {

using Testing::CommitOrFail;
using Testing::OpenNotebook;
using Testing::SessionOf;
using Tree = std::vector<std::string>;

using Testing::kSection;
// A second section beside kSection, so a test can move or copy notes between two outlines of one
// notebook.
const std::string kOther = "5ec00000-0000-4000-8000-000000000002";

using D = NoteDestination;

// Each test gets a notebook of its own in a temporary folder, with two sections and no notes added
// yet. Changes stay pending in the unit of work until CommitOrFail, which most tests call before
// an operation and again before they read the tree.
class OutlineServiceStorageTest : public ::testing::Test {
 protected:
  OutlineServiceStorageTest() : manager(OpenNotebook(folder.File("outlines.knb"))) {
    // The section rows go in through the session, before a test asks for the outline of either
    // section.
    Testing::InsertSectionRows(SessionOf(*manager), kSection);
    Testing::InsertSectionRows(SessionOf(*manager), kOther);
  }
  Outline& OutlineOf(const std::string& section) { return *manager->GetOutline(PocoUuid(section)); }
  NoteRepository& Notes() { return *manager->GetNoteRepository(); }
  OutlineService& Service() { return *manager->GetOutlineService(); }
  // Appends a titled note, at the top level when no parent is given. The outline is picked by the
  // section argument alone, so a parent from another section needs that section passed along with
  // it.
  Note* Add(const std::string& title, Note* parent = nullptr,
            const std::string& section = kSection) {
    Outline& outline = OutlineOf(section);
    Note* note = parent ? outline.AddLastChild(parent) : outline.AddTopLevelNote();
    note->SetTitle(StringImpl(title));
    return note;
  }
  // "title:depth" in tree order.
  Tree TreeOf(const std::string& section = kSection) {
    // The null id as the start walks the whole section. Depth counts from 0 at the top level, so A
    // with a child A1 gives A:0, A1:1.
    DestroyingPtr<Enumerator<const TreeItem*>> items(
        Notes().GetTreeItems(PocoUuid(section), NullUuid()));
    Tree walked;
    while (items->MoveNext()) {
      // The title comes from the repository's note, while depth and order come from the tree item;
      // a tree check thus covers both.
      Note* note = Notes().Find(items->GetCurrent()->GetId());
      walked.push_back(std::string(note->GetTitle().c_str()) + ":" +
                       std::to_string(items->GetCurrent()->GetDepth()));
    }
    return walked;
  }
  // The list owns the ids made here and destroys them with itself. A call such as
  // MoveNotes(*IdsOf({a}), ...) works because the temporary list lives until the whole expression
  // ends; a reference kept longer would dangle.
  static std::unique_ptr<VectorList<Uuid*, DestroyReleasePolicy>> IdsOf(
      const std::vector<Note*>& notes) {
    auto ids = std::make_unique<VectorList<Uuid*, DestroyReleasePolicy>>();
    for (Note* note : notes) ids->Add(new PocoUuid(note->GetId()));
    return ids;
  }

  // Declared before the manager because the manager opens a file inside the folder. Members are
  // destroyed in reverse, so the manager goes first and the folder outlives it.
  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager;
};

// Only A is named in the move. The service reads the ids of A's branch, gives every member the
// target's outline, and then places A alone; the descendants keep their parents and so their
// shape.
TEST_F(OutlineServiceStorageTest, AMovedBranchChangesSectionWithAllItsNotes) {
  Note* a = Add("A");
  Add("A1", a);
  Note* a2 = Add("A2", a);
  Add("A2a", a2);
  Add("rest");
  Note* t = Add("T", nullptr, kOther);
  CommitOrFail(*manager);
  Service().MoveNote(a, t, D::Before);
  CommitOrFail(*manager);
  EXPECT_EQ(TreeOf(kOther), (Tree{"A:0", "A1:1", "A2:1", "A2a:2", "T:0"}));
  EXPECT_EQ(TreeOf(kSection), (Tree{"rest:0"}));
  // The pointer taken before the move sees the new section, although A2 was never passed to the
  // service.
  EXPECT_EQ(UuidToStdString(a2->GetOutline()->GetSectionId()), kOther);
  // T and the four notes of A's branch: A, A1, A2 and A2a.
  EXPECT_EQ(Notes().CountNotesInSection(PocoUuid(kOther)), 5u);
}

// Every operation that places a list at a destination keeps the list's order there.
TEST_F(OutlineServiceStorageTest, ListsKeepTheirOrderAtEveryDestination) {
  struct Operation {
    const char* name;
    std::function<void(OutlineService&, const List<Uuid*>&, Note*, D)> run;
    // A move leaves the source section empty; copies and clones must leave it as it was.
    bool keepsSources;
  };
  const Operation operations[] = {
      {"move",
       [](OutlineService& s, const List<Uuid*>& ids, Note* t, D d) { s.MoveNotes(ids, t, d); },
       false},
      {"copy",
       [](OutlineService& s, const List<Uuid*>& ids, Note* t, D d) {
         // The caller owns the returned result, so the temporary destroys it at once. The copied
         // notes are not part of it and stay in the tree.
         DestroyingPtr<Fallible<Note>>(s.CopyNotes(ids, t, d));
       },
       true},
      {"copy branches",
       [](OutlineService& s, const List<Uuid*>& ids, Note* t, D d) {
         DestroyingPtr<Fallible<Note>>(s.CopyBranches(ids, t, d));
       },
       true},
      {"clone",
       [](OutlineService& s, const List<Uuid*>& ids, Note* t, D d) {
         DestroyingPtr<Fallible<Note>>(s.CloneNotes(ids, t, d));
       },
       true},
  };
  struct Place {
    D destination;
    Tree expected;
  };
  // T has a child K and a following sibling Q, so that the four destinations give four different
  // trees: K tells first child from last child, and Q shows that After means directly behind T's
  // branch and not at the end of P's children.
  const Place places[] = {
      {D::Before, {"P:0", "A:1", "B:1", "C:1", "T:1", "K:2", "Q:1"}},
      {D::After, {"P:0", "T:1", "K:2", "A:1", "B:1", "C:1", "Q:1"}},
      {D::FirstChild, {"P:0", "T:1", "A:2", "B:2", "C:2", "K:2", "Q:1"}},
      {D::LastChild, {"P:0", "T:1", "K:2", "A:2", "B:2", "C:2", "Q:1"}},
  };
  for (const Operation& operation : operations) {
    for (const Place& place : places) {
      SCOPED_TRACE(std::string(operation.name) + " to " +
                   std::to_string(static_cast<int>(place.destination)));
      // Every pairing of operation and destination, 16 in all, works in fresh sections, so notes
      // left by an earlier pairing cannot show up in the trees compared here.
      const std::string section = PocoUuid().ToStdString();
      Testing::InsertSectionRows(SessionOf(*manager), section);
      Note* p = Add("P", nullptr, section);
      Note* t = Add("T", p, section);
      Add("K", t, section);
      Add("Q", p, section);
      // The sources stand in the other order, in another section.
      const std::string sources = PocoUuid().ToStdString();
      Testing::InsertSectionRows(SessionOf(*manager), sources);
      Note* c = Add("C", nullptr, sources);
      Note* b = Add("B", nullptr, sources);
      Note* a = Add("A", nullptr, sources);
      CommitOrFail(*manager);
      // The list asks for A, B, C while the source section holds C, B, A, so the result must
      // follow the list and not the tree. Placing each note at the destination itself would fail
      // for FirstChild: A, then B before it, then C before both gives C, B, A. Moves and clones
      // therefore put only the first note at the destination and each further one after its
      // predecessor.
      operation.run(Service(), *IdsOf({a, b, c}), t, place.destination);
      CommitOrFail(*manager);
      EXPECT_EQ(TreeOf(section), place.expected);
      EXPECT_EQ(TreeOf(sources), operation.keepsSources ? (Tree{"C:0", "B:0", "A:0"}) : Tree{});
    }
  }
}

// The service checks the new parent and its ancestors against the moved notes before it places
// anything, so a refusal has nothing to undo.
TEST_F(OutlineServiceStorageTest, AMoveBelowItsOwnBranchIsRefusedAndChangesNothing) {
  Note* a = Add("A");
  Note* child = Add("child", a);
  Note* grandchild = Add("grandchild", child);
  Note* b = Add("B");
  Note* t = Add("T", nullptr, kOther);
  CommitOrFail(*manager);
  const Tree before = TreeOf();
  for (D destination : {D::Before, D::After, D::FirstChild, D::LastChild}) {
    // All four destinations lead into A's own branch. Before and After make child the new parent,
    // the other two make grandchild the new parent, and the walk up from either one meets A.
    EXPECT_THROW(Service().MoveNote(a, grandchild, destination), InvalidArgumentException);
  }
  // Here the new parent is A itself, so the first step of the walk already matches.
  EXPECT_THROW(Service().MoveNote(a, a, D::FirstChild), InvalidArgumentException);
  // One refused note of a list keeps all of them where they are.
  EXPECT_THROW(Service().MoveNotes(*IdsOf({b, a}), child, D::LastChild), InvalidArgumentException);
  // An unknown destination is refused before the branch leaves its section.
  EXPECT_THROW(Service().MoveNote(a, t, static_cast<D>(4)), KestrinCoreException);
  // The commit would write any half-made move, so the trees read afterwards prove that nothing was
  // left pending.
  CommitOrFail(*manager);
  EXPECT_EQ(TreeOf(), before);
  EXPECT_EQ(TreeOf(kOther), (Tree{"T:0"}));
  // Copies and clones report an unknown destination as an error code, where moves throw. The
  // values -1 and 7 lie on either side of the valid range 0 to 3.
  DestroyingPtr<Fallible<Note>> copied(Service().CopyNotes(*IdsOf({a}), t, static_cast<D>(-1)));
  EXPECT_EQ(copied->GetErrorCode(), ErrorCode::InvalidArgument);
  DestroyingPtr<Fallible<Note>> cloned(Service().CloneNotes(*IdsOf({a}), t, static_cast<D>(7)));
  EXPECT_EQ(cloned->GetErrorCode(), ErrorCode::InvalidArgument);
  EXPECT_EQ(TreeOf(kOther), (Tree{"T:0"}));
}

TEST_F(OutlineServiceStorageTest, ACopiedBranchKeepsItsShapeBesideTheTarget) {
  Note* a = Add("A");
  Note* b = Add("B", a);
  Add("C", b);
  Add("D", a);
  Note* t = Add("T");
  Add("U");
  CommitOrFail(*manager);
  // U stands after T so that the copy has to land between the two, not merely at the end of the
  // section.
  DestroyingPtr<Fallible<Note>> copied(Service().CopyBranch(a, t, D::After));
  ASSERT_TRUE(copied->IsValid());
  Note* copy = copied->Get();
  ASSERT_NE(copy, nullptr);
  // A copy is a new note with its own id, even though its title and shape match the source.
  EXPECT_NE(UuidToStdString(copy->GetId()), UuidToStdString(a->GetId()));
  CommitOrFail(*manager);
  EXPECT_EQ(TreeOf(), (Tree{"A:0", "B:1", "C:2", "D:1", "T:0", "A:0", "B:1", "C:2", "D:1", "U:0"}));
  // Copying notes alone leaves the descendants behind.
  DestroyingPtr<Fallible<Note>> alone(Service().CopyNotes(*IdsOf({a}), t, D::FirstChild));
  CommitOrFail(*manager);
  EXPECT_EQ(Notes().CountChildNotes(alone->Get()->GetId()), 0u);
  // The earlier branch copy stands beside T and not under it, so the single copied note is T's
  // only child.
  EXPECT_EQ(Notes().CountChildNotes(t->GetId()), 1u);
}

// The root has no siblings: a copy beside it is refused before a single note is copied, so the
// caller's commit writes nothing.
TEST_F(OutlineServiceStorageTest, ACopyBesideTheRootIsRefusedBeforeAnythingIsCopied) {
  Note* a = Add("A");
  Add("B", a);
  CommitOrFail(*manager);
  // The root is a valid target for child destinations, but it has no parent that could hold a
  // sibling.
  Note* root = OutlineOf(kSection).GetRoot();
  for (D destination : {D::Before, D::After}) {
    EXPECT_THROW(DestroyingPtr<Fallible<Note>>(Service().CopyBranch(a, root, destination)),
                 InvalidArgumentException);
    // Committing inside the loop shows for each destination separately that no copied note was
    // left pending.
    CommitOrFail(*manager);
    EXPECT_EQ(TreeOf(), (Tree{"A:0", "B:1"}));
  }
}

// An outline places notes in its own section only; the service moves branches between them.
TEST_F(OutlineServiceStorageTest, OutlinesRefuseMovesAcrossSections) {
  Note* a = Add("A");
  Add("A1", a);
  Note* t = Add("T", nullptr, kOther);
  CommitOrFail(*manager);
  // Both outlines are asked, because the refusal must hold whether the outline owns the note being
  // moved or the note it is placed by.
  for (const std::string& section : {kSection, kOther}) {
    Outline& outline = OutlineOf(section);
    EXPECT_THROW(outline.MoveToLastChild(a, t), InvalidArgumentException) << section;
    EXPECT_THROW(outline.MoveToFirstChild(a, t), InvalidArgumentException) << section;
    EXPECT_THROW(outline.MoveBefore(a, t), InvalidArgumentException) << section;
    // The roles are swapped here: T is moved beside A, so each outline meets the foreign note once
    // as the target and once as the note to move.
    EXPECT_THROW(outline.MoveAfter(t, a), InvalidArgumentException) << section;
  }
  CommitOrFail(*manager);
  EXPECT_EQ(TreeOf(kSection), (Tree{"A:0", "A1:1"}));
  EXPECT_EQ(TreeOf(kOther), (Tree{"T:0"}));
}

// Clones and copies handle the list one id at a time and stop at the first id without a note,
// keeping what they have already made. A move first collects the notes it can find and skips the
// rest.
TEST_F(OutlineServiceStorageTest, AMissingIdStopsCopiesAndClonesButNotMoves) {
  Note* a = Add("A");
  Note* b = Add("B");
  Note* t = Add("T", nullptr, kOther);
  CommitOrFail(*manager);
  VectorList<Uuid*, DestroyReleasePolicy> ids;
  ids.Add(new PocoUuid(a->GetId()));
  // A new id that belongs to no note, placed between two real ones to show what happens to the
  // notes before and after it.
  ids.Add(new PocoUuid());
  ids.Add(new PocoUuid(b->GetId()));
  DestroyingPtr<Fallible<Note>> cloned(Service().CloneNotes(ids, t, D::LastChild));
  EXPECT_EQ(cloned->GetErrorCode(), ErrorCode::NoteNotFound);
  DestroyingPtr<Fallible<Note>> copied(Service().CopyNotes(ids, t, D::LastChild));
  EXPECT_EQ(copied->GetErrorCode(), ErrorCode::NoteNotFound);
  CommitOrFail(*manager);
  // One A is the clone and the other the copy. B is missing from both runs because it comes after
  // the unknown id.
  EXPECT_EQ(TreeOf(kOther), (Tree{"T:0", "A:1", "A:1"}));
  // The same list now moves A and B, passing over the unknown id between them.
  Service().MoveNotes(ids, t, D::Before);
  CommitOrFail(*manager);
  EXPECT_EQ(TreeOf(kOther), (Tree{"A:0", "B:0", "T:0", "A:1", "A:1"}));
  // An empty list places nothing and answers no note.
  VectorList<Uuid*, DestroyReleasePolicy> none;
  DestroyingPtr<Fallible<Note>> nothing(Service().CloneNotes(none, t, D::After));
  EXPECT_TRUE(nothing->IsValid());
  // A valid result can still hold no note, so a caller has to check Get() as well as IsValid().
  EXPECT_EQ(nothing->Get(), nullptr);
}

// Unlike a copy, a clone stays tied to its source through a common clone group.
TEST_F(OutlineServiceStorageTest, ClonesShareTheSourcesValues) {
  Note* a = Add("A");
  Note* t = Add("T");
  CommitOrFail(*manager);
  DestroyingPtr<Fallible<Note>> cloned(Service().CloneNotes(*IdsOf({a}), t, D::FirstChild));
  Note* clone = cloned->Get();
  CommitOrFail(*manager);
  EXPECT_TRUE(clone->IsClone());
  EXPECT_EQ(UuidToStdString(clone->GetCloneGroupId()), UuidToStdString(a->GetCloneGroupId()));
  // Only the source is renamed, yet the clone's title changes too, since the group shares the
  // value.
  a->SetTitle(StringImpl("A renamed"));
  CommitOrFail(*manager);
  EXPECT_EQ(TreeOf(), (Tree{"A renamed:0", "T:0", "A renamed:1"}));
}

TEST_F(OutlineServiceStorageTest, SortLineageAndTreePlaces) {
  Note* a = Add("A");
  Note* b = Add("B", a);
  Note* deep = Add("deep", b);
  Add("c", a);
  Add("a ", a);
  // Zed is put ahead of B, so the children start out as Zed, B, c, a and the sort has to reorder
  // them.
  Note* first = OutlineOf(kSection).AddFirstChild(a);
  first->SetTitle(StringImpl("Zed"));
  // Pending changes are written first.
  Service().SortSiblings(b);
  CommitOrFail(*manager);
  // The order ignores case: comparing bytes would put B and Zed before the lower-case titles. Only
  // the siblings of B are sorted, and deep travels along under its parent.
  EXPECT_EQ(TreeOf(), (Tree{"A:0", "a :1", "B:1", "deep:2", "c:1", "Zed:1"}));

  DestroyingPtr<String> lineage(Service().GetNoteLineage(deep));
  // The lineage names the ancestors from the top down, joined by a backslash, and leaves out the
  // note itself; for a top-level note it is therefore empty.
  EXPECT_STREQ(lineage->c_str(), "A\\B");
  DestroyingPtr<String> top(Service().GetNoteLineage(a));
  EXPECT_STREQ(top->c_str(), "");
  // Places count from 1 through the whole section in tree order: A 1, a 2, B 3, deep 4, c 5, Zed
  // 6.
  EXPECT_EQ(Service().GetNoteTreePosition(a), 1);
  EXPECT_EQ(Service().GetNoteTreePosition(Notes().Find(first->GetId())), 6);
  Note* next = Add("next");
  // The note is not committed yet; the service writes pending notes before it counts, so the new
  // last note already has its place.
  EXPECT_EQ(Service().GetNoteTreePosition(next), 7);
  // Without a note there is nothing to sort, and the call returns quietly instead of throwing.
  Service().SortSiblings(nullptr);
}

TEST_F(OutlineServiceStorageTest, TheBuilderMakesNotesWhereTheProgramAsks) {
  DestroyingPtr<OutlineBuilder> builder(CreateOutlineBuilder(&OutlineOf(kSection)));
  Note* first = builder->AddTopLevelNote();
  first->SetTitle(StringImpl("first"));
  CommitOrFail(*manager);
  builder->AddAfter(first)->SetTitle(StringImpl("after"));
  builder->AddLastChild(first)->SetTitle(StringImpl("child"));
  EXPECT_THROW(builder->AddAfter(OutlineOf(kSection).GetRoot()), InvalidArgumentException);
  // The builder goes before the commit to show that the notes it made do not depend on it.
  builder.reset();
  CommitOrFail(*manager);
  // The child was added last but comes second, since a note's branch is walked before its next
  // sibling.
  EXPECT_EQ(TreeOf(), (Tree{"first:0", "child:1", "after:0"}));
}

TEST_F(OutlineServiceStorageTest, CopiesPointAtTheirOwnCopiesOfPictures) {
  const std::string bytes = "\x89PNG picture bytes";
  const PocoLargeObject data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  Resource* picture = CreateResource(StringImpl("photo"), StringImpl("png"), StringImpl(""), data);
  manager->GetResourceRepository()->Add(picture);
  const PocoUuid pictureId(picture->GetId());
  DestroyingPtr<String> src(CreateUriForResource(*picture));
  Note* a = Add("A");
  // B sits below A, so the first run has to reach the markup of a descendant and not just that of
  // the top note.
  Note* b = Add("B", a);
  Note* t = Add("T");
  CommitOrFail(*manager);
  const Uuid& content = GetSystemAttributeId(SystemAttribute::NoteContent);
  // The markup holds a picture of the notebook and an ordinary web link. Copying must redirect the
  // first and leave the second alone.
  const std::string linked = "<p><img src=\"" + std::string(src->c_str()) +
                             "\"/><a href=\"https://example.org/\">web</a></p>";
  manager->GetNoteService()->SetAttributeText(b, StringImpl(linked), content);
  CommitOrFail(*manager);

  DestroyingPtr<String> originalMarkup(manager->GetNoteService()->GetAttributeText(b, content));
  // The stored markup reads back unchanged, so differences found later in a copy come from the
  // copying.
  EXPECT_EQ(std::string(originalMarkup->c_str()), linked);

  // The copy of B as the whole branch's copy and as the note alone, in a run that stops at a
  // missing id after it.
  auto ids = IdsOf({b});
  ids->Add(new PocoUuid());
  const std::vector<std::function<Note*()>> copies{
      [&] {
        DestroyingPtr<Fallible<Note>> copied(Service().CopyBranch(a, t, D::LastChild));
        DestroyingPtr<Enumerator<const TreeItem*>> items(
            Notes().GetTreeItems(PocoUuid(kSection), copied->Get()->GetId()));
        // The walk starts with the copy of A itself; the second step reaches its only child, the
        // copy of B.
        items->MoveNext();
        items->MoveNext();
        return Notes().Find(items->GetCurrent()->GetId());
      },
      [&] {
        DestroyingPtr<Fallible<Note>> copied(Service().CopyNotes(*ids, t, D::FirstChild));
        // The result carries the error and not the copy, so the copy has to be looked up through
        // the tree.
        EXPECT_EQ(copied->GetErrorCode(), ErrorCode::NoteNotFound);
        DestroyingPtr<Enumerator<const TreeItem*>> items(
            Notes().GetTreeItems(PocoUuid(kSection), t->GetId()));
        // T comes first in its own walk and its first child second. The copy went in as first
        // child, ahead of the branch the previous run left under T; as last child it would not be
        // found here.
        items->MoveNext();
        items->MoveNext();
        return Notes().Find(items->GetCurrent()->GetId());
      },
  };
  for (const auto& copyOfB : copies) {
    Note* copy = copyOfB();
    CommitOrFail(*manager);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(UuidToStdString(copy->GetId()), UuidToStdString(b->GetId()));
    DestroyingPtr<String> copiedMarkup(manager->GetNoteService()->GetAttributeText(copy, content));
    const std::string copiedText = copiedMarkup->c_str();
    // The original picture's id must be gone from the copy, or both notes would depend on one
    // resource.
    EXPECT_EQ(copiedText.find(pictureId.ToStdString()), std::string::npos) << copiedText;
    EXPECT_NE(copiedText.find("https://example.org/"), std::string::npos) << copiedText;
    // The copy shows a picture of its own with the same bytes.
    const DestroyingPtr<Uuid> shown(
        ExtractResourceIdFromUri(StringImpl(copiedText.substr(copiedText.find("src=\"") + 5))));
    // The text given to the extraction starts right after the opening quote of the src attribute,
    // 5 characters past the match, and runs to the end of the markup, so the id is read from its
    // front.
    ASSERT_NE(shown, nullptr);
    Resource* duplicate = manager->GetResourceRepository()->Find(*shown);
    ASSERT_NE(duplicate, nullptr);
    EXPECT_NE(UuidToStdString(duplicate->GetId()), pictureId.ToStdString());
    DestroyingPtr<LargeObject> duplicated(manager->GetResourceService()->GetData(*shown));
    EXPECT_EQ(duplicated->GetSize(), bytes.size());
  }
}

// A picture the note also holds as an attachment is one resource, and its copy is one too: the
// copy's picture still names the copy's attachment.
TEST_F(OutlineServiceStorageTest, APictureThatIsAlsoAnAttachmentIsCopiedOnce) {
  const std::string bytes = "\x89PNG picture bytes";
  const PocoLargeObject data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  Resource* picture = CreateResource(StringImpl("photo"), StringImpl("png"), StringImpl(""), data);
  DestroyingPtr<String> src(CreateUriForResource(*picture));
  Note* a = Add("A");
  Note* t = Add("T");
  CommitOrFail(*manager);
  NoteService& notes = *manager->GetNoteService();
  ASSERT_EQ(notes.AttachResource(a, picture, GetSystemAttributeId(SystemAttribute::Attachments)),
            ErrorCode::Success);
  notes.SetAttributeText(a, StringImpl("<p><img src=\"" + std::string(src->c_str()) + "\"/></p>"),
                         GetSystemAttributeId(SystemAttribute::NoteContent));
  CommitOrFail(*manager);
  // Counts the stored rows afresh on each call, so it sees only what has been written by then.
  const auto resources = [&] {
    return Testing::QueryInteger(SessionOf(*manager), "SELECT count(*) FROM resource");
  };
  const int64_t before = resources();

  // One copy run shares a single set of id maps between the service that duplicates resources and
  // the resolver that rewrites references, which lets the attachment and the picture end up at the
  // same duplicate.
  DestroyingPtr<Fallible<Note>> copied(Service().CopyBranch(a, t, D::After));
  CommitOrFail(*manager);
  // The copy's content and one copy of the picture.
  EXPECT_EQ(resources(), before + 2);
  // Gathers the distinct resources the copy refers to as attachment or as content picture; a
  // second duplicate would add a second id.
  const std::vector<std::string> referenced = Testing::QueryColumn(
      SessionOf(*manager),
      "SELECT DISTINCT resource_id_value FROM attribute_value WHERE note_id = '" +
          UuidToStdString(copied->Get()->GetId()) + "' AND attribute_id IN ('" +
          UuidToStdString(GetSystemAttributeId(SystemAttribute::Attachments)) + "', '" +
          UuidToStdString(GetSystemAttributeId(SystemAttribute::NoteContentResources)) + "')");
  ASSERT_EQ(referenced.size(), 1u);
  EXPECT_NE(referenced[0], UuidToStdString(picture->GetId()));
}

TEST_F(OutlineServiceStorageTest, TheBuildersTemplateGivesNewNotesItsValues) {
  const Uuid& task = GetSystemTemplateId(3);
  DestroyingPtr<OutlineBuilder> builder(
      CreateOutlineBuilderWithDefaultTemplate(&OutlineOf(kSection), task));
  Note* note = builder->AddTopLevelNote();
  // An explicit null template overrides the builder's default for this one note.
  Note* plain = builder->AddAfter(note, NullUuid());
  CommitOrFail(*manager);
  EXPECT_EQ(UuidToStdString(note->GetTemplateId()), UuidToStdString(task));
  // The form was not set by the caller; it arrives with the template's values.
  EXPECT_EQ(UuidToStdString(note->GetFormId()), UuidToStdString(GetSystemFormId(1)));
  EXPECT_TRUE(plain->GetTemplateId().IsNull());
}

}  // namespace
}  // namespace KestrinCore
