// What a program sees of the library: built from the interface headers and linked against the
// shared library only. Failures come back as codes or as the library's own exceptions, and the
// core log names the operation.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "api/connection.h"
#include "api/core_values.h"
#include "api/database.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/exceptions.h"
#include "api/fallible.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/search.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_group_repository.h"

namespace KestrinCore {
namespace {

// Goes around the new objects the library returns, so that a failed ASSERT, which leaves the test
// early, still releases them.
template <class T>
using Owned = DestroyingPtr<T>;

// Gives each test a folder of its own, named from the process id and the test: process 4711
// running UnreadableFileAnswersACode works in kestrin-boundary-4711-UnreadableFileAnswersACode, so
// parallel runs do not meet.
class LibraryBoundaryTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("kestrin-boundary-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids recur, so a folder left by an earlier run may exist; an old plain.db in it would
    // already hold table t and make CREATE TABLE fail.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // Deleting an entry needs permissions on the folder that holds it, not on the entry, so
    // locked.knb can be removed although its own bits are all cleared.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    std::filesystem::remove_all(folder_);
  }

  // For openings that must fail. A missing result gives Success, which no caller expects, so the
  // caller's comparison fails as well.
  ErrorCode OpenCode(const std::string& path) {
    Owned<String> name(CreateString(path.c_str()));
    Owned<Fallible<EntityManager>> result(GetEntityManagerFactory()->CreateFromFile(*name));
    EXPECT_NE(result, nullptr);
    if (result == nullptr) return ErrorCode::Success;
    EXPECT_TRUE(result->HasFailed()) << path;
    return result->GetErrorCode();
  }

