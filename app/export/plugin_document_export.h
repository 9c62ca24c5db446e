// What an export session hands a plug-in: the custom-column records of the note list's user
// columns and one document record per exported note. Texts are UTF-8, each cut at a character
// boundary to its field; dates are "yyyy-MM-ddThh:mm:ss" or empty.
#pragma once

#include <QString>

#include "import/plugins/plugin_information.h"
#include "import/plugins/plugin_records.h"
#include "platform/tree_list.h"
#include "sessions/note_facade.h"

namespace Kestrin {

// The user columns of the note list, in column order, as the export's column records; each
// record is cleared before it is filled.
std::vector<KestrinPluginColumnInfo> MakeExportColumnRecords(const TreeList& tree,
                                                             KestrinCore::EntityManager& manager);

// Clears the record, then fills it from the note at that level of the exported range. The
// content is the note as RTF when the plug-in asks for it, else its plain text; either way its
// ContentSize counts the terminating zero. An attachment goes along when the note has external
// content. CustomValues holds one line per user column of the tree, CR and LF removed from each
// value, cut to its field.
void FillPluginDocumentRecord(PluginDocumentRecord& record, const NoteFacade& note, int level,
                              const PluginInformation& plugin, const TreeList* tree,
                              const QString& notebookFileName);

// The date as the records carry it; empty for the empty date.
QByteArray FormatPluginDateTime(const DateTime& value);

}  // namespace Kestrin
