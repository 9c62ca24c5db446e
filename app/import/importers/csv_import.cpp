/*
 * Prepare shows the mapping dialog over a parser on the file and, once accepted, keeps the mapping
 * and the attribute id of each column. DoImport then reads one record at a time, works out its
 * level, adds a note there through the outline builder and fills it from the fields. Prepare has
 * to succeed first, because DoImport uses the parser and mapping it leaves behind. The mapping,
 * the attribute ids and a record's fields share one index, the column number, but a record may be
 * shorter than the other two.
 */
#include "import/importers/csv_import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <optional>

#include "api/attribute_repository.h"
#include "api/system_attributes.h"
#include "base/ui_texts.h"
#include "import/importers/import_columns.h"
#include "import/importers/import_dates.h"
#include "interop/core_links.h"
#include "panes/note_list_columns.h"
#include "platform/res_string.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/note_template_choice.h"
#include "sessions/note_value_texts.h"
#include "settings/options.h"
#include "widgets/control_utils.h"

namespace Kestrin {
namespace {

// The most copies of the indent unit a title can start with and still get a level; a lead of 64
// copies counts as level 0.
constexpr int kMaxIndentLevel = 63;
// The highest number accepted from a Level column; 65 gives -1, just as text that is no number
// does.
constexpr int kMaxLevel = 64;

// Mappings hold display names rather than ids, so the result can be compared directly with a
// targetName.
QString AttributeName(KestrinCore::EntityManager& manager, const KestrinCore::Uuid& id) {
  KestrinCore::Attribute* attribute = manager.GetAttributeRepository()->Find(id);
  return attribute ? AttributeFacade(attribute).GetDisplayName() : QString();
}

// The field as a whole number in [low, high]; the fallback otherwise.
int IntInRange(const QString& field, int low, int high, int fallback) {
  bool ok = false;
  // The whole trimmed text must be a number: " 7 " reads as 7, while "3.5", "7 days" and an empty
  // field all fail.
  const int value = field.trimmed().toInt(&ok);
  // A number outside the range is not clamped: 150 with a range of 0 to 100 gives the fallback,
  // not 100.
  return ok && value >= low && value <= high ? value : fallback;
}

// Uses the system's number format, so "1,5" is one and a half only where the comma is the decimal
// sign. On failure the value is overwritten too, so callers must check the result before storing
// it.
bool ParseLocaleNumber(const QString& text, double& value) {
  bool ok = false;
  value = QLocale::system().toDouble(text.trimmed(), &ok);
  return ok;
}

// ISO 8601 first: its shape is fixed, while a locale's short format might misread it.
DateTime ParseLocaleDateTime(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return DateTime::Empty();
  DateTime iso;
  if (ParseIsoDateTime(trimmed, iso)) return iso;
  const QLocale locale = QLocale::system();
  QDateTime value = locale.toDateTime(trimmed, QLocale::ShortFormat);
  if (!value.isValid()) {
    // Text with a date but no time does not fit the date-time format; it is tried as a date alone
    // and placed at midnight.
    const QDate date = locale.toDate(trimmed, QLocale::ShortFormat);
    if (date.isValid()) value = QDateTime(date, QTime(0, 0));
  }
  return value.isValid() ? DateTime::FromQDateTime(value) : DateTime::Empty();
}

// Handed to ImportNoteContent as the decoder of the bytes SetNoteFields makes with toUtf8, so the
// two must keep to the same encoding.
QString DecodeUtf8(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

// The attribute the dialog's Map To names, as GetImportFieldItems lists it; the null id for none.
AutoUuid FindFieldAttribute(KestrinCore::EntityManager& manager, const QString& name) {
  KestrinCore::AttributeRepository* repository = manager.GetAttributeRepository();
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Attribute*>> all(
      repository->GetAll());
  for (int32_t i = 0; i < all->GetCount(); ++i) {
    // The match is exact, case included, and the first attribute in the repository's order wins if
    // two share a display name.
    if (AttributeFacade(all->Get(i)).GetDisplayName() == name)
      return AutoUuid(all->Get(i)->GetId());
  }
  return AutoUuid();
}

// One field into the note's value of a stored attribute; a field it cannot read sets nothing.
void SetNoteFieldValue(const NoteFacade& note, const AttributeFacade& facade,
                       const QString& field) {
  const KestrinCore::Uuid& id = facade.GetId();
  // The order of the branches matters: particular attributes such as the URL and the tags are
  // picked out before the general tests by value type, so they keep their own setters.
  if (facade.IsSensitivity()) {
    // The four setters fed by IntInRange always store something: a field that is empty, no number
    // or out of range writes the fallback.
    note.SetSensitivity(IntInRange(field, 0, 3, 0));
  } else if (facade.IsPriority()) {
    // The fallback here is 1, not 0: "5", "high" and an empty field all give priority 1.
    note.SetPriority(IntInRange(field, 0, 2, 1));
  } else if (facade.IsPercentCompleted()) {
    note.SetPercentCompleted(IntInRange(field, 0, 100, 0));
  } else if (facade.IsIcon()) {
    note.SetIcon(IntInRange(field, 0, INT32_MAX, 0));
  } else if (facade.IsUrl()) {
    note.SetUrl(field);
  } else if (facade.IsTags()) {
    note.SetTags(field);
  } else if (facade.IsTextValued() || facade.IsMultiSelectList()) {
    const QString trimmed = field.trimmed();
    if (!trimmed.isEmpty()) SetNoteValueFromText(note, trimmed, facade);
  } else if (facade.GetValueType() == KestrinCore::ValueType::DateTime) {
    const DateTime value = ParseLocaleDateTime(field);
    if (!value.IsEmpty()) note.SetDateTime(value, id);
  } else if (facade.IsNumberType() && facade.IsTruncatedNumber()) {
    // The bounds are those of int itself, so only text that does not read as an int falls back,
    // and it then stores 0; the decimal branch below stores nothing in that case.
    note.SetNumber(IntInRange(field, INT32_MIN, INT32_MAX, 0), id);
  } else if (facade.IsNumberType() && facade.IsDecimalNumber()) {
    double value = 0;
    if (ParseLocaleNumber(field, value)) note.SetDouble(value, id);
  } else if (facade.IsCurrency()) {
    QString kept;
    // Currency signs, letters and spaces are dropped before parsing: "$1,234.50" becomes
    // "1,234.50", which is 1234.5 where the comma groups digits and the period is the decimal
    // sign.
    for (const QChar c : field)
      if (c.isDigit() || c == u',' || c == u'.' || c == u'-') kept += c;
    double value = 0;
    if (ParseLocaleNumber(kept, value)) note.SetDouble(value, id);
  } else if (facade.IsCheckbox()) {
    // Only the word "true", in any case and without spaces around it, ticks the box; "1", "yes"
    // and "false" leave the value as it is.
    if (field.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) note.SetBoolean(true, id);
  }
}

}  // namespace

CsvTransactedImport::CsvTransactedImport(ViewFrameCore& context, const QString& path)
    : TransactedImport(context), path_(path) {}

ImportResult CsvTransactedImport::Prepare() {
  Options defaults;
  // Without stored options a local set of defaults stands in; the choices written to it end with
  // this call.
  Options& options = GetOptions() ? *GetOptions() : defaults;
  TCsvImportDialog dialog(nullptr, view);
  KestrinCore::EntityManager* manager = entityManager;
  dialog.SetFillRoutine([manager] { return GetImportFieldItems(*manager); });
  dialog.SetTitleName(
      AttributeName(*entityManager, GetSystemAttributeId(SystemAttributeIndex::kTitle)));
  // The parser is a member because it serves twice: the dialog borrows it for the preview, and
  // DoImport reads the records from it.
  parser_ = std::make_unique<CsvParser>(path_);
  dialog.SetParser(parser_.get());
  // The options store positions in the dialog's lists, so reordering those lists would change what
  // a saved setting means. They are applied before exec so that the first preview already uses
  // them.
  SetComboItemIndexSafe(dialog.DelimitersEdit, options.fieldDelimiter);
  SetComboItemIndexSafe(dialog.TextQualifierEdit, options.textQualifier);
  dialog.FirstRowEdit->setChecked(options.skipFirstRow);
  dialog.AutoDetectLevelEdit->setChecked(options.autoDetectLevel);
  // Leaving here keeps the stored options untouched; they are written only after OK.
  if (dialog.exec() != QDialog::Accepted) return ImportResult::kCancelled;

  options.fieldDelimiter = dialog.DelimitersEdit->currentIndex();
  options.textQualifier = dialog.TextQualifierEdit->currentIndex();
  options.skipFirstRow = dialog.FirstRowEdit->isChecked();
  options.autoDetectLevel = dialog.AutoDetectLevelEdit->isChecked();
  autoDetectLevel_ = options.autoDetectLevel;
  // The preview has already read from the parser. Applying the settings again rewinds it, without
  // reading a sample, so that DoImport starts at the first record.
  dialog.ApplySettings(false);
  mapping_ = dialog.GetFieldMapping();

  // Every mapped field goes to its attribute, whether or not the view has a column for it: the
  // person accepted the mapping.
  const QString textItem = LoadResString(Reconst::ImportTextItemCaption);
  // Starts with a null id for each column, so columns skipped below and names that match no
  // attribute need no further marking.
  fieldAttributes_.assign(mapping_.size(), AutoUuid());
  for (size_t i = 0; i < mapping_.size(); ++i) {
    const QString& name = mapping_[i].targetName;
    if (name.isEmpty() || name == textItem) continue;
    fieldAttributes_[i] = FindFieldAttribute(*entityManager, name);
  }
  return ImportResult::kCommitted;
}

// The result is relative; DoImport adds it to the parent's level. Indentation gives 0 to 63, a
// Level column gives -1 to 64, and -1 also stands for no usable level.
int CsvTransactedImport::GetRecordLevel(const QStringList& fields, const QString& titleName,
                                        const QString& levelName) {
  if (autoDetectLevel_) {
    QString title;
    for (size_t i = 0; i < mapping_.size(); ++i) {
      if (mapping_[i].targetName != titleName) continue;
      if (static_cast<qsizetype>(i) < fields.size()) title = fields[static_cast<qsizetype>(i)];
      break;
    }
    qsizetype leadLength = 0;
    while (leadLength < title.size() && (title[leadLength] == u' ' || title[leadLength] == u'\t'))
      ++leadLength;
    const QString lead = title.left(leadLength);
    // The first indented title sets the unit for the rest of the run; titles before it have no
    // lead and get level 0.
    if (indentUnit_.isEmpty()) indentUnit_ = lead;
    if (indentUnit_.isEmpty()) return 0;
    QString copies;
    // The lead must be whole copies of the unit. With a unit of two spaces, four spaces give level
    // 2, while three give 0 because the second copy is already longer. A lead of tabs does not
    // match a unit of spaces either.
    for (int k = 1; k <= kMaxIndentLevel; ++k) {
      copies += indentUnit_;
      if (copies.size() > lead.size()) return 0;
      if (copies == lead) return k;
    }
    return 0;
  }
  for (size_t i = 0; i < mapping_.size(); ++i) {
    if (mapping_[i].targetName != levelName) continue;
    const QString field =
        static_cast<qsizetype>(i) < fields.size() ? fields[static_cast<qsizetype>(i)] : QString();
    return IntInRange(field, -1, kMaxLevel, -1);
  }
  return -1;
}

void CsvTransactedImport::SetNoteFields(const NoteFacade& note, const QStringList& fields) {
  const QString textItem = LoadResString(Reconst::ImportTextItemCaption);
  KestrinCore::AttributeRepository* attributes = entityManager->GetAttributeRepository();
  // Tells a file without a text column from one whose text field is empty: the first skips the
  // content step below, the second still runs it with empty text.
  std::optional<QString> content;
  for (size_t i = 0; i < mapping_.size(); ++i) {
    const CsvFieldMappingEntry& entry = mapping_[i];
    if (entry.targetName.isEmpty()) continue;
    const QString field =
        static_cast<qsizetype>(i) < fields.size() ? fields[static_cast<qsizetype>(i)] : QString();
    if (entry.targetName == textItem) {
      content = field;
      continue;
    }
    if (fieldAttributes_[i].Get().IsNull()) continue;
    KestrinCore::Attribute* attribute = attributes->Find(fieldAttributes_[i].Get());
    if (!attribute) continue;
    const AttributeFacade facade(attribute);
    // The note's text by its attribute's own name is the text item.
    if (facade.IsSystemAttribute(SystemAttributeIndex::kNoteContent)) {
      // If both this attribute and the text item are mapped, the later column replaces the earlier
      // one's text.
      content = field;
      continue;
    }
    // The level places the note; other computed attributes take no value.
    if (facade.IsVirtual()) continue;
    SetNoteFieldValue(note, facade, field);
  }
  // Read only after the loop, so the check sees the final title and URL whatever the order of the
  // columns. A title that is itself a URL fills the URL only when no column supplied one.
  const QString title = note.GetTitle();
  if (IsUrl(title, true) && note.GetUrl().isEmpty()) note.SetUrl(title);
  // Plain text content never makes the note another kind, so the template can be chosen now.
  ApplyDefaultTemplate(note);
  // Storing the content writes the note: after the other fields and the template, its rows are
  // written once rather than written and then replaced.
  if (content) {
    ImportNoteContent(note, coreSession->GetFileName(), coreSession->GetRichDocumentReader(),
                      content->toUtf8(), kImportContentText, DecodeUtf8);
  }
}

ImportResult CsvTransactedImport::DoImport() {
  // The indent unit belongs to one run; a leftover from an earlier run would misread this file's
  // indentation.
  indentUnit_.clear();
  const int baseLevel = GetImportParentLevel();
  const QString titleName =
      AttributeName(*entityManager, GetSystemAttributeId(SystemAttributeIndex::kTitle));
  const QString levelName =
      AttributeName(*entityManager, GetVirtualAttributeId(VirtualAttributeIndex::kLevel));
  // Kept as a member so that GetFirstImportedNoteId can still ask it once the loop is over.
  builder_ = std::make_unique<IndentOutlineBuilder>(
      *entityManager->GetOutline(GetSectionId()), *GetImportParentNote(),
      ChooseNoteTemplateId(*entityManager, GetSectionId()));
  int count = 0;
  while (parser_->ReadRecord()) {
    const QStringList fields = parser_->GetRecordFields();
    const int level = GetRecordLevel(fields, titleName, levelName);
    const NoteFacade note(builder_->AddAtLevel(baseLevel + level), entityManager);
    SetNoteFields(note, fields);
    // Esc between notes abandons the whole import.
    if (ShowCountAndPollCancel(++count, parser_->GetPercentRead())) return ImportResult::kCancelled;
  }
  return ImportResult::kCommitted;
}

// Gives the null id until DoImport has created the builder.
AutoUuid CsvTransactedImport::GetFirstImportedNoteId() const {
  return builder_ ? AutoUuid(builder_->GetFirstNoteId()) : AutoUuid();
}

ImportResult ImportCsvFile(ViewFrameCore& context, const QString& path) {
  CsvTransactedImport import(context, path);
  return import.Run();
}

}  // namespace Kestrin
