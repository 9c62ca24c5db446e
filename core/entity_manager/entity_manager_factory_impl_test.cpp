/*
 * Opens real notebook files through the exported factory and checks what comes back: the schema of
 * a new file, the error codes of refused ones, passwords, transactions, and what one connection
 * notices of another's changes. Most tests take the manager out of the factory's result and then
 * look into the database through the manager's own session. One test starts child processes and
 * another reads its own process memory, so both depend on a Unix-like system, the second on Linux.
 */
#include "entity_manager/entity_manager_factory_impl.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <Poco/Data/RecordSet.h>

#include "api/connection.h"
#include "api/criteria.h"
#include "api/entity_manager.h"
#include "api/revision_service.h"
#include "api/system_attributes.h"
#include "api/tag_repository.h"
#include "api/tag_service.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/user_impl.h"
#include "entity_manager/entity_manager_impl.h"
#include "entity_manager/test_support_notebooks.h"
#include "storage/select_statement.h"
#include "storage/sqlite_session.h"
#include "storage/test_support_mappers.h"

namespace KestrinCore {
namespace {

using Testing::Execute;
using Testing::QueryInteger;

// Library objects end through their own Destroy and not through delete, so the smart pointer needs
// this deleter.
struct Destroyer {
  void operator()(Destroyable* object) const { object->Destroy(); }
};
template <class T>
using Owned = std::unique_ptr<T, Destroyer>;

// The entity manager of a valid result, or null; the result itself is destroyed.
Owned<EntityManager> Take(Fallible<EntityManager>* result, ErrorCode* code = nullptr) {
  // The code and the manager are read before the result is destroyed, since the result cannot be
  // asked afterwards. The manager outlives it and belongs to the returned pointer.
  if (code != nullptr) *code = result->GetErrorCode();
  EntityManager* manager = result->IsValid() ? result->GetValue() : nullptr;
  result->Destroy();
  return Owned<EntityManager>(manager);
}

using Testing::NamedTag;
using Testing::SessionOf;
using ReadingTagMapper = Testing::TagRowMapper;

std::string CachedName(EntityManager& manager, const Uuid& id) {
  auto* tag = dynamic_cast<NamedTag*>(manager.FindEntity(id, EntityType::Tag));
  return tag == nullptr ? "<none>" : tag->name;
}

class EntityManagerFactoryFileTest : public ::testing::Test {
 protected:
  // The manager is a temporary that is destroyed at the end of the statement, so the file is
  // closed again before the code is returned.
  ErrorCode Open(const std::string& file) {
    ErrorCode code = ErrorCode::Success;
    Take(GetEntityManagerFactory()->CreateFromFile(StringImpl(file), 2), &code);
    return code;
  }
  // The entity manager over a connection keyed with the password; null when either fails.
  static Owned<EntityManager> OpenWithPassword(const StringImpl& file, const StringImpl& password) {
    Fallible<Connection>* connection = CreateDatabaseFileConnection(&file, &password);
    Owned<EntityManager> manager;
    if (connection->IsValid())
      manager = Take(GetEntityManagerFactory()->Create(connection->GetValue(), 2));
    // Destroys only the result around the connection. The connection itself went to Create, which
    // owns it from then on.
    connection->Destroy();
    return manager;
  }
  Testing::TemporaryFolder folder;
};

TEST_F(EntityManagerFactoryFileTest, NewFileGetsTheCurrentSchema) {
  const std::string file = folder.File("new.knb");
  Owned<EntityManager> manager =
      Take(GetEntityManagerFactory()->CreateFromFile(StringImpl(file), 2));
  ASSERT_NE(manager, nullptr);
  Poco::Data::Session& session = SessionOf(*manager);
  // The version stored in the file is what a later opening uses to tell a current notebook from an
  // older or newer one.
  EXPECT_EQ(QueryInteger(session, "PRAGMA user_version"), 4308);
  EXPECT_EQ(QueryInteger(session,
                         "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                         "name IN ('note', 'section', 'attribute_value')"),
            3);
  EXPECT_EQ(QueryInteger(session, "PRAGMA foreign_keys"), 1);
  EXPECT_FALSE(manager->IsTransaction());
  EXPECT_TRUE(manager->IsFileFormatSupported());
  EXPECT_STREQ(manager->GetConnection()->GetFileName().c_str(), file.c_str());
  // Closes the notebook first, so the last check opens an existing file and does not share it with
  // a manager that is still open.
  manager.reset();
  EXPECT_EQ(Open(file), ErrorCode::Success);
}

TEST_F(EntityManagerFactoryFileTest, NoteFilterQueriesRunOnTheOpenedNotebook) {
  Owned<EntityManager> manager =
      Take(GetEntityManagerFactory()->CreateFromFile(StringImpl(folder.File("q.knb")), 2));
  ASSERT_NE(manager, nullptr);
  auto& impl = static_cast<EntityManagerImpl&>(*manager);
  const NoteFilterQueries* queries = impl.GetRegistry()->Services().noteFilterQueries.get();
  ASSERT_NE(queries, nullptr);
  Poco::Data::Session& session = SessionOf(*manager);
  // One note of the test's own. The count of 5 below is this note and four built-in templates.
  Execute(session,
          "INSERT INTO note(id, section_id, parent_id, position) VALUES "
          "('00000000-0000-4000-8000-000000000001', NULL, NULL, 1)");
  Owned<CriteriaList> anything(CreateCriteriaList());
  // The new notebook's built-in note templates count as well.
  EXPECT_EQ(ExecuteSelectScript(session, queries->CountNotes(*anything, NullUuid()))
                ->value(0, 0)
                .convert<int>(),
            5);
  EXPECT_EQ(
      ExecuteSelectScript(session, queries->ExistNotes(*anything))->value(0, 0).convert<int>(), 1);
  // A typed "{note}" stays text: nothing matches it, and the statement stays valid.
  Owned<Criterion> braces(
      CreateTextCriterion(GetSystemAttributeId(28), Condition::Contains, "{note}"));
  anything->Add(*braces);
  EXPECT_EQ(ExecuteSelectScript(session, queries->SelectNotes(*anything))->rowCount(), 0u);
}

TEST_F(EntityManagerFactoryFileTest, InMemoryNotebookOpens) {
  Owned<EntityManager> manager = Take(GetEntityManagerFactory()->CreateInMemory());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(QueryInteger(SessionOf(*manager), "PRAGMA user_version"), 4308);
  // 200 times 1,048,576 bytes, the note size limit under profile 0, which the call without a
  // profile uses.
  EXPECT_EQ(manager->GetLimits()->GetMaxNoteSize(), 209'715'200u);
}

TEST_F(EntityManagerFactoryFileTest, RefusedFilesKeepTheirBytes) {
  struct Case {
    const char* name;
    int userVersion;  // -1: a text file
    ErrorCode code;
    // Used by the cases that name no schema of their own; one table is enough to make the database
    // not empty.
    const char* schema = "CREATE TABLE t (x)";
  };
  const Case cases[] = {
      {"text.knb", -1, ErrorCode::InvalidDatabase},
      {"future.knb", 4400, ErrorCode::UnsupportedFutureFileFormat},
      {"legacy.knb", 4005, ErrorCode::UnsupportedLegacyFileFormat},
      // Another program's database: version 0, but not empty.
      {"foreign.db", 0, ErrorCode::InvalidDatabase},
      {"foreign view.db", 0, ErrorCode::InvalidDatabase, "CREATE VIEW v AS SELECT 1"},
  };
  for (const Case& c : cases) {
    const std::string file = folder.File(c.name);
    if (c.userVersion < 0) {
      std::ofstream(file) << "This is a shopping list, not a notebook.\n"
                          << std::string(200, 'x') << "\n";
    } else {
      // This session ends with the block, so the file is closed and complete before its bytes are
      // read.
      auto session = Testing::OpenPlainSession(file);
      Execute(*session, c.schema);
      Execute(*session, "PRAGMA user_version = " + std::to_string(c.userVersion));
    }
    // The bytes are compared before and after, because an opening that fails must not have begun
    // to create or upgrade anything in the file.
    const std::vector<uint8_t> before = Testing::ReadFileBytes(file);
    EXPECT_EQ(Open(file), c.code) << c.name;
    EXPECT_EQ(Testing::ReadFileBytes(file), before) << c.name;
  }
}

TEST_F(EntityManagerFactoryFileTest, NullOrForeignConnectionIsRefused) {
  ErrorCode code = ErrorCode::Success;
  // Null fails the cast to the library's own connection type in the same way as a foreign
  // connection does, so both end in the same code.
  Take(GetEntityManagerFactory()->Create(nullptr, 2), &code);
  EXPECT_EQ(code, ErrorCode::InvalidArgument);
}

// Two programs creating the same new encrypted notebook at once: the later one waits for the
// first one's creation and then opens what it made. Only a wait that ran out its busy time-out
// may end without the notebook, and every change a side committed is in the file.
TEST_F(EntityManagerFactoryFileTest, RacingCreatorsOfOneEncryptedNotebookBothOpenIt) {
  // Exit codes of a child, which has eight bits for them. The two special outcomes are set to 101
  // and 102 so that they can be told from the error codes that share the channel.
  enum Outcome { kCommitted = 0, kOpenedCommitRefused = 101, kBusyAfterWaiting = 102 };
  const StringImpl password("shared secret");
  // A race may go well by chance, so it is run twenty times, each time on a file that does not
  // exist yet.
  for (int race = 0; race < 20; ++race) {
    const StringImpl file(folder.File("race-" + std::to_string(race) + ".knb"));
    pid_t children[2];
    for (int side = 0; side < 2; ++side) {
      // Both children are started before the parent waits for either, so their openings can
      // overlap.
      children[side] = fork();
      ASSERT_GE(children[side], 0);
      if (children[side] == 0) {
        // Reports through its exit code only: an outcome, else the error code of the opening.
        const auto start = std::chrono::steady_clock::now();
        int code = 100;
        {
          // The inner block destroys the manager and closes the notebook before the child exits,
          // because _exit runs no destructors.
          Fallible<Connection>* connection = CreateDatabaseFileConnection(&file, &password);
          ErrorCode opened = connection->GetErrorCode();
          Owned<EntityManager> manager;
          if (connection->IsValid())
            manager = Take(GetEntityManagerFactory()->Create(connection->GetValue(), 2), &opened);
          if (manager != nullptr) {
            // Each side stores a tag with its own number, so the parent can tell later whose
            // change reached the file.
            manager->BeginTransaction();
            manager->GetTagService()->FindOrCreateByLineage(
                StringImpl("side " + std::to_string(side)));
            // Both sides open, the other side's write may hold the file; that is no failure here.
            code = manager->Commit() == ErrorCode::Success ? kCommitted : kOpenedCommitRefused;
          } else if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(4500)) {
            // A failure after 4.5 seconds or more counts as a wait that ran out. A faster one
            // reports its error code, which the parent does not accept.
            code = kBusyAfterWaiting;
          } else {
            code = static_cast<int>(opened);
          }
          connection->Destroy();
        }
        // Leaves at once, without exit handlers and without going on into the parent's loop and
        // the remaining tests.
        _exit(code);
      }
    }
    bool committed[2] = {false, false};
    for (int side = 0; side < 2; ++side) {
      int status = 0;
      ASSERT_EQ(waitpid(children[side], &status, 0), children[side]);
      ASSERT_TRUE(WIFEXITED(status));
      const int code = WEXITSTATUS(status);
      EXPECT_TRUE(code == kCommitted || code == kOpenedCommitRefused || code == kBusyAfterWaiting)
          << "race " << race << " side " << side << " ended with " << code;
      committed[side] = code == kCommitted;
    }
    // Opened only after both children have ended, so it reads the final state and competes with
    // nobody for the file.
    Owned<EntityManager> reader = OpenWithPassword(file, password);
    ASSERT_NE(reader, nullptr);
    for (int side = 0; side < 2; ++side) {
      // A side whose commit was refused, or that never opened the notebook, promised nothing. Only
      // a reported success must be found in the file.
      if (!committed[side]) continue;
      EXPECT_NE(reader->GetTagRepository()->FindByName(StringImpl("side " + std::to_string(side))),
                nullptr)
          << "race " << race << " side " << side;
    }
  }
}

TEST_F(EntityManagerFactoryFileTest, CallersConnectionOpensThroughCreate) {
  const StringImpl file(folder.File("own.knb"));
  const StringImpl noPassword;
  // An empty password gives an ordinary connection, made by the library and so accepted by Create.
  Fallible<Connection>* connection = CreateDatabaseFileConnection(&file, &noPassword);
  ASSERT_TRUE(connection->IsValid());
  Owned<EntityManager> manager = Take(
      GetEntityManagerFactory()->Create(connection->GetValue(), kRestrictedEntityManagerProfile));
  connection->Destroy();
  ASSERT_NE(manager, nullptr);
  // 30 times 1,048,576 bytes: the restricted profile reached the limits, which would otherwise
  // allow 200 times that unit.
  EXPECT_EQ(manager->GetLimits()->GetMaxNoteSize(), 31'457'280u);
}

TEST_F(EntityManagerFactoryFileTest, EncryptedNotebookOpensWithItsPassword) {
  const StringImpl file(folder.File("secret.knb"));
  const StringImpl password("it's mine");
  // The first round creates the encrypted file, the second has to open it again with the same
  // password. The quote mark in the password must survive on the way to the database.
  for (int opening = 0; opening < 2; ++opening) {
    Owned<EntityManager> manager = OpenWithPassword(file, password);
    ASSERT_NE(manager, nullptr) << opening;
    EXPECT_EQ(QueryInteger(SessionOf(*manager), "PRAGMA user_version"), 4308);
  }
  // An encrypted file opens with its random salt, where a plain one has SQLite's header.
  const std::vector<uint8_t> bytes = Testing::ReadFileBytes(file.Text());
  ASSERT_GE(bytes.size(), 16u);
  // The length is given because the 16-byte header ends in a zero byte, which a plain text
  // constructor would drop.
  EXPECT_NE(std::string(bytes.begin(), bytes.begin() + 16), std::string("SQLite format 3\0", 16));
  ErrorCode code = ErrorCode::Success;
  // Without the password the file cannot be told from one that is no database, so the code is the
  // same as for a text file.
  Take(GetEntityManagerFactory()->CreateFromFile(file, 2), &code);
  EXPECT_EQ(code, ErrorCode::InvalidDatabase);
}

// Whether any writable mapping of the process holds the bytes; the needle is kept masked so
// that the search itself leaves no copy in memory.
bool ProcessMemoryHolds(const std::vector<uint8_t>& maskedNeedle, uint8_t mask) {
  std::ifstream maps("/proc/self/maps");
  std::ifstream memory("/proc/self/mem", std::ios::binary);
  std::vector<char> chunk;
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, permissions;
    fields >> range >> permissions;
    // Only readable and writable mappings are searched, such as heap and stack; program code and
    // constant data are passed over.
    if (permissions.size() < 2 || permissions[0] != 'r' || permissions[1] != 'w') continue;
    const size_t dash = range.find('-');
    // The range is two hexadecimal addresses, the end not included: 1000-3000 gives 0x1000 and
    // 0x3000, a chunk of 8192 bytes.
    const uint64_t begin = std::stoull(range.substr(0, dash), nullptr, 16);
    const uint64_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
    // Terabyte reservations are a sanitizer's shadow memory, never the heap.
    if (end - begin > (uint64_t{1} << 32)) continue;
    chunk.resize(end - begin);
    // A read that failed on an earlier mapping leaves the stream in a failed state, in which every
    // later read would fail too and the search would miss what follows.
    memory.clear();
    memory.seekg(static_cast<std::streamoff>(begin));
    // Some mappings cannot be read this way; they are skipped and do not end the search.
    if (!memory.read(chunk.data(), static_cast<std::streamsize>(chunk.size()))) continue;
    // The sum is kept on the left, so a chunk shorter than the needle gives no round at all
    // instead of an underflow. With 10 bytes and a needle of 4, i runs from 0 to 6.
    for (size_t i = 0; i + maskedNeedle.size() <= chunk.size(); ++i) {
      size_t k = 0;
      // The byte from memory is masked for the comparison, and the needle is never unmasked.
      // Otherwise the search would create the very bytes it looks for.
      while (k < maskedNeedle.size() &&
             (static_cast<uint8_t>(chunk[i + k]) ^ mask) == maskedNeedle[k])
        ++k;
      if (k == maskedNeedle.size()) return true;
    }
  }
  return false;
}

// Once a protected notebook is closed, no copy of its password may stay in memory.
TEST_F(EntityManagerFactoryFileTest, PasswordLeavesNoCopyInMemory) {
  const uint8_t mask = 0x5a;
  std::vector<uint8_t> maskedNeedle;
  {
    // Long enough to live on the heap; the search skips the start, where the allocator writes
    // its own bookkeeping into freed blocks.
    std::random_device random;
    // These 11 characters and 24 random letters make 35. The needle starts at index 20 and so
    // covers the last 15, all of them random.
    std::string secret = "never-kept-";
    for (int i = 0; i < 24; ++i) secret += static_cast<char>('a' + random() % 26);
    for (size_t i = 20; i < secret.size(); ++i)
      maskedNeedle.push_back(static_cast<uint8_t>(secret[i]) ^ mask);
    const StringImpl file(folder.File("secret.knb"));
    const StringImpl password(secret);
    // Wipes the test's first copy in a way the compiler may not leave out, so the caller's copy is
    // the one in the string object.
    explicit_bzero(secret.data(), secret.size());
    for (int opening = 0; opening < 2; ++opening)
      ASSERT_NE(OpenWithPassword(file, password), nullptr);
    // Shows that the search works. Without this, the check at the end would also pass if nothing
    // could be read.
    ASSERT_TRUE(ProcessMemoryHolds(maskedNeedle, mask)) << "the search must see the caller's copy";
    // The caller's copy is the caller's to wipe, and it has to happen before the string is
    // destroyed and its memory can no longer be reached.
    explicit_bzero(const_cast<char*>(password.c_str()), password.GetSize());
  }
  EXPECT_FALSE(ProcessMemoryHolds(maskedNeedle, mask));
}

TEST_F(EntityManagerFactoryFileTest, AbandonedInnerScopeStoresNothing) {
  const std::string file = folder.File("abandon.knb");
  Owned<EntityManager> manager =
      Take(GetEntityManagerFactory()->CreateFromFile(StringImpl(file), 2));
  ASSERT_NE(manager, nullptr);
  Poco::Data::Session& session = SessionOf(*manager);
  manager->BeginTransaction();
  // Written in the outer scope, before the inner one begins, and still lost: abandoning the inner
  // scope dooms the whole transaction.
  Execute(session, "INSERT INTO config (key, value) VALUES ('kept?', 'no')");
  manager->BeginTransaction();
  manager->AbandonTransaction();
  // The outer scope learns of it only here. Its commit stores nothing and answers with a code of
  // its own.
  EXPECT_EQ(manager->Commit(), ErrorCode::TransactionAbandoned);
  EXPECT_STREQ(manager->GetLastErrorText().c_str(), "an inner transaction scope was abandoned");
  EXPECT_FALSE(manager->IsTransaction());
  EXPECT_EQ(QueryInteger(session, "SELECT COUNT(*) FROM config WHERE key = 'kept?'"), 0);
  // The failed commit leaves no lasting error: the manager can go on working afterwards.
  EXPECT_EQ(manager->Flush(), ErrorCode::Success);
}

// A change made as the program makes it: recorded, inside a transaction, ending a revision.
void ChangeAsRevision(EntityManager& manager, const std::string& sql) {
  // The steps must nest: the revision begins inside the transaction and ends before the commit, so
  // that the change and its revision are stored together.
  RevisionService* revisions = manager.GetRevisionService();
  // A fatal check in a helper leaves only the helper; the calling test goes on.
  ASSERT_NE(revisions, nullptr);
  revisions->StartRecording();
  manager.BeginTransaction();
  revisions->BeginRevision();
  Execute(SessionOf(manager), sql);
  revisions->EndRevision(StringImpl("Test.Change"), StringImpl(""), SystemUser());
  EXPECT_EQ(manager.Commit(), ErrorCode::Success);
}

TEST_F(EntityManagerFactoryFileTest, RevisionOfAnotherConnectionIsSeen) {
  const std::string file = folder.File("shared.knb");
  Owned<EntityManager> first = Take(GetEntityManagerFactory()->CreateFromFile(StringImpl(file), 2));
  // A second manager on the same file has its own connection and stands for another program.
  Owned<EntityManager> second =
      Take(GetEntityManagerFactory()->CreateFromFile(StringImpl(file), 2));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  ChangeAsRevision(*first,
                   "INSERT INTO tag (id, name, normalized_name) VALUES "
                   "('00000000-0000-4000-8000-000000000001', 'a', 'a')");
  // Its own commit is no change made elsewhere.
  EXPECT_FALSE(first->RefreshIfChangedElsewhere());
  EXPECT_TRUE(second->RefreshIfChangedElsewhere());
  // The question also takes note of the change: asked again with nothing new, it answers no.
  EXPECT_FALSE(second->RefreshIfChangedElsewhere());

  // A commit that stores no revision is no change of the notebook's content.
  Execute(SessionOf(*second), "INSERT INTO config (key, value) VALUES ('b', '2')");
  EXPECT_FALSE(first->RefreshIfChangedElsewhere());
  ChangeAsRevision(*second,
                   "INSERT INTO tag (id, name, normalized_name) VALUES "
                   "('00000000-0000-4000-8000-000000000002', 'b', 'b')");
  EXPECT_TRUE(first->RefreshIfChangedElsewhere());
  // One tag came from each side, so the first manager now reads the other's row beside its own.
  EXPECT_EQ(QueryInteger(SessionOf(*first), "SELECT COUNT(*) FROM tag"), 2);
}

TEST_F(EntityManagerFactoryFileTest, CachedEntitiesRefreshAfterAChangeElsewhere) {
  const std::string file = folder.File("cache.knb");
  Owned<EntityManager> writer =
      Take(GetEntityManagerFactory()->CreateFromFile(StringImpl(file), 2));
  Owned<EntityManager> reader =
      Take(GetEntityManagerFactory()->CreateFromFile(StringImpl(file), 2));
  auto& unitOfWork = *static_cast<EntityManagerImpl&>(*reader).GetUnitOfWorkImpl();
  // The mapper has to be in place before the first lookup, since it is what loads tag rows for the
  // cache checked below.
  unitOfWork.SetMapper(std::make_unique<ReadingTagMapper>(SessionOf(*reader), unitOfWork));
  const PocoUuid id;
  const std::string where = " WHERE id = '" + id.ToStdString() + "'";

  // No revision is needed yet: the reader has not cached this tag, so its first lookup reads the
  // row as it is.
  Execute(SessionOf(*writer), "INSERT INTO tag (id, name, normalized_name) VALUES ('" +
                                  id.ToStdString() + "', 'Old', 'old')");
  EXPECT_EQ(CachedName(*reader, id), "Old");
  ChangeAsRevision(*writer, "UPDATE tag SET name = 'New'" + where);
  // The identity map keeps the instance it has until the cache is cleared.
  EXPECT_EQ(CachedName(*reader, id), "Old");
  ASSERT_TRUE(reader->RefreshIfChangedElsewhere());
  // With the cached instance gone, the next lookup reads the row again and finds the new name.
  reader->ClearCache();
  EXPECT_EQ(CachedName(*reader, id), "New");
}

}  // namespace
}  // namespace KestrinCore
