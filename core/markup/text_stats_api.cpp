// The exported makers of text statistics.
#include "api/text_stats.h"
#include "base/boundary_guard.h"
#include "markup/text_stats_impl.h"

using namespace KestrinCore;

extern "C" {

// The object comes from new, so its receiver must end its life with Destroy(), which runs the
// matching delete.
TextStats* CreateTextStats(int32_t paragraphs, int32_t words, int32_t nonSpaceCharacters,
                           int32_t characters) {
  return Guard("CreateTextStats", nullptr, [&]() -> TextStats* {
    return new TextStatsImpl(paragraphs, words, nonSpaceCharacters, characters);
  });
}

// All four counts start at 0, ready to gather others through Add().
TextStats* CreateEmptyTextStats() {
  return Guard("CreateEmptyTextStats", nullptr, []() -> TextStats* { return new TextStatsImpl(); });
}
}
