// Feeds arbitrary bytes to the HTML cleaner, as a whole page and as a body, and stops when what
// it answers is not well-formed XML: every reader after it parses that text as XML.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "markup/html_cleaner.h"

using namespace KestrinCore;

namespace {

void CheckWellFormed(const std::string& xml, const char* part) {
  if (xml.empty()) return;
  tinyxml2::XMLDocument document;
  if (document.Parse(xml.data(), xml.size()) == tinyxml2::XML_SUCCESS) return;
  std::fprintf(stderr, "the cleaned %s is not well-formed: %s\n%s\n", part, document.ErrorStr(),
               xml.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view html(reinterpret_cast<const char*>(data), size);
  CheckWellFormed(CleanHtml(html, HtmlOutputPart::Document), "page");
  // The body is a run of elements and text: one root makes it a document.
  const std::string body = CleanHtml(html, HtmlOutputPart::Body);
  if (!body.empty()) CheckWellFormed("<body>" + body + "</body>", "body");
  return 0;
}
