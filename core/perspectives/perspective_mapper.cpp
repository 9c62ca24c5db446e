/*
 * Stores a perspective as one row in the perspective table, with child rows for its columns, plot
 * fields and orderings and a criteria list handled by criteriaLists_. CreateFromRow puts these
 * parts together again through the Load helpers and attaches the listener at the end. Insert and
 * Update share InsertChildRows, which only adds rows, so Update clears the old ones beforehand. A
 * position waiting in the object is taken once per save, and ShiftPositions makes room for it
 * before it is written. Queries limited to a section use SectionPredicate for the text and
 * BindSection for the value, and the two must get the same id.
 */
#include "perspectives/perspective_mapper.h"

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Logger.h>

#include "api/core_logging.h"
#include "api/perspective.h"
#include "api/section.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "perspectives/order_spec_impl.h"
#include "perspectives/plot_field_impl.h"
#include "schema/built_in_tables.h"
#include "schema/system_sections.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

namespace {

// The INSERT statements below use these column lists with handwritten VALUES in the same order. A
// column added or moved in a list needs the same change in its VALUES and its binds.
const std::string kColumns = BuiltInTables::PerspectiveColumns;
const std::string kOrderSpecColumns = BuiltInTables::OrderSpecColumns;
const std::string kPlotFieldColumns = BuiltInTables::PlotFieldColumns;
const std::string kColumnListColumns = BuiltInTables::PerspectiveAttributeColumns;
const std::string kCollation = BuiltInTables::CaseInsensitiveCollation;
// Orderings are written at this place; one of each type is read back.
constexpr int32_t kOrderSpecPosition = 0;

// dynamic_cast gives null both for a null entity and for one of another class, so both end in the
// same exception.
PerspectiveImpl& AsPerspective(Entity* entity) {
  auto* perspective = dynamic_cast<PerspectiveImpl*>(entity);
  if (perspective == nullptr) throw InvalidArgumentException();
  return *perspective;
}

// The perspectives of no section are one group of their own: "IS NULL", else "= :sectionId"
// with the id bound by BindSection.
std::string SectionPredicate(const Uuid& sectionId) {
  // A comparison with "= NULL" is never true in SQL, so perspectives without a section would not
  // be found that way.
  return sectionId.IsNull() ? "IS NULL" : "= :sectionId";
}

// Call this before the statement is executed, and after any binds whose placeholders come earlier
// in the text, since Poco assigns values by position. For a null id there is no placeholder and
// nothing may be bound.
void BindSection(Poco::Data::Statement& statement, const Uuid& sectionId) {
  if (!sectionId.IsNull()) statement, bind(UuidToStdString(sectionId));
}

// One broken options cell must not hide the perspective, nor the list it is in.
PerspectiveOptions OptionsColumn(Poco::Data::RecordSet& rows, const Uuid& id) {
  // Reading the cell stays outside the try block, so a failure of the database is passed on. Only
  // text that cannot be parsed leads to the defaults.
  const std::string text = AbstractMapper::MapperReadColumnText(rows, "options");
  try {
    return PerspectiveOptionsFromJson(text);
  } catch (const std::exception& e) {
    GetDefaultLogger().warning("Read the default options for perspective " + UuidToStdString(id) +
                               ": its options text is not valid (" + e.what() + ")");
    // The defaults then count as the perspective's own values, and the next Update writes them
    // over the old text.
    return PerspectiveOptions();
  }
}

// The count of a statement over the section's perspectives (SectionPredicate).
int32_t CountOf(Poco::Data::Session& session, const std::string& sql, const Uuid& sectionId) {
  Poco::Nullable<int32_t> count;
  Poco::Data::Statement statement(session);
  statement << sql, into(count);
  BindSection(statement, sectionId);
  statement.execute();
  return count.isNull() ? 0 : count.value();
}

}  // namespace

// Loaded perspectives receive this listener pointer, so the listener has to outlive them or be
// detached first.
PerspectiveMapper::PerspectiveMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork,
                                     PerspectiveEventListener* listener)
    : AbstractMapper(session, unitOfWork), listener_(listener), criteriaLists_(session) {}

// The statement is handed over with its value bound but not yet executed.
Entity* PerspectiveMapper::Load(const Uuid& id) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql("SELECT %s FROM {perspective} WHERE id=:id", kColumns),
      bind(UuidToStdString(id));
  return MapperFindEntityByStatement(std::move(statement));
}

