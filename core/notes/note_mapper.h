// The data mapper of notes: every statement that reads or writes the note table and the
// attribute values of notes. A note's row holds its id, section, parent and sibling position;
// its values are rows of attribute_value, one per scalar value and one per collection element.
//
// Positions are unsigned 64-bit numbers everywhere, so that many appends under one parent never
// wrap. Statement failures are Poco data exceptions and pass to the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <Poco/Nullable.h>

#include "api/collections.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "base/vector_list.h"
#include "storage/abstract_mapper.h"
#include "storage/prepared_statement.h"
#include "storage/select_statement.h"

namespace KestrinCore {

class Attribute;
class AttributeRepository;
class AttributeValue;
class AttributeValueMap;
class AttributeValueMapImpl;
class CriteriaList;
class EntityManager;
class LargeObject;
class Note;
class NoteFilterQueries;
class NoteImpl;
class TableChangeWatch;
class ResourceRepository;
class TagRepository;
class ChildItem;
class TreeItem;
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

// The value columns every load of value rows selects, in this order.
inline constexpr const char* kLoadedValueColumns =
    "attribute_id, text_value, number_value, note_id_value, resource_id_value, tag_id_value";
// The row at the statement's step whose kLoadedValueColumns begin at column first.
LoadedValueRow ReadLoadedValueRow(const PreparedStatement& records, int first);

class NoteMapper : public AbstractMapper, public SectionNotesEraser {
 public:
  static constexpr const char* kNoteColumns = "id, section_id, parent_id, position";
  static constexpr const char* kValueColumns =
      "attribute_id, note_id, text_value, number_value,     note_id_value, resource_id_value, "
      "tag_id_value";
  // The gap between the positions of siblings placed one after the other.
  static constexpr uint64_t kPositionStep = 1024;
  // The walks up the tree stop after this many steps, so that a parent cycle in a damaged file
  // ends instead of looping; no real tree is nearly as deep.
  static constexpr int kMaxTreeWalkDepth = 10000;
  // Whole seconds since 1970-01-01 UTC; tests pass a clock of their own.
  using EpochClock = std::function<int64_t()>;

  // None is owned. The entity manager gives outlines and the note repository, which becomes the
  // listener of every loaded note; the attribute repository tells the value types of rows.
  NoteMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork, EntityManager* entityManager,
             AttributeRepository* attributes, ResourceRepository* resources, TagRepository* tags);
  ~NoteMapper() override;

