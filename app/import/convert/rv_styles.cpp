/*
 * Maps the numbered styles of a rich-text document to note styles. A table of 32 fixed entries
 * followed by 32 from the view gives the element for each style number, and an entry's position
 * equals that number. The CSS rules of the exported page are then walked in order: a rule whose
 * name the notebook already has is merged into that style, another creates a style if the table
 * maps its number. The constructor completes the table, so it is ready before rules are taken.
 */
#include "import/convert/rv_styles.h"

#include <Poco/RegularExpression.h>

#include <QByteArray>
#include <charconv>
#include <set>

#include "api/character_formatting.h"
#include "api/core_values.h"
#include "api/nullable.h"
#include "api/object_deleter.h"
#include "api/text_conversions.h"
#include "api/text_style_repository.h"
#include "api/text_style_service.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

constexpr int32_t kNotMapped = 0;
constexpr int32_t kCharacterStyle = 1;
constexpr int32_t kParagraphStyle = 2;
constexpr size_t kStylePrefixLength = 4;

// Callers subscript the list with the style number, so a row must stand at the position its index
// states. Rows 28 to 31 map to nothing but hold their places, so that the custom styles start at
// 32.
const StyleInfo kDefaultStyles[] = {
    {0, "p", "", 0},
    {1, "a", "", 1},
    {2, "span", "comment", 1},
    {3, "var", "", 1},
    {4, "span", "value", 1},
    {5, "span", "plain-text", 1},
    {6, "dfn", "", 1},
    {7, "em", "", 1},
    {8, "strong", "", 1},
    {9, "q", "", 1},
    {10, "code", "", 1},
    {11, "span", "footnote", 1},
    {12, "span", "caption", 1},
    {13, "h1", "", 2},
    {14, "h2", "", 2},
    {15, "h3", "", 2},
    {16, "h4", "", 2},
    {17, "h5", "", 2},
    {18, "h6", "", 2},
    {19, "span", "acronym", 1},
    {20, "span", "address", 1},
    {21, "span", "date", 1},
    {22, "p", "salutation", 2},
    {23, "samp", "", 1},
    {24, "p", "signature", 2},
    {25, "p", "title", 2},
    {26, "p", "subtitle", 2},
    {27, "span", "document-title", 1},
    {28, "span", "", 0},
    {29, "span", "", 0},
    {30, "span", "", 0},
    {31, "span", "", 0},
};

// A rule: selector, a space, the name in a comment, anything up to "{", the body up to "}".
constexpr char kRulePattern[] =
    "(rv[tp]s\\d+|p,ul,ol) /\\* ([\\w\\s`~!@#$%^&*()\\-_=+{}\\[\\]:\";?'<>,.\\\\|]+) "
    "\\*/.+?\\{(.+?)\\}";

