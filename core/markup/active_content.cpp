/*
 * Strips script-bearing elements, attributes and styles from parsed markup and prints what is
 * left. RemoveActiveContent walks the tree in place; RemoveActiveMarkup wraps it for strict XML
 * and returns nothing when parsing fails, while RemoveActiveHtml reads a loose piece inside a
 * frame element and falls back to escaped text. CleanAttributes decides by attribute name, with
 * IsActiveAddress and IsActiveStyle judging the values after undoing encodings and blanks. Names
 * and values are lowercased before comparison, so the tables hold lowercase text.
 */
#include "markup/active_content.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "markup/html5_printer.h"
#include "markup/html_entities.h"
#include "markup/html_escape.h"
#include "markup/nodus_reader.h"
#include "markup/nodus_whitespace.h"

namespace KestrinCore {
namespace {

// Compared with names that LocalName has lowercased and freed of their prefix, so entries take no
// prefix and no capitals. The size must match the entries: a larger one would pad the array with
// empty names.
constexpr std::array<std::string_view, 17> kRemovedElements = {
    "script", "iframe",   "frame",    "frameset", "object",  "embed", "applet",  "meta",    "base",
    "link",   "noscript", "template", "portal",   "animate", "set",   "handler", "listener"};
constexpr std::array<std::string_view, 14> kAddressAttributes = {
    "href",   "src",  "action", "formaction", "xlink:href", "data",     "background",
    "poster", "cite", "dynsrc", "lowsrc",     "srcset",     "longdesc", "usemap"};
// Matched as prefixes, so an empty entry would match every address; keep the array size equal to
// the number of entries.
constexpr std::array<std::string_view, 4> kActivePrefixes = {
    "javascript:", "vbscript:", "livescript:", "data:text/html"};

// What a piece is read inside, so that a bare text stays bare and the piece may have many tops.
constexpr std::string_view kPieceElement = "div";
constexpr std::array<std::string_view, 19> kBlockElements = {
    "p",  "h1", "h2",    "h3",  "h4",         "h5", "h6",      "div",    "ul",     "ol",
    "li", "dl", "table", "pre", "blockquote", "hr", "address", "figure", "details"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // Goes through unsigned char because std::tolower is undefined for negative values other than
  // EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// A name without its namespace prefix ("svg:script" is a script too).
std::string LocalName(const char* name) {
  const std::string_view view(name);
  const size_t colon = view.find(':');
  return Lower(colon == std::string_view::npos ? view : view.substr(colon + 1));
}

template <size_t N>
bool IsOneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // An incomplete or malformed escape stays as it is: "%6A" gives "j", while "%6" and "%zz" are
    // copied unchanged.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Script in a style: an address, an expression or a binding.
bool IsActiveStyle(std::string_view style) {
  std::string plain;
  for (size_t i = 0; i < style.size(); ++i) {
    if (style.substr(i).starts_with("/*")) {
      const size_t end = style.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 1;
    } else if (style[i] != '\\' && static_cast<unsigned char>(style[i]) > ' ') {
      // Blanks, control characters and backslashes are left out, so "java script:" still shows the
      // word.
      plain += static_cast<char>(std::tolower(static_cast<unsigned char>(style[i])));
    }
  }
  plain = DecodeHtmlEntities(plain);
  for (std::string_view active :
       {"javascript:", "vbscript:", "livescript:", "expression(", "behavior:", "-moz-binding"}) {
    if (plain.find(active) != std::string::npos) return true;
  }
  return false;
}

// Any name starting with "on" counts, known event or not, which also takes names such as "once".
bool IsEventHandler(std::string_view name) {
  return name.size() >= 2 && (name[0] == 'o' || name[0] == 'O') &&
         (name[1] == 'n' || name[1] == 'N');
}

void CleanAttributes(tinyxml2::XMLElement& element) {
  // Names are collected first because deleting an attribute would break the walk that stands on
  // it.
  std::vector<std::string> removed;
  bool emptySource = false;
  for (const tinyxml2::XMLAttribute* attribute = element.FirstAttribute(); attribute;
       attribute = attribute->Next()) {
    const std::string name = Lower(attribute->Name());
    const bool active = IsActiveAddress(attribute->Value());
    if (name == "src" && active) {
      emptySource = true;
    } else if (IsEventHandler(name) || name == "srcdoc" ||
               (IsOneOf(kAddressAttributes, name) && active) ||
               (name == "style" && IsActiveStyle(attribute->Value()))) {
      removed.emplace_back(attribute->Name());
    }
  }
  for (const std::string& name : removed) element.DeleteAttribute(name.c_str());
  if (emptySource) element.SetAttribute("src", "");
}

bool HasActiveText(const tinyxml2::XMLElement& element) {
  for (const tinyxml2::XMLNode* child = element.FirstChild(); child; child = child->NextSibling())
    if (child->ToText() && IsActiveStyle(child->Value())) return true;
  return false;
}

bool IsBlockOrEdge(const tinyxml2::XMLNode* node) {
  const tinyxml2::XMLElement* element = node != nullptr ? node->ToElement() : nullptr;
  return node == nullptr || (element != nullptr && IsOneOf(kBlockElements, Lower(element->Name())));
}

// Removes blank text only when both neighbours are blocks or edges: between two p elements the gap
// goes, between two b elements it separates words and stays. Only direct children are looked at.
void DropBlanksBetweenBlocks(tinyxml2::XMLNode& parent) {
  std::string blanks;
  for (tinyxml2::XMLNode* child = parent.FirstChild(); child;) {
    tinyxml2::XMLNode* next = child->NextSibling();
    const tinyxml2::XMLText* text = child->ToText();
    const tinyxml2::XMLNode* previous = child->PreviousSibling();
    // A blank alone is what a person inserts, not a gap between blocks.
    if (text != nullptr && !text->CData() && (previous != nullptr || next != nullptr) &&
        RestoreWhitespaceRun(text->Value(), blanks) && IsBlockOrEdge(previous) &&
        IsBlockOrEdge(next)) {
      parent.DeleteChild(child);
    }
    child = next;
  }
}

// The "body" of a page read inside the frame, as "html" > "body" or "body" alone.
tinyxml2::XMLElement* PageBody(tinyxml2::XMLElement& frame) {
  for (tinyxml2::XMLElement* child = frame.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    const std::string name = Lower(child->Name());
    // Elements other than html and body are passed over, so a body deeper down is not found and
    // the piece is printed whole.
    if (name == "body") return child;
    if (name != "html") continue;
    for (tinyxml2::XMLElement* inner = child->FirstChildElement(); inner;
         inner = inner->NextSiblingElement()) {
      if (Lower(inner->Name()) == "body") return inner;
    }
  }
  return nullptr;
}

}  // namespace

bool IsActiveAddress(std::string_view address) {
  // References first, then escapes: "&#37;6A" and "%26%23106;" both end up as a letter.
  std::string text = DecodeHtmlEntities(address);
  text = PercentDecoded(text);
  text = DecodeHtmlEntities(text);
  std::string squeezed;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes up to 0x20 and 0x7F are dropped anywhere in the address, so "java", a tab and
    // "script:" join up to "javascript:".
    if (byte <= 0x20 || byte == 0x7F) continue;
    squeezed += static_cast<char>(std::tolower(byte));
  }
  for (std::string_view prefix : kActivePrefixes) {
    if (std::string_view(squeezed).starts_with(prefix)) return true;
  }
  return false;
}

// The node passed in is never removed itself; only its attributes are cleaned, while its
// descendants are cleaned or deleted.
void RemoveActiveContent(tinyxml2::XMLNode& node) {
  if (tinyxml2::XMLElement* element = node.ToElement()) CleanAttributes(*element);
  for (tinyxml2::XMLNode* child = node.FirstChild(); child;) {
    // Saved before the child may be deleted or unwrapped. The children a form leaves behind land
    // before next and so are not visited again; they were cleaned inside the form.
    tinyxml2::XMLNode* next = child->NextSibling();
    tinyxml2::XMLElement* element = child->ToElement();
    if (!element) {
      child = next;
      continue;
    }
    const std::string name = LocalName(element->Name());
    if (IsOneOf(kRemovedElements, name) || (name == "style" && HasActiveText(*element))) {
      node.DeleteChild(element);
    } else if (name == "form") {
      // The form goes; what it shows stays where it stood.
      RemoveActiveContent(*element);
      tinyxml2::XMLNode* after = element;
      // InsertAfterChild unlinks inner from the form, so FirstChild yields the next one; moving
      // after along keeps the children in order.
      while (tinyxml2::XMLNode* inner = element->FirstChild()) {
        node.InsertAfterChild(after, inner);
        after = inner;
      }
      node.DeleteChild(element);
    } else {
      RemoveActiveContent(*element);
    }
    child = next;
  }
}

std::string RemoveActiveMarkup(std::string_view markup) {
  // Entities are not processed, so references come out as they were written, and blanks are kept.
  tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
  if (document.Parse(markup.data(), markup.size()) != tinyxml2::XML_SUCCESS) return {};
  RemoveActiveContent(document);
  tinyxml2::XMLPrinter printer(nullptr, true);
  document.Print(&printer);
  // CStrSize counts the closing null, hence the minus one; max guards against a negative length.
  return std::string(printer.CStr(), static_cast<size_t>(std::max(printer.CStrSize() - 1, 0)));
}

std::string RemoveActiveHtml(std::string_view html) {
  std::string piece;
  piece.reserve(html.size() + 2 * kPieceElement.size() + 5);
  piece.append("<").append(kPieceElement).append(">").append(html);
  piece.append("</").append(kPieceElement).append(">");
  tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
  const NodusReading reading = ReadNodus(document, piece, NodusBlanks::Kept);
  if (reading == NodusReading::Empty) return {};
  // Unreadable input is shown as text instead of being dropped.
  if (!IsRead(reading)) return "<p>" + EscapeHtmlText(html) + "</p>";
  RemoveActiveContent(document);
  // A stray end tag in a broken piece may close the frame early: what follows it stays too.
  Html5Printer printer;
  // The printer takes the document's way with references before its nodes.
  printer.VisitEnter(document);
  auto printChildren = [&printer](tinyxml2::XMLElement& parent) {
    DropBlanksBetweenBlocks(parent);
    for (const tinyxml2::XMLNode* child = parent.FirstChild(); child; child = child->NextSibling())
      child->Accept(&printer);
  };
  // frame is kept only if the first top is really the div; otherwise all tops are printed as they
  // stand.
  tinyxml2::XMLElement* frame =
      document.FirstChild() ? document.FirstChild()->ToElement() : nullptr;
  if (frame != nullptr && Lower(frame->Name()) != kPieceElement) frame = nullptr;
  // A whole page shows its body: what its head holds shows nothing.
  if (tinyxml2::XMLElement* body = frame != nullptr ? PageBody(*frame) : nullptr) {
    printChildren(*body);
  } else {
    for (tinyxml2::XMLNode* top = document.FirstChild(); top; top = top->NextSibling()) {
      // The frame itself is not printed, only its children, since the caller never wrote it.
      if (top == frame)
        printChildren(*frame);
      else
        top->Accept(&printer);
    }
  }
  return std::string(printer.CStr(), static_cast<size_t>(std::max(printer.CStrSize() - 1, 0)));
}

}  // namespace KestrinCore