// Every call runs four child queries plus one criteria lookup, so 20 perspectives cost 80 queries
// and 20 lookups on top of the SELECT. The stored position is not put into the object, which is
// why Update leaves that column alone unless a new position was set.
Entity* PerspectiveMapper::CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) {
  const Origin origin = static_cast<Origin>(rows.value("origin").convert<int32_t>());
  const StringImpl title(rows.value("title").convert<std::string>());
  const PocoUuid sectionId = ReadIdColumn(rows, "section_id");
  const int32_t visibility = rows.value("visibility").convert<int32_t>();
  const DestroyingPtr<CriteriaList> criteria = criteriaLists_.FindCriteriaListForPerspective(id);
  const DestroyingPtr<OrderSpec> groupSpec = LoadOrderSpec(id, kGroupSpecType);
  const DestroyingPtr<OrderSpec> sortSpec = LoadOrderSpec(id, kSortSpecType);
  const std::unique_ptr<PlotFieldList> plotFields = LoadPlotFields(id);
  const std::unique_ptr<AttributeIdList> columns = LoadVisibleAttributes(id);
  const PerspectiveOptions options = OptionsColumn(rows, id);

  // The unique_ptr frees the half-built perspective if one of the setters throws. Ownership passes
  // to the caller only with release at the end.
  auto perspective = std::make_unique<PerspectiveImpl>(
      id, static_cast<PerspectiveType>(options.type), sectionId, origin, title);
  perspective->SetVisibility(visibility);
  // The cast keeps the low 16 bits, so a value of 65543 would become 7.
  perspective->SetIconIndex(static_cast<uint16_t>(options.iconIndex));
  perspective->SetOcFlag(options.ocFlag);
  // The loaded parts are locals that are released when this function ends, so the perspective must
  // take copies here and in the setters below.
  perspective->GetCriteria().Assign(*criteria);
  // Without a row the ordering stays null, as in a new perspective.
  if (groupSpec) perspective->SetGroupSpec(groupSpec.get());
  if (sortSpec) perspective->SetSortSpec(sortSpec.get());
  perspective->SetVisibleAttributes(*columns);
  perspective->SetPlotFields(*plotFields);
  // Last, so that building the perspective reaches nobody.
  perspective->SetEventListener(listener_);
  return perspective.release();
}

DestroyingPtr<OrderSpec> PerspectiveMapper::LoadOrderSpec(const Uuid& perspectiveId,
                                                          int32_t orderType) {
  // If no row matches, into leaves these three untouched and therefore null, which is how a
  // missing ordering is recognised. A null in a single column is treated the same way.
  Poco::Nullable<std::string> attributeId;
  Poco::Nullable<int32_t> valueType;
  Poco::Nullable<int32_t> direction;
  // Should there be several rows of one type, the one with the lowest position wins.
  GetSession() << FormatSql(
      "SELECT attribute_id, value_type, direction FROM {order_spec} WHERE "
      "perspective_id=:perspectiveId AND spec_type=%u ORDER BY position LIMIT 1",
      static_cast<unsigned>(orderType)),
      bind(UuidToStdString(perspectiveId)), into(attributeId), into(valueType), into(direction),
      now;
  if (attributeId.isNull() || valueType.isNull() || direction.isNull()) return nullptr;
  return DestroyingPtr<OrderSpec>(new OrderSpecImpl(
      PocoUuid(attributeId.value()), static_cast<ValueType>(valueType.value()), direction.value()));
}

std::unique_ptr<PlotFieldList> PerspectiveMapper::LoadPlotFields(const Uuid& perspectiveId) {
  // The three vectors are filled row by row, so index i belongs to the same plot field in each of
  // them.
  std::vector<std::string> attributeIds;
  std::vector<int32_t> colorCodes;
  std::vector<std::string> labels;
  GetSession() << FormatSql(
      "SELECT attribute_id, color_code, label FROM {plot_field} WHERE "
      "perspective_id=:perspectiveId"),
      bind(UuidToStdString(perspectiveId)), into(attributeIds), into(colorCodes), into(labels), now;
  auto fields = std::make_unique<PlotFieldList>();
  for (size_t i = 0; i < attributeIds.size(); ++i) {
    fields->Add(new PlotFieldImpl(PocoUuid(attributeIds[i]), colorCodes[i], StringImpl(labels[i])));
  }
  return fields;
}

