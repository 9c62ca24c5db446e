// Which headings (nodes of a view's outline tree) the user expanded, and which note the view is
// hoisted to, for one section in one main window. Entries are keyed by the note id's canonical
// text; the workspace saves the expanded ones.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "api/uuid.h"
#include "interop/core_conversions.h"

namespace Kestrin {

class HeadingSession {
 public:
  explicit HeadingSession(bool expanded = false) : expanded_(expanded) {}
  bool IsExpanded() const { return expanded_; }
  void SetExpanded(bool expanded) { expanded_ = expanded; }

 private:
  bool expanded_;
};

using HeadingSessionMap = std::unordered_map<std::string, HeadingSession>;

// Walks the entries of a map in the map's own order, which means nothing. The map must not
// change during the walk.
class HeadingSessionEnumerator {
 public:
  explicit HeadingSessionEnumerator(const HeadingSessionMap& map)
      : position_(map.begin()), end_(map.end()) {}
  // The first call moves to the first entry, later ones to the next; false past the last.
  bool MoveNext();
  // Only after MoveNext answered true.
  const HeadingSessionMap::value_type& Current() const { return *position_; }

 private:
  HeadingSessionMap::const_iterator position_;
  HeadingSessionMap::const_iterator end_;
  bool started_ = false;
};

class OutlineSession : public HeadingSessionMap {
 public:
  OutlineSession();
  // A copy has every entry but is never hoisted.
  OutlineSession(const OutlineSession& other);
  // Takes the entries and the hoisted note.
  OutlineSession& operator=(const OutlineSession& other);
  ~OutlineSession();

  // The note's entry; a note without one gets a collapsed entry first.
  HeadingSession& GetHeading(const KestrinCore::Uuid& noteId);
  // False, and the entry kept as it is, when the note has one.
  bool AddHeading(const KestrinCore::Uuid& noteId, const HeadingSession& heading);
  int GetHeadingCount() const { return static_cast<int>(size()); }
  std::unique_ptr<HeadingSessionEnumerator> GetEnumerator() const;

  bool HasNoteId() const;
  // The hoisted note; the null id while the view is not hoisted.
  const KestrinCore::Uuid& GetNoteId() const { return *hoistedNoteId_; }
  void SetNoteId(const KestrinCore::Uuid& noteId);

 private:
  CoreUuidPtr hoistedNoteId_;
};

// An outline session read back from the workspace, with its notebook and section.
struct OutlineSessionInfo {
  CoreUuidPtr notebookId;
  CoreUuidPtr sectionId;
  std::unique_ptr<OutlineSession> session;
};

// The workspace record of one open view: "notebookId", "sectionId" and "expandedHeadings", the
// keys of the expanded entries. Collapsed entries and the hoisted note are not saved.
nlohmann::json OutlineSessionToJson(const KestrinCore::Uuid& notebookId,
                                    const KestrinCore::Uuid& sectionId,
                                    const OutlineSession& session);
// The records of a window's "outlineSessions" array in order. An element without "sectionId"
// or without an "expandedHeadings" array is skipped; a heading text that is no id is dropped.
std::vector<OutlineSessionInfo> OutlineSessionsFromJson(const nlohmann::json& records);

}  // namespace Kestrin
