#include "sessions/perspective_group_session.h"

#include "api/core_values.h"
#include "interop/auto_uuid.h"
#include "sessions/session_json.h"

namespace Kestrin {
namespace {

constexpr char kGroupNotebookIdKey[] = "notebookId";
constexpr char kGroupSectionIdKey[] = "sectionId";
constexpr char kPerspectiveIdKey[] = "perspectiveId";
constexpr char kGroupAttributeIdKey[] = "groupAttributeId";
constexpr char kExpandedGroupsKey[] = "expandedGroups";

}  // namespace

bool PerspectiveGroupValueSetEnumerator::MoveNext() {
  if (!started_)
    started_ = true;
  else if (position_ != end_)
    ++position_;
  return position_ != end_;
}

PerspectiveGroupSession::PerspectiveGroupSession() : groupAttributeId_(CloneUuid(*GetNullUuid())) {}

PerspectiveGroupSession::PerspectiveGroupSession(const PerspectiveGroupSession& other)
    : PerspectiveGroupValueSet(other), groupAttributeId_(CloneUuid(*other.groupAttributeId_)) {}

PerspectiveGroupSession& PerspectiveGroupSession::operator=(const PerspectiveGroupSession& other) {
  if (this != &other) {
    PerspectiveGroupValueSet::operator=(other);
    groupAttributeId_.reset(CloneUuid(*other.groupAttributeId_));
  }
  return *this;
}

void PerspectiveGroupSession::SetGroupAttribute(const KestrinCore::Uuid& attributeId) {
  if (UuidEquals(*groupAttributeId_, attributeId)) return;
  clear();
  groupAttributeId_.reset(CloneUuid(attributeId));
}

void PerspectiveGroupSession::SetExpanded(const QString& value, bool expanded) {
  if (expanded)
    insert(value);
  else
    Collapse(value);
}

std::unique_ptr<PerspectiveGroupValueSetEnumerator> PerspectiveGroupSession::GetEnumerator() const {
  return std::make_unique<PerspectiveGroupValueSetEnumerator>(*this);
}

nlohmann::json PerspectiveGroupSessionToJson(const KestrinCore::Uuid& notebookId,
                                             const KestrinCore::Uuid& sectionId,
                                             const KestrinCore::Uuid& perspectiveId,
                                             const PerspectiveGroupSession& session) {
  nlohmann::json values = nlohmann::json::array();
  const std::unique_ptr<PerspectiveGroupValueSetEnumerator> groups = session.GetEnumerator();
  while (groups->MoveNext()) values.push_back(groups->Current().toStdString());
  nlohmann::json record{{kGroupNotebookIdKey, UuidToJson(notebookId)},
                        {kGroupSectionIdKey, UuidToJson(sectionId)},
                        {kPerspectiveIdKey, UuidToJson(perspectiveId)}};
  if (!session.GetGroupAttributeId().IsNull())
    record[kGroupAttributeIdKey] = UuidToJson(session.GetGroupAttributeId());
  record[kExpandedGroupsKey] = std::move(values);
  return record;
}

std::vector<PerspectiveGroupSessionInfo> PerspectiveGroupSessionsFromJson(
    const nlohmann::json& records) {
  std::vector<PerspectiveGroupSessionInfo> infos;
  if (!records.is_array()) return infos;
  for (const nlohmann::json& record : records) {
    if (!HasJsonMember(record, kGroupNotebookIdKey) || !HasJsonMember(record, kGroupSectionIdKey) ||
        !HasJsonMember(record, kPerspectiveIdKey))
      continue;
    const auto values = record.find(kExpandedGroupsKey);
    if (values == record.end() || !values->is_array()) continue;
    auto session = std::make_unique<PerspectiveGroupSession>();
    // Before the values: setting the attribute collapses every group.
    if (const CoreUuidPtr attributeId = JsonMemberId(record, kGroupAttributeIdKey);
        !attributeId->IsNull())
      session->SetGroupAttribute(*attributeId);
    for (const nlohmann::json& value : *values)
      if (value.is_string())
        session->SetExpanded(QString::fromStdString(value.get_ref<const std::string&>()), true);
    infos.push_back({JsonMemberId(record, kGroupNotebookIdKey),
                     JsonMemberId(record, kGroupSectionIdKey),
                     JsonMemberId(record, kPerspectiveIdKey), std::move(session)});
  }
  return infos;
}

}  // namespace Kestrin
