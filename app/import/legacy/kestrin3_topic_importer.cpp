/*
 * Imports one legacy topic into a section of the notebook. ImportTopic probes the file, reads
 * version and protection, and unpacks the structure entry, which one LegacyEntryReader then walks
 * strictly forwards: columns and settings, the form, node records, expanded flags, the active node
 * and clone groups. Because nothing is looked up by offset, a field has to be consumed even when
 * its value is dropped. Column order (columnTraits_), the form id and the styles are collected
 * first, since the nodes and their texts depend on them. NodeInfos then links file order, legacy
 * ids and new note ids for the later steps.
 */
#include "import/legacy/kestrin3_topic_importer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <new>
#include <set>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/core_values.h"
#include "api/form.h"
#include "api/form_repository.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "api/system_attributes.h"
#include "api/text_utilities.h"
#include "base/file_names.h"
#include "base/file_utils.h"
#include "base/format_text.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "import/convert/rich_document.h"
#include "import/convert/text_importer.h"
#include "import/importers/import_dates.h"
#include "import/legacy/legacy_columns.h"
#include "import/legacy/legacy_values.h"
#include "import/pictures/graphics.h"
#include "interop/core_strings.h"
#include "interop/resource_facade.h"
#include "logging/logger.h"
#include "panes/note_list_columns.h"
#include "platform/res_string.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"
#include "sessions/legacy_app_link.h"
#include "sessions/legacy_date_time.h"
#include "sessions/note_facade.h"
#include "sessions/note_import_reports.h"
#include "sessions/note_value_texts.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {
namespace {

using KestrinCore::Uuid;

// Names of the zip entries this importer asks the archive for; the entry of a note's text is named
// by its node record instead.
const QString kPropertiesEntry = QStringLiteral("properties");
const QString kV3StructureEntry = QStringLiteral("structure");
const QString kStylesEntry = QStringLiteral("styles");

constexpr int32_t kV3TitleColumnId = -1;
// Built-in ids run downwards from -1, so an id smaller than this one lies beyond the table.
constexpr int32_t kLastLegacyColumnId = -26;
// The older "ID" column: read, never imported.
constexpr int32_t kV3NotImportedId = -4;
// User columns have ids from 0 up, and the id doubles as the type. These four carry extra data
// before or besides their title; ids above kUserMultiChoiceType have a title only.
constexpr int32_t kUserNumberType = 1;
constexpr int32_t kUserCheckboxType = 3;
constexpr int32_t kUserSingleChoiceType = 4;
constexpr int32_t kUserMultiChoiceType = 5;
constexpr int kMaxColorCode = 16;
constexpr int kCommentFieldHeight = 3;
// The version thresholds below are compared with version_ and change either how many fields a
// record has or how a stored value is understood.
constexpr int kFirstVersionWithCloneIds = 31;
constexpr int kFirstVersionWithoutBlackBackground = 41;
constexpr int kFirstVersionWithDayNumbers = 43;
constexpr int kFirstVersionWithCommaTags = 51;
constexpr int kFirstVersionWithBellBreaks = 54;
// Id, width, an unused number and the visible flag.
constexpr int64_t kV3SmallestColumn = 16;
// Level, id, icon, two texts, background, no-font flag, values, content and the first flag.
constexpr int64_t kV3SmallestNode = 10 * 4;

// Replaces whatever bytes held. A failed extraction leaves it empty, never half filled, so callers
// that ignore the result can rely on the emptiness test in ReadRichDocument. An entry that exists
// but is empty still returns true.
bool ExtractEntry(const ZipArchive& archive, const QString& entry, QByteArray& bytes) {
  bytes.clear();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const bool extracted = archive.ExtractToStream(entry, buffer);
  if (!extracted) bytes.clear();
  return extracted;
}

// Half of value, rounded up for values from 0: 6 gives 3 and 7 gives 4. Each of the two import
// passes takes half of the progress range.
int CeilHalf(int value) { return (value + 1) / 2; }

// A vector of form fields handed to the library, which copies them.
class FormFieldList : public KestrinCore::List<KestrinCore::FormField*> {
 public:
  // The list owns the fields added to it. Fields are freed here and in Clear, while Remove,
  // RemoveAt and Set merely drop the pointer and leave the field to the caller.
  ~FormFieldList() override { Clear(); }
  KestrinCore::Enumerator<KestrinCore::FormField*>* GetEnumerator() const override {
    // The enumerator is allocated for the caller, who releases it through Destroy; the code here
    // wraps it in a DestroyingPtr.
    return new ItemEnumerator(items_, false);
  }
  KestrinCore::Enumerator<KestrinCore::FormField*>* GetReverseEnumerator() const override {
    return new ItemEnumerator(items_, true);
  }
  void Add(KestrinCore::FormField* item) override { items_.push_back(item); }
  void Clear() override {
    for (KestrinCore::FormField* item : items_) item->Destroy();
    items_.clear();
  }
  bool Contains(KestrinCore::FormField* item) const override { return IndexOf(item) >= 0; }
  int32_t GetCount() const override { return static_cast<int32_t>(items_.size()); }
  bool IsEmpty() const override { return items_.empty(); }
  // Compares pointers, not field contents, and does nothing for a field that is not in the list.
  void Remove(KestrinCore::FormField* item) override {
    const int32_t index = IndexOf(item);
    if (index >= 0) items_.erase(items_.begin() + index);
  }
  KestrinCore::FormField*& Get(int32_t index) override {
    return items_[static_cast<size_t>(index)];
  }
  void Set(int32_t index, KestrinCore::FormField* item) override {
    items_[static_cast<size_t>(index)] = item;
  }
  int32_t IndexOf(KestrinCore::FormField* const& item) const override {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i] == item) return static_cast<int32_t>(i);
    return -1;
  }
  void Insert(int32_t index, KestrinCore::FormField* item) override {
    items_.insert(items_.begin() + index, item);
  }
  void RemoveAt(int32_t index) override { items_.erase(items_.begin() + index); }
  int32_t GetCapacity() const override { return static_cast<int32_t>(items_.capacity()); }
  void Reserve(uint32_t count) override { items_.reserve(count); }

 private:
  // Walks the list's own vector by reference, so it must not outlive the list, and changes to the
  // list during a walk shift what it sees.
  class ItemEnumerator : public KestrinCore::Enumerator<KestrinCore::FormField*> {
   public:
    ItemEnumerator(const std::vector<KestrinCore::FormField*>& items, bool reverse)
        : items_(items), reverse_(reverse) {}
    void Destroy() override { delete this; }
    bool MoveNext() override { return ++position_ < items_.size(); }
    // Valid only after MoveNext returned true. In reverse, position 0 of three items reads index
    // 2, and position 2 reads index 0.
    KestrinCore::FormField* GetCurrent() override {
      return items_[reverse_ ? items_.size() - 1 - position_ : position_];
    }

   private:
    const std::vector<KestrinCore::FormField*>& items_;
    bool reverse_;
    // The largest size_t, so the first MoveNext wraps round to 0. On an empty list 0 < 0 fails at
    // once.
    size_t position_ = static_cast<size_t>(-1);
  };

  std::vector<KestrinCore::FormField*> items_;
};

