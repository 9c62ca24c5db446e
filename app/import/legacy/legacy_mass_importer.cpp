/*
 * Imports a list of older topics, each into its own new section of a target notebook, and reports
 * one result per topic. Import runs the targets in order and hands each to ImportTopic, which
 * opens or creates the notebook, loads the topic inside a transaction, converts the favorites that
 * point to it and commits. The class is itself the listener of each topic's importer: OnProgress
 * turns a topic's progress into progress of the whole run and passes a cancel request both to the
 * importer and to the loop. A failed topic does not stop the ones after it.
 */
#include "import/legacy/legacy_mass_importer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <memory>

#include "api/core_values.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/command_ids.h"
#include "base/file_names.h"
#include "base/ui_texts.h"
#include "commands/main_form_collection.h"
#include "commands/window_roles.h"
#include "commands/window_view_host.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "platform/res_string.h"
#include "sessions/app_link_utils.h"
#include "sessions/legacy_app_link.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/session_store.h"

namespace Kestrin {
namespace {

// A notebook opened or made for a topic that then fails is closed or removed again: a failed
// topic leaves nothing behind.
class NotebookForTopic {
 public:
  NotebookForTopic(OpenCoreSessions& open, QString file) : open_(open), file_(std::move(file)) {}
  // Undoes just the steps whose flags are set: a notebook that was already open before the topic
  // has neither flag and stays open. The session is closed before the file is removed, so that no
  // open session is left on a deleted file.
  ~NotebookForTopic() {
    if (kept_) return;
    if (opened_)
      if (CoreSession* session = open_.FindByFileName(file_)) open_.Close(session->GetId());
    if (created_) QFile::remove(file_);
  }
  // A copy would close and remove the same notebook a second time.
  NotebookForTopic(const NotebookForTopic&) = delete;
  NotebookForTopic& operator=(const NotebookForTopic&) = delete;

  // Each flag is set right after its step succeeds, so a return or an exception between two steps
  // undoes only what was done. kept_ overrides both others.
  bool opened_ = false;
  bool created_ = false;
  bool kept_ = false;

