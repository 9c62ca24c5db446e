// The data mapper of perspectives: the perspective row, its orderings, plot fields and columns
// in their own tables, and its own criteria list through the criteria-list mapper. Positions
// order the perspectives of one section (those of no section form one group of their own);
// they need not be contiguous. An update rewrites every child row and the criteria list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/release_policy.h"
#include "base/vector_list.h"
#include "criteria/criteria_list_mapper.h"
#include "perspectives/perspective_impl.h"
#include "storage/abstract_mapper.h"

namespace KestrinCore {

class Perspective;
class PerspectiveEventListener;
class String;

using PerspectiveList = VectorList<Perspective*, NoReleasePolicy>;

class PerspectiveMapper : public AbstractMapper {
 public:
  static constexpr int32_t kSortSpecType = 0;
  static constexpr int32_t kGroupSpecType = 1;

  // Not owned. The listener (the repository) hears every perspective the mapper builds; null
  // for none.
  PerspectiveMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork,
                    PerspectiveEventListener* listener);

  EntityType GetEntityType() const override { return EntityType::Perspective; }
  // A pending position is made free first; a perspective without one fails on the schema.
  void Insert(Entity* entity) override;
  // Without a pending position the stored one stays; the origin is never rewritten.
  void Update(Entity* entity) override;
  // The child rows and the criteria list go with the row through the schema.
  void Delete(Entity* entity) override;
  Entity* Load(const Uuid& id) override;
  // Options that do not parse read as the defaults.
  Entity* CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) override;

  // New lists that borrow their perspectives; those with pending changes are left out.
  PerspectiveList* FindAll();
  PerspectiveList* FindBySection(const Uuid& sectionId);
  PerspectiveList* FindByOrigin(int32_t origin);
  PerspectiveList* FindTemplatePerspectives();
  int32_t CountBySection(const Uuid& sectionId);
  int32_t CountByOrigin(int32_t origin);
  // Titles compare case-insensitively.
  bool IsTitleUnique(const String& title, const Uuid& sectionId);
  // 0 when the section has no perspective.
  uint32_t GetMaxPosition(const Uuid& sectionId);
  // 0 when no perspective has the id.
  uint32_t GetPosition(const Uuid& perspectiveId);
  // Moves the section's perspectives at position and behind it one place on when it is taken.
  void ShiftPositions(uint32_t position, const Uuid& sectionId);
  // Works on the rows alone; the child rows follow through the schema.
  void ChangeId(const Uuid& oldId, const Uuid& newId);

 private:
  DestroyingPtr<OrderSpec> LoadOrderSpec(const Uuid& perspectiveId, int32_t orderType);
  std::unique_ptr<PlotFieldList> LoadPlotFields(const Uuid& perspectiveId);
  std::unique_ptr<AttributeIdList> LoadVisibleAttributes(const Uuid& perspectiveId);
  void InsertChildRows(const Perspective& perspective);
  void InsertOrderSpec(const std::string& id, const OrderSpec* order, int32_t orderType);

  PerspectiveEventListener* listener_;
  CriteriaListMapper criteriaLists_;
};

}  // namespace KestrinCore
