// Compiled regular expressions over UTF-8 text. Only regex_pattern.cpp talks to PCRE2, whose
// matcher keeps its backtracking state on the heap, so long inputs cannot exhaust the stack.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace KestrinCore {

// A pattern that does not compile, or a match that the engine gives up on (match limit,
// memory); the text is the engine's message.
class RegexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Byte offsets into the searched text; a group that took no part in the match has both at npos.
struct RegexGroup {
  size_t start = std::string_view::npos;
  size_t end = std::string_view::npos;
  bool Matched() const { return start != std::string_view::npos; }
};

struct RegexMatch {
  // Group 0 is the whole match.
  std::vector<RegexGroup> groups;
  std::string_view Text(std::string_view subject, size_t group) const;
};

// Patterns compile in UTF mode with Unicode properties (\w, \b and classes know letters beyond
// ASCII); malformed UTF-8 in a searched text never matches but is no error. A compiled pattern
// is immutable and may be shared between threads.
class RegexPattern {
 public:
  enum Options : unsigned { kNone = 0, kCaseless = 1 };

  // Raises RegexError when the pattern does not compile.
  explicit RegexPattern(std::string_view pattern, unsigned options = kNone);
  RegexPattern(const RegexPattern&) = delete;
  RegexPattern& operator=(const RegexPattern&) = delete;
  ~RegexPattern();

  // The whole text matches.
  bool FullMatch(std::string_view subject, RegexMatch* match = nullptr) const;
  // The first match that starts at or after from; raises RegexError when the engine fails.
  bool Search(std::string_view subject, size_t from, RegexMatch& match) const;
  // Every non-overlapping match from left to right.
  std::vector<RegexMatch> FindAll(std::string_view subject) const;
  // Every match replaced by the replacement, in which $n stands for group n (an unmatched
  // group for nothing) and $$ for a dollar sign.
  std::string ReplaceAll(std::string_view subject, std::string_view replacement) const;

 private:
  bool Run(std::string_view subject, size_t from, unsigned matchOptions, RegexMatch* match) const;

  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace KestrinCore
