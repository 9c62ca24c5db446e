#include "markup/nodus_reader.h"

#include <array>
#include <utility>

#include "api/text_conversions.h"
#include "base/text_utilities.h"
#include "markup/html5_printer.h"
#include "markup/html_cleaner.h"
#include "markup/nodus_elements.h"
#include "markup/nodus_whitespace.h"
#include "markup/void_elements.h"

namespace KestrinCore {
namespace {

constexpr std::string_view kEndMarkerName = "kestrin-end-of-markup";
constexpr std::string_view kEndMarker = "<kestrin-end-of-markup/>";
constexpr std::string_view kEmptyValue = "=\"\"";
constexpr std::string_view kQuoteReference = "&quot;";
// Elements whose text HTML reads up to their end tag, markup characters and all.
constexpr std::array<std::string_view, 2> kRawTextElements{"script", "style"};

bool IsTagSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsRawTextElementName(std::string_view name) {
  for (std::string_view rawName : kRawTextElements) {
    if (SameAsciiLetters(name, rawName)) return true;
  }
  return false;
}

bool IsBlank(std::string_view text) {
  for (char c : text) {
    if (!IsTagSpace(c)) return false;
  }
  return true;
}

// Where "</name" starts at or after from, ignoring ASCII case; the end when it never does.
size_t FindEndTag(std::string_view markup, size_t from, std::string_view name) {
  for (size_t at = markup.find("</", from); at != std::string_view::npos;
       at = markup.find("</", at + 2)) {
    if (SameAsciiLetters(markup.substr(at + 2, name.size()), name)) return at;
  }
  return markup.size();
}

// One past the end of the construct at i that starts with opening and ends with closing.
size_t SkipPast(std::string_view markup, size_t i, std::string_view opening,
                std::string_view closing) {
  const size_t found = markup.find(closing, i + opening.size());
  return found == std::string_view::npos ? markup.size() : found + closing.size();
}

// The markup with edits at rising positions; the text between them is copied in runs, and
// markup without an edit in one copy.
class EditedMarkup {
 public:
  explicit EditedMarkup(std::string_view markup) : markup_(markup) {}

  // Puts text in place of [from, to); from == to inserts it, empty text drops the range.
  void Replace(size_t from, size_t to, std::string_view text) {
    if (!edited_) out_.reserve(markup_.size() + markup_.size() / 32);
    edited_ = true;
    out_.append(markup_.substr(copied_, from - copied_));
    out_.append(text);
    copied_ = to;
  }
  std::string Take() {
    if (!edited_) return std::string(markup_);
    out_.append(markup_.substr(copied_));
    return std::move(out_);
  }