// Same count and, pair by pair, the same attribute and height.
bool SameFormFields(const KestrinCore::List<KestrinCore::FormField*>& a,
                    const KestrinCore::List<KestrinCore::FormField*>& b) {
  // With equal counts both enumerators end together, so the loop below cannot stop early on a
  // shorter list. The order counts: the same fields in another order are a different form.
  if (a.GetCount() != b.GetCount()) return false;
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::FormField*>> left(
      a.GetEnumerator());
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::FormField*>> right(
      b.GetEnumerator());
  while (left->MoveNext() && right->MoveNext()) {
    const KestrinCore::FormField* x = left->GetCurrent();
    const KestrinCore::FormField* y = right->GetCurrent();
    if (!UuidEquals(x->GetAttributeId(), y->GetAttributeId()) ||
        x->GetHeightMultiplier() != y->GetHeightMultiplier())
      return false;
  }
  return true;
}

// The rich-text document of an entry through the engine's reader; null without a reader or for
// bytes it cannot read.
std::unique_ptr<RichDocumentView> ReadRichDocument(RichDocumentReader* reader, QByteArray& bytes,
                                                   TextImporter* importer) {
  // Empty bytes also stand for an entry that could not be extracted, so a missing entry and a
  // missing reader end the same way for the callers.
  if (!reader || bytes.isEmpty()) return nullptr;
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadOnly);
  RichDocumentReadHandlers handlers;
  // The handlers keep the bare pointer, so the importer has to stay alive while the reader may
  // call them. The style sheet is read without one.
  if (importer) {
    handlers.importPicture = [importer](const QString& location) {
      return importer->OnImportPicture(location);
    };
    handlers.readHyperlink = [importer](const QString& target) {
      return importer->OnReadHyperlink(target);
    };
  }
  return reader->Read(stream, RichDocumentReader::Format::Rvf, handlers);
}

}  // namespace

// Returns a reference to a long-lived id, never to a temporary; a title outside the table gives
// the null id, which ReadForm takes as the sign to search by title.
const Uuid& FindLegacyColumnTitleAttribute(const QString& title) {
  // Built once: the ids are the library's, which lives for the whole run.
  static const std::map<QString, const Uuid*> kMap = [] {
    std::map<QString, const Uuid*> map;
    static constexpr int32_t kIds[] = {-1,  -2,  -3,  -5,  -7,  -11, -12, -13, -14, -15,
                                       -16, -17, -18, -19, -20, -23, -24, -25, -26};
    for (const int32_t id : kIds) {
      const AttributeTraits traits(id);
      const Uuid* attribute = &traits.GetAttributeId();
      // Tags has no counterpart through its traits: its system attribute stands for it here.
      if (id == static_cast<int32_t>(BuiltinAttributeType::Tags))
        attribute = &GetSystemAttributeId(SystemAttributeIndex::kTags);
      // If two ids share a title, emplace keeps the one that comes first in kIds.
      map.emplace(GetLegacyColumnTitle(id), attribute);
    }
    return map;
  }();
  const auto found = kMap.find(title);
  return found != kMap.end() ? *found->second : *::GetNullUuid();
}

