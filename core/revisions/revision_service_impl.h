// Undo and redo of one notebook. TEMP triggers on the recorded tables write, for every row
// change, the statement that reverses it; the items wait in a TEMP table until they move into
// {revision_item} (see RevisionMapper), at the latest before the outermost commit. A revision
// adopts the items of one action. Undo and redo run a revision's statements newest first inside
// a savepoint, and the triggers record their reversal as the revision's fresh run.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/connection.h"
#include "api/revision.h"
#include "api/revision_service.h"
#include "base/string_impl.h"

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

class ConfigRepository;
class EntityManager;
class RevisionImpl;
class RevisionMapper;

// The tables whose row changes the triggers record, in the order of their triggers.
const std::vector<std::string>& RecordedTables();
// Whether sqlite_master keeps the table's text exactly as this program creates the table, so
// that its columns are the schema's.
bool IsStoredAsCreated(const std::string& table, std::string_view storedText);
// The three trigger texts of one table with these columns. With blobsAsText (for a UTF-8
// database, where a text literal binds back as the same bytes) a blob is recorded through
// kRecordedBlobFunction, which the connection must have: one without a zero byte as a text
// literal, half the size of its hex; SQLite stores it back as text, which every reader of the
// bytes reads alike.
std::string RecordingTriggersOf(const std::string& table, const std::vector<std::string>& columns,
                                bool blobsAsText);

// Answers for a while: flags and texts the program asks for at every refresh of its commands.
class RevisionAnswerCache {
 public:
  using Clock = std::chrono::steady_clock;

  // False when the key is absent or expired.
  bool Find(const std::string& key, bool& value) const;
  void Store(const std::string& key, bool value, std::chrono::milliseconds lifetime);
  void Clear();

 private:
  struct Entry {
    bool value;
    Clock::time_point expiry;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

class RevisionServiceImpl : public RevisionService, public ConnectionEventListener {
 public:
  // None is owned. Registers for the connection's AfterOpen and BeforeBeginTransaction, when the
  // entity manager has a connection.
  RevisionServiceImpl(EntityManager* entityManager, RevisionMapper* mapper,
                      ConfigRepository* config, Poco::Data::Session& session);
  ~RevisionServiceImpl() override;

  void AddListener(RevisionServiceEventListener* listener) override;
  void RemoveListener(RevisionServiceEventListener* listener) override;
  bool IsRecording() override { return recording_; }
  void StartRecording() override;
  void StopRecording() override;
  uint64_t GetCurrentRevision() override;
  bool IsRevisionSupportEnabled() override;
  void SetRevisionSupport(bool enabled) override;
  int32_t GetMaxRevisions() override;
  void SetMaxRevisions(int32_t maxRevisions) override;
  // False also for a step that changes made outside the log have outdated.
  bool HasUndoRevision() override;
  bool HasRedoRevision() override;
  bool CanUndo() override;
  bool CanRedo() override;
  const String& GetUndoActionName() override;
  const String& GetRedoActionName() override;
  const String& GetUndoActionInfo() override;
  const String& GetRedoActionInfo() override;
  bool IsRedoFor(const Uuid& id) override;
  bool IsUndoFor(const Uuid& id) override;
  // A foreign statement in the log raises InvalidDatabaseException before anything changes.
  // A step older than changes recorded outside any revision is never replayed: the history is
  // cut back to those changes and the answer is false. Rows that a replay leaves breaking a
  // foreign key make the caller's commit fail.
  bool Undo() override;
  bool Redo() override;
  bool UndoReporting(RevisionStepProgress* progress) override;
  bool RedoReporting(RevisionStepProgress* progress) override;
  uint64_t GoToRevision(uint64_t revisionId) override;
  void BeginRevision() override;
  void EndRevision(const String& actionName, const String& actionInfo, const User& user) override;
  void ClearRevisions() override;
  uint32_t GetRevisionCount() override;
  Enumerator<Revision*>* GetRevisions() override;

  void OnConnectionEvent(ConnectionEvent event) override;

  uint64_t GetLastRevisionId();
  void SetLastRevisionId(uint64_t id) { lastKnownRevisionId_ = id; }
  uint64_t GetLastKnownRevisionId() const { return lastKnownRevisionId_; }

 private:
  uint64_t UndoId();
  uint64_t RedoId();
  bool CachedFlag(const std::string& key, bool (RevisionServiceImpl::*query)());
  const String& CachedText(const std::string& key, const char* column, bool undo,
                           std::unique_ptr<StringImpl>& field);
  template <class T>
  T QueryRevision(const std::string& column, bool undo);
  std::string QueryText(const char* column, bool undo);
  // False also when progress asked to stop: the savepoint is rolled back, nothing changed.
  bool ExecuteRevision(uint64_t id, RevisionStepProgress* progress);
  // Changes were recorded outside any revision after the revision's run was written.
  bool IsOutdated(uint64_t id);
  bool IsOutdated(const RevisionImpl& revision);
  void DropOutdatedRevisions();
  bool Step(bool undo, RevisionStepProgress* progress);
  void ResetStartItem();
  void MakeRecordingTriggers();
  // Listens for the outermost commit while the triggers exist.
  void HearCommits(bool hear);
  // The recorded tables' columns as the file stores them; refuses a column notebooks lack.
  void ReadRecordedColumns();
  void StoreLastRevisionId();
  void TellRevisionsChanged();
  static bool ActionInfoIs(const String& info, const Uuid& id);

  EntityManager* entityManager_;
  ConfigRepository* config_;
  RevisionMapper* mapper_;
  Poco::Data::Session& session_;
  bool recording_ = false;
  // Made from the script, checked when recording starts, before the first transaction after.
  bool triggersMade_ = false;
  bool hearsCommits_ = false;
  // The recorded tables with their columns, as checked when recording started.
  std::vector<std::pair<std::string, std::vector<std::string>>> recordedColumns_;
  uint64_t startItem_ = 1;
  uint64_t lastKnownRevisionId_ = 0;
  std::unique_ptr<StringImpl> undoActionName_;
  std::unique_ptr<StringImpl> redoActionName_;
  std::unique_ptr<StringImpl> undoActionInfo_;
  std::unique_ptr<StringImpl> redoActionInfo_;
  RevisionAnswerCache cache_;
  std::vector<RevisionServiceEventListener*> listeners_;
};

}  // namespace KestrinCore
