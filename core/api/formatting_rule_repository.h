/*
 * Abstract interface through which callers store formatting rules, look them up by id, origin or
 * section, and change their order. Rules travel as plain pointers to a type that is only
 * forward-declared here, so code that uses their members must include its definition.
 */
#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/repository.h"

namespace KestrinCore {

class FormattingRule;
class Uuid;

class FormattingRuleRepository : public Repository {
 public:
  virtual void Add(FormattingRule* rule) = 0;
  virtual void Remove(FormattingRule* rule) = 0;
  virtual FormattingRule* Find(const Uuid& id) = 0;
  // New lists that borrow their rules.
  virtual DestroyableList<FormattingRule*>* GetAll() = 0;
  virtual DestroyableList<FormattingRule*>* GetByOrigin(int32_t origin) = 0;
  virtual DestroyableList<FormattingRule*>* GetEnabledForSection(const Uuid& sectionId) = 0;
  virtual int32_t CountByOrigin(int32_t origin) = 0;
  virtual uint32_t GetPriority(const FormattingRule* rule) = 0;
  virtual void MoveToEnd(FormattingRule* rule) = 0;
  // Only the moved rule is taken as mutable; the other is just the point of reference.
  virtual void MoveAfter(FormattingRule* rule, const FormattingRule* other) = 0;
  virtual void MoveBefore(FormattingRule* rule, const FormattingRule* other) = 0;
};

}  // namespace KestrinCore
