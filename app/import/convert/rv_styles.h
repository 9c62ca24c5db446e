// The rich-text document's numbered styles in note markup. StyleInfo says, per style index,
// which element and class stand for it and whether it is a character (kind 1) or paragraph
// (kind 2) style; kind 0 is not mapped. Indexes 0 to 31 are fixed (GetDefaultStyleInfos),
// 32 to 63 are a document's custom paragraph styles.
//
// RvfToNodusStyleImporter builds the list for one document and creates or updates the
// notebook's text styles from the CSS rules of the document's page, inside the caller's
// transaction.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "api/entity_manager.h"
#include "api/text_style.h"
#include "import/convert/rich_document.h"

namespace Kestrin {

inline constexpr int32_t kFirstCustomStyleIndex = 32;
inline constexpr int32_t kLastCustomStyleIndex = 63;

struct StyleInfo {
  int32_t index = 0;
  std::string element;
  std::string className;
  int32_t kind = 0;
  bool operator==(const StyleInfo&) const = default;
};
using StyleInfoList = std::vector<StyleInfo>;

// One CSS rule of the page: the style name of its comment, its selector, its body.
struct StyleRecord {
  std::string name;
  std::string selector;
  std::string body;
};

StyleInfoList GetDefaultStyleInfos();
// The number after the first four characters of a text that starts with "rv" or "list"
// ("rvts12" 12, "list0" 0); -1 for any other text or no number.
int32_t ParseRvStyleIndex(std::string_view text);
// The entries 32 to 63 of the view's custom paragraph styles: kind 2 (element "p") for a style
// with a default text style, else kind 1 ("span"); the class the CSS identifier of its name.
void AppendCustomStyleInfos(const RichDocumentView& view, StyleInfoList& styles);
// The rules in the order they stand.
std::vector<StyleRecord> FindStyleRecords(const std::string& html);

class RvfToNodusStyleImporter {
 public:
  // The view and the notebook are borrowed for the importer's life.
  RvfToNodusStyleImporter(RichDocumentView& view, KestrinCore::EntityManager& manager);

  // Writes the view's page (no picture files) and takes its styles.
  void ImportStyles();
  StyleInfoList GetStyles() const { return styles_; }
  void CreateStylesFromCss(const std::string& html);
  // "strong", "emphasis" and "quote" (in any case) take font and size from the surrounding
  // text: their definitions lose both.
  static void ResetInlineStyleFont(KestrinCore::TextStyle& style,
                                   KestrinCore::TextStyleService& service);

 private:
  void AddCustomStyles();

  RichDocumentView& view_;
  KestrinCore::EntityManager& manager_;
  StyleInfoList styles_;
};

}  // namespace Kestrin
