#include "search/search_query_tokenizer.h"

#include <algorithm>
#include <array>

#include "base/text_utilities.h"
#include "base/unicode.h"

namespace KestrinCore {
namespace {

constexpr int32_t kUndecodable = -1;
constexpr int32_t kFirstPrintable = 0x20;
constexpr int32_t kDelete = 0x7F;
constexpr int32_t kSectionSign = 0xA7;

// Dropped outside quotes; the plus sign survives only inside a relative date.
constexpr std::array<int32_t, 10> kIgnoredSymbols = {'+', '=', '<', '>', '~',
                                                     '|', '#', '$', '`', '^'};

bool IsIgnoredSymbol(int32_t c) {
  return std::find(kIgnoredSymbols.begin(), kIgnoredSymbols.end(), c) != kIgnoredSymbols.end();
}

bool IsControl(int32_t c) { return c == kUndecodable || c < kFirstPrintable || c == kDelete; }

// The words that a "+" and a number may follow in the relative dates of the date fields.
bool IsDateOffsetUnit(const std::string& text) {
  const std::string lower = ToLowerCase(text);
  return lower == "day" || lower == "week" || lower == "year";
}

}  // namespace

SearchQueryTokenizer::SearchQueryTokenizer(const std::string& query)
    : codePoints_(Utf8StringToUnicodeVector(query)) {
  ScanToken();
}

Token SearchQueryTokenizer::NextToken() {
  Token token = current_;
  ScanToken();
  return token;
}

bool SearchQueryTokenizer::IsDateOffsetPlus(bool inQuotes) const {
  if (inQuotes || codePoints_[next_] != '+') return false;
  if (current_.Text.empty() || next_ + 1 >= codePoints_.size()) return false;
  const int32_t following = codePoints_[next_ + 1];
  if (following < 0 || !IsNumberCodePoint(static_cast<char32_t>(following))) return false;
  return IsDateOffsetUnit(current_.Text);
}

void SearchQueryTokenizer::ClassifyKeyword() {
  const std::string& text = current_.Text;
  if (text == "AND") {
    current_.Type = TokenType::And;
  } else if (text == "OR") {
    current_.Type = TokenType::Or;
  } else if (text == "NOT") {
    current_.Type = TokenType::Not;
  } else if (text == "NEAR") {
    current_.Type = TokenType::Near;
  }
}

void SearchQueryTokenizer::ScanToken() {
  std::string& text = current_.Text;
  text.clear();
  current_.Type = TokenType::Text;
  bool inQuotes = false;
  for (; next_ < codePoints_.size(); ++next_) {
    const int32_t c = codePoints_[next_];
    if (IsControl(c)) continue;
    if (inQuotes && c != '"') {
      AppendUtf8(text, static_cast<char32_t>(c));
      continue;
    }
    if (IsIgnoredSymbol(c) && !IsDateOffsetPlus(inQuotes)) continue;
    switch (c) {
      case ' ':
        if (text.empty()) continue;
        ClassifyKeyword();
        ++next_;
        return;
      case '"':
        if (inQuotes) {
          // An empty pair never closes: the quotes stay open.
          if (text.empty()) continue;
          ++next_;
          if (next_ < codePoints_.size() && codePoints_[next_] == '*') {
            text += '*';
            ++next_;
          }
          return;  // a quoted keyword is a plain word
        }
        if (!text.empty()) {
          ClassifyKeyword();
          return;  // the quote opens the next token
        }
        inQuotes = true;
        continue;
      case ':':
        if (!text.empty()) return;  // the colon follows as a token of its own
        current_.Type = TokenType::Colon;
        text = ":";
        ++next_;
        return;
      case '+':  // only a relative date's plus gets here
        text += '+';
        continue;
      case '-':
        if (text.empty()) {
          current_.Type = TokenType::Not;
          text = "-";
          ++next_;
          return;
        }
        text += '-';  // a hyphenated word stays one word
        continue;
      case '*':
        // A run of asterisks counts as one.
        if (next_ == 0 || codePoints_[next_ - 1] != '*') text += '*';
        continue;
      case '_':
      case '/':
      case kSectionSign:
        AppendUtf8(text, static_cast<char32_t>(c));
        continue;
      default:
        if (!IsPunctuationCodePoint(static_cast<char32_t>(c))) {
          AppendUtf8(text, static_cast<char32_t>(c));
        }
        continue;
    }
  }
  if (inQuotes) text.clear();  // an unterminated phrase is dropped
  ClassifyKeyword();
  if (text.empty()) current_.Type = TokenType::End;
}

}  // namespace KestrinCore
