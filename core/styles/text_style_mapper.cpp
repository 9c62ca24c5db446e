/*
 * Moves text styles between objects and rows of the text_style table. Insert and Update take their
 * texts from a TextStyleRow, while CreateFromRow builds a style from a row and makes the
 * repository its listener. The counting, free-name and base chain queries answer from the table
 * with plain numbers and create no style objects. GetAllTextStyleData likewise returns plain
 * texts, keyed by id.
 */
#include "styles/text_style_mapper.h"

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Exception.h>
#include <Poco/Nullable.h>

#include "api/object_deleter.h"
#include "base/implementation_of.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "schema/built_in_tables.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"
#include "styles/text_style_impl.h"
#include "styles/text_style_options.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;
using Poco::Data::Keywords::use;

namespace {

TextStyleImpl& AsStyle(Entity* entity) {
  return ImplementationOf<TextStyleImpl>(entity, "text style");
}

// The NULL test comes first because converting an empty value raises an exception. Callers
// therefore cannot tell NULL from the empty text.
std::string Cell(Poco::Data::RecordSet& rows, const std::string& column) {
  return rows.isNull(column) ? std::string() : rows.value(column).convert<std::string>();
}

// No parent chain of a sound file is this deep; walks on a damaged one with a cycle stop here.
constexpr int kMaxBaseDepth = 1000;

}  // namespace

namespace {

// The written columns of a style, as the statements bind them.
struct TextStyleRow {
  // The texts are copied into members because use() binds by reference. The row object must live
  // until the statement has run.
  explicit TextStyleRow(const TextStyleImpl& style)
      : name(AsStdString(style.GetName())),
        identifier(AsStdString(style.GetIdentifier())),
        wrapperTag(AsStdString(style.GetWrapperTag())),
        definition(AsStdString(style.GetDefinition())),
        base(AbstractMapper::ToNullableIdText(style.GetBaseStyleId())),
        options(AbstractMapper::ToNullableString(TextStyleOptionsToJson(style))) {}
  std::string name;
  std::string identifier;
  std::string wrapperTag;
  std::string definition;
  // Nullable, so that a style without a base can be stored with SQL NULL. NULL equals no id, which
  // is what ends the walk in IsBasedOn at a root style.
  Poco::Nullable<std::string> base;
  Poco::Nullable<std::string> options;
};

}  // namespace

void TextStyleMapper::Insert(Entity* entity) {
  TextStyleImpl& style = AsStyle(entity);
  // Named locals rather than temporaries, since use() keeps a reference that is read when now
  // executes the statement.
  std::string id = UuidToStdString(style.GetId());
  uint32_t origin = static_cast<uint32_t>(style.GetOrigin());
  TextStyleRow row(style);
  // The values must stand in the order in which TextStyleColumns lists the columns, and the use()
  // arguments in the order of the placeholders. Adding a column means changing the list, the
  // placeholders and the bindings together.
  GetSession() << "INSERT INTO " + DatabaseConstants::TextStyleTable + "(" +
                      BuiltInTables::TextStyleColumns +
                      ") VALUES(:id, :origin, :name, :identifier, :wrapper_tag, :definition, "
                      ":baseStyleId, :options)",
      use(id), use(origin), use(row.name), use(row.identifier), use(row.wrapperTag),
      use(row.definition), use(row.base), use(row.options), now;
}

// The origin is not written, as it is fixed when the style is created. The number of changed rows
// is not looked at, so a style without a row passes silently.
void TextStyleMapper::Update(Entity* entity) {
  TextStyleImpl& style = AsStyle(entity);
  TextStyleRow row(style);
  GetSession() << FormatSql(
      "UPDATE {text_style} SET name=:name, identifier=:identifier,         "
      "wrapper_tag=:wrapperTag, definition=:definition, base_style_id=:baseStyleId, "
      "options=:options         WHERE id=:id"),
      use(row.name), use(row.identifier), use(row.wrapperTag), use(row.definition), use(row.base),
      use(row.options), bind(UuidToStdString(style.GetId())), now;
}

void TextStyleMapper::Delete(Entity* entity) {
  // bind() copies its argument, so a temporary text can be passed here where use() would need a
  // named object.
  GetSession() << "DELETE FROM " + DatabaseConstants::TextStyleTable + " WHERE id = :id",
      bind(UuidToStdString(AsStyle(entity).GetId())), now;
}

Entity* TextStyleMapper::Load(const Uuid& id) {
  Poco::Data::Statement statement(GetSession());
  // There is no now here: the statement is only prepared and goes to the base class helper
  // unexecuted.
  statement << FormatSql("SELECT %s FROM {text_style} WHERE id=:id",
                         std::string(BuiltInTables::TextStyleColumns)),
      bind(UuidToStdString(id));
  return MapperFindEntityByStatement(std::move(statement));
}

// Cells are read by column name, so a query feeding this method must select all the columns named
// here, in whatever order. The text columns may be NULL and then read as empty, but a NULL origin
// raises an exception.
Entity* TextStyleMapper::CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) {
  const auto origin = static_cast<Origin>(rows.value("origin").convert<int32_t>());
  const PocoUuid baseId = ReadIdColumn(rows, "base_style_id");
  // Parsed before the style is allocated, so malformed options text raises while there is no
  // object to release.
  TextStyleOptions options = TextStyleOptionsFromJson(MapperReadColumnText(rows, "options"));
  auto* style = new TextStyleImpl(
      id, origin, StringImpl(Cell(rows, "name")), StringImpl(Cell(rows, "identifier")),
      StringImpl(Cell(rows, "wrapper_tag")), StringImpl(Cell(rows, "definition")), baseId);
  // Has to come before the listener is set. Otherwise loading a style with a shortcut would reach
  // the repository as a change to that style.
  style->SetOptions(*options.shortcut);
  style->SetPropertyChangedEventListener(repository_);
  return style;
}

