// Stores a criteria list for its one owner, a formatting rule or a perspective, in
// {criteria_list} and {criteria_list_item}: one root item carrying the matching mode and one
// item per criterion. Every save writes new list and item ids. The owning mappers call Save on
// insert, Delete then Save on update and Find on load; deleting the owner removes the rows
// through the schema. Database errors pass as the session raises them.
#pragma once

#include <memory>

#include "api/criteria.h"
#include "api/object_deleter.h"

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

class Uuid;

class CriteriaListMapper {
 public:
  explicit CriteriaListMapper(Poco::Data::Session& session) : session_(session) {}

  // A missing stored list reads as an empty list matching all.
  DestroyingPtr<CriteriaList> FindCriteriaListForFormattingRule(const Uuid& ruleId);
  DestroyingPtr<CriteriaList> FindCriteriaListForPerspective(const Uuid& perspectiveId);
  void SaveCriteriaListForFormattingRule(const Uuid& ruleId, const CriteriaList& list);
  void SaveCriteriaListForPerspective(const Uuid& perspectiveId, const CriteriaList& list);
  void DeleteCriteriaListForFormattingRule(const Uuid& ruleId);
  void DeleteCriteriaListForPerspective(const Uuid& perspectiveId);

 private:
  DestroyingPtr<CriteriaList> FindCriteriaList(const Uuid& ruleId, const Uuid& perspectiveId);
  void SaveCriteriaList(const Uuid& ruleId, const Uuid& perspectiveId, const CriteriaList& list);

  Poco::Data::Session& session_;
};

}  // namespace KestrinCore
