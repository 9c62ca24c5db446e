// Which groups of a grouped perspective the user expanded in one view, with the attribute the
// groups were made from: a change of that attribute forgets the expansions, which no longer
// apply. Values compare by their UTF-16 code units (case-sensitive). The workspace saves them.
#pragma once

#include <QString>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <vector>

#include "api/uuid.h"
#include "interop/core_conversions.h"

namespace Kestrin {

using PerspectiveGroupValueSet = std::set<QString>;

// Walks the values in set order; the set must not change during the walk.
class PerspectiveGroupValueSetEnumerator {
 public:
  explicit PerspectiveGroupValueSetEnumerator(const PerspectiveGroupValueSet& values)
      : position_(values.begin()), end_(values.end()) {}
  // The first call moves to the first value, later ones to the next; false past the last.
  bool MoveNext();
  // Only after MoveNext answered true.
  const QString& Current() const { return *position_; }

 private:
  PerspectiveGroupValueSet::const_iterator position_;
  PerspectiveGroupValueSet::const_iterator end_;
  bool started_ = false;
};

class PerspectiveGroupSession : public PerspectiveGroupValueSet {
 public:
  PerspectiveGroupSession();
  PerspectiveGroupSession(const PerspectiveGroupSession& other);
  PerspectiveGroupSession& operator=(const PerspectiveGroupSession& other);

  // The null id until the grouping attribute is known.
  const KestrinCore::Uuid& GetGroupAttributeId() const { return *groupAttributeId_; }
  // Another attribute than the held one collapses every group.
  void SetGroupAttribute(const KestrinCore::Uuid& attributeId);

  bool IsExpanded(const QString& value) const { return count(value) != 0; }
  const_iterator FindGroup(const QString& value) const { return find(value); }
  void SetExpanded(const QString& value, bool expanded);
  // The number of values removed, 0 or 1.
  size_t Collapse(const QString& value) { return erase(value); }
  std::unique_ptr<PerspectiveGroupValueSetEnumerator> GetEnumerator() const;

 private:
  CoreUuidPtr groupAttributeId_;
};

// A group session read back from the workspace, with the view's notebook and section and the
// perspective it belongs to.
struct PerspectiveGroupSessionInfo {
  CoreUuidPtr notebookId;
  CoreUuidPtr sectionId;
  CoreUuidPtr perspectiveId;
  std::unique_ptr<PerspectiveGroupSession> session;
};

// The workspace record of one perspective's groups in an open view: "notebookId", "sectionId",
// "perspectiveId", "groupAttributeId" (left out for the null id) and "expandedGroups".
nlohmann::json PerspectiveGroupSessionToJson(const KestrinCore::Uuid& notebookId,
                                             const KestrinCore::Uuid& sectionId,
                                             const KestrinCore::Uuid& perspectiveId,
                                             const PerspectiveGroupSession& session);
// The records of a window's "perspectiveGroupSessions" array in order. An element that lacks
// one of the three ids or an "expandedGroups" array is skipped; a missing or malformed group
// attribute leaves the null one, and values that are no texts are dropped.
std::vector<PerspectiveGroupSessionInfo> PerspectiveGroupSessionsFromJson(
    const nlohmann::json& records);

}  // namespace Kestrin
