#include "markup/html_cleaner.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/unicode.h"
#include "markup/void_elements.h"

namespace KestrinCore {
namespace {

// Tidy's document and buffers, released on every path.
class TidySession {
 public:
  TidySession() : document_(tidyCreate()) {
    tidyBufInit(&output_);
    tidyBufInit(&diagnostics_);
  }
  ~TidySession() {
    tidyBufFree(&output_);
    tidyBufFree(&diagnostics_);
    tidyRelease(document_);
  }
  TidySession(const TidySession&) = delete;
  TidySession& operator=(const TidySession&) = delete;

  TidyDoc Document() const { return document_; }
  TidyBuffer& Output() { return output_; }
  TidyBuffer& Diagnostics() { return diagnostics_; }

 private:
  TidyDoc document_;
  TidyBuffer output_{};
  TidyBuffer diagnostics_{};
};

struct TidyOption {
  const char* name;
  const char* value;
};

// By name, as the cleaner's documentation gives them; every other option keeps its default.
constexpr TidyOption kOptions[] = {
    {"output-xhtml", "yes"},
    {"char-encoding", "utf8"},
    {"force-output", "yes"},
    {"tidy-mark", "no"},
    {"wrap", "0"},
    // Named references such as "&nbsp;" are undefined in XML under the HTML5 document type the
    // cleaner writes; as numbers they keep the output well-formed for any XML reader.
    {"numeric-entities", "yes"},
    // Comments carry nothing a note keeps, and an XML comment may not hold what HTML allows.
    {"hide-comments", "yes"},
};
constexpr TidyOption kBodyOnly{"show-body-only", "yes"};

bool SetOptions(TidyDoc document, HtmlOutputPart part, const CleanerTags& tags) {
  bool ok = true;
  const TidyOption declared[] = {{"new-empty-tags", tags.emptyTags.data()},
                                 {"new-inline-tags", tags.inlineTags.data()},
                                 {"new-blocklevel-tags", tags.blockTags.data()}};
  for (const TidyOption& option : declared) {
    if (ok && option.value != nullptr && *option.value != 0)
      ok = tidyOptParseValue(document, option.name, option.value);
  }
  for (const TidyOption& option : kOptions) {
    ok = ok && tidyOptParseValue(document, option.name, option.value);
  }
  if (ok && part == HtmlOutputPart::Body) {
    ok = tidyOptParseValue(document, kBodyOnly.name, kBodyOnly.value);
  }
  return ok;
}

// The cleaner copies "<% ... %>" and "<# ... #>" sections of server pages unchanged into its
// output, which no XML reader accepts; in HTML they are text, so they are passed in as text.
std::string EscapeServerSections(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<' && i + 1 < html.size() && (html[i + 1] == '%' || html[i + 1] == '#')) {
      out += "&lt;";
    } else {
      out += html[i];
    }
  }
  return out;
}

// Tidy's parser recurses once for every element it holds open and runs out of stack somewhere
// in the tens of thousands, so what it is given nests no deeper than this: the tags of deeper
// elements are left out and their text stays. The count is an upper bound of tidy's own
// nesting but for the levels tidy adds itself (a "tbody", an "li" around a nested list), which
// at most double it.
constexpr size_t kMaxTidyNesting = 1000;
// The markup readers behind the cleaner (tinyxml2) refuse documents nested deeper than
// TINYXML2_MAX_ELEMENT_DEPTH; the cleaned output stays below it, with room for the levels its
// readers wrap around it.
constexpr int kMaxNesting = 64;
static_assert(kMaxNesting < TINYXML2_MAX_ELEMENT_DEPTH);

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Start tags that open no element: the void elements and the obsolete ones that HTML readers
// (tidy among them) also take as empty, so text after them is not nested inside.
bool OpensNoElement(std::string_view name) {
  return IsVoidElementName(name) ||
         IsOneOf(name, {"basefont", "bgsound", "frame", "image", "isindex", "spacer"});
}

