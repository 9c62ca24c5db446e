// Sorting speed of note-list values: numbers, texts (collated twice per comparison) and dates,
// the way a list sorted by one attribute compares them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "values/value_impl.h"

namespace {

using KestrinCore::DestroyingPtr;
using KestrinCore::Ordering;
using KestrinCore::Value;

// Shuffles the values, sorts them in place and prints the time per comparison. Pass at least two
// values, since the last figure divides by the number of comparisons.
void Measure(const char* label, std::vector<DestroyingPtr<Value>>& values) {
  // The fixed seed repeats the same order in each run, and the shuffle stays outside the timed
  // span.
  std::mt19937 random(42);
  std::shuffle(values.begin(), values.end(), random);
  size_t comparisons = 0;
  const auto start = std::chrono::steady_clock::now();
  // The counter is captured by reference because std::sort may copy its comparator.
  std::sort(values.begin(), values.end(), [&comparisons](const auto& a, const auto& b) {
    ++comparisons;
    // Equal values must give false, as std::sort needs a strict weak ordering.
    return a->CompareTo(*b) == Ordering::Less;
  });
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%-24s %7zu values  %8.1f ms  %6.0f ns/comparison\n", label, values.size(),
              elapsed.count() * 1e3, elapsed.count() * 1e9 / static_cast<double>(comparisons));
}

}  // namespace

int main() {
  constexpr int kCount = 100000;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> number(-1e6, 1e6);
  // The modulus 7 below must match the number of words.
  const char* words[] = {"alpha", "Beta", "gamma", "Delta", "\xc3\xa9t\xc3\xa9", "zulu", "Zeta"};

  std::vector<DestroyingPtr<Value>> numbers;
  std::vector<DestroyingPtr<Value>> texts;
  std::vector<DestroyingPtr<Value>> dates;
  for (int i = 0; i < kCount; ++i) {
    // Indexes 0, 50, 100 and so on are null: 2000 of the 100000.
    numbers.emplace_back(i % 50 == 0 ? new KestrinCore::NumberValueImpl()
                                     : new KestrinCore::NumberValueImpl(number(random)));
    texts.emplace_back(new KestrinCore::TextValueImpl(std::string(words[random() % 7]) + " " +
                                                      std::to_string(random() % 1000)));
    dates.emplace_back(KestrinCore::DateTimeValueImpl::FromSeconds(random() % 2000000000));
  }
  Measure("numbers (2% null)", numbers);
  Measure("texts", texts);
  Measure("dates", dates);
  return 0;
}
