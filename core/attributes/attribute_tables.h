// The constant tables of the attribute module: the attribute table's columns, the member names
// of the attribute data document, the kinds with their names, the category names and the fixed
// ids of the built-in forms and formatting rules. Notebooks store the names and ids, so none of
// them ever changes.
#pragma once

#include <cstdint>
#include <span>

#include "api/attribute_type.h"

namespace KestrinCore {

class String;
class Uuid;

// The columns of the attribute table, in the order the mapper selects and inserts them.
inline constexpr char kAttributeColumns[] =
    "id, origin, type, visible, editable, title, category, data";

// Collations that attribute queries name after COLLATE, and SQLite's in-memory database.
inline constexpr char kCaseSensitiveCollation[] = "KX_CS";
inline constexpr char kCaseInsensitiveCollation[] = "KX_CI";
inline constexpr char kInMemoryDatabaseName[] = ":memory:";

// The attribute data document: {"defaultValue": {"value": text, "valueType": code}, and one
// group of typed settings keyed by the kind}.
namespace AttributeDataKey {
inline constexpr char DefaultValue[] = "defaultValue";
inline constexpr char Value[] = "value";
inline constexpr char ValueType[] = "valueType";
// Groups. Attachments keep their flag in "text" too; a document is read by its own kind.
inline constexpr char TextGroup[] = "text";
inline constexpr char CheckboxGroup[] = "checkbox";
inline constexpr char CurrencyGroup[] = "currency";
inline constexpr char DateTimeGroup[] = "dateTime";
inline constexpr char FixedSelectGroup[] = "fixedSelect";
inline constexpr char NumberGroup[] = "number";
inline constexpr char SingleSelectGroup[] = "singleSelect";
inline constexpr char MultiSelectGroup[] = "multiSelect";
inline constexpr char RatingGroup[] = "rating";
// Members of the groups.
inline constexpr char MultiFile[] = "multiFile";
inline constexpr char HeaderIcon[] = "headerIcon";
inline constexpr char CheckedIcon[] = "checkedIcon";
inline constexpr char Format[] = "format";
inline constexpr char CurrencyCode[] = "currencyCode";
inline constexpr char Items[] = "items";
inline constexpr char ItemTitle[] = "title";
inline constexpr char ItemIcon[] = "icon";
inline constexpr char ItemValue[] = "value";
inline constexpr char Increment[] = "increment";
inline constexpr char Values[] = "values";
inline constexpr char Multiline[] = "multiline";
inline constexpr char MaximalRating[] = "maximalRating";
}  // namespace AttributeDataKey

struct AttributeKind {
  AttributeType type;
  const char* name;
  bool userCreatable;
};

// The 24 kinds in the order of their names, "Attachment" to "Uuid".
std::span<const AttributeKind> AttributeKinds();
// What a lookup by code gives for a code of no kind.
inline constexpr AttributeKind kUnknownAttributeKind{AttributeType::Text, "Unknown", false};

// The shared name of a category ("Document", "Common", "Imported", "Task", "Template"); the
// empty String for any other code.
const String& GetCategoryString(AttributeCategory category);
// True when an attribute's category text names the template category.
bool IsTemplateCategory(const String& category);

// Index 0 the "Bookmark" form, 1 the "Task" form; the null id for any other index.
inline constexpr int32_t kSystemFormCount = 2;
const Uuid& GetSystemFormId(int32_t index);
// Indexes 0 to 6, "Empty notes" to "Notes with attachments"; the null id for any other.
inline constexpr int32_t kSystemFormattingRuleCount = 7;
const Uuid& GetSystemFormattingRuleId(int32_t index);

}  // namespace KestrinCore