bool IsInlineElement(std::string_view name) {
  return IsOneOf(name,
                 {"a",      "abbr",   "acronym", "b",    "bdi",  "bdo", "big",  "blink", "button",
                  "cite",   "code",   "data",    "del",  "dfn",  "em",  "font", "i",     "ins",
                  "kbd",    "label",  "mark",    "nobr", "q",    "s",   "samp", "small", "span",
                  "strike", "strong", "sub",     "sup",  "time", "tt",  "u",    "var"});
}

// Start tags that end an open paragraph.
bool EndsParagraph(std::string_view name) {
  return IsOneOf(
      name,
      {"address", "article", "aside",   "blockquote", "center",   "details",    "dialog", "dir",
       "div",     "dl",      "dd",      "dt",         "fieldset", "figcaption", "figure", "footer",
       "form",    "h1",      "h2",      "h3",         "h4",       "h5",         "h6",     "header",
       "hgroup",  "hr",      "li",      "listing",    "main",     "menu",       "nav",    "ol",
       "p",       "pre",     "section", "table",      "ul",       "xmp"});
}

// Elements an end tag does not reach past: the end belongs to something inside them.
bool IsScopeBoundary(std::string_view name) {
  return IsOneOf(name, {"applet", "button", "caption", "html", "marquee", "math", "object",
                        "select", "svg", "table", "td", "template", "th"});
}

// The open elements of the input as tidy nests them, counted from above: an element is open
// from its start tag to its end tag or to the start tag that implies its end. Where tidy might
// keep an element open, it counts as open. A "font" tidy opens again in every block that
// follows, so only its own end tag closes it: ends of the elements around it leave it open.
class NestingBound {
 public:
  std::string Apply(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    for (size_t i = 0; i < html.size();) {
      const std::string_view rest = html.substr(i);
      size_t end = 0;
      if (rest.starts_with("<!--")) {
        const size_t close = rest.find("-->", 4);
        end = close == std::string_view::npos ? rest.size() : close + 3;
      } else if (rest.starts_with("<!") || rest.starts_with("<?")) {
        end = std::min(rest.find('>'), rest.size() - 1) + 1;
      } else if (rest.starts_with("</") && rest.size() > 2 && IsAsciiLetter(rest[2])) {
        end = std::min(rest.find('>'), rest.size() - 1) + 1;
        if (EndTag(Name(rest.substr(2)))) out.append(rest.substr(0, end));
        i += end;
        continue;
      } else if (rest.size() > 1 && rest[0] == '<' && IsAsciiLetter(rest[1])) {
        end = TagLength(rest);
        const std::string name = Name(rest.substr(1));
        const bool selfClosed = end >= 2 && rest.substr(0, end).ends_with("/>");
        if (StartTag(name, selfClosed || OpensNoElement(name))) out.append(rest.substr(0, end));
        i += end;
        if (!selfClosed && (name == "script" || name == "style")) {
          // Their text is no markup to tidy: up to their end tag it passes as it is.
          size_t close = i;
          const std::string endTag = "</" + name;
          while (close < html.size() && !StartsWithNoCase(html.substr(close), endTag)) {
            close = html.find('<', close + 1);
            if (close == std::string_view::npos) close = html.size();
          }
          out.append(html.substr(i, close - i));
          i = close;
        }
        continue;
      } else {
        end = std::min(rest.find('<', 1), rest.size());
      }
      out.append(rest.substr(0, end));
      i += end;
    }
    return out;
  }

 private:
  struct Open {
    std::string name;
    bool kept;
  };

  static bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

