/*
 * Translates between CSS declaration text and formatting objects, and builds a style sheet from
 * stored style records. Each conversion parses the text into a CssPropertySet and works on single
 * properties; the writing ones print the set again, so properties they do not handle pass through.
 * StyleSheetText takes the cascaded definition of each record, drops declarations that are not
 * inert, and picks a selector from the wrapper tag. Lengths and numbers that cannot be read become
 * unset rather than errors.
 */
#include "styles/style_css.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>

#include "api/character_formatting.h"
#include "api/color.h"
#include "api/formatting.h"
#include "api/object_deleter.h"
#include "api/paragraph_formatting.h"
#include "base/regex_pattern.h"
#include "base/string_impl.h"
#include "base/unicode.h"
#include "markup/css_property_set.h"
#include "styles/text_style_impl.h"
#include "value_types/css_color.h"

namespace KestrinCore {
namespace {

constexpr int kMaxCascadeDepth = 10;
// A number of at most nine digits before and after the point, not the tail of a longer one:
// nothing longer fits a length anyway, and stored text is read whatever its size.
constexpr const char* kNumber = "(?<![\\d.])(-?\\d{1,9}(?:\\.\\d{1,9})?)";

std::string Group(std::string_view text, const RegexMatch& match, size_t group) {
  return std::string(match.Text(text, group));
}

// The number comes from a pattern with at most nine digits a side, so stod cannot overflow. 12px
// gives 12 * 72 / 96 = 9, and 1.5pt is cut to 1. The range check must come before the cast,
// because converting a double that does not fit int16_t is undefined behaviour.
Nullable<int16_t> LengthOf(const std::string& number, const std::string& unit) {
  double points = std::stod(number);
  if (unit == "px") points = points * 72 / 96;
  points = std::trunc(points);
  if (points < INT16_MIN || points > INT16_MAX) return {};
  return static_cast<int16_t>(points);
}

std::string Points(int16_t value) { return std::to_string(value) + "pt"; }

// Gives the first family without its quotes: 'Courier New', monospace yields Courier New, ending
// at the second quote mark, and Arial, sans-serif yields Arial, ending at the comma.
std::string FirstFamily(const std::string& value) {
  std::string family;
  int quotes = 0;
  for (char c : value) {
    if (c == '\'' || c == '"') {
      if (++quotes == 2) break;
      continue;
    }
    if (c == ',') break;
    family += c;
  }
  return family;
}

bool IsTrue(const Nullable<bool>& flag) { return !flag.IsNull() && flag.GetValue(); }

// Unset in the formatting: the property goes, unless the reader could not read it anyway.
template <class Reader>
void RemoveUnlessUnreadable(CssPropertySet& set, const std::string& name, Reader read) {
  // A font size of 2em makes ReadCssLength answer unset, so it stays; 12pt can be read, so its
  // absence from the formatting counts as cleared, and it is removed.
  const CssProperty& current = set.GetProperty(name);
  if (current.IsValid() && read(current.GetValue()).IsNull()) return;
  set.Remove(name);
}

struct Margins {
  Nullable<int16_t> top, right, bottom, left;
};

// Reads only the shorthand with four values, or a lone 0 for all sides; 10px alone gives four
// unset sides. A value without a unit counts as points, so 8px 0 4px 0 becomes 6, 0, 3, 0.
Margins ReadMargins(const std::string& value) {
  if (value == "0") return {int16_t(0), int16_t(0), int16_t(0), int16_t(0)};
  const std::string one = std::string(kNumber) + "(p[tx])?";
  static const RegexPattern pattern(one + " " + one + " " + one + " " + one);
  RegexMatch match;
  if (!pattern.Search(value, 0, match)) return {};
  // Each value adds two capture groups, number and unit, so side i has groups 2i + 1 and 2i + 2:
  // the left margin, i = 3, reads groups 7 and 8. Another capturing group in kNumber would shift
  // them.
  auto at = [&](size_t i) {
    const std::string unit =
        match.groups[2 * i + 2].Matched() ? Group(value, match, 2 * i + 2) : "pt";
    return LengthOf(Group(value, match, 2 * i + 1), unit);
  };
  return {at(0), at(1), at(2), at(3)};
}

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsElementName(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsAsciiLetterOrDigit(c)) return false;
  }
  return true;
}

