/*
 * Ties the columns of a tree list to note attributes and does the work that follows from that tie.
 * A column carries just an attribute id in its tag; the attribute itself is looked up in the
 * manager's repository when needed, so a column can outlast its attribute and the lookups then
 * give null. On top of this lookup sit the cell texts, the columns menu and the row heights to
 * invalidate. Another group translates between attributes and the numeric ids, options and choice
 * strings of the older format, in both directions.
 */
#include "panes/note_list_columns.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/note_repository.h"
#include "api/system_attributes.h"
#include "base/fixed_names.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "platform/res_string.h"
#include "sessions/attribute_facade.h"
#include "sessions/attribute_traits.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_value_texts.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {

namespace {

// Legacy ids whose columns the older format let the user edit.
constexpr int32_t kEditableLegacyIds[] = {-26, -24, -19, -18, -17, -16, -15, -13, -7, -1};
constexpr int32_t kCurrencyLegacyId = 2;
// The system attributes Created and Updated.
constexpr int32_t kCreatedIndex = 5;
constexpr int32_t kUpdatedIndex = 29;
constexpr int32_t kSingleListLegacyId = 4;
constexpr int32_t kMultiListLegacyId = 5;
constexpr int32_t kFirstDateFormat = 0;
constexpr int32_t kLastDateFormat = 9;
constexpr int32_t kPlainNumberOption = 1;
// The whole-number format stands for the older percent option.
constexpr int32_t kPercentNumberFormat = 1;
// What the text needs besides its own height, and the least width worth wrapping in.
constexpr int kRowPadding = 4;
constexpr int kIndentPadding = 6;
// Given for a scale factor of 1; GetNoteRowHeight multiplies it, so at 2.0 the limit is 100
// pixels.
constexpr int kMinWrapWidth = 50;
// Descenders together with an accented capital span the full height of a line, so the measured
// height does not depend on the letters of a particular title.
const QString kSampleText = QStringLiteral("gjpyqfGJPYQCO") + QChar(0xC0);

// The order of the tests decides. Currency is picked by its id before the date and number traits
// are asked, and an id that matches nothing becomes Text.
KestrinCore::AttributeType TypeForLegacyId(int32_t legacyId) {
  const AttributeTraits traits(legacyId);
  if (traits.IsBooleanValued()) return KestrinCore::AttributeType::Checkbox;
  if (legacyId == kCurrencyLegacyId) return KestrinCore::AttributeType::Currency;
  if (traits.IsDateValued()) return KestrinCore::AttributeType::DateTime;
  if (traits.IsNumberValued()) return KestrinCore::AttributeType::Number;
  if (legacyId == kSingleListLegacyId) return KestrinCore::AttributeType::SingleSelectList;
  if (legacyId == kMultiListLegacyId) return KestrinCore::AttributeType::MultiSelectList;
  return KestrinCore::AttributeType::Text;
}

// The fixed list is asked first and is enough by itself; an id outside it must be both a user
// column and editable by its traits.
bool IsEditableLegacyId(int32_t legacyId) {
  if (std::find(std::begin(kEditableLegacyIds), std::end(kEditableLegacyIds), legacyId) !=
      std::end(kEditableLegacyIds)) {
    return true;
  }
  const AttributeTraits traits(legacyId);
  return traits.IsUserColumn() && traits.IsEditable();
}

// What the column's choice box shows for the note's value: the caption of the item of that
// value, nothing without a value or for a value no item has.
QString FixedItemText(const NoteFacade& note, KestrinCore::Attribute* attribute) {
  KestrinCore::FixedSelectAttribute* fixed = AsFixedSelectAttribute(attribute);
  // An unset value leaves here, before a number is read that might happen to match an item.
  if (!fixed || !note.ContainsValue(attribute->GetId())) return QString();
  // Note numbers are floating point and item values whole, so the number is rounded before
  // comparing: 1.9999 finds the item with value 2.
  const int value = static_cast<int>(std::lround(note.GetNumber(attribute->GetId())));
  auto& items = fixed->GetItems();
  for (int32_t i = 0; i < items.GetCount(); ++i) {
    if (items.Get(i)->GetValue() == value) return ToUnicodeString(items.Get(i)->GetText());
  }
  return QString();
}

// The target needs room for maxBytes + 1 bytes, because a text that uses all of maxBytes gets its
// terminator at target[maxBytes].
void CopyCut(const QString& text, int maxBytes, char* target) {
  const QByteArray bytes = CutUtf8(text, maxBytes);
  std::memcpy(target, bytes.constData(), static_cast<size_t>(bytes.size()));
  target[bytes.size()] = '\0';
}

}  // namespace

