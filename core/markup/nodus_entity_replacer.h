#pragma once

#include <cstdint>

#include "api/entity_resolver.h"
#include "markup/base_nodus_visitor.h"

namespace KestrinCore {

// Points the references of copied or imported markup at the target notebook: the resource id
// in the "src" of pictures, and the note or section id of application links in the "href" of
// links, each to what the resolver answers. A null or equal answer changes nothing.
class NodusEntityReplacer : public BaseNodusVisitor {
 public:
  // The resolver is not owned.
  explicit NodusEntityReplacer(EntityResolver& resolver) : resolver_(resolver) {}

  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* attribute) override;
  void Reset() override { replacements_ = 0; }
  bool IsModified() const override { return replacements_ > 0; }
  uint32_t GetReplacementCount() const { return replacements_; }

 private:
  void ReplaceResource(tinyxml2::XMLElement& image);
  void ReplaceLink(tinyxml2::XMLElement& anchor);

  EntityResolver& resolver_;
  uint32_t replacements_ = 0;
};

}  // namespace KestrinCore