 private:
  std::string_view markup_;
  std::string out_;
  size_t copied_ = 0;
  bool edited_ = false;
};

// The attribute whose name starts at J: one without a value gets an empty one, an unquoted value
// goes in double quotes. Answers where what follows it starts.
size_t EditAttribute(std::string_view markup, size_t j, EditedMarkup& edits) {
  const size_t n = markup.size();
  // A name runs to a blank, "/", ">" or "="; a leading "=" belongs to it, as in HTML.
  ++j;
  while (j < n && !IsTagSpace(markup[j]) && markup[j] != '/' && markup[j] != '>' &&
         markup[j] != '=') {
    ++j;
  }
  size_t k = j;
  while (k < n && IsTagSpace(markup[k])) ++k;
  if (k >= n || markup[k] != '=') {
    edits.Replace(j, j, kEmptyValue);
    return j;
  }
  j = k + 1;
  while (j < n && IsTagSpace(markup[j])) ++j;
  if (j < n && (markup[j] == '"' || markup[j] == '\'')) {
    const size_t close = markup.find(markup[j], j + 1);
    return close == std::string_view::npos ? n : close + 1;
  }
  // Unquoted: up to a blank or the ">".
  const size_t valueStart = j;
  std::string quoted = "\"";
  for (; j < n && !IsTagSpace(markup[j]) && markup[j] != '>'; ++j) {
    if (markup[j] == '"') {
      quoted.append(kQuoteReference);
    } else {
      quoted += markup[j];
    }
  }
  quoted += '"';
  edits.Replace(valueStart, j, quoted);
  return j;
}

// A start tag from its name on: the attributes made XML's, a void element closed. Answers
// where the tag ends and whether it opened an element.
size_t EditStartTag(std::string_view markup, size_t nameEnd, std::string_view name,
                    EditedMarkup& edits, bool& opens) {
  const size_t n = markup.size();
  size_t j = nameEnd;
  bool closed = false;
  bool selfClosed = false;
  while (j < n && !closed) {
    const char c = markup[j];
    if (IsTagSpace(c)) {
      ++j;
    } else if (c == '>') {
      closed = true;
      ++j;
    } else if (c == '/') {
      selfClosed = j + 1 < n && markup[j + 1] == '>';
      closed = selfClosed;
      // A slash elsewhere than before the ">" means nothing in HTML.
      if (!selfClosed) edits.Replace(j, j + 1, {});
      j += selfClosed ? 2 : 1;
    } else {
      j = EditAttribute(markup, j, edits);
    }
  }
  opens = closed && !selfClosed && !IsVoidElementName(name);
  if (!closed) return n;
  if (!selfClosed && !opens) edits.Replace(j - 1, j - 1, "/");
  return j;
}

enum class Parse { Broken, WithoutRoot, WithRoot };

// The parser answers success at an end tag on the top level and drops everything after it. A
// marker element after the text shows whether the parse got to the end; it goes again.
Parse ParseWhole(tinyxml2::XMLDocument& document, std::string text) {
  text += kEndMarker;
  if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return Parse::Broken;
  tinyxml2::XMLElement* marker = document.LastChildElement();
  if (marker == nullptr || document.LastChild() != marker ||
      std::string_view(marker->Name()) != kEndMarkerName) {
    document.Clear();
    return Parse::Broken;
  }
  document.DeleteNode(marker);
  return document.RootElement() != nullptr ? Parse::WithRoot : Parse::WithoutRoot;
}

Parse ParseAs(tinyxml2::XMLDocument& document, std::string markup, NodusBlanks blanks) {
  if (blanks == NodusBlanks::Kept) markup = ProtectWhitespaceRuns(markup);
  return ParseWhole(document, std::move(markup));
}

}  // namespace

std::string CloseHtmlShortForms(std::string_view markup) {
  EditedMarkup edits(markup);
  const size_t n = markup.size();
  size_t i = 0;
  while (i < n) {
    i = markup.find('<', i);
    if (i == std::string_view::npos) break;
    const std::string_view rest = markup.substr(i);
    size_t end = 0;
    if (rest.starts_with("<!--")) {
      end = SkipPast(markup, i, "<!--", "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      end = SkipPast(markup, i, "<![CDATA[", "]]>");
    } else if (rest.starts_with("<?")) {
      end = SkipPast(markup, i, "<?", "?>");
    } else if (rest.starts_with("<!")) {
      end = SkipPast(markup, i, "<!", ">");
    }
    if (end != 0) {
      i = end;
      continue;
    }
    const bool isEndTag = rest.starts_with("</");
    const size_t nameStart = i + (isEndTag ? 2 : 1);
    if (nameStart >= n || !IsAsciiLetter(markup[nameStart])) {
      // No tag: the parser decides.
      ++i;
      continue;
    }
    size_t nameEnd = nameStart;
    while (nameEnd < n && !IsTagSpace(markup[nameEnd]) && markup[nameEnd] != '/' &&
           markup[nameEnd] != '>') {
      ++nameEnd;
    }
    const std::string_view name = markup.substr(nameStart, nameEnd - nameStart);
    if (isEndTag) {
      const size_t close = markup.find('>', nameEnd);
      end = close == std::string_view::npos ? n : close + 1;
      if (IsVoidElementName(name)) edits.Replace(i, end, {});
      i = end;
      continue;
    }
    bool opens = false;
    i = EditStartTag(markup, nameEnd, name, edits, opens);
    if (opens && IsRawTextElementName(name)) i = FindEndTag(markup, i, name);
  }
  return edits.Take();
}

NodusReading ReadNodus(tinyxml2::XMLDocument& document, std::string_view markup,
                       NodusBlanks blanks) {
  document.Clear();
  if (IsBlank(markup)) return NodusReading::Empty;
  const Parse asWritten = ParseAs(document, CloseHtmlShortForms(markup), blanks);
  if (asWritten == Parse::WithRoot) return NodusReading::AsWritten;
  // Broken, or text without an element: the cleaner reads it as a browser would.
  document.Clear();
  const std::string cleaned = CleanHtml(markup, HtmlOutputPart::Body);
  if (IsBlank(cleaned)) {
    return asWritten == Parse::WithoutRoot ? NodusReading::Empty : NodusReading::Failed;
  }
  Parse repaired = ParseAs(document, cleaned, blanks);
  if (repaired == Parse::WithoutRoot) {
    // Text alone reads as one paragraph, as plain text becomes markup.
    document.Clear();
    repaired = ParseAs(document, "<p>" + cleaned + "</p>", blanks);
  }
  if (repaired == Parse::WithRoot) return NodusReading::Repaired;
  document.Clear();
  return NodusReading::Failed;
}

std::optional<std::string> PrintNodusAsRead(std::string_view markup, MarkupRepair repair) {
  tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
  const NodusReading reading = ReadNodus(document, markup, NodusBlanks::Kept);
  if (reading == NodusReading::Empty) return std::string();
  if (reading == NodusReading::Failed ||
      (reading == NodusReading::Repaired && repair == MarkupRepair::Refused)) {
    return std::nullopt;
  }
  Html5Printer printer;
  document.Print(&printer);
  return std::string(printer.CStr());
}

}  // namespace KestrinCore
