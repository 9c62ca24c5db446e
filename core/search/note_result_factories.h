// The result objects of note lists and searches, for the note repository and the note service:
// offered by the search subsystem through the registry, so that the notes below it need not
// know the search language or the full-text index. Every object returned is new and the caller
// destroys it; the texts are the caller's search texts as typed.
#pragma once

#include <cstdint>
#include <string>

#include "api/collections.h"
#include "api/nullable.h"

namespace KestrinCore {

class FilterSession;
class FilteredItem;
class HeadingItem;
class OrderSpec;
class Perspective;
class SearchItem;
class Uuid;

class NoteResultFactories {
 public:
  virtual ~NoteResultFactories() = default;
  // The hits of the search within the section, kept in a temporary table named after the
  // suffix (letters, digits and "_" only, else InvalidArgumentException). Column kind 1 to 7
  // gives field-less terms a default column; without keepTerms plain words also match as
  // prefixes.
  virtual FilterSession* CreateFilterSession(const std::string& query, int32_t columnKind,
                                             bool keepTerms, const Uuid& sectionId,
                                             const std::string& suffix) = 0;
  // Every section for the null section id. The perspective and the ordering are read at
  // creation only.
  virtual Enumerator<const FilteredItem*>* CreateFilteredItemEnumerator(
      const Uuid& sectionId, const Perspective& perspective, const OrderSpec* order) = 0;
  virtual Enumerator<const HeadingItem*>* CreateHeadingItemEnumerator(const Uuid& sectionId) = 0;
  // The null scope searches every section outside the deleted items. A text that does not
  // parse finds nothing. Without excerpts every item's excerpt is empty, without withUpdated
  // every Updated 0. A note id other than the null id keeps that note's hit alone.
  virtual Enumerator<const SearchItem*>* CreateSearchItemEnumerator(
      const std::string& query, const Uuid& scope, const Nullable<int32_t>& limit,
      bool withExcerpts, bool withUpdated, const Uuid& noteId) = 0;
};

}  // namespace KestrinCore
