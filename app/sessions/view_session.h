// What a user set up in one view of a section beyond the notebook's own data: the perspective
// shown, the focused and the top visible note, the note list's width, the filter-notes bar, the
// tag filter, the last one-off sort and the column whose header menu was opened last. A main
// window keeps one per section in its view-session store; the workspace saves the perspective,
// the two notes and the width.
//
// Every id is the session's own copy: setters store a clone, getters lend the held id.
#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <vector>

#include "api/uuid.h"
#include "interop/core_conversions.h"

namespace Kestrin {

// One key of a sort of the note list; the null attribute id sorts by nothing.
class SortRule {
 public:
  SortRule();
  SortRule(const SortRule& other);
  SortRule& operator=(const SortRule& other);

  const KestrinCore::Uuid& GetAttributeId() const { return *attributeId_; }
  void SetAttributeId(const KestrinCore::Uuid& id);
  // 0 ascending, anything else descending.
  int GetDescending() const { return descending_; }
  void SetDescending(int descending) { descending_ = descending; }

 private:
  CoreUuidPtr attributeId_;
  int descending_ = 0;
};

// Exactly three rules: the main sort key, then two further keys.
class SortOptions {
 public:
  static constexpr size_t kRuleCount = 3;

  SortOptions() : rules_(kRuleCount) {}
  // An index of kRuleCount or more raises std::out_of_range.
  SortRule& GetRule(size_t index) { return rules_.at(index); }
  const SortRule& GetRule(size_t index) const { return rules_.at(index); }

 private:
  std::vector<SortRule> rules_;
};

class ViewSession {
 public:
  static constexpr int kDefaultNoteListWidth = 330;

  // The filter's whole-words flag and scope start at the user's options.
  ViewSession();
  // A copy takes the ids, the width and the filter; the tag filter, the one-off sort and the
  // column id start at their defaults, and an assigned session keeps its own.
  ViewSession(const ViewSession& other);
  ViewSession& operator=(const ViewSession& other);

  const KestrinCore::Uuid& GetActivePerspectiveId() const { return *activePerspectiveId_; }
  void SetActivePerspectiveId(const KestrinCore::Uuid& id);
  const KestrinCore::Uuid& GetActiveNoteId() const { return *activeNoteId_; }
  void SetActiveNoteId(const KestrinCore::Uuid& id);
  const KestrinCore::Uuid& GetTopVisibleNoteId() const { return *topVisibleNoteId_; }
  void SetTopVisibleNoteId(const KestrinCore::Uuid& id);
  // Device-independent pixels.
  int GetNoteListWidth() const { return noteListWidth_; }
  void SetNoteListWidth(int width) { noteListWidth_ = width; }
  const QString& GetFilterText() const { return filterText_; }
  void SetFilterText(const QString& text) { filterText_ = text; }
  bool GetFilterWholeWordsOnly() const { return filterWholeWordsOnly_; }
  void SetFilterWholeWordsOnly(bool wholeWordsOnly) { filterWholeWordsOnly_ = wholeWordsOnly; }
  int GetFilterScope() const { return filterScope_; }
  void SetFilterScope(int scope) { filterScope_ = scope; }
  // The attribute of the column whose header menu was opened last; null for a column without one.
  const KestrinCore::Uuid& GetColumnAttributeId() const { return *columnAttributeId_; }
  void SetColumnAttributeId(const KestrinCore::Uuid& id);

  // The tags the note list is restricted to, changed in place.
  std::set<QString>& GetNoteListTags() { return noteListTags_; }
  const std::set<QString>& GetNoteListTags() const { return noteListTags_; }
  SortOptions& GetSortOptions() { return sortOptions_; }
  const SortOptions& GetSortOptions() const { return sortOptions_; }

 private:
  void CopySavedState(const ViewSession& other);

  CoreUuidPtr activePerspectiveId_;
  CoreUuidPtr activeNoteId_;
  CoreUuidPtr topVisibleNoteId_;
  int noteListWidth_ = kDefaultNoteListWidth;
  QString filterText_;
  bool filterWholeWordsOnly_;
  int filterScope_;
  std::set<QString> noteListTags_;
  SortOptions sortOptions_;
  CoreUuidPtr columnAttributeId_;
};

// A view session read back from the workspace, with the notebook and section it belongs to.
struct ViewSessionInfo {
  CoreUuidPtr notebookId;
  CoreUuidPtr sectionId;
  std::unique_ptr<ViewSession> session;
};

// The workspace record of one open view: "notebookId", "sectionId", "activePerspective2",
// "activeNote", "topVisibleNote" (id texts, null ids included) and "noteListWidth".
nlohmann::json ViewSessionToJson(const KestrinCore::Uuid& notebookId,
                                 const KestrinCore::Uuid& sectionId, const ViewSession& session);
// The records of a window's "viewSessions" array in order. An element without "sectionId" is
// skipped; a missing or malformed id text gives the null id, and a width that is missing, not a
// whole number or not above 0 leaves the default. Anything but an array gives none.
std::vector<ViewSessionInfo> ViewSessionsFromJson(const nlohmann::json& records);

}  // namespace Kestrin
