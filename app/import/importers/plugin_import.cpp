/*
 * Runs an import plug-in through its exported functions and turns each document it delivers into a
 * note. Prepare opens the plug-in's session; DoImport then offers the view's columns, collects the
 * plug-in's own and loops over the documents, handing one reused record to ImportPluginDocument.
 * The list of column ids ties these steps together, since its order is the order of the value
 * lines in every document. sessionOpen_ records whether the plug-in still has to be told to
 * finish, and EndSession acts on it. Creation and update dates are gathered during the loop and
 * applied after it.
 */
#include "import/importers/plugin_import.h"

#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "api/attribute_repository.h"
#include "base/scoped_update.h"
#include "base/string_utils.h"
#include "logging/logger.h"
#include "panes/note_list_columns.h"
#include "sessions/attribute_facade.h"
#include "sessions/note_facade.h"
#include "sessions/note_template_choice.h"
#include "sessions/note_value_texts.h"
#include "settings/options.h"
#include "startup/external_memory_stream.h"

namespace Kestrin {
namespace {

// As many columns as a notebook may have attributes: the array offered to the plug-in, and the
// most custom columns asked for, so a plug-in that always answers 1 still ends.
constexpr int kMaxPluginColumns = 255;
// Deeper than any outline gets; the builder nests one level at a time anyway.
constexpr int64_t kMaxPluginLevel = 1 << 16;
// What ImportDocument answers when the plug-in itself failed.
constexpr int32_t kPluginImportFailed = 3;

template <size_t N>
QString Decode(const char (&field)[N], TextDecoder decoder) {
  return decoder(ReadPluginField(field));
}

void LogPluginRefusal(const QString& text) {
  if (Logger* logger = GetLogger(); logger != nullptr && logger->IsWarningEnabled())
    logger->Warning(text, __FILE__, __LINE__);
}

}  // namespace

// Type lands in legacyId and Format in type. FromPluginColumnInfo crosses them the same way, so a
// change to one function needs the same change in the other.
PluginColumnInfo ToPluginColumnInfo(const KestrinPluginColumnInfo& record) {
  PluginColumnInfo info;
  const QByteArrayView name = ReadPluginField(record.Name);
  std::copy(name.begin(), name.end(), info.name);
  info.legacyId = record.Type;
  info.type = record.Format;
  const QByteArrayView values = ReadPluginField(record.Values);
  std::copy(values.begin(), values.end(), info.choices);
  info.width = record.Width;
  info.visible = record.Visible != 0;
  return info;
}

void FromPluginColumnInfo(const PluginColumnInfo& info, KestrinPluginColumnInfo& record) {
  WritePluginField(record.Name, QByteArrayView(info.name, qstrnlen(info.name, sizeof info.name)));
  record.Type = info.legacyId;
  record.Format = info.type;
  WritePluginField(record.Values,
                   QByteArrayView(info.choices, qstrnlen(info.choices, sizeof info.choices)));
  record.Width = info.width;
  record.Visible = info.visible ? 1 : 0;
}

// Records are packed without gaps: with three columns of which the second is a user attribute,
// entries 0 and 1 are written and the result is 2. A column without an attribute is kept. No
// current tree gives 0.
int FillAvailableColumns(FrameLists& context, std::vector<KestrinPluginColumnInfo>& columns) {
  TreeList* tree = context.GetCurrentNoteTree();
  if (tree == nullptr) return 0;
  KestrinCore::EntityManager& manager = *context.GetEntityManager();
  int count = 0;
  for (int i = 0; i < tree->GetColumnCount() && count < static_cast<int>(columns.size()); ++i) {
    const TreeListColumn* column = tree->GetColumn(i);
    KestrinCore::Attribute* attribute = GetColumnAttribute(column, manager);
    if (attribute != nullptr && AttributeFacade(attribute).IsUserOrigin()) continue;
    KestrinPluginColumnInfo& record = columns[static_cast<size_t>(count++)];
    ClearPluginColumnRecord(record);
    PluginColumnInfo info;
    info.width = record.Width;
    info.visible = true;
    ColumnToPluginColumnInfo(column, info, manager);
    FromPluginColumnInfo(info, record);
  }
  return count;
}

// Custom values arrive one per line, so a line break inside a value has to travel as character 7.
// ImportPluginDocument calls this after splitting; decoding earlier would cut one value into two
// and shift those that follow.
QString DecodeLineBreaks(const QString& text) {
  QString decoded = text;
  decoded.replace(QChar(7), QChar(u'\n'));
  return decoded;
}

// Negative numbers and empty texts mean that the plug-in gave no value, and the new note keeps
// what it has. The content and attachment are read from the plug-in's buffers, so the caller must
// not free them before this returns.
void ImportPluginDocument(CoreSession& session, IndentOutlineBuilder& builder,
                          const PluginDocumentRecord& record, const std::vector<AutoUuid>& columns,
                          int contentFormat, TextDecoder decoder, bool preserveDates,
                          ImportedNoteDatesForNotes& dates) {
  const KestrinPluginDocument& document = *record.Get();
  KestrinCore::EntityManager* manager = session.GetEntityManager();
  KestrinCore::Note* made = builder.AddAtLevel(document.Level);
  const NoteFacade note(made, manager);

  const QString title = TrimControl(Decode(document.Title, decoder));
  if (!title.isEmpty()) note.SetTitle(title);
  if (document.Sensitivity >= 0) note.SetSensitivity(document.Sensitivity);
  if (document.Priority >= 0) note.SetPriority(document.Priority);

  ImportedNoteDates noteDates;
  if (preserveDates)
    noteDates = ReadPluginNoteDates(ReadPluginField(document.Created),
                                    ReadPluginField(document.Updated), decoder);

  // The pointers in this table no longer carry an array size, so the loop measures each field with
  // the size of StartedAt. That holds only while DueDate and CompletedAt are no smaller. These
  // dates are set whether or not preserveDates is on.
  const std::pair<const char*, void (NoteFacade::*)(const DateTime&) const> taskDates[] = {
      {document.StartedAt, &NoteFacade::SetStartedAt},
      {document.DueDate, &NoteFacade::SetDueDate},
      {document.CompletedAt, &NoteFacade::SetCompletedAt}};
  for (const auto& [field, set] : taskDates) {
    const QString text = decoder(QByteArrayView(field, qstrnlen(field, sizeof document.StartedAt)));
    DateTime value{0.0};
    if (!text.isEmpty() && TryParsePluginDateTime(text, value)) (note.*set)(value);
  }

  const QString url = TrimControl(Decode(document.Url, decoder));
  if (!url.isEmpty()) note.SetUrl(url);
  const QString comment = TrimControl(Decode(document.Comment, decoder));
  if (!comment.isEmpty()) note.SetComment(comment);
  const QString tags = TrimControl(Decode(document.Tags, decoder));
  if (!tags.isEmpty()) note.SetTags(tags);
  if (document.PercentCompleted >= 0) note.SetPercentCompleted(document.PercentCompleted);
  if (document.Icon >= 0) note.SetIcon(document.Icon);

  // The pair of carriage return and line feed comes first, so that it counts as one break. Matched
  // singly, it would add an empty line after each value and move the second column's value to the
  // third line.
  static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
  const QStringList lines = Decode(document.CustomValues, decoder).split(kLineEnd);
  KestrinCore::AttributeRepository* attributes = manager->GetAttributeRepository();
  // Line i belongs to column i. Surplus lines or columns are ignored, and a column whose id is
  // null or unknown is skipped without moving the others.
  for (size_t i = 0; i < columns.size() && i < static_cast<size_t>(lines.size()); ++i) {
    if (columns[i].Get().IsNull()) continue;
    KestrinCore::Attribute* attribute = attributes->Find(columns[i].Get());
    if (attribute == nullptr) continue;
    const AttributeFacade facade(attribute);
    const QString& line = lines[static_cast<qsizetype>(i)];
    if (facade.GetValueType() == KestrinCore::ValueType::DateTime) {
      DateTime value{0.0};
      if (!line.isEmpty() && TryParsePluginDateTime(line, value))
        note.SetDateTime(value, facade.GetId());
      continue;
    }
    const QString text = DecodeLineBreaks(TrimControl(line));
    if (!text.isEmpty()) SetNoteValueFromText(note, text, facade);
  }

  if (const int32_t bytes = record.GetContentBytes(); bytes > 0) {
    ImportNoteContent(note, session.GetFileName(), session.GetRichDocumentReader(),
                      QByteArray(document.Content, bytes), contentFormat,
                      [decoder](const QByteArray& text) { return decoder(text); });
  }
  const int32_t attachmentBytes = record.GetAttachmentBytes();
  const QString attachmentName = Decode(document.AttachmentName, decoder);
  if (attachmentBytes > 0 && note.CanAddBytes(static_cast<uint64_t>(attachmentBytes)) &&
      !attachmentName.isEmpty()) {
    const ExternalMemoryStream stream(document.Attachment, attachmentBytes);
    note.SetExternalContent(stream, attachmentName, QString());
  }

  if (preserveDates) {
    // One reading of the clock serves both dates, so a note given neither has equal created and
    // updated times. A note given only a creation date gets the present as its update date.
    const DateTime now = DateTime::Now();
    if (!noteDates.hasCreated) noteDates.created = now;
    if (!noteDates.hasUpdated) noteDates.updated = now;
    noteDates.hasCreated = noteDates.hasUpdated = true;
    dates.emplace_back(made->GetId(), noteDates);
  }
}

PluginTransactedImport::PluginTransactedImport(ViewFrameCore& context,
                                               const PluginInformation& plugin, const QString& path)
    : TransactedImport(context),
      plugin_(plugin),
      path_(path),
      library_(std::make_unique<PluginLibrary>(plugin.FileName)) {}

// The body runs before the members are destroyed, so library_ is still loaded when the plug-in's
// end function is called.
PluginTransactedImport::~PluginTransactedImport() { EndSession(); }

void PluginTransactedImport::EndSession() {
  if (!sessionOpen_) return;
  // Cleared before the call, which makes a second EndSession do nothing; DoImport ends the session
  // itself and the destructor calls again.
  sessionOpen_ = false;
  if (auto end = library_->Find<KestrinEndSessionFunction>("EndImportSession")) end();
}

// A missing entry point is a failure, while any answer but 1 counts as cancelled and leaves no
// session to end. kCommitted here says only that the session is open.
ImportResult PluginTransactedImport::Prepare() {
  auto begin = library_->Find<KestrinBeginSessionFunction>("BeginImportSession");
  if (begin == nullptr) return ImportResult::kFailed;
  const QByteArray path = path_.toUtf8();
  QWidget* form = frame->GetParentForm();
  const uintptr_t parent = form != nullptr ? static_cast<uintptr_t>(form->winId()) : 0;
  if (begin(path.constData(), parent, library_->GetHandle()) != 1) return ImportResult::kCancelled;
  sessionOpen_ = true;
  return ImportResult::kCommitted;
}

// Exporting this function is optional. An id is appended for each record, even if it is null,
// because the position in the list is what pairs a column with its value line.
std::vector<AutoUuid> PluginTransactedImport::ImportCustomColumns() {
  std::vector<AutoUuid> columns;
  auto next = library_->Find<KestrinColumnFunction>("ImportCustomColumn");
  if (next == nullptr) return columns;
  TreeList* tree = frame->GetCurrentNoteTree();
  std::unique_ptr<ScopedUpdate<TreeList>> update;
  if (tree != nullptr) update = std::make_unique<ScopedUpdate<TreeList>>(tree);
  KestrinPluginColumnInfo record;
  while (columns.size() < static_cast<size_t>(kMaxPluginColumns)) {
    ClearPluginColumnRecord(record);
    if (next(&record) != 1) break;
    PluginColumnInfo info = ToPluginColumnInfo(record);
    columns.push_back(ResolveImportColumn(*frame, info));
  }
  return columns;
}

ImportResult PluginTransactedImport::DoImport() {
  auto importDocument = library_->Find<KestrinImportDocumentFunction>("ImportDocument");
  // Without an end function the session could not be closed, so the import stops before the first
  // document.
  if (importDocument == nullptr || !library_->Exports("EndImportSession"))
    return ImportResult::kFailed;
  const TextDecoder decoder =
      plugin_.ImportInterface == kPluginUtf8Interface ? &DecodeUtf8Text : &DecodeAnsiText;

  if (auto available =
          library_->Find<KestrinGetAvailableCustomColumnsFunction>("GetAvailableCustomColumns")) {
    std::vector<KestrinPluginColumnInfo> records(static_cast<size_t>(kMaxPluginColumns));
    std::memset(records.data(), 0, records.size() * sizeof(KestrinPluginColumnInfo));
    const int count = FillAvailableColumns(*frame, records);
    if (available(count, records.data(), 0) != 1) return ImportResult::kFailed;
  }
  const std::vector<AutoUuid> columns = ImportCustomColumns();

  const int baseLevel = GetImportParentLevel();
  builder_ = std::make_unique<IndentOutlineBuilder>(
      *entityManager->GetOutline(GetSectionId()), *GetImportParentNote(),
      ChooseNoteTemplateId(*entityManager, GetSectionId()));
  const Options* options = GetOptions();
  const bool preserveDates = options == nullptr || options->preserveImportedDates;
  ImportedNoteDatesForNotes dates;
  PluginDocumentRecord record;
  int count = 0;
  int32_t result = 0;
  // An answer of 1 delivers a document and keeps the loop going. Any other ends it, and only 3
  // turns that end into a failure.
  while (true) {
    record.ClearForImport();
    result = importDocument(record.Get(), &AllocatePluginBuffer);
    KestrinPluginDocument& document = *record.Get();
    // The sum is made in 64 bits because a large level would overflow 32. With a base of 2, a
    // level of 2147483647 becomes 65536 and one of -5 becomes -1.
    document.Level = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{document.Level} + baseLevel, -1, kMaxPluginLevel));
    if (result != 1) break;
    if (!record.HasOnlyOwnBuffers()) {
      // Memory the program did not hand out is neither read nor freed.
      LogPluginRefusal(
          QStringLiteral("Plug-in '%1' returned a buffer it was not given").arg(plugin_.FileName));
      document.Content = nullptr;
      document.Attachment = nullptr;
      EndSession();
      return ImportResult::kFailed;
    }
    ImportPluginDocument(*coreSession, *builder_, record, columns, plugin_.ImportContentFormat,
                         decoder, preserveDates, dates);
    record.FreeBuffers();
    // Esc between documents abandons the whole import.
    if (ShowCountAndPollCancel(++count)) {
      EndSession();
      return ImportResult::kCancelled;
    }
  }
  // The last call may have allocated buffers even though it delivered no document.
  record.FreeBuffers();
  EndSession();
  if (result == kPluginImportFailed) return ImportResult::kFailed;
  ApplyImportedNoteDatesToNotes(entityManager, dates);
  return ImportResult::kCommitted;
}

// builder_ is null until DoImport has passed its checks; the answer is then an empty id.
AutoUuid PluginTransactedImport::GetFirstImportedNoteId() const {
  return builder_ ? AutoUuid(builder_->GetFirstNoteId()) : AutoUuid();
}

ImportResult ImportWithPlugin(ViewFrameCore& context, const PluginInformation& plugin,
                              const QString& path) {
  PluginTransactedImport import(context, plugin, path);
  return import.Run();
}

}  // namespace Kestrin
