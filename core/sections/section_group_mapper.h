// The data mapper of section groups: every statement on table section_group. Titles compare
// under the case-insensitive collation of the notebook connection.
#pragma once

#include <cstdint>

#include "sections/deferred_template_references.h"
#include "storage/abstract_mapper.h"

namespace KestrinCore {

class SectionGroup;
class String;

class SectionGroupMapper : public AbstractMapper {
 public:
  // The listener (the section-group repository) hears every group the mapper builds; not owned.
  SectionGroupMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork,
                     PropertyChangedEventListener* listener);

  EntityType GetEntityType() const override { return EntityType::SectionGroup; }
  void Insert(Entity* entity) override;
  // Never rewrites notebook_id or origin.
  void Update(Entity* entity) override;
  void Delete(Entity* entity) override;
  void AfterWrite() override;
  Entity* Load(const Uuid& id) override;
  Entity* CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) override;

  void ChangeId(const Uuid& oldId, const Uuid& newId);
  int32_t CountChildren(const Uuid& parentId);
  // Ordered by title; the list borrows its groups.
  VectorList<SectionGroup*, NoReleasePolicy>* SelectChildren(const Uuid& parentId);
  bool IsTitleFree(const String& title, const Uuid& parentId);

 private:
  PropertyChangedEventListener* listener_;
  DeferredTemplateReferences templates_;
};

}  // namespace KestrinCore