  static bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t k = 0; k < prefix.size(); ++k) {
      if (std::tolower(static_cast<unsigned char>(text[k])) != prefix[k]) return false;
    }
    return true;
  }

  static std::string Name(std::string_view text) {
    std::string name;
    for (char c : text) {
      const bool part = IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == ':' || c == '-' ||
                        c == '_' || c == '.';
      if (!part) break;
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
  }

  // A start tag up to its ">" outside quoted values, or the rest of the text.
  static size_t TagLength(std::string_view tag) {
    char quote = 0;
    for (size_t j = 1; j < tag.size(); ++j) {
      if (quote == 0 && (tag[j] == '"' || tag[j] == '\'')) {
        quote = tag[j];
      } else if (quote != 0 && tag[j] == quote) {
        quote = 0;
      } else if (quote == 0 && tag[j] == '>') {
        return j + 1;
      }
    }
    return tag.size();
  }

  // The innermost open element of the name whose end would close only elements that allows
  // (and fonts, which stay open); npos for none. The search looks only this far down, so that
  // a hostile document costs linear time; what it does not find stays open.
  static constexpr size_t kSearchDepth = 64;
  template <typename Passable>
  size_t FindOpen(std::initializer_list<std::string_view> names, Passable passable) const {
    const size_t last = open_.size() > kSearchDepth ? open_.size() - kSearchDepth : 0;
    for (size_t k = open_.size(); k-- > last;) {
      if (IsOneOf(open_[k].name, names)) return k;
      if (open_[k].name != "font" && !passable(open_[k].name)) break;
    }
    return std::string::npos;
  }

  // Closes the element and those inside it, except fonts.
  void CloseAt(size_t at) {
    std::vector<Open> fonts;
    for (size_t k = at; k < open_.size(); ++k) {
      if (k != at && open_[k].name == "font") {
        fonts.push_back(std::move(open_[k]));
      } else if (open_[k].kept) {
        --kept_;
      }
    }
    open_.resize(at);
    for (Open& font : fonts) {
      if (font.kept) ++kept_;
      open_.push_back(std::move(font));
    }
  }

  // Closes what the start tag of the name implies ends; true while something was closed.
  bool CloseImplied(std::string_view name) {
    const auto inlineOrParagraph = [](std::string_view open) {
      return IsInlineElement(open) || open == "p";
    };
    size_t at = std::string::npos;
    if (EndsParagraph(name)) at = FindOpen({"p"}, IsInlineElement);
    if (at == std::string::npos && name == "li") at = FindOpen({"li"}, inlineOrParagraph);
    if (at == std::string::npos && IsOneOf(name, {"dd", "dt"})) {
      at = FindOpen({"dd", "dt"}, inlineOrParagraph);
    }
    if (at == std::string::npos && IsOneOf(name, {"td", "th", "tr", "tbody", "thead", "tfoot"})) {
      at = FindOpen({"td", "th"}, inlineOrParagraph);
    }
    if (at == std::string::npos && IsOneOf(name, {"tr", "tbody", "thead", "tfoot"})) {
      at = FindOpen({"tr"}, inlineOrParagraph);
    }
    if (at == std::string::npos && IsOneOf(name, {"tbody", "thead", "tfoot"})) {
      at = FindOpen({"tbody", "thead", "tfoot"}, inlineOrParagraph);
    }
    if (at == std::string::npos && IsOneOf(name, {"option", "optgroup"})) {
      at = FindOpen({"option"}, IsInlineElement);
    }
    if (at == std::string::npos && name == "a") at = FindOpen({"a"}, IsInlineElement);
    if (at == std::string::npos) return false;
    CloseAt(at);
    return true;
  }

  // Whether the start tag goes out.
  bool StartTag(const std::string& name, bool empty) {
    while (CloseImplied(name)) {
    }
    if (empty) return true;
    const bool kept = kept_ < kMaxTidyNesting;
    if (kept) ++kept_;
    open_.push_back({name, kept});
    return kept;
  }

  // Whether the end tag goes out: one that closes no open element goes as it is, for tidy.
  bool EndTag(const std::string& name) {
    size_t at = std::string::npos;
    if (name == "font") {
      if (!open_.empty() && open_.back().name == "font") at = open_.size() - 1;
    } else if (IsInlineElement(name) || (!EndsParagraph(name) && !IsScopeBoundary(name) &&
                                         !IsOneOf(name, {"tr", "tbody", "thead", "tfoot"}))) {
      // Inline and unknown elements: an end closes inline elements only.
      at = FindOpen({name}, IsInlineElement);
    } else {
      const bool tablePart = IsOneOf(name, {"table", "tr", "td", "th", "tbody", "thead", "tfoot"});
      at = FindOpen({name}, [tablePart](std::string_view open) {
        return tablePart ? open != "table" : !IsScopeBoundary(open);
      });
    }
    if (at == std::string::npos) return true;
    const bool kept = open_[at].kept;
    CloseAt(at);
    return kept;
  }

  std::vector<Open> open_;
  size_t kept_ = 0;
};

