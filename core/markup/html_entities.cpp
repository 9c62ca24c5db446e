/*
 * Replaces HTML character references in UTF-8 text in one scan from left to right. The scan pairs
 * each "&" with the next ";" and gives what lies between to a digit parser when it starts with
 * "#", or else to a binary search over a constant table. A failed lookup copies the "&" alone and
 * resumes right after it, while decoded text goes straight to the output and is not scanned again.
 * The search depends on the table's byte order, which is checked at compile time; nothing here is
 * modified between calls.
 */
#include "markup/html_entities.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "base/unicode.h"

namespace KestrinCore {

namespace {

// The character entities of HTML 4.01, "apos" and a few HTML5 names for letters with accents
// and common symbols. "nbsp" decodes to a plain space, and "lang" and "rang" to the CJK angle
// brackets, as the program has always written them.
constexpr std::array<HtmlEntity, 297> kEntities = {{
    {"AElig;", "\u00C6"},   {"Aacute;", "\u00C1"},  {"Acirc;", "\u00C2"},
    {"Agrave;", "\u00C0"},  {"Alpha;", "\u0391"},   {"Aring;", "\u00C5"},
    {"Atilde;", "\u00C3"},  {"Auml;", "\u00C4"},    {"Beta;", "\u0392"},
    {"Ccedil;", "\u00C7"},  {"Chi;", "\u03A7"},     {"Dagger;", "\u2021"},
    {"Delta;", "\u0394"},   {"ETH;", "\u00D0"},     {"Eacute;", "\u00C9"},
    {"Ecirc;", "\u00CA"},   {"Egrave;", "\u00C8"},  {"Epsilon;", "\u0395"},
    {"Eta;", "\u0397"},     {"Euml;", "\u00CB"},    {"Gamma;", "\u0393"},
    {"Gbreve;", "\u011E"},  {"Gcirc;", "\u011C"},   {"Hcirc;", "\u0124"},
    {"Iacute;", "\u00CD"},  {"Icirc;", "\u00CE"},   {"Igrave;", "\u00CC"},
    {"Iota;", "\u0399"},    {"Iuml;", "\u00CF"},    {"Jcirc;", "\u0134"},
    {"Kappa;", "\u039A"},   {"Lacute;", "\u0139"},  {"Lambda;", "\u039B"},
    {"Lcaron;", "\u013D"},  {"Mu;", "\u039C"},      {"Nacute;", "\u0143"},
    {"Ncaron;", "\u0147"},  {"Ntilde;", "\u00D1"},  {"Nu;", "\u039D"},
    {"OElig;", "\u0152"},   {"Oacute;", "\u00D3"},  {"Ocirc;", "\u00D4"},
    {"Odblac;", "\u0150"},  {"Ograve;", "\u00D2"},  {"Omega;", "\u03A9"},
    {"Omicron;", "\u039F"}, {"Oslash;", "\u00D8"},  {"Otilde;", "\u00D5"},
    {"Ouml;", "\u00D6"},    {"Phi;", "\u03A6"},     {"Pi;", "\u03A0"},
    {"Prime;", "\u2033"},   {"Psi;", "\u03A8"},     {"Racute;", "\u0154"},
    {"Rho;", "\u03A1"},     {"Sacute;", "\u015A"},  {"Scaron;", "\u0160"},
    {"Scirc;", "\u015C"},   {"Sigma;", "\u03A3"},   {"THORN;", "\u00DE"},
    {"Tau;", "\u03A4"},     {"Tcaron;", "\u0164"},  {"Theta;", "\u0398"},
    {"Uacute;", "\u00DA"},  {"Ubreve;", "\u016C"},  {"Ucirc;", "\u00DB"},
    {"Udblac;", "\u0170"},  {"Ugrave;", "\u00D9"},  {"Upsilon;", "\u03A5"},
    {"Uuml;", "\u00DC"},    {"Xi;", "\u039E"},      {"Yacute;", "\u00DD"},
    {"Yuml;", "\u0178"},    {"Zacute;", "\u0179"},  {"Zcaron;", "\u017D"},
    {"Zdot;", "\u017B"},    {"Zeta;", "\u0396"},    {"aacute;", "\u00E1"},
    {"acirc;", "\u00E2"},   {"acute;", "\u00B4"},   {"aelig;", "\u00E6"},
    {"agrave;", "\u00E0"},  {"alefsym;", "\u2135"}, {"alpha;", "\u03B1"},
    {"amp;", "&"},          {"and;", "\u2227"},     {"ang;", "\u2220"},
    {"apos;", "'"},         {"aring;", "\u00E5"},   {"asymp;", "\u2248"},
    {"atilde;", "\u00E3"},  {"auml;", "\u00E4"},    {"bdquo;", "\u201E"},
    {"beta;", "\u03B2"},    {"brvbar;", "\u00A6"},  {"bull;", "\u2022"},
    {"cap;", "\u2229"},     {"ccedil;", "\u00E7"},  {"cedil;", "\u00B8"},
    {"cent;", "\u00A2"},    {"check;", "\u2713"},   {"checkmark;", "\u2713"},
    {"chi;", "\u03C7"},     {"circ;", "\u02C6"},    {"clubs;", "\u2663"},
    {"cong;", "\u2245"},    {"copy;", "\u00A9"},    {"crarr;", "\u21B5"},
    {"cup;", "\u222A"},     {"curren;", "\u00A4"},  {"dArr;", "\u21D3"},
    {"dagger;", "\u2020"},  {"darr;", "\u2193"},    {"dash;", "\u2010"},
    {"deg;", "\u00B0"},     {"delta;", "\u03B4"},   {"diams;", "\u2666"},
    {"divide;", "\u00F7"},  {"eacute;", "\u00E9"},  {"ecirc;", "\u00EA"},
    {"egrave;", "\u00E8"},  {"empty;", "\u2205"},   {"emsp;", "\u2003"},
    {"ensp;", "\u2002"},    {"epsilon;", "\u03B5"}, {"equiv;", "\u2261"},
    {"eta;", "\u03B7"},     {"eth;", "\u00F0"},     {"euml;", "\u00EB"},
    {"euro;", "\u20AC"},    {"exist;", "\u2203"},   {"fnof;", "\u0192"},
    {"forall;", "\u2200"},  {"frac12;", "\u00BD"},  {"frac14;", "\u00BC"},
    {"frac34;", "\u00BE"},  {"frasl;", "\u2044"},   {"gamma;", "\u03B3"},
    {"gbreve;", "\u011F"},  {"gcirc;", "\u011D"},   {"ge;", "\u2265"},
    {"gt;", ">"},           {"hArr;", "\u21D4"},    {"hairsp;", "\u200A"},
    {"harr;", "\u2194"},    {"hcirc;", "\u0125"},   {"hearts;", "\u2665"},
    {"hellip;", "\u2026"},  {"horbar;", "\u2015"},  {"hyphen;", "\u2010"},
    {"iacute;", "\u00ED"},  {"icirc;", "\u00EE"},   {"iexcl;", "\u00A1"},
    {"igrave;", "\u00EC"},  {"image;", "\u2111"},   {"infin;", "\u221E"},
    {"int;", "\u222B"},     {"iota;", "\u03B9"},    {"iquest;", "\u00BF"},
    {"isin;", "\u2208"},    {"iuml;", "\u00EF"},    {"jcirc;", "\u0135"},
    {"kappa;", "\u03BA"},   {"lArr;", "\u21D0"},    {"lacute;", "\u013A"},
    {"lambda;", "\u03BB"},  {"lang;", "\u3008"},    {"laquo;", "\u00AB"},
    {"larr;", "\u2190"},    {"lcaron;", "\u013E"},  {"lceil;", "\u2308"},
    {"ldquo;", "\u201C"},   {"le;", "\u2264"},      {"lfloor;", "\u230A"},
    {"lowast;", "\u2217"},  {"loz;", "\u25CA"},     {"lrm;", "\u200E"},
    {"lsaquo;", "\u2039"},  {"lsquo;", "\u2018"},   {"lt;", "<"},
    {"macr;", "\u00AF"},    {"mdash;", "\u2014"},   {"micro;", "\u00B5"},
    {"middot;", "\u00B7"},  {"minus;", "\u2212"},   {"mu;", "\u03BC"},
    {"nabla;", "\u2207"},   {"nacute;", "\u0144"},  {"nbsp;", " "},
    {"ncaron;", "\u0148"},  {"ndash;", "\u2013"},   {"ne;", "\u2260"},
    {"ni;", "\u220B"},      {"not;", "\u00AC"},     {"notin;", "\u2209"},
    {"nsub;", "\u2284"},    {"ntilde;", "\u00F1"},  {"nu;", "\u03BD"},
    {"oacute;", "\u00F3"},  {"ocirc;", "\u00F4"},   {"odblac;", "\u0151"},
    {"oelig;", "\u0153"},   {"ograve;", "\u00F2"},  {"oline;", "\u203E"},
    {"omega;", "\u03C9"},   {"omicron;", "\u03BF"}, {"oplus;", "\u2295"},
    {"or;", "\u2228"},      {"ordf;", "\u00AA"},    {"ordm;", "\u00BA"},
    {"oslash;", "\u00F8"},  {"otilde;", "\u00F5"},  {"otimes;", "\u2297"},
    {"ouml;", "\u00F6"},    {"para;", "\u00B6"},    {"part;", "\u2202"},
    {"permil;", "\u2030"},  {"perp;", "\u22A5"},    {"phi;", "\u03C6"},
    {"pi;", "\u03C0"},      {"piv;", "\u03D6"},     {"plusmn;", "\u00B1"},
    {"pound;", "\u00A3"},   {"prime;", "\u2032"},   {"prod;", "\u220F"},
    {"prop;", "\u221D"},    {"psi;", "\u03C8"},     {"quot;", "\""},
    {"rArr;", "\u21D2"},    {"racute;", "\u0155"},  {"radic;", "\u221A"},
    {"rang;", "\u3009"},    {"raquo;", "\u00BB"},   {"rarr;", "\u2192"},
    {"rceil;", "\u2309"},   {"rdquo;", "\u201D"},   {"real;", "\u211C"},
    {"reg;", "\u00AE"},     {"rfloor;", "\u230B"},  {"rho;", "\u03C1"},
    {"rlm;", "\u200F"},     {"rsaquo;", "\u203A"},  {"rsquo;", "\u2019"},
    {"sacute;", "\u015B"},  {"sbquo;", "\u201A"},   {"scaron;", "\u0161"},
    {"scirc;", "\u015D"},   {"sdot;", "\u22C5"},    {"sect;", "\u00A7"},
    {"shy;", "\u00AD"},     {"sigma;", "\u03C3"},   {"sigmaf;", "\u03C2"},
    {"sim;", "\u223C"},     {"spades;", "\u2660"},  {"star;", "\u2606"},
    {"starf;", "\u2605"},   {"sub;", "\u2282"},     {"sube;", "\u2286"},
    {"sum;", "\u2211"},     {"sup1;", "\u00B9"},    {"sup2;", "\u00B2"},
    {"sup3;", "\u00B3"},    {"sup;", "\u2283"},     {"supe;", "\u2287"},
    {"szlig;", "\u00DF"},   {"tau;", "\u03C4"},     {"tcaron;", "\u0165"},
    {"there4;", "\u2234"},  {"theta;", "\u03B8"},   {"thetasym;", "\u03D1"},
    {"thinsp;", "\u2009"},  {"thorn;", "\u00FE"},   {"tilde;", "\u02DC"},
    {"times;", "\u00D7"},   {"trade;", "\u2122"},   {"uArr;", "\u21D1"},
    {"uacute;", "\u00FA"},  {"uarr;", "\u2191"},    {"ubreve;", "\u016D"},
    {"ucirc;", "\u00FB"},   {"udblac;", "\u0171"},  {"ugrave;", "\u00F9"},
    {"uml;", "\u00A8"},     {"upsih;", "\u03D2"},   {"upsilon;", "\u03C5"},
    {"uuml;", "\u00FC"},    {"weierp;", "\u2118"},  {"xi;", "\u03BE"},
    {"yacute;", "\u00FD"},  {"yen;", "\u00A5"},     {"yuml;", "\u00FF"},
    {"zacute;", "\u017A"},  {"zcaron;", "\u017E"},  {"zdot;", "\u017C"},
    {"zeta;", "\u03B6"},    {"zwj;", "\u200D"},     {"zwnj;", "\u200C"},
}};

// The bounds of what NumericCodePoint accepts. 10FFFF is the last Unicode code point, and
// D800-DFFF are set aside for UTF-16 pairs and have no valid UTF-8 form.
constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

// Compares characters directly, so the locale has no influence. Letters up to "f" get a value
// whatever the base, and the check against the base at the end sorts them out: "A" is 10, which
// base 16 takes and base 10 refuses, so "&#6A;" stays as written.
std::optional<unsigned> DigitValue(char c, unsigned base) {
  unsigned d;
  if (c >= '0' && c <= '9') {
    d = static_cast<unsigned>(c - '0');
  } else if (c >= 'a' && c <= 'f') {
    d = static_cast<unsigned>(c - 'a' + 10);
  } else if (c >= 'A' && c <= 'F') {
    d = static_cast<unsigned>(c - 'A' + 10);
  } else {
    return std::nullopt;
  }
  if (d >= base) return std::nullopt;
  return d;
}

// The code point of the digits between "&#" (or "&#x") and ";", when they form one that can be
// written as UTF-8 text. Only digits count: no blanks, signs or "0x" prefix.
std::optional<char32_t> NumericCodePoint(std::string_view digits, unsigned base) {
  // "&#;" and "&#x;" come here with no digits at all.
  if (digits.empty()) return std::nullopt;
  uint32_t value = 0;
  for (char c : digits) {
    const std::optional<unsigned> d = DigitValue(c, base);
    if (!d) return std::nullopt;
    value = value * base + *d;
    // Checking after each digit keeps value from wrapping: it is at most 10FFFF before the next
    // step, and 10FFFF * 16 + 15 is 10FFFFF, well within 32 bits. A run of twenty nines is refused
    // at its seventh digit, since 9999999 is above 1114111. Leading zeros do no harm, so "0065"
    // gives 65.
    if (value > kMaxCodePoint) return std::nullopt;
  }
  // Zero is refused however many digits write it, as it would put a NUL into the text.
  if (value == 0 || (value >= kFirstSurrogate && value <= kLastSurrogate)) return std::nullopt;
  return static_cast<char32_t>(value);
}

// The name is matched with its ";" and by case. The ";" takes part in the order: "sup1;" comes
// before "sup;" because "1" is a lower byte than ";", while "sube;" comes after "sub;". A new row
// must be placed by that rule. The result points into the static table and is null for an unknown
// name.
const HtmlEntity* FindEntity(std::string_view nameWithSemicolon) {
  const auto it = std::lower_bound(
      kEntities.begin(), kEntities.end(), nameWithSemicolon,
      [](const HtmlEntity& entity, std::string_view name) { return entity.name < name; });
  // lower_bound gives the first row not below the name, which may be another name: "nosuchname;"
  // lands on "not;". The end is tested first, because a name above "zwnj;" has no row to read.
  if (it == kEntities.end() || it->name != nameWithSemicolon) return nullptr;
  return &*it;
}

// The strict comparison refuses a repeated name as well as a misplaced one.
constexpr bool IsSortedByName() {
  for (size_t i = 1; i < kEntities.size(); ++i) {
    if (!(kEntities[i - 1].name < kEntities[i].name)) return false;
  }
  return true;
}
// A row out of order stops the build here instead of making some lookups miss at run time. An
// array size above the number of rows fails too, as the rows left over have empty names that sort
// below "zwnj;".
static_assert(IsSortedByName(), "the entity table must stay sorted for the binary search");

}  // namespace

// The span views static storage, so it stays valid after the call and needs no copy.
std::span<const HtmlEntity> HtmlEntityTable() { return kEntities; }

std::string DecodeHtmlEntities(std::string_view text) {
  constexpr unsigned kDecimal = 10;
  constexpr unsigned kHexadecimal = 16;
  std::string out;
  // The result is never longer than the input, so this one reservation is enough. The shortest
  // named reference takes four bytes, as in "&ge;", and no text in the table takes more than
  // three.
  out.reserve(text.size());
  size_t pos = 0;
  // The next ";" at or after pos; found again only once pos has passed it, so that many "&"
  // before one ";" do not rescan the text.
  size_t semicolon = text.find(';');
  // At the top of each round, everything before pos is already in out, decoded or copied.
  while (pos < text.size()) {
    const size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) break;
    out.append(text.substr(pos, amp - pos));
    // The remembered ";" is stale once it lies before the "&". In "a; &lt;" it is at 1 and the "&"
    // at 3, so the search restarts at 4 and finds 6.
    if (semicolon != std::string_view::npos && semicolon <= amp) {
      semicolon = text.find(';', amp + 1);
    }
    // With no ";" left, no later "&" can be completed either. The text before this "&" has been
    // copied, so pos must move to it or the final append would write that text twice.
    if (semicolon == std::string_view::npos) {
      pos = amp;
      break;
    }
    // The body may run over another "&". In "&amp &lt;" the first body is "amp &lt", which is
    // unknown; the scan then goes on behind the first "&" and decodes "&lt;" by itself. For "&;"
    // the body is empty.
    const std::string_view body = text.substr(amp + 1, semicolon - amp - 1);
    bool decoded = false;
    if (!body.empty() && body[0] == '#') {
      // The prefix to skip is "#x" or "#X" for hexadecimal and "#" alone for decimal.
      const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
      const std::optional<char32_t> codePoint =
          NumericCodePoint(body.substr(hex ? 2 : 1), hex ? kHexadecimal : kDecimal);
      if (codePoint) {
        AppendUtf8(out, *codePoint);
        decoded = true;
      }
    } else if (const HtmlEntity* entity = FindEntity(text.substr(amp + 1, body.size() + 1))) {
      // The lookup took one character more than the body, because the names in the table include
      // the ";".
      out.append(entity->text);
      decoded = true;
    }
    if (decoded) {
      pos = semicolon + 1;
    } else {
      // Just the "&" is used up, since a reference may start right behind it: "&&amp;" becomes
      // "&&".
      out.push_back('&');
      pos = amp + 1;
    }
  }
  // Copies the tail without any further reference. After a text that ends in a reference pos
  // equals the size, which substr accepts with an empty result; a start beyond the size would make
  // it throw.
  out.append(text.substr(std::min(pos, text.size())));
  return out;
}

}  // namespace KestrinCore