// Rewrites only links that lead to a note of this topic. Other targets, links into other topics
// and legacy ids without an imported note come back unchanged, so the text keeps its original
// link.
QString LegacyLinkConverter::ConvertLink(const QString& target) {
  if (!IsLegacyAppLink(target)) return target;
  const LegacyAppLink link(target);
  // A link can name its own topic as "this", in any case, or by a path that points to the imported
  // file.
  const bool sameTopic =
      link.GetFileName().compare(QStringLiteral("this"), Qt::CaseInsensitive) == 0 ||
      link.PointsToFile(topicPath_);
  if (!sameTopic) return target;
  const NodeInfo* node = nodes_->FindByLegacyId(link.GetItemId());
  if (!node) return target;
  return CreateInternalAppLinkText(node->noteId.Get(), link.GetAnchor(), QString());
}

// coreSession is used at once to get the entity manager and must not be null. viewSession and
// stateIconMapper may be null: each use tests them first.
Kestrin3TopicImporter::Kestrin3TopicImporter(LegacyImportUi& ui, CoreSession* coreSession,
                                             const Uuid& sectionId, OutlineSession* outlineSession,
                                             ViewSession* viewSession, bool silent,
                                             LegacyStateIconMapper* stateIconMapper)
    : BaseKestrinLegacyImporter(ui),
      coreSession_(coreSession),
      manager_(coreSession->GetEntityManager()),
      sectionId_(sectionId),
      outlineSession_(outlineSession),
      viewSession_(viewSession),
      silent_(silent),
      stateIconMapper_(stateIconMapper) {}

Kestrin3TopicImporter::~Kestrin3TopicImporter() = default;

bool Kestrin3TopicImporter::Import(const QString& path) {
  return ImportTopic(path) == Legacy3Result::kImported;
}

// Before the first pass has finished there is no converter and the text passes through. Afterwards
// the converter still uses nodes_, which lives as long as the importer.
QString Kestrin3TopicImporter::ConvertLink(const QString& text) {
  return linkConverter_ ? linkConverter_->ConvertLink(text) : text;
}

void Kestrin3TopicImporter::ShowMessage(const QString& text) {
  if (!silent_) Ui().ShowInformation(text);
}

// Columns, skipped notes and the image count are added to and not cleared here, so an importer
// object serves one topic. Only LegacyTopicCorrupted is turned into a result; other exceptions
// reach the caller.
Legacy3Result Kestrin3TopicImporter::ImportTopic(const QString& path) {
  topicPath_ = path;
  qint64 size = 0;
  {
    // Opening the plain file first tells a file that cannot be opened from one that is no zip
    // archive. The scope closes it again before the archive opens the same path.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      ShowMessage(FormatText(LoadResString(Reconst::ErrorFileInUse), {QFileInfo(path).fileName()}));
      return Legacy3Result::kCannotOpen;
    }
    size = file.size();
  }
  // A file of zero bytes counts as an empty topic, not a broken one: the section gets one note
  // with the default template and the import succeeds.
  if (size == 0) {
    KestrinCore::Note* note = AddTopLevelNote(*manager_, sectionId_.Get());
    ApplyDefaultTemplate(NoteFacade(note, manager_));
    FlushOrThrow(manager_);
    if (viewSession_) viewSession_->SetActiveNoteId(note->GetId());
    return Legacy3Result::kImported;
  }
  if (!archive_.Open(path)) {
    ShowMessage(LoadResString(Reconst::ErrorReadingLegacyFile));
    return Legacy3Result::kNotZip;
  }
  // The properties entry is read without a password, since it is what tells whether the topic is
  // protected. The remembered password is set aside and put back below, where OpenStructure offers
  // it as the first suggestion.
  const QByteArray remembered = archive_.GetPassword();
  archive_.SetPassword(QByteArray());
  QByteArray properties;
  if (!ExtractEntry(archive_, kPropertiesEntry, properties)) {
    ShowMessage(LoadResString(Reconst::ErrorReadingLegacyFile));
    return Legacy3Result::kNoProperties;
  }
  try {
    LegacyEntryReader reader(properties);
    version_ = reader.ReadInt32();
    protection_ = reader.ReadInt32();
  } catch (const LegacyTopicCorrupted&) {
    LogCurrentException("Reading a topic's properties", __FILE__, __LINE__);
    ShowMessage(LoadResString(Reconst::ErrorReadingLegacyFile));
    return Legacy3Result::kNoProperties;
  }
  archive_.SetPassword(remembered);
  // Checked before the structure is touched, so a topic of this version adds nothing to the
  // notebook and never leads to a password prompt.
  if (version_ == kUnsupportedLegacyVersion) {
    ShowMessage(LoadResString(Reconst::ErrorUnsupportedLegacyVersion));
    return Legacy3Result::kCancelled;
  }
  if (const Legacy3Result opened = OpenStructure(); opened != Legacy3Result::kImported)
    return opened;
  try {
    return ImportStructure(path);
  } catch (const LegacyTopicCorrupted&) {
    LogCurrentException("Reading a topic", __FILE__, __LINE__);
    ShowMessage(LoadResString(Reconst::ErrorReadingLegacyFile));
    return Legacy3Result::kCorrupted;
  }
}