// XML 1.0 allows tab, line feed, carriage return and the code points from U+0020 on, except
// the surrogates and U+FFFE and U+FFFF.
bool IsXmlChar(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// "&#...;" or "&#x...;" at the start of the text: its length and code point, 0 when it is
// none (or too long to be one).
size_t NumericReference(std::string_view text, char32_t& c) {
  size_t i = 2;
  const bool hex = text.size() > i && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  const size_t digits = i;
  uint64_t value = 0;
  for (; i < text.size() && i - digits <= 8; ++i) {
    const char d = text[i];
    int digit = -1;
    if (d >= '0' && d <= '9') digit = d - '0';
    if (hex && d >= 'a' && d <= 'f') digit = d - 'a' + 10;
    if (hex && d >= 'A' && d <= 'F') digit = d - 'A' + 10;
    if (digit < 0) break;
    value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
  }
  if (i == digits || i >= text.size() || text[i] != ';') return 0;
  c = value > 0x10FFFF ? char32_t(0xFFFF) : static_cast<char32_t>(value);
  return i + 1;
}

bool StartsPredefinedReference(std::string_view text) {
  for (std::string_view name : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
    if (text.substr(0, name.size()) == name) return true;
  }
  return false;
}

// Text or an attribute value as XML takes it: characters XML has no place for, broken UTF-8
// and references to such characters go; a "&" that starts no reference and a "<" become
// references, and "]]>" (which only ends a CDATA section) loses its ">".
void AppendXmlText(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const char byte = text[i];
    if (byte == '&') {
      char32_t referenced = 0;
      if (text.size() > i + 1 && text[i + 1] == '#') {
        const size_t length = NumericReference(text.substr(i), referenced);
        if (length != 0) {
          if (IsXmlChar(referenced)) out.append(text.substr(i, length));
          i += length;
          continue;
        }
      }
      out += StartsPredefinedReference(text.substr(i)) ? "&" : "&amp;";
      ++i;
      continue;
    }
    if (byte == '<') {
      out += "&lt;";
      ++i;
      continue;
    }
    if (byte == '>' && out.size() >= 2 && out.compare(out.size() - 2, 2, "]]") == 0) {
      out += "&gt;";
      ++i;
      continue;
    }
    const size_t start = i;
    const char32_t c = NextCodePoint(text, i);
    std::string encoded;
    AppendUtf8(encoded, c);
    if (encoded != text.substr(start, i - start) || !IsXmlChar(c)) {
      // A broken sequence loses its first byte only: what follows may be sound.
      i = start + 1;
      continue;
    }
    out += encoded;
  }
}

bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80; }

bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || std::isdigit(c) || c == '-' || c == '.';
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "<" and a name, or "</" and a name: what XML reads as a tag.
bool StartsTag(std::string_view text) {
  const size_t name = text.starts_with("</") ? 2 : 1;
  return text.starts_with('<') && text.size() > name &&
         IsNameStart(static_cast<unsigned char>(text[name]));
}

// The element name of a tag, from the given offset.
std::string_view TagName(std::string_view tag, size_t from) {
  size_t end = from;
  while (end < tag.size() && IsNameChar(static_cast<unsigned char>(tag[end]))) ++end;
  return tag.substr(std::min(from, tag.size()), end - std::min(from, tag.size()));
}

