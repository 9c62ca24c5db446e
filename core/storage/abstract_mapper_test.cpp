/*
 * Runs a mapper on an in-memory SQLite database with a real unit of work and a transaction that
 * does nothing. Each test starts from a fresh tag table of four rows, one of them without an id.
 * Pointer comparisons and the mapper's loads and created counters show whether an entity came from
 * the identity maps or was built from a row. The remaining tests cover bound values, NULL texts
 * and a closed session.
 */
#include "storage/abstract_mapper.h"
#include "storage/test_support_mappers.h"

#include <gtest/gtest.h>

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>

#include "base/poco_uuid.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {
namespace {

using Poco::Data::Keywords::now;
using Poco::Data::Keywords::use;

const char* const kA = "0000000a-0000-4000-8000-000000000000";
const char* const kB = "0000000b-0000-4000-8000-000000000000";
const char* const kC = "0000000c-0000-4000-8000-000000000000";

using Testing::NamedTag;
using TagMapper = Testing::TagRowMapper;
using Tag = NamedTag;

// No test here commits the unit of work, so empty bodies are enough.
class NoTransaction : public UnitOfWorkTransaction {
 public:
  void BeginTransaction() override {}
  void CommitTransaction() override {}
  void AbandonTransaction() override {}
};

class AbstractMapperTest : public ::testing::Test {
 protected:
  AbstractMapperTest() : session(Connect()), unitOfWork(&transaction), mapper(session, unitOfWork) {
    session << "CREATE TABLE tag (id TEXT, name TEXT, options TEXT)", now;
    // alpha has SQL NULL in options while beta has the four-letter text null, so the two can be
    // told apart in the table but should read alike.
    session << "INSERT INTO tag VALUES ('" << kA << "', 'alpha', NULL), ('" << kB
            << "', 'beta', 'null'), ('" << kC << "', 'gamma', '{}'), (NULL, 'nameless', NULL)",
        now;
  }
  // The body runs before any member is destroyed, so the session, transaction and mapper still
  // exist while the unit of work is cleared.
  ~AbstractMapperTest() override { unitOfWork.Clear(); }

  // Static because it runs in the initializer list, before the members exist. Poco can open a
  // "SQLite" session only after the connector is registered.
  static Poco::Data::Session Connect() {
    Poco::Data::SQLite::Connector::registerConnector();
    return Poco::Data::Session("SQLite", ":memory:");
  }

  std::vector<std::string> Names(const std::string& sql) {
    // The caller owns the list but not the entities in it, so only the list is freed here.
    std::unique_ptr<VectorList<Tag*, NoReleasePolicy>> list(mapper.MapperLoadList<Tag>(sql));
    std::vector<std::string> names;
    for (Tag* tag : list->Items()) names.push_back(tag->name);
    return names;
  }