void TextStyleMapper::ChangeId(const Uuid& oldId, const Uuid& newId) {
  ChangeRowId("text_style", oldId, newId);
}

int32_t TextStyleMapper::CountByOrigin(uint32_t origin) {
  int32_t count = 0;
  // The origin is a number, so it is formatted into the statement instead of being bound.
  GetSession() << FormatSql("SELECT COUNT(*) FROM {text_style} WHERE origin=%u", origin),
      into(count), now;
  return count;
}

// Counts direct children only. With C based on B and B based on A, the result for A is 1.
int32_t TextStyleMapper::CountByBaseStyle(const Uuid& styleId) {
  int32_t count = 0;
  GetSession() << FormatSql("SELECT COUNT(*) FROM {text_style} WHERE base_style_id=:styleId"),
      bind(UuidToStdString(styleId)), into(count), now;
  return count;
}

TextStyleList* TextStyleMapper::GetAll() {
  return MapperLoadList<TextStyle>(FormatSql("SELECT %s FROM {text_style} WHERE 1 ORDER BY name",
                                             std::string(BuiltInTables::TextStyleColumns)));
}

// Names and identifiers are user texts: bound, never formatted into the statement.
TextStyle* TextStyleMapper::FindByIdentifier(const std::string& identifier) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql("SELECT %s FROM {text_style} WHERE identifier=:identifier",
                         std::string(BuiltInTables::TextStyleColumns)),
      bind(identifier);
  // The cast passes a null on as null. The query has no ORDER BY, so if several rows share the
  // identifier, which of them comes first is open.
  return dynamic_cast<TextStyle*>(MapperFindEntityByStatement(std::move(statement)));
}

TextStyle* TextStyleMapper::FindByName(const std::string& name) {
  Poco::Data::Statement statement(GetSession());
  // The collation makes "title" find a style named "Title".
  statement << FormatSql("SELECT %s FROM {text_style} WHERE name COLLATE %s = :name",
                         std::string(BuiltInTables::TextStyleColumns),
                         std::string(BuiltInTables::CaseInsensitiveCollation)),
      bind(name);
  return dynamic_cast<TextStyle*>(MapperFindEntityByStatement(std::move(statement)));
}

bool TextStyleMapper::IsIdentifierFree(const std::string& identifier) {
  int32_t count = 0;
  GetSession() << FormatSql("SELECT COUNT(*) FROM {text_style} WHERE identifier = :identifier"),
      bind(identifier), into(count), now;
  return count == 0;
}

// Uses the same comparison as FindByName. A style's own row counts too, so a stored style's
// current name is not free, not even in other letter case.
bool TextStyleMapper::IsNameFree(const std::string& name) {
  int32_t count = 0;
  GetSession() << FormatSql("SELECT COUNT(*) FROM {text_style} WHERE name COLLATE %s = :name",
                            std::string(BuiltInTables::CaseInsensitiveCollation)),
      bind(name), into(count), now;
  return count == 0;
}

// Starts at the candidate's row and climbs from base to base until it meets the style, runs out of
// bases or reaches the step bound. With B based on A, asking for style A and candidate B visits B
// with found 0, then A with found 1, and returns true: A must not be based on B.
bool TextStyleMapper::IsBasedOn(const Uuid& styleId, const Uuid& candidateBaseId) {
  // The step bound keeps a base cycle of a damaged file from running forever.
  int32_t found = 0;
  // The candidate is bound before the style because its placeholder comes first in the text.
  // Sorting by found in descending order brings a hit to the top, so a single row decides. An
  // unknown candidate gives no row and found keeps its 0.
  GetSession() << FormatSql(
      "WITH RECURSIVE cte(id, baseId, found, step) AS (SELECT id, base_style_id, 0, 0 FROM "
      "text_style WHERE id = :candidateId UNION ALL SELECT ts.id, ts.base_style_id, CASE WHEN "
      "ts.id = :styleId THEN 1 ELSE 0 END, cte.step + 1 FROM text_style ts JOIN cte ON ts.id = "
      "cte.baseId WHERE cte.found <> 1 AND cte.step < %d) SELECT found FROM cte ORDER BY found "
      "DESC LIMIT 1;",
      kMaxBaseDepth),
      bind(UuidToStdString(candidateBaseId)), bind(UuidToStdString(styleId)), into(found), now;
  return found != 0;
}

TextStyleDataMap TextStyleMapper::GetAllTextStyleData() {
  // A closed session raises here, before the query is attempted.
  if (!GetSession().isConnected()) throw Poco::Data::NotConnectedException();
  std::unique_ptr<Poco::Data::RecordSet> rows =
      MapperSelectRecordSet("SELECT id, base_style_id, identifier, wrapper_tag, definition FROM " +
                            DatabaseConstants::TextStyleTable);
  TextStyleDataMap records;
  // An empty table is an ordinary case and gives an empty map.
  if (rows->rowCount() == 0 || !rows->moveFirst()) return records;
  // The cursor already stands on the first row after moveFirst, so the body runs before the first
  // moveNext. A plain while loop on moveNext would skip that row.
  do {
    TextStyleData data{Cell(*rows, "id"), Cell(*rows, "base_style_id"), Cell(*rows, "identifier"),
                       Cell(*rows, "wrapper_tag"), Cell(*rows, "definition")};
    // The key is the id text as stored, so a record's baseStyleId can be looked up in the same map
    // directly.
    records[data.id] = data;
  } while (rows->moveNext());
  return records;
}

}  // namespace KestrinCore
