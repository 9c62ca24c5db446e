/*
 * Opens, creates and fills notebook files in the test's folder and checks what the opening
 * functions promise about limits, error states, ownership and identity. The later tests build
 * outlines with IndentOutlineBuilder, which turns a sequence of levels into parents and children.
 * Changes run in a transaction made from the entity manager. Where stored data matters, a test
 * commits, clears the cache and then reads again.
 */
#include "sessions/notebook_opening.h"

#include <gtest/gtest.h>

#include <QFile>

#include "api/core_values.h"
#include "api/database.h"
#include "api/note_repository.h"
#include "api/section_group.h"
#include "api/tree_item.h"
#include "sessions/indent_outline_builder.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

using ManagerPtr = KestrinCore::DestroyingPtr<KestrinCore::EntityManager>;
using NotebookOpeningTest = SessionsTest;

TEST_F(NotebookOpeningTest, OpensWithTheProgramsProfileAndLeavesNoJournalBehind) {
  const QString file = FilePath(QStringLiteral("Plan.knb"));
  {
    // The inner block closes the notebook before the check for a journal and before the same file
    // is opened again.
    const ManagerPtr manager(OpenManager(file));
    ASSERT_TRUE(manager);
    // 209,715,200 is 200 * 1024 * 1024, the note size limit of the program's profile.
    EXPECT_EQ(manager->GetLimits()->GetMaxNoteSize(), 209715200u);
  }
  EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));

  // Over a connection the caller opened, which the entity manager takes over.
  const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> connection(
      CreateDatabaseFileConnection(ToCoreString(file).get(), GetEmptyString()));
  ASSERT_TRUE(connection->IsValid());
  // The connection is taken out of its result and handed over for good; from here on the entity
  // manager answers for it.
  const FallibleEntityManagerPtr opened = OpenEntityManager(ConnectionPtr(connection->GetValue()));
  ASSERT_TRUE(opened->IsValid());
  // The value taken out of the result is the caller's to destroy, hence the owning pointer.
  const ManagerPtr manager(opened->GetValue());
  EXPECT_EQ(manager->GetLimits()->GetMaxNoteSize(), 209715200u);
  EXPECT_EQ(ToUnicodeString(manager->GetConnection()->GetFileName()), file);
}

// A bad file is reported through the result, which is not null but invalid, and no exception is
// raised.
TEST_F(NotebookOpeningTest, AFileThatIsNoNotebookGivesStateTenAndIsLeftAlone) {
  const QString file = FilePath(QStringLiteral("Letter.knb"));
  QFile text(file);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write(QByteArray(4096, 'x'));
  text.close();
  const FallibleEntityManagerPtr opened = OpenEntityManager(file);
  ASSERT_TRUE(opened);
  EXPECT_FALSE(opened->IsValid());
  EXPECT_EQ(opened->GetErrorCode(), KestrinCore::ErrorCode::InvalidDatabase);
  EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  // Still the same 4096 bytes: the failed attempt has written nothing into a file that belongs to
  // something else.
  EXPECT_EQ(text.readAll(), QByteArray(4096, 'x'));
}

TEST_F(NotebookOpeningTest, ANotebookFromATemplateGetsItsOwnIdentity) {
  const QString templateFile = FilePath(QStringLiteral("Template.knb"));
  QString templateNotebookId;
  {
    const ManagerPtr manager(OpenManager(templateFile));
    ASSERT_TRUE(manager && manager->GetNotebookId());
    // Kept as text, because the manager and its id are gone at the end of this block, before the
    // file serves as a template.
    templateNotebookId = UuidToUnicodeString(*manager->GetNotebookId());
  }
  const QString file = FilePath(QStringLiteral("New.knb"));
  EXPECT_TRUE(CreateDatabaseFromTemplate(file, templateFile));
  const ManagerPtr manager(OpenManager(file));
  ASSERT_TRUE(manager && manager->GetNotebookId());
  // The new notebook must not share the template's id, or the two could not be told apart by it.
  EXPECT_NE(UuidToUnicodeString(*manager->GetNotebookId()), templateNotebookId);

  EXPECT_FALSE(CreateDatabaseFromTemplate(FilePath(QStringLiteral("Other.knb")),
                                          FilePath(QStringLiteral("Missing.knb"))));
  // A missing template fails before a target file is left behind.
  EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("Other.knb"))));
}

