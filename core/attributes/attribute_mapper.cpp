/*
 * Stores attributes as rows of one table and builds them again from those rows. Fixed properties
 * have columns of their own, while the default value and typed settings travel as one JSON text in
 * the data column. Lookups select the same columns and leave running the statement and finding the
 * entity to the base class helpers; CreateFromRow builds the attribute for a row. FindAll also
 * remembers its last listing and, through ListedAgain, answers from memory while the table's
 * change count and the unit of work show that the listing still holds.
 */
#include "attributes/attribute_mapper.h"

#include <memory>
#include <optional>
#include <vector>

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Exception.h>
#include <Poco/Logger.h>
#include <nlohmann/json.hpp>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/core_logging.h"
#include "attributes/attribute_impl.h"
#include "attributes/attribute_tables.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "schema/system_attributes.h"
#include "sql/database_constants.h"
#include "sql/format_sql.h"
#include "storage/unit_of_work_impl.h"

namespace KestrinCore {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

namespace {

// The INSERT pairs these columns with its VALUES by position, so their order has to stay id,
// origin, type, visible, editable, title, category, data. Reading goes by column name and does not
// depend on the order.
const std::string kColumns = kAttributeColumns;

// Null raises Poco's exception; an entity of another kind makes the reference cast throw
// std::bad_cast, so no statement runs for either.
Attribute& AsAttribute(Entity* entity) {
  if (entity == nullptr) throw Poco::NullPointerException();
  return dynamic_cast<Attribute&>(*entity);
}

void LogUnreadableSettings(const Uuid& id, const std::string& data, const std::string& reason) {
  GetDefaultLogger().warning("Attribute " + UuidToStdString(id) +
                             " loads with default settings; its data cannot be read (" + reason +
                             "): " + data);
}

}  // namespace

void AttributeMapper::Insert(Entity* entity) {
  const Attribute& attribute = AsAttribute(entity);
  const Poco::Nullable<std::string> data = ToNullableString(BuildSettingsJson(attribute));
  // The binds follow the placeholders from left to right; a new column needs its place in the
  // column list, in VALUES and among the binds alike.
  GetSession() << "INSERT INTO " + DatabaseConstants::AttributeTable + "(" + kColumns + ")" +
                      " VALUES(:id, :origin, :type, :visible, :editable, :title, :category, "
                      ":data)",
      bind(UuidToStdString(attribute.GetId())), bind(static_cast<uint32_t>(attribute.GetOrigin())),
      bind(static_cast<uint32_t>(attribute.GetType())), bind(attribute.IsVisible()),
      bind(attribute.IsEditable()), bind(AsStdString(attribute.GetTitle())),
      bind(AsStdString(attribute.GetCategory())), bind(data), now;
}

void AttributeMapper::Update(Entity* entity) {
  const Attribute& attribute = AsAttribute(entity);
  const Poco::Nullable<std::string> data = ToNullableString(BuildSettingsJson(attribute));
  // The id is bound last because its placeholder stands last, in the WHERE clause.
  GetSession() << FormatSql(
      "UPDATE {attribute} SET title=:title, category=:category, data=:data "
      "WHERE id=:id"),
      bind(AsStdString(attribute.GetTitle())), bind(AsStdString(attribute.GetCategory())),
      bind(data), bind(UuidToStdString(attribute.GetId())), now;
}

void AttributeMapper::Delete(Entity* entity) {
  const Attribute& attribute = AsAttribute(entity);
  GetSession() << "DELETE FROM " + DatabaseConstants::AttributeTable + " WHERE id = :id",
      bind(UuidToStdString(attribute.GetId())), now;
}

Entity* AttributeMapper::Load(const Uuid& id) {
  Poco::Data::Statement statement(GetSession());
  // The statement is only prepared here, as there is no "now"; it runs in the helper. bind keeps a
  // copy of the id text, so the temporary may be gone by then.
  statement << FormatSql("SELECT %s FROM {attribute} WHERE id=:id", kColumns),
      bind(UuidToStdString(id));
  return MapperFindEntityByStatement(std::move(statement));
}

Entity* AttributeMapper::CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) {
  const auto origin = static_cast<Origin>(rows.value("origin").convert<int32_t>());
  const auto type = static_cast<AttributeType>(rows.value("type").convert<int32_t>());
  const auto visible = static_cast<AttributeVisibility>(rows.value("visible").convert<int32_t>());
  const auto editable = static_cast<AttributeEditable>(rows.value("editable").convert<int32_t>());
  const StringImpl title(rows.value("title").convert<std::string>());
  const StringImpl category(rows.value("category").convert<std::string>());
  const std::string data = MapperReadColumnText(rows, "data");
  // A builder rather than a single object, because the attribute may be needed twice: settings
  // that fail halfway can leave some of their values behind, and a second, fresh attribute has
  // none of them.
  auto build = [&] {
    return DestroyingPtr<Attribute>(
        RecreateAttribute(id, origin, type, visible, editable, title, category));
  };

  DestroyingPtr<Attribute> attribute = build();
  try {
    // For JSON that parses but has a member of the wrong kind, members read earlier may already be
    // applied. Both handlers therefore replace the attribute instead of keeping it. Exceptions of
    // other types pass on to the caller.
    ApplySettingsJson(*attribute, data);
  } catch (const nlohmann::json::exception& e) {
    LogUnreadableSettings(id, data, e.what());
    attribute = build();
  } catch (const Poco::Exception& e) {
    LogUnreadableSettings(id, data, e.displayText());
    attribute = build();
  }
  // Only now, so that the stored settings just applied do not count as changes.
  if (auto* setter = dynamic_cast<PropertyChangedEventListenerSetter*>(attribute.get())) {
    // Without a repository the cast gives null, and the attribute is left with no listener.
    setter->SetPropertyChangedEventListener(
        dynamic_cast<PropertyChangedEventListener*>(repository_));
  }
  return attribute.release();
}

