#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/repository.h"

namespace KestrinCore {

class ChildItem;
class CriteriaList;
class FilteredItem;
class HeadingItem;
class Note;
class OrderSpec;
class Perspective;
class SearchItem;
class String;
class TreeItem;
class Uuid;

// Every query but the two searches first writes the pending note changes. Enumerators and lists
// are new objects that the caller destroys; the notes in them stay the unit of work's.
class NoteRepository : public Repository {
 public:
  virtual void Add(Note* note) = 0;
  virtual void Remove(Note* note) = 0;
  // Null for the null id and for an id that no note has.
  virtual Note* Find(const Uuid& id) = 0;
  virtual DestroyableList<Note*>* GetNotesReferencingResource(const Uuid& resourceId) = 0;
  virtual DestroyableList<Note*>* GetTemplateNotes() = 0;
  virtual Note* GetFirstTopLevelNote(const Uuid& sectionId) = 0;
  virtual uint32_t CountTopLevelNotes() = 0;
  virtual int32_t GetMaxTreeDepth() = 0;
  virtual bool HasNestedNotes(const Uuid& sectionId) = 0;
  virtual bool ExistNotesMatching(const CriteriaList& criteria) = 0;
  virtual uint32_t CountNotesInSection(const Uuid& sectionId) = 0;
  virtual uint32_t CountNotesMatching(const CriteriaList& criteria) = 0;
  virtual uint32_t CountNotesMatchingInSection(const CriteriaList& criteria,
                                               const Uuid& sectionId) = 0;
  virtual Enumerator<Note*>* GetAllNotes() = 0;
  virtual Enumerator<Note*>* GetNotesWithContent() = 0;
  virtual Enumerator<Note*>* GetNotesWithoutTemplateName() = 0;
  virtual Enumerator<Note*>* GetNotesOfCloneGroup(const Uuid& cloneGroupId) = 0;
  virtual Enumerator<Note*>* GetNotesMatching(const CriteriaList& criteria) = 0;
  virtual Enumerator<Note*>* GetNotesWithTag(const String& tag) = 0;
  virtual Enumerator<Note*>* GetNotesWithAnyTag(const Collection<String*>& tags) = 0;
  // In pre-order; the whole section for the null root note id.
  virtual Enumerator<const TreeItem*>* GetTreeItems(const Uuid& sectionId,
                                                    const Uuid& rootNoteId) = 0;
  // The section's notes directly under the parent (the top-level ones for the null id) in the
  // order GetTreeItems gives siblings, each with whether it has children; read through the
  // parent index, so the cost follows the children, not the section, and the top level through
  // the section index where that one holds fewer rows.
  virtual Enumerator<const ChildItem*>* GetChildItems(const Uuid& sectionId,
                                                      const Uuid& parentId) = 0;
  virtual Enumerator<const FilteredItem*>* GetFilteredItems(const Uuid& sectionId,
                                                            const Perspective& perspective) = 0;
  virtual Enumerator<const FilteredItem*>* GetFilteredItems(const Uuid& sectionId,
                                                            const Perspective& perspective,
                                                            const OrderSpec& order) = 0;
  virtual Enumerator<const HeadingItem*>* GetHeadingItems(const Uuid& sectionId) = 0;
  // The null section id searches every section outside the deleted items. Without withUpdated
  // every Updated is 0, which spares callers that neither show nor sort by it a lookup per hit.
  // A negative limit returns every hit.
  virtual Enumerator<const SearchItem*>* SearchItems(const String& query,
                                                     const Uuid& sectionId) = 0;
  virtual Enumerator<const SearchItem*>* SearchItems(const String& query, const Uuid& sectionId,
                                                     int32_t limit, bool withUpdated) = 0;
  // The same hits with every excerpt empty, for callers that show none: an excerpt costs more
  // than the rest of its hit.
  virtual Enumerator<const SearchItem*>* SearchItemsWithoutExcerpts(const String& query,
                                                                    const Uuid& sectionId,
                                                                    int32_t limit,
                                                                    bool withUpdated) = 0;
  // The excerpt SearchItems gives this note, for callers that make an excerpt only once it is
  // shown; empty when the note is no hit.
  virtual String* GetSearchExcerpt(const String& query, const Uuid& sectionId,
                                   const Uuid& noteId) = 0;
  virtual uint32_t CountChildNotes(const Uuid& noteId) = 0;
  // How many items GetTreeItems gives, without its walk: a root's branch through the parent
  // index, the whole section through the section index (where a note whose parent is outside
  // the section, which the walk never reaches, counts too).
  virtual uint32_t CountTreeItems(const Uuid& sectionId, const Uuid& rootNoteId) = 0;
  // 0 for a top-level note, and when the question fails.
  virtual int32_t GetLevelForNote(const Uuid& noteId) = 0;
  virtual uint64_t GetStoredPosition(const Uuid& noteId) = 0;
  virtual String* GetTreePath(const Uuid& noteId) = 0;
  virtual uint64_t GetFirstChildPosition(const Uuid& parentId, const Uuid& sectionId) = 0;
  virtual uint64_t GetLastChildPosition(const Uuid& parentId, const Uuid& sectionId) = 0;
};

}  // namespace KestrinCore
