#include "revisions/revision_service_impl.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include <Poco/Data/DataException.h>
#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Data/Session.h>
#include <Poco/Exception.h>
#include <Poco/Logger.h>

#include "api/core_logging.h"
#include "api/entity_manager.h"
#include "api/exceptions.h"
#include "api/object_deleter.h"
#include "base/boundary_guard.h"
#include "base/poco_uuid.h"
#include "base/text_utilities.h"
#include "revisions/revision_mapper.h"
#include "schema/config_repository.h"
#include "schema/table_schemas.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"
#include "storage/lost_connection.h"
#include "storage/prepared_statement.h"
#include "storage/recorded_statements.h"
#include "storage/sqlite_session.h"
#include "storage/table_change_watch.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

namespace {

// How many replayed statements pass between two reports of a step's progress: a few
// milliseconds of work, so that the caller's window answers between them.
constexpr uint64_t kStatementsPerReport = 2000;

constexpr auto kFlagLifetime = std::chrono::milliseconds(300);
constexpr auto kTextLifetime = std::chrono::milliseconds(1000);

const std::set<std::string>& RecordedTableSet() {
  static const std::set<std::string> tables(RecordedTables().begin(), RecordedTables().end());
  return tables;
}

constexpr const char* kInsertSuffix = "_it";
constexpr const char* kUpdateSuffix = "_ut";
constexpr const char* kDeleteSuffix = "_dt";

struct RecordedTableSchema {
  std::vector<std::string> columns;
  // The CREATE TABLE text as sqlite_master keeps it for a table this program made.
  std::string storedText;
};

// The schemas of the recorded tables; they are fixed, so they are built once and not again
// every time a notebook starts recording.
const RecordedTableSchema& SchemaOf(const std::string& table) {
  static const std::map<std::string, RecordedTableSchema> schemas = [] {
    std::map<std::string, RecordedTableSchema> byTable;
    for (const std::string& name : RecordedTables()) {
      RecordedTableSchema& entry = byTable[name];
      if (const std::optional<SqlTable> schema = TableSchemaNamed(name)) {
        entry.columns = schema->GetColumnNames();
        // SQLite keeps the statement without its closing semicolon.
        entry.storedText = schema->ToString();
        if (!entry.storedText.empty() && entry.storedText.back() == ';')
          entry.storedText.pop_back();
      }
    }
    return byTable;
  }();
  static const RecordedTableSchema none;
  const auto found = schemas.find(table);
  return found != schemas.end() ? found->second : none;
}

const std::vector<std::string>& SchemaColumnsOf(const std::string& table) {
  return SchemaOf(table).columns;
}

// The trigger script of the tables with these columns. Notebooks of one program share their
// layout, so the script of the last layout seen is kept.
std::string RecordingScriptOf(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& tables, bool blobsAsText) {
  std::string key = blobsAsText ? "text\x1e" : "hex\x1e";
  for (const auto& [table, columns] : tables) {
    key += table;
    for (const std::string& column : columns) key += '\x1f' + column;
    key += '\x1e';
  }
  static std::mutex lock;
  static std::string lastKey;
  static std::string lastScript;
  const std::lock_guard<std::mutex> guard(lock);
  if (key != lastKey) {
    std::string script;
    for (const auto& [table, columns] : tables)
      script += RecordingTriggersOf(table, columns, blobsAsText);
    lastScript = std::move(script);
    lastKey = std::move(key);
  }
  return lastScript;
}

// The columns of the table as its table_info lists them. A file may come from anywhere: a
// column the schema does not define is refused rather than written into a trigger.
// One statement serves every table: opening a notebook reads them all.
std::vector<std::string> RecordedColumnsOf(PreparedStatement& tableInfo, const std::string& table) {
  const std::vector<std::string>& known = SchemaColumnsOf(table);
  std::vector<std::string> columns;
  tableInfo.Bind(1, table);
  while (tableInfo.Step()) {
    std::string column = tableInfo.Text(0);
    if (std::find(known.begin(), known.end(), column) == known.end()) {
      throw InvalidDatabaseException("The table " + table +
                                     " has a column that notebooks do not have: changes cannot "
                                     "be recorded for undo");
    }
    columns.push_back(std::move(column));
  }
  if (columns.empty()) {
    throw InvalidDatabaseException("The notebook has no table " + table +
                                   ": changes cannot be recorded for undo");
  }
  return columns;
}

// Leaving a replay in any way forgets the cached answers. The deferral of foreign keys stays
// on: SQLite forgets the violations it counted when it is switched off, so only the commit of
// the caller's transaction, which switches it off itself, can refuse rows that break them.
struct ReplayCleanUp {
  RevisionAnswerCache& cache;
  ~ReplayCleanUp() { cache.Clear(); }
};

}  // namespace