// Fills structure_ and leaves the working password set on the archive, because the later styles,
// text and embedded file entries are extracted with it.
Legacy3Result Kestrin3TopicImporter::OpenStructure() {
  // A protection value of 0 or less means no password, and a remembered one is cleared again. Here
  // a failed extraction is final, while for a protected topic it leads to another prompt.
  if (protection_ < 1) {
    archive_.SetPassword(QByteArray());
    if (!ExtractEntry(archive_, kV3StructureEntry, structure_)) {
      ShowMessage(LoadResString(Reconst::ErrorReadingLegacyFile));
      return Legacy3Result::kNoStructure;
    }
    return Legacy3Result::kImported;
  }
  // Asked again while the password does not open the entry; an entry that opens but holds
  // nothing is a damaged topic, reported when it is read.
  LegacyImportUi& ui = Ui();
  while (true) {
    // The current password is the prompt's starting text, and AskPassword puts the answer in the
    // same variable. After a wrong attempt the next prompt therefore starts with the text just
    // tried.
    QString password = DecodeAnsiText(archive_.GetPassword());
    if (!ui.AskPassword(archive_.GetFileName(), password)) return Legacy3Result::kCancelled;
    archive_.SetPassword(password);
    if (ExtractEntry(archive_, kV3StructureEntry, structure_)) return Legacy3Result::kImported;
    // Goes straight to the user interface, not through ShowMessage, so it appears in a silent
    // import too; the user has just answered a prompt.
    ui.ShowInformation(LoadResString(Reconst::ErrorInvalidPassword));
  }
}

// The order of the steps is bound to the stream and to the notes: settings come before nodes, all
// nodes before any text, and the reader then continues behind the node records for the flags, the
// active node and the clone groups.
Legacy3Result Kestrin3TopicImporter::ImportStructure(const QString& path) {
  LegacyEntryReader reader(structure_);
  const int nodeCount = ReadColumnsAndSettings(reader);
  if (nodeCount == -1) {
    ShowMessage(LoadResString(Reconst::ErrorReadingLegacyFile));
    return Legacy3Result::kCorrupted;
  }
  // The count from the file is checked against the smallest possible node record before it is used
  // to size the node table and to drive the loops.
  reader.RequireRecords(nodeCount, kV3SmallestNode);
  NotifyImportStarted();
  ReadStyles();

  nodes_ = std::make_unique<NodeInfos>(manager_, outlineSession_, nodeCount);
  const QString fileName = QFileInfo(path).fileName();
  {
    // The builder holds notes of the cache, which the second pass clears.
    KestrinCore::Outline* outline = manager_->GetOutline(sectionId_.Get());
    IndentOutlineBuilder builder(*outline, *outline->GetRoot(), GetDefaultNoteTemplateId());
    for (int i = 0; i < nodeCount; ++i) {
      if (IsCancelled()) return Legacy3Result::kCancelled;
      ReadNode(reader, builder, 0);
      // With 5 nodes the first pass reports 0, 1, 1, 2, 2 and the second 3, 4, 4, 5, 5, so the bar
      // never runs backwards and ends at the node count.
      ReportProgress(path, fileName, CeilHalf(i), nodeCount);
    }
    // The notes have to be stored before the second pass starts to clear the cache; from then on
    // they are fetched again through their NodeInfo.
    FlushOrThrow(manager_);
  }
  // Needs the complete node table: a text may link to a note that stands later in the file.
  linkConverter_ = std::make_unique<LegacyLinkConverter>(nodes_.get(), path);
  for (int i = 0; i < nodeCount; ++i) {
    if (IsCancelled()) return Legacy3Result::kCancelled;
    NodeInfo& node = nodes_->At(i);
    if (!node.contentEntry.isEmpty()) {
      if (!ConvertNoteText(node)) return Legacy3Result::kTextTooLarge;
      // Storing each text and then emptying the cache keeps the memory in use from growing with
      // the number of notes. No note pointer taken before this may be used after it.
      FlushOrThrow(manager_);
      manager_->ClearCache();
    }
    ReportProgress(path, fileName, CeilHalf(nodeCount) + CeilHalf(i), nodeCount);
  }
  if (skippedImages_ > 0) ShowMessage(FormatLargeImagesSkipped(*manager_, skippedImages_));
  ShowSkippedNotes();

  // The second pass does not touch this reader, so it still stands right behind the last node
  // record. One flag per node follows, in file order.
  for (int i = 0; i < nodeCount; ++i) nodes_->At(i).MarkExpanded(reader.ReadFlag());
  const int active = reader.ReadInt32();
  ReadCloneGroups(reader);

  // The file's dates are written after texts and clone groups, so that they are the last change
  // made to the notes. A note that can no longer be fetched is passed over.
  for (int i = 0; i < nodes_->GetCount(); ++i) {
    const NodeInfo& node = nodes_->At(i);
    const NoteFacade facade(node.GetNote(), manager_);
    if (!facade.GetNote()) continue;
    facade.SetCreated(node.created);
    facade.SetUpdated(node.updated);
  }
  // Reached only by a completed import, so a cancelled or damaged topic does not replace the
  // session's passwords. An unprotected topic stores the cleared one.
  coreSession_->SetLegacyPassword1(DecodeAnsiText(archive_.GetPassword()));
  coreSession_->SetLegacyPassword2(coreSession_->GetLegacyPassword1());
  FlushOrThrow(manager_);
  // The active node is a position in file order, not a legacy id. Without nodes there is nothing
  // to index, hence the test of the count.
  if (viewSession_ && nodeCount > 0) viewSession_->SetActiveNoteId(nodes_->At(active).noteId.Get());
  return Legacy3Result::kImported;
}