  // Reads the whole log from the current working directory. A file that cannot be opened gives an
  // empty string, and the searches for a message then fail.
  static std::string CoreLog() {
    std::ifstream in("KestrinCore.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path folder_;
};

// What an opening makes of the built-in content, asked for again through the exported
// functions: a complete notebook gains nothing, and a null argument does nothing.
TEST_F(LibraryBoundaryTest, TheBuiltInContentIsMadeThroughExportedFunctions) {
  Owned<String> name(CreateString((folder_ / "built-in.knb").c_str()));
  Owned<Fallible<EntityManager>> opened(GetEntityManagerFactory()->CreateFromFile(*name));
  ASSERT_TRUE(opened != nullptr && opened->IsValid());
  Owned<EntityManager> manager(opened->GetValue());
  Outline* templates = manager->GetOutline(GetTemplatesSectionId());
  ASSERT_NE(templates, nullptr);
  NoteRepository& notes = *manager->GetNoteRepository();
  SectionGroupRepository& groups = *manager->GetSectionGroupRepository();
  // Counts afresh on every call: first the notes in the templates section, then the groups
  // directly under the system root.
  const auto counts = [&] {
    return std::make_pair(notes.CountNotesInSection(GetTemplatesSectionId()),
                          groups.CountChildren(GetSystemRootSectionGroupId()));
  };
  // Taken after the opening, which has already made the built-in content; the calls below must
  // therefore add nothing.
  const auto before = counts();
  CreateMissingDefaultNoteTemplates(templates);
  AddMissingDefaultNoteTemplateValues(templates);
  CreateMissingDefaultSectionGroups(&groups, *manager->GetNotebookId());
  CreateMissingDefaultNoteTemplates(nullptr);
  AddMissingDefaultNoteTemplateValues(nullptr);
  CreateMissingDefaultSectionGroups(nullptr, *manager->GetNotebookId());
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
  EXPECT_EQ(counts(), before);
  // Without a fixed number, an opening that made nothing would pass too, as 0 equals 0.
  EXPECT_EQ(before.first, 4u);
}

TEST_F(LibraryBoundaryTest, FilesThatCannotBeOpenedAnswerACode) {
  // Two different causes, one code: a file whose parent folder does not exist, and a path that
  // names a folder despite its .knb ending.
  const std::filesystem::path directory = folder_ / "a folder.knb";
  std::filesystem::create_directories(directory);
  EXPECT_EQ(OpenCode((folder_ / "missing" / "notes.knb").string()), ErrorCode::UnexpectedFailure);
  EXPECT_EQ(OpenCode(directory.string()), ErrorCode::UnexpectedFailure);
  EXPECT_NE(CoreLog().find("EntityManagerFactory::CreateFromFile exception: "), std::string::npos);
}

TEST_F(LibraryBoundaryTest, UnreadableFileAnswersACode) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  const std::filesystem::path file = folder_ / "locked.knb";
  // The file must exist before its bits are cleared, since setting permissions on a missing path
  // throws. The temporary stream closes it at the end of this statement.
  std::ofstream(file) << "";
  std::filesystem::permissions(file, std::filesystem::perms::none);
  EXPECT_EQ(OpenCode(file.string()), ErrorCode::UnexpectedFailure);
}

TEST_F(LibraryBoundaryTest, UniqueClashIsTheLibrarysOwnException) {
  Owned<String> name(CreateString((folder_ / "plain.db").c_str()));
  Owned<Fallible<Connection>> connection(CreateDatabaseFileConnection(name.get(), nullptr));
  ASSERT_TRUE(connection && connection->IsValid());
  // The result does not own what it holds.
  Owned<Connection> open(connection->Get());
  Owned<Database> database(CreateDatabase(open.get()));
  ASSERT_NE(database, nullptr);
  // The first 'a' goes in without trouble; it is the row that the later insert clashes with.
  for (const char* sql : {"CREATE TABLE t(k TEXT UNIQUE)", "INSERT INTO t VALUES('a')"}) {
    Owned<String> text(CreateString(sql));
    database->Execute(*text);
  }
  Owned<String> clash(CreateString("INSERT INTO t VALUES('a')"));
  try {
    database->Execute(*clash);
    // FAIL returns from the test and throws nothing, so the handlers below cannot swallow it.
    FAIL() << "the clash went unnoticed";
  } catch (const ConstraintViolationException& e) {
    EXPECT_NE(e.GetText().find("UNIQUE"), std::string::npos) << e.GetText();
  }
  // The base class catches it too, as a program that knows no finer type would.
  try {
    // The failed insert left the stored 'a' in place, so the same statement clashes again.
    database->Execute(*clash);
    FAIL() << "the clash went unnoticed";
  } catch (const KestrinCoreException&) {
  }
  const std::string log = CoreLog();
  EXPECT_NE(log.find("Database::Execute exception: "), std::string::npos) << log;
  EXPECT_NE(log.find("UNIQUE"), std::string::npos) << log;
}

// The search pane's calls: its text is tested, quoted and taken apart for highlighting, with
// the phrases used through their virtual operations.
TEST(LibrarySearchBoundaryTest, SearchTextsGoThroughTheExportedFunctions) {
  // One term of each kind: punctuated, negated and bound to a field.
  Owned<String> query(CreateString("e-mail NOT spam title:x"));
  EXPECT_TRUE(IsValidSearchQuery(*query));
  EXPECT_FALSE(IsNegativeOnlySearchQuery(*query));
  Owned<String> quoted(QuotePunctuationTerms(*query));
  ASSERT_NE(quoted, nullptr);
  // Only the hyphenated term gains quotes; the colon of title:x marks a field and stays bare.
  EXPECT_STREQ(quoted->c_str(), "\"e-mail\" NOT spam title:x");
  Owned<DestroyableList<Phrase*>> phrases(ExtractPositivePhrasesForContent(*quoted));
  ASSERT_NE(phrases, nullptr);
  // Spam is negated and x belongs to the title, which leaves e-mail as the one phrase to highlight
  // in the content. Asserted, because the next lines read element 0.
  ASSERT_EQ(phrases->GetCount(), 1);
  EXPECT_STREQ(phrases->Get(0)->GetText().c_str(), "e-mail");
  Owned<Phrase> clone(phrases->Get(0)->Clone());
  EXPECT_EQ(clone->GetWildcardPosition(), WildcardPosition::None);
}

}  // namespace
}  // namespace KestrinCore
