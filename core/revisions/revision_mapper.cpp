/*
 * Reads and writes the revision log over one database session: revisions in one table, the
 * statements that reverse them in another. Item statements first wait in a TEMP table, and
 * MovePendingItems copies them over before the methods here look up, assign, read or delete items,
 * so even a method that only seems to ask may write. RevisionRow turns a revision into column
 * values for Insert and Update, and ReadRevision turns a row back for FindById and the enumerator.
 */
#include "revisions/revision_mapper.h"

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>

#include "api/object_deleter.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "schema/built_in_tables.h"
#include "sql/format_sql.h"
#include "storage/prepared_statement.h"
#include "storage/select_statement.h"
#include "value_types/json_forms.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

namespace {

const std::string kColumns = BuiltInTables::RevisionColumns;

// The seven values after the id, in the order Insert and Update bind them.
struct RevisionRow {
  explicit RevisionRow(const RevisionImpl& revision)
      : date(revision.GetRevisionDate()),
        userId(UuidToStdString(revision.GetUser().GetId())),
        userInfo(UserToJson(revision.GetUser())),
        actionName(AsStdString(revision.GetActionName())),
        actionInfo(AsStdString(revision.GetActionInfo())),
        startItem(revision.GetStartItem()),
        endItem(revision.GetEndItem()) {}
  int64_t date;
  std::string userId;
  std::string userInfo;
  std::string actionName;
  std::string actionInfo;
  uint64_t startItem;
  uint64_t endItem;
};

class RevisionEnumerator : public Enumerator<Revision*> {
 public:
  RevisionEnumerator(Poco::Data::Session& session, std::string sql)
      : select_(session, std::move(sql)) {}
  void Destroy() override { delete this; }
  // At the end the last revision stays current.
  bool MoveNext() override {
    if (!select_.Step()) return false;
    // The previous revision is destroyed here, so a pointer from GetCurrent holds only until the
    // next successful MoveNext.
    current_ = RevisionMapper::ReadRevision(select_.Rows());
    return true;
  }
  Revision* GetCurrent() override { return current_.get(); }

 private:
  DeferredSelect select_;
  std::unique_ptr<RevisionImpl> current_;
};

}  // namespace

void RevisionMapper::MakePendingItemsTable() {
  if (pendingTable_) return;
  session_ << std::string("CREATE TABLE IF NOT EXISTS temp.") + kPendingItemsTable +
                  "(sql TEXT NOT NULL)",
      now;
  // Its journals in memory: otherwise each statement's journal of its pages starts with a
  // chunk of the statement journal's spill size, and the allocator maps and unmaps those
  // megabytes for every statement of an import. What the TEMP database holds goes with the
  // connection anyway.
  session_ << "PRAGMA temp.journal_mode = MEMORY", now;
  pendingTable_ = true;
}

bool RevisionMapper::HasPendingItems() {
  // Without the table the query below would fail to compile, so the flag is asked first.
  if (!pendingTable_) return false;
  static const std::string sql =
      std::string("SELECT EXISTS(SELECT 1 FROM temp.") + kPendingItemsTable + ")";
  PreparedStatement& exists = statements_.Get(sql);
  const bool any = exists.Step() && exists.Integer(0) != 0;
  // Ends the read of the TEMP table before MovePendingItems copies and empties it.
  exists.Reset();
  return any;
}

// Ids follow the waiting order: with 40 as the last id handed out, two waiting items become 41 and
// 42. Revision 0 stores NULL instead of an id, which leaves the items open for AssignItems to
// adopt later.
void RevisionMapper::MovePendingItems(uint64_t revisionId) {
  if (!HasPendingItems()) return;
  // One insert takes the id counter once for every item, in the items' order.
  static const std::string adopted = FormatSql(
      "INSERT INTO {revision_item}(revision_id, sql) "
      "SELECT ?, sql FROM temp.%s ORDER BY rowid",
      std::string(kPendingItemsTable));
  static const std::string unadopted = FormatSql(
      "INSERT INTO {revision_item}(revision_id, sql) "
      "SELECT NULL, sql FROM temp.%s ORDER BY rowid",
      std::string(kPendingItemsTable));
  static const std::string clear = std::string("DELETE FROM temp.") + kPendingItemsTable;
  if (revisionId != 0) {
    statements_.Get(adopted).Bind(1, revisionId).Run();
  } else {
    statements_.Get(unadopted).Run();
  }
  // Emptied only after the copy. Rowids then start at 1 again, but their order counts only within
  // one batch.
  statements_.Get(clear).Run();
}