// The column takes ownership of the new tag, which replaces the one it had.
void SetColumnAttribute(TreeListColumn* column, const KestrinCore::Uuid& attributeId) {
  if (column) column->SetTag(std::make_unique<AttributeColumnTag>(attributeId));
}

// Gives null for no column, no tag or a tag of another type. The pointer is obtained through the
// tag, so do not keep it across SetColumnAttribute or FreeColumnTag.
const KestrinCore::Uuid* GetColumnAttributeId(const TreeListColumn* column) {
  if (!column) return nullptr;
  const auto* tag = dynamic_cast<const AttributeColumnTag*>(column->GetTag());
  return tag ? &tag->GetId() : nullptr;
}

// Afterwards the column counts as one without an attribute throughout these functions.
void FreeColumnTag(TreeListColumn* column) {
  if (column) column->SetTag(nullptr);
}

// Null has two causes: the column carries no id, or the repository does not find the id it
// carries.
KestrinCore::Attribute* GetColumnAttribute(const TreeListColumn* column,
                                           KestrinCore::EntityManager& manager) {
  const KestrinCore::Uuid* id = GetColumnAttributeId(column);
  return id ? manager.GetAttributeRepository()->Find(*id) : nullptr;
}

// An id in the tag is not enough; the attribute must also be found in this manager's repository.
bool IsColumnOfAttribute(const TreeListColumn* column, KestrinCore::EntityManager& manager) {
  return GetColumnAttribute(column, manager) != nullptr;
}

// Works from the id alone and needs no manager, so it also answers for an attribute that the
// repository lacks. A column without an id is treated as having the null id.
KnownAttributeFacade GetColumnKnownAttributeFacade(const TreeListColumn* column) {
  const KestrinCore::Uuid* id = GetColumnAttributeId(column);
  return KnownAttributeFacade(id ? *id : *GetNullUuid());
}

AttributeTraits GetColumnAttributeTraits(const TreeListColumn* column,
                                         KestrinCore::EntityManager& manager) {
  return AttributeTraits::FromAttribute(GetColumnAttribute(column, manager));
}

// The first match in index order wins. Hidden columns are searched too, and columns without an
// attribute id are passed over.
TreeListColumn* FindColumnForAttribute(const TreeList& tree, const KestrinCore::Uuid& attributeId) {
  for (int i = 0; i < tree.GetColumnCount(); ++i) {
    TreeListColumn* column = tree.GetColumn(i);
    const KestrinCore::Uuid* id = GetColumnAttributeId(column);
    if (id && UuidEquals(*id, attributeId)) return column;
  }
  return nullptr;
}

TreeListColumn* FindColumnForSystemAttribute(const TreeList& tree, int32_t systemIndex) {
  return FindColumnForAttribute(tree, GetSystemAttributeId(systemIndex));
}

// The special attributes are tested before the general formatting, since their cells show
// something other than the value's text by type. The result is empty when the row has no note id,
// the column no attribute, or the note is no longer found.
QString GetNodeColumnText(KestrinCore::EntityManager& manager, const TreeListColumn* column,
                          const TreeListNode* node) {
  const KestrinCore::Uuid* noteId = GetNodeNoteId(node);
  KestrinCore::Attribute* attribute = GetColumnAttribute(column, manager);
  if (!noteId || !attribute) return QString();
  KestrinCore::Note* found = manager.GetNoteRepository()->Find(*noteId);
  if (!found) return QString();
  const NoteFacade note(found, &manager);
  const AttributeFacade facade(attribute);
  namespace S = SystemAttributeIndex;
  namespace V = VirtualAttributeIndex;
  if (facade.IsSystemAttribute(S::kTitle)) return note.GetTitle();
  if (facade.IsSystemAttribute(S::kIcon)) return QString::number(note.GetIcon());
  // Levels count from 0 in the note and from 1 on screen.
  if (facade.IsVirtualAttribute(V::kLevel)) return QString::number(note.GetLevel() + 1);
  // The position belongs to the row, not the note, so it is taken from the node and changes with
  // the tree's arrangement.
  if (facade.IsVirtualAttribute(V::kTreePosition)) {
    return QString::number(node->GetAbsoluteIndex() + 1);
  }
  if (facade.IsSystemAttribute(S::kSensitivity) || facade.IsSystemAttribute(S::kPriority)) {
    return FixedItemText(note, attribute);
  }
  if (facade.IsSystemAttribute(S::kUrl)) return note.GetUrl();
  // The has-tags column gets the tag text itself, not a yes or no; the has-comment column below
  // likewise gets the comment.
  if (facade.IsSystemAttribute(S::kTags) || facade.IsVirtualAttribute(V::kHasTags)) {
    return note.GetTagsText();
  }
  if (facade.IsVirtualAttribute(V::kHasComment)) return note.GetComment();
  if (facade.IsVirtualAttribute(V::kParentTitle)) return FormatAttributeValueText(note, facade);
  if (facade.IsMultiSelectList()) return GetNoteTextCollection(note, facade);
  // Size and every other attribute: the value's text by its type.
  return FormatNoteValueText(note, facade);
}

