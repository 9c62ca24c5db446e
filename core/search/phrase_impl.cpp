/*
 * Takes the typed wildcard markers off a word and writes the phrase back in two syntaxes.
 * ParsePhrase looks only at the first and the last character, so a "*" further in stays part of
 * the text. FormatPhrase doubles apostrophes for an SQL literal and quotes by Unicode class;
 * FormatFts5Phrase leaves apostrophes single for a bound value and quotes everything but
 * barewords. The two results are therefore not interchangeable.
 */
#include "search/phrase_impl.h"

#include "base/string_impl.h"
#include "base/unicode.h"
#include "storage/sqlite_session.h"

namespace KestrinCore {
namespace {

constexpr char kWildcard = '*';
constexpr char kQuote = '"';

// Unicode classes these six as math symbols and not as punctuation, so they are listed on their
// own.
bool IsQuotedSymbol(char32_t c) {
  switch (c) {
    case U'+':
    case U'<':
    case U'=':
    case U'>':
    case U'|':
    case U'~':
      return true;
    default:
      return false;
  }
}

bool NeedsQuotes(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    // NextCodePoint moves i on, which is why the loop has no step of its own.
    const char32_t c = NextCodePoint(text, i);
    if (IsPunctuationCodePoint(c) || IsSeparatorCodePoint(c) || IsQuotedSymbol(c)) return true;
  }
  return false;
}

constexpr unsigned char kSubstitute = 0x1A;
constexpr unsigned char kFirstNonAscii = 0x80;

bool IsFts5Bareword(const std::string& text) {
  // FTS5 knows its keywords in upper case only, so "and" stays bare. The empty text is refused too
  // and ends up as a pair of double quotes.
  if (text.empty() || text == "AND" || text == "OR" || text == "NOT" || text == "NEAR")
    return false;
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 on would be negative and fail the last comparison
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    const bool ok = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                    (byte >= '0' && byte <= '9') || byte == '_' || byte == kSubstitute ||
                    byte >= kFirstNonAscii;
    if (!ok) return false;
  }
  return true;
}

}  // namespace

PhraseImpl& PhraseImpl::operator=(const PhraseImpl& other) {
  if (this != &other) {
    // The text is copied into a new object, so two phrases never share one. If that throws, this
    // phrase is unchanged.
    text_ = std::make_unique<StringImpl>(other.text_->Text());
    position_ = other.position_;
  }
  return *this;
}

PhraseImpl ParsePhrase(const std::string& text) {
  const bool leading = !text.empty() && text.front() == kWildcard;
  const bool trailing = !text.empty() && text.back() == kWildcard;
  // Tested first, or "*foo*" would lose only its trailing marker. "**" is too short for this
  // branch and goes to the next, which gives the text "*" with Trailing.
  if (text.size() > 2 && leading && trailing) {
    return PhraseImpl(text.substr(1, text.size() - 2), WildcardPosition::Both);
  }
  if (text.size() >= 2 && trailing) {
    return PhraseImpl(text.substr(0, text.size() - 1), WildcardPosition::Trailing);
  }
  if (text.size() >= 2 && leading) return PhraseImpl(text.substr(1), WildcardPosition::Leading);
  return PhraseImpl(text, WildcardPosition::None);
}

std::string FormatPhrase(const Phrase& phrase, WildcardSupport support) {
  std::string text = EscapeSqliteStringValue(AsStdString(phrase.GetText()));
  if (NeedsQuotes(text)) text = kQuote + text + kQuote;
  if (support == WildcardSupport::None) return text;
  const bool full = support == WildcardSupport::Full;
  switch (phrase.GetWildcardPosition()) {
    case WildcardPosition::Leading:
      return full ? kWildcard + text : text;
    case WildcardPosition::Trailing:
      return text + kWildcard;
    case WildcardPosition::Both:
      // With trailing markers only, Both keeps its prefix half: "foo" becomes foo*, while Leading
      // above falls back to plain foo.
      return full ? kWildcard + text + kWildcard : text + kWildcard;
    case WildcardPosition::None:
      break;
  }
  return text;
}

std::string FormatFts5Phrase(const Phrase& phrase) {
  const std::string text = AsStdString(phrase.GetText());
  std::string written;
  if (IsFts5Bareword(text)) {
    written = text;
  } else {
    written += kQuote;
    for (const char c : text) {
      if (c == kQuote) written += kQuote;
      written += c;
    }
    written += kQuote;
  }
  const WildcardPosition position = phrase.GetWildcardPosition();
  // The marker goes after the closing quote, since inside the quotes it would be part of the text:
  // "a b" with Trailing gives "a b"*.
  if (position == WildcardPosition::Trailing || position == WildcardPosition::Both)
    written += kWildcard;
  return written;
}

}  // namespace KestrinCore
