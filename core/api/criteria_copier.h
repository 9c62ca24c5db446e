// Copies criteria lists from one notebook's ids into another's: attribute, note and form ids
// inside the criteria are translated by the resolver. A criterion whose attribute the
// repository does not know is copied unchanged.
#pragma once

#include "api/criteria.h"
#include "api/export.h"
#include "api/object_deleter.h"

namespace KestrinCore {

class AttributeRepository;
class EntityResolver;

class KESTRIN_CORE_API CriteriaCopier {
 public:
  // Both borrowed; the repository is the source notebook's.
  CriteriaCopier(const AttributeRepository* attributes, EntityResolver& resolver);

  DestroyingPtr<CriteriaList> CopyCriteriaList(const CriteriaList& source) const;
  DestroyingPtr<Criterion> CopyCriterion(const Criterion& source) const;

 private:
  const AttributeRepository* attributes_;
  EntityResolver& resolver_;
};

}  // namespace KestrinCore
