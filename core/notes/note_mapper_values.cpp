// The value rows of notes: how each value kind becomes attribute_value rows and how the rows of
// a note become its values again.
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Dynamic/Var.h>
#include <Poco/Exception.h>
#include <Poco/Logger.h>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attribute_value_map.h"
#include "api/core_logging.h"
#include "api/note.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "notes/note_impl.h"
#include "notes/note_mapper.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"
#include "value_types/character_formatting_json.h"
#include "values/attribute_value_map_impl.h"
#include "values/value_conversion.h"
#include "values/value_impl.h"

namespace KestrinCore {

using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

namespace {

using NullableText = Poco::Nullable<std::string>;
using NullableNumber = Poco::Nullable<double>;

// The cast is unchecked, so a caller must already know the value's type. InsertValue gets it from
// the switch on GetValueType.
template <class T>
const T& As(const Value& value) {
  return static_cast<const T&>(value);
}

// Used while loading: a row that cannot be read is logged and left out, and the note still loads
// with its other values.
void LogSkippedRow(const std::string& noteId, const std::string& attributeId,
                   const std::string& reason) {
  GetDefaultLogger().warning("Skipped the value row of attribute " + attributeId + " of note " +
                             noteId + ": " + reason);
}

// Calls write for every element of an id collection value, as id text.
template <class Write>
void ForEachId(const Collection<Uuid*>& ids, Write write) {
  // The enumerator belongs to the caller and is destroyed on leaving the function, also when write
  // throws.
  DestroyingPtr<Enumerator<Uuid*>> items(ids.GetEnumerator());
  while (items->MoveNext()) write(UuidToStdString(*items->GetCurrent()));
}

// The rows of one collection attribute, gathered while a note loads.
template <class Element>
using Group = SetCollection<Element*, DestroyReleasePolicy>;
// By attribute: a note's handful of rows need no id texts to be grouped.
template <class Element>
using Groups = std::map<const Attribute*, std::unique_ptr<Group<Element>>>;

}  // namespace

// Writes all values of a note in few statements. InsertValue returns nothing: the rows it hands to
// InsertValueRow collect in gathered.rows while that object lives, and WriteValueRows then sends
// them together.
void NoteMapper::InsertValues(NoteImpl& note) {
  const std::string noteId = UuidToStdString(note.GetId());
  GatheredValueRows gathered(*this);
  const AttributeValueMapImpl& values = note.GetValues();
  // Only a starting size: a collection can add several rows, or none when it is empty.
  gathered.rows.reserve(static_cast<size_t>(values.GetCount()));
  values.ForEach([&](const Poco::UUID& attributeId, const Value& value) {
    InsertValue(noteId, PocoUuid(attributeId), value);
  });
  WriteValueRows(noteId, gathered.rows);
}

// Writes the rows in blocks of up to 16, so 20 rows take one statement of 16 and one of 4. An
// empty vector runs nothing.
void NoteMapper::WriteValueRows(const std::string& noteId, const std::vector<ValueRow>& rows) {
  // Each statement run costs about as much as a row: a note's rows go a few to a statement.
  constexpr size_t kRowsPerStatement = 16;
  // Built once, on the first call. The entry at index n is the statement for n rows, made by
  // adding one more group of placeholders to the text before it. Index 0 stays empty and is not
  // used, because a block has at least one row.
  static const std::vector<std::string> inserts = [] {
    std::vector<std::string> texts(kRowsPerStatement + 1);
    std::string text = std::string("INSERT INTO ") + DatabaseConstants::AttributeValueTable + "(" +
                       kValueColumns + ") VALUES";
    for (size_t count = 1; count <= kRowsPerStatement; ++count) {
      text += count == 1 ? "(?,?,?,?,?,?,?)" : ",(?,?,?,?,?,?,?)";
      texts[count] = text;
    }
    return texts;
  }();
  for (size_t start = 0; start < rows.size(); start += kRowsPerStatement) {
    const size_t count = std::min(kRowsPerStatement, rows.size() - start);
    // The text differs only by the row count, so at most 16 different statements are ever
    // requested here.
    PreparedStatement& insert = statements_.Get(inserts[count]);
    for (size_t i = 0; i < count; ++i) {
      const ValueRow& row = rows[start + i];
      // Placeholders count from 1 and each row takes seven, so the third row (i = 2) uses 15 to
      // 21. The order of the binds below must match kValueColumns; changing one without the other
      // puts values into the wrong columns.
      const int first = static_cast<int>(7 * i) + 1;
      // The rows and the id outlive the run: SQLite need not copy their texts.
      insert.BindUncopied(first, row.attributeId)
          .BindUncopied(first + 1, noteId)
          .BindUncopied(first + 2, row.textValue)
          .Bind(first + 3, row.numberValue)
          .BindUncopied(first + 4, row.noteIdValue)
          .BindUncopied(first + 5, row.resourceIdValue)
          .BindUncopied(first + 6, row.tagIdValue);
    }
    // Has to run before the next block, which may fetch the same statement and bind new rows to
    // it.
    insert.Run();
  }
}

// Turns one value into rows. A collection leaves through its own method, one row per element. Any
// other value gives exactly one row with one column filled, or none when it is null. Such a row
// still records that the attribute is set, and CreateValueFromRow makes a null value of it again.
void NoteMapper::InsertValue(const std::string& noteId, const Uuid& attributeUuid,
                             const Value& value) {
  std::string attributeId = UuidToStdString(attributeUuid);
  NullableText text;
  NullableNumber number;
  NullableText noteIdValue;
  NullableText resourceId;
  switch (value.GetValueType()) {
    case ValueType::NoteCollection:
      return InsertNoteCollectionValue(noteId, attributeId, value);
    case ValueType::ResourceCollection:
      return InsertResourceCollectionValue(noteId, attributeId, value);
    case ValueType::TagCollection:
      return InsertTagCollectionValue(noteId, attributeId, value);
    case ValueType::TextCollection:
      return InsertTextCollectionValue(noteId, attributeId, value);
    case ValueType::Boolean:
      // Booleans share the number column, as 1.0 or 0.0.
      if (!value.IsNull()) number = As<BooleanValue>(value).GetValue() ? 1.0 : 0.0;
      break;
    case ValueType::DateTime:
      // The column holds a double, which represents whole numbers exactly only up to 2^53
      // (9007199254740992).
      if (!value.IsNull()) number = static_cast<double>(As<DateTimeValue>(value).GetValue());
      break;
    case ValueType::Duration:
      if (!value.IsNull()) number = static_cast<double>(As<DurationValue>(value).GetValue());
      break;
    case ValueType::Number:
      if (!value.IsNull()) number = As<NumberValue>(value).GetValue();
      break;
    case ValueType::ColorCode:
      if (!value.IsNull()) number = static_cast<double>(As<ColorCodeValue>(value).GetValue());
      break;
    case ValueType::Formatting:
      // Formatting has no column of its own: it is stored as JSON in the text column and read back
      // from there.
      if (!value.IsNull()) text = CharacterFormattingToJson(*As<FormattingValue>(value).GetValue());
      break;
    case ValueType::Text:
      if (!value.IsNull()) text = AsStdString(*As<TextValue>(value).GetValue());
      break;
    case ValueType::Uuid:
      if (!value.IsNull()) text = UuidToStdString(As<UuidValue>(value).GetValue());
      break;
    case ValueType::Location:
      if (!value.IsNull()) text = AsLocationFullValue(value);
      break;
    case ValueType::Note:
      if (!value.IsNull()) noteIdValue = UuidToStdString(*As<NoteValue>(value).GetValue());
      break;
    case ValueType::Resource:
      if (!value.IsNull()) resourceId = UuidToStdString(*As<ResourceValue>(value).GetValue());
      break;
    default:
      // Reached before any row was handed on, so an unsupported type leaves nothing behind for
      // this value.
      throw Poco::InvalidArgumentException();
  }
  // The texts are moved because this is their last use. The tag column stays null: only tag
  // collections fill it.
  InsertValueRow(std::move(attributeId), noteId, std::move(text), number, std::move(noteIdValue),
                 std::move(resourceId), NullableText());
}

// An empty collection writes no row at all, so after the next load the attribute simply has no
// value. The resource, tag and text collections below behave the same way.
void NoteMapper::InsertNoteCollectionValue(const std::string& noteId,
                                           const std::string& attributeId, const Value& value) {
  ForEachId(As<NoteCollectionValue>(value).GetValue(), [&](const std::string& id) {
    InsertValueRow(attributeId, noteId, {}, {}, id, {}, {});
  });
}

void NoteMapper::InsertResourceCollectionValue(const std::string& noteId,
                                               const std::string& attributeId, const Value& value) {
  ForEachId(As<ResourceCollectionValue>(value).GetValue(), [&](const std::string& id) {
    InsertValueRow(attributeId, noteId, {}, {}, {}, id, {});
  });
}

void NoteMapper::InsertTagCollectionValue(const std::string& noteId, const std::string& attributeId,
                                          const Value& value) {
  // The only place in these inserts that fills the tag column, the last argument of
  // InsertValueRow.
  ForEachId(As<TagCollectionValue>(value).GetValue(), [&](const std::string& id) {
    InsertValueRow(attributeId, noteId, {}, {}, {}, {}, id);
  });
}

void NoteMapper::InsertTextCollectionValue(const std::string& noteId,
                                           const std::string& attributeId, const Value& value) {
  // The enumerator is owned here. Each text is passed on as its own std::string.
  DestroyingPtr<Enumerator<String*>> items(
      As<TextCollectionValue>(value).GetValue().GetEnumerator());
  while (items->MoveNext()) {
    InsertValueRow(attributeId, noteId, AsStdString(*items->GetCurrent()), {}, {}, {}, {});
  }
}

// Rebuilds a value that fits in one row. The attribute's type decides which column is read, not
// the column that happens to be filled. A Number attribute whose row has only a text therefore
// throws, and MakeAttributeValues logs and skips that row.
Value* NoteMapper::CreateValueFromRow(const Attribute& attribute, const LoadedValueRow& row) {
  const ValueType type = attribute.GetValueType();
  // With these four columns empty the row stands for a null value. The tag column is not looked
  // at, because no single-row type uses it.
  if (row.textValue.isNull() && row.numberValue.isNull() && row.noteIdValue.isNull() &&
      row.resourceIdValue.isNull()) {
    return CreateNullValue(type);
  }
  // Takes both number and text columns; Var carries either one to the same conversion. The null
  // check matters when another column than the expected one is filled.
  auto from = [type](const auto& column) -> Value* {
    if (column.isNull()) throw Poco::NullValueException();
    return CreateValueFrom(type, Poco::Dynamic::Var(column.value()));
  };
  switch (type) {
    case ValueType::Boolean:
    case ValueType::DateTime:
    case ValueType::Number:
    case ValueType::Duration:
    case ValueType::ColorCode:
      return from(row.numberValue);
    case ValueType::Formatting:
    case ValueType::Text:
    case ValueType::Uuid:
    case ValueType::Location:
      return from(row.textValue);
    case ValueType::Note:
      return from(row.noteIdValue);
    case ValueType::Resource:
      return from(row.resourceIdValue);
    default:
      // MakeAttributeValues does not send collection types here, since it groups their rows
      // itself.
      return nullptr;
  }
}

// Returns null without a repository and for an id text that does not parse; tryParse reports the
// latter without throwing. The loading code treats a null result as an unknown attribute.
const Attribute* NoteMapper::FindAttribute(const std::string& attributeId) const {
  if (attributes_ == nullptr) return nullptr;
  Poco::UUID id;
  if (!id.tryParse(attributeId)) return nullptr;
  return attributes_->Find(PocoUuid(id));
}

// Reads six neighbouring columns beginning at first, counted from 0. A select may thus put other
// columns in front: with first = 2 the number is in column 4. The order must match
// kLoadedValueColumns.
LoadedValueRow ReadLoadedValueRow(const PreparedStatement& records, int first) {
  auto text = [&](int column) -> Poco::Nullable<std::string> {
    // Asked before reading, so that a null column stays distinct from an empty text.
    if (records.IsNull(first + column)) return {};
    return records.Text(first + column);
  };
  LoadedValueRow row;
  row.attributeId = records.Text(first);
  row.textValue = text(1);
  if (!records.IsNull(first + 2)) row.numberValue = records.Real(first + 2);
  row.noteIdValue = text(3);
  row.resourceIdValue = text(4);
  row.tagIdValue = text(5);
  return row;
}

// Collects all rows of the note and then lets MakeAttributeValues fill the map. The returned ids
// are those of attributes whose rows gave no value.
std::set<std::string> NoteMapper::LoadAttributeValues(const Uuid& noteId,
                                                      AttributeValueMapImpl& values) {
  const std::string noteIdText = UuidToStdString(noteId);
  std::vector<LoadedValueRow> rows;
  // A note has a handful of value rows; growing the vector one by one costs more than reading.
  rows.reserve(16);
  {
    // Compiled once: every note that loads reads its rows through it.
    static const std::string select = FormatSql(
        "SELECT %s FROM {attribute_value} WHERE note_id = ?", std::string(kLoadedValueColumns));
    // The statement is shared and reused, so it is stepped to its end inside this block, before
    // any attribute is looked up.
    PreparedStatement& records = statements_.Get(select).Bind(1, noteIdText);
    while (records.Step()) rows.push_back(ReadLoadedValueRow(records, 0));
  }
  return MakeAttributeValues(noteIdText, rows, values);
}

// Works in three passes: sort the rows into collections and single values, store both kinds, then
// list the attributes that ended up without a value. A bad row costs only itself, as errors are
// caught per row.
std::set<std::string> NoteMapper::MakeAttributeValues(const std::string& noteIdText,
                                                      const std::vector<LoadedValueRow>& rows,
                                                      AttributeValueMapImpl& values,
                                                      AttributeLookup* known) {
  // Attributes are asked once per row id; a row of an attribute nobody knows has no type.
  AttributeLookup ownLookup;
  // A caller that loads many notes can pass one lookup for all of them; otherwise the answers last
  // for this call only.
  AttributeLookup& lookup = known != nullptr ? *known : ownLookup;
  auto attributeOf = [&](const std::string& attributeId) -> const Attribute* {
    auto it = lookup.find(attributeId);
    // A null answer is stored as well, so an unknown attribute is searched for once and not again
    // for each of its rows.
    if (it == lookup.end()) it = lookup.emplace(attributeId, FindAttribute(attributeId)).first;
    return it->second;
  };

  Groups<Uuid> noteGroups;
  Groups<Uuid> resourceGroups;
  Groups<Uuid> tagGroups;
  Groups<String> textGroups;
  // Holds pointers into rows, so that vector must not change until the function is done.
  std::vector<std::pair<const LoadedValueRow*, const Attribute*>> scalars;
  // Each row's attribute, for the unread pass.
  std::vector<const Attribute*> rowAttributes;
  rowAttributes.reserve(rows.size());
  for (const LoadedValueRow& row : rows) {
    const Attribute* attribute = attributeOf(row.attributeId);
    // Done before the check for null: the last loop needs entry i to belong to row i, including
    // rows that are skipped.
    rowAttributes.push_back(attribute);
    if (attribute == nullptr) {
      LogSkippedRow(noteIdText, row.attributeId, "unknown attribute");
      continue;
    }
    try {
      auto addId = [&](Groups<Uuid>& groups, const NullableText& column) {
        if (column.isNull()) return;
        // The id is built before its group. If that throws, no empty group is left behind that
        // would later be stored as an empty collection.
        auto id = std::make_unique<PocoUuid>(column.value());
        auto& group = groups[attribute];
        if (!group) group = std::make_unique<Group<Uuid>>();
        // From here the set owns the id and destroys it.
        group->Add(id.release());
      };
      switch (attribute->GetValueType()) {
        case ValueType::NoteCollection:
          addId(noteGroups, row.noteIdValue);
          break;
        case ValueType::ResourceCollection:
          addId(resourceGroups, row.resourceIdValue);
          break;
        case ValueType::TagCollection:
          addId(tagGroups, row.tagIdValue);
          break;
        case ValueType::TextCollection:
          if (!row.textValue.isNull()) {
            auto& group = textGroups[attribute];
            if (!group) group = std::make_unique<Group<String>>();
            group->Add(new StringImpl(row.textValue.value()));
          }
          break;
        default:
          // Not converted yet, only noted; a failing conversion is handled in its own loop further
          // down.
          scalars.emplace_back(&row, attribute);
          break;
      }
    } catch (const std::exception& e) {
      LogSkippedRow(noteIdText, row.attributeId, e.what());
    }
  }

  // Stores one value per attribute, however many rows it came from: three tag rows of one
  // attribute become one collection of three ids.
  auto storeGroups = [&](auto& groups, auto create) {
    for (auto& [attribute, group] : groups)
      values.SetValue(DestroyingPtr<Value>(create(*group)), attribute->GetId());
  };
  storeGroups(noteGroups, [](const Group<Uuid>& ids) { return CreateNoteCollectionValue(ids); });
  storeGroups(resourceGroups,
              [](const Group<Uuid>& ids) { return CreateResourceCollectionValue(ids); });
  storeGroups(tagGroups, [](const Group<Uuid>& ids) { return CreateTagCollectionValue(ids); });
  storeGroups(textGroups,
              [](const Group<String>& texts) { return CreateTextCollectionValue(texts); });

  for (const auto& [row, attribute] : scalars) {
    // The try stands inside the loop, so the rows after a broken one are still converted.
    try {
      values.SetValue(DestroyingPtr<Value>(CreateValueFromRow(*attribute, *row)),
                      attribute->GetId());
    } catch (const std::exception& e) {
      // One broken row must not make the whole note unreadable.
      LogSkippedRow(noteIdText, row->attributeId, e.what());
    }
  }

  // A known attribute's id is the row's, parsed.
  std::set<std::string> unread;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Attribute* attribute = rowAttributes[i];
    // Judged by attribute, not by row: a note collection with one broken id and one good id has a
    // value and is not listed. A number whose only row failed is. The set holds each id once, in
    // the text form the row has.
    if (attribute == nullptr || !values.HasValue(attribute->GetId()))
      unread.insert(rows[i].attributeId);
  }
  return unread;
}

}  // namespace KestrinCore
