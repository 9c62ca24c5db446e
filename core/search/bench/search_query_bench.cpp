// Speed of the search front end: typical typed queries, the exported validity test and
// quoting, and texts long enough to show that the cost per word stays flat.
#include <chrono>
#include <cstdio>
#include <string>

#include "api/object_deleter.h"
#include "api/search.h"
#include "base/string_impl.h"
#include "search/search_query_parser.h"

using namespace KestrinCore;

namespace {

constexpr int kRounds = 20000;
const char* const kQueries[] = {
    "meeting notes",
    "title:report* -draft",
    "\"project plan\" OR roadmap NEAR 2024",
    "tag:work AND (due:week+1 OR created:day-7) NOT has:attachments",
    "e-mail it's a.b *suffix",
};

template <class Work>
void Measure(const char* label, int count, const char* unit, Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const std::chrono::duration<double, std::micro> elapsed =
      std::chrono::steady_clock::now() - start;
  std::printf("%-40s %10.1f ms  %8.3f us per %s\n", label, elapsed.count() / 1000,
              elapsed.count() / count, unit);
}

std::string Words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += i % 3 == 0 ? "word OR " : "word ";
  return text + "end";
}

}  // namespace

int main() {
  constexpr int kQueryCount = static_cast<int>(std::size(kQueries));
  size_t sink = 0;
  Measure("parse of typed queries", kRounds * kQueryCount, "query", [&] {
    for (int round = 0; round < kRounds; ++round) {
      for (const char* query : kQueries) sink += ParseSearchQuery(query) != nullptr;
    }
  });
  Measure("IsValidSearchQuery of typed queries", kRounds * kQueryCount, "query", [&] {
    for (int round = 0; round < kRounds; ++round) {
      for (const char* query : kQueries) sink += IsValidSearchQuery(StringImpl(query));
    }
  });
  Measure("QuotePunctuationTerms of typed queries", kRounds * kQueryCount, "query", [&] {
    for (int round = 0; round < kRounds; ++round) {
      for (const char* query : kQueries) {
        const DestroyingPtr<String> quoted(QuotePunctuationTerms(StringImpl(query)));
        sink += quoted->GetSize();
      }
    }
  });
  for (const int words : {1000, 10000, 100000}) {
    const std::string text = Words(words);
    const std::string label = "parse and write of " + std::to_string(words) + " words";
    Measure(label.c_str(), words, "word",
            [&] { sink += ParseSearchQuery(text)->ToString().size(); });
  }
  std::printf("(checksum %zu)\n", sink);
  return 0;
}