// Returns the node count, which stands first in the stream although the nodes come last. Also
// fills columnTraits_ with one entry per stored column, in file order; ReadValues matches node
// values to columns by that position.
int Kestrin3TopicImporter::ReadColumnsAndSettings(LegacyEntryReader& reader) {
  const int nodeCount = reader.ReadInt32();
  const int columnCount = reader.ReadInt32();
  const int titleWidth = reader.ReadInt32();

  LegacySectionColumns columns(coreSession_, sectionId_.Get(), viewSession_);
  const AttributeTraits title(kV3TitleColumnId);
  // The title has no column record of its own, only the width above, but it counts as a column and
  // takes position 0. A column count of 3 means two records follow and nodes hold at least three
  // values.
  columnTraits_.push_back(title);
  columns.ShowInDefaultPerspective(title.GetAttributeId());
  // Widths are kept in 16 bits: a stored 65546 becomes 10.
  columns.AddColumn(ColumnSession(title.GetAttributeId(), true,
                                  ColumnWidth(static_cast<uint16_t>(titleWidth & 0xFFFF))));
  columnCount_ = 1;

  // Widened before the subtraction so that the smallest 32-bit count cannot overflow.
  reader.RequireRecords(int64_t{columnCount} - 1, kV3SmallestColumn);
  for (int c = 1; c < columnCount; ++c) {
    ColumnBlueprint blueprint;
    const int32_t id = reader.ReadInt32();
    // The layout of a user column depends on its type: number and checkbox columns have an option
    // before the title, choice columns a text of choices. Built-in columns store none of this, and
    // their title comes from the table.
    if (id >= 0) {
      if (id == kUserNumberType) blueprint.option = reader.ReadInt32() & 0xFF;
      if (id == kUserCheckboxType) blueprint.option = reader.ReadInt32();
      if (id == kUserSingleChoiceType || id == kUserMultiChoiceType)
        blueprint.choices = reader.ReadString(IsAnsi());
      blueprint.title = reader.ReadString(IsAnsi());
      if (id > kUserMultiChoiceType) blueprint.option = 0;
    } else {
      blueprint.title = GetLegacyColumnTitle(id);
    }
    blueprint.legacyId = id;
    const int32_t width = reader.ReadInt32();
    reader.SkipInt32();
    const bool visible = reader.ReadFlag();

    // Ids past the older table (-27, -28 and below) are read and passed over.
    if (id < kLastLegacyColumnId) {
      // The placeholder keeps the positions aligned. Without it, the values of the columns to the
      // right would be assigned one column off.
      columnTraits_.push_back(AttributeTraits(kV3NotImportedId));
      ++columnCount_;
      continue;
    }
    // Built-in columns, derived or stored, already have an attribute. For other ids one is found
    // or created from the blueprint, and if that yields none the column is not shown.
    const bool derived = AttributeTraits::IsDerivedBuiltIn(id);
    AutoUuid attributeId(AttributeTraits(id).GetAttributeId());
    if (!derived && !AttributeTraits::IsStoredBuiltIn(id)) {
      CoreUuidPtr made = FindOrCreateColumnAttribute(*manager_, blueprint, GetCategoryName());
      attributeId = made ? AutoUuid(*made) : AutoUuid();
    }
    columnTraits_.push_back(derived || attributeId.Get().IsNull()
                                ? AttributeTraits(id)
                                : AttributeTraits(id, attributeId.Get()));
    if (!attributeId.Get().IsNull()) {
      if (visible) columns.ShowInDefaultPerspective(attributeId.Get());
      columns.AddColumn(ColumnSession(attributeId.Get(), visible,
                                      ColumnWidth(static_cast<uint16_t>(width & 0xFFFF))));
    }
    ++columnCount_;
  }

  KestrinCore::Section* section = manager_->GetSectionRepository()->Find(sectionId_.Get());
  const int32_t a = reader.ReadInt32();
  const int32_t b = reader.ReadInt32();
  if (section) section->SetShowStateyIcons(a != 0 || b != 0);
  int listWidth = reader.ReadInt32();
  if (listWidth == 0) listWidth = kDefaultLegacyNoteListWidth;
  if (viewSession_) viewSession_->SetNoteListWidth(listWidth);
  const int32_t c = reader.ReadInt32();
  if (section) section->SetNoteListOrientation(c == 0 ? 1 : 0);
  // From here on the settings are optional and nested: each flag says whether another block
  // follows, and the first one that is off ends the settings. The reader then stands at the first
  // node record, so a block must be read in full even where its values are skipped.
  if (!reader.ReadFlag()) return nodeCount;
  const bool multiline = reader.ReadFlag();
  if (section) section->SetMultilineNoteTitles(multiline);
  if (!reader.ReadFlag()) return nodeCount;
  reader.SkipInt32(5);
  if (!reader.ReadFlag()) return nodeCount;
  // Values outside the range move to its nearest end: 20 becomes 16 and -3 becomes 0.
  const int32_t color = std::clamp(reader.ReadInt32(), 0, kMaxColorCode);
  if (section) section->SetColorCode(color);
  if (!reader.ReadFlag()) return nodeCount;
  reader.SkipInt32();
  if (!reader.ReadFlag()) return nodeCount;
  ReadForm(reader);
  reader.SkipInt32();
  return nodeCount;
}

