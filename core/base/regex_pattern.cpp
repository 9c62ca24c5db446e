/*
 * Wraps PCRE2's 8-bit API. The constructor compiles the pattern once; FullMatch and Search both go
 * through Run, which makes its own match data for each call, so concurrent calls on one pattern
 * share no mutable state. FindAll repeats Search, and ReplaceAll builds on FindAll. Matches hold
 * byte offsets rather than text, so RegexMatch::Text needs the same subject again.
 */
#include "base/regex_pattern.h"

// Must come before pcre2.h, which maps its generic names to the 8-bit functions by it; a code unit
// is then one byte.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace KestrinCore {
namespace {

constexpr size_t kErrorTextSize = 256;

std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[kErrorTextSize];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  // A negative length means PCRE2 has no text for the code, so the number itself is reported.
  return length < 0 ? "regular expression error " + std::to_string(code)
                    : std::string(reinterpret_cast<const char*>(buffer), length);
}

struct MatchData {
  explicit MatchData(const pcre2_code* code)
      : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
    if (data == nullptr) throw RegexError("out of memory for a regular expression match");
  }
  ~MatchData() { pcre2_match_data_free(data); }
  pcre2_match_data* data;
};

}  // namespace

struct RegexPattern::Compiled {
  // Stays null when compilation fails; pcre2_code_free accepts null, so the throwing constructor
  // cleans up without a special case.
  pcre2_code* code = nullptr;
  ~Compiled() { pcre2_code_free(code); }
};

std::string_view RegexMatch::Text(std::string_view subject, size_t group) const {
  // An unknown group and an unmatched one both read as empty; only Matched() tells them from a
  // group that matched empty text. The view points into subject and must not outlive it.
  if (group >= groups.size() || !groups[group].Matched()) return {};
  return subject.substr(groups[group].start, groups[group].end - groups[group].start);
}

RegexPattern::RegexPattern(std::string_view pattern, unsigned options)
    : compiled_(std::make_unique<Compiled>()) {
  // Without PCRE2_MATCH_INVALID_UTF, a malformed subject would make pcre2_match return an error,
  // which Run turns into an exception.
  uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
  if (options & kCaseless) flags |= PCRE2_CASELESS;
  int error = 0;
  PCRE2_SIZE offset = 0;
  compiled_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                  flags, &error, &offset, nullptr);
  if (compiled_->code == nullptr) {
    throw RegexError(ErrorText(error) + " at offset " + std::to_string(offset));
  }
}

RegexPattern::~RegexPattern() = default;

bool RegexPattern::Run(std::string_view subject, size_t from, unsigned matchOptions,
                       RegexMatch* match) const {
  MatchData data(compiled_->code);
  const int rc = pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()),
                             subject.size(), from, matchOptions, data.data, nullptr);
  // No match leaves *match as it was.
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) throw RegexError(ErrorText(rc));
  if (match != nullptr) {
    // The pattern's group count plus one, so groups that took no part still get an entry, left at
    // npos.
    const uint32_t pairs = pcre2_get_ovector_count(data.data);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.data);
    match->groups.assign(pairs, RegexGroup{});
    for (uint32_t i = 0; i < pairs; ++i) {
      if (ovector[2 * i] == PCRE2_UNSET) continue;
      match->groups[i] = RegexGroup{ovector[2 * i], ovector[2 * i + 1]};
    }
  }
  return true;
}

bool RegexPattern::FullMatch(std::string_view subject, RegexMatch* match) const {
  return Run(subject, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED, match);
}

bool RegexPattern::Search(std::string_view subject, size_t from, RegexMatch& match) const {
  // Ends FindAll's loop: "x*" on "ab" matches empty at 0, 1 and 2, then from is 3 and the search
  // stops.
  if (from > subject.size()) return false;
  return Run(subject, from, 0, &match);
}

std::vector<RegexMatch> RegexPattern::FindAll(std::string_view subject) const {
  std::vector<RegexMatch> matches;
  size_t from = 0;
  RegexMatch match;
  while (Search(subject, from, match)) {
    const RegexGroup whole = match.groups[0];
    matches.push_back(match);
    // An empty match moves on by one byte so the search cannot stand still.
    from = whole.end > whole.start ? whole.end : whole.end + 1;
  }
  return matches;
}

std::string RegexPattern::ReplaceAll(std::string_view subject, std::string_view replacement) const {
  std::string out;
  size_t copied = 0;
  for (const RegexMatch& match : FindAll(subject)) {
    out.append(subject.substr(copied, match.groups[0].start - copied));
    for (size_t i = 0; i < replacement.size(); ++i) {
      const char c = replacement[i];
      // A dollar sign at the very end, or before anything but a digit or another dollar sign, is
      // copied literally.
      if (c != '$' || i + 1 == replacement.size()) {
        out.push_back(c);
      } else if (replacement[i + 1] == '$') {
        out.push_back('$');
        ++i;
      } else if (replacement[i + 1] >= '0' && replacement[i + 1] <= '9') {
        // Takes one digit only: $12 is group 1 followed by a literal 2.
        out.append(match.Text(subject, static_cast<size_t>(replacement[i + 1] - '0')));
        ++i;
      } else {
        out.push_back(c);
      }
    }
    copied = match.groups[0].end;
  }
  out.append(subject.substr(copied));
  return out;
}

}  // namespace KestrinCore
