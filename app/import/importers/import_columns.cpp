/*
 * Matches the fields of foreign notes to note-list columns and puts foreign content bytes into
 * notes. A plug-in record is looked up by caption first; when the column found cannot stand for
 * it, the record is given a numbered name, and only then is the blueprint built, so that the new
 * attribute carries the changed name. Record fields are fixed-size buffers in the legacy code
 * page, so names are decoded for comparing and encoded again before they are written back. Note
 * content takes a separate path that ends in a TextImporter.
 */
#include "import/importers/import_columns.h"

#include <QBuffer>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/entity_limits.h"
#include "base/legacy_encoding.h"
#include "import/convert/text_importer.h"
#include "interop/core_strings.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {

TreeListColumn* FindColumnByCaption(const TreeList& tree, const QString& name) {
  const QString wanted = name.trimmed();
  for (int i = 0; i < tree.GetColumnCount(); ++i) {
    TreeListColumn* column = tree.GetColumn(i);
    if (column->GetCaption().trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return column;
  }
  return nullptr;
}

namespace {

constexpr int32_t kUserOrigin = 1;
constexpr int32_t kMaxUserAttributes = 255;

// The length ends at the first zero byte or at size, whichever comes first, so a field filled to
// its last byte is not read past its end.
QString ReadLegacyField(const char* field, int size) {
  return DecodeLegacyText(QByteArray(field, static_cast<qsizetype>(qstrnlen(field, size))));
}

// The legacy bytes of the name, at most maxBytes long and never ending inside a character.
QByteArray CutLegacy(const QString& name, int maxBytes) {
  QString cut = name;
  QByteArray bytes = EncodeLegacyText(cut);
  while (bytes.size() > maxBytes && !cut.isEmpty()) {
    // A low surrogate at the end goes together with the unit before it, so no half pair is left to
    // encode. The bytes are made anew after each cut because a character can take more than one of
    // them.
    cut.chop(cut.size() >= 2 && cut[cut.size() - 1].isLowSurrogate() ? 2 : 1);
    bytes = EncodeLegacyText(cut);
  }
  return bytes;
}

}  // namespace

int GetLegacyFieldType(const KestrinCore::Attribute& attribute) {
  switch (attribute.GetType()) {
    case KestrinCore::AttributeType::Checkbox:
      return 3;
    case KestrinCore::AttributeType::Currency:
      return 2;
    case KestrinCore::AttributeType::DateTime:
      return 6;
    case KestrinCore::AttributeType::Number:
      return 1;
    case KestrinCore::AttributeType::SingleSelectList:
      return 4;
    default:
      return 0;
  }
}

ColumnBlueprint MakeColumnBlueprint(const PluginColumnInfo& record) {
  ColumnBlueprint blueprint;
  blueprint.title = ReadLegacyField(record.name, PluginColumnInfo::kNameBytes + 1);
  blueprint.legacyId = record.legacyId;
  blueprint.option = record.type;
  blueprint.choices = ReadLegacyField(record.choices, PluginColumnInfo::kChoicesBytes + 1);
  return blueprint;
}

bool IsColumnReusable(const TreeListColumn* column, const PluginColumnInfo& record,
                      KestrinCore::EntityManager& manager) {
  KestrinCore::Attribute* attribute = GetColumnAttribute(column, manager);
  if (!attribute || !AttributeFacade(attribute).IsUserOrigin()) return false;
  if (GetLegacyFieldType(*attribute) != record.legacyId) return false;
  KestrinCore::SingleSelectAttribute* single = AsSingleSelectAttribute(attribute);
  if (!single) return true;
  QString items;
  auto& values = single->GetValues();
  for (int32_t i = 0; i < values.GetCount(); ++i)
    items += ToUnicodeString(*values.Get(i)) + QStringLiteral("\r\n");
  // Order and the last line end count: a list of a and b equals "a CR LF b CR LF", but neither the
  // reversed items nor the text without its final CR LF.
  return items == ReadLegacyField(record.choices, PluginColumnInfo::kChoicesBytes + 1);
}

AutoUuid ResolveImportColumn(FrameLists& context, PluginColumnInfo& record) {
  KestrinCore::EntityManager& manager = *context.GetEntityManager();
  TreeList* tree = context.GetCurrentNoteTree();
  const QString name = ReadLegacyField(record.name, PluginColumnInfo::kNameBytes + 1);
  if (const TreeListColumn* column = tree ? FindColumnByCaption(*tree, name) : nullptr) {
    if (IsColumnReusable(column, record, manager)) return AutoUuid(*GetColumnAttributeId(column));
    const KestrinCore::EntityLimits* limits = manager.GetLimits();
    const int32_t maximum = limits ? limits->GetSecondLimit() : kMaxUserAttributes;
    // The limit is checked before the record is changed, so a null id leaves its name as it was.
    if (manager.GetAttributeRepository()->CountByOrigin(kUserOrigin) >= maximum) return AutoUuid();
    for (int n = 2;; ++n) {
      const QString candidate = name + QString::number(n);
      if (FindColumnByCaption(*tree, candidate)) continue;
      const QByteArray bytes = CutLegacy(candidate, PluginColumnInfo::kNameBytes);
      // Clearing the whole field first leaves zeros behind the new name, which is where
      // ReadLegacyField stops.
      std::fill(std::begin(record.name), std::end(record.name), '\0');
      std::copy(bytes.begin(), bytes.end(), record.name);
      break;
    }
  }
  // Also reached when there is no current note tree or no column has the caption; the record then
  // keeps its name.
  const CoreUuidPtr id =
      FindOrCreateColumnAttribute(manager, MakeColumnBlueprint(record), GetCategoryName());
  FlushOrThrow(&manager);
  return AutoUuid(*id);
}

void ImportNoteContent(const NoteFacade& note, const QString& baseFileName,
                       RichDocumentReader* reader, const QByteArray& bytes, int contentFormat,
                       const ImportTextDecoder& decoder) {
  TextImporter importer(&note, baseFileName, reader);
  // This branch returns before the decoder is called, so RTF may come with an empty one.
  if (contentFormat == kImportContentRtf) {
    QByteArray rtf = bytes;
    QBuffer stream(&rtf);
    stream.open(QIODevice::ReadOnly);
    importer.ImportRtf(stream);
    return;
  }
  const qsizetype zero = bytes.indexOf('\0');
  QByteArray utf8 = decoder(zero < 0 ? bytes : bytes.left(zero)).toUtf8();
  QBuffer stream(&utf8);
  stream.open(QIODevice::ReadOnly);
  importer.ImportTextStream(stream);
}

}  // namespace Kestrin
