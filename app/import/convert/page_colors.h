// The colours a pasted or imported page wrote as its own defaults rather than its text's: the
// page body's text and ground where the source says them, and the neutral near-black and
// near-white that light and dark pages use for plain text and paper. The note's theme gives
// those, so they go, and a page pasted in one theme reads in the other. A deliberate colour
// (dark blue text, a yellow highlight) stays, and so does the other side of it: text was chosen
// against its ground. The HTML clean-up and the rich-document conversion both ask here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrin {

struct PageDefaultColors {
  // 0xRRGGBB; none where the page says none.
  std::optional<uint32_t> text;
  std::optional<uint32_t> ground;
};

// The body's colours from its style attribute ("color", "background-color" or a "background"
// colour) and its old "text" and "bgcolor" attributes (either may be empty); the style wins.
PageDefaultColors ReadPageDefaultColors(std::string_view style, std::string_view textAttribute,
                                        std::string_view bgcolorAttribute);

// What the elements around an element leave to it.
struct PageColorsAround {
  // A ground colour stays on an element around it: its text colour was chosen against it.
  bool ground = false;
  // The text colour declaration the defaults took from an element around it, for a ground of
  // its own to keep text in.
  std::string droppedText;
};

// The declarations ("property: value", as SplitCssDeclarations gives them) of an element less
// the default colours; answers what they leave to the elements inside it.
PageColorsAround RemovePageDefaultColors(std::vector<std::string>& declarations,
                                         const PageDefaultColors& page,
                                         const PageColorsAround& around = {});

// A style attribute's text less the default colours, the other declarations as written.
std::string WithoutPageDefaultColors(std::string_view style, const PageDefaultColors& page = {});

}  // namespace Kestrin
