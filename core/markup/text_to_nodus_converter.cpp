/*
 * Turns plain text into markup by escaping it and, if asked, wrapping the addresses in it in
 * anchors. Convert takes the ranges from FindLinks and walks them once, escaping the text between
 * them as it goes. FindLinks cuts the text into runs of address characters, and only runs that
 * pass a cheap marker test reach the regular expressions. Ranges are half-open byte offsets, and
 * Convert relies on them being in order and apart.
 */
#include "markup/text_to_nodus_converter.h"

#include <algorithm>

#include "base/text_utilities.h"
#include "markup/link_patterns.h"

namespace KestrinCore {
namespace {

constexpr double kTextReserveFactor = 1.2;
constexpr double kAttributeReserveFactor = 1.1;
constexpr size_t kTabWidth = 4;
constexpr const char* kLineBreak = "<br/>";
constexpr const char* kNonBreakingSpace = "&nbsp;";

// The references of the characters both escapes replace; null for any other.
const char* QuoteReference(unsigned char c) {
  switch (c) {
    case '"':
      return "&quot;";
    case '&':
      return "&amp;";
    case '\'':
      return "&#39;";
    default:
      return nullptr;
  }
}

// Anything not listed counts, bytes from 0x80 up included, so a run is not cut inside a UTF-8
// sequence.
bool IsUrlCharacter(unsigned char c) {
  switch (c) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
    case '"':
    case '<':
    case '>':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
      return false;
    default:
      return true;
  }
}

bool EndsWithWord(std::string_view run, size_t position, std::string_view word) {
  return position >= word.size() &&
         StartsText(std::string(word), std::string(run.substr(position - word.size())));
}

bool HasLinkMarker(std::string_view run) {
  for (size_t p = 0; p < run.size(); ++p) {
    if (run[p] == ':') {
      // The slashes may come anywhere after the colon, so "a:b//c" passes too; the patterns decide
      // later.
      if (run.substr(p + 1).find("//") != std::string_view::npos) return true;
      if (EndsWithWord(run, p, "news") || EndsWithWord(run, p, "mailto")) return true;
    } else if (run[p] == '.') {
      if (EndsWithWord(run, p, "www") || EndsWithWord(run, p, "ftp")) return true;
    }
  }
  return false;
}

// The links of one run, offsets relative to the run.
std::vector<TextToNodusConverter::Link> LinksOfRun(std::string_view run) {
  std::vector<TextToNodusConverter::Link> links;
  for (const RegexMatch& match : UrlPattern().FindAll(run)) {
    links.push_back({match.groups[0].start, match.groups[0].end});
  }
  const size_t schemeLinks = links.size();
  for (const RegexMatch& match : HostNamePattern().FindAll(run)) {
    const size_t start = match.groups[0].start;
    const size_t end = match.groups[0].end;
    // URL matches win over host names: a URL at [0,16) drops a host name at [7,16), as 7 < 16 and
    // 0 < 16, while ranges that only touch are both kept.
    const bool overlaps =
        std::any_of(links.begin(), links.begin() + static_cast<ptrdiff_t>(schemeLinks),
                    [&](const TextToNodusConverter::Link& link) {
                      return start < link.end && link.start < end;
                    });
    if (!overlaps) links.push_back({start, end});
  }
  // Host names were appended behind the URLs, but Convert needs the order of position.
  std::sort(links.begin(), links.end(),
            [](const auto& a, const auto& b) { return a.start < b.start; });
  return links;
}

std::string LinkTarget(std::string_view text) {
  const std::string link(text);
  // Without a scheme, a browser would resolve the href against the current page.
  if (StartsText("www.", link)) return "http://" + link;
  if (StartsText("ftp.", link)) return "ftp://" + link;
  return link;
}

}  // namespace

void AppendEscapedText(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because bytes from 0x80 up could otherwise be negative and be dropped below as
    // control bytes.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Of "\r\n" only the "\n" writes a break, so the pair gives one.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\r' || c == '\n' || c == '\v' || c == '\f') {
      out += kLineBreak;
      continue;
    }
    if (c == ' ' || c == '\t') {
      size_t width = 0;
      for (; i < text.size() && (text[i] == ' ' || text[i] == '\t'); ++i) {
        width += text[i] == '\t' ? kTabWidth : 1;
      }
      // The inner loop stopped on the first byte after the blanks; stepping back lets the outer
      // increment land on it.
      --i;
      // A tab and a space are 5 wide: four non-breaking spaces, then an ordinary one where the
      // line can still wrap.
      for (size_t n = 1; n < width; ++n) out += kNonBreakingSpace;
      out += ' ';
      continue;
    }
    if (const char* reference = QuoteReference(c)) {
      out += reference;
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c >= 0x20 || c == '\t') {
      out += static_cast<char>(c);
    }
  }
}

void AppendEscapedAttribute(std::string& out, std::string_view text) {
  out.reserve(out.size() + static_cast<size_t>(text.size() * kAttributeReserveFactor));
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Tab and newline are kept as they are here, unlike in AppendEscapedText.
    if (c < 0x20 && c != '\t' && c != '\n') continue;
    const char* reference = QuoteReference(c);
    if (reference != nullptr) {
      out += reference;
    } else {
      out += ch;
    }
  }
}

std::vector<TextToNodusConverter::Link> TextToNodusConverter::FindLinks(std::string_view text) {
  std::vector<Link> links;
  size_t i = 0;
  while (i < text.size()) {
    if (!IsUrlCharacter(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && IsUrlCharacter(static_cast<unsigned char>(text[i]))) ++i;
    const std::string_view run = text.substr(start, i - start);
    if (!HasLinkMarker(run)) continue;
    try {
      // LinksOfRun returns in full before the first push, so a throw leaves nothing of this run
      // and keeps the links of earlier runs.
      for (const Link& link : LinksOfRun(run)) {
        links.push_back({start + link.start, start + link.end});
      }
    } catch (const RegexError&) {
      // The run keeps its text, escaped, without links.
    }
  }
  return links;
}

std::string TextToNodusConverter::Convert(const std::string& text) const {
  std::string out;
  if (text.empty()) return out;
  out.reserve(static_cast<size_t>(text.size() * kTextReserveFactor));
  const std::string_view view = text;
  if (!detectLinks_) {
    AppendEscapedText(out, view);
    return out;
  }
  size_t copied = 0;
  for (const Link& link : FindLinks(view)) {
    // The end of the previous link is in copied; a link starting before it would make the unsigned
    // difference wrap.
    AppendEscapedText(out, view.substr(copied, link.start - copied));
    const std::string_view linkText = view.substr(link.start, link.end - link.start);
    out += "<a href=\"";
    AppendEscapedAttribute(out, LinkTarget(linkText));
    out += "\">";
    AppendEscapedText(out, linkText);
    out += "</a>";
    copied = link.end;
  }
  AppendEscapedText(out, view.substr(copied));
  return out;
}

}  // namespace KestrinCore
