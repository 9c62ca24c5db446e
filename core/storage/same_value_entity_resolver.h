#pragma once

#include "api/entity_resolver.h"

namespace KestrinCore {

// Every operation answers the very id it was given, the null id included.
class SameValueEntityResolver : public EntityResolver {
 public:
  const Uuid& ResolveAttributeId(const Uuid& id) override { return id; }
  const Uuid& ResolveCloneGroupId(const Uuid& id) override { return id; }
  const Uuid& ResolveFormId(const Uuid& id) override { return id; }
  const Uuid& ResolveFormattingRuleId(const Uuid& id) override { return id; }
  const Uuid& ResolveNoteId(const Uuid& id) override { return id; }
  const Uuid& ResolvePerspectiveId(const Uuid& id) override { return id; }
  const Uuid& ResolveResourceId(const Uuid& id) override { return id; }
  const Uuid& ResolveSectionGroupId(const Uuid& id) override { return id; }
  const Uuid& ResolveSectionId(const Uuid& id) override { return id; }
  const Uuid& ResolveTagId(const Uuid& id) override { return id; }
};

// The one instance of the process.
SameValueEntityResolver& TheSameValueEntityResolver();

}  // namespace KestrinCore
