/*
 * Removes from CSS the colours that merely repeat a page's plain text and paper, so that the
 * note's theme can supply them, and keeps those that were chosen. ReadPageDefaultColors finds the
 * page's own pair, and the two removal functions pass it to one shared mask that judges text and
 * ground together. RemovePageDefaultColors works down a tree: what it returns for an element is to
 * be passed as the surroundings of that element's children. WithoutPageDefaultColors judges a
 * single style by itself.
 */
#include "import/convert/page_colors.h"

#include <QString>
#include <algorithm>

#include "api/color.h"
#include "api/object_deleter.h"
#include "interop/core_strings.h"
#include "markup/css_declarations.h"

namespace Kestrin {
namespace {

// A channel spread this small reads as grey; lightness (max + min) / 2 up to kNearBlack reads
// as black text, from kNearWhite as white paper.
constexpr int kNeutralSpread = 32;
// Both limits are inclusive: the greys #4d4d4d (77) and #d9d9d9 (217) still count, #4e4e4e and
// #d8d8d8 do not.
constexpr int kNearBlack = 77;
constexpr int kNearWhite = 217;

enum class Side { None, Text, Ground };

// The result is a view into the caller's text and lives no longer than that text.
std::string_view TrimmedCss(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<uint32_t> ParseRgb(std::string_view value) {
  const KestrinCore::DestroyingPtr<KestrinCore::Color> color(ParseColorString(
      *ToCoreString(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())))));
  if (!color || color->IsEmpty()) return std::nullopt;
  // Packed as 0xRRGGBB, so "#336699" gives 0x336699 and two spellings of one colour compare equal.
  // Any alpha is left out.
  return (uint32_t{color->GetRed()} << 16) | (uint32_t{color->GetGreen()} << 8) | color->GetBlue();
}

bool IsNeutralExtreme(uint32_t rgb) {
  const int channels[] = {int(rgb >> 16) & 0xff, int(rgb >> 8) & 0xff, int(rgb) & 0xff};
  const int high = *std::max_element(std::begin(channels), std::end(channels));
  const int low = *std::min_element(std::begin(channels), std::end(channels));
  const int lightness = (high + low) / 2;
  // For #333340 the spread is 13 and the lightness 57, so it passes as black. #000080 is as dark,
  // but its spread of 128 makes it a colour.
  return high - low <= kNeutralSpread && (lightness <= kNearBlack || lightness >= kNearWhite);
}

// When read by ReadColorDeclaration, a side other than None comes with an rgb value, which
// IsDefault relies on when it dereferences it.
struct ColorDeclaration {
  Side side = Side::None;
  std::optional<uint32_t> rgb;
};

ColorDeclaration ReadColorDeclaration(std::string_view declaration) {
  const size_t colon = declaration.find(':');
  if (colon == std::string_view::npos) return {};
  std::string property(TrimmedCss(declaration.substr(0, colon)));
  std::transform(property.begin(), property.end(), property.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  ColorDeclaration read;
  if (property == "color") read.side = Side::Text;
  if (property == "background-color" || property == "background") read.side = Side::Ground;
  if (read.side != Side::None) read.rgb = ParseRgb(TrimmedCss(declaration.substr(colon + 1)));
  // A colour property whose value cannot be read as a colour counts as no colour at all, so the
  // mask keeps it.
  if (!read.rgb) read.side = Side::None;
  return read;
}

bool IsDefault(const ColorDeclaration& color, const PageDefaultColors& page) {
  // A page colour matters only for its own side: text equal to the page's ground colour is not a
  // default for that reason.
  const std::optional<uint32_t>& own = color.side == Side::Text ? page.text : page.ground;
  return IsNeutralExtreme(*color.rgb) || (own && *own == *color.rgb);
}

// Which declarations go; groundKept says whether a ground of their own stays.
std::vector<bool> DefaultColorMask(const std::vector<std::string_view>& declarations,
                                   const PageDefaultColors& page, bool groundAround,
                                   bool& groundKept) {
  // Two passes, because a default may go only once the whole list is known: a deliberate colour
  // later in it protects a default on the other side. In "color:#000; background:#ffcc00" the
  // yellow keeps the black, while in "color:#000; background:#fff" both go.
  std::vector<ColorDeclaration> colors;
  bool deliberateText = false;
  bool deliberateGround = false;
  for (std::string_view declaration : declarations) {
    colors.push_back(ReadColorDeclaration(declaration));
    const ColorDeclaration& color = colors.back();
    if (color.side == Side::None || IsDefault(color, page)) continue;
    (color.side == Side::Text ? deliberateText : deliberateGround) = true;
  }
  // A ground from an enclosing element protects text as well, which would otherwise take the
  // theme's colour on a ground it was not chosen for. It does not protect a default ground.
  const bool keepText = deliberateGround || groundAround;
  std::vector<bool> drop;
  groundKept = false;
  for (const ColorDeclaration& color : colors) {
    const bool kept = color.side == Side::None || !IsDefault(color, page) ||
                      (color.side == Side::Text ? keepText : deliberateText);
    drop.push_back(!kept);
    groundKept = groundKept || (kept && color.side == Side::Ground);
  }
  return drop;
}

}  // namespace

PageDefaultColors ReadPageDefaultColors(std::string_view style, std::string_view textAttribute,
                                        std::string_view bgcolorAttribute) {
  PageDefaultColors page;
  if (!textAttribute.empty()) page.text = ParseRgb(TrimmedCss(textAttribute));
  if (!bgcolorAttribute.empty()) page.ground = ParseRgb(TrimmedCss(bgcolorAttribute));
  // The style is read after the attributes and so overrides them, and a later declaration
  // overrides an earlier one, as in CSS.
  for (const std::string& declaration : KestrinCore::SplitCssDeclarations(style)) {
    const ColorDeclaration color = ReadColorDeclaration(declaration);
    if (color.side == Side::Text) page.text = color.rgb;
    if (color.side == Side::Ground) page.ground = color.rgb;
  }
  return page;
}

PageColorsAround RemovePageDefaultColors(std::vector<std::string>& declarations,
                                         const PageDefaultColors& page,
                                         const PageColorsAround& around) {
  // These views point into the caller's strings, so they must not be used after the loop below
  // starts moving those strings out.
  const std::vector<std::string_view> views(declarations.begin(), declarations.end());
  bool groundKept = false;
  const std::vector<bool> drop = DefaultColorMask(views, page, around.ground, groundKept);
  // Starts as a copy, so a ground kept further up stays in force for everything below it.
  PageColorsAround inside = around;
  inside.ground = around.ground || groundKept;
  std::vector<std::string> kept;
  bool textKept = false;
  for (size_t i = 0; i < declarations.size(); ++i) {
    // Read before the string is moved at the end of the round; afterwards its text would be gone.
    const bool text = ReadColorDeclaration(declarations[i]).side == Side::Text;
    if (text && drop[i]) inside.droppedText = declarations[i];
    if (text && !drop[i]) textKept = true;
    if (!drop[i]) kept.push_back(std::move(declarations[i]));
  }
  // Text inherited from above is the theme's now; on a ground of its own it takes back the
  // colour it was chosen with.
  if (groundKept && !textKept && !around.ground && !around.droppedText.empty())
    kept.push_back(around.droppedText);
  // An element with a text or ground of its own settles the matter for its children. Without one
  // the dropped colour travels on: an outer "color:#000" is dropped, and an inner element with
  // just "background:#ffcc00" gets it back.
  if (textKept || groundKept) inside.droppedText.clear();
  declarations = std::move(kept);
  return inside;
}

std::string WithoutPageDefaultColors(std::string_view style, const PageDefaultColors& page) {
  // Each declaration's place with its ";" and the blanks after it, so that what stays keeps
  // its spelling.
  std::vector<std::pair<size_t, size_t>> places;
  std::vector<std::string_view> declarations;
  for (size_t start = 0; start < style.size();) {
    // In "color:#000; margin:0" the first place runs from 0 to 12, past the semicolon and the
    // blank, while its text ends at 10. Dropping it leaves "margin:0" exactly as written.
    size_t end = KestrinCore::FindCssDeclarationEnd(style, start);
    const size_t textEnd = end == std::string_view::npos ? style.size() : end;
    end = end == std::string_view::npos ? style.size() : end + 1;
    while (end < style.size() && style[end] == ' ') ++end;
    places.emplace_back(start, end);
    declarations.push_back(style.substr(start, textEnd - start));
    start = end;
  }
  bool groundKept = false;
  // Nothing is known of enclosing elements here, so no ground around is assumed, and groundKept is
  // merely required by the call.
  const std::vector<bool> drop = DefaultColorMask(declarations, page, false, groundKept);
  std::string kept;
  for (size_t i = 0; i < places.size(); ++i)
    if (!drop[i]) kept += style.substr(places[i].first, places[i].second - places[i].first);
  return kept;
}

}  // namespace Kestrin