// The value of the attribute whose name ends at K, when an "=" follows it: quoted, or up to a
// space or ">". Returns where the tag goes on.
size_t ReadAttributeValue(std::string_view tag, size_t k, std::string_view& value) {
  size_t v = k;
  while (v < tag.size() && IsSpace(tag[v])) ++v;
  if (v == tag.size() || tag[v] != '=') return k;
  ++v;
  while (v < tag.size() && IsSpace(tag[v])) ++v;
  if (v < tag.size() && (tag[v] == '"' || tag[v] == '\'')) {
    const size_t close = tag.find(tag[v], v + 1);
    const size_t end = close == std::string_view::npos ? tag.size() : close;
    value = tag.substr(v + 1, end - v - 1);
    return std::min(end + 1, tag.size());
  }
  const size_t valueStart = v;
  while (v < tag.size() && !IsSpace(tag[v]) && tag[v] != '>') ++v;
  value = tag.substr(valueStart, v - valueStart);
  return v;
}

// An attribute with its value made XML text in double quotes.
void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
  std::string text;
  AppendXmlText(text, value);
  out += ' ';
  out.append(name);
  out += "=\"";
  for (const char t : text) {
    if (t == '"') {
      out += "&quot;";
    } else {
      out += t;
    }
  }
  out += '"';
}

// A tag as XML takes it: the element's name as written and each attribute whose name XML allows,
// once, with its value in double quotes made XML text. The cleaner lets strays through inside
// a tag (such as "<?" from a broken one); they go.
void AppendTag(std::string& out, std::string_view tag) {
  constexpr size_t npos = std::string_view::npos;
  size_t k = 1;
  out += '<';
  if (tag.starts_with("</")) {
    // An end tag holds its name only.
    out += '/';
    out.append(TagName(tag, 2));
    out += '>';
    return;
  }
  const size_t nameStart = k;
  while (k < tag.size() && IsNameChar(static_cast<unsigned char>(tag[k]))) ++k;
  out.append(tag.substr(nameStart, k - nameStart));
  const size_t nameEnd = k;
  std::vector<std::string_view> names;
  while (k < tag.size() && tag[k] != '>' && tag.substr(k) != "/>") {
    const char c = tag[k];
    if (c == '"' || c == '\'') {
      // A value without a name.
      const size_t close = tag.find(c, k + 1);
      k = close == npos ? tag.size() : close + 1;
      continue;
    }
    if (!IsNameStart(static_cast<unsigned char>(c))) {
      ++k;
      continue;
    }
    const size_t start = k;
    while (k < tag.size() && IsNameChar(static_cast<unsigned char>(tag[k]))) ++k;
    const std::string_view name = tag.substr(start, k - start);
    std::string_view value;
    k = ReadAttributeValue(tag, k, value);
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    names.push_back(name);
    AppendAttribute(out, name, value);
  }
  // The space before the tag's end as written; a quote within an unquoted value may have
  // carried the tag past a ">", and what follows that goes.
  size_t end = k;
  while (end > nameEnd && IsSpace(tag[end - 1])) --end;
  out.append(tag.substr(end, k - end));
  // Empty as the caller counts it: a "/" an unquoted value took still ends the element.
  out += tag.ends_with("/>") ? "/>" : ">";
}

// "script" or "style" for the start tag of one of them, else empty.
std::string_view RawTextElementName(std::string_view tag) {
  for (std::string_view name : {"script", "style"}) {
    if (tag.size() > name.size() + 1 && tag.substr(1, name.size()) == name) {
      const char next = tag[name.size() + 1];
      if (next == '>' || next == ' ' || next == '\t' || next == '\n' || next == '/') return name;
    }
  }
  return {};
}

// Where the tag at I ends: its ">" outside quoted values, else the first ">" (a quote that never
// closes would take the rest of the text into the tag), else the end of the text.
size_t TagEnd(std::string_view xml, size_t i) {
  size_t j = i + 1;
  char quote = 0;
  for (; j < xml.size() && (quote != 0 || xml[j] != '>'); ++j) {
    if (quote == 0 && (xml[j] == '"' || xml[j] == '\'')) {
      quote = xml[j];
    } else if (quote != 0 && xml[j] == quote) {
      quote = 0;
    }
  }
  if (quote != 0) j = xml.find('>', i);
  return j == std::string_view::npos ? xml.size() : j;
}

