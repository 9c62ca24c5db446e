/*
 * Walks parsed note markup element by element and either gathers ids and links or corrects the
 * markup in place. The link passes first turn an anchor's address into a note link and drop
 * everything else, then compare its id or text. Passes that write count their changes for
 * IsModified, so a document already in order is not stored again. Reset does not clear gathered
 * sets and lists, so one visitor run over several documents adds up their results.
 */
#include "notes/nodus_note_visitors.h"

#include <optional>
#include <string_view>

#include "api/note.h"
#include "api/note_repository.h"
#include "api/resource.h"
#include "api/resource_repository.h"
#include "api/string.h"
#include "base/string_impl.h"
#include "markup/html_entities.h"
#include "markup/html_escape.h"
#include "markup/nodus_elements.h"
#include "markup/xpath_for_node.h"
#include "notes/backlink_impl.h"
#include "resources/resource_uri.h"
#include "value_types/app_link_impl.h"

namespace KestrinCore {
namespace {

// Only the attribute's presence is tested when it is read, so a link marked with another value
// counts as marked too.
constexpr const char* kAutoTitleLinkValue = "1";
// Backlink paths name the link's place in the page that shows the note's markup as its body.
constexpr const char* kBacklinkPathPrefix = "/html/body";
// The spellings of a zero line height that older versions wrote, removed in this order.
constexpr std::string_view kZeroLineHeights[] = {"line-height: 0.00;", "line-height: 0%;"};

bool SameId(const Uuid& a, const Uuid& b) { return PocoValueOf(a) == PocoValueOf(b); }

// The visitor interface hands out const elements of the document a pass may rewrite.
tinyxml2::XMLElement& Writable(const tinyxml2::XMLElement& element) {
  return const_cast<tinyxml2::XMLElement&>(element);
}

// The note id of a link element, or null when the element is no link to a note.
// Only an anchor's link is parsed: a long note has thousands of other elements, and parsing an
// empty link costs as much as a short one.
struct NoteLinkTarget {
  explicit NoteLinkTarget(const tinyxml2::XMLElement& element) {
    if (IsAnchorElement(element)) link.emplace(GetElementHref(element));
  }
  bool IsNoteLink() const { return link && link->IsNoteLink(); }
  std::optional<AppLinkImpl> link;
};

// The one text child of the element, or null when it has other or more children.
const tinyxml2::XMLText* SoleText(const tinyxml2::XMLElement& element) {
  const tinyxml2::XMLNode* child = element.FirstChild();
  // An empty element has no first child, and differing first and last children mean at least two,
  // as with text followed by a bold element. A sole child that is itself an element becomes null
  // through ToText.
  if (child == nullptr || child != element.LastChild()) return nullptr;
  return child->ToText();
}

std::string DecodedText(const char* text) {
  return text == nullptr ? std::string() : DecodeHtmlEntities(text);
}

}  // namespace

bool UuidComparer::Equals(const Uuid* a, const Uuid* b) const {
  if (a == nullptr || b == nullptr) return a == b;
  return SameId(*a, *b);
}

bool AddIdOnce(UuidSet& set, const Uuid& id) {
  const UuidComparer comparer;
  // The set itself compares pointers, and each id is stored as a new object, so an equal id must
  // be looked for by value. The scan is linear in the ids held.
  for (const Uuid* held : set.Items()) {
    if (comparer.Equals(held, &id)) return false;
  }
  set.Add(new PocoUuid(id));
  return true;
}

NodusLinkedNotesCollector::NodusLinkedNotesCollector(NoteRepository& notes)
    : notes_(notes), autoTitle_(new UuidSet), customTitle_(new UuidSet) {}

bool NodusLinkedNotesCollector::VisitEnter(const tinyxml2::XMLElement& element,
                                           const tinyxml2::XMLAttribute*) {
  const NoteLinkTarget target(element);
  if (!target.IsNoteLink()) return true;
  const Uuid& noteId = target.link->GetNoteId();
  const Note* note = notes_.Find(noteId);
  if (note == nullptr) return true;
  const tinyxml2::XMLText* text = SoleText(element);
  // Titles are plain text while the markup keeps its entity references, so without decoding a
  // title with an ampersand would not match a link that shows it.
  const bool showsTitle =
      text != nullptr && StringImpl(DecodedText(text->Value())).Equals(note->GetTitle());
  const bool marked = element.Attribute(kAutoTitleLinkAttribute) != nullptr;
  if (showsTitle) {
    // The change is counted only when the mark is missing; otherwise a link already in order would
    // make the document be written again.
    if (!marked) {
      Writable(element).SetAttribute(kAutoTitleLinkAttribute, kAutoTitleLinkValue);
      ++changes_;
    }
    AddIdOnce(*autoTitle_, noteId);
  } else {
    if (marked) {
      Writable(element).DeleteAttribute(kAutoTitleLinkAttribute);
      ++changes_;
    }
    AddIdOnce(*customTitle_, noteId);
  }
  return true;
}

DestroyingPtr<UuidSet> NodusLinkedNotesCollector::TakeAutoTitleNoteIds() {
  // Swaps in an empty set rather than leaving null, since VisitEnter and the getter dereference
  // the pointer without a test.
  return std::exchange(autoTitle_, DestroyingPtr<UuidSet>(new UuidSet));
}

NodusAutoTitleLinksUpdater::NodusAutoTitleLinksUpdater(const Uuid& targetNoteId,
                                                       std::string newTitle)
    : newTitle_(std::move(newTitle)), targetNoteId_(targetNoteId) {}

bool NodusAutoTitleLinksUpdater::VisitEnter(const tinyxml2::XMLElement& element,
                                            const tinyxml2::XMLAttribute*) {
  const NoteLinkTarget target(element);
  if (!target.IsNoteLink() || !SameId(target.link->GetNoteId(), targetNoteId_)) return true;
  if (element.Attribute(kAutoTitleLinkAttribute) == nullptr) return true;
  const tinyxml2::XMLText* text = SoleText(element);
  if (text == nullptr) return true;
  if (StringImpl(DecodedText(text->Value())).Equals(StringImpl(newTitle_))) return true;
  // Setting the value of the existing text node keeps the anchor and its attributes, the mark
  // among them, so the next change of title finds the link again.
  const_cast<tinyxml2::XMLText*>(text)->SetValue(EscapeHtmlText(newTitle_).c_str());
  ++changes_;
  return true;
}

NodusBacklinksCollector::NodusBacklinksCollector(const Uuid& linkingNoteId,
                                                 const Uuid& targetNoteId)
    : linkingNoteId_(linkingNoteId), targetNoteId_(targetNoteId), backlinks_(new BacklinkList) {}

bool NodusBacklinksCollector::VisitEnter(const tinyxml2::XMLElement& element,
                                         const tinyxml2::XMLAttribute*) {
  const NoteLinkTarget target(element);
  if (!target.IsNoteLink() || !SameId(target.link->GetNoteId(), targetNoteId_)) return true;
  const char* text = element.GetText();
  // A link around a formatted span shows the span's words.
  if ((text == nullptr || *text == '\0') && element.FirstChildElement() != nullptr) {
    // Only the first child element is looked at, so a link around an empty element, such as a
    // picture, is listed with empty words.
    text = element.FirstChildElement()->GetText();
  }
  // The path is the fixed prefix plus the element's place in the document: an anchor in the first
  // of several paragraphs of a div gives /html/body/div/p[1]/a.
  backlinks_->Add(new BacklinkImpl(linkingNoteId_, targetNoteId_, DecodedText(text),
                                   kBacklinkPathPrefix + XPathForNode(&element)));
  return true;
}

DestroyingPtr<BacklinkList> NodusBacklinksCollector::TakeBacklinks() {
  return std::exchange(backlinks_, DestroyingPtr<BacklinkList>(new BacklinkList));
}

NodusResourceCollector::NodusResourceCollector(ResourceRepository& resources)
    : resources_(resources), resourceIds_(new UuidSet) {}

bool NodusResourceCollector::VisitEnter(const tinyxml2::XMLElement& element,
                                        const tinyxml2::XMLAttribute*) {
  if (!IsImageElement(element)) return true;
  const DestroyingPtr<Uuid> id = ExtractResourceIdFromUri(GetElementSrc(element));
  if (id == nullptr || id->IsNull()) return true;
  if (resources_.Find(*id) != nullptr) AddIdOnce(*resourceIds_, *id);
  return true;
}

bool NodusLineHeightFixer::VisitEnter(const tinyxml2::XMLElement& element,
                                      const tinyxml2::XMLAttribute*) {
  if (!IsParagraphElement(element)) return true;
  const std::string style = GetElementStyle(element);
  std::string fixed = style;
  for (std::string_view zero : kZeroLineHeights) {
    // The search goes on at the place of the removal, so a repeated declaration that moves up
    // there is found too. In "color: red; line-height: 0%;" the match is at 12, its 16 characters
    // go, and "color: red; " is left.
    for (size_t at = fixed.find(zero); at != std::string::npos; at = fixed.find(zero, at)) {
      fixed.erase(at, zero.size());
    }
  }
  if (fixed == style) return true;
  SetElementStyle(Writable(element), fixed);
  // Counts paragraphs, not removals: a style with two zero heights adds one.
  ++changes_;
  return true;
}

}  // namespace KestrinCore