std::unique_ptr<AttributeIdList> PerspectiveMapper::LoadVisibleAttributes(
    const Uuid& perspectiveId) {
  std::vector<std::string> ids;
  // The sort brings back the column order, because InsertChildRows stores the list index as
  // position.
  GetSession() << FormatSql(
      "SELECT attribute_id FROM {perspective_attribute} WHERE "
      "perspective_id=:perspectiveId ORDER BY position"),
      bind(UuidToStdString(perspectiveId)), into(ids), now;
  auto columns = std::make_unique<AttributeIdList>();
  for (const std::string& id : ids) columns->Add(new PocoUuid(id));
  return columns;
}

// Makes the position free within one section. With rows at 0, 1 and 2 and a request for 1, the
// rows at 1 and 2 move to 2 and 3. A request for 5 finds the place free and moves nothing.
void PerspectiveMapper::ShiftPositions(uint32_t position, const Uuid& sectionId) {
  int32_t free = 1;
  const std::string predicate = SectionPredicate(sectionId);
  Poco::Data::Statement probe(GetSession());
  probe << FormatSql(
      "SELECT CASE WHEN EXISTS (SELECT 1 FROM {perspective}         WHERE "
      "position = %u AND section_id %s) THEN 0 ELSE 1 END",
      static_cast<unsigned>(position), predicate),
      into(free);
  BindSection(probe, sectionId);
  probe.execute();
  if (free != 0) return;
  Poco::Data::Statement shift(GetSession());
  // Gaps move along and are not closed: 0, 1, 3 becomes 0, 2, 4 when 1 is requested. Rows with a
  // null position do not satisfy the comparison and stay as they are.
  shift << FormatSql(
      "UPDATE {perspective} SET position = (position + 1)         WHERE "
      "position >= %u AND section_id %s",
      static_cast<unsigned>(position), predicate);
  BindSection(shift, sectionId);
  shift.execute();
}

void PerspectiveMapper::Insert(Entity* entity) {
  PerspectiveImpl& perspective = AsPerspective(entity);
  const std::string id = UuidToStdString(perspective.GetId());
  const Poco::Nullable<std::string> sectionId = ToNullableIdText(perspective.GetSectionId());
  const int32_t origin = static_cast<int32_t>(perspective.GetOrigin());
  const std::string title = AsStdString(perspective.GetTitle());
  const int32_t visibility = perspective.GetVisibility();
  const std::string options = PerspectiveOptionsToJson(perspective);
  const std::optional<uint32_t> pending = perspective.TakeNewPosition();
  // Stays null without a pending position, and the row is then stored with no position.
  Poco::Nullable<uint32_t> position;
  if (pending) {
    // Room is made before the INSERT. Afterwards the new row would itself be at the requested
    // position and be moved along with the others.
    ShiftPositions(*pending, perspective.GetSectionId());
    position = *pending;
  }
  GetSession() << FormatSql(
      "INSERT INTO {perspective} (%s)         VALUES(:id, :sectionId, :origin, "
      ":position, :title, :visibility, :options)",
      kColumns),
      bind(id), bind(sectionId), bind(origin), bind(position), bind(title), bind(visibility),
      bind(options), now;
  // Only the perspective's own criteria are saved; the additional ones are not written here, so a
  // loaded perspective comes back without them.
  criteriaLists_.SaveCriteriaListForPerspective(perspective.GetId(), perspective.GetCriteria());
  InsertChildRows(perspective);
}

// Adds rows without removing any, so the perspective must have no child rows yet: Insert calls it
// for a new row, Update after its deletes.
void PerspectiveMapper::InsertChildRows(const Perspective& perspective) {
  const std::string id = UuidToStdString(perspective.GetId());
  auto& columns = const_cast<List<Uuid*>&>(perspective.GetVisibleAttributes());
  for (int32_t i = 0; i < columns.GetCount(); ++i) {
    const std::string attributeId = UuidToStdString(*columns.Get(i));
    // The list index is the stored order: columns B, A are written as B at 0 and A at 1.
    const int32_t position = i;
    GetSession() << FormatSql(
        "INSERT INTO {perspective_attribute} (%s)             "
        "VALUES(:perspectiveId, :attributeId, :position)",
        kColumnListColumns),
        bind(id), bind(attributeId), bind(position), now;
  }
  auto& plotFields = const_cast<List<PlotField*>&>(perspective.GetPlotFields());
  for (int32_t i = 0; i < plotFields.GetCount(); ++i) {
    const PlotField& field = *plotFields.Get(i);
    const std::string attributeId = UuidToStdString(field.GetAttributeId());
    const int32_t colorCode = field.GetColorCode();
    const std::string label = AsStdString(field.GetLabel());
    GetSession() << FormatSql(
        "INSERT INTO {plot_field} (%s)             VALUES(:perspectiveId, "
        ":attributeId, :colorCode, :label)",
        kPlotFieldColumns),
        bind(id), bind(attributeId), bind(colorCode), bind(label), now;
  }
  // Both orderings go into one table at the same position; only the type tells them apart when
  // LoadOrderSpec looks for one.
  InsertOrderSpec(id, perspective.GetGroupSpec(), kGroupSpecType);
  InsertOrderSpec(id, perspective.GetSortSpec(), kSortSpecType);
}