// The offset of END at or after FROM, or the end of the text.
size_t Until(std::string_view xml, size_t from, std::string_view end) {
  const size_t found = xml.find(end, from);
  return found == std::string_view::npos ? xml.size() : found;
}

// The cleaner wraps script and style text in CDATA markers, though the text may hold "]]>" and,
// in foreign content, even elements of the same name that it wraps again: the wrapper of the
// ELEMENT whose text starts at FROM ends at the "]]>" before the element's own end tag, counting
// the nested ones (or, when the count never closes, the last such "]]>", else the end tag).
size_t RawTextEnd(std::string_view xml, size_t from, std::string_view element) {
  const std::string startTag = "<" + std::string(element);
  const std::string endTag = "</" + std::string(element);
  size_t last = std::string_view::npos;
  int open = 1;
  for (size_t at = from; at < xml.size(); ++at) {
    const std::string_view here = xml.substr(at);
    if (here.starts_with(startTag) && !RawTextElementName(here).empty()) {
      ++open;
    } else if (here.starts_with("]]>")) {
      const size_t next = xml.find_first_not_of(" \t\r\n", at + 3);
      if (next != std::string_view::npos && xml.substr(next).starts_with(endTag)) {
        last = at;
        if (--open == 0) return at;
      }
    }
  }
  return last != std::string_view::npos ? last : Until(xml, from, endTag);
}

// The cleaner writes XHTML that XML readers mostly accept, but it copies processing
// instructions and CDATA sections from the input, places them before the root, and lets
// characters through that XML forbids. This pass keeps its layout and mends those: processing
// instructions go, CDATA sections become text, text outside the root of a document goes,
// every text and attribute value is made XML text, an end tag closes what it leaves open, one
// of nothing open goes, and what is open at the end is closed. Elements nested deeper than
// kMaxNesting lose their tags (not their text, nor empty elements such as pictures).
class WellFormedWriter {
 public:
  WellFormedWriter(std::string_view xml, HtmlOutputPart part) : xml_(xml), part_(part) {
    out_.reserve(xml.size());
  }

  std::string Write() && {
    for (size_t i = 0; i < xml_.size();) {
      const std::string_view rest = xml_.substr(i);
      if (rest.starts_with("<!") || rest.starts_with("<?")) {
        i = Markup(i);
      } else if (StartsTag(rest)) {
        i = Tag(i);
      } else {
        // Text, which may start with a "<" that starts no tag.
        const size_t end = std::min(xml_.find('<', i + 1), xml_.size());
        AppendText(xml_.substr(i, end - i));
        i = end;
      }
    }
    // A comment or tag the cleaner left open swallows the rest: what is still open is closed.
    while (!names_.empty()) CloseInnermost();
    return std::move(out_);
  }

 private:
  // A CDATA section, comment, processing instruction or document type at I; returns where
  // what follows it starts.
  size_t Markup(size_t i) {
    const std::string_view rest = xml_.substr(i);
    if (rest.starts_with("<![CDATA[")) {
      const size_t start = i + 9;
      const size_t end = Until(xml_, start, "]]>");
      AppendText(xml_.substr(start, end - start));
      return std::min(end + 3, xml_.size());
    }
    if (rest.starts_with("<!--")) return std::min(Until(xml_, i + 4, "-->") + 3, xml_.size());
    if (rest.starts_with("<?")) {
      // The cleaner ends every processing instruction with "?>", and one from a server page
      // ("<?php ... ?>") may hold a ">" before it.
      return std::min(Until(xml_, i + 2, "?>") + 2, xml_.size());
    }
    // The document type, which belongs before the root only.
    const size_t end = std::min(Until(xml_, i, ">") + 1, xml_.size());
    if (part_ == HtmlOutputPart::Document && depth_ == 0) out_.append(xml_.substr(i, end - i));
    return end;
  }

