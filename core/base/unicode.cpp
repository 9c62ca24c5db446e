/*
 * Decodes UTF-8 into code points, looks them up in ICU's character data and encodes the results
 * again; comparison, case mapping, accent removal and character classes all build on this.
 * Malformed bytes are read as "?" rather than reported. Ordering goes through an ICU collator,
 * while equality compares bytes or lower-cased code points, so the two can disagree: CompareTexts
 * folds final sigma to sigma and finds them equal, SameTexts doesn't. The state kept between calls
 * is a collator prototype shared by all threads, and a clone and two buffers per thread.
 */
#include "base/unicode.h"
#include "base/text_utilities.h"

#include <memory>
#include <mutex>
#include <stdexcept>

#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

namespace KestrinCore {
namespace {

Ordering FromSign(int value) {
  return value < 0 ? Ordering::Less : (value > 0 ? Ordering::Greater : Ordering::Equal);
}

// ICU collators are cheap to clone; one per thread keeps comparisons free of locks.
icu::Collator& ThreadCollator() {
  static std::once_flag once;
  static std::unique_ptr<icu::Collator> prototype;
  // If the function throws, the flag stays unset and the next call tries again.
  std::call_once(once, [] {
    UErrorCode status = U_ZERO_ERROR;
    prototype.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !prototype) throw std::runtime_error("ICU collator unavailable");
    // Tertiary strength tells accents and case apart. CompareStrings relies on that, and
    // CompareTexts therefore folds case before it collates.
    prototype->setStrength(icu::Collator::TERTIARY);
  });
  // Must come after call_once, which fills the prototype. The clone is made when a thread first
  // gets here and lives as long as the thread.
  thread_local std::unique_ptr<icu::Collator> collator(prototype->clone());
  return *collator;
}

Ordering Collate(std::string_view a, std::string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = ThreadCollator().compareUTF8(
      icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
      icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  // If ICU fails, the byte order decides, so the caller still gets a result.
  if (U_FAILURE(status)) return FromSign(a.compare(b));
  return FromSign(static_cast<int>(result));
}

// Maps one code point to exactly one other. The byte length may still change, so the reserved size
// is only an estimate.
std::string MapEach(std::string_view s, char32_t (*map)(char32_t)) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) AppendUtf8(out, map(NextCodePoint(s, i)));
  return out;
}

// Simple case folding; ASCII folds to ASCII lower case, so it skips the table look-up.
void FoldInto(std::string_view s, std::string& out) {
  // The ASCII run at the start is written in place: index look-ups fold mostly ASCII texts.
  out.resize(s.size());
  size_t i = 0;
  for (; i < s.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(s[i]);
    if (byte >= 0x80) break;
    out[i] = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
  }
  // Cuts the buffer back to the ASCII run; the rest is appended, since a folded code point may
  // take a different number of bytes. For a text of ASCII only, this changes nothing.
  out.resize(i);
  while (i < s.size()) {
    const unsigned char byte = static_cast<unsigned char>(s[i]);
    if (byte < 0x80) {
      out.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte));
      ++i;
    } else {
      AppendUtf8(out, SimpleFold(NextCodePoint(s, i)));
    }
  }
}

}  // namespace

// Needs i < s.size() and moves i past what it has read. After a malformed sequence i has moved by
// one byte only, so decoding resumes at the next byte: a truncated E2 82 gives two "?". As i
// always moves, loops over a text end.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  constexpr char32_t kUndecodable = U'?';
  const unsigned char lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  size_t extra = 0;
  char32_t c = 0;
  // The lowest code point that needs this many bytes; a smaller result is an overlong form.
  char32_t smallest = 0;
  // C0 and C1 are left out because they could only encode values below 0x80.
  if (lead >= 0xC2 && lead < 0xE0) {
    c = lead & 0x1F;
    extra = 1;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    c = lead & 0x0F;
    extra = 2;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    c = lead & 0x07;
    extra = 3;
    smallest = 0x10000;
  } else {
    return kUndecodable;  // a stray continuation byte, an overlong lead or no lead at all
  }
  // A separate position, so that i moves past the continuation bytes only when the whole sequence
  // is valid.
  size_t at = i;
  for (size_t k = 0; k < extra; ++k, ++at) {
    if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) return kUndecodable;
    // Each continuation byte adds six bits. For E2 82 AC, c goes from 0x2 to 0x82 to 0x20AC.
    c = (c << 6) | (static_cast<unsigned char>(s[at]) & 0x3F);
  }
  // Also turns down surrogates: ED A0 80 is well formed by its bits but decodes to D800.
  if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kUndecodable;
  i = at;
  return c;
}

std::vector<char32_t> DecodeUtf8Plain(std::string_view s) {
  std::vector<char32_t> out;
  // An upper bound, since each code point takes at least one byte.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
  return out;
}

// The inverse of NextCodePoint: 0x20AC gives E2 82 AC. Nothing is checked here, so a surrogate is
// written as three bytes, and c must not exceed 0x10FFFF.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | ((c >> 18) & 0x07)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