// Sets formId_ to a matching existing form or a new one, and leaves it null if the topic asks for
// none. It has to run before the nodes are read, as ReadNode assigns the form to each note.
void Kestrin3TopicImporter::ReadForm(LegacyEntryReader& reader) {
  const bool makeForm = reader.ReadFlag();
  const int32_t fieldCount = reader.ReadInt32();
  reader.RequireRecords(fieldCount, 4);
  FormFieldList fields;
  KestrinCore::AttributeRepository* attributes = manager_->GetAttributeRepository();
  const Uuid& commentId = GetSystemAttributeId(SystemAttributeIndex::kComment);
  for (int32_t i = 0; i < fieldCount; ++i) {
    const QString fieldTitle = reader.ReadUtf8();
    const Uuid& mapped = FindLegacyColumnTitleAttribute(fieldTitle);
    // A known legacy title leads to its system attribute; other titles are looked up among the
    // notebook's attributes, where the user columns read just before can be found as well.
    KestrinCore::Attribute* attribute = mapped.IsNull()
                                            ? attributes->FindByTitle(*ToCoreString(fieldTitle))
                                            : attributes->Find(mapped);
    if (!attribute) {
      // An unknown title still takes a place, as a field with the null attribute, so the number
      // and order of the fields stay as in the topic.
      fields.Add(CreateFormField(*::GetNullUuid(), 1));
      continue;
    }
    const uint32_t height = UuidEquals(attribute->GetId(), commentId) ? kCommentFieldHeight : 1;
    fields.Add(CreateFormField(attribute->GetId(), height));
  }
  // Tested only after all fields are read, because the stream has to move past them either way.
  if (!makeForm || fields.IsEmpty()) return;

  KestrinCore::FormRepository* forms = manager_->GetFormRepository();
  QString formTitle = GetFileTitle(topicPath_, false);
  // Importing the same topic again reuses its form. A form with the same title but other fields is
  // left alone, and the new form gets the next free title.
  if (KestrinCore::Form* existing = forms->FindByTitle(*ToCoreString(formTitle));
      existing && SameFormFields(existing->GetFields(), fields)) {
    formId_ = AutoUuid(existing->GetId());
    return;
  }
  while (forms->FindByTitle(*ToCoreString(formTitle))) {
    const CoreStringPtr current = ToCoreString(formTitle);
    const KestrinCore::DestroyingPtr<KestrinCore::String> next(IncrementTitle(current.get()));
    formTitle = ToUnicodeString(next.get());
  }
  KestrinCore::Form* form = CreateForm(*ToCoreString(formTitle));
  // The library copies the fields, so the local list can free its own when the method ends.
  form->SetFields(fields);
  forms->Add(form);
  formId_ = AutoUuid(form->GetId());
}

