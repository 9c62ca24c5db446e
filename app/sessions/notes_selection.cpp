/*
 * Turns a notes selection into bytes and back, and carries those bytes through clipboard and drag
 * data. Writing and reading go field by field through the small helpers at the top, so both sides
 * must keep the same order and widths. Failures raise inside the stream functions; the functions
 * that read MIME data turn them into the empty selection.
 */
#include "sessions/notes_selection.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "base/exceptions.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "interop/core_conversions.h"

namespace Kestrin {
namespace {

// The bytes taken by one length field, and so the least that any id in the stream can occupy.
constexpr qint64 kCountSize = 4;

void WriteText(QIODevice& stream, const QString& text) {
  if (!WriteLengthPrefixedString(text.toUtf8(), stream)) throw InvalidOperationException();
}

void WriteNumber(QIODevice& stream, uint32_t value) {
  if (!WriteUInt32(stream, value)) throw InvalidOperationException();
}

QString ReadText(QIODevice& stream) {
  return QString::fromUtf8(ReadLengthPrefixedString(stream, false));
}

AutoUuid ReadId(QIODevice& stream) { return AutoUuid(*ToCoreUuid(ReadText(stream))); }

}  // namespace

NotesSelection::NotesSelection(const QString& fileName, const KestrinCore::Uuid& notebookId,
                               const KestrinCore::Uuid& sectionId, bool fromFlatList,
                               std::vector<AutoUuid> noteIds)
    : fileName_(fileName),
      notebookId_(notebookId),
      sectionId_(sectionId),
      fromFlatList_(fromFlatList),
      noteIds_(std::move(noteIds)) {}

// ReadNotesSelection reads the fields in exactly this order; a change here needs the same change
// there.
void NotesSelection::WriteTo(QIODevice& stream) const {
  WriteText(stream, fileName_);
  WriteText(stream, UuidToUnicodeString(notebookId_.Get()));
  WriteText(stream, UuidToUnicodeString(sectionId_.Get()));
  WriteNumber(stream, fromFlatList_ ? 1 : 0);
  WriteNumber(stream, static_cast<uint32_t>(noteIds_.size()));
  for (const AutoUuid& id : noteIds_) WriteText(stream, UuidToUnicodeString(id.Get()));
}

QByteArray NotesSelection::ToBytes() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  WriteTo(buffer);
  return bytes;
}

NotesSelection ReadNotesSelection(QIODevice& stream) {
  const QString fileName = ReadText(stream);
  const AutoUuid notebookId = ReadId(stream);
  const AutoUuid sectionId = ReadId(stream);
  // Any number but 0 counts as true, though WriteTo writes just 0 or 1.
  const bool fromFlatList = ReadUInt32(stream) != 0;
  const uint32_t count = ReadUInt32(stream);
  // Every id takes at least its length field; a larger count cannot be true.
  if (!stream.isSequential() && count > (stream.size() - stream.pos()) / kCountSize) {
    throw InvalidOperationException();
  }
  std::vector<AutoUuid> noteIds;
  // The list grows as ids are read, so a false count reserves no memory in advance.
  for (uint32_t i = 0; i < count; ++i) noteIds.push_back(ReadId(stream));
  return NotesSelection(fileName, notebookId.Get(), sectionId.Get(), fromFlatList,
                        std::move(noteIds));
}

QString NotesSelectionMimeType() { return NotesSelectionClipboardFormatName.toString(); }

void WriteNotesSelection(const NotesSelection& selection, QMimeData& data) {
  data.setData(NotesSelectionMimeType(), selection.ToBytes());
}

NotesSelection ReadNotesSelectionFromMimeData(const QMimeData* data) {
  if (!data || !data->hasFormat(NotesSelectionMimeType())) return NotesSelection();
  // The buffer works on this array without copying it, so the array has to outlive the buffer.
  QByteArray bytes = data->data(NotesSelectionMimeType());
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  try {
    return ReadNotesSelection(buffer);
  } catch (const std::exception&) {
    // Foreign or damaged data on the clipboard is no selection.
    return NotesSelection();
  }
}

NotesSelection ReadNotesSelectionFromClipboard() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  // The clipboard may hold no MIME data; the function called here accepts null.
  return clipboard ? ReadNotesSelectionFromMimeData(clipboard->mimeData()) : NotesSelection();
}

}  // namespace Kestrin
