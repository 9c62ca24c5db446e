/*
 * Turns the page a view exports into note markup and can store it as a note's content. While the
 * page is written, callbacks add its pictures to the note as resources and filter its links;
 * StyleChanger then rewrites the parsed tree, and the cleaner returns the body. Pictures are added
 * before it is known whether the content fits, so addedResources_ remembers them and
 * DiscardResources takes them back when storing fails, another conversion starts or the converter
 * goes away. Convert calls KeepResources once the content is stored.
 */
#include "import/convert/rvf_to_nodus.h"

#include "api/uuid.h"
#include "base/xml_utils.h"
#include "import/convert/address_safety.h"
#include "import/convert/html_utils.h"
#include "import/convert/markup_parsing.h"
#include "import/convert/page_colors.h"
#include "import/pictures/graphics.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"
#include "startup/external_memory_stream.h"

namespace Kestrin {
namespace {

using tinyxml2::XMLElement;

constexpr char kPageBreakStyle[] = "page-break-before: always;";
constexpr char kPageBreakComment[] = " pagebreak ";
constexpr char kDefaultPadding[] = "padding: 0px 0px 0px 0px;";
// Removal compares exact text, so spacing and the order of values must match what the view writes;
// "padding:0px" would stay.
constexpr const char* kParagraphDefaults[] = {"text-align: left;", "text-indent: 0px;",
                                              kDefaultPadding, "margin: 0px 0px 0px 0px;"};
constexpr const char* kListItemDefaults[] = {
    "text-align: left;", kDefaultPadding,
    "margin-top: 0px; margin-right: 0px; margin-bottom: 0px;"};
// Dropped only from a run that carries a default-text marker. Elsewhere such a value may be the
// run's own choice, as with "font-weight: normal" on a bold style.
constexpr const char* kDefaultTextTail[] = {"background-color: transparent;",
                                            "text-decoration: none;", "font-style: normal;",
                                            "font-weight: normal;"};
constexpr char kEmptyMarkup[] = "<p></p>";
constexpr int kRvfCharacterStyle = 1;
constexpr int kRvfParagraphStyle = 2;
constexpr size_t kPrefixLength = 4;
constexpr int kStatusAdded = 1;
constexpr int kStatusTooLarge = 12;

void RemoveAll(std::string& text, std::string_view part) {
  // An empty part is found at every position and erases nothing, so the loop would not end.
  if (part.empty()) return;
  // The search resumes where the text was cut, which also catches a repeat that has just moved up
  // to that place.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
}

void SetClassOrRemove(XMLElement& element, const std::string& className) {
  if (className.empty()) {
    element.DeleteAttribute("class");
  } else {
    element.SetAttribute("class", className.c_str());
  }
}

}  // namespace

// The marker declarations are built once, in the form they have inside a style attribute, so that
// a run can be checked by plain text search.
StyleChanger::StyleChanger(const StyleInfoList& styles)
    : styles_(styles),
      fontFamilyDeclaration_(std::string("font-family: '") + kDefaultTextMarkerFont + "';"),
      fontSizeDeclaration_("font-size: " + std::to_string(kDefaultTextMarkerSize) + "pt;"),
      colorDeclaration_(std::string("color: ") + kDefaultTextMarkerColor + ";") {}

bool StyleChanger::VisitEnter(const XMLElement& constElement, const tinyxml2::XMLAttribute*) {
  // The page is the converter's to change; the visitor hands out const nodes only.
  XMLElement& element = const_cast<XMLElement&>(constElement);
  const std::string_view name = element.Name();
  const char* styleValue = element.Attribute("style");
  if (name == "hr") element.DeleteAttribute("style");
  if (name == "p" && styleValue) {
    std::string style = styleValue;
    // The style must equal the page break exactly. The paragraph is emptied on entry, before its
    // children are visited, so no deleted span can be waiting in bareSpans_.
    if (style == kPageBreakStyle) {
      element.DeleteAttribute("style");
      element.DeleteChildren();
      // tinyxml2 nodes belong to the document that made them, so the comment has to come from the
      // element's own document.
      element.InsertEndChild(element.GetDocument()->NewComment(kPageBreakComment));
    } else if (style.find(kDefaultPadding) != std::string::npos) {
      // The blanks between declarations remain: with the four defaults gone, a paragraph that also
      // had "color: red;" keeps that text behind four spaces.
      for (const char* declaration : kParagraphDefaults) RemoveAll(style, declaration);
      element.SetAttribute("style", style.c_str());
    }
  }
  if ((name == "span" || name == "a") && styleValue) CleanRunStyle(element, name, styleValue);
  if (name == "li" && styleValue &&
      std::string_view(styleValue).find(kDefaultPadding) != std::string_view::npos) {
    std::string style = styleValue;
    for (const char* declaration : kListItemDefaults) RemoveAll(style, declaration);
    element.SetAttribute("style", style.c_str());
  }

  // Must come last, because it can rename the element, and name points into the element's own
  // storage.
  ApplyStyleClass(element, name);
  return true;
}

// The defaults a run's style holds for what the source left to the note go.
void StyleChanger::CleanRunStyle(XMLElement& element, std::string_view name,
                                 const char* styleValue) {
  std::string style = styleValue;
  // Each marker stands for a property the source left to the note: a run may set its size
  // and leave its colour.
  bool marked = false;
  for (const std::string* marker :
       {&fontSizeDeclaration_, &fontFamilyDeclaration_, &colorDeclaration_}) {
    if (style.find(*marker) == std::string::npos) continue;
    marked = true;
    RemoveAll(style, *marker);
  }
  if (marked)
    for (const char* declaration : kDefaultTextTail) RemoveAll(style, declaration);
  // A document's black text and white paper are the light theme's, not the text's.
  style = WithoutPageDefaultColors(style);
  // Only blanks may be left once the declarations are cut out, so the test looks for something
  // other than a space instead of an empty string.
  if (style.find_first_not_of(' ') == std::string::npos) {
    // Nothing of its own: a span that holds nothing else goes, its text stays.
    element.DeleteAttribute("style");
    // A span is listed at most once: without attributes it has no class either, so ApplyStyleClass
    // returns at once. A second entry would make UnwrapBareSpans touch a deleted node.
    if (name == "span" && !element.FirstAttribute()) bareSpans_.push_back(&element);
  } else if (style != styleValue) {
    element.SetAttribute("style", style.c_str());
  }
}

// A class that names one of the document's styles becomes the element or class that stands for
// it; one that stands for nothing goes.
void StyleChanger::ApplyStyleClass(XMLElement& element, std::string_view name) {
  const char* cls = element.Attribute("class");
  // A class needs a character behind the four of its prefix; "rvts" alone names no style.
  if (!cls || std::string_view(cls).size() < kPrefixLength + 1) return;
  const std::string_view prefix = std::string_view(cls).substr(0, kPrefixLength);
  const int32_t index = ParseRvStyleIndex(cls);
  if (index < 0 || index >= static_cast<int32_t>(styles_.size())) return;
  const StyleInfo& entry = styles_[static_cast<size_t>(index)];
  // Null for the root element, whose parent is the document and not an element.
  XMLElement* parent = element.Parent() ? element.Parent()->ToElement() : nullptr;
  // The run carries the paragraph's style, so the parent changes. In <p class="rvps1"><span
  // class="rvts13">Title</span></p> the p has already lost its class, entry 13 renames it to h1,
  // and the bare span is listed for unwrapping.
  if (prefix == "rvts" && entry.kind == kRvfParagraphStyle) {
    if (parent) {
      parent->SetName(entry.element.c_str());
      SetClassOrRemove(*parent, entry.className);
    }
    element.DeleteAttribute("class");
    if (name == "span" && !element.FirstAttribute()) bareSpans_.push_back(&element);
  } else if (prefix == "rvts" && entry.kind == kRvfCharacterStyle) {
    // The run itself becomes the element: rvts8 turns into strong, rvts2 into a span of class
    // "comment".
    element.SetName(entry.element.c_str());
    SetClassOrRemove(element, entry.className);
  } else if (prefix == "rvts") {
    // A style no element stands for: its class would name no rule in the note.
    element.DeleteAttribute("class");
    if (name == "span" && !element.FirstAttribute()) bareSpans_.push_back(&element);
  } else if (prefix == "rvps" && name == "p" && index >= kFirstCustomStyleIndex) {
    // Custom paragraph styles keep a class, the identifier made from their name; without one the
    // attribute goes. Numbers below 32 fall to the next branch and lose theirs.
    SetClassOrRemove(element, entry.className);
  } else if ((prefix == "rvps" && (name == "p" || name == "li")) || prefix == "list") {
    element.DeleteAttribute("class");
  }
}

void StyleChanger::UnwrapBareSpans() {
  // Unwrapped only now: the visit walks the tree it would change.
  for (XMLElement* span : bareSpans_) {
    // Read here and not when the span was listed, since unwrapping an outer span gives the inner
    // one a new parent.
    tinyxml2::XMLNode* parent = span->Parent();
    // A listed span may have gained a class since: a child with rvts22 puts "salutation" on its
    // parent, which then has to stay.
    if (!parent || span->FirstAttribute()) continue;
    tinyxml2::XMLNode* after = span;
    // InsertAfterChild moves the child out of the span, so the loop ends when none is left. Moving
    // after along with it keeps the children in order.
    while (tinyxml2::XMLNode* child = span->FirstChild())
      after = parent->InsertAfterChild(after, child);
    parent->DeleteChild(span);
  }
  bareSpans_.clear();
}

RvfToNodusConverter::RvfToNodusConverter(RichDocumentView& view, const StyleInfoList& styles)
    : view_(view), styles_(styles) {}

RvfToNodusConverter::~RvfToNodusConverter() { DiscardResources(); }

void RvfToNodusConverter::DiscardResources() {
  // Null until the first conversion has named a note; in that state HandleSaveImage adds nothing
  // either.
  if (facade_) {
    for (KestrinCore::Resource* resource : addedResources_) {
      facade_->RemoveResource(SystemAttributeIndex::kNoteContentResources, resource);
    }
  }
  addedResources_.clear();
}

QByteArray RvfToNodusConverter::ConvertToMarkup(const NoteFacade* facade) {
  // Comes before facade_ changes, because the leftover pictures belong to the note of the earlier
  // conversion and must be removed from that one.
  DiscardResources();
  facade_ = facade;
  droppedPictureCount_ = 0;
  return CleanHtmlUtf8(ExportHtml(), CleanHtmlPart::Body);
}

RvfToNodusConverter::Result RvfToNodusConverter::Convert(const NoteFacade* facade) {
  const QByteArray markup = ConvertToMarkup(facade);
  // Without a facade nothing can be stored, and the result is kTooLarge as well.
  if (facade_ && facade_->TrySetContentUtf8(markup)) {
    KeepResources();
    return Result::kStored;
  }
  DiscardResources();
  return Result::kTooLarge;
}

QByteArray RvfToNodusConverter::ExportHtml() {
  RichDocumentHtmlCallbacks callbacks;
  // The callback captures this because storing a picture needs facade_ and fills addedResources_
  // while SaveHtml is still running.
  callbacks.saveImage = [this](const Graphic& graphic, QString& location, bool& doDefault) {
    HandleSaveImage(graphic, location, doDefault);
  };
  callbacks.writeHyperlink = [this](const QString& tag, QString& target) {
    HandleWriteHyperlink(tag, target);
  };
  QByteArray markup = ApplyStyleChanger(view_.SaveHtml(callbacks));
  // The changer returns nothing for a page that cannot be parsed, and the note then gets an empty
  // paragraph.
  return markup.isEmpty() ? QByteArray(kEmptyMarkup) : markup;
}

QByteArray RvfToNodusConverter::ApplyStyleChanger(const QByteArray& html) const {
  // With entity processing off, entities stay as written instead of being decoded. White space is
  // preserved because a blank between two runs separates words.
  tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
  if (!ParseMarkupDocument(document, html) || !document.FirstChildElement()) return QByteArray();
  StyleChanger changer(styles_);
  document.Accept(&changer);
  // Has to wait until Accept has returned, and runs before printing so that the emptied spans do
  // not reach the markup.
  changer.UnwrapBareSpans();
  RemoveScriptAddresses(document);
  // The note takes the body only. The head's line breaks stand as text once parsed, and text
  // ends a head: the cleaner would carry the head's elements into the body.
  if (XMLElement* root = document.RootElement()) {
    if (XMLElement* head = root->FirstChildElement("head")) root->DeleteChild(head);
  }
  Html5Printer printer(nullptr, true);
  document.Accept(&printer);
  // CStrSize counts the terminating null, which is not part of the markup.
  return QByteArray(printer.CStr(), printer.CStrSize() - 1);
}

void RvfToNodusConverter::HandleSaveImage(const Graphic& graphic, QString& location,
                                          bool& doDefault) {
  // Set before the early returns, so a picture that cannot be stored gets an empty location and
  // the view writes no file for it.
  doDefault = false;
  location.clear();
  if (!facade_) return;
  // Bitmaps are too large to keep as they are; the other formats stay.
  std::unique_ptr<Graphic> jpeg;
  if (graphic.format == GraphicFormat::Bitmap) jpeg = GraphicToJpeg(graphic);
  // If the JPEG conversion yields nothing, the bitmap itself is stored under its own extension.
  const Graphic& stored = jpeg ? *jpeg : graphic;
  const QByteArray bytes = SaveGraphic(stored);
  if (bytes.isEmpty()) return;
  const ExternalMemoryStream stream(bytes.constData(), bytes.size());
  const QString extension = jpeg ? QStringLiteral("jpg") : GraphicFormatExtension(stored).toLower();
  const AddResourceResult added = facade_->AddResource(SystemAttributeIndex::kNoteContentResources,
                                                       stream, QString(), extension, QString());
  if (added.status != kStatusAdded || !added.resource) {
    // Only pictures refused for their size are counted; other failures just leave the location
    // empty.
    if (added.status == kStatusTooLarge) ++droppedPictureCount_;
    return;
  }
  // Recorded as soon as the note holds it, so that DiscardResources can take it back if the
  // content is not stored.
  addedResources_.push_back(added.resource);
  added.resource->SetName(*ToCoreString(UuidToUnicodeString(added.resource->GetId())));
  // Read after SetName, so the address in the page reflects the name made from the resource's id.
  location = ToUnicodeString(added.resource->GetFileName());
}

void RvfToNodusConverter::HandleWriteHyperlink(const QString& tag, QString& target) {
  target = tag;
  if (linkConverter_) target = linkConverter_->ConvertLink(target);
  // Tested last, so an address the link converter produced is checked too, not just the document's
  // own.
  if (IsScriptAddress(target)) target.clear();
}

}  // namespace Kestrin
