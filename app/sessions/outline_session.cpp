#include "sessions/outline_session.h"

#include "api/core_values.h"
#include "interop/auto_uuid.h"
#include "sessions/session_json.h"

namespace Kestrin {
namespace {

constexpr char kNotebookIdKey[] = "notebookId";
constexpr char kSectionIdKey[] = "sectionId";
constexpr char kExpandedHeadingsKey[] = "expandedHeadings";

}  // namespace

bool HeadingSessionEnumerator::MoveNext() {
  if (!started_)
    started_ = true;
  else if (position_ != end_)
    ++position_;
  return position_ != end_;
}

OutlineSession::OutlineSession() : hoistedNoteId_(CloneUuid(*GetNullUuid())) {}

OutlineSession::OutlineSession(const OutlineSession& other)
    : HeadingSessionMap(other), hoistedNoteId_(CloneUuid(*GetNullUuid())) {}

OutlineSession& OutlineSession::operator=(const OutlineSession& other) {
  if (this != &other) {
    hoistedNoteId_.reset(CloneUuid(*other.hoistedNoteId_));
    HeadingSessionMap::operator=(other);
  }
  return *this;
}

OutlineSession::~OutlineSession() = default;

HeadingSession& OutlineSession::GetHeading(const KestrinCore::Uuid& noteId) {
  return try_emplace(UuidToStdString(noteId)).first->second;
}

bool OutlineSession::AddHeading(const KestrinCore::Uuid& noteId, const HeadingSession& heading) {
  return emplace(UuidToStdString(noteId), heading).second;
}

std::unique_ptr<HeadingSessionEnumerator> OutlineSession::GetEnumerator() const {
  return std::make_unique<HeadingSessionEnumerator>(*this);
}

bool OutlineSession::HasNoteId() const { return !hoistedNoteId_->IsNull(); }

void OutlineSession::SetNoteId(const KestrinCore::Uuid& noteId) {
  hoistedNoteId_.reset(CloneUuid(noteId));
}

nlohmann::json OutlineSessionToJson(const KestrinCore::Uuid& notebookId,
                                    const KestrinCore::Uuid& sectionId,
                                    const OutlineSession& session) {
  nlohmann::json expanded = nlohmann::json::array();
  const std::unique_ptr<HeadingSessionEnumerator> headings = session.GetEnumerator();
  while (headings->MoveNext())
    if (headings->Current().second.IsExpanded()) expanded.push_back(headings->Current().first);
  return nlohmann::json{{kNotebookIdKey, UuidToJson(notebookId)},
                        {kSectionIdKey, UuidToJson(sectionId)},
                        {kExpandedHeadingsKey, std::move(expanded)}};
}

std::vector<OutlineSessionInfo> OutlineSessionsFromJson(const nlohmann::json& records) {
  std::vector<OutlineSessionInfo> infos;
  if (!records.is_array()) return infos;
  for (const nlohmann::json& record : records) {
    if (!HasJsonMember(record, kSectionIdKey)) continue;
    const auto headings = record.find(kExpandedHeadingsKey);
    if (headings == record.end() || !headings->is_array()) continue;
    auto session = std::make_unique<OutlineSession>();
    for (const nlohmann::json& heading : *headings) {
      if (!heading.is_string()) continue;
      const CoreUuidPtr noteId = ToCoreUuidFromStd(heading.get_ref<const std::string&>());
      if (!noteId->IsNull()) session->AddHeading(*noteId, HeadingSession(true));
    }
    infos.push_back({JsonMemberId(record, kNotebookIdKey), JsonMemberId(record, kSectionIdKey),
                     std::move(session)});
  }
  return infos;
}

}  // namespace Kestrin
