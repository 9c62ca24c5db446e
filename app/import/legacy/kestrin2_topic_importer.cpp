/*
 * Imports a second-generation topic from its zip archive. ExtractStructure brings the structure
 * entry into memory, asking for a password if it is encrypted; ReadStructureHeader turns the
 * column records into attributes and view columns; ReadNode then creates one note per record and
 * fetches its text from the archive. The structure is read strictly in sequence, so fields without
 * use must still be consumed. traits_ links the two halves: its entry i describes line i of each
 * node's values, and as it is only appended to, one importer object serves one topic.
 */
#include "import/legacy/kestrin2_topic_importer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "api/outline.h"
#include "api/system_attributes.h"
#include "base/format_text.h"
#include "base/misc_routines.h"
#include "base/ui_texts.h"
#include "import/convert/text_importer.h"
#include "import/importers/import_dates.h"
#include "import/legacy/legacy_values.h"
#include "logging/logger.h"
#include "panes/note_list_columns.h"
#include "platform/res_string.h"
#include "sessions/core_lookups.h"
#include "sessions/legacy_date_time.h"
#include "sessions/note_facade.h"
#include "sessions/note_value_texts.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {
namespace {

const QString kStructureEntry = QStringLiteral("structure");
// An id as the file stores it, unlike kNotImportedId, which has the same number but belongs to the
// translated ids given to AttributeTraits. The two must not be merged.
constexpr int32_t kStatusColumnId = -4;
constexpr int32_t kTitleColumnId = -1;
constexpr int32_t kLastVersion2Id = -6;
// The older "ID" column: read, never imported.
constexpr int32_t kNotImportedId = -4;
// Id, width, an unused number and the visible flag.
constexpr int64_t kSmallestColumn = 16;
// Four numbers, four texts' lengths and the icon and level.
constexpr int64_t kV2SmallestNode = 9 * 4;

// An extraction into memory; false when the entry is missing or does not decrypt.
bool Extract(const ZipArchive& archive, const QString& entry, QByteArray& bytes) {
  // The caller's array may hold an earlier result, and a failed extraction may have written part
  // of an entry. Clearing at both ends makes failure always mean empty bytes; success can still
  // mean an empty entry.
  bytes.clear();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const bool extracted = archive.ExtractToStream(entry, buffer);
  if (!extracted) bytes.clear();
  return extracted;
}

}  // namespace

Kestrin2TopicImporter::Kestrin2TopicImporter(LegacyImportUi& ui, CoreSession* coreSession,
                                             const KestrinCore::Uuid& sectionId,
                                             OutlineSession* outlineSession,
                                             ViewSession* viewSession)
    : BaseKestrinLegacyImporter(ui),
      coreSession_(coreSession),
      manager_(coreSession->GetEntityManager()),
      sectionId_(sectionId),
      outlineSession_(outlineSession),
      viewSession_(viewSession) {}

bool Kestrin2TopicImporter::Import(const QString& path) {
  LegacyImportUi& ui = Ui();
  const QString fileName = QFileInfo(path).fileName();
  {
    // This only probes whether the file can be opened, to give a message of its own. The block
    // ends before the archive opens the same path, so the handle is closed by then.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      ui.ShowInformation(FormatText(LoadResString(Reconst::ErrorFileInUse), {fileName}));
      return false;
    }
  }
  // The outcome is not tested here: with no open archive, ExtractStructure ends up with an empty
  // structure and reports that.
  archive_.Open(path);
  try {
    if (!ExtractStructure(path)) return false;
    return ImportStructure(path);
  } catch (const LegacyTopicCorrupted&) {
    LogCurrentException("Reading a topic", __FILE__, __LINE__);
    ui.ShowInformation(LoadResString(Reconst::ErrorReadingLegacyFile));
    return false;
  }
}