// The condition becomes part of the SQL text, so it may hold only fixed text or formatted numbers;
// user text needs a bound statement as in FindByCategory. It stands last, which lets callers
// append an ORDER BY.
AttributeList* AttributeMapper::SelectAttributes(const std::string& condition) {
  return MapperLoadList<Attribute>(
      FormatSql("SELECT %s FROM {attribute} WHERE %s", kColumns, condition));
}

AttributeList* AttributeMapper::FindAll() {
  if (AttributeList* again = ListedAgain()) return again;
  // The condition "1" is true for every row.
  AttributeList* all = SelectAttributes("1");
  const std::optional<uint64_t> count = attributeRows_->CountInTransaction();
  // With no count there is nothing to compare a later call with, so the listing is returned but
  // not remembered.
  hasListed_ = count.has_value();
  if (!hasListed_) return all;
  listedCount_ = *count;
  listed_.clear();
  listed_.reserve(static_cast<size_t>(all->GetCount()));
  allLoaded_ = true;
  for (int32_t i = 0; i < all->GetCount(); ++i) {
    Attribute* attribute = all->Get(i);
    const PocoUuid id(attribute->GetId());
    const Entity* loaded = GetUnitOfWork().FindLoaded(id, EntityType::Attribute);
    // A single attribute that is not loaded rules out reuse: the short way in ListedAgain requires
    // allLoaded_, and its loop gives up on a null entity.
    allLoaded_ = allLoaded_ && loaded != nullptr;
    listed_.push_back(Listed{id, loaded, attribute});
  }
  // Taken after the lookups above, as the mark against which ListedAgain tells whether anything
  // was unloaded since.
  listedUnloads_ = UnloadCount();
  return all;
}

std::optional<uint64_t> AttributeMapper::UnloadCount() const {
  // Another unit of work counts nothing: its attributes are looked up one by one instead.
  const auto* work = dynamic_cast<const UnitOfWorkImpl*>(&GetUnitOfWork());
  if (work == nullptr) return std::nullopt;
  return work->GetUnloadCount(EntityType::Attribute);
}

AttributeList* AttributeMapper::ListedAgain() {
  // An empty count differs from any number, so a missing count drops the listing just as a changed
  // one does. Listed at 7 and now at 8, for example, the result is null and FindAll reads the rows
  // again.
  if (!hasListed_ || attributeRows_->CountInTransaction() != listedCount_) {
    hasListed_ = false;
    return nullptr;
  }
  auto list = std::make_unique<AttributeList>();
  // Asked for every note made: without any pending attribute change, none is asked for one.
  const bool anyPending = GetUnitOfWork().HasChanges(EntityType::Attribute);
  list->Reserve(static_cast<uint32_t>(listed_.size()));
  // Nothing unloaded and nothing pending: each one is still loaded as it was listed.
  if (!anyPending && allLoaded_ && listedUnloads_ && UnloadCount() == listedUnloads_) {
    // Two empty counts would compare equal; testing listedUnloads_ first keeps a unit of work that
    // does not count out of this short way and sends it to the loop below.
    for (const Listed& listed : listed_) list->Add(listed.attribute);
    return list.release();
  }
  for (const Listed& listed : listed_) {
    // A row would stand for neither; reading them all again tells what it does.
    if (anyPending && GetUnitOfWork().HasPendingChange(listed.id, EntityType::Attribute)) {
      return nullptr;
    }
    const Entity* loaded = GetUnitOfWork().FindLoaded(listed.id, EntityType::Attribute);
    // The remembered attribute is handed out only if its id still leads to the same entity. One
    // that is gone, or loaded anew as another object, ends the attempt, and the partly filled list
    // is discarded.
    if (loaded == nullptr || loaded != listed.entity) return nullptr;
    list->Add(listed.attribute);
  }
  return list.release();
}

