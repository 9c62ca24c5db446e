// Older topic files come into notebooks here: as a new tree-based section of the active view's
// notebook, or as the first section of a new notebook file the user names. The reading of the
// old formats is the legacy importer's, which the caller hands in; this code prepares the
// target, runs the importer inside a transaction, hands the tree and view state it produced to
// every open main window and registers the result. A failed or cancelled import into the current
// notebook leaves no trace in it.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "api/uuid.h"
#include "base/shared_types.h"
#include "commands/notebook_open.h"
#include "sessions/core_session.h"

namespace Kestrin {

// The path of the notebook that received the import, or an empty text. A destination other than
// the two raises NotImplementedException.
QString ImportLegacyFile(const QString& fileName, LegacyImportDestination destination,
                         bool noRecent, const LegacyTopicImporter& importer);
QString ImportLegacyFileIntoCurrentNotebook(const QString& fileName, bool noRecent,
                                            const LegacyTopicImporter& importer);
QString ImportLegacyFileIntoNewNotebook(const QString& fileName, bool noRecent,
                                        const LegacyTopicImporter& importer);
// Copies of the imported section's tree and view state into the stores of every open main
// window, replacing what they held for the section.
void StoreImportedSectionState(const KestrinCore::Uuid& notebookId,
                               const KestrinCore::Uuid& sectionId,
                               const OutlineSession& outlineSession,
                               const ViewSession& viewSession);
bool ImportLegacyFileIntoSection(CoreSession& session, const KestrinCore::Uuid& sectionId,
                                 const QString& fileName, const LegacyTopicImporter& importer);

}  // namespace Kestrin
