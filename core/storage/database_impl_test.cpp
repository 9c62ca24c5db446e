/*
 * Exercises the SQL layer through its public interfaces, mostly on a fresh in-memory connection
 * that holds one table named log. The fixture opens the connection, builds the database on it and
 * creates the table before each test, then takes them down in the opposite order. The tests bind
 * values, step through rows and read columns back, checking result codes and conversions on the
 * way. The last test works without the fixture: it writes password-protected files, copies them by
 * SQL, and then inspects both the raw bytes and the reopened copies.
 */
#include "storage/database_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "cipher/test_support_cipher.h"
#include "storage/poco_large_object.h"

namespace KestrinCore {
namespace {

// Lets unique_ptr release interface objects through their own Destroy method instead of delete.
template <class T>
struct Destroyer {
  void operator()(T* p) const {
    if (p != nullptr) p->Destroy();
  }
};
template <class T>
using Owned = std::unique_ptr<T, Destroyer<T>>;

// Takes ownership of s, which must not be null, and copies the text before the String is
// destroyed. The copy ends at the first zero byte, so binary values are compared through
// ToStdString instead.
std::string Text(String* s) {
  Owned<String> owned(s);
  return owned->c_str();
}

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The wrapper is destroyed when SetUp returns, while the connection taken out of it lives on
    // in connection_.
    Owned<Fallible<Connection>> fallible(CreateDatabaseMemoryConnection(nullptr));
    // A failed ASSERT leaves SetUp at once, so Get is not reached on an invalid result.
    ASSERT_TRUE(fallible->IsValid());
    connection_.reset(fallible->Get());
    database_.reset(CreateDatabase(connection_.get()));
    ASSERT_NE(database_, nullptr);
    ASSERT_EQ(
        Run("CREATE TABLE log(id INTEGER, level INT, message TEXT, at REAL, data BLOB, flag INT)"),
        StatementResult::Done);
  }
  void TearDown() override {
    // The database keeps a plain pointer to its connection and therefore has to go first.
    database_.reset();
    connection_.reset();
  }

  StatementResult Run(const std::string& sql) { return database_->Execute(StringImpl(sql)); }
  Owned<Statement> Prepare(const std::string& sql) {
    return Owned<Statement>(database_->CreateStatement(StringImpl(sql)));
  }

  Owned<Connection> connection_;
  Owned<Database> database_;
};

TEST_F(DatabaseTest, BoundValuesRoundTripThroughTheColumnGetters) {
  auto insert = Prepare("INSERT INTO log VALUES (?, ?, ?, ?, ?, ?)");
  EXPECT_EQ(insert->GetDatabase(), database_.get());
  for (int i = 1; i <= 2; ++i) {
    // The shift binds tighter than the bitwise or, so i = 1 gives 1099511627776 | 1 =
    // 1099511627777. That doesn't fit in 32 bits, so a getter that narrowed it would be noticed.
    insert->BindInt64(int64_t{1} << 40 | i);
    // Bind calls carry no index: each one fills the next placeholder, so their order must match
    // the column order of the table.
    insert->BindInt(i * 10);
    // The apostrophe would end a quoted SQL literal; as a bound value it needs no escaping.
    insert->BindString(StringImpl("it's row " + std::to_string(i)));
    insert->BindDouble(i + 0.5);
    // The explicit length of 3 keeps the zero byte; built from the literal alone, the string would
    // stop after "a".
    insert->BindString(StringImpl(std::string("a\0b", 3)));
    insert->BindBool(i == 1);
    EXPECT_EQ(insert->Execute(), StatementResult::Done);  // re-usable after its reset
  }
  auto select = Prepare("SELECT id, level, message, at, data, flag FROM log ORDER BY id");
  ASSERT_EQ(select->Step(), StatementResult::Row);
  EXPECT_EQ(select->GetColumnCount(), 6u);
  EXPECT_EQ(Text(select->GetColumnName(2)), "message");
  EXPECT_EQ(select->GetInt64(0), int64_t{1} << 40 | 1);
  EXPECT_EQ(select->GetInt(1), 10);
  EXPECT_EQ(Text(select->GetString(2)), "it's row 1");
  EXPECT_DOUBLE_EQ(select->GetDouble(3), 1.5);
  // Bound as a string but read as a large object, the value must come back with all three bytes.
  Owned<LargeObject> data(select->GetLargeObject(4));
  EXPECT_EQ(ToStdString(*data), std::string("a\0b", 3));
  EXPECT_TRUE(select->GetBool(5));
  ASSERT_EQ(select->Step(), StatementResult::Row);
  EXPECT_FALSE(select->GetBool(5));
  // Two rows were inserted, so the third step finds no more and answers Done.
  EXPECT_EQ(select->Step(), StatementResult::Done);
}