TEST_F(NotebookOpeningTest, SectionsGroupsAndTopLevelNotes) {
  const ManagerPtr manager(OpenManager(FilePath(QStringLiteral("Plan.knb"))));
  ASSERT_TRUE(manager);
  QString groupId;
  QString sectionId;
  {
    // The block ends the transaction before the cache is cleared. Only the ids leave it, as texts,
    // so that no pointer to a cached object is used afterwards.
    ScopedTransaction transaction = ScopedTransaction::FromEntityManager(manager.get());
    KestrinCore::SectionGroup* group =
        CreateSectionGroup(*manager, GetUserRootSectionGroupId(), QStringLiteral("Work"));
    ASSERT_NE(group, nullptr);
    // A random id stands for a parent that does not exist, which gives null instead of an
    // exception.
    const KestrinCore::DestroyingPtr<KestrinCore::Uuid> missing(CreateRandomUuid());
    EXPECT_EQ(CreateSectionGroup(*manager, *missing, QStringLiteral("Lost")), nullptr);
    KestrinCore::Section* section =
        CreateSection(*manager, group->GetId(), QStringLiteral("Tasks"),
                      KestrinCore::PerspectiveType::List, *GetNullUuid());
    ASSERT_NE(section, nullptr);
    KestrinCore::Note* note = AddTopLevelNote(*manager, section->GetId());
    ASSERT_NE(note, nullptr);
    // The library counts levels from 0, unlike GetNoteLevel, which gives 1 for a top-level note.
    EXPECT_EQ(note->GetLevel(), 0);
    EXPECT_TRUE(UuidEquals(note->GetTemplateId(),
                           GetOutlineDefaultTemplateId(*manager->GetOutline(section->GetId()))));
    note->SetTitle(*ToCoreString(QStringLiteral("First")));
    // Comes after the title is set, so that the title is among the pending changes written before
    // indexing.
    IndexNote(*note, *manager);
    groupId = UuidToUnicodeString(group->GetId());
    sectionId = UuidToUnicodeString(section->GetId());
    transaction.Commit();
  }
  // Without this the checks below could be met by the objects still in memory and prove nothing
  // about what was stored.
  manager->ClearCache();
  KestrinCore::Section* section = manager->GetSectionRepository()->Find(*ToCoreUuid(sectionId));
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(UuidToUnicodeString(section->GetSectionGroupId()), groupId);
  EXPECT_EQ(ToUnicodeString(section->GetTitle()), QStringLiteral("Tasks"));
  KestrinCore::Note* first =
      manager->GetNoteRepository()->GetFirstTopLevelNote(*ToCoreUuid(sectionId));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ToUnicodeString(first->GetTitle()), QStringLiteral("First"));
}