// Decides by the id alone. A column listed here can still exist and have text, as the tree
// position does in GetNodeColumnText; it is just not offered in the menu.
bool IsHiddenColumnAttribute(const KestrinCore::Attribute& attribute) {
  const KnownAttributeFacade known(attribute.GetId());
  return known.IsSystemAttribute(SystemAttributeIndex::kNoteBackground) ||
         known.IsVirtualAttribute(VirtualAttributeIndex::kNote) ||
         known.IsSystemAttribute(SystemAttributeIndex::kRecurring) ||
         known.IsVirtualAttribute(VirtualAttributeIndex::kTreePosition);
}

// The actions keep raw column pointers, so the menu must be filled again after columns are deleted
// and before it is used. A click changes nothing here by itself: showing or hiding the column is
// left to onClick, which gets the new checked state.
void FillColumnsMenu(QMenu& menu, const TreeList& tree, KestrinCore::EntityManager& manager,
                     const std::function<void(TreeListColumn*, bool shown)>& onClick) {
  menu.clear();
  struct Entry {
    TreeListColumn* column;
    KestrinCore::Attribute* attribute;
    QString name;
  };
  std::vector<Entry> entries;
  for (int i = 0; i < tree.GetColumnCount(); ++i) {
    TreeListColumn* column = tree.GetColumn(i);
    KestrinCore::Attribute* attribute = GetColumnAttribute(column, manager);
    const QString name =
        attribute ? AttributeFacade(attribute).GetDisplayName() : column->GetCaption();
    entries.push_back({column, attribute, name});
  }
  // Stable, so columns whose names differ at most in case keep their order in the tree.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
  });
  for (const Entry& entry : entries) {
    if (!entry.attribute || IsHiddenColumnAttribute(*entry.attribute)) continue;
    QString caption = entry.name;
    // A single ampersand in a menu caption marks a shortcut letter and vanishes; "R&D" has to be
    // passed as "R&&D" to be read as "R&D".
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* action = menu.addAction(caption);
    action->setCheckable(true);
    action->setChecked(entry.column->IsVisible());
    // The column at item index 0 is listed but cannot be switched off.
    action->setEnabled(entry.column->GetItemIndex() != 0);
    TreeListColumn* column = entry.column;
    QObject::connect(action, &QAction::triggered, &menu, [onClick, column](bool checked) {
      if (onClick) onClick(column, checked);
    });
  }
}

// Gathers display names, not ids, so two attributes with exactly the same name end up as one
// entry. The four attributes added first may come again from the full list, and removeDuplicates
// folds these too.
QStringList GetImportFieldItems(KestrinCore::EntityManager& manager) {
  namespace S = SystemAttributeIndex;
  namespace V = VirtualAttributeIndex;
  KestrinCore::AttributeRepository* repository = manager.GetAttributeRepository();
  QStringList items;
  // An attribute missing from the repository is left out without an error.
  auto addFound = [&](const KestrinCore::Uuid& id) {
    if (KestrinCore::Attribute* attribute = repository->Find(id)) {
      items << AttributeFacade(attribute).GetDisplayName();
    }
  };
  addFound(GetSystemAttributeId(kCreatedIndex));
  addFound(GetSystemAttributeId(kUpdatedIndex));
  addFound(GetSystemAttributeId(S::kIcon));
  addFound(GetVirtualAttributeId(V::kLevel));
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Attribute*>> all(
      repository->GetAll());
  for (int32_t i = 0; i < all->GetCount(); ++i) {
    const KnownAttributeFacade known(all->Get(i)->GetId());
    // This is not the set of IsHiddenColumnAttribute: kNote is hidden from the columns menu but
    // stays available as an import field.
    const bool excluded =
        known.IsSystemAttribute(S::kAttachments) || known.IsVirtualAttribute(V::kHasAttachments) ||
        known.IsVirtualAttribute(V::kHasComment) ||
        known.IsVirtualAttribute(V::kHasExternalContent) || known.IsVirtualAttribute(V::kHasTags) ||
        known.IsSystemAttribute(S::kNoteBackground) ||
        known.IsSystemAttribute(S::kPrimaryAttribute) || known.IsSystemAttribute(S::kRecurring) ||
        known.IsSystemAttribute(S::kTemplateName) || known.IsVirtualAttribute(V::kTreePosition);
    if (!excluded) items << AttributeFacade(all->Get(i)).GetDisplayName();
  }
  // The empty string is a real entry, a blank choice, and sorting brings it to the top of the
  // list.
  items << LoadResString(Reconst::ImportTextItemCaption) << QString();
  items.removeDuplicates();
  items.sort(Qt::CaseInsensitive);
  return items;
}

