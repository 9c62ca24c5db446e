// Speed of the search front end: typical typed queries, the exported validity test and
// quoting, texts up to the word limit to show that the cost per word stays flat, and the
// refusal of a pasted page beyond the limit.
#include <chrono>
#include <cstdio>
#include <string>

#include "api/object_deleter.h"
#include "api/search.h"
#include "base/exceptions.h"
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

// Runs the work once; the work does its own repeating and count must say how many units that was.
// With 5 queries and 20000 rounds, count is 100000, and 250000 us would print as 250.0 ms and
// 2.500 us per query.
template <class Work>
void Measure(const char* label, int count, const char* unit, Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const std::chrono::duration<double, std::micro> elapsed =
      std::chrono::steady_clock::now() - start;
  std::printf("%-40s %10.1f ms  %8.3f us per %s\n", label, elapsed.count() / 1000,
              elapsed.count() / count, unit);
}

// Words(3) gives "word OR word word end". The closing word matters for a count such as 4, whose
// last piece is "word OR " and would otherwise leave the OR without a right side.
std::string Words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += i % 3 == 0 ? "word OR " : "word ";
  return text + "end";
}

}  // namespace

int main() {
  constexpr int kQueryCount = static_cast<int>(std::size(kQueries));
  // Every result is added here and the sum is printed at the end, so the compiler cannot drop the
  // measured calls as unused.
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
        // Owns the returned string, so each pass also pays for releasing it.
        const DestroyingPtr<String> quoted(QuotePunctuationTerms(StringImpl(query)));
        sink += quoted->GetSize();
      }
    }
  });
  // Words() ends with one word more than it is asked for.
  constexpr int kLimit = static_cast<int>(kMaxSearchWords) - 1;
  for (const int words : {kLimit / 16, kLimit / 4, kLimit}) {
    const std::string text = Words(words);
    // A tenth of the rounds, 2000, as these texts are far longer. Text and label are made before
    // the clock starts.
    const int rounds = kRounds / 10;
    const std::string label = "parse and write of " + std::to_string(words + 1) + " words";
    Measure(label.c_str(), rounds * (words + 1), "word", [&] {
      for (int round = 0; round < rounds; ++round) {
        sink += ParseSearchQuery(text)->ToString().size();
      }
    });
  }
  const std::string page = Words(100000);
  // Stays 0 if the parser accepts the text, which makes the program end with status 1.
  int refused = 0;
  Measure("refusal of a 100000-word text", 1, "text", [&] {
    try {
      ParseSearchQuery(page);
    } catch (const InvalidArgumentException&) {
      ++refused;
    }
  });
  if (refused != 1) {
    std::printf("the 100000-word text was not refused\n");
    return 1;
  }
  std::printf("(checksum %zu)\n", sink);
  return 0;
}
