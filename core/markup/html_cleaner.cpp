#include "markup/html_cleaner.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <string>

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
};
constexpr TidyOption kBodyOnly{"show-body-only", "yes"};

bool SetOptions(TidyDoc document, HtmlOutputPart part) {
  bool ok = true;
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

}  // namespace

std::string CleanHtml(std::string_view html, HtmlOutputPart part) {
  TidySession session;
  const TidyDoc document = session.Document();
  if (document == nullptr || !SetOptions(document, part)) return {};
  // Warnings and errors (non-negative) still give output; only a negative status stops it.
  if (tidySetErrorBuffer(document, &session.Diagnostics()) < 0) return {};
  const std::string input = EscapeServerSections(html);
  if (tidyParseString(document, input.c_str()) < 0) return {};
  if (tidyCleanAndRepair(document) < 0) return {};
  if (tidyRunDiagnostics(document) < 0) return {};
  if (tidySaveBuffer(document, &session.Output()) < 0) return {};
  const TidyBuffer& output = session.Output();
  return output.bp == nullptr ? std::string()
                              : std::string(reinterpret_cast<const char*>(output.bp), output.size);
}

}  // namespace KestrinCore