uint64_t RevisionMapper::Insert(RevisionImpl& revision) {
  RevisionRow row(revision);
  session_ << FormatSql(
      "INSERT INTO {revision} VALUES(NULL, :revisionDateTime,         :userUuid, "
      ":userInfo, :actionName, :actionInfo, :startItem, :endItem)"),
      bind(row.date), bind(row.userId), bind(row.userInfo), bind(row.actionName),
      bind(row.actionInfo), bind(row.startItem), bind(row.endItem), now;
  // The counter is read straight after the insert on the same session, so it still holds this
  // row's id.
  const uint64_t id = GetRevisionSequence();
  revision.SetId(id);
  return id;
}

void RevisionMapper::Update(const RevisionImpl& revision) {
  // Read first, so a revision without an id raises before any SQL runs.
  const uint64_t id = revision.GetId().GetValue();
  RevisionRow row(revision);
  session_ << FormatSql(
      "UPDATE {revision} SET revision_date=:revisionDateTime,         "
      "user_uuid=:userUuid, user_info=:userInfo, action_name=:actionName, "
      "action_info=:actionInfo,         start_item=:startItem, end_item=:endItem    "
      "     WHERE id=:id"),
      bind(row.date), bind(row.userId), bind(row.userInfo), bind(row.actionName),
      bind(row.actionInfo), bind(row.startItem), bind(row.endItem), bind(id), now;
}

std::unique_ptr<RevisionImpl> RevisionMapper::FindById(uint64_t id) {
  Poco::Data::Statement select(session_);
  select << FormatSql("SELECT %s FROM {revision} WHERE id = :id", kColumns), bind(id), now;
  Poco::Data::RecordSet rows(select);
  if (!rows.moveFirst()) return nullptr;
  return ReadRevision(rows);
}

Enumerator<Revision*>* RevisionMapper::CreateEnumerator() {
  return new RevisionEnumerator(session_,
                                FormatSql("SELECT %s FROM {revision} ORDER BY id DESC", kColumns));
}

uint32_t RevisionMapper::GetCount() {
  uint32_t count = 0;
  session_ << FormatSql("SELECT COUNT(*) FROM {revision}"), into(count), now;
  return count;
}

// 0 for an empty table. Deleting the newest revisions lowers this value but not
// GetRevisionSequence: with revisions 1 to 5 and the last two deleted, this gives 3, the sequence
// stays 5 and the next insert gets 6.
uint64_t RevisionMapper::GetMaxRevisionId() {
  uint64_t id = 0;
  session_ << FormatSql("SELECT coalesce(max(id),0) FROM {revision}"), into(id), now;
  return id;
}

uint64_t RevisionMapper::GetMaxItemId() {
  MovePendingItemsFirst();
  // Asked at every start of recording and every revision: compiled straight by SQLite.
  static const std::string sql = FormatSql("SELECT coalesce(max(id),0) FROM {revision_item}");
  PreparedStatement max(session_, sql);
  return max.Step() ? static_cast<uint64_t>(max.Integer(0)) : 0;
}

uint64_t RevisionMapper::GetRevisionSequence() {
  uint64_t id = 0;
  // SQLite adds a table's row to sqlite_sequence at its first insert. Before that, max over no
  // rows gives NULL, which coalesce turns into 0.
  session_ << FormatSql("SELECT coalesce(max(seq),0) FROM sqlite_sequence WHERE name='%s'",
                        SqlKey{"revision"}),
      into(id), now;
  return id;
}

void RevisionMapper::AssignItems(const RevisionImpl& revision) {
  MovePendingItemsFirst();
  const uint64_t id = revision.GetId().GetValue();
  const uint64_t startItem = revision.GetStartItem();
  const uint64_t endItem = revision.GetEndItem();
  // IS NOT treats NULL as a value, so items of no revision are taken as well; <> would pass them
  // over. For revision 7 with the run 10 to 12, where 10 has 7, 11 has NULL and 12 has 5, the
  // update changes 11 and 12.
  session_ << FormatSql(
      "UPDATE {revision_item} SET revision_id = :revisionId WHERE id >= :startItem "
      "AND id <= :endItem AND revision_id IS NOT :adoptingId"),
      bind(id), bind(startItem), bind(endItem), bind(id), now;
}