char32_t SimpleLower(char32_t c) {
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}
char32_t SimpleUpper(char32_t c) {
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}
// Folding goes further than lower-casing: final sigma becomes sigma here, but is left alone by
// SimpleLower.
char32_t SimpleFold(char32_t c) {
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

// Decomposes, drops the marks and composes what is left: U+00E9 becomes "e" plus U+0301, and "e"
// remains. A combining mark on its own gives an empty text.
std::string UnaccentCodePoint(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return out;
  }
  UErrorCode status = U_ZERO_ERROR;
  // Both instances belong to ICU and must not be deleted. ICU calls do nothing once status holds a
  // failure, so one test below covers both.
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    AppendUtf8(out, c);
    return out;
  }
  icu::UnicodeString decomposed;
  nfd->normalize(icu::UnicodeString(static_cast<UChar32>(c)), decomposed, status);
  icu::UnicodeString kept;
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 part = decomposed.char32At(i);
    // Only non-spacing marks go; spacing marks, which some scripts use for vowels, are kept.
    if (u_charType(part) != U_NON_SPACING_MARK) kept.append(part);
    // The string is UTF-16, so a code point beyond 0xFFFF takes two steps.
    i += U16_LENGTH(part);
  }
  // Composing again matters for characters that decompose without any accent: a Hangul syllable
  // falls into its jamo and is put together here.
  icu::UnicodeString composed;
  nfc->normalize(kept, composed, status);
  if (U_FAILURE(status)) {
    AppendUtf8(out, c);
    return out;
  }
  composed.toUTF8String(out);
  return out;
}

Ordering CompareStrings(std::string_view a, std::string_view b) { return Collate(a, b); }

Ordering CompareTexts(std::string_view a, std::string_view b) {
  // Index look-ups compare a lot; folding into reused buffers keeps allocations out of it.
  thread_local std::string left;
  thread_local std::string right;
  FoldInto(a, left);
  FoldInto(b, right);
  return Collate(left, right);
}

bool SameStrings(std::string_view a, std::string_view b) { return a == b; }

// Compares code point by code point after simple lower-casing. Undecodable bytes have become "?"
// by then and equal a real "?" or each other.
bool SameTexts(std::string_view a, std::string_view b) {
  const std::vector<char32_t> left = DecodeUtf8Plain(a);
  const std::vector<char32_t> right = DecodeUtf8Plain(b);
  if (left.size() != right.size()) return false;
  for (size_t i = 0; i < left.size(); ++i) {
    if (SimpleLower(left[i]) != SimpleLower(right[i])) return false;
  }
  return true;
}

std::string ToLowerCase(std::string_view s) { return MapEach(s, SimpleLower); }
std::string ToUpperCase(std::string_view s) { return MapEach(s, SimpleUpper); }

std::string Unaccent(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    // ASCII runs are copied whole: the index unaccents every column of every note, mostly ASCII.
    size_t run = i;
    while (run < s.size() && static_cast<unsigned char>(s[run]) < 0x80) ++run;
    out.append(s, i, run - i);
    i = run;
    // NextCodePoint doesn't check its start position, so a text that ends in ASCII must stop here.
    if (i == s.size()) break;
    const char32_t c = NextCodePoint(s, i);
    // The byte at i isn't ASCII, so a result below 0x80 can only be the "?" of a malformed
    // sequence.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out += UnaccentCodePoint(c);
    }
  }
  return out;
}

// The macro gives a mask with the one bit of the code point's general category, so a single AND
// tests a whole group of categories.
bool IsPunctuationCodePoint(char32_t c) { return (U_GET_GC_MASK(c) & U_GC_P_MASK) != 0; }
bool IsSeparatorCodePoint(char32_t c) { return (U_GET_GC_MASK(c) & U_GC_Z_MASK) != 0; }
// Covers letter-like and other numbers as well as decimal digits, so a Roman numeral sign or a
// superscript two counts.
bool IsNumberCodePoint(char32_t c) { return (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0; }
bool IsMathOrCurrencySymbolCodePoint(char32_t c) {
  return (U_GET_GC_MASK(c) & (U_GC_SM_MASK | U_GC_SC_MASK)) != 0;
}

bool IsCjkLetterCodePoint(char32_t c) {
  // Every such letter lies above the Latin, Greek, Cyrillic and Indic blocks.
  constexpr char32_t kFirstCjk = 0x1100;
  if (c < kFirstCjk) return false;
  // Letter numbers are let in for signs such as U+3007, the ideographic zero, which is Han but not
  // a letter by category.
  if ((U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_NL_MASK)) == 0) return false;
  const auto codePoint = static_cast<UChar32>(c);
  UErrorCode status = U_ZERO_ERROR;
  switch (uscript_getScript(codePoint, &status)) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_HANGUL:
    case USCRIPT_BOPOMOFO:
      return true;
    default:
      // The prolonged sound mark is Common, shared by Hiragana and Katakana.
      return uscript_hasScript(codePoint, USCRIPT_KATAKANA) ||
             uscript_hasScript(codePoint, USCRIPT_HIRAGANA);
  }
}

// A zero byte ends the text, so whatever follows it is ignored; an empty text counts as blank.
bool IsEmptyOrWhiteSpace(std::string_view s) {
  for (char c : s) {
    if (c == '\0') break;
    if (!IsAsciiWhiteSpace(c)) return false;
  }
  return true;
}

}  // namespace KestrinCore