// A declaration that can do nothing beyond setting its own property: no block or rule ends,
// no comments, escapes, at-rules, addresses or markup.
bool IsInertDeclaration(const CssProperty& property) {
  for (char c : property.GetName()) {
    if (!IsAsciiLetterOrDigit(c) && c != '-') return false;
  }
  // CSS function names ignore case, so the search for banned text below needs a lower-case copy;
  // URL( must be caught like url(.
  const std::string value = ToLowerCase(property.GetValue());
  // A semicolon or brace would end the declaration or block, an angle bracket could start markup,
  // and a backslash could spell a banned word as an escape.
  for (char c : value) {
    if (c == '{' || c == '}' || c == ';' || c == '<' || c == '>' || c == '@' || c == '\\' ||
        c == '\n' || c == '\r') {
      return false;
    }
  }
  // image-set( is listed beside url( because it also accepts an address as a plain string.
  for (const char* banned : {"url(", "image-set(", "expression(", "/*", "*/"}) {
    if (value.find(banned) != std::string::npos) return false;
  }
  return !property.GetName().empty();
}

std::string InertDeclarations(const std::string& css) {
  CssPropertySet kept;
  for (const CssProperty& property : CssPropertySet::Parse(css)) {
    if (IsInertDeclaration(property)) kept.Add(property);
  }
  return kept.ToString();
}

}  // namespace

Nullable<int16_t> ReadCssLength(const std::string& value) {
  if (value == "0") return int16_t(0);
  static const RegexPattern pattern(std::string(kNumber) + "(p[tx])");
  RegexMatch match;
  if (!pattern.Search(value, 0, match)) return {};
  return LengthOf(Group(value, match, 1), Group(value, match, 2));
}

Nullable<float> ReadCssNumber(const std::string& value) {
  if (value == "0") return 0.0f;
  // The middle dot matches any character, so a match has at least three characters: 1.3 is read as
  // such, 150% gives 150 with the 5 in the middle, and 2 is unset.
  static const RegexPattern pattern("(?<!\\d)(\\d{1,9}.\\d{1,9})(?!\\d)");
  RegexMatch match;
  if (!pattern.Search(value, 0, match)) return {};
  return std::stof(Group(value, match, 1));
}

CharacterFormatting* CharacterFormattingFromCss(const std::string& css) {
  const CssPropertySet set = CssPropertySet::Parse(css);
  DestroyingPtr<CharacterFormatting> formatting(CreateCharacterFormatting());
  for (const CssProperty& property : set) {
    const std::string& name = property.GetName();
    const std::string& value = property.GetValue();
    if (name == "background-color") {
      formatting->SetBackgroundColor(*DestroyingPtr<Color>(ParseCssColor(value)));
    } else if (name == "color") {
      formatting->SetColor(*DestroyingPtr<Color>(ParseCssColor(value)));
    } else if (name == "font-family") {
      formatting->SetFontName(StringImpl(FirstFamily(value)));
    } else if (name == "font-size") {
      formatting->SetFontSize(ReadCssLength(value));
    } else if (name == "font-weight") {
      // A property that is present sets a definite value, so font-weight: normal gives false,
      // while a missing one leaves bold unset.
      formatting->SetBold(value == "bold");
    } else if (name == "font-style") {
      formatting->SetItalic(value == "italic");
    } else if (name == "text-decoration") {
      formatting->SetStrikeout(value.find("line-through") != std::string::npos);
      formatting->SetUnderline(value.find("underline") != std::string::npos);
    }
  }
  return formatting.release();
}

ParagraphFormatting* ParagraphFormattingFromCss(const std::string& css) {
  const CssPropertySet set = CssPropertySet::Parse(css);
  DestroyingPtr<ParagraphFormatting> formatting(CreateParagraphFormatting());
  const std::string align = set.GetProperty("text-align").GetValue();
  if (align == "left") formatting->SetAlignment(ParagraphAlignment::Left);
  if (align == "center") formatting->SetAlignment(ParagraphAlignment::Center);
  if (align == "right") formatting->SetAlignment(ParagraphAlignment::Right);
  if (align == "justify") formatting->SetAlignment(ParagraphAlignment::Justify);
  if (set.HasProperty("text-indent")) {
    formatting->SetFirstLineIndent(ReadCssLength(set.GetProperty("text-indent").GetValue()));
  }
  if (set.HasProperty("line-height")) {
    formatting->SetLineHeight(ReadCssNumber(set.GetProperty("line-height").GetValue()));
  }
  if (set.HasProperty("margin")) {
    const Margins margins = ReadMargins(set.GetProperty("margin").GetValue());
    if (!margins.top.IsNull()) formatting->SetSpaceBefore(margins.top);
    if (!margins.right.IsNull()) formatting->SetRightIndent(margins.right);
    if (!margins.bottom.IsNull()) formatting->SetSpaceAfter(margins.bottom);
    if (!margins.left.IsNull()) formatting->SetLeftIndent(margins.left);
  }
  return formatting.release();
}