void PerspectiveMapper::InsertOrderSpec(const std::string& id, const OrderSpec* order,
                                        int32_t orderType) {
  // No row is written for a missing ordering, and LoadOrderSpec turns the absent row back into
  // null.
  if (order == nullptr) return;
  const std::string attributeId = UuidToStdString(order->GetAttributeId());
  const int32_t valueType = static_cast<int32_t>(order->GetValueType());
  const int32_t direction = order->GetDirection();
  const int32_t position = kOrderSpecPosition;
  GetSession() << FormatSql(
      "INSERT INTO {order_spec} (%s)         VALUES(:perspectiveId, "
      ":attributeId, :valueType, :direction, :orderType, :position)",
      kOrderSpecColumns),
      bind(id), bind(attributeId), bind(valueType), bind(direction), bind(orderType),
      bind(position), now;
}

// Child rows and criteria are not compared with what is stored but deleted and written anew, so a
// column or plot field that was removed from the object also disappears from the database. The
// origin is in neither UPDATE and keeps the value from Insert.
void PerspectiveMapper::Update(Entity* entity) {
  PerspectiveImpl& perspective = AsPerspective(entity);
  const std::string id = UuidToStdString(perspective.GetId());
  criteriaLists_.DeleteCriteriaListForPerspective(perspective.GetId());
  criteriaLists_.SaveCriteriaListForPerspective(perspective.GetId(), perspective.GetCriteria());
  // These tables share the column perspective_id, so one statement fits them all. A new child
  // table written by InsertChildRows has to be added here, or each Update would add its rows a
  // second time.
  for (const std::string* table :
       {&DatabaseConstants::PerspectiveAttributeTable, &DatabaseConstants::PlotFieldTable,
        &DatabaseConstants::OrderSpecTable}) {
    GetSession() << "DELETE FROM " + *table + " WHERE perspective_id = :id", bind(id), now;
  }
  InsertChildRows(perspective);

  const Poco::Nullable<std::string> sectionId = ToNullableIdText(perspective.GetSectionId());
  const std::string title = AsStdString(perspective.GetTitle());
  const int32_t visibility = perspective.GetVisibility();
  const std::string options = PerspectiveOptionsToJson(perspective);
  const std::optional<uint32_t> pending = perspective.TakeNewPosition();
  // The position is left out of this UPDATE, so the stored number survives, even when the section
  // changes.
  if (!pending) {
    GetSession() << FormatSql(
        "UPDATE {perspective} SET section_id=:sectionId, title=:title, "
        "visibility=:visibility,             options=:options WHERE id=:id"),
        bind(sectionId), bind(title), bind(visibility), bind(options), bind(id), now;
    return;
  }
  // The perspective's own row may be shifted too, but the UPDATE below then overwrites its
  // position. With A, B, C at 0, 1, 2, moving C to 0 first gives 1, 2, 3, and then C is set to 0,
  // which leaves C, A, B.
  ShiftPositions(*pending, perspective.GetSectionId());
  const uint32_t position = *pending;
  GetSession() << FormatSql(
      "UPDATE {perspective} SET section_id=:sectionId, position=:newPosition,  "
      "           title=:title, visibility=:visibility, options=:options WHERE "
      "id=:id"),
      bind(sectionId), bind(position), bind(title), bind(visibility), bind(options), bind(id), now;
}

// Deletes from the perspective table alone; the child tables that Update clears are not named
// here.
void PerspectiveMapper::Delete(Entity* entity) {
  GetSession() << "DELETE FROM " + DatabaseConstants::PerspectiveTable + " WHERE id = :id",
      bind(UuidToStdString(AsPerspective(entity).GetId())), now;
}