const std::vector<std::string>& RecordedTables() {
  namespace DC = DatabaseConstants;
  static const std::vector<std::string> tables{DC::AttributeTable,
                                               DC::AttributeValueTable,
                                               DC::CriteriaListItemTable,
                                               DC::CriteriaListTable,
                                               DC::FormattingRuleTable,
                                               DC::FormFieldTable,
                                               DC::FormTable,
                                               DC::NotebookTable,
                                               DC::NoteTable,
                                               DC::OrderSpecTable,
                                               DC::PerspectiveTable,
                                               DC::PerspectiveAttributeTable,
                                               DC::PlotFieldTable,
                                               DC::ResourceTable,
                                               DC::ResourceDataTable,
                                               DC::SearchNoteDataTable,
                                               DC::SectionGroupTable,
                                               DC::SectionTable,
                                               DC::TagTable,
                                               DC::TextStyleTable};
  return tables;
}

bool IsStoredAsCreated(const std::string& table, std::string_view storedText) {
  const std::string& created = SchemaOf(table).storedText;
  return !created.empty() && storedText == created;
}

std::string RecordingTriggersOf(const std::string& table, const std::vector<std::string>& columns,
                                bool blobsAsText) {
  // Every name is quoted: in the trigger as an identifier, and inside the recorded statement,
  // which the trigger writes as a text literal, once more as text.
  const std::string name = QuoteSqliteIdentifier(table);
  const std::string recordedName = EscapeSqliteStringValue(name);
  // The items wait in the connection's TEMP table until the mapper moves them.
  const std::string items = QuoteSqliteIdentifier(kPendingItemsTable);
  auto opening = [&](const char* suffix, const char* when) {
    return "CREATE TEMP TRIGGER " + QuoteSqliteIdentifier(table + suffix) + " " + when + " ON " +
           name + " BEGIN\n  INSERT INTO " + items + " VALUES('";
  };
  auto recorded = [](const std::string& column) {
    return EscapeSqliteStringValue(QuoteSqliteIdentifier(column));
  };
  auto oldValue = [blobsAsText](const std::string& column) {
    const std::string value = "old." + QuoteSqliteIdentifier(column);
    if (!blobsAsText) return "'||quote(" + value + ")||'";
    return "'||CASE WHEN typeof(" + value + ")='blob' THEN " + kRecordedBlobFunction + "(" + value +
           ") ELSE quote(" + value + ") END||'";
  };
  const std::string closing = ");\nEND;\n";

  std::string text = opening(kInsertSuffix, "AFTER INSERT") + "DELETE FROM " + recordedName +
                     " WHERE rowid='||new.rowid" + closing;
  text += opening(kUpdateSuffix, "AFTER UPDATE") + "UPDATE " + recordedName + " ";
  std::string separator = "SET ";
  for (const std::string& column : columns) {
    text += separator + recorded(column) + "=" + oldValue(column);
    separator = ",";
  }
  text += " WHERE rowid='||old.rowid" + closing;
  text += opening(kDeleteSuffix, "BEFORE DELETE") + "INSERT INTO " + recordedName + "(rowid";
  for (const std::string& column : columns) text += "," + recorded(column);
  text += ") VALUES('||old.rowid||'";
  for (const std::string& column : columns) text += "," + oldValue(column);
  text += ")'" + closing;
  return text;
}

