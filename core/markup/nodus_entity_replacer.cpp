/*
 * Rewrites ids inside a parsed document as the tree is walked: pictures go by their "src", links
 * by their "href". Each path takes the id out of the attribute, asks the resolver for its
 * counterpart and writes the attribute only when the answer differs. The counter rises after each
 * write, and IsModified() answers from it, so call Reset() before reusing a replacer.
 */
#include "markup/nodus_entity_replacer.h"

#include "api/app_link.h"
#include "api/object_deleter.h"
#include "api/uuid.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "markup/nodus_elements.h"
#include "resources/resource_uri.h"
#include "value_types/app_link_impl.h"

namespace KestrinCore {
namespace {

bool SameId(const Uuid& a, const Uuid& b) { return PocoValueOf(a) == PocoValueOf(b); }

}  // namespace

bool NodusEntityReplacer::VisitEnter(const tinyxml2::XMLElement& element,
                                     const tinyxml2::XMLAttribute*) {
  // The visitor interface hands out const elements of the document this pass may rewrite.
  auto& target = const_cast<tinyxml2::XMLElement&>(element);
  if (IsImageElement(element)) {
    ReplaceResource(target);
  } else if (IsAnchorElement(element)) {
    ReplaceLink(target);
  }
  // True lets the walk go on into the children, so a picture inside a link is reached too.
  return true;
}

void NodusEntityReplacer::ReplaceResource(tinyxml2::XMLElement& image) {
  const std::string src = GetElementSrc(image);
  const DestroyingPtr<Uuid> current = ExtractResourceIdFromUri(src);
  // A "src" without a resource id, such as "photo.png" or an absent one, stays as it is.
  if (current == nullptr) return;
  const Uuid& resolved = resolver_.ResolveResourceId(*current);
  if (SameId(resolved, *current)) return;
  SetElementSrc(image, ReplaceUriResourceId(src, resolved));
  ++replacements_;
}

void NodusEntityReplacer::ReplaceLink(tinyxml2::XMLElement& anchor) {
  const AppLinkImpl link(GetElementHref(anchor));
  DestroyingPtr<AppLink> rewritten;
  // The note id is tried first; a link that has one never has its section id resolved.
  if (link.IsNoteLink()) {
    const Uuid& resolved = resolver_.ResolveNoteId(link.GetNoteId());
    if (resolved.IsNull() || SameId(resolved, link.GetNoteId())) return;
    rewritten.reset(link.CloneWithNoteId(resolved));
  } else if (link.HasSectionId()) {
    const Uuid& resolved = resolver_.ResolveSectionId(link.GetSectionId());
    if (resolved.IsNull() || SameId(resolved, link.GetSectionId())) return;
    rewritten.reset(link.CloneWithSectionId(resolved));
  } else {
    return;
  }
  DestroyingPtr<String> text(rewritten->ToString());
  SetElementHref(anchor, AsStdString(*text));
  ++replacements_;
}

}  // namespace KestrinCore
