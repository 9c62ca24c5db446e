// What the importers that carry their own fields share: finding the note-list column a foreign
// field names, and putting foreign content bytes into a note.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "platform/tree_list.h"
#include "sessions/note_facade.h"

namespace Kestrin {

// The first column in column order whose caption, trimmed, equals the trimmed name without
// regard to case; null when none does.
TreeListColumn* FindColumnByCaption(const TreeList& tree, const QString& name);

inline constexpr int kImportContentText = 0;
inline constexpr int kImportContentRtf = 1;

using ImportTextDecoder = std::function<QString(const QByteArray&)>;

// RTF is read from exactly the bytes given; any other format is text up to its first zero byte,
// decoded with the decoder. A blank text adds nothing.
void ImportNoteContent(const NoteFacade& note, const QString& baseFileName, const QByteArray& bytes,
                       int contentFormat, const ImportTextDecoder& decoder);

}  // namespace Kestrin
