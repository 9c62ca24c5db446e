// The record by which notes are copied, cut and dragged between lists and notebooks, with its
// stream form: the source notebook's file name, the notebook and section ids, whether the notes
// came from a flat list, then the count and the note ids in selection order. Each text is a
// 32-bit little-endian byte count and that many bytes of UTF-8; numbers are 32-bit
// little-endian. The private clipboard format "Kestrin:NotesSelection" holds this form byte for
// byte.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <vector>

#include "interop/auto_uuid.h"

class QClipboard;
class QMimeData;

namespace Kestrin {

class NotesSelection {
 public:
  // The empty selection: no file name, null ids, not from a flat list, no notes.
  NotesSelection() = default;
  NotesSelection(const QString& fileName, const KestrinCore::Uuid& notebookId,
                 const KestrinCore::Uuid& sectionId, bool fromFlatList,
                 std::vector<AutoUuid> noteIds);

  const QString& GetFileName() const { return fileName_; }
  const KestrinCore::Uuid& GetNotebookId() const { return notebookId_.Get(); }
  const KestrinCore::Uuid& GetSectionId() const { return sectionId_.Get(); }
  bool IsFromFlatList() const { return fromFlatList_; }
  const std::vector<AutoUuid>& GetNoteIds() const { return noteIds_; }
  bool IsEmpty() const { return noteIds_.empty(); }

  // Raises when the stream cannot take the bytes.
  void WriteTo(QIODevice& stream) const;
  QByteArray ToBytes() const;

 private:
  QString fileName_;
  AutoUuid notebookId_;
  AutoUuid sectionId_;
  bool fromFlatList_ = false;
  std::vector<AutoUuid> noteIds_;
};

// Reads the stream form at the stream's position. The data may come from any program: a count
// or a text length beyond the bytes left, or a stream that ends early, raises
// InvalidOperationException before anything is reserved for it.
NotesSelection ReadNotesSelection(QIODevice& stream);

// The clipboard's data type of the record.
QString NotesSelectionMimeType();
// Offers the record under its own type beside what the data already holds.
void WriteNotesSelection(const NotesSelection& selection, QMimeData& data);
// The record on the clipboard; the empty selection when there is none or it does not read.
NotesSelection ReadNotesSelectionFromClipboard();
NotesSelection ReadNotesSelectionFromMimeData(const QMimeData* data);

}  // namespace Kestrin
