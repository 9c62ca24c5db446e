// What the program's commands take of the older-topic import: the wizard behind
// "Application.ImportLegacyTopics", which runs the mass importer over the real notebook files
// (made without a template, opened without a recent-files entry), and the reader of one topic
// file that opening older files through the open command uses, and the "Complete Installation"
// question of the start-up migration.
#pragma once

#include <QString>

#include "commands/notebook_open.h"
#include "import/legacy/legacy_mass_importer.h"
#include "options/options_choosers.h"

namespace Kestrin {

// Notebook files as the program makes and opens them; each shows its own messages on failure.
class ProgramLegacyNotebookOpener : public LegacyNotebookOpener {
 public:
  bool CreateNotebook(const QString& path) override;
  bool OpenNotebook(const QString& path) override;
};

// Shows the wizard over the program's state images and the older topics folder; the notebook
// file to show afterwards, empty when none. States are picked with the choosers.
QString RunLegacyTopicsWizard(AppFavorites& favorites, ShortcutManager* shortcuts,
                              const OptionsChoosersFactory& choosers);

// The program's LegacyTopicImporter.
bool ReadLegacyTopicIntoSection(const QString& fileName, CoreSession& session,
                                const KestrinCore::Uuid& sectionId, OutlineSession& outlineSession,
                                ViewSession& viewSession,
                                const CancelableProgressFactory& progress);

}  // namespace Kestrin
