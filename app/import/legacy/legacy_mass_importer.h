// The import of many older topics into notebooks, one new section per topic, as the import
// wizard runs it: each target notebook is opened, or made and opened, when needed; each topic
// is read in a transaction of its own, committed as one undo step or abandoned; the older
// favourites that point into a topic follow it, and every main window gets the new section's
// outline and view state. Progress goes to a listener that may cancel the run.
#pragma once

#include <QString>
#include <vector>

#include "commands/import_modules.h"
#include "import/legacy/legacy_favorites.h"
#include "import/legacy/legacy_importer.h"
#include "sessions/open_core_sessions.h"
#include "settings/app_favorites.h"
#include "settings/shortcut_manager.h"

namespace Kestrin {

struct LegacyTopic {
  QString path;
  QString name;  // the file name without folder and extension
};

struct LegacyTopicTarget {
  LegacyTopic topic;
  QString notebookFile;
};

// kCancelled: not imported because the run was cancelled before the topic was in.
struct LegacyTopicResult {
  LegacyTopic topic;
  QString notebookFile;
  ImportResult status = ImportResult::kCommitted;
};

using LegacyTopicVector = std::vector<LegacyTopic>;
using LegacyTopicTargetVector = std::vector<LegacyTopicTarget>;
using LegacyTopicResultVector = std::vector<LegacyTopicResult>;

struct LegacyMassImportProgress {
  QString caption;
  QString filePath;
  int position = 0;
  int count = 0;
  float percent = 0;
  int topicNumber = 0;  // from 1
  int topicCount = 0;
  float overallPercent = 0;
};

class LegacyMassImporterEventListener {
 public:
  virtual ~LegacyMassImporterEventListener() = default;
  // Setting cancel stops the topic being read and every later one.
  virtual void OnProgress(const LegacyMassImportProgress& progress, bool& cancel) = 0;
};

// How the run reaches notebook files: made with no template, and opened into the open notebooks
// without a recent-files entry. Each answers false after telling the user why.
class LegacyNotebookOpener {
 public:
  virtual ~LegacyNotebookOpener() = default;
  virtual bool CreateNotebook(const QString& path) = 0;
  virtual bool OpenNotebook(const QString& path) = 0;
};

class LegacyMassImporter : public KestrinLegacyImporterEventListener {
 public:
  // All borrowed; the shortcut manager may be null (favourites then keep no shortcut).
  LegacyMassImporter(OpenCoreSessions* openSessions, AppFavorites* favorites,
                     ShortcutManager* shortcuts, LegacyNotebookOpener* opener);

  void SetListener(LegacyMassImporterEventListener* listener) { listener_ = listener; }
  // The "*.kio" files of the folder itself, not of its sub-folders.
  static LegacyTopicVector FindTopics(const QString& folder);
  // One result per target, in target order. A topic that fails, also by an exception of its
  // importer or commit, gets kFailed and the run goes on.
  LegacyTopicResultVector Import(LegacyTopicTargetVector targets,
                                 const LegacyFavoriteVector& favorites,
                                 LegacyStateIconMapper* mapper);

  void OnImportStarted() override {}
  void OnProgress(const LegacyImportProgress& progress, bool& cancel) override;

 private:
  bool ImportTopic(const LegacyTopicTarget& target, LegacyStateIconMapper* mapper);
  void ImportFavorites(const LegacyTopicTarget& target, KestrinLegacyImporter& importer);

  OpenCoreSessions* openSessions_;
  AppFavorites* favorites_;
  ShortcutManager* shortcuts_;
  LegacyNotebookOpener* opener_;
  LegacyMassImporterEventListener* listener_ = nullptr;
  bool cancelled_ = false;
  QString currentTopicName_;
  int finished_ = 0;
  int topicCount_ = 0;
  LegacyFavoriteVector legacyFavorites_;
};

}  // namespace Kestrin