std::string TrimmedAscii(const std::string& text) {
  // The range 9 to 13 covers tab, line feed, vertical tab, form feed and carriage return. Text of
  // blanks alone comes out empty.
  auto blank = [](char c) { return c == ' ' || (c >= 9 && c <= 13); };
  size_t start = 0;
  size_t end = text.size();
  while (start < end && blank(text[start])) ++start;
  while (end > start && blank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

bool EqualsIgnoringCase(const std::string& text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the text is lowered, so word must be given in lower case. The cast is needed because
    // std::tolower is undefined for negative char values, such as UTF-8 bytes where char is
    // signed.
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  return true;
}

}  // namespace

StyleInfoList GetDefaultStyleInfos() {
  return StyleInfoList(std::begin(kDefaultStyles), std::end(kDefaultStyles));
}

int32_t ParseRvStyleIndex(std::string_view text) {
  if (!text.starts_with("rv") && !text.starts_with("list")) return -1;
  // Guards the substr below, which throws when the text is shorter than the prefix: "rv" passes
  // the first test with only two characters.
  if (text.size() <= kStylePrefixLength) return -1;
  const std::string_view digits = text.substr(kStylePrefixLength);
  int32_t value = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole rest must be a number that fits: "rvts12" gives 12, "rvts12x" stops early and gives
  // -1. A minus sign is accepted, so "rvts-5" gives -5, which callers turn away with their test
  // for index < 0.
  if (error != std::errc() || end != digits.data() + digits.size()) return -1;
  return value;
}

std::vector<StyleRecord> FindStyleRecords(const std::string& html) {
  // Compiled once, on the first call. RE_DOTALL lets the body run over several lines, and the lazy
  // quantifier ends it at the first closing brace.
  static const Poco::RegularExpression rule(
      kRulePattern, Poco::RegularExpression::RE_UTF8 | Poco::RegularExpression::RE_DOTALL, true);
  std::vector<StyleRecord> records;
  std::string::size_type offset = 0;
  Poco::RegularExpression::MatchVec groups;
  while (offset < html.size() && rule.match(html, offset, groups) > 0) {
    // The pattern captures selector, name and body, but StyleRecord starts with the name, hence
    // the order 2, 1, 3.
    records.push_back({html.substr(groups[2].offset, groups[2].length),
                       html.substr(groups[1].offset, groups[1].length),
                       html.substr(groups[3].offset, groups[3].length)});
    // Match offsets count from the start of html, so the search resumes just behind the closing
    // brace. A match is never empty, so the loop advances.
    offset = groups[0].offset + groups[0].length;
  }
  return records;
}

void AppendCustomStyleInfos(const RichDocumentView& view, StyleInfoList& styles) {
  // An entry is added for unnamed styles too. The list must already hold the 32 fixed entries, or
  // positions and style numbers would drift apart.
  for (int32_t i = kFirstCustomStyleIndex; i <= kLastCustomStyleIndex; ++i) {
    const RichParagraphStyle style = view.GetParagraphStyle(i);
    // Zero is a valid default text style and makes a paragraph style; only a negative value means
    // there is none.
    const int32_t kind = style.defaultTextStyle >= 0 ? kParagraphStyle : kCharacterStyle;
    const CoreStringPtr identifier(CreateCssIdentifier(*ToCoreString(style.name)));
    styles.push_back({i, kind == kParagraphStyle ? "p" : "span",
                      identifier ? std::string(identifier->c_str()) : std::string(), kind});
  }
}

RvfToNodusStyleImporter::RvfToNodusStyleImporter(RichDocumentView& view,
                                                 KestrinCore::EntityManager& manager)
    : view_(view), manager_(manager), styles_(GetDefaultStyleInfos()) {
  AddCustomStyles();
}

void RvfToNodusStyleImporter::AddCustomStyles() { AppendCustomStyleInfos(view_, styles_); }

void RvfToNodusStyleImporter::ImportStyles() {
  RichDocumentHtmlCallbacks callbacks;
  // Only the CSS of this page is used, so the view is told not to write its pictures.
  callbacks.saveImage = [](const Graphic&, QString&, bool& doDefault) { doDefault = false; };
  const QByteArray page = view_.SaveHtml(callbacks);
  CreateStylesFromCss(page.toStdString());
}

void RvfToNodusStyleImporter::CreateStylesFromCss(const std::string& html) {
  KestrinCore::TextStyleRepository& repository = *manager_.GetTextStyleRepository();
  KestrinCore::TextStyleService& service = *manager_.GetTextStyleService();
  std::set<std::string> skipped;
  for (const StyleRecord& record : FindStyleRecords(html)) {
    const std::string body = TrimmedAscii(record.body);
    if (record.name.starts_with('*')) {
      std::string selector = record.selector;
      if (const size_t at = selector.rfind("rvts"); at != std::string::npos) {
        selector.replace(at, kStylePrefixLength, "rvps");
      }
      skipped.insert(selector);
      continue;
    }
    if (skipped.count(record.selector)) continue;
    const CoreStringPtr name = ToCoreString(QString::fromStdString(record.name));
    // Looked up by name before the selector is examined, so "p,ul,ol" can update an existing style
    // although its index of -1 bars it from creating one.
    if (KestrinCore::TextStyle* style = repository.FindByName(*name)) {
      service.MergeDefinition(style, *ToCoreString(QString::fromStdString(body)));
      ResetInlineStyleFont(*style, service);
      continue;
    }
    const int32_t index = ParseRvStyleIndex(record.selector);
    if (index < 0 || index >= static_cast<int32_t>(styles_.size())) continue;
    const StyleInfo& entry = styles_[static_cast<size_t>(index)];
    // Numbers 0 and 28 to 31 have no element to create a style with, and a blank name could not
    // identify one.
    if (entry.kind == kNotMapped || TrimmedAscii(record.name).empty()) continue;
    KestrinCore::TextStyle* style = CreateTextStyle(
        *name, *ToCoreString(QString::fromStdString(entry.element)), *GetNullUuid());
    style->SetDefinition(*ToCoreString(QString::fromStdString(body)));
    repository.Add(style);
    // Has to follow SetDefinition, as it derives the formatting from the style's definition and
    // writes it back without font and size.
    ResetInlineStyleFont(*style, service);
  }
}

void RvfToNodusStyleImporter::ResetInlineStyleFont(KestrinCore::TextStyle& style,
                                                   KestrinCore::TextStyleService& service) {
  const std::string identifier = style.GetIdentifier().c_str();
  if (!EqualsIgnoringCase(identifier, "strong") && !EqualsIgnoringCase(identifier, "emphasis") &&
      !EqualsIgnoringCase(identifier, "quote")) {
    return;
  }
  const KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> formatting(
      service.CharacterFormattingFrom(style));
  if (!formatting) return;
  // An empty name and an empty Nullable stand for "not set". The change reaches the style only
  // through ApplyCharacterFormatting, since formatting is a separate object.
  formatting->SetFontName(*ToCoreString(QString()));
  formatting->SetFontSize(KestrinCore::Nullable<int16_t>());
  service.ApplyCharacterFormatting(*formatting, &style);
}

}  // namespace Kestrin
