// The data mapper of attributes: every statement on the attribute table, and the attribute
// data document, the JSON text in the data column that holds an attribute's default value and
// its typed settings. Statement failures pass to the caller as Poco data exceptions.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/vector_list.h"
#include "sql/database_constants.h"
#include "storage/abstract_mapper.h"
#include "storage/table_change_watch.h"

namespace KestrinCore {

class Attribute;
class AttributeRepository;
class String;

using AttributeList = VectorList<Attribute*, NoReleasePolicy>;

class AttributeMapper : public AbstractMapper {
 public:
  // Not owned. The repository listens to every attribute the mapper loads; null for none.
  AttributeMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork,
                  AttributeRepository* repository)
      : AbstractMapper(session, unitOfWork),
        repository_(repository),
        attributeRows_(
            std::make_unique<TableChangeWatch>(session, DatabaseConstants::AttributeTable)) {}

  EntityType GetEntityType() const override { return EntityType::Attribute; }
  void Insert(Entity* entity) override;
  // Writes title, category and data; the other columns never change.
  void Update(Entity* entity) override;
  // The attribute's values, form fields and perspective columns go with it by the cascades.
  void Delete(Entity* entity) override;
  Entity* Load(const Uuid& id) override;
  // A data cell that cannot be read leaves the attribute at its construction settings: one
  // damaged cell must not keep a notebook's attributes from loading. The cell is logged and
  // stays as it is until the attribute changes.
  Entity* CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) override;

  // New lists that borrow their attributes; attributes with pending changes are left out.
  AttributeList* SelectAttributes(const std::string& condition);
  AttributeList* FindAll();
  AttributeList* FindByOrigin(int32_t origin);
  AttributeList* FindByCategory(const String& category);
  AttributeList* FindVisible();
  AttributeList* FindVisibleByCategoryAndTitle();
  AttributeList* FindVisibleByTitle();
  // The distinct categories in ascending order, the empty one included; a new list that owns
  // its texts.
  VectorList<String*, DestroyReleasePolicy>* GetCategories();
  // Titles compare case-insensitively. Titles and categories are bound as parameters, never
  // written into the SQL text.
  Attribute* FindByTitle(const String& title);
  Attribute* FindByTypeAndTitle(int32_t type, const String& title);
  bool IsTitleUnique(const String& title);
  int32_t CountByOrigin(int32_t origin);
  // Works on the rows alone: the attribute row, through the cascades every row that names the
  // attribute, and the "Primary Attribute" values that hold its id as text.
  void ChangeAttributeId(const Uuid& oldId, const Uuid& newId);

  // Compact, keys sorted, UTF-8 as is; "null" when there is nothing to keep.
  static std::string BuildSettingsJson(const Attribute& attribute);
  // Raises nlohmann::json's errors for a text that is no JSON or has members of the wrong kind
  // where the document's reader needs them, and Poco's for a default value it cannot read.
  static void ApplySettingsJson(Attribute& attribute, const std::string& json);

 private:
  // The attributes FindAll listed last, when no attribute row changed since and all of them
  // are loaded and clean; null otherwise. Every new note asks for all of them.
  AttributeList* ListedAgain();
  // The unit of work's count of attributes it unloaded; none from one that does not count.
  std::optional<uint64_t> UnloadCount() const;

  AttributeRepository* repository_;
  std::unique_ptr<TableChangeWatch> attributeRows_;
  // Each listed attribute with the entity it was loaded as: while the same entity stays
  // loaded under the id, it is still that attribute, with no cast to find it again.
  struct Listed {
    PocoUuid id;
    const Entity* entity;
    Attribute* attribute;
  };
  std::vector<Listed> listed_;
  // Every listed attribute was loaded, and the unit of work's count of attributes unloaded then.
  bool allLoaded_ = false;
  std::optional<uint64_t> listedUnloads_;
  uint64_t listedCount_ = 0;
  bool hasListed_ = false;
};

}  // namespace KestrinCore
