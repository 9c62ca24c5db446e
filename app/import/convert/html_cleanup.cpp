/*
 * Cleans HTML held in a tinyxml2 document through two independent visitors that change the tree as
 * they walk it. ProhibitedElementsRemover reads the page's default colours from the body, filters
 * the attributes of the elements it keeps and notes the others, which RemoveFrom deletes once the
 * walk is over. A style value is split into declarations, filtered, freed of page default colours
 * and written back only if something changed. The around_ stack carries colours from an element to
 * its children, so VisitEnter and VisitExit must stay paired. SvgCapitalizationFixer only restores
 * the case of SVG names.
 */
#include "import/convert/html_cleanup.h"

#include <strings.h>

#include <QString>
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "api/color.h"
#include "api/object_deleter.h"
#include "interop/core_strings.h"
#include "interop/html_titles.h"
#include "markup/css_declarations.h"
#include "markup/html_escape.h"
#include "widgets/default_fonts.h"

namespace Kestrin {
namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// Names are compared exactly, in lower case. A listed element goes with all it contains, so the
// text of a "button" is lost too. The array size must match the list: a larger one would leave
// empty entries that match an empty name.
constexpr std::array<std::string_view, 39> kProhibitedElements = {
    "applet",  "audio",    "base",     "basefont", "bgsound",  "blink",   "button", "dir",
    "embed",   "fieldset", "frame",    "frameset", "head",     "iframe",  "ilayer", "input",
    "isindex", "label",    "layer",    "legend",   "link",     "marquee", "math",   "menu",
    "meta",    "noframes", "noscript", "object",   "optgroup", "option",  "param",  "plaintext",
    "script",  "select",   "source",   "style",    "textarea", "video",   "xml"};

constexpr std::array<std::string_view, 8> kProhibitedAttributes = {
    "accesskey", "align", "dynsrc", "loading", "role", "sizes", "srcset", "tabindex"};

// "font-size" stands twice in the list as it always has; the lookup does not mind.
constexpr std::array<std::string_view, 23> kAllowedStyleProperties = {
    "background-color", "color",         "font",          "font-family",  "font-size",
    "font-size",        "font-weight",   "line-height",   "margin",       "margin-top",
    "margin-right",     "margin-bottom", "margin-left",   "padding",      "padding-bottom",
    "padding-left",     "padding-right", "padding-top",   "table-layout", "text-align",
    "text-decoration",  "text-indent",   "vertical-align"};

// Allowed on top of the general list, but only on the elements in kTableElements: "width" stays on
// a "td" and goes from a "p".
constexpr std::array<std::string_view, 25> kTableStyleProperties = {"border",
                                                                    "border-bottom",
                                                                    "border-bottom-color",
                                                                    "border-bottom-style",
                                                                    "border-bottom-width",
                                                                    "border-collapse",
                                                                    "border-color",
                                                                    "border-left",
                                                                    "border-left-color",
                                                                    "border-left-style",
                                                                    "border-left-width",
                                                                    "border-right",
                                                                    "border-right-color",
                                                                    "border-right-style",
                                                                    "border-right-width",
                                                                    "border-spacing",
                                                                    "border-style",
                                                                    "border-top",
                                                                    "border-top-color",
                                                                    "border-top-style",
                                                                    "border-top-width",
                                                                    "border-width",
                                                                    "float",
                                                                    "height",
                                                                    "width"};

constexpr std::array<std::string_view, 3> kImageStyleProperties = {"float", "height", "width"};

constexpr std::array<std::string_view, 5> kTableElements = {"table", "tbody", "tr", "th", "td"};

constexpr std::array<std::string_view, 8> kLayoutContainers = {
    "div", "header", "footer", "main", "aside", "article", "section", "nav"};

// SVG names are case-sensitive; these are the spellings that a name in the wrong case is turned
// back into.
constexpr std::array<std::string_view, 32> kSvgElementNames = {"animateMotion",
                                                               "animateTransform",
                                                               "clipPath",
                                                               "feBlend",
                                                               "feColorMatrix",
                                                               "feComponentTransfer",
                                                               "feComposite",
                                                               "feConvolveMatrix",
                                                               "feDiffuseLighting",
                                                               "feDisplacementMap",
                                                               "feDistantLight",
                                                               "feDropShadow",
                                                               "feFlood",
                                                               "feFuncA",
                                                               "feFuncB",
                                                               "feFuncG",
                                                               "feFuncR",
                                                               "feGaussianBlur",
                                                               "feImage",
                                                               "feMerge",
                                                               "feMergeNode",
                                                               "feMorphology",
                                                               "feOffset",
                                                               "fePointLight",
                                                               "feSpecularLighting",
                                                               "feSpotLight",
                                                               "feTile",
                                                               "feTurbulence",
                                                               "foreignObject",
                                                               "linearGradient",
                                                               "radialGradient",
                                                               "textPath"};

constexpr std::string_view kLanguageClassPrefix = "language-";
constexpr std::string_view kBackground = "background";
constexpr std::string_view kBackgroundColor = "background-color:";

template <size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  // The length test comes first, since strncasecmp could read past the end of a shorter view.
  return text.size() >= prefix.size() &&
         strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

std::string Trimmed(std::string_view text) {
  // Without the cast, bytes from 0x80 up are negative where char is signed and would count as
  // blanks, eating UTF-8 letters at either end.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Parts trimmed, empty ones dropped, duplicates merged, in byte order.
std::set<std::string> SplitToSortedSet(std::string_view text, char delimiter) {
  std::set<std::string> parts;
  size_t start = 0;
  // The start equals the size when the text is empty or ends in the delimiter; the empty part read
  // then is dropped. "b  a b" split at blanks gives "b", "", "a" and "b", which leaves "a" and "b"
  // in the set.
  while (start <= text.size()) {
    size_t end = text.find(delimiter, start);
    if (end == std::string_view::npos) end = text.size();
    std::string part = Trimmed(text.substr(start, end - start));
    if (!part.empty()) parts.insert(std::move(part));
    start = end + 1;
  }
  return parts;
}

std::string Join(const std::set<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

bool IsColor(const std::string& value) {
  const KestrinCore::DestroyingPtr<KestrinCore::Color> color(
      ParseColorString(*ToCoreString(QString::fromStdString(value))));
  return color && !color->IsEmpty();
}

// The declaration as it stays, changed or not; none when it goes.
std::optional<std::string> FilterDeclaration(const std::string& declaration,
                                             std::string_view element) {
  // The first colon divides name from value, so later ones stay in the value:
  // "background:url(data:x)" has the value "url(data:x)". Without a colon the whole text is the
  // name and the value is empty.
  const size_t colon = declaration.find(':');
  const std::string property =
      colon == std::string::npos ? Trimmed(declaration) : Trimmed(declaration.substr(0, colon));
  const std::string value =
      colon == std::string::npos ? std::string() : Trimmed(declaration.substr(colon + 1));
  // Must stand before the general list, which would let margins and paddings through: "margin-top"
  // goes from a "div" but stays on a "p".
  if (Contains(kLayoutContainers, element) && (property == "margin" || property == "padding" ||
                                               property.find("margin-") != std::string::npos ||
                                               property.find("padding-") != std::string::npos))
    return std::nullopt;
  // The shorthand survives only as a plain colour: "background: red" becomes
  // "background-color:red", while a value that IsColor refuses drops the declaration.
  if (property == kBackground) {
    if (IsColor(value)) return std::string(kBackgroundColor) + value;
    return std::nullopt;
  }
  if (property == "font-family") {
    // Without a generic family a face the desktop lacks would draw in the engine's serif.
    const QString list = QString::fromStdString(value);
    const QString complete = CompleteCssFontFamilyList(list);
    if (complete != list) return property + ": " + complete.toStdString();
  }
  // Returns the declaration with its own spacing, so that FilterAttributes can tell an untouched
  // one by comparing the text. Property names are matched exactly, so "Color" is not found in the
  // list.
  if (Contains(kAllowedStyleProperties, property) ||
      (Contains(kTableElements, element) && Contains(kTableStyleProperties, property)) ||
      (element == "img" && Contains(kImageStyleProperties, property)))
    return declaration;
  return std::nullopt;
}

// Kept entries joined, or none when nothing is kept; all kept unchanged leaves the value alone.
enum class Outcome { Untouched, Removed, Replaced };
Outcome Filtered(const std::set<std::string>& parts, const std::set<std::string>& kept,
                 bool changed) {
  // Comes before the size test: a class value of blanks alone has no parts and none kept, which
  // are equal counts, and yet the attribute must go.
  if (kept.empty()) return Outcome::Removed;
  // Equal sizes are not enough, since a declaration may have been rewritten into another one.
  // Duplicates merged by the set do not count as a change: "a a" with "a" kept stays as it is.
  if (!changed && kept.size() == parts.size()) return Outcome::Untouched;
  return Outcome::Replaced;
}

}  // namespace

void ProhibitedElementsRemover::RemoveFrom(XMLDocument& document) {
  // Resets what an earlier call left behind, so one object can serve several documents in turn.
  elementsToRemove_.clear();
  inSvg_ = false;
  around_.clear();
  page_ = {};
  if (const XMLElement* html = document.RootElement()) {
    // The body is the root itself or a direct child of it. With neither, as for a bare fragment,
    // page_ keeps its default value.
    const XMLElement* body =
        std::string_view(html->Name()) == "body" ? html : html->FirstChildElement("body");
    auto attribute = [&](const char* name) {
      const char* value = body->Attribute(name);
      return std::string_view(value ? value : "");
    };
    if (body)
      page_ = ReadPageDefaultColors(attribute("style"), attribute("text"), attribute("bgcolor"));
  }
  // Prohibited elements are only noted during the walk; deleting one there would free nodes the
  // traversal still stands on.
  document.Accept(this);
  // Parents are noted before their descendants, so going backwards deletes the inner ones first.
  // With a "param" inside an "object" the list is object, param; deleting the object first would
  // free the param as well and leave its pointer dangling.
  for (auto element = elementsToRemove_.rbegin(); element != elementsToRemove_.rend(); ++element) {
    if ((*element)->GetDocument() != &document) continue;
    if (tinyxml2::XMLNode* parent = (*element)->Parent()) parent->DeleteChild(*element);
  }
  elementsToRemove_.clear();
}

bool ProhibitedElementsRemover::VisitEnter(const XMLElement& constElement,
                                           const tinyxml2::XMLAttribute*) {
  // The document is the caller's to change: RemoveFrom takes it by non-const reference.
  XMLElement& element = const_cast<XMLElement&>(constElement);
  const std::string_view name = element.Name();
  // While this is set, FilterAttributes leaves style values alone, but event handlers and classes
  // are still filtered.
  if (name == "svg") inSvg_ = true;
  // Each element gets its own copy of its parent's colours, so what it changes reaches its
  // children but not its siblings. VisitExit drops the copy, also for a prohibited element.
  around_.push_back(around_.empty() ? PageColorsAround() : around_.back());
  // An inline picture beside a "srcset" gives way to the last address listed there. This has to
  // happen before FilterAttributes, which removes "srcset".
  if (name == "img") {
    const char* src = element.Attribute("src");
    const char* srcset = element.Attribute("srcset");
    if (src && std::string_view(src).starts_with("data:") && srcset && *srcset)
      element.SetAttribute("src", GetLastSrcsetCandidate(srcset).c_str());
  }
  if (Contains(kProhibitedElements, name)) {
    elementsToRemove_.push_back(&element);
    return true;
  }
  FilterAttributes(element);
  return true;
}

void ProhibitedElementsRemover::FilterAttributes(XMLElement& element) {
  const std::string_view elementName = element.Name();
  // Changes are gathered and applied after the loop, because DeleteAttribute would free the
  // attribute the loop stands on.
  std::vector<std::string> removed;
  std::vector<std::pair<std::string, std::string>> replaced;
  for (const tinyxml2::XMLAttribute* attribute = element.FirstAttribute(); attribute;
       attribute = attribute->Next()) {
    const std::string name = attribute->Name();
    const std::string_view value = attribute->Value();
    // Both prefixes ignore case and need no hyphen: "onclick", "data-id" and plain "data" all go.
    if (StartsWithIgnoringCase(name, "on") || StartsWithIgnoringCase(name, "data") ||
        Contains(kProhibitedAttributes, name)) {
      removed.push_back(name);
    } else if (name == "class") {
      const std::set<std::string> classes = SplitToSortedSet(value, ' ');
      std::set<std::string> kept;
      for (const std::string& cls : classes) {
        // With no allowed set only language classes stay: "note language-cpp" becomes
        // "language-cpp".
        if (StartsWithIgnoringCase(cls, kLanguageClassPrefix) ||
            (allowedClasses_ && allowedClasses_->count(cls)))
          kept.insert(cls);
      }
      switch (Filtered(classes, kept, false)) {
        case Outcome::Untouched:
          break;
        case Outcome::Removed:
          removed.push_back(name);
          break;
        case Outcome::Replaced:
          replaced.emplace_back(name, Join(kept, " "));
          break;
      }
    } else if (name == "style" && !inSvg_) {
      // A document that keeps references as written holds a quoted font name as "&quot;":
      // the declarations are read from the characters and the kept ones written back as
      // references again.
      const bool references = !element.GetDocument()->ProcessEntities();
      const std::string text =
          references
              ? DecodeHtmlEntitiesString(QString::fromUtf8(value.data(), qsizetype(value.size())))
                    .toStdString()
              : std::string(value);
      std::set<std::string> declarations;
      for (std::string& declaration : KestrinCore::SplitCssDeclarations(text))
        declarations.insert(std::move(declaration));
      std::vector<std::string> filtered;
      bool changed = false;
      for (const std::string& declaration : declarations) {
        if (auto stays = FilterDeclaration(declaration, elementName)) {
          changed = changed || *stays != declaration;
          filtered.push_back(std::move(*stays));
        }
      }
      // A copy to compare with, as RemovePageDefaultColors may change the list it is given. Its
      // result replaces this element's entry on the stack, and the children start from that.
      const std::vector<std::string> allowed = filtered;
      around_.back() = RemovePageDefaultColors(filtered, page_, around_.back());
      changed = changed || filtered != allowed;
      // Two declarations can become one: "background:red" and "background-color:red" both end as
      // "background-color:red", so 2 parts leave 1 kept and the value is replaced.
      const std::set<std::string> kept(filtered.begin(), filtered.end());
      switch (Filtered(declarations, kept, changed)) {
        case Outcome::Untouched:
          break;
        case Outcome::Removed:
          removed.push_back(name);
          break;
        case Outcome::Replaced: {
          const std::string joined = Join(kept, "; ");
          // A document that does not process entities prints the value as it stands, so a bare
          // quote in it would end the attribute early.
          replaced.emplace_back(name,
                                references ? KestrinCore::EscapeHtmlAttributeText(joined) : joined);
          break;
        }
      }
    }
  }
  for (const std::string& name : removed) element.DeleteAttribute(name.c_str());
  for (const auto& [name, value] : replaced) element.SetAttribute(name.c_str(), value.c_str());
}

bool ProhibitedElementsRemover::VisitExit(const XMLElement& element) {
  if (std::string_view(element.Name()) == "svg") inSvg_ = false;
  // Matches the push in VisitEnter; tinyxml2 calls VisitExit for each element it entered.
  if (!around_.empty()) around_.pop_back();
  return true;
}

bool SvgCapitalizationFixer::VisitEnter(const XMLElement& constElement,
                                        const tinyxml2::XMLAttribute*) {
  XMLElement& element = const_cast<XMLElement&>(constElement);
  const std::string_view name = element.Name();
  for (const std::string_view proper : kSvgElementNames) {
    // Only names of equal length that differ in case alone are corrected: "lineargradient" becomes
    // "linearGradient".
    if (name.size() == proper.size() && name != proper &&
        strncasecmp(name.data(), proper.data(), proper.size()) == 0) {
      element.SetName(std::string(proper).c_str());
      // The name view points at the old text, so it must not be read after SetName.
      break;
    }
  }
  return true;
}

std::string GetLastSrcsetCandidate(const std::string& srcset) {
  // The choice goes by place, whatever the size descriptors say: "a.jpg 1x, b.jpg 2x" is cut to
  // "b.jpg 2x" and then to "b.jpg".
  const size_t comma = srcset.rfind(',');
  const std::string last = Trimmed(comma == std::string::npos ? srcset : srcset.substr(comma + 1));
  const size_t space = last.find(' ');
  return space == std::string::npos ? last : last.substr(0, space);
}

}  // namespace Kestrin