std::string ApplyCharacterFormattingToCss(const std::string& definition,
                                          const CharacterFormatting& formatting) {
  CssPropertySet set = CssPropertySet::Parse(definition);
  auto colour = [&](const std::string& name, const Color& color) {
    set.Remove(name);
    if (!color.IsEmpty() && !color.IsDefault()) set.Add(CssProperty(name, ToHexColorString(color)));
  };
  colour("background-color", formatting.GetBackgroundColor());
  set.Remove("font-weight");
  // False and unset are written alike: neither leaves a font-weight declaration behind.
  if (IsTrue(formatting.GetBold())) set.Add(CssProperty("font-weight", "bold"));
  colour("color", formatting.GetColor());
  set.Remove("font-family");
  const std::string font = formatting.GetFontName().c_str();
  if (!font.empty()) {
    // Names with a space are quoted, and FirstFamily strips the quotes again when the text is
    // read.
    set.Add(CssProperty("font-family",
                        font.find(' ') != std::string::npos ? "\"" + font + "\"" : font));
  }
  if (formatting.GetFontSize().IsNull()) {
    RemoveUnlessUnreadable(set, "font-size", ReadCssLength);
  } else {
    set.Remove("font-size");
    set.Add(CssProperty("font-size", Points(formatting.GetFontSize().GetValue())));
  }
  set.Remove("font-style");
  if (IsTrue(formatting.GetItalic())) set.Add(CssProperty("font-style", "italic"));
  set.Remove("text-decoration");
  if (!formatting.GetStrikeout().IsNull() || !formatting.GetUnderline().IsNull()) {
    std::string decoration;
    if (IsTrue(formatting.GetStrikeout())) decoration += "line-through ";
    if (IsTrue(formatting.GetUnderline())) decoration += "underline ";
    while (!decoration.empty() && decoration.back() == ' ') decoration.pop_back();
    if (!decoration.empty()) set.Add(CssProperty("text-decoration", decoration));
  }
  return set.ToString();
}

std::string ApplyParagraphFormattingToCss(const std::string& definition,
                                          const ParagraphFormatting& formatting) {
  CssPropertySet set = CssPropertySet::Parse(definition);
  set.Remove("text-align");
  if (!formatting.GetAlignment().IsNull()) {
    const char* align = "left";
    switch (formatting.GetAlignment().GetValue()) {
      case ParagraphAlignment::Center:
        align = "center";
        break;
      case ParagraphAlignment::Right:
        align = "right";
        break;
      case ParagraphAlignment::Justify:
        align = "justify";
        break;
      default:
        break;
    }
    set.Add(CssProperty("text-align", align));
  }
  if (formatting.GetFirstLineIndent().IsNull()) {
    RemoveUnlessUnreadable(set, "text-indent", ReadCssLength);
  } else {
    set.Remove("text-indent");
    set.Add(CssProperty("text-indent", Points(formatting.GetFirstLineIndent().GetValue())));
  }
  if (formatting.GetLineHeight().IsNull()) {
    RemoveUnlessUnreadable(set, "line-height", ReadCssNumber);
  } else {
    char text[32];
    // Two decimals keep whole numbers readable by ReadCssNumber, which needs a character between
    // digits: 2 is written as 2.00, because a plain 2 would read back as unset.
    std::snprintf(text, sizeof text, "%.2f", formatting.GetLineHeight().GetValue());
    set.Remove("line-height");
    set.Add(CssProperty("line-height", text));
  }
  const Nullable<int16_t>* margins[] = {&formatting.GetSpaceBefore(), &formatting.GetRightIndent(),
                                        &formatting.GetSpaceAfter(), &formatting.GetLeftIndent()};
  bool anyMargin = false;
  for (const auto* margin : margins) anyMargin = anyMargin || !margin->IsNull();
  if (!anyMargin) {
    RemoveUnlessUnreadable(set, "margin", [](const std::string& value) -> Nullable<int16_t> {
      return ReadMargins(value).top;
    });
  } else {
    std::string value;
    for (const auto* margin : margins) {
      if (!value.empty()) value += ' ';
      // The shorthand needs all four values, so once one side is set the unset ones become 0: a
      // left indent of 10 alone gives 0 0 0 10pt, which reads back as four set sides.
      value += margin->IsNull() ? std::string("0") : Points(margin->GetValue());
    }
    set.Remove("margin");
    set.Add(CssProperty("margin", value));
  }
  return set.ToString();
}