bool RevisionAnswerCache::Find(const std::string& key, bool& value) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = entries_.find(key);
  if (found == entries_.end() || found->second.expiry <= Clock::now()) return false;
  value = found->second.value;
  return true;
}

void RevisionAnswerCache::Store(const std::string& key, bool value,
                                std::chrono::milliseconds lifetime) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_[key] = Entry{value, Clock::now() + lifetime};
}

void RevisionAnswerCache::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
}

RevisionServiceImpl::RevisionServiceImpl(EntityManager* entityManager, RevisionMapper* mapper,
                                         ConfigRepository* config, Poco::Data::Session& session)
    : entityManager_(entityManager),
      config_(config),
      mapper_(mapper),
      session_(session),
      undoActionName_(std::make_unique<StringImpl>("")),
      redoActionName_(std::make_unique<StringImpl>("")),
      undoActionInfo_(std::make_unique<StringImpl>("")),
      redoActionInfo_(std::make_unique<StringImpl>("")) {
  if (Connection* connection = entityManager_->GetConnection()) {
    connection->AddEventListener(ConnectionEvent::AfterOpen, this);
    connection->AddEventListener(ConnectionEvent::BeforeBeginTransaction, this);
  }
}

RevisionServiceImpl::~RevisionServiceImpl() {
  if (Connection* connection = entityManager_->GetConnection()) {
    connection->RemoveEventListener(ConnectionEvent::AfterOpen, this);
    connection->RemoveEventListener(ConnectionEvent::BeforeBeginTransaction, this);
    if (hearsCommits_)
      connection->RemoveEventListener(ConnectionEvent::BeforeCommitTransaction, this);
  }
}

void RevisionServiceImpl::AddListener(RevisionServiceEventListener* listener) try {
  const InterfaceScope interfaceScope;
  listeners_.push_back(listener);
} catch (...) {
  GuardInterfaceFailure("RevisionService::AddListener");
}

void RevisionServiceImpl::RemoveListener(RevisionServiceEventListener* listener) try {
  const InterfaceScope interfaceScope;
  std::erase(listeners_, listener);
} catch (...) {
  GuardInterfaceFailure("RevisionService::RemoveListener");
}

void RevisionServiceImpl::StartRecording() try {
  const InterfaceScope interfaceScope;
  if (recording_) return;
  {
    // One shared lock for every read of the start instead of one per statement.
    const ReadTogether reads(session_);
    if (!IsRevisionSupportEnabled()) return;
    ReadRecordedColumns();
    recording_ = true;
    ResetStartItem();
  }
  // Every change is written inside a transaction, so the triggers wait for the first one: a
  // notebook that is only read never pays for them. Inside a running one they are needed now.
  Connection* connection = entityManager_->GetConnection();
  if (connection == nullptr || connection->IsTransaction()) MakeRecordingTriggers();
} catch (...) {
  GuardInterfaceFailure("RevisionService::StartRecording");
}

