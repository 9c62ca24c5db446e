// Speed of turning plain text into markup (prose costs one byte scan; only runs with an address
// marker meet the patterns) and of reading markup back as text and statistics.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include <tinyxml2.h>

#include "markup/nodus_reader.h"
#include "markup/nodus_text_stats_extractor.h"
#include "markup/text_extracter.h"
#include "markup/text_to_nodus_converter.h"

namespace {

// The result holds only whole units, so no tag or address is cut in half at the end. It can be
// slightly longer than asked, which is why the callers pass the real size on to Measure.
std::string MakeText(size_t bytes, const std::string& unit) {
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text += unit;
  return text;
}

// The caller gives the input size because the callback hides the text. What the callback returns
// is summed so that its work is used, and the average is printed as output units: a result's size
// for the conversions, a word count for the statistics. The indirect call happens once per round
// and costs nothing noticeable beside megabytes of text.
void Measure(const char* label, size_t bytes, int rounds, const std::function<size_t()>& run) {
  size_t total = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) total += run();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double megabytes = static_cast<double>(bytes) * rounds / (1024.0 * 1024.0);
  std::printf("%-34s %8.1f MB/s  (%zu output units)\n", label, megabytes / elapsed.count(),
              total / rounds);
}

}  // namespace

// One converter serves all three text inputs. Prose has no addresses, the second input has three
// on every line, and the third mixes a tab, runs of blanks and CRLF line ends.
int main() {
  using namespace KestrinCore;
  constexpr size_t kLarge = 8 * 1024 * 1024;
  const TextToNodusConverter converter;
  const std::string prose = MakeText(kLarge, "The quick brown fox jumps over the lazy dog.\n");
  Measure("text to markup, prose", prose.size(), 5,
          [&] { return converter.Convert(prose).size(); });
  const std::string links = MakeText(kLarge,
                                     "see https://example.com/a?b=1&c=2 or www.example.org, mail "
                                     "mailto:ann@example.com\n");
  Measure("text to markup, dense links", links.size(), 3,
          [&] { return converter.Convert(links).size(); });
  const std::string blanks = MakeText(kLarge, "a\t  b    c\r\n");
  Measure("text to markup, blank runs", blanks.size(), 5,
          [&] { return converter.Convert(blanks).size(); });

  const std::string markup =
      "<html><body>" +
      MakeText(kLarge, "<p>Some <b>bold</b> text &amp; more&nbsp;text.</p><ul><li>item</li></ul>") +
      "</body></html>";
  Measure("markup to text", markup.size(), 3,
          [&] { return ExtractTextFromHtmlStdString(markup, LineEnding::Lf).size(); });
  // The document and the extractor are made anew in each round, so this figure includes parsing
  // the markup as well as the walk that counts.
  Measure("markup text statistics", markup.size(), 3, [&] {
    tinyxml2::XMLDocument document(kNodusProcessEntities, kNodusWhitespace);
    ReadNodus(document, markup);
    NodusTextStatsExtractor extractor;
    document.Accept(&extractor);
    return static_cast<size_t>(extractor.GetStats()->GetWordCount());
  });
  return 0;
}