std::vector<std::string> RevisionMapper::GetItemStatements(const RevisionImpl& revision) {
  MovePendingItemsFirst();
  std::vector<std::string> statements;
  const uint64_t startItem = revision.GetStartItem();
  const uint64_t endItem = revision.GetEndItem();
  // Newest first, because the latest change has to be reversed before the ones it was built on:
  // the run 10 to 12 comes back as 12, 11, 10.
  session_ << FormatSql(
      "SELECT sql FROM {revision_item} WHERE id >= :startItem AND id <= :endItem "
      "ORDER BY id DESC"),
      bind(startItem), bind(endItem), into(statements), now;
  return statements;
}

// A run that was never set is 0 to 0 and matches nothing, as AUTOINCREMENT ids start at 1.
void RevisionMapper::DeleteItems(const RevisionImpl& revision) {
  MovePendingItemsFirst();
  const uint64_t startItem = revision.GetStartItem();
  const uint64_t endItem = revision.GetEndItem();
  session_ << FormatSql("DELETE FROM {revision_item} WHERE id >= :startItem AND id <= :endItem"),
      bind(startItem), bind(endItem), now;
}

void RevisionMapper::DeleteRevisionsFrom(uint64_t revisionId) {
  session_ << FormatSql("DELETE FROM {revision} WHERE id >= :revisionId"), bind(revisionId), now;
}

// Waiting items are moved over with NULL first, so the newest of them counts here.
uint64_t RevisionMapper::GetNewestUnadoptedItemId() {
  MovePendingItemsFirst();
  uint64_t id = 0;
  session_ << FormatSql(
      "SELECT coalesce(max(id),0) FROM {revision_item} WHERE revision_id IS NULL"),
      into(id), now;
  return id;
}

// A run that ends at the item itself stays: for item 20 the run 15 to 19 goes and 18 to 20 is
// kept.
void RevisionMapper::DeleteRevisionsEndingBefore(uint64_t itemId) {
  session_ << FormatSql("DELETE FROM {revision} WHERE end_item < :itemId"), bind(itemId), now;
}

void RevisionMapper::DeleteOldRevisions(uint32_t count) {
  // SQLite takes OFFSET only after a LIMIT, and -1 means no limit. With ids 1 to 5 and count 3,
  // the subquery skips 5, 4 and 3 and gives 2 and 1; count 0 gives every revision.
  session_ << FormatSql(
      "DELETE FROM {revision} WHERE id IN (SELECT id FROM {revision} ORDER BY id "
      "DESC LIMIT -1 OFFSET %u)",
      static_cast<unsigned>(count)),
      now;
}

void RevisionMapper::DeleteAll() {
  // Otherwise the waiting items would outlive the deletion and be moved into the emptied table by
  // a later call.
  MovePendingItemsFirst();
  session_ << FormatSql("DELETE FROM {revision}"), now;
  session_ << FormatSql("DELETE FROM {revision_item}"), now;
}

// The record set must stand on a row. Columns are read by name, so the query has to select all of
// those used here, as the ones built with kColumns do.
std::unique_ptr<RevisionImpl> RevisionMapper::ReadRevision(Poco::Data::RecordSet& rows) {
  const uint64_t id = rows.value("id").convert<uint64_t>();
  const int64_t date = rows.value("revision_date").convert<int64_t>();
  const PocoUuid userId(rows.value("user_uuid").convert<std::string>());
  DestroyingPtr<User> user(
      CreateUserFromJson(userId, rows.value("user_info").convert<std::string>()));
  auto revision = std::make_unique<RevisionImpl>(Nullable<uint64_t>(id), date);
  revision->SetUser(*user);
  revision->SetActionName(StringImpl(rows.value("action_name").convert<std::string>()));
  revision->SetActionInfo(StringImpl(rows.value("action_info").convert<std::string>()));
  revision->SetStartItem(rows.value("start_item").convert<uint64_t>());
  revision->SetEndItem(rows.value("end_item").convert<uint64_t>());
  return revision;
}

}  // namespace KestrinCore
