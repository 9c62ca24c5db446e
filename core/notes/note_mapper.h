// The data mapper of notes: every statement that reads or writes the note table and the
// attribute values of notes. A note's row holds its id, section, parent and sibling position;
// its values are rows of attribute_value, one per scalar value and one per collection element.
//
// Positions are unsigned 64-bit numbers everywhere, so that many appends under one parent never
// wrap. Statement failures are Poco data exceptions and pass to the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <Poco/Nullable.h>

#include "storage/abstract_mapper.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "base/vector_list.h"

namespace KestrinCore {

class Attribute;
class AttributeRepository;
class AttributeValue;
class AttributeValueMap;
class EntityManager;
class Note;
class ResourceRepository;
class TagRepository;
class User;
class Value;

// One attribute_value row as the loader reads it.
struct LoadedValueRow {
  std::string attributeId;
  Poco::Nullable<std::string> textValue;
  Poco::Nullable<double> numberValue;
  Poco::Nullable<std::string> noteIdValue;
  Poco::Nullable<std::string> resourceIdValue;
  Poco::Nullable<std::string> tagIdValue;
};

class NoteMapper : public AbstractMapper, public SectionNotesEraser {
 public:
  static constexpr const char* kNoteColumns = "id, section_id, parent_id, position";
  static constexpr const char* kValueColumns =
      "attribute_id, note_id, text_value, number_value,     note_id_value, resource_id_value, "
      "tag_id_value";
  // The gap between the positions of siblings placed one after the other.
  static constexpr uint64_t kPositionStep = 1024;

  // None is owned. The entity manager gives outlines and the note repository, which becomes the
  // listener of every loaded note; the attribute repository tells the value types of rows.
  NoteMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork, EntityManager* entityManager,
             AttributeRepository* attributes, ResourceRepository* resources, TagRepository* tags);

  EntityType GetEntityType() const override { return EntityType::Note; }
  void Insert(Entity* entity) override;
  void Update(Entity* entity) override;
  void Delete(Entity* entity) override;
  Entity* Load(const Uuid& id) override;
  Entity* CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) override;

  // Raises Poco::NullValueException, writing nothing, when the note has no wanted position.
  void InsertNoteRow(Note& note);
  // Rewrites the value rows, except those of attributes the note could not read at load and
  // holds no value of; writes the position only when a wanted one is recorded.
  void UpdateNoteRow(Note& note);
  // Value rows, locks and the children's parent follow through the foreign keys.
  void DeleteNoteRow(Note& note);
  void DeleteNotesOfSection(const Uuid& sectionId) override;
  // Every value row of the note but those that UpdateNoteRow keeps.
  void DeleteValueRows(Note& note);
  void InsertValueRow(const std::string& attributeId, const std::string& noteId,
                      const Poco::Nullable<std::string>& textValue,
                      const Poco::Nullable<double>& numberValue,
                      const Poco::Nullable<std::string>& noteIdValue,
                      const Poco::Nullable<std::string>& resourceIdValue,
                      const Poco::Nullable<std::string>& tagIdValue);
  // The free position nearest to wanted among the parent's children (the root note stands for
  // the section's top level): before a sibling that holds wanted, else between its neighbours;
  // crowded siblings are moved or renumbered to make room.
  uint64_t ComputeInsertPosition(const Uuid& sectionId, const Note& parent, uint64_t wanted);
  // References to the note follow through the foreign keys.
  void ChangeNoteId(const Uuid& oldId, const Uuid& newId);

  void InsertValues(Note& note);
  void InsertValue(const std::string& noteId, const AttributeValue& attributeValue);
  void InsertNoteCollectionValue(const std::string& noteId, const std::string& attributeId,
                                 const Value& value);
  void InsertResourceCollectionValue(const std::string& noteId, const std::string& attributeId,
                                     const Value& value);
  void InsertTagCollectionValue(const std::string& noteId, const std::string& attributeId,
                                const Value& value);
  void InsertTextCollectionValue(const std::string& noteId, const std::string& attributeId,
                                 const Value& value);
  // A new scalar value of the attribute's type from the row (a null value when every value
  // column but tag_id_value is NULL), or null for the collection types. Raises
  // Poco::NullValueException when the type's own column is NULL while another is set.
  Value* CreateValueFromRow(const Attribute& attribute, const LoadedValueRow& row);

  // Rows of unknown attributes and rows that make no value are skipped and logged. Gives the
  // id texts of the attributes that had rows but got no value.
  std::set<std::string> LoadAttributeValues(const Uuid& noteId, AttributeValueMap& values);
  Note* FindFirstTopLevelNote(const Uuid& sectionId);
  // The id texts of the notes that share the note's clone group, the note included; just the
  // note's own when it has no group.
  std::vector<std::string> GetCloneGroupNoteIds(const Uuid& noteId);
  // A new list of the other members of the note's clone group.
  VectorList<Uuid*, DestroyReleasePolicy>* GetClones(const Uuid& noteId);
  std::vector<std::string> GetNotesWithUnsharedCloneGroup();
  // A new user, or null when no user holds the note.
  User* GetNoteUser(const Uuid& noteId);
  // A new set; the caller destroys its ids and the set.
  SetCollection<Uuid*, NoReleasePolicy>* GetNotesOfOtherUsers(const User& user);
  uint32_t CountTopLevelNotes();

  // The null parent id means the section's top level; 0 when there are no children.
  uint64_t GetMinChildPosition(const Uuid& parentId, const Uuid& sectionId);
  uint64_t GetMaxChildPosition(const Uuid& parentId, const Uuid& sectionId);
  std::optional<uint64_t> GetPositionAtOrAfter(const Uuid& sectionId, const Note& parent,
                                               uint64_t position);
  std::optional<uint64_t> GetPositionBefore(const Uuid& sectionId, const Note& parent,
                                            uint64_t position);
  // 0 when the note has no row.
  uint64_t GetStoredPosition(const Uuid& noteId);

  // Moves the siblings from position up to the first free place within five, so that position
  // is free; false, changing nothing, when no free place is that near.
  bool MakeRoomAtPosition(const Uuid& sectionId, const Note& parent, uint64_t position);
  // Renumbers the children 1, 2, ... in the order of their titles (case-insensitive, trailing
  // blanks cut; untitled first; equal titles keep their order).
  void SortChildrenByTitle(const Uuid& sectionId, const Uuid& parentId);

 private:
  std::string SiblingFilter(const Uuid& sectionId, const Note& parent) const;
  const Attribute* FindAttribute(const std::string& attributeId) const;

  EntityManager* entityManager_;
  AttributeRepository* attributes_;
  ResourceRepository* resources_;
  TagRepository* tags_;
};

}  // namespace KestrinCore
