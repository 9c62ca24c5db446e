// The loader of one older topic file into one section of an open notebook: the importer
// interface with one implementation per file generation (chosen by extension), the listener
// through which an importer reports progress and learns that the user asked to stop, the node
// table of one import and the state-icon mapping of the third generation.
//
// Importers run on the UI thread inside the caller's transaction: a false result means the caller
// abandons it, so a failed or cancelled import leaves nothing. A failed commit (CommitException)
// passes out of Import.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "api/entity_manager.h"
#include "api/note.h"
#include "api/uuid.h"
#include "base/shared_types.h"
#include "interop/auto_uuid.h"
#include "platform/date_time.h"
#include "sessions/core_session.h"
#include "sessions/outline_session.h"
#include "sessions/view_session.h"

namespace Kestrin {

class ScreenCursorChanger;

struct LegacyImportProgress {
  QString caption;  // the file name with its extension
  QString filePath;
  int position = 0;  // nodes done
  int count = 0;     // nodes in the topic
  float percent = 0;
};

class KestrinLegacyImporterEventListener {
 public:
  virtual ~KestrinLegacyImporterEventListener() = default;
  virtual void OnImportStarted() = 0;
  // Setting cancel stops the importer after the current node.
  virtual void OnProgress(const LegacyImportProgress& progress, bool& cancel) = 0;
};

// Where importers show their messages and ask for a topic's password; whoever starts an import
// hands one to the importer.
class LegacyImportUi {
 public:
  virtual ~LegacyImportUi() = default;
  virtual void ShowInformation(const QString& message) = 0;
  virtual void ShowError(const QString& message) = 0;
  // False when the user cancels; password holds the pre-filled text on entry.
  virtual bool AskPassword(const QString& topicPath, QString& password) = 0;
};
// The program's message boxes and password dialog.
LegacyImportUi& ProgramLegacyImportUi();

class KestrinLegacyImporter {
 public:
  virtual ~KestrinLegacyImporter() = default;
  // Not owned.
  virtual void SetEventListener(KestrinLegacyImporterEventListener* listener) = 0;
  // True on success; false after a failure's message or a cancellation.
  virtual bool Import(const QString& path) = 0;
  // An older link into the imported topic as the app link of its note; other texts unchanged.
  virtual QString ConvertLink(const QString& text) = 0;
};

class BaseKestrinLegacyImporter : public KestrinLegacyImporter {
 public:
  // Borrowed.
  explicit BaseKestrinLegacyImporter(LegacyImportUi& ui) : ui_(ui) {}
  void SetEventListener(KestrinLegacyImporterEventListener* listener) override {
    listener_ = listener;
  }
  QString ConvertLink(const QString& text) override { return text; }

 protected:
  void NotifyImportStarted();
  // The listener's answer goes to cancelled_.
  void ReportProgress(const QString& filePath, const QString& caption, int position, int count);
  bool IsCancelled() const { return cancelled_; }
  LegacyImportUi& Ui() const { return ui_; }

 private:
  LegacyImportUi& ui_;
  KestrinLegacyImporterEventListener* listener_ = nullptr;
  bool cancelled_ = false;
};

class LegacyStateIconMapper {
 public:
  virtual ~LegacyStateIconMapper() = default;
  virtual int Map(int number) = 0;
};

// The older program's own state images number below 512; its users' images are dropped.
inline constexpr int kFirstUserStateIcon = 512;

class StandardLegacyStateIconMapper : public LegacyStateIconMapper {
 public:
  int Map(int number) override { return number < kFirstUserStateIcon ? number : 0; }
};

class NodeInfos;

struct NodeInfo {
  NodeInfos* owner = nullptr;
  AutoUuid noteId;
  uint32_t legacyItemId = 0;
  QString contentEntry;
  DateTime created = DateTime::Empty();
  DateTime updated = DateTime::Empty();

  // Through the note repository; null when the note is gone.
  KestrinCore::Note* GetNote() const;
  // A set flag records the note as an expanded heading of the outline session.
  void MarkExpanded(bool expanded) const;
};

// The nodes of one import in file order.
class NodeInfos {
 public:
  // Both borrowed; the outline session may be null.
  NodeInfos(KestrinCore::EntityManager* manager, OutlineSession* outlineSession, int expected);

  int AddNode(const KestrinCore::Uuid& noteId, uint32_t legacyItemId);
  int GetCount() const { return static_cast<int>(nodes_.size()); }
  // An index read from the file that is outside the table raises LegacyTopicCorrupted.
  NodeInfo& At(int64_t index);
  // The first node with that id; null when none has it.
  NodeInfo* FindByLegacyId(uint32_t legacyItemId);

  KestrinCore::EntityManager* GetEntityManager() const { return manager_; }
  OutlineSession* GetOutlineSession() const { return outlineSession_; }

 private:
  KestrinCore::EntityManager* manager_;
  OutlineSession* outlineSession_;
  std::vector<NodeInfo> nodes_;
};

// The progress indicator and hourglass of one interactive import.
class LoadKestrinLegacyUiHandler : public KestrinLegacyImporterEventListener {
 public:
  LoadKestrinLegacyUiHandler(const QString& filePath,
                             std::unique_ptr<CancelableProgressIndicator> indicator);
  ~LoadKestrinLegacyUiHandler() override;

  void OnImportStarted() override;
  void OnProgress(const LegacyImportProgress& progress, bool& cancel) override;

 private:
  QString filePath_;
  std::unique_ptr<CancelableProgressIndicator> indicator_;
  std::unique_ptr<ScreenCursorChanger> cursor_;
};

// The caller owns the result; an extension that names no generation raises
// InvalidArgumentException. The mapper and silent (no message boxes) matter to the third
// generation only.
std::unique_ptr<KestrinLegacyImporter> CreateLegacyTopicImporter(
    LegacyImportUi& ui, const QString& path, CoreSession* coreSession,
    const KestrinCore::Uuid& sectionId, OutlineSession* outlineSession, ViewSession* viewSession,
    LegacyStateIconMapper* stateIconMapper, bool silent);

using LegacyProgressFactory = std::function<std::unique_ptr<CancelableProgressIndicator>()>;

// One topic into the section, with the progress the factory makes and the hourglass; a missing
// file is reported and gives false. The caller's transaction receives the notes.
bool ImportLegacyTopic(LegacyImportUi& ui, const QString& path, CoreSession* coreSession,
                       const KestrinCore::Uuid& sectionId, OutlineSession* outlineSession,
                       ViewSession* viewSession, const LegacyProgressFactory& indicatorFactory);

}  // namespace Kestrin
