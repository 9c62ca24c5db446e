// The data mapper of sections: every statement on table section. Positions order the sections
// of one group; the mapper keeps them unique within a group when it places a section, and they
// need not be contiguous. Titles compare under the notebook's case-insensitive collation.
#pragma once

#include <cstdint>

#include "sections/deferred_template_references.h"
#include "storage/abstract_mapper.h"
#include "storage/prepared_statement.h"

namespace Poco::Data {
class RecordSet;
}

namespace KestrinCore {

// The row's "color_code" of a notebook or section: a value outside 0 to 16, a negative one
// too, reads as 16 (no colour), and that is logged with the owner's kind and id.
uint32_t ReadColorCodeColumn(Poco::Data::RecordSet& rows, const char* owner, const Uuid& id);

class Section;
class SectionNotesEraser;
class String;
class User;

class SectionMapper : public AbstractMapper {
 public:
  // The listener (the section repository) hears every section the mapper builds; not owned.
  SectionMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork,
                PropertyChangedEventListener* listener);

  EntityType GetEntityType() const override { return EntityType::Section; }
  // A pending position is made free first and then written; without one the row gets 0.
  void Insert(Entity* entity) override;
  // Without a pending position the stored one stays; origin and created are never rewritten.
  void Update(Entity* entity) override;
  // The section's notes, then its row; perspectives and formatting rules follow the row.
  void Delete(Entity* entity) override;
  void AfterWrite() override;
  Entity* Load(const Uuid& id) override;
  // A colour outside 0 to 16 reads as 16; options that do not parse read as the defaults.
  Entity* CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) override;

  void ChangeId(const Uuid& oldId, const Uuid& newId);
  uint32_t CountSectionsOfGroup(const Uuid& sectionGroupId);
  // New lists ordered by position that borrow their sections.
  VectorList<Section*, NoReleasePolicy>* SelectAll();
  VectorList<Section*, NoReleasePolicy>* SelectSectionsOfGroup(const Uuid& sectionGroupId);
  // The first section of any group with the title, compared case-insensitively; null for none.
  Section* SelectByTitle(const String& title);
  // Moves the group's sections at position and above up by one when position is taken.
  void MakeRoomAtPosition(const Uuid& sectionGroupId, uint32_t position);
  // 0 for an empty group.
  uint32_t SelectMaxPosition(const Uuid& sectionGroupId);
  // The section's zero-based index in its group.
  uint32_t CountSectionsBefore(const Section& section);
  // 0 for a section without a row.
  uint32_t SelectPosition(const Section& section);
  bool IsPositionFree(const Uuid& sectionGroupId, uint32_t position);
  bool IsTitleFree(const String& title, const Uuid& sectionGroupId);
  // Any lock row of another user on a note of the section, whatever its time.
  bool HasNotesLockedByOtherUsers(const Uuid& sectionId, const User& user);
  // Positions 1, 2, ... in the order of the titles without trailing spaces, case-insensitive;
  // equal titles keep their order.
  void SortByTitle(const Uuid& sectionGroupId);

 private:
  PropertyChangedEventListener* listener_;
  // Looked up on the first delete; null while the library holds no note mapper.
  SectionNotesEraser* notes_ = nullptr;
  bool notesLookedUp_ = false;
  DeferredTemplateReferences templates_;
  PreparedStatements statements_;
};

}  // namespace KestrinCore