  // A tag at I: names as written, quoted values made XML text. Returns where what follows it
  // (or, after a script or style, its text) starts.
  size_t Tag(size_t i) {
    const std::string_view tag = xml_.substr(i, std::min(TagEnd(xml_, i) + 1, xml_.size()) - i);
    const size_t next = i + tag.size();
    if (tag.starts_with("</")) {
      EndTag(tag);
      return next;
    }
    if (tag.ends_with("/>")) {
      AppendTag(out_, tag);
      return next;
    }
    const std::string_view rawText = RawTextElementName(tag);
    const bool keep = depth_ < kMaxNesting || !rawText.empty();
    kept_.push_back(keep);
    names_.push_back(TagName(tag, 1));
    if (keep) AppendTag(out_, tag);
    ++depth_;
    return rawText.empty() ? next : RawText(next, rawText);
  }

  void EndTag(std::string_view tag) {
    const std::string_view name = TagName(tag, 2);
    // The end tag of nothing open goes.
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) return;
    // What the end tag leaves open is closed before it.
    while (names_.back() != name) CloseInnermost();
    if (kept_.back()) AppendTag(out_, tag);
    kept_.pop_back();
    names_.pop_back();
    --depth_;
  }

  // The text of a script or style from I, out of its wrapper and escaped; returns where its
  // end tag (or what else follows) starts.
  size_t RawText(size_t i, std::string_view element) {
    const size_t end = RawTextEnd(xml_, i, element);
    std::string text(xml_.substr(i, end - i));
    const size_t opening = text.find("<![CDATA[");
    if (opening != std::string::npos && text.find_first_not_of(" \t\r\n") == opening) {
      text.erase(opening, 9);
    }
    AppendXmlText(out_, text);
    return xml_.substr(end).starts_with("]]>") ? end + 3 : end;
  }

  void CloseInnermost() {
    if (kept_.back()) {
      out_ += "</";
      out_.append(names_.back());
      out_ += '>';
    }
    kept_.pop_back();
    names_.pop_back();
    --depth_;
  }

  void AppendText(std::string_view text) {
    if (part_ == HtmlOutputPart::Document && depth_ <= 0 &&
        text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
      return;
    }
    AppendXmlText(out_, text);
  }

  const std::string_view xml_;
  const HtmlOutputPart part_;
  std::string out_;
  int depth_ = 0;
  // For each open element, whether its tags go out, and its name.
  std::vector<bool> kept_;
  std::vector<std::string_view> names_;
};

std::string MakeWellFormed(std::string_view xml, HtmlOutputPart part) {
  return WellFormedWriter(xml, part).Write();
}

}  // namespace

std::string CleanHtml(std::string_view html, HtmlOutputPart part) {
  return CleanHtml(html, part, CleanerTags{});
}

std::string CleanHtml(std::string_view html, HtmlOutputPart part, const CleanerTags& tags) {
  // Tidy reads the lists as C texts.
  const std::string emptyTags(tags.emptyTags), inlineTags(tags.inlineTags),
      blockTags(tags.blockTags);
  TidySession session;
  const TidyDoc document = session.Document();
  if (document == nullptr ||
      !SetOptions(document, part,
                  CleanerTags{emptyTags.c_str(), inlineTags.c_str(), blockTags.c_str()}))
    return {};
  // Warnings and errors (non-negative) still give output; only a negative status stops it.
  if (tidySetErrorBuffer(document, &session.Diagnostics()) < 0) return {};
  const std::string input = NestingBound().Apply(EscapeServerSections(html));
  if (tidyParseString(document, input.c_str()) < 0) return {};
  if (tidyCleanAndRepair(document) < 0) return {};
  if (tidyRunDiagnostics(document) < 0) return {};
  if (tidySaveBuffer(document, &session.Output()) < 0) return {};
  const TidyBuffer& output = session.Output();
  if (output.bp == nullptr) return {};
  return MakeWellFormed(std::string_view(reinterpret_cast<const char*>(output.bp), output.size),
                        part);
}

}  // namespace KestrinCore
