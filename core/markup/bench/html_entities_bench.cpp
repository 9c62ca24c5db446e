// Decoding speed of HTML character references over note-sized and large texts.
#include <chrono>
#include <cstdio>
#include <string>

#include "markup/html_entities.h"

namespace {

// Whole units are appended until the size is reached, so the text may run past it by up to one
// unit less a byte. The reserve covers that and avoids reallocation.
std::string MakeText(size_t bytes, const std::string& unit) {
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text += unit;
  return text;
}

// The rate counts input bytes, not decoded ones. Summing the output sizes uses every result, and
// dividing by the rounds prints the size of one output, which should stay the same between runs.
void Measure(const char* label, const std::string& text, int rounds) {
  size_t total = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) total += KestrinCore::DecodeHtmlEntities(text).size();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double megabytes = static_cast<double>(text.size()) * rounds / (1024.0 * 1024.0);
  std::printf("%-28s %8.1f MB/s  (%zu output bytes)\n", label, megabytes / elapsed.count(),
              total / rounds);
}

}  // namespace

// The texts are built before the clock starts, and each is decoded five times.
int main() {
  constexpr size_t kLarge = 16 * 1024 * 1024;
  Measure("plain text", MakeText(kLarge, "The quick brown fox jumps over the lazy dog. "), 5);
  Measure("mixed references",
          MakeText(kLarge, "caf&eacute; &amp; cr&egrave;me &#233; &#x2713; &nosuch; & x; "), 5);
  Measure("many & without ;", MakeText(kLarge, "a & b && c &"), 5);
  Measure("dense named references", MakeText(kLarge, "&lt;&gt;&quot;&nbsp;&hellip;"), 5);
  return 0;
}