void FillImportFieldItems(QComboBox& combo, KestrinCore::EntityManager& manager) {
  combo.clear();
  combo.addItems(GetImportFieldItems(manager));
}

// The limit counts bytes, not characters, and must not be negative. The result may be shorter than
// the limit but does not end in half a character.
QByteArray CutUtf8(const QString& text, int maxBytes) {
  QByteArray bytes = text.toUtf8();
  if (bytes.size() <= maxBytes) return bytes;
  // bytes[end] is the first byte to be dropped. For "aé", bytes 61 C3 A9, and a limit of 2, it is
  // A9, a continuation byte, so end moves back to C3 at 1 and "a" remains.
  int end = maxBytes;
  // Back over continuation bytes (10xxxxxx) to the start of the character that would be split.
  while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
  bytes.truncate(end);
  return bytes;
}

// The result has a meaning only together with the legacy id: 0 stands for the first date kind, for
// a truncated number and for columns that have no kind at all.
int GetPluginColumnType(const TreeListColumn* column, KestrinCore::EntityManager& manager) {
  const KestrinCore::Attribute* attribute = GetColumnAttribute(column, manager);
  if (!attribute) return 0;
  const int32_t id = AttributeTraits::LegacyIdOf(*attribute);
  // The ten date ids map to the kinds 0 to 9, so id 8 gives 2.
  if (id >= 6 && id <= 15) return id - 6;
  // A percent number keeps its option in the number format the older files map it to.
  if (id == 1) return AttributeFacade(attribute).IsTruncatedNumber() ? 0 : 1;
  if (id == 3) return 3;
  return 0;
}

// The record must be initialised by the caller. Without a column nothing is written, and without
// an attribute just the width and the visibility are, so the other fields keep what they held.
void ColumnToPluginColumnInfo(const TreeListColumn* column, PluginColumnInfo& record,
                              KestrinCore::EntityManager& manager) {
  KestrinCore::Attribute* attribute = GetColumnAttribute(column, manager);
  if (!column) return;
  if (attribute) {
    CopyCut(AttributeFacade(attribute).GetDisplayName(), PluginColumnInfo::kNameBytes, record.name);
    record.legacyId = AttributeTraits::LegacyIdOf(*attribute);
    record.type = GetPluginColumnType(column, manager);
    if (auto* single = AsSingleSelectAttribute(attribute)) {
      auto& values = single->GetValues();
      // Each item ended by CR LF, as the import compares them.
      QString items;
      for (int32_t i = 0; i < values.GetCount(); ++i)
        items += ToUnicodeString(*values.Get(i)) + QStringLiteral("\r\n");
      // The cut is made by bytes and not at item ends, so a long list can end in the middle of a
      // choice.
      CopyCut(items, PluginColumnInfo::kChoicesBytes, record.choices);
    } else if (auto* multi = AsMultiSelectAttribute(attribute)) {
      auto& values = multi->GetValues();
      // Here a bare line feed ends an item, unlike the CR LF of the single list above.
      QString items;
      for (int32_t i = 0; i < values.GetCount(); ++i)
        items += ToUnicodeString(*values.Get(i)) + u'\n';
      CopyCut(items, PluginColumnInfo::kChoicesBytes, record.choices);
    }
  }
  record.width = column->GetWidth();
  record.visible = column->IsVisible();
}

