// What the importers that carry their own fields share: finding the note-list column a foreign
// field names, and putting foreign content bytes into a note.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "import/convert/rich_document.h"
#include "interop/auto_uuid.h"
#include "panes/note_list_columns.h"
#include "platform/tree_list.h"
#include "sessions/frame_lists.h"
#include "sessions/note_facade.h"

namespace Kestrin {

// The first column in column order whose caption, trimmed, equals the trimmed name without
// regard to case; null when none does.
TreeListColumn* FindColumnByCaption(const TreeList& tree, const QString& name);

// The legacy field type of an attribute: check box 3, currency 2, date and time 6, number 1,
// single-select list 4, anything else 0.
int GetLegacyFieldType(const KestrinCore::Attribute& attribute);
// The record's name and items read in the legacy code page; its type and format as they are.
ColumnBlueprint MakeColumnBlueprint(const PluginColumnInfo& record);
// A user attribute of the record's legacy type; a single-select list also needs the record's
// items to equal its own, each followed by CR LF.
bool IsColumnReusable(const TreeListColumn* column, const PluginColumnInfo& record,
                      KestrinCore::EntityManager& manager);
// The attribute for a plug-in column: the one of a reusable column of its caption, else one of
// a blueprint in the imported category. A caption taken by a column that cannot be reused gets
// the first free numbered name ("Status2", "Status3", ...), written back into the record; with
// 255 user attributes already there the null id comes back. The manager is flushed.
AutoUuid ResolveImportColumn(FrameLists& context, PluginColumnInfo& record);

inline constexpr int kImportContentText = 0;
inline constexpr int kImportContentRtf = 1;

using ImportTextDecoder = std::function<QString(const QByteArray&)>;

// RTF is read from exactly the bytes given, with the reader given (null: none); any other
// format is text up to its first zero byte, decoded with the decoder. A blank text adds nothing.
void ImportNoteContent(const NoteFacade& note, const QString& baseFileName,
                       RichDocumentReader* reader, const QByteArray& bytes, int contentFormat,
                       const ImportTextDecoder& decoder);

}  // namespace Kestrin