bool Kestrin2TopicImporter::ExtractStructure(const QString& path) {
  LegacyImportUi& ui = Ui();
  if (archive_.IsOpen() && archive_.Contains(kStructureEntry) &&
      archive_.IsEncrypted(kStructureEntry)) {
    // Asked again while the password does not open the entry; an entry that opens but holds
    // nothing is a damaged topic, not a wrong password.
    while (true) {
      // The dialog starts with the password tried last, since a wrong one stays set in the
      // archive. The one that fits stays set as well, for the note texts extracted later.
      QString password = DecodeAnsiText(archive_.GetPassword());
      if (!ui.AskPassword(path, password)) return false;
      archive_.SetPassword(password);
      if (Extract(archive_, kStructureEntry, structure_)) break;
      ui.ShowInformation(LoadResString(Reconst::ErrorInvalidPassword));
    }
    if (structure_.isEmpty()) throw LegacyTopicCorrupted(QStringLiteral("The structure is empty"));
    return true;
  }
  // An unprotected topic leaves an empty password, which ImportStructure later stores in the
  // session.
  archive_.SetPassword(QByteArray());
  Extract(archive_, kStructureEntry, structure_);
  // Covers a missing entry and an empty one alike, so the result of Extract is not needed.
  if (structure_.isEmpty()) {
    ui.ShowError(
        FormatText(LoadResString(Reconst::ErrorReadingInputFile), {QFileInfo(path).fileName()}));
    return false;
  }
  return true;
}

bool Kestrin2TopicImporter::ImportStructure(const QString& path) {
  LegacyEntryReader reader(structure_);
  const int nodeCount = ReadStructureHeader(reader);
  if (nodeCount == -1) {
    Ui().ShowInformation(LoadResString(Reconst::ErrorReadingLegacyFile));
    return false;
  }
  // The count comes from the file and sizes the node table next, so it is first held against the
  // bytes left, at 36 or more per node.
  reader.RequireRecords(nodeCount, kV2SmallestNode);
  NotifyImportStarted();
  NodeInfos nodes(manager_, outlineSession_, nodeCount);
  KestrinCore::Outline* outline = manager_->GetOutline(sectionId_.Get());
  IndentOutlineBuilder builder(*outline, *outline->GetRoot(), GetDefaultNoteTemplateId());
  const QString fileName = QFileInfo(path).fileName();
  for (int i = 0; i < nodeCount; ++i) {
    ReadNode(reader, builder, nodes);
    ReportProgress(path, fileName, i, nodeCount);
    if (IsCancelled()) return false;
  }
  // The flags follow after all node records, in the same order, so they can't be applied while the
  // nodes are read.
  for (int i = 0; i < nodeCount; ++i) nodes.At(i).MarkExpanded(reader.ReadFlag());
  const int active = reader.ReadInt32();

  const QString password = DecodeAnsiText(archive_.GetPassword());
  coreSession_->SetLegacyPassword1(password);
  coreSession_->SetLegacyPassword2(coreSession_->GetLegacyPassword1());
  FlushOrThrow(manager_);
  // An active index outside the nodes is noticed only here, after the flush, so a failure can
  // still come when all notes are written.
  if (viewSession_) viewSession_->SetActiveNoteId(nodes.At(active).noteId.Get());
  return true;
}

