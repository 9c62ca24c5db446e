/*
 * Renders Markdown with md4c, which delivers the HTML in pieces to a callback that joins them in
 * one string.
 */
#include "markup/markdown.h"

#include <md4c-html.h>
#include <md4c.h>

#include <stdexcept>

namespace KestrinCore {
namespace {

constexpr unsigned kRendererFlags = 0;

// The pieces are not NUL-terminated, so size sets the length; out is the string given to md_html.
void AppendChunk(const MD_CHAR* text, MD_SIZE size, void* out) {
  static_cast<std::string*>(out)->append(text, size);
}

}  // namespace

unsigned MarkdownParserFlags() {
  return MD_FLAG_PERMISSIVEURLAUTOLINKS | MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH |
         MD_FLAG_WIKILINKS;
}

std::string ConvertMarkdownToHtml(std::string_view markdown) {
  std::string html;
  if (md_html(markdown.data(), static_cast<MD_SIZE>(markdown.size()), AppendChunk, &html,
              MarkdownParserFlags(), kRendererFlags) != 0) {
    // HTML collected before the failure is dropped.
    throw std::runtime_error("the Markdown renderer failed");
  }
  return html;
}

}  // namespace KestrinCore
