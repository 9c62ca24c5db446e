/*
 * Holds the state of one view as owned id clones and plain values, and turns part of it into
 * workspace records and back. Copy construction builds a default session first and then lays the
 * fields of CopySavedState over it, while assignment runs CopySavedState alone; that is why the
 * fields it skips come out differently. Reading makes a new session per record and sets just what
 * the record stores, so the filter of a restored session comes from its constructor.
 */
#include "sessions/view_session.h"

#include <limits>

#include "api/core_values.h"
#include "interop/auto_uuid.h"
#include "sessions/session_json.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

constexpr char kNotebookIdKey[] = "notebookId";
constexpr char kSectionIdKey[] = "sectionId";
constexpr char kActivePerspectiveKey[] = "activePerspective2";
constexpr char kActiveNoteKey[] = "activeNote";
constexpr char kTopVisibleNoteKey[] = "topVisibleNote";
constexpr char kNoteListWidthKey[] = "noteListWidth";

// The getters dereference their pointers unchecked, so an id field must hold a null id rather than
// an empty pointer.
CoreUuidPtr NullId() { return CoreUuidPtr(CloneUuid(*GetNullUuid())); }
CoreUuidPtr Cloned(const KestrinCore::Uuid& id) { return CoreUuidPtr(CloneUuid(id)); }

// The width of a record, or 0 when it holds none that fits.
int RecordWidth(const nlohmann::json& record) {
  const auto found = record.find(kNoteListWidthKey);
  // A fraction such as 400.0 is not a JSON integer and gives 0 too.
  if (found == record.end() || !found->is_number_integer()) return 0;
  // Reading 64 bits first lets the range check see the real number: 4294967696 gives 0 here, but
  // narrowed straight to int it would pass as 400.
  const int64_t width = found->get<int64_t>();
  return width > 0 && width <= std::numeric_limits<int>::max() ? static_cast<int>(width) : 0;
}

}  // namespace

SortRule::SortRule() : attributeId_(NullId()) {}

// Declaring the copy operations suppresses the implicit moves, so moving a rule clones as well and
// leaves the source with a usable id.
SortRule::SortRule(const SortRule& other)
    : attributeId_(Cloned(*other.attributeId_)), descending_(other.descending_) {}

SortRule& SortRule::operator=(const SortRule& other) {
  if (this != &other) {
    attributeId_ = Cloned(*other.attributeId_);
    descending_ = other.descending_;
  }
  return *this;
}

void SortRule::SetAttributeId(const KestrinCore::Uuid& id) { attributeId_ = Cloned(id); }

// The options are read once, here; changing them later leaves existing sessions as they are.
ViewSession::ViewSession()
    : activePerspectiveId_(NullId()),
      activeNoteId_(NullId()),
      topVisibleNoteId_(NullId()),
      filterWholeWordsOnly_(OptionsOrDefaults().GetFilterWholeWordsOnly()),
      filterScope_(OptionsOrDefaults().GetDefaultFilterScope()),
      columnAttributeId_(NullId()) {}

// Without the delegation columnAttributeId_ would stay an empty pointer, since CopySavedState does
// not set it.
ViewSession::ViewSession(const ViewSession& other) : ViewSession() { CopySavedState(other); }

ViewSession& ViewSession::operator=(const ViewSession& other) {
  if (this != &other) CopySavedState(other);
  return *this;
}

// Covers more than the workspace record, which lacks the three filter fields. A new field that
// copies should carry must be added here.
void ViewSession::CopySavedState(const ViewSession& other) {
  activePerspectiveId_ = Cloned(*other.activePerspectiveId_);
  activeNoteId_ = Cloned(*other.activeNoteId_);
  topVisibleNoteId_ = Cloned(*other.topVisibleNoteId_);
  noteListWidth_ = other.noteListWidth_;
  filterText_ = other.filterText_;
  filterWholeWordsOnly_ = other.filterWholeWordsOnly_;
  filterScope_ = other.filterScope_;
}

void ViewSession::SetActivePerspectiveId(const KestrinCore::Uuid& id) {
  activePerspectiveId_ = Cloned(id);
}

void ViewSession::SetActiveNoteId(const KestrinCore::Uuid& id) { activeNoteId_ = Cloned(id); }

void ViewSession::SetTopVisibleNoteId(const KestrinCore::Uuid& id) {
  topVisibleNoteId_ = Cloned(id);
}

void ViewSession::SetColumnAttributeId(const KestrinCore::Uuid& id) {
  columnAttributeId_ = Cloned(id);
}

nlohmann::json ViewSessionToJson(const KestrinCore::Uuid& notebookId,
                                 const KestrinCore::Uuid& sectionId, const ViewSession& session) {
  // Each element is a pair starting with a string, which makes nlohmann::json build an object and
  // not an array.
  return nlohmann::json{
      {kNotebookIdKey, UuidToJson(notebookId)},
      {kSectionIdKey, UuidToJson(sectionId)},
      {kActivePerspectiveKey, UuidToJson(session.GetActivePerspectiveId())},
      {kActiveNoteKey, UuidToJson(session.GetActiveNoteId())},
      {kTopVisibleNoteKey, UuidToJson(session.GetTopVisibleNoteId())},
      {kNoteListWidthKey, session.GetNoteListWidth()},
  };
}

std::vector<ViewSessionInfo> ViewSessionsFromJson(const nlohmann::json& records) {
  std::vector<ViewSessionInfo> infos;
  // Needed because a loop over a JSON object would visit its member values as if they were
  // records.
  if (!records.is_array()) return infos;
  for (const nlohmann::json& record : records) {
    if (!HasJsonMember(record, kSectionIdKey)) continue;
    auto session = std::make_unique<ViewSession>();
    session->SetActivePerspectiveId(*JsonMemberId(record, kActivePerspectiveKey));
    session->SetActiveNoteId(*JsonMemberId(record, kActiveNoteKey));
    session->SetTopVisibleNoteId(*JsonMemberId(record, kTopVisibleNoteKey));
    if (const int width = RecordWidth(record); width > 0) session->SetNoteListWidth(width);
    infos.push_back({JsonMemberId(record, kNotebookIdKey), JsonMemberId(record, kSectionIdKey),
                     std::move(session)});
  }
  return infos;
}

}  // namespace Kestrin