void RevisionServiceImpl::ReadRecordedColumns() {
  // SQLite takes a table's columns from its stored text: a table stored exactly as this program
  // creates it has the schema's columns, and only the others are asked for theirs.
  const std::vector<std::string>& recorded = RecordedTables();
  std::vector<bool> asCreated(recorded.size(), false);
  PreparedStatement texts(session_, "SELECT name, sql FROM sqlite_master WHERE type = 'table'");
  while (texts.Step()) {
    // Read in place; a NULL reads as empty, which no table's name or text is.
    const auto table = std::find(recorded.begin(), recorded.end(), texts.Bytes(0));
    if (table != recorded.end() && IsStoredAsCreated(*table, texts.Bytes(1))) {
      asCreated[static_cast<size_t>(table - recorded.begin())] = true;
    }
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> tables;
  tables.reserve(recorded.size());
  std::optional<PreparedStatement> tableInfo;
  for (size_t i = 0; i < recorded.size(); ++i) {
    const std::string& table = recorded[i];
    if (asCreated[i]) {
      tables.emplace_back(table, SchemaColumnsOf(table));
      continue;
    }
    if (!tableInfo)
      tableInfo.emplace(session_, "SELECT name FROM pragma_table_info(?) ORDER BY cid");
    tables.emplace_back(table, RecordedColumnsOf(*tableInfo, table));
  }
  // The script is written when the triggers are made, so a notebook that is only read never
  // builds it.
  recordedColumns_ = std::move(tables);
}

void RevisionServiceImpl::MakeRecordingTriggers() {
  if (!recording_ || triggersMade_) return;
  mapper_->MakePendingItemsTable();
  // Only UTF-8 reads a blob's bytes as text unchanged.
  AddRecordedBlobFunction(session_);
  PreparedStatement encoding(session_, "PRAGMA encoding");
  const bool utf8 = encoding.Step() && encoding.Text(0) == "UTF-8";
  ExecuteSqlScript(session_, RecordingScriptOf(recordedColumns_, utf8));
  triggersMade_ = true;
  HearCommits(true);
}

void RevisionServiceImpl::HearCommits(bool hear) {
  Connection* connection = entityManager_->GetConnection();
  if (connection == nullptr || hear == hearsCommits_) return;
  // Heard after the listeners that were there when the triggers were made, such as the one
  // that ends the revision at the commit: its revision adopts the waiting items as they move.
  if (hear) {
    connection->AddEventListener(ConnectionEvent::BeforeCommitTransaction, this);
  } else {
    connection->RemoveEventListener(ConnectionEvent::BeforeCommitTransaction, this);
  }
  hearsCommits_ = hear;
}

void RevisionServiceImpl::StopRecording() try {
  const InterfaceScope interfaceScope;
  if (!recording_) return;
  recording_ = false;
  if (!std::exchange(triggersMade_, false)) return;
  HearCommits(false);
  std::string batch;
  for (const std::string& table : RecordedTables()) {
    for (const char* suffix : {kInsertSuffix, kUpdateSuffix, kDeleteSuffix}) {
      batch += "DROP TRIGGER IF EXISTS " + QuoteSqliteIdentifier(table + suffix) + ";\n";
    }
  }
  // A connection that is gone took its TEMP triggers with it.
  OrWhenConnectionLost(
      "RevisionService::StopRecording",
      [&] {
        mapper_->MovePendingItems(0);
        ExecuteSqlScript(session_, batch);
      },
      [] {});
} catch (...) {
  GuardInterfaceFailure("RevisionService::StopRecording");
}

uint64_t RevisionServiceImpl::GetCurrentRevision() try {
  const InterfaceScope interfaceScope;
  return config_->ReadCurrentRevision();
} catch (...) {
  GuardInterfaceFailure("RevisionService::GetCurrentRevision");
}

bool RevisionServiceImpl::IsRevisionSupportEnabled() try {
  const InterfaceScope interfaceScope;
  return config_->ReadRevisionSupport();
} catch (...) {
  GuardInterfaceFailure("RevisionService::IsRevisionSupportEnabled");
}

void RevisionServiceImpl::SetRevisionSupport(bool enabled) try {
  const InterfaceScope interfaceScope;
  if (enabled == IsRevisionSupportEnabled()) return;
  config_->WriteRevisionSupport(enabled);
  if (!enabled) {
    StopRecording();
    ClearRevisions();
  }
} catch (...) {
  GuardInterfaceFailure("RevisionService::SetRevisionSupport");
}

int32_t RevisionServiceImpl::GetMaxRevisions() try {
  const InterfaceScope interfaceScope;
  return static_cast<int32_t>(config_->ReadMaxRevisions());
} catch (...) {
  GuardInterfaceFailure("RevisionService::GetMaxRevisions");
}

void RevisionServiceImpl::SetMaxRevisions(int32_t maxRevisions) try {
  const InterfaceScope interfaceScope;
  config_->WriteMaxRevisions(static_cast<uint32_t>(maxRevisions));
  mapper_->DeleteOldRevisions(static_cast<uint32_t>(GetMaxRevisions()));
} catch (...) {
  GuardInterfaceFailure("RevisionService::SetMaxRevisions");
}

// The undo queries look below the current revision, newest first; the redo queries at and
// above it, oldest first. Each keeps its empty answer when there is no such revision.
template <class T>
T RevisionServiceImpl::QueryRevision(const std::string& column, bool undo) {
  std::vector<T> values;
  const uint64_t current = GetCurrentRevision();
  const std::string sql =
      undo ? "SELECT coalesce(%[0]s,%[1]s) FROM {revision} WHERE id < :currentRevision ORDER BY "
             "id DESC LIMIT 1"
           : "SELECT coalesce(%[0]s,%[1]s) FROM {revision} WHERE id >= :currentRevision ORDER BY "
             "id ASC LIMIT 1";
  const std::string empty = column == "id" ? "0" : "''";
  session_ << FormatSql(sql, column, empty), bind(current), into(values), now;
  return values.empty() ? T() : values[0];
}

uint64_t RevisionServiceImpl::UndoId() { return QueryRevision<uint64_t>("id", true); }

uint64_t RevisionServiceImpl::RedoId() { return QueryRevision<uint64_t>("id", false); }

std::string RevisionServiceImpl::QueryText(const char* column, bool undo) {
  return QueryRevision<std::string>(column, undo);
}

bool RevisionServiceImpl::CachedFlag(const std::string& key, bool (RevisionServiceImpl::*query)()) {
  bool value = false;
  if (cache_.Find(key, value)) return value;
  value = (this->*query)();
  cache_.Store(key, value, kFlagLifetime);
  return value;
}

const String& RevisionServiceImpl::CachedText(const std::string& key, const char* column, bool undo,
                                              std::unique_ptr<StringImpl>& field) {
  bool present = false;
  if (cache_.Find(key, present)) return *field;
  field = std::make_unique<StringImpl>(QueryText(column, undo));
  cache_.Store(key, true, kTextLifetime);
  return *field;
}

bool RevisionServiceImpl::HasUndoRevision() try {
  const InterfaceScope interfaceScope;
  const uint64_t id = UndoId();
  return id != 0 && !IsOutdated(id);
} catch (...) {
  GuardInterfaceFailure("RevisionService::HasUndoRevision");
}

bool RevisionServiceImpl::HasRedoRevision() try {
  const InterfaceScope interfaceScope;
  const uint64_t id = RedoId();
  return id != 0 && !IsOutdated(id);
} catch (...) {
  GuardInterfaceFailure("RevisionService::HasRedoRevision");
}

bool RevisionServiceImpl::CanUndo() try {
  const InterfaceScope interfaceScope;
  return CachedFlag("can_undo", &RevisionServiceImpl::HasUndoRevision);
} catch (...) {
  GuardInterfaceFailure("RevisionService::CanUndo");
}

bool RevisionServiceImpl::CanRedo() try {
  const InterfaceScope interfaceScope;
  return CachedFlag("can_redo", &RevisionServiceImpl::HasRedoRevision);
} catch (...) {
  GuardInterfaceFailure("RevisionService::CanRedo");
}

const String& RevisionServiceImpl::GetUndoActionName() try {
  const InterfaceScope interfaceScope;
  return CachedText("undo_action", "action_name", true, undoActionName_);
} catch (...) {
  GuardInterfaceFailure("RevisionService::GetUndoActionName");
}

const String& RevisionServiceImpl::GetRedoActionName() try {
  const InterfaceScope interfaceScope;
  return CachedText("redo_action", "action_name", false, redoActionName_);
} catch (...) {
  GuardInterfaceFailure("RevisionService::GetRedoActionName");
}

const String& RevisionServiceImpl::GetUndoActionInfo() try {
  const InterfaceScope interfaceScope;
  return CachedText("undo_info", "action_info", true, undoActionInfo_);
} catch (...) {
  GuardInterfaceFailure("RevisionService::GetUndoActionInfo");
}

const String& RevisionServiceImpl::GetRedoActionInfo() try {
  const InterfaceScope interfaceScope;
  return CachedText("redo_info", "action_info", false, redoActionInfo_);
} catch (...) {
  GuardInterfaceFailure("RevisionService::GetRedoActionInfo");
}

bool RevisionServiceImpl::ActionInfoIs(const String& info, const Uuid& id) {
  DestroyingPtr<Uuid> parsed(CreateUuidFromStdString(AsStdString(info)));
  return UuidToStdString(*parsed) == UuidToStdString(id);
}

bool RevisionServiceImpl::IsRedoFor(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  if (!HasRedoRevision()) return false;
  return ActionInfoIs(StringImpl(QueryText("action_info", false)), id);
} catch (...) {
  GuardInterfaceFailure("RevisionService::IsRedoFor");
}

bool RevisionServiceImpl::IsUndoFor(const Uuid& id) try {
  const InterfaceScope interfaceScope;
  if (!HasUndoRevision()) return false;
  return ActionInfoIs(StringImpl(QueryText("action_info", true)), id);
} catch (...) {
  GuardInterfaceFailure("RevisionService::IsUndoFor");
}

bool RevisionServiceImpl::IsOutdated(uint64_t id) {
  if (id == 0) return false;
  std::unique_ptr<RevisionImpl> revision = mapper_->FindById(id);
  return revision && IsOutdated(*revision);
}

bool RevisionServiceImpl::IsOutdated(const RevisionImpl& revision) {
  return mapper_->GetNewestUnadoptedItemId() > revision.GetEndItem();
}

void RevisionServiceImpl::DropOutdatedRevisions() {
  mapper_->DeleteRevisionsEndingBefore(mapper_->GetNewestUnadoptedItemId());
  StoreLastRevisionId();
  cache_.Clear();
}

bool RevisionServiceImpl::ExecuteRevision(uint64_t id, RevisionStepProgress* progress) {
  if (id == 0) return false;
  std::unique_ptr<RevisionImpl> revision = mapper_->FindById(id);
  if (!revision) return false;
  if (IsOutdated(*revision)) {
    // Rows changed outside the log since its run was written: replaying it would overwrite
    // them, or turn whatever took over their row ids into the old rows.
    GetDefaultLogger().warning(
        "The undo history was cleared back to changes made outside it: its older steps no "
        "longer match the notebook");
    DropOutdatedRevisions();
    TellRevisionsChanged();
    return false;
  }
  // The full-text table is connected on its first use in a session; its engine then reads
  // its own tables, which the guard over the log's statements would refuse. A query that reads
  // nothing connects it first.
  session_ << FormatSql("SELECT rowid FROM {search_note} LIMIT 0"), now;
  // A log from elsewhere may hold any text: refuse the whole revision before anything runs.
  const std::vector<std::string> statements = mapper_->GetItemStatements(*revision);
  RecordedStatementRunner runner(session_, RecordedTableSet());
  for (const std::string& statement : statements) runner.Check(statement);

  // Replayed rows may come back parent and child in any order; the outermost commit checks.
  session_ << "PRAGMA defer_foreign_keys = 1", now;
  session_ << "SAVEPOINT execute_revision", now;
  ReplayCleanUp cleanUp{cache_};
  try {
    mapper_->DeleteItems(*revision);
    const uint64_t freshStart = mapper_->GetMaxItemId() + 1;
    startItem_ = freshStart;
    const uint64_t total = statements.size();
    for (uint64_t done = 0; done < total; ++done) {
      if (progress != nullptr && done % kStatementsPerReport == 0 &&
          progress->StatementsDone(done, total)) {
        session_ << "ROLLBACK TO execute_revision", now;
        session_ << "RELEASE execute_revision", now;
        TableChangeWatch::Forget(session_);
        ResetStartItem();
        return false;
      }
      runner.Execute(statements[done]);
    }
    mapper_->MovePendingItems(revision->GetId().GetValue());
    revision->SetStartItem(freshStart);
    revision->SetEndItem(mapper_->GetMaxItemId());
    mapper_->Update(*revision);
    mapper_->AssignItems(*revision);
    session_ << "RELEASE execute_revision", now;
  } catch (const Poco::Data::SQLite::CorruptImageException&) {
    session_ << "ROLLBACK TO execute_revision", now;
    TableChangeWatch::Forget(session_);
    return false;
  }
  return true;
}

bool RevisionServiceImpl::Step(bool undo, RevisionStepProgress* progress) {
  DestroyingPtr<Uuid> actionId(CreateUuidFromStdString(QueryText("action_info", undo)));
  const uint64_t id = undo ? UndoId() : RedoId();
  if (!ExecuteRevision(id, progress)) return false;
  config_->WriteCurrentRevision(undo ? id : id + 1);
  ResetStartItem();
  if (!actionId->IsNull()) {
    // A copy: the listener may call back into the service.
    const std::vector<RevisionServiceEventListener*> listeners = listeners_;
    for (RevisionServiceEventListener* listener : listeners) {
      if (undo) {
        listener->OnRevisionUndone(*actionId);
      } else {
        listener->OnRevisionRedone(*actionId);
      }
    }
  }
  return true;
}

bool RevisionServiceImpl::Undo() try {
  const InterfaceScope interfaceScope;
  return Step(true, nullptr);
} catch (...) {
  GuardInterfaceFailure("RevisionService::Undo");
}

bool RevisionServiceImpl::UndoReporting(RevisionStepProgress* progress) try {
  const InterfaceScope interfaceScope;
  return Step(true, progress);
} catch (...) {
  GuardInterfaceFailure("RevisionService::UndoReporting");
}

bool RevisionServiceImpl::RedoReporting(RevisionStepProgress* progress) try {
  const InterfaceScope interfaceScope;
  return Step(false, progress);
} catch (...) {
  GuardInterfaceFailure("RevisionService::RedoReporting");
}

bool RevisionServiceImpl::Redo() try {
  const InterfaceScope interfaceScope;
  return Step(false, nullptr);
} catch (...) {
  GuardInterfaceFailure("RevisionService::Redo");
}

uint64_t RevisionServiceImpl::GoToRevision(uint64_t revisionId) try {
  const InterfaceScope interfaceScope;
  uint64_t current = GetCurrentRevision();
  if (revisionId < current) {
    while (current > revisionId) {
      if (!Undo()) break;
      current = GetCurrentRevision();
    }
  } else {
    while (current <= revisionId) {
      if (!Redo()) break;
      current = GetCurrentRevision();
    }
  }
  return current;
} catch (...) {
  GuardInterfaceFailure("RevisionService::GoToRevision");
}

void RevisionServiceImpl::ResetStartItem() { startItem_ = mapper_->GetMaxItemId() + 1; }

void RevisionServiceImpl::BeginRevision() try {
  const InterfaceScope interfaceScope;
  if (recording_) ResetStartItem();
} catch (...) {
  GuardInterfaceFailure("RevisionService::BeginRevision");
}

void RevisionServiceImpl::EndRevision(const String& actionName, const String& actionInfo,
                                      const User& user) try {
  const InterfaceScope interfaceScope;
  if (!recording_) return;
  const uint64_t oldStart = startItem_;
  // Waiting items move in adopted by the new revision, which they need to exist first; its end
  // item is known once they have their ids.
  const bool pending = mapper_->HasPendingItems();
  const uint64_t endItem = pending ? oldStart : mapper_->GetMaxItemId();
  startItem_ = endItem + 1;
  if (!pending && oldStart == startItem_) return;

  mapper_->DeleteRevisionsFrom(GetCurrentRevision());
  RevisionImpl revision(ToEpochDateTime(Now()));
  revision.SetActionName(actionName);
  revision.SetActionInfo(actionInfo);
  revision.SetUser(user);
  revision.SetStartItem(oldStart);
  revision.SetEndItem(endItem);
  const uint64_t id = mapper_->Insert(revision);
  if (pending) {
    mapper_->MovePendingItems(id);
    revision.SetEndItem(mapper_->GetMaxItemId());
    startItem_ = revision.GetEndItem() + 1;
    mapper_->Update(revision);
  }
  // Items of the run that a statement over the items moved in before.
  mapper_->AssignItems(revision);
  config_->WriteCurrentRevision(id + 1);
  // Changes recorded outside any revision cut off the steps before them.
  mapper_->DeleteRevisionsEndingBefore(mapper_->GetNewestUnadoptedItemId());
  mapper_->DeleteOldRevisions(static_cast<uint32_t>(GetMaxRevisions()));
  TellRevisionsChanged();
  StoreLastRevisionId();
  cache_.Clear();
} catch (...) {
  GuardInterfaceFailure("RevisionService::EndRevision");
}

void RevisionServiceImpl::ClearRevisions() try {
  const InterfaceScope interfaceScope;
  mapper_->DeleteAll();
  config_->WriteCurrentRevision(1);
  ResetStartItem();
  StoreLastRevisionId();
  cache_.Clear();
  TellRevisionsChanged();
} catch (...) {
  GuardInterfaceFailure("RevisionService::ClearRevisions");
}

void RevisionServiceImpl::StoreLastRevisionId() {
  lastKnownRevisionId_ = mapper_->GetMaxRevisionId();
  config_->WriteLastRevision(lastKnownRevisionId_);
}

void RevisionServiceImpl::TellRevisionsChanged() {
  const std::vector<RevisionServiceEventListener*> listeners = listeners_;
  for (RevisionServiceEventListener* listener : listeners) listener->OnRevisionsChanged(0);
}

uint32_t RevisionServiceImpl::GetRevisionCount() try {
  const InterfaceScope interfaceScope;
  return mapper_->GetCount();
} catch (...) {
  GuardInterfaceFailure("RevisionService::GetRevisionCount");
}

Enumerator<Revision*>* RevisionServiceImpl::GetRevisions() try {
  const InterfaceScope interfaceScope;
  return mapper_->CreateEnumerator();
} catch (...) {
  GuardInterfaceFailure("RevisionService::GetRevisions");
}

void RevisionServiceImpl::OnConnectionEvent(ConnectionEvent event) try {
  const InterfaceScope interfaceScope;
  if (event == ConnectionEvent::BeforeBeginTransaction) {
    MakeRecordingTriggers();
    return;
  }
  if (event == ConnectionEvent::BeforeCommitTransaction) {
    // Items no revision adopted are stored with the changes they record.
    mapper_->MovePendingItems(0);
    return;
  }
  if (event != ConnectionEvent::AfterOpen) return;
  // The closed connection took its TEMP table and triggers with it.
  mapper_->ForgetPendingItemsTable();
  if (!recording_) return;
  recording_ = false;
  triggersMade_ = false;
  HearCommits(false);
  StartRecording();
} catch (...) {
  GuardInterfaceFailure("RevisionService::OnConnectionEvent");
}

uint64_t RevisionServiceImpl::GetLastRevisionId() { return config_->ReadLastRevision(); }

}  // namespace KestrinCore