// Creates the note of one record and stores everything but its text, of which only the entry name
// is kept for the second pass. The reads must stay in this order, as each moves the shared reader
// on.
void Kestrin3TopicImporter::ReadNode(LegacyEntryReader& reader, IndentOutlineBuilder& builder,
                                     int baseLevel) {
  const int level = reader.ReadInt32();
  KestrinCore::Note* note = builder.AddAtLevel(level + baseLevel);
  const NoteFacade facade(note, manager_);
  const uint32_t legacyId = static_cast<uint32_t>(reader.ReadInt32());
  // AddNode returns the position in the table, which equals the record's position in the file; the
  // expanded flags, the active node and the clone group heads refer to it.
  NodeInfo& node = nodes_->At(nodes_->AddNode(note->GetId(), legacyId));
  facade.SetIcon(stateIconMapper_ ? stateIconMapper_->Map(reader.ReadInt32()) : reader.ReadInt32());
  const QString url = reader.ReadString(IsAnsi());
  const QString comment = reader.ReadString(IsAnsi());

  FontFormatting formatting;
  int32_t background = reader.ReadInt32();
  // Below version 41 a background of 0 means that no colour was set. In version 40 a 0 becomes
  // kLegacyNoColor, while in version 41 it stays black.
  if (version_ < kFirstVersionWithoutBlackBackground && background == 0)
    background = kLegacyNoColor;
  formatting.SetBackgroundColor(Color(static_cast<uint32_t>(background)));
  // The flag is set when the record has no font block, so the block is read when it is off.
  if (!reader.ReadFlag()) {
    const QString fontName = reader.ReadString(IsAnsi());
    const int32_t fontSize = reader.ReadInt32();
    const int32_t fontColor = reader.ReadInt32();
    if (!fontName.isEmpty()) formatting.SetName(fontName);
    if (fontSize >= 0) formatting.SetSize(fontSize);
    if (fontColor != kLegacyNoColor) formatting.SetColor(Color(static_cast<uint32_t>(fontColor)));
    static constexpr FontStyle kStyles[] = {FontStyle::Bold, FontStyle::Italic,
                                            FontStyle::Underline, FontStyle::Strikeout};
    for (const FontStyle style : kStyles) {
      const int32_t value = reader.ReadInt32();
      // Three states: a negative value leaves the style unset, 0 switches it off explicitly and a
      // positive value switches it on.
      if (value >= 0) formatting.SetStyle(style, value != 0);
    }
    reader.SkipInt32();
  }
  facade.ApplyFontFormatting(formatting);

  const QStringList lines = SplitLegacyLines(reader.ReadString(IsAnsi()));
  if (!formId_.Get().IsNull())
    facade.SetUuid(formId_.Get(), GetSystemAttributeId(SystemAttributeIndex::kForm));
  facade.SetNumber(static_cast<int>(legacyId),
                   GetSystemAttributeId(SystemAttributeIndex::kLegacyId));
  facade.SetUrl(url);
  facade.SetComment(comment);

  // The current time stands in for dates the topic has no column for. ReadValues overwrites these
  // four as it meets the date columns, so it has to run before the embedded file below uses them.
  DateTime fileCreated = DateTime::Now();
  DateTime fileModified = fileCreated;
  node.created = fileCreated;
  node.updated = fileCreated;
  ReadValues(facade, node, lines, fileCreated, fileModified);
  node.contentEntry = reader.ReadString(IsAnsi());

  if (reader.ReadFlag()) {
    const bool hasFile = reader.ReadFlag();
    // Read whether or not a file follows, to keep the stream aligned. The bytes are not in this
    // record but in a zip entry named after the legacy id.
    const QString name = reader.ReadString(IsAnsi());
    QByteArray bytes;
    if (hasFile && ExtractEntry(archive_, GetEmbeddedFileEntryName(legacyId), bytes)) {
      QBuffer stream(&bytes);
      stream.open(QIODevice::ReadOnly);
      if (KestrinCore::Resource* resource = facade.SetExternalContent(stream, name, url)) {
        ResourceFacade(resource).SetCreated(fileCreated);
        ResourceFacade(resource).SetUpdated(fileModified);
      }
    }
    // Further optional blocks whose contents are not imported; they are read so that the next node
    // starts at the right place.
    if (reader.ReadFlag()) {
      reader.SkipInt32(2);
      if (reader.ReadFlag()) {
        for (int i = 0; i < 4; ++i) reader.ReadString16();
        reader.SkipInt32();
      }
    }
  }
  ApplyDefaultTemplate(facade);
}

void Kestrin3TopicImporter::ReadValues(const NoteFacade& facade, NodeInfo& node,
                                       const QStringList& lines, DateTime& fileCreated,
                                       DateTime& fileModified) {
  // Too few values mean that the record does not fit the columns, and the whole import ends as
  // corrupted. Surplus values are ignored.
  if (lines.size() < columnCount_)
    throw LegacyTopicCorrupted(QStringLiteral("A node holds %1 values for %2 columns")
                                   .arg(lines.size())
                                   .arg(columnCount_));
  for (int c = 0; c < columnCount_; ++c) {
    const AttributeTraits& traits = columnTraits_[static_cast<size_t>(c)];
    const int32_t id = traits.GetId();
    QString value = lines[c];
    switch (static_cast<BuiltinAttributeType>(id)) {
      case BuiltinAttributeType::Tags:
        // Below version 51 the tags are separated by spaces and have to be converted first; later
        // versions only need their separators normalised.
        if (version_ < kFirstVersionWithCommaTags)
          ConvertSpaceSeparatedTags(value);
        else
          NormalizeLegacyTagSeparators(value);
        facade.SetTags(value);
        continue;
      // Not taken from the value list. The comment, for one, has its own field in the node record
      // and is already set by ReadNode.
      case BuiltinAttributeType::Comment:
      case BuiltinAttributeType::StateIndex:
      case BuiltinAttributeType::TagsPreview:
      case BuiltinAttributeType::WebDocumentLink:
      case BuiltinAttributeType::CommentPreview:
        continue;
      default:
        break;
    }
    if (traits.IsDateValued()) {
      const bool optional =
          IsOptionalLegacyDate(id) ||
          id == static_cast<int32_t>(BuiltinAttributeType::EmbeddedFileModifiedAt);
      const DateTime date =
          ParseLegacyDateTime(value, version_ < kFirstVersionWithDayNumbers, optional);
      // Inside this switch, continue goes on to the next column, while break falls through to the
      // store below. Created uses break: it is kept for the final pass over the dates and may also
      // be stored as an attribute.
      switch (static_cast<BuiltinAttributeType>(id)) {
        case BuiltinAttributeType::Created:
          node.created = date;
          break;
        case BuiltinAttributeType::Modified:
          node.updated = date;
          continue;
        case BuiltinAttributeType::EmbeddedFileCreatedAt:
          fileCreated = date;
          continue;
        case BuiltinAttributeType::EmbeddedFileModifiedAt:
          // An empty modification date falls back to the creation date known at this point, which
          // is the current time if no creation column came before.
          fileModified = date.IsEmpty() ? fileCreated : date;
          continue;
        default:
          break;
      }
      // Empty dates leave the attribute unset, and derived columns have no stored value to write.
      if (!date.IsEmpty() && !AttributeTraits::IsDerivedBuiltIn(id))
        facade.SetDateTime(date, traits.GetAttributeId());
      continue;
    }
    // Has to come before the choices are split and the value is fixed, as both work on the
    // expanded text.
    if (version_ >= kFirstVersionWithBellBreaks) value = ExpandStoredLineBreaks(value);
    if (id == kUserMultiChoiceType) {
      if (!traits.GetAttributeId().IsNull())
        facade.SetTexts(SplitLegacyChoices(value), traits.GetAttributeId());
      continue;
    }
    SetLegacyValue(facade, FixLegacyValue(value, traits), traits);
  }
}