// Started under a nested note, the builder goes down from it and back up past it to the
// levels of its ancestors.
TEST_F(NotebookOpeningTest, TheOutlineBuilderClimbsAboveItsStartNote) {
  const ManagerPtr manager(OpenManager(FilePath(QStringLiteral("Climb.knb"))));
  ASSERT_TRUE(manager);
  KestrinCore::Section* section = FirstSection(*manager);
  ASSERT_NE(section, nullptr);
  KestrinCore::Outline* outline = manager->GetOutline(section->GetId());
  ScopedTransaction transaction = ScopedTransaction::FromEntityManager(manager.get());
  // Builds a chain, a at level 0, b below a and c below b, whose deepest note is the start for the
  // second builder.
  IndentOutlineBuilder first(*outline, *outline->GetRoot(), *GetNullUuid());
  KestrinCore::Note* a = first.AddAtLevel(0);
  KestrinCore::Note* b = first.AddAtLevel(1);
  KestrinCore::Note* c = first.AddAtLevel(2);
  // Starting at c, which has level 2, level 3 goes below c, level 2 beside c under b, level 0 to
  // the top after a, and level 1 below the new top-level note f.
  IndentOutlineBuilder second(*outline, *c, *GetNullUuid());
  KestrinCore::Note* d = second.AddAtLevel(3);
  KestrinCore::Note* e = second.AddAtLevel(2);
  KestrinCore::Note* f = second.AddAtLevel(0);
  KestrinCore::Note* g = second.AddAtLevel(1);
  EXPECT_EQ(d->GetParent(), c);
  EXPECT_EQ(e->GetParent(), b);
  EXPECT_TRUE(f->GetParent()->IsRoot());
  // Having the root as parent is not enough: f must also come after a, whose branch the builder
  // has left.
  EXPECT_GT(f->GetPosition(), a->GetPosition());
  EXPECT_EQ(g->GetParent(), f);
  transaction.Commit();
}

TEST_F(NotebookOpeningTest, TheOutlineBuilderNestsByLevelOneStepAtATime) {
  const ManagerPtr manager(OpenManager(FilePath(QStringLiteral("Plan.knb"))));
  ASSERT_TRUE(manager);
  KestrinCore::Section* section = FirstSection(*manager);
  ASSERT_NE(section, nullptr);
  const AutoUuid sectionId(section->GetId());
  KestrinCore::Outline* outline = manager->GetOutline(sectionId.Get());
  struct Case {
    std::vector<int> levels;
    // For each added note, the index of its parent among them (-1: the top level).
    std::vector<int> parents;
  };
  // The first row gives A(B, C(D)), E. In the second, a jump from 0 to 3 goes only one step down,
  // so the note becomes a child of the first. In the third, negative levels count as the top
  // level.
  const Case cases[] = {
      {{0, 1, 1, 2, 0}, {-1, 0, 0, 2, -1}},
      {{0, 3}, {-1, 0}},
      {{-5, 0, -1}, {-1, -1, -1}},
  };
  ScopedTransaction transaction = ScopedTransaction::FromEntityManager(manager.get());
  for (const Case& c : cases) {
    IndentOutlineBuilder builder(*outline, *outline->GetRoot(), *GetNullUuid());
    // The id is null until a note is added, and later stays that of the first one, as checked
    // after the loop.
    EXPECT_TRUE(builder.GetFirstNoteId().IsNull());
    std::vector<KestrinCore::Note*> added;
    // Notes are collected in the order of the levels, so the indexes in parents point into this
    // vector.
    for (int level : c.levels) added.push_back(builder.AddAtLevel(level));
    for (size_t i = 0; i < added.size(); ++i) {
      KestrinCore::Note* parent = added[i]->GetParent();
      if (c.parents[i] < 0) {
        EXPECT_TRUE(parent->IsRoot()) << i;
      } else {
        EXPECT_EQ(parent, added[static_cast<size_t>(c.parents[i])]) << i;
      }
    }
    EXPECT_TRUE(UuidEquals(builder.GetFirstNoteId(), added.front()->GetId()));
  }
  transaction.Commit();
  // Siblings follow each other: A(B, C(D)), E.
  KestrinCore::NoteRepository* notes = manager->GetNoteRepository();
  manager->ClearCache();
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::TreeItem*>> items(
      notes->GetTreeItems(sectionId.Get(), *GetNullUuid()));
  std::vector<int> depths;
  while (items->MoveNext()) depths.push_back(items->GetCurrent()->GetDepth());
  ASSERT_GE(depths.size(), 5u);
  // The three rows add 5 + 2 + 3 = 10 notes at the end of the outline, so the last ten depths are
  // theirs, and the first five of these belong to the first row. Counting from the end skips notes
  // the section already had.
  EXPECT_EQ(std::vector<int>(depths.end() - 10, depths.end() - 5),
            (std::vector<int>{0, 1, 1, 2, 0}));
}

}  // namespace
}  // namespace Kestrin