  EntityType GetEntityType() const override { return EntityType::Note; }
  void Insert(Entity* entity) override;
  void Update(Entity* entity) override;
  void Delete(Entity* entity) override;
  Entity* Load(const Uuid& id) override;
  Entity* CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) override;
  // What the notes of one bulk load share: the attributes asked for once by row id (null for
  // an unknown one) and the sections by id text; valid for one load only.
  using AttributeLookup = std::unordered_map<std::string, const Attribute*>;
  struct BulkLoadContext {
    AttributeLookup attributes;
    std::unordered_map<std::string, PocoUuid> sections;
  };
  // The rows of one note of a bulk load, already read, in their order.
  struct BulkNoteRows {
    const std::string& noteIdText;
    const std::vector<LoadedValueRow>& rows;
    BulkLoadContext& context;
  };
  // The note's value rows are read unless bulk gives them.
  Entity* CreateNote(const Uuid& id, const Poco::Nullable<std::string>& sectionId,
                     const Poco::Nullable<std::string>& parentId,
                     const BulkNoteRows* bulk = nullptr);

  // Raises Poco::NullValueException, writing nothing, when the note has no wanted position.
  void InsertNoteRow(Note& note);
  // Rewrites the value rows of the attributes changed since the note was last written or read
  // (all of them for a note that never was), except those of attributes the note could not
  // read at load and holds no value of; writes the position only when a wanted one is recorded.
  void UpdateNoteRow(Note& note);
  // Value rows, locks and the children's parent follow through the foreign keys.
  void DeleteNoteRow(Note& note);
  void DeleteNotesOfSection(const Uuid& sectionId) override;
  // Every value row of the note but those that UpdateNoteRow keeps.
  void DeleteValueRows(Note& note);
  // Replaces the rows of the attributes changed since the note's last write, keeping the same
  // rows as DeleteValueRows keeps.
  void RewriteChangedValues(NoteImpl& note);
  // Takes the texts, which a gathered row keeps.
  void InsertValueRow(std::string attributeId, const std::string& noteId,
                      Poco::Nullable<std::string> textValue,
                      const Poco::Nullable<double>& numberValue,
                      Poco::Nullable<std::string> noteIdValue,
                      Poco::Nullable<std::string> resourceIdValue,
                      Poco::Nullable<std::string> tagIdValue);
  // The free position nearest to wanted among the parent's children (the root note stands for
  // the section's top level): before a sibling that holds wanted, else between its neighbours;
  // where they leave no room, the siblings after it are spread (SpreadRoomAt).
  uint64_t ComputeInsertPosition(const Uuid& sectionId, const Note& parent, uint64_t wanted);
  // References to the note follow through the foreign keys.
  void ChangeNoteId(const Uuid& oldId, const Uuid& newId);

  void InsertValues(NoteImpl& note);
  void InsertValue(const std::string& noteId, const Uuid& attributeId, const Value& value);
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
  std::set<std::string> LoadAttributeValues(const Uuid& noteId, AttributeValueMapImpl& values);
  // The same over the note's rows, already read; known keeps the attributes asked for by row
  // id, across the notes of a bulk load.
  std::set<std::string> MakeAttributeValues(const std::string& noteId,
                                            const std::vector<LoadedValueRow>& rows,
                                            AttributeValueMapImpl& values,
                                            AttributeLookup* known = nullptr);
  // Loads those of the notes that are neither loaded nor pending from one walk of the note rows
  // and one of the value rows, made as Load makes them; Find then gives each loaded note.
  // WhenMany does it only when they are many and a good part of the table.
  enum class BulkLoad { WhenMany, Always };
  void LoadNotesInBulk(const std::vector<PocoUuid>& ids, BulkLoad when);
  Note* FindFirstTopLevelNote(const Uuid& sectionId);
  // The id texts of the notes that share the note's clone group, the note included; just the
  // note's own when it has no group.
  std::vector<std::string> GetCloneGroupNoteIds(const Uuid& noteId);
  // A new list of the other members of the note's clone group.
  VectorList<Uuid*, DestroyReleasePolicy>* GetClones(const Uuid& noteId);
  std::vector<std::string> GetNotesWithUnsharedCloneGroup();
  // The id texts of the notes of the section that are in a clone group.
  std::vector<std::string> GetCloneNoteIdsInSection(const Uuid& sectionId);
  // A new user, or null when no user holds the note.
  User* GetNoteUser(const Uuid& noteId);
  // A new set; the caller destroys its ids and the set.
  SetCollection<Uuid*, NoReleasePolicy>* GetNotesOfOtherUsers(const User& user);
  uint32_t CountTopLevelNotes();

  // The null parent id means the section's top level; 0 when there are no children.
  uint64_t GetMinChildPosition(const Uuid& parentId, const Uuid& sectionId);
  uint64_t GetMaxChildPosition(const Uuid& parentId, const Uuid& sectionId);
  // The siblings' positions around position, read in one pass over the group: the last one
  // before it, the first one at or after it, and the group's last (0 when it has none).
  struct Neighbours {
    std::optional<uint64_t> before;
    std::optional<uint64_t> atOrAfter;
    uint64_t last = 0;
  };
  Neighbours GetNeighbours(const Uuid& sectionId, const Note& parent, uint64_t position);
  // Whether a section's top level is read faster by the section's index than by the parent
  // index: the one that holds fewer rows, as two counts over the indexes alone tell.
  bool ReadsTopLevelBySection(const Uuid& sectionId);
  std::optional<uint64_t> GetPositionAtOrAfter(const Uuid& sectionId, const Note& parent,
                                               uint64_t position);
  std::optional<uint64_t> GetPositionBefore(const Uuid& sectionId, const Note& parent,
                                            uint64_t position);
  // 0 when the note has no row.
  uint64_t GetStoredPosition(const Uuid& noteId);

  // Spreads the siblings at and after position, none of which lies at or below low, so that
  // a free place opens above low and below them all; returns that place. Moves only the first
  // few siblings unless those are crowded too.
  uint64_t SpreadRoomAt(const Uuid& sectionId, const Note& parent, uint64_t low, uint64_t position);
  // Renumbers the children 1, 2, ... in the order of their titles (case-insensitive, trailing
  // blanks cut; untitled first; equal titles keep their order).
  void SortChildrenByTitle(const Uuid& sectionId, const Uuid& parentId);

  // The number of ancestors: 0 at the top level and for an id without row.
  int32_t GetLevelForNote(const Uuid& noteId);
  // The ancestors' titles from the top-level one down to the parent, joined by the separator;
  // empty for a top-level note and when an ancestor has no title row.
  std::string GetAncestorTitlePath(const Uuid& noteId, const std::string& separator);
  // The greatest depth of any note of the notebook.
  uint32_t GetMaxDepth();
  // One 10-character piece per level, each the position left-padded with dots; empty when the
  // id has no row.
  std::string GetTreePath(const Uuid& noteId);
  // A new enumerator over the section's notes in tree order, or over the branch under the root
  // note when its id is not null; the caller destroys it.
  Enumerator<const TreeItem*>* GetTreeItems(const Uuid& sectionId, const Uuid& branchRootId);
  // A new enumerator over the section's children of the parent (the top-level notes for the
  // null id) with their has-children flags; the caller destroys it.
  Enumerator<const ChildItem*>* GetChildItems(const Uuid& sectionId, const Uuid& parentId);
  // The 1-based place of the note in the depth-first order of the section; 0 when it is not
  // in the section's tree.
  uint32_t GetNoteTreePosition(const Uuid& noteId, const Uuid& sectionId);

  bool HasOnlyTopLevelNotes(const Uuid& sectionId);
  bool HasChildNotes(const Uuid& noteId);
  uint32_t CountChildNotes(const Uuid& noteId);
  uint32_t CountTreeItems(const Uuid& sectionId, const Uuid& rootNoteId);
  // A new object with the bytes of the resource that the note's value of the attribute refers
  // to; zero bytes when there is none. The caller destroys it.
  LargeObject* GetNoteResourceData(const Uuid& noteId, const Uuid& attributeId);
  // No note of the section is left in a clone group; notes elsewhere keep theirs.
  void RemoveCloneGroupValuesInSection(const Uuid& sectionId);

  int32_t CountNotesOfSection(const Uuid& sectionId);
  // Raise InvalidOperationException while no criteria subsystem offers its queries.
  int32_t CountNotesMatchingCriteria(const CriteriaList& criteria);
  // Over all sections for the null section id.
  int32_t CountSectionNotesMatchingCriteria(const CriteriaList& criteria, const Uuid& sectionId);
  // True when any note matches; raises as the counts do.
  bool ExistNotesMatchingCriteria(const CriteriaList& criteria);
  // New lists that the caller destroys; the notes stay the unit of work's. A note is listed
  // once per value row that refers to the resource.
  VectorList<Note*, NoReleasePolicy>* GetNotesWithResource(const Uuid& resourceId);
  // The notes matching the criteria, in no defined order; raises InvalidOperationException
  // while no criteria subsystem offers its queries.
  VectorList<Note*, NoReleasePolicy>* GetNotesMatchingCriteria(const CriteriaList& criteria);
  // The notes of the templates section by title, untitled first.
  VectorList<Note*, NoReleasePolicy>* GetTemplateNotes();

  // Locks are rows of user_note that end at locked_until; a lock whose end is the current
  // second still holds. Taking and releasing act on the note's whole clone set.
  bool HasNotesLockedByOtherUsers(const User& user);
  // False while a lock of another user on the note holds.
  bool IsNoteEditableByUser(const Uuid& noteId, const User& user);
  // Takes the lock where the note has none (lapsed locks of others are cleared first) and
  // renews the user's own lock when it ends before skipThreshold, or at once when another
  // process wrote it. Each row names the process that holds it. Reports nothing: whether the
  // lock is held is learnt from IsNoteEditableByUser.
  void LockNoteByUserUntil(const Uuid& noteId, const User& user, int64_t lockedUntil,
                           int64_t skipThreshold);
  // Releases the user's locks of the clone set and any lapsed lock on it.
  void UnlockNoteByUser(const Uuid& noteId, const User& user);
  void UnlockNotesOfUser(const User& user);
  void RemoveExpiredNoteLocks();
  // Releases the live locks held by processes of this computer that have ended (a program
  // killed while it edited); rows that name no process stay until they lapse. Returns how many.
  int32_t ReleaseLocksOfEndedPrograms();

  // The queries by criteria come from the registry slot, read when a count runs: the criteria
  // subsystem registers after the notes.
  void SetFilterQueries(const std::unique_ptr<NoteFilterQueries>* slot) { filterQueries_ = slot; }
  void SetClock(EpochClock clock) { clock_ = std::move(clock); }
  // Now by the mapper's clock, in whole seconds since 1970-01-01 UTC.
  int64_t NowSeconds() const;

 private:
  int32_t CountFromScript(const SqlScript& script);
  const NoteFilterQueries& FilterQueries() const;

  // The key of a sibling group in the cache of last positions.
  struct SiblingGroup {
    // The parent, or for the top level its section.
    Poco::UUID id;
    bool topLevel;
    bool operator==(const SiblingGroup&) const = default;
  };
  struct SiblingGroupHash {
    size_t operator()(const SiblingGroup& group) const {
      return PocoUuidHash()(group.id) ^ static_cast<size_t>(group.topLevel);
    }
  };
  static SiblingGroup GroupKey(const Uuid& sectionId, const Uuid& parentId);
  // The largest position of a sibling group (0 for none) as last read or written, while
  // nothing else has touched a note row in the same transaction; appending to a group then
  // reads no sibling.
  std::optional<uint64_t> CachedLastPosition(const SiblingGroup& group);
  // Right after a read of the group's largest position, with no statement in between.
  void RememberLastPosition(const SiblingGroup& group, uint64_t position);
  // Right after the mapper's own statement changed one note row: a row placed at position in
  // the group (none for a row that stayed in its group and place) keeps the other groups'
  // positions true.
  void AfterOwnRowChange(const SiblingGroup* group, uint64_t position);
  const Attribute* FindAttribute(const std::string& attributeId) const;

  using ValueRow = LoadedValueRow;
  // While one lives, InsertValueRow gathers the rows in it instead of writing them.
  struct GatheredValueRows {
    explicit GatheredValueRows(NoteMapper& mapper) : slot(mapper.gatheredRows_) { slot = &rows; }
    ~GatheredValueRows() { slot = nullptr; }
    GatheredValueRows(const GatheredValueRows&) = delete;
    GatheredValueRows& operator=(const GatheredValueRows&) = delete;
    std::vector<ValueRow>*& slot;
    std::vector<ValueRow> rows;
  };
  // The rows of one note, in order, a few to a statement.
  void WriteValueRows(const std::string& noteId, const std::vector<ValueRow>& rows);

  EntityManager* entityManager_;
  AttributeRepository* attributes_;
  ResourceRepository* resources_;
  TagRepository* tags_;
  const std::unique_ptr<NoteFilterQueries>* filterQueries_ = nullptr;
  EpochClock clock_;
  PreparedStatements statements_;
  std::unique_ptr<TableChangeWatch> noteRows_;
  std::unordered_map<SiblingGroup, uint64_t, SiblingGroupHash> lastPositions_;
  uint64_t lastPositionsCount_ = 0;
  // While InsertValues runs, InsertValueRow gathers the note's rows here.
  std::vector<ValueRow>* gatheredRows_ = nullptr;
};

}  // namespace KestrinCore