  // Members are built in this order: the unit of work takes the transaction's address, and the
  // mapper refers to the session and the unit of work, so each must follow what it uses.
  Poco::Data::Session session;
  NoTransaction transaction;
  UnitOfWorkImpl unitOfWork;
  TagMapper mapper;
};

TEST_F(AbstractMapperTest, FindLoadsOnceAndThenAnswersFromTheIdentityMap) {
  Entity* first = mapper.Find(PocoUuid(kA));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(unitOfWork.GetEntityState(first), EntityState::Clean);
  EXPECT_EQ(mapper.Find(PocoUuid(kA)), first);
  // Still 1 after two calls: the second Find did not reach Load.
  EXPECT_EQ(mapper.loads, 1);
  EXPECT_EQ(mapper.Find(PocoUuid()), nullptr);
}

TEST_F(AbstractMapperTest, RowsNeverStandInForPendingOrLoadedEntities) {
  const std::string all = "SELECT id, name FROM tag ORDER BY name";
  // The fourth row has a NULL id and is left out, so three entities are created from four rows.
  EXPECT_EQ(Names(all), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_EQ(mapper.created, 3);

  // A loaded instance wins over what its row says now.
  auto* alpha = static_cast<Tag*>(mapper.Find(PocoUuid(kA)));
  // Not registered as dirty yet, so this shows that even a clean loaded entity is not refreshed
  // from its row.
  alpha->name = "changed in memory";
  EXPECT_EQ(Names(all)[0], "changed in memory");

  // Rows of entities with pending changes give nothing.
  unitOfWork.RegisterDirty(alpha);
  unitOfWork.RegisterRemoved(mapper.Find(PocoUuid(kB)));
  EXPECT_EQ(Names(all), (std::vector<std::string>{"gamma"}));
  EXPECT_EQ(mapper.MapperFindEntityBySql("SELECT id, name FROM tag WHERE name = 'beta'"), nullptr);
  // No second objects: alpha and beta were turned away before create could run, and gamma was
  // already loaded.
  EXPECT_EQ(mapper.created, 3);
}

TEST_F(AbstractMapperTest, NullIdsAndRepeatedRows) {
  EXPECT_EQ(mapper.MapperFindEntityBySql("SELECT id, name FROM tag WHERE name = 'nameless'"),
            nullptr);
  // Here no row matches at all, whereas the query above finds a row whose id is NULL; both give
  // null.
  EXPECT_EQ(mapper.MapperFindEntityBySql("SELECT id, name FROM tag WHERE 0"), nullptr);
  // UNION ALL keeps both equal rows; a plain UNION would merge them and the repeat would go
  // untested.
  std::unique_ptr<VectorList<Tag*, NoReleasePolicy>> twice(
      mapper.MapperLoadList<Tag>("SELECT id, name FROM tag WHERE name = 'gamma' UNION ALL "
                                 "SELECT id, name FROM tag WHERE name = 'gamma'"));
  ASSERT_EQ(twice->GetCount(), 2);
  EXPECT_EQ(twice->Get(0), twice->Get(1));
  EXPECT_EQ(unitOfWork.GetLoadedCount(), 1);
}

TEST_F(AbstractMapperTest, FindByStatementBindsItsValues) {
  Poco::Data::Statement statement(session);
  // use binds by reference, so this string must outlive the execution inside
  // MapperFindEntityByStatement.
  std::string name = "beta";
  statement << "SELECT id, name FROM tag WHERE name = ?", use(name);
  Entity* beta = mapper.MapperFindEntityByStatement(statement);
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(UuidToStdString(beta->GetId()), kB);
}

TEST_F(AbstractMapperTest, JsonColumnsAndNullableTexts) {
  auto rows = mapper.MapperSelectRecordSet("SELECT options FROM tag ORDER BY name");
  std::vector<std::string> texts;
  for (bool more = rows->moveFirst(); more; more = rows->moveNext()) {
    texts.push_back(AbstractMapper::MapperReadColumnText(*rows, "options"));
  }
  // In name order: alpha's SQL NULL, beta's text null, gamma's {} and the nameless row's SQL NULL.
  EXPECT_EQ(texts, (std::vector<std::string>{"null", "null", "{}", "null"}));

  struct Case {
    const char* text;
    bool isNull;
  };
  // The match is exact: other letter case or a space on either side makes it ordinary text that is
  // kept.
  for (const Case& c : {Case{"", true}, Case{"null", true}, Case{"NULL", false},
                        Case{" null", false}, Case{"null ", false}, Case{"{}", false}}) {
    const Poco::Nullable<std::string> value = AbstractMapper::ToNullableString(c.text);
    EXPECT_EQ(value.isNull(), c.isNull) << '"' << c.text << '"';
    // value() throws on a null Nullable, so the text is compared only when there is one.
    if (!value.isNull()) {
      EXPECT_EQ(value.value(), c.text);
    }
  }
}

TEST_F(AbstractMapperTest, ClosedSessionRaisesNotConnected) {
  // The mapper holds a reference to this session, so closing it here closes the one the mapper
  // uses.
  session.close();
  EXPECT_THROW(mapper.MapperSelectRecordSet("SELECT 1"), Poco::Data::NotConnectedException);
}

}  // namespace
}  // namespace KestrinCore