void Kestrin3TopicImporter::ReadStyles() {
  // The defaults stay in force when the styles entry is missing or cannot be read, so the texts
  // can be converted in any case.
  styles_ = GetDefaultStyleInfos();
  QByteArray bytes;
  ExtractEntry(archive_, kStylesEntry, bytes);
  std::unique_ptr<RichDocumentView> view =
      ReadRichDocument(coreSession_->GetRichDocumentReader(), bytes, nullptr);
  if (!view) return;
  RvfToNodusStyleImporter importer(*view, *manager_);
  importer.ImportStyles();
  styles_ = importer.GetStyles();
}

// Returns false only for a text that is too large, which ends the import. A text that cannot be
// read or runs out of memory puts the note on the skipped list and the import goes on.
bool Kestrin3TopicImporter::ConvertNoteText(NodeInfo& node) {
  const NoteFacade facade(node.GetNote(), manager_);
  try {
    QByteArray bytes;
    ExtractEntry(archive_, node.contentEntry, bytes);
    RichDocumentReader* reader = coreSession_->GetRichDocumentReader();
    // Declared before the view because the view's handlers point to it; locals are destroyed in
    // reverse order, so the importer outlives the view.
    TextImporter importer(&facade, coreSession_->GetFileName(), reader);
    std::unique_ptr<RichDocumentView> view = ReadRichDocument(reader, bytes, &importer);
    if (!view) {
      skippedNotes_.append(facade.GetTitle());
      return true;
    }
    RvfToNodusConverter converter(*view, styles_);
    converter.SetLinkConverter(linkConverter_.get());
    const RvfToNodusConverter::Result result = converter.Convert(&facade);
    skippedImages_ += converter.GetCount();
    if (result == RvfToNodusConverter::Result::kTooLarge) {
      ShowMessage(
          FormatText(LoadResString(Reconst::ErrorLegacyNoteTextTooBig), {facade.GetTitle()}));
      return false;
    }
  } catch (const std::bad_alloc&) {
    LogCurrentException("Converting a topic's note text", __FILE__, __LINE__);
    skippedNotes_.append(facade.GetTitle());
  }
  return true;
}

// Gives the notes of each clone group one shared random id. A record names its head by position in
// the file, but its clones by legacy id. Example: head with id 7, count 2, clones 9 and 12 gives
// all three the same id; a later record headed by 9 is then passed over.
void Kestrin3TopicImporter::ReadCloneGroups(LegacyEntryReader& reader) {
  std::set<uint32_t> seen;
  const bool withIds = version_ >= kFirstVersionWithCloneIds;
  const Uuid& cloneGroup = GetSystemAttributeId(SystemAttributeIndex::kCloneGroup);
  while (!reader.AtEnd()) {
    const NodeInfo& head = nodes_->At(reader.ReadInt32());
    const int32_t cloneCount = reader.ReadInt32();
    if (withIds) reader.RequireRecords(cloneCount, 4);
    if (cloneCount <= 0 || seen.count(head.legacyItemId)) {
      // The clone ids of a passed-over record still have to be consumed, or the next one would be
      // read from the middle of this list.
      if (withIds) reader.SkipInt32(cloneCount > 0 ? cloneCount : 0);
      continue;
    }
    const CoreUuidPtr groupId(::CreateRandomUuid());
    NoteFacade(head.GetNote(), manager_).SetUuid(*groupId, cloneGroup);
    seen.insert(head.legacyItemId);
    // Below version 31 a record ends after the count, so only the head can be marked.
    if (!withIds) continue;
    for (int32_t i = 0; i < cloneCount; ++i) {
      const uint32_t id = static_cast<uint32_t>(reader.ReadInt32());
      // The first group that claims a note keeps it; a repeated id does not move it to another
      // group.
      if (seen.count(id)) continue;
      if (const NodeInfo* clone = nodes_->FindByLegacyId(id))
        NoteFacade(clone->GetNote(), manager_).SetUuid(*groupId, cloneGroup);
      seen.insert(id);
    }
  }
}

void Kestrin3TopicImporter::ShowSkippedNotes() {
  if (skippedNotes_.isEmpty()) return;
  const QString list = skippedNotes_.join(QStringLiteral("\r"));
  // A silent import must not open a message, so the titles go to the log as a warning, if warnings
  // are enabled.
  if (silent_) {
    if (Logger* logger = GetLogger(); logger && logger->IsWarningEnabled())
      logger->Warning(QStringLiteral("Topic %1: the text of these notes is missing: %2")
                          .arg(topicPath_, skippedNotes_.join(QStringLiteral(", "))),
                      __FILE__, __LINE__);
    return;
  }
  Ui().ShowInformation(FormatText(LoadResString(Reconst::NotesTextLeftOutList), {list}));
}

}  // namespace Kestrin