// Positions are counted per section, so this order mixes sections: two sections with rows at 0 and
// 1 come out as 0, 0, 1, 1.
PerspectiveList* PerspectiveMapper::FindAll() {
  return MapperLoadList<Perspective>(
      FormatSql("SELECT %s FROM {perspective} WHERE 1 ORDER BY position", kColumns));
}

PerspectiveList* PerspectiveMapper::FindBySection(const Uuid& sectionId) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql("SELECT %s FROM {perspective} WHERE section_id %s ORDER BY position",
                         kColumns, SectionPredicate(sectionId));
  BindSection(statement, sectionId);
  return MapperLoadList<Perspective>(*MapperSelectRecordSet(std::move(statement)));
}

// The statement asks for no order, so callers cannot rely on one.
PerspectiveList* PerspectiveMapper::FindByOrigin(int32_t origin) {
  return MapperLoadList<Perspective>(FormatSql("SELECT %s FROM {perspective} WHERE origin=%u",
                                               kColumns, static_cast<unsigned>(origin)));
}

PerspectiveList* PerspectiveMapper::FindTemplatePerspectives() {
  // IS NOT, not <>: a Templates section without a default perspective still lists the others.
  Poco::Data::Statement statement(GetSession());
  // Both uses of :sectionId take the one value bound below. The result is sorted by title, not by
  // position as in FindBySection.
  statement << FormatSql(
      "SELECT %s FROM {perspective} WHERE section_id = :sectionId AND id IS NOT (SELECT "
      "default_perspective_id FROM {section} WHERE id = :sectionId) ORDER BY title",
      kColumns),
      bind(UuidToStdString(TemplatesSectionId()));
  return MapperLoadList<Perspective>(*MapperSelectRecordSet(std::move(statement)));
}

// A null id counts the perspectives that are in no section, not all of them.
int32_t PerspectiveMapper::CountBySection(const Uuid& sectionId) {
  return CountOf(GetSession(),
                 FormatSql("SELECT COUNT(*) FROM {perspective} WHERE section_id %s",
                           SectionPredicate(sectionId)),
                 sectionId);
}

// The origin is already part of the SQL text. The null id keeps CountOf from binding a value that
// has no placeholder.
int32_t PerspectiveMapper::CountByOrigin(int32_t origin) {
  return CountOf(GetSession(),
                 FormatSql("SELECT COUNT(*) FROM {perspective} WHERE origin=%u",
                           static_cast<unsigned>(origin)),
                 NullUuid());
}

// Looks for the title within one section, or among the perspectives of no section. A perspective
// that is already stored counts as well, so asking for its own current title gives false.
bool PerspectiveMapper::IsTitleUnique(const String& title, const Uuid& sectionId) {
  // The title is bound, not inlined: it is the user's text.
  int32_t count = 0;
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql(
      "SELECT COUNT(*) FROM {perspective} WHERE title COLLATE %s = :title AND "
      "section_id %s",
      kCollation, SectionPredicate(sectionId)),
      bind(AsStdString(title)), into(count);
  // The title comes first in the text and was bound first, so the section id has to follow it.
  BindSection(statement, sectionId);
  statement.execute();
  return count == 0;
}

// MAX over no rows is null and is returned as 0, the same result as for a highest position of 0.
// Callers that need to tell an empty section apart can use CountBySection.
uint32_t PerspectiveMapper::GetMaxPosition(const Uuid& sectionId) {
  Poco::Nullable<uint32_t> position;
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql("SELECT MAX(position) FROM {perspective} WHERE section_id %s",
                         SectionPredicate(sectionId)),
      into(position);
  BindSection(statement, sectionId);
  statement.execute();
  return position.isNull() ? 0 : position.value();
}

// Here too 0 has several meanings: the first place, a row stored without a position, or an id that
// is not in the table.
uint32_t PerspectiveMapper::GetPosition(const Uuid& perspectiveId) {
  Poco::Nullable<uint32_t> position;
  GetSession() << FormatSql("SELECT position FROM {perspective} WHERE id=:id"),
      bind(UuidToStdString(perspectiveId)), into(position), now;
  return position.isNull() ? 0 : position.value();
}

void PerspectiveMapper::ChangeId(const Uuid& oldId, const Uuid& newId) {
  ChangeRowId("perspective", oldId, newId);
}

}  // namespace KestrinCore