std::optional<std::string> CascadedDefinition(const TextStyleDataMap& records,
                                              const std::string& id) {
  auto current = records.find(id);
  if (current == records.end()) return std::nullopt;
  std::string result = current->second.definition;
  // The step limit also ends a chain of bases that loops back on itself.
  for (int depth = 0; depth < kMaxCascadeDepth; ++depth) {
    const std::string& baseId = current->second.baseStyleId;
    if (baseId.empty()) break;
    auto base = records.find(baseId);
    if (base == records.end()) break;
    if (!base->second.definition.empty()) {
      CssPropertySet set = CssPropertySet::Parse(result);
      set.AddMissingValues(CssPropertySet::Parse(base->second.definition));
      result = set.ToString();
    }
    current = base;
  }
  return result;
}

bool IsPrintableCssIdentifier(const std::string& text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (char c : text) {
    // Bytes from 0x80 up pass, so UTF-8 names are accepted; the cast is needed because char may be
    // signed and such bytes negative.
    if (!IsAsciiLetterOrDigit(c) && c != '-' && c != '_' && static_cast<unsigned char>(c) < 0x80) {
      return false;
    }
  }
  return true;
}

std::optional<std::string> StyleSheetText(const TextStyleDataMap& records,
                                          const std::string& scope) {
  // The scope is printed into selectors as it is, so a bad one stops the whole sheet, while a bad
  // name in a record costs only that record's rule.
  if (!IsPrintableCssIdentifier(scope)) return std::nullopt;
  // These resets come first so that style rules of equal specificity further down override them.
  std::string sheet =
      "p {text-indent: 0; padding: 0; margin: 0;}\nh1,h2,h3,h4,h5,h6 {font-weight: normal; "
      "margin-block-start: 0; margin-block-end: 0;}\n";
  for (const auto& [id, record] : records) {
    const std::optional<std::string> cascaded = CascadedDefinition(records, id);
    if (!cascaded) return std::nullopt;
    // A style whose names cannot be printed safely gets no rule rather than a broken one.
    if (!IsPrintableCssIdentifier(record.identifier) || !IsElementName(record.wrapperTag)) continue;
    // Filtering after the cascade also covers the declarations inherited from bases.
    const std::string declarations = InertDeclarations(*cascaded);
    std::string selector = "." + record.identifier;
    if (record.wrapperTag != "span" && record.wrapperTag != "p") {
      // Paragraph tags are styled by class or tag, as in .heading-1, h1. Other tags, such as a,
      // are matched only by tag below the scope class, as in .kx a.
      if (GetTagTextStyleType(record.wrapperTag) == StyleType::Paragraph) {
        selector += ", " + record.wrapperTag;
      } else {
        selector = "." + scope + " " + record.wrapperTag;
        // Link and internal link share the tag a; the attribute test keeps their rules apart and
        // makes this one more specific.
        if (record.identifier == "link---internal") selector += "[href^=\"kestrinapp:\"]";
      }
    }
    if (record.identifier == "normal") selector = "p, div, " + selector;
    sheet += selector + " {\n" + declarations + "\n}\n";
    if (record.identifier == "normal") {
      CssPropertySet document = CssPropertySet::Parse(declarations);
      // Body and table cells take the text settings of normal but not its paragraph spacing.
      document.Remove("margin");
      document.Remove("padding");
      sheet += "body." + scope + ", ." + scope + " td, ." + scope + " th {\n" +
               document.ToString() + "\n}\n";
    }
  }
  return sheet;
}

}  // namespace KestrinCore