// Reuses an attribute when both type and title match, and creates one otherwise. A reused
// attribute keeps its own format, choices and category; those of the blueprint are ignored. Both
// ways flush first and then return a copy of the id, which the caller owns.
CoreUuidPtr FindOrCreateColumnAttribute(KestrinCore::EntityManager& manager,
                                        const ColumnBlueprint& blueprint, const QString& category) {
  KestrinCore::AttributeRepository* repository = manager.GetAttributeRepository();
  const KestrinCore::AttributeType type = TypeForLegacyId(blueprint.legacyId);
  if (KestrinCore::Attribute* existing = repository->FindByTypeAndTitle(
          static_cast<int32_t>(type), *ToCoreString(blueprint.title))) {
    FlushOrThrow(&manager);
    return CoreUuidPtr(CloneUuid(existing->GetId()));
  }
  // The title can still be taken by an attribute of another type, so it is made unique before the
  // new one is created.
  const KestrinCore::DestroyingPtr<KestrinCore::String> title(
      repository->MakeUniqueTitle(*ToCoreString(blueprint.title)));
  KestrinCore::Attribute* attribute = CreateAttribute(
      type,
      IsEditableLegacyId(blueprint.legacyId) ? KestrinCore::AttributeEditable::Editable
                                             : KestrinCore::AttributeEditable::ReadOnly,
      title.get(), ToCoreString(category).get());
  // The format and the choices are set after adding; the flush at the end covers them as well.
  repository->Add(attribute);
  if (type == KestrinCore::AttributeType::DateTime) {
    // The older files give the date kind as one of the program's date patterns.
    if (blueprint.option >= kFirstDateFormat && blueprint.option <= kLastDateFormat)
      AsDateTimeAttribute(attribute)->SetFormat(blueprint.option);
  } else if (type == KestrinCore::AttributeType::Number) {
    // 1 marks a plain number; any other option the one the older files call percent.
    AsNumberAttribute(attribute)->SetFormat(
        blueprint.option != kPlainNumberOption ? kPercentNumberFormat : 0);
  }
  KestrinCore::SelectAttribute* select = nullptr;
  if (type == KestrinCore::AttributeType::SingleSelectList) {
    select = AsSingleSelectAttribute(attribute);
  } else if (type == KestrinCore::AttributeType::MultiSelectList) {
    select = AsMultiSelectAttribute(attribute);
  }
  // The choices may be separated by CR LF or LF: "Red\r\nBlue\r\n" splits into "Red\r", "Blue\r"
  // and "", which adds Red and Blue and skips the empty rest.
  if (select) {
    for (const QString& line : blueprint.choices.split(QLatin1Char('\n'))) {
      QString choice = line;
      choice.remove(QLatin1Char('\r'));
      if (!choice.isEmpty()) select->GetValues().Add(ToCoreString(choice).get());
    }
  }
  FlushOrThrow(&manager);
  return CoreUuidPtr(CloneUuid(attribute->GetId()));
}

// Measures the wrapped text when wrapping is on and the column leaves enough width, else one line
// of the sample text. For a column of 200 and an indent of 20 the text gets 174 pixels and wraps
// at scale 1; a column of 75 leaves 49, below the limit of 50, and gets the height of a single
// line.
int GetNoteRowHeight(int columnWidth, int indent, const QString& text, const QFont& font, bool wrap,
                     bool gridLines, double scaleFactor, int defaultHeight) {
  const int grid = gridLines ? 1 : 0;
  const int width = columnWidth - indent - kIndentPadding;
  const QFontMetrics metrics(font);
  int height;
  if (wrap && width >= static_cast<int>(std::lround(kMinWrapWidth * scaleFactor))) {
    // The height of 100000 is just ample room, so that the text's own height is what comes back.
    height = metrics
                 .boundingRect(QRect(0, 0, width, 100000),
                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text)
                 .height();
  } else {
    height = metrics.boundingRect(kSampleText).height();
  }
  // The default height is a lower bound: a text of 15 with a grid line needs 15 + 1 + 4 = 20,
  // which wins over a default of 18 but not over 24.
  return std::max(height + grid + kRowPadding, defaultHeight);
}

// Marks the rows for measuring again without computing any height here. Nothing happens when no
// column shows the attribute or the tree is empty.
void InvalidateHeightsForColumn(TreeList& tree, const KestrinCore::Uuid& attributeId) {
  const TreeListColumn* column = FindColumnForAttribute(tree, attributeId);
  if (!column || tree.GetTopCount() == 0) return;
  bool changed = false;
  for (TreeListNode* node = tree.GetFirstNode(); node; node = node->GetNext()) {
    // The cheap test comes first, so the text is not fetched for rows already waiting to be
    // measured.
    if (node->IsHeightValid() && !tree.GetCellText(node, column).isEmpty()) {
      node->InvalidateHeight();
      changed = true;
    }
  }
  // One layout notice after the loop covers all the rows, and none is sent when no height was
  // dropped.
  if (changed) tree.LayoutChanged();
}

}  // namespace Kestrin
