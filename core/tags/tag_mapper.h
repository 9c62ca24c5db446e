// The data mapper of tags: every statement on the tag table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "api/tag_repository.h"
#include "base/release_policy.h"
#include "base/vector_list.h"
#include "storage/abstract_mapper.h"
#include "storage/prepared_statement.h"

namespace KestrinCore {

class Tag;

using TagList = VectorList<Tag*, NoReleasePolicy>;
using TagCountList = VectorList<EntityValuePair<Tag*, uint32_t>, NoReleasePolicy>;

// One note value that holds a tag: the note and the attribute, as stored id texts.
struct TagValueRow {
  std::string noteId;
  std::string attributeId;
};

class TagMapper : public AbstractMapper {
 public:
  static constexpr const char* kColumns = "id, parent_id, name, color_code";
  // No parent chain of a sound file is this deep; walks on a damaged one with a cycle stop here.
  static constexpr int kMaxDepth = 1000;

  // The repository (not owned) listens to every tag the mapper loads.
  TagMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork,
            PropertyChangedEventListener* repository)
      : AbstractMapper(session, unitOfWork), repository_(repository), statements_(session) {}

  EntityType GetEntityType() const override { return EntityType::Tag; }
  void Insert(Entity* entity) override;
  void Update(Entity* entity) override;
  void Delete(Entity* entity) override;
  Entity* Load(const Uuid& id) override;
  Entity* CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) override;

  void ChangeId(const Uuid& oldId, const Uuid& newId);
  uint32_t GetCount();
  uint32_t GetChildCount(const Uuid& parentId);
  // By normalized name.
  TagList* GetAll();
  // Every tag of the name in any case, under any parent.
  TagList* FindAllByName(const std::string& name);
  Tag* FindByName(const std::string& name);
  TagList* GetChildren(const Uuid& parentId);
  // Order 1: most notes first, then by name; otherwise by name. Notes among the deleted items
  // and the templates are not counted.
  TagCountList* GetAllWithNoteCounts(int32_t order);
  // True when the candidate is a proper ancestor of the tag.
  bool IsAncestor(const Uuid& tagId, const Uuid& candidateId);
  // The note values of every attribute that hold the tag.
  std::vector<TagValueRow> FindValuesWithTag(const Uuid& tagId);

 private:
  PropertyChangedEventListener* repository_;
  PreparedStatements statements_;
};

}  // namespace KestrinCore