 private:
  OpenCoreSessions& open_;
  const QString file_;
};

}  // namespace

LegacyMassImporter::LegacyMassImporter(OpenCoreSessions* openSessions, AppFavorites* favorites,
                                       ShortcutManager* shortcuts, LegacyNotebookOpener* opener)
    : openSessions_(openSessions), favorites_(favorites), shortcuts_(shortcuts), opener_(opener) {}

LegacyTopicVector LegacyMassImporter::FindTopics(const QString& folder) {
  LegacyTopicVector topics;
  const QDir dir(folder);
  // An empty path must be caught here, because QDir takes it as the current directory.
  if (folder.isEmpty() || !dir.exists()) return topics;
  // Looks at the folder itself, not its subfolders, and matches the extension by case, so
  // "Plan.KIO" is passed over. For "a.b.kio" the topic name is "a.b", since completeBaseName cuts
  // only the last suffix.
  const QFileInfoList files =
      dir.entryInfoList({QStringLiteral("*.kio")}, QDir::Files | QDir::CaseSensitive, QDir::Name);
  for (const QFileInfo& file : files) topics.push_back({file.filePath(), file.completeBaseName()});
  return topics;
}

// The results match the targets in number and order. If the second of three topics is stopped by a
// cancel, the statuses are committed, cancelled, cancelled; the third notebook is never touched.
LegacyTopicResultVector LegacyMassImporter::Import(LegacyTopicTargetVector targets,
                                                   const LegacyFavoriteVector& favorites,
                                                   LegacyStateIconMapper* mapper) {
  topicCount_ = static_cast<int>(targets.size());
  legacyFavorites_ = favorites;
  finished_ = 0;
  LegacyTopicResultVector results;
  for (const LegacyTopicTarget& target : targets) {
    bool imported = false;
    if (!cancelled_) {
      try {
        imported = ImportTopic(target, mapper);
      } catch (const std::exception&) {
        // One topic that cannot be read or committed must not lose the others of the run.
        LogCurrentException("Importing an older topic", __FILE__, __LINE__);
      }
    }
    // A cancel that comes after a topic's last report leaves that topic committed: it is in.
    const ImportResult status = imported     ? ImportResult::kCommitted
                                : cancelled_ ? ImportResult::kCancelled
                                             : ImportResult::kFailed;
    // Failed and skipped topics count as finished too, so the overall progress keeps moving.
    ++finished_;
    results.push_back({target.topic, target.notebookFile, status});
  }
  return results;
}

bool LegacyMassImporter::ImportTopic(const LegacyTopicTarget& target,
                                     LegacyStateIconMapper* mapper) {
  currentTopicName_ = target.topic.name;
  // Declared before the transaction, so it is destroyed after it: the notebook is closed only once
  // the transaction object is gone.
  NotebookForTopic notebook(*openSessions_, target.notebookFile);
  // Several targets may name one notebook. The first creates and opens it; the next finds it open,
  // sets neither flag and so cannot close or remove it when it fails.
  if (!openSessions_->IsOpenFileName(target.notebookFile)) {
    if (!QFileInfo::exists(target.notebookFile)) {
      if (!opener_->CreateNotebook(target.notebookFile)) return false;
      notebook.created_ = true;
    }
    if (!opener_->OpenNotebook(target.notebookFile)) return false;
    notebook.opened_ = true;
  }
  const bool openedHere = notebook.opened_;
  const bool createdHere = notebook.created_;
  CoreSession* session = openSessions_->FindByFileName(target.notebookFile);
  if (!session) return false;
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  KestrinCore::SectionRepository* sections = manager->GetSectionRepository();
  const AutoUuid notebookId(manager->GetNotebookId() ? *manager->GetNotebookId() : *GetNullUuid());

  ScopedTransaction transaction(session);
  KestrinCore::Section* section =
      CreateSection(*manager, GetUserRootSectionGroupId(), target.topic.name,
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  const AutoUuid sectionId(section->GetId());
  // The import fills these local sessions, and they reach the windows only after it succeeds. A
  // failed topic therefore leaves the windows' stores as they were.
  OutlineSession outlineSession;
  ViewSession viewSession;
  std::unique_ptr<KestrinLegacyImporter> importer =
      CreateLegacyTopicImporter(ProgramLegacyImportUi(), target.topic.path, session,
                                sectionId.Get(), &outlineSession, &viewSession, mapper, true);
  importer->SetEventListener(this);
  // Covers both failure and cancellation; Import tells them apart afterwards by cancelled_.
  if (!importer->Import(target.topic.path)) {
    transaction.Abandon();
    return false;
  }

  // Needs the importer after its run, since ConvertLink maps links into the topic just imported.
  ImportFavorites(target, *importer);
  if (openedHere) {
    // The default section is removed only from a notebook made for this topic. In an existing one,
    // a section with that title may hold the user's notes.
    if (createdHere) {
      if (KestrinCore::Section* first =
              sections->FindByTitle(*ToCoreString(LoadResString(Reconst::NewSectionTitle))))
        sections->Remove(first);
    }
    // A notebook that was open before keeps the section the user was working in.
    if (NotebookSession* notebook = session->GetNotebookSession())
      notebook->SetActiveSectionId(sectionId.Get());
  }
  // The stores own their sessions, so every window gets its own copy, under a key of notebook and
  // section. Windows without the role or without a store are skipped.
  if (MainFormCollection* windows = GetMainFormCollection()) {
    for (const MainFormEntry& entry : windows->GetAll()) {
      WindowViewHost* window = RoleOf<WindowViewHost>(entry.Get());
      if (!window) continue;
      if (SessionStore<OutlineSession>* store = window->GetOutlineSessions())
        store->Replace(MakeSessionStoreKey(notebookId.Get(), sectionId.Get()),
                       std::make_unique<OutlineSession>(outlineSession));
      if (SessionStore<ViewSession>* store = window->GetViewSessions())
        store->Replace(MakeSessionStoreKey2(notebookId.Get(), sectionId.Get()),
                       std::make_unique<ViewSession>(viewSession));
    }
  }
  transaction.CommitWithUndo(CommandIds::Application::Import, QString());
  // Set only after the commit returns: if it throws, the notebook is still closed, and removed if
  // it was created here.
  notebook.kept_ = true;
  // The windows that show the notebook show the new section too.
  openSessions_->NotifySession(session->GetId());
  return true;
}

void LegacyMassImporter::OnProgress(const LegacyImportProgress& progress, bool& cancel) {
  if (!listener_) return;
  LegacyMassImportProgress record;
  record.caption = progress.caption;
  record.filePath = progress.filePath;
  record.position = progress.position;
  record.count = progress.count;
  record.percent = progress.percent;
  record.topicNumber = finished_ + 1;
  record.topicCount = topicCount_;
  // Finished topics give whole shares and the current one a part of its share. With 4 topics, 1
  // finished and the current at 50 percent, that is 25 + 12.5 = 37.5, shown for topic number 2.
  record.overallPercent =
      topicCount_ > 0 ? static_cast<float>(finished_ * 100.0 / topicCount_ +
                                           static_cast<double>(progress.percent) / topicCount_)
                      : 0.0f;
  // The answer is stored in cancelled_ as well as handed back, so it stops the current importer
  // and also makes Import skip the remaining targets.
  listener_->OnProgress(record, cancelled_);
  cancel = cancelled_;
}

void LegacyMassImporter::ImportFavorites(const LegacyTopicTarget& target,
                                         KestrinLegacyImporter& importer) {
  if (!favorites_) return;
  // The whole list is walked for each topic, and only file links to this topic's path are taken;
  // the others wait for their own topic's turn.
  for (const LegacyFavorite& favorite : legacyFavorites_) {
    const LegacyAppLink link(favorite.link);
    if (link.GetKind() != LegacyAppLink::kFileLink || !link.PointsToFile(target.topic.path))
      continue;
    const QString converted = importer.ConvertLink(link.ToText());
    // A link that conversion does not turn into a valid app link gives no favorite.
    if (!IsValidAppLink(converted)) continue;
    QString caption = link.GetCaption();
    if (caption.isEmpty()) caption = GetFileTitle(target.topic.path, false);
    const QString text =
        SetAppLinkCaption(ResolveAppLinkText(converted, target.notebookFile), caption);
    ShortCut shortcut = favorite.shortcut;
    // A shortcut already in use, or one that cannot be checked without a shortcut manager, is
    // cleared; the favorite is still added without it.
    if (!shortcut.IsNone() && (!shortcuts_ || !shortcuts_->CheckShortcut(shortcut).free))
      shortcut = ShortCut();
    favorites_->Add(AppFavorite(text, shortcut, favorite.startsGroup));
  }
}

}  // namespace Kestrin