int Kestrin2TopicImporter::ReadStructureHeader(LegacyEntryReader& reader) {
  const int nodeCount = reader.ReadInt32();
  const int columnCount = reader.ReadInt32();
  int width = reader.ReadInt32();
  if (width == 0) width = kDefaultLegacyNoteListWidth;
  if (viewSession_) viewSession_->SetNoteListWidth(width);

  LegacySectionColumns columns(coreSession_, sectionId_.Get(), viewSession_);
  const AttributeTraits title(kTitleColumnId);
  traits_.push_back(title);
  columns.ShowInDefaultPerspective(title.GetAttributeId());
  columns.AddColumn(ColumnSession(title.GetAttributeId(), true));

  // Widened before the subtraction, so that even the smallest int can't overflow.
  reader.RequireRecords(int64_t{columnCount} - 1, kSmallestColumn);
  for (int c = 1; c < columnCount; ++c) {
    ColumnBlueprint blueprint;
    int32_t id = reader.ReadInt32();
    // Decided on the id as stored, before the branches below replace it: -6 is still imported, -7
    // is not.
    const bool skipped = id < kLastVersion2Id;
    if (id == kStatusColumnId) {
      id = 0;
      blueprint.title = QStringLiteral("Status");
    } else if (id >= 0) {
      // The record's length depends on the id: 1 and 3 carry an extra number, 4 an extra text,
      // both ahead of the title. Leaving one unread would shift every later field.
      if (id == 1 || id == 3) blueprint.option = reader.ReadInt32();
      if (id == 4) blueprint.choices = reader.ReadUtf8();
      blueprint.title = reader.ReadUtf8();
      id = TranslateVersion2ColumnType(id);
    } else {
      id = MapVersion2AttributeId(id);
      if (id != kTitleColumnId) blueprint.title = GetLegacyColumnTitle(id);
    }
    blueprint.legacyId = id;
    const int32_t columnWidth = reader.ReadInt32();
    reader.SkipInt32();
    const bool visible = reader.ReadFlag();

    // Ids past the table are read and passed over: their values go to a column that stores
    // nothing.
    if (skipped) {
      // The placeholder keeps the entries in step with the value lines; without it, later columns
      // would receive their neighbour's values.
      traits_.push_back(AttributeTraits(kNotImportedId));
      continue;
    }
    AutoUuid attributeId(AttributeTraits(id).GetAttributeId());
    if (!AttributeTraits::IsStoredBuiltIn(id) && !AttributeTraits::IsDerivedBuiltIn(id)) {
      CoreUuidPtr made = FindOrCreateColumnAttribute(*manager_, blueprint, GetCategoryName());
      attributeId = made ? AutoUuid(*made) : AutoUuid();
    }
    traits_.push_back(AttributeTraits(id, attributeId.Get()));
    // Without an attribute there is no column to show, yet the entry above stays for the same
    // alignment.
    if (!attributeId.Get().IsNull()) {
      if (visible) columns.ShowInDefaultPerspective(attributeId.Get());
      // Only the low 16 bits of the width count, so 65616 becomes 80. A hidden column is added
      // too, marked as not visible.
      columns.AddColumn(ColumnSession(attributeId.Get(), visible,
                                      ColumnWidth(static_cast<uint16_t>(columnWidth & 0xFFFF))));
    }
  }
  return nodeCount;
}

void Kestrin2TopicImporter::ReadNode(LegacyEntryReader& reader, IndentOutlineBuilder& builder,
                                     NodeInfos& nodes) {
  reader.SkipInt32();
  const QString comment = reader.ReadUtf8();
  reader.ReadBytes8();
  reader.SkipInt32(2);
  const int icon = reader.ReadInt32();
  const int level = reader.ReadInt32();
  const QString contentEntry = reader.ReadUtf8();

  KestrinCore::Note* note = builder.AddAtLevel(level);
  // Nodes are registered in file order, because the expanded flags and the active index refer to
  // that order.
  nodes.AddNode(note->GetId(), 0);
  const NoteFacade facade(note, manager_);
  if (!contentEntry.isEmpty()) {
    QByteArray bytes;
    // An entry that can't be extracted leaves bytes empty, and the node is still imported with its
    // other values.
    Extract(archive_, contentEntry, bytes);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TextImporter importer(&facade, coreSession_->GetFileName(),
                          coreSession_->GetRichDocumentReader());
    if (IsRtfStream(stream))
      importer.ImportRtf(stream);
    else
      importer.ImportTextStream(stream);
  }
  facade.SetComment(comment);
  facade.SetIcon(icon);

  // One line per column, the title first. When there are fewer lines than columns, the remaining
  // columns are not set.
  const QStringList lines = SplitLegacyLines(reader.ReadUtf8());
  // Lines past the topic's columns have no column to go to.
  const qsizetype count = std::min<qsizetype>(lines.size(), static_cast<qsizetype>(traits_.size()));
  for (qsizetype i = 0; i < count; ++i) {
    const AttributeTraits& traits = traits_[static_cast<size_t>(i)];
    if (traits.IsDateValued() && !AttributeTraits::IsDerivedBuiltIn(traits.GetId())) {
      const DateTime date =
          ParseLegacyDateTime(lines[i], true, IsOptionalLegacyDate(traits.GetId()));
      // Text that gives no date leaves the attribute as it is instead of clearing it.
      if (!date.IsEmpty()) facade.SetDateTime(date, traits.GetAttributeId());
    } else {
      SetLegacyValue(facade, lines[i], traits);
    }
  }
  ApplyDefaultTemplate(facade);
}

}  // namespace Kestrin