TEST_F(DatabaseTest, ResultsReportCountsMismatchesAndInvalidText) {
  Run("INSERT INTO log(id) VALUES (1), (2)");
  auto count = Prepare("SELECT COUNT(*) FROM log");
  ASSERT_EQ(count->Step(), StatementResult::Row);
  EXPECT_EQ(count->GetInt(0), 2);
  EXPECT_EQ(count->Step(), StatementResult::Done);

  // Execute tells a query that yields a row from one that yields none: the same SELECT answers
  // Done once its condition matches nothing.
  EXPECT_EQ(Run("SELECT id FROM log"), StatementResult::RowReturned);
  EXPECT_EQ(Run("SELECT id FROM log WHERE id > 5"), StatementResult::Done);
  EXPECT_EQ(Run("SELEKT nothing"), StatementResult::InvalidStatement);
  auto mismatch = Prepare("INSERT INTO log VALUES (?, ?, ?, ?, ?, ?)");
  // Five values for six placeholders: the binds themselves go through, and the shortage is
  // reported as a result code by Execute.
  for (int i = 0; i < 5; ++i) mismatch->BindInt(i);
  EXPECT_EQ(mismatch->Execute(), StatementResult::ParameterCountMismatch);
}

TEST_F(DatabaseTest, NullAndTextColumnsConvertAsDocumented) {
  Run("INSERT INTO log(id, message, data) VALUES (1, NULL, NULL)");
  Run("INSERT INTO log(id, message, level) VALUES (2, 'abc', 'abc')");
  auto select = Prepare("SELECT message, level, data FROM log ORDER BY id");
  ASSERT_EQ(select->Step(), StatementResult::Row);
  // NULL reads as an empty string, but asking for it as an integer throws.
  EXPECT_EQ(Text(select->GetString(0)), "");
  EXPECT_ANY_THROW(select->GetInt(0));
  // A NULL column still gives an object to own and destroy, with null data and size 0.
  Owned<LargeObject> empty(select->GetLargeObject(2));
  EXPECT_EQ(empty->GetData(), nullptr);
  EXPECT_EQ(empty->GetSize(), 0u);
  ASSERT_EQ(select->Step(), StatementResult::Row);
  // Text that is no number reads as 0 without an exception, unlike the NULL in the row before.
  EXPECT_EQ(select->GetInt(0), 0);
  Owned<LargeObject> text(select->GetLargeObject(0));
  EXPECT_EQ(ToStdString(*text), "abc");
}

TEST_F(DatabaseTest, StepAndResetAllowsNewBindings) {
  auto insert = Prepare("INSERT INTO log(id) VALUES (?)");
  insert->BindInt(7);
  EXPECT_EQ(insert->StepAndReset(), StatementResult::Done);
  insert->BindInt(8);
  EXPECT_EQ(insert->StepAndReset(), StatementResult::Done);
  auto sum = Prepare("SELECT sum(id) FROM log");
  ASSERT_EQ(sum->Step(), StatementResult::Row);
  // 7 + 8 = 15 shows that each step ran once and with its own value.
  EXPECT_EQ(sum->GetInt(0), 15);
  Owned<LargeObject> none(CreateEmptyObject());
  EXPECT_EQ(none->GetSize(), 0u);
  EXPECT_EQ(CreateDatabase(nullptr), nullptr);
}

// Through the exported functions, as a program runs its own SQL on a protected notebook:
// neither an attached copy nor a VACUUM INTO target may hold its content in the clear.
TEST(EncryptedDatabaseTest, AttachedAndVacuumedCopiesStayEncrypted) {
  Testing::CheapKeyDerivation cheapKeys;
  Testing::TemporaryFolder folder;
  const std::string marker = "KESTRIN-COPIED-93ab";
  const StringImpl password("pw");
  const std::string attached = folder.File("attached.knb");
  const std::string vacuumed = folder.File("vacuumed.knb");
  {
    // This scope ends before the files are read. Its locals go in reverse order, so the database
    // is destroyed before the connection it points to.
    const StringImpl name(folder.File("secret.knb"));
    Owned<Fallible<Connection>> opened(CreateDatabaseFileConnection(&name, &password));
    ASSERT_TRUE(opened->IsValid());
    Owned<Connection> connection(opened->Get());
    Owned<Database> database(CreateDatabase(connection.get()));
    // The order matters: the row must exist before it is copied, and the attached file is detached
    // before it is read. No statement names a key, so the copies must get their encryption without
    // help from the SQL.
    const std::vector<std::string> statements = {"CREATE TABLE note(title TEXT)",
                                                 "INSERT INTO note VALUES ('" + marker + "')",
                                                 "ATTACH DATABASE '" + attached + "' AS copy",
                                                 "CREATE TABLE copy.note AS SELECT * FROM note",
                                                 "DETACH DATABASE copy",
                                                 "VACUUM INTO '" + vacuumed + "'"};
    for (const std::string& sql : statements)
      EXPECT_EQ(database->Execute(StringImpl(sql)), StatementResult::Done) << sql;
  }
  for (const std::string& file : {attached, vacuumed}) {
    const std::vector<uint8_t> bytes = Testing::ReadFileBytes(file);
    // std::search returns the end iterator when the marker doesn't occur. An empty file would pass
    // this too, which is why the copy is also opened and its row counted.
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end()), bytes.end())
        << file;
    const StringImpl name(file);
    Owned<Fallible<Connection>> opened(CreateDatabaseFileConnection(&name, &password));
    ASSERT_TRUE(opened->IsValid()) << file;
    Owned<Connection> connection(opened->Get());
    Owned<Database> database(CreateDatabase(connection.get()));
    Owned<Statement> count(database->CreateStatement(StringImpl("SELECT count(*) FROM note")));
    ASSERT_EQ(count->Step(), StatementResult::Row);
    EXPECT_EQ(count->GetInt(0), 1) << file;
  }
}

}  // namespace
}  // namespace KestrinCore
