/*
 * Turns a note into the fixed-size record a plug-in reads, and the note list's user columns into
 * column records. Both paths pick columns through one helper, in tree order, so the nth line of
 * CustomValues belongs to the nth column record, as far as the field has room. Texts pass through
 * a UTF-8 cut, dates through one formatter. Content and attachment go into buffers allocated by
 * the record, so the record has to live as long as its reader needs them.
 */
#include "export/plugin_document_export.h"

#include <QBuffer>
#include <cstring>

#include "api/attributes.h"
#include "base/fixed_names.h"
#include "export/render/text_exporter.h"
#include "panes/note_list_columns.h"
#include "sessions/attribute_facade.h"

namespace Kestrin {
namespace {

constexpr int kMaxCommentCharacters = 1024;
constexpr int kMaxUrlCharacters = 255;
constexpr char kDateFormat[] = "yyyy-MM-ddTHH:mm:ss";

// N is deduced from the array, so a plain pointer does not compile here. One byte is kept for the
// terminating zero: a field of 8 bytes takes at most 7, so four two-byte letters are cut to three,
// 6 bytes, instead of ending in half a letter.
template <size_t N>
void WriteUtf8(char (&field)[N], const QString& text) {
  WritePluginField(field, CutUtf8(text, static_cast<int>(N) - 1));
}

// The attribute of a user column; null for any other column.
KestrinCore::Attribute* UserAttribute(const TreeListColumn* column,
                                      KestrinCore::EntityManager& manager) {
  KestrinCore::Attribute* attribute = GetColumnAttribute(column, manager);
  return attribute != nullptr && AttributeFacade(attribute).IsUserOrigin() ? attribute : nullptr;
}

// Each value must fit on one line of CustomValues, where a line feed ends it, so CR and LF are
// taken out: "x\r\ny" becomes "xy". The date test comes first, so dates take the same form as the
// record's own date fields.
QString CustomValue(const NoteFacade& note, KestrinCore::Attribute* attribute) {
  const AttributeFacade facade(attribute);
  QString value;
  if (facade.GetValueType() == KestrinCore::ValueType::DateTime) {
    value = QString::fromLatin1(FormatPluginDateTime(note.GetDateTime(facade.GetId())));
  } else if (facade.IsMultiSelectList()) {
    value = note.GetTexts(facade.GetId()).join(ListSeparator.toString());
  } else {
    value = note.GetValueText(facade.GetId());
  }
  value.remove(u'\r');
  value.remove(u'\n');
  return value;
}

// When the allocation fails nothing is copied and the function returns silently, so the caller
// carries on with the rest of the record. Any value of which other than kPluginContentBuffer
// selects the attachment.
void CopyIntoBuffer(PluginDocumentRecord& record, int32_t which, const QByteArray& bytes) {
  if (!record.Allocate(which, static_cast<int32_t>(bytes.size()))) return;
  char* target = which == kPluginContentBuffer ? record.Get()->Content : record.Get()->Attachment;
  std::memcpy(target, bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

QByteArray FormatPluginDateTime(const DateTime& value) {
  if (value.IsEmpty()) return QByteArray();
  return value.ToQDateTime().toString(QLatin1String(kDateFormat)).toLatin1();
}

std::vector<KestrinPluginColumnInfo> MakeExportColumnRecords(const TreeList& tree,
                                                             KestrinCore::EntityManager& manager) {
  std::vector<KestrinPluginColumnInfo> records;
  for (int i = 0; i < tree.GetColumnCount(); ++i) {
    const TreeListColumn* column = tree.GetColumn(i);
    if (UserAttribute(column, manager) == nullptr) continue;
    PluginColumnInfo info;
    ColumnToPluginColumnInfo(column, info, manager);
    // The reference is good only until the next emplace_back, which may move the records, so the
    // record is filled completely within this pass.
    KestrinPluginColumnInfo& record = records.emplace_back();
    ClearPluginColumnRecord(record);
    // qstrnlen stops at the end of the array, so a name that fills it without a zero byte is not
    // read past its end.
    WritePluginField(record.Name, QByteArrayView(info.name, qstrnlen(info.name, sizeof info.name)));
    // The names cross here: Type takes legacyId, while info.type goes to Format.
    record.Type = info.legacyId;
    record.Format = info.type;
    WritePluginField(record.Values,
                     QByteArrayView(info.choices, qstrnlen(info.choices, sizeof info.choices)));
    record.Width = info.width;
    record.Visible = info.visible ? 1 : 0;
  }
  return records;
}

void FillPluginDocumentRecord(PluginDocumentRecord& record, const NoteFacade& note, int level,
                              const PluginInformation& plugin, const TreeList* tree,
                              const QString& notebookFileName) {
  record.Clear();
  KestrinPluginDocument& document = *record.Get();
  document.Level = level;
  WriteUtf8(document.Title, note.GetTitle());
  document.Sensitivity = note.GetSensitivity();
  document.Priority = note.GetPriority();
  // Two limits apply in turn: first 1024 UTF-16 units, then the bytes of the field. Text with many
  // multi-byte letters can therefore end before the first limit.
  WriteUtf8(document.Comment, note.GetComment().left(kMaxCommentCharacters));
  WriteUtf8(document.Url, note.GetUrl().left(kMaxUrlCharacters));
  WriteUtf8(document.Tags,
            note.GetTagsText().replace(ListSeparator.toString(), QStringLiteral(",")));
  document.PercentCompleted = note.GetPercentCompleted();
  WritePluginField(document.Created, FormatPluginDateTime(note.GetCreated()));
  WritePluginField(document.Updated, FormatPluginDateTime(note.GetUpdated()));
  WritePluginField(document.StartedAt, FormatPluginDateTime(note.GetStartedAt()));
  WritePluginField(document.DueDate, FormatPluginDateTime(note.GetDueDate()));
  WritePluginField(document.CompletedAt, FormatPluginDateTime(note.GetCompletedAt()));
  WritePluginField(document.ReminderAt, FormatPluginDateTime(note.GetReminderAt()));

  // A note without content skips this block, so Content and ContentSize stay as Clear left them.
  if (note.HasContent()) {
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::WriteOnly);
    TextExporter exporter(note, notebookFileName);
    if (plugin.ExportContentFormat == kPluginRtfContent) {
      exporter.ExportRtf(stream);
    } else {
      exporter.ExportPlainText(stream);
    }
    // The buffer's own zero byte counts: ContentSize is the text's length plus one.
    bytes.append('\0');
    CopyIntoBuffer(record, kPluginContentBuffer, bytes);
  }
  if (note.HasExternalContent()) {
    // A stream that cannot be opened leaves both the attachment's name and its buffer unset.
    if (std::unique_ptr<QBuffer> stream = note.OpenExternalContentStream()) {
      WriteUtf8(document.AttachmentName, note.GetExternalContentName());
      CopyIntoBuffer(record, kPluginAttachmentBuffer, stream->readAll());
    }
  }
  if (tree != nullptr) {
    KestrinCore::EntityManager& manager = *note.GetEntityManager();
    QString values;
    for (int i = 0; i < tree->GetColumnCount(); ++i) {
      if (KestrinCore::Attribute* attribute = UserAttribute(tree->GetColumn(i), manager))
        values += CustomValue(note, attribute) + u'\n';
    }
    WriteUtf8(document.CustomValues, values);
  }
}

}  // namespace Kestrin
