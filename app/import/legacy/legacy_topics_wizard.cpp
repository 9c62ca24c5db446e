/*
 * Connects the legacy importers to the program's notebook commands, open sessions and shared
 * images. The wizard function builds an opener, an importer and a dialog, blocks until the dialog
 * closes and then asks it for the result. The reader of a single topic uses none of these and
 * forwards straight to ImportLegacyTopic.
 */
#include "import/legacy/legacy_topics_wizard.h"

#include "commands/legacy_file_import.h"
#include "commands/notebook_create.h"
#include "commands/notebook_open.h"
#include "import/legacy/legacy_import_dialog.h"
#include "import/legacy/legacy_values.h"
#include "sessions/sessions_registration.h"
#include "widgets/shared_resources.h"

namespace Kestrin {

bool ProgramLegacyNotebookOpener::CreateNotebook(const QString& path) {
  return CreateNotebookFromTemplate(path, QString());
}

bool ProgramLegacyNotebookOpener::OpenNotebook(const QString& path) {
  return OpenNotebookSession(path, true);
}

QString RunLegacyTopicsWizard(AppFavorites& favorites, ShortcutManager* shortcuts,
                              const OptionsChoosersFactory& choosers) {
  // The importer gets the opener's address and the dialog the importer's, so this order of
  // declaration lets each object outlive its user.
  ProgramLegacyNotebookOpener opener;
  LegacyMassImporter importer(GetOpenCoreSessions(), &favorites, shortcuts, &opener);
  TLegacyImportDialog dialog(
      nullptr, SharedResources != nullptr ? &SharedResources->OriginalStateImages : nullptr,
      GetLegacyTopicsFolder(), &importer, choosers);
  dialog.exec();
  // The return value of exec() is not consulted; only an imported notebook decides the result.
  return dialog.HasImportedNotebook() ? dialog.GetImportedNotebookFile() : QString();
}

bool ReadLegacyTopicIntoSection(const QString& fileName, CoreSession& session,
                                const KestrinCore::Uuid& sectionId, OutlineSession& outlineSession,
                                ViewSession& viewSession,
                                const CancelableProgressFactory& progress) {
  return ImportLegacyTopic(ProgramLegacyImportUi(), fileName, &session, sectionId, &outlineSession,
                           &viewSession, progress);
}

}  // namespace Kestrin