AttributeList* AttributeMapper::FindByOrigin(int32_t origin) {
  return SelectAttributes(FormatSql("origin = %u", static_cast<unsigned>(origin)));
}

// No collation is named here, so unlike titles the category is compared by the column's own rule.
AttributeList* AttributeMapper::FindByCategory(const String& category) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql("SELECT %s FROM {attribute} WHERE category = :category", kColumns),
      bind(AsStdString(category));
  return MapperLoadList<Attribute>(*MapperSelectRecordSet(std::move(statement)));
}

AttributeList* AttributeMapper::FindVisible() { return SelectAttributes("visible = 1"); }

// The sort order rides along behind the condition, which SelectAttributes puts at the end of its
// statement.
AttributeList* AttributeMapper::FindVisibleByCategoryAndTitle() {
  return SelectAttributes("visible = 1 ORDER BY category ASC, title ASC");
}

AttributeList* AttributeMapper::FindVisibleByTitle() {
  return SelectAttributes("visible = 1 ORDER BY title ASC");
}

// Hidden attributes count too, as the query has no visible condition. An empty table gives an
// empty list, not null.
VectorList<String*, DestroyReleasePolicy>* AttributeMapper::GetCategories() {
  std::vector<std::string> categories;
  GetSession() << FormatSql("SELECT DISTINCT category FROM {attribute} ORDER BY category ASC"),
      into(categories), now;
  auto list = std::make_unique<VectorList<String*, DestroyReleasePolicy>>();
  for (const std::string& category : categories) list->Add(new StringImpl(category));
  return list.release();
}

Attribute* AttributeMapper::FindByTitle(const String& title) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql("SELECT %s FROM {attribute} WHERE title COLLATE %s = :title;", kColumns,
                         std::string(kCaseInsensitiveCollation)),
      bind(AsStdString(title));
  return dynamic_cast<Attribute*>(MapperFindEntityByStatement(std::move(statement)));
}

Attribute* AttributeMapper::FindByTypeAndTitle(int32_t type, const String& title) {
  Poco::Data::Statement statement(GetSession());
  statement << FormatSql(
      "SELECT %s FROM {attribute} WHERE type = %d AND title COLLATE %s = "
      ":title;",
      kColumns, static_cast<int>(type), std::string(kCaseInsensitiveCollation)),
      bind(AsStdString(title));
  return dynamic_cast<Attribute*>(MapperFindEntityByStatement(std::move(statement)));
}

// Asks whether no row has the title, not whether just one has. If "Author" is stored, the count
// for "author" is 1 and the answer is false, even when the asker is that very attribute.
bool AttributeMapper::IsTitleUnique(const String& title) {
  int32_t count = 0;
  GetSession() << FormatSql("SELECT COUNT(*) FROM {attribute} WHERE title COLLATE %s = :title",
                            std::string(kCaseInsensitiveCollation)),
      bind(AsStdString(title)), into(count), now;
  return count == 0;
}

int32_t AttributeMapper::CountByOrigin(int32_t origin) {
  int32_t count = 0;
  GetSession() << FormatSql("SELECT COUNT(*) FROM {attribute} WHERE origin=%u",
                            static_cast<unsigned>(origin)),
      into(count), now;
  return count;
}

void AttributeMapper::ChangeAttributeId(const Uuid& oldId, const Uuid& newId) {
  const std::string oldText = UuidToStdString(oldId);
  const std::string newText = UuidToStdString(newId);
  GetSession() << FormatSql("UPDATE {attribute} SET id=:id WHERE id=:oldId"), bind(newText),
      bind(oldText), now;
  // No foreign key reaches the notes' "Primary Attribute" values, which name it by id text.
  GetSession() << FormatSql(
      "UPDATE {attribute_value} SET text_value=:text_value WHERE "
      "text_value=:oldId AND attribute_id=:attributeId"),
      bind(newText), bind(oldText),
      bind(UuidToStdString(GetSystemAttributeId(SystemAttribute::PrimaryAttribute))), now;
}

}  // namespace KestrinCore
