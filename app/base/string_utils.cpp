/*
 * Converts, trims, splits and joins text, mostly by changing a copy and returning it; the
 * splitting, removing and moving functions change the caller's container instead. Two notions of
 * blank run side by side: the trims cut codes 0 to 32, while IsBlank goes by white space, so
 * U+00A0 alone is blank yet survives a trim, and U+0001 is the reverse. Expand and Decode undo
 * Collapse and Encode, except for a dropped final line break, as long as the text holds no BEL or
 * BS of its own.
 */
#include "base/string_utils.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Kestrin {
namespace {

constexpr QChar kStoredLineBreak(u'\u0007');
constexpr QChar kStoredEquals(u'\u0008');
const QString kCrLf = QStringLiteral("\r\n");

struct Range {
  char16_t first;
  char16_t last;
};

// Both ends of a range belong to it. Single UTF-16 units are compared, so ideographs above U+FFFF,
// held as surrogate pairs, match none.
constexpr Range kCjkRanges[] = {
    {0x2E80, 0x2EFF}, {0x3000, 0x303F}, {0x3040, 0x309F}, {0x30A0, 0x30FF}, {0x3100, 0x312F},
    {0x3130, 0x318F}, {0x3190, 0x319F}, {0x31A0, 0x31BF}, {0x31C0, 0x31EF}, {0x31F0, 0x31FF},
    {0x3200, 0x32FF}, {0x3300, 0x33FF}, {0x3400, 0x4DBF}, {0x4DC0, 0x4DFF}, {0x4E00, 0x9FFF},
    {0xA700, 0xA71F}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFFEF},
};

bool IsWhiteSpace(QChar c) {
  const char16_t code = c.unicode();
  // Listed by code because tab to CR and U+0085 are control characters in Unicode, which the
  // category test below would not accept.
  if (code <= 0xFF) {
    return (code >= 9 && code <= 13) || code == 32 || code == 0x85 || code == 0xA0;
  }
  const QChar::Category category = c.category();
  return category == QChar::Separator_Space || category == QChar::Separator_Line ||
         category == QChar::Separator_Paragraph;
}

// Drops one break only: a text ending in two BELs keeps the first.
QString DropFinalStoredLineBreak(QString text) {
  if (!text.isEmpty() && text.back() == kStoredLineBreak) text.chop(1);
  return text;
}

template <class Items>
QString Join(const Items& items, const QString& separator) {
  QString result;
  // A flag rather than a test for an empty result, so that an empty first item still gets its
  // separator: "" and "b" joined with "," give ",b".
  bool first = true;
  for (const QString& item : items) {
    if (!first) result += separator;
    result += item;
    first = false;
  }
  return result;
}

}  // namespace

std::string StringToUtf8(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // strlen ends the copy at the first NUL; the array's own size would carry along what follows it.
  return std::string(utf8.constData(), std::strlen(utf8.constData()));
}

QString Utf8ToString(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

// Bytes are compared as unsigned: where char is signed, the bytes from 128 up that form non-ASCII
// characters would be negative and be trimmed away.
QByteArray TrimUtf8(const QByteArray& utf8) {
  qsizetype begin = 0;
  qsizetype end = utf8.size();
  while (begin < end && static_cast<unsigned char>(utf8[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(utf8[end - 1]) <= 32) --end;
  return utf8.mid(begin, end - begin);
}

QString TrimControl(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= 32) ++begin;
  while (end > begin && text[end - 1].unicode() <= 32) --end;
  return text.mid(begin, end - begin);
}

uint32_t TextToUnsigned(const QString& text) {
  // The minus counts wherever it stands: "12-3" gives 0, not 12.
  if (text.contains(u'-')) return 0;
  // The two tests of the loop together pass only tab to CR and the space. Another control code or
  // U+00A0 stops the scan, and the result is 0. "  +42abc" gives 42.
  qsizetype i = 0;
  while (i < text.size() && IsWhiteSpace(text[i]) && text[i].unicode() <= 32) ++i;
  if (i < text.size() && text[i] == u'+') ++i;
  // 64 bits leave room for the step past the limit: a value of at most 4294967295, times ten plus
  // nine, still fits and is caught before the next digit.
  uint64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i].unicode() - u'0');
    if (value > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
  }
  return static_cast<uint32_t>(value);
}

bool IsBlank(const QString& text) { return std::all_of(text.begin(), text.end(), IsWhiteSpace); }

bool ContainsCjkCharacters(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) {
    return std::any_of(std::begin(kCjkRanges), std::end(kCjkRanges), [c](const Range& range) {
      return c.unicode() >= range.first && c.unicode() <= range.last;
    });
  });
}

QString FilterNumberText(const QString& text) {
  static const QString kept = QStringLiteral("0123456789,.-");
  QString result;
  for (QChar c : text) {
    if (kept.contains(c)) result += c;
  }
  return result;
}

QString EscapeAmpersands(const QString& text) {
  return QString(text).replace(u'&', QStringLiteral("&&"));
}

// Pairs are taken from the left, and a single "&" stays: "a&&&b" becomes "a&&b".
QString UnescapeAmpersands(const QString& text) {
  return QString(text).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString RemoveAmpersands(const QString& text) { return QString(text).remove(u'&'); }

QString RemoveLineBreaks(const QString& text) { return QString(text).remove(u'\r').remove(u'\n'); }

QString UnescapeSpaces(const QString& text) {
  return QString(text).replace(QStringLiteral("%20"), QStringLiteral(" "));
}

// CR LF must go first; replacing the lone CRs before it would turn each pair into two LFs.
QString NormalizeLineBreaks(const QString& text) {
  return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// Only whole CR LF pairs are coded, so a lone CR or LF stays as it is. "a", CR LF, "b", CR LF
// becomes "a", BEL, "b".
QString CollapseLineBreaks(const QString& text) {
  return DropFinalStoredLineBreak(QString(text).replace(kCrLf, QString(kStoredLineBreak)));
}

QString ExpandStoredLineBreaks(const QString& text) {
  return QString(text).replace(kStoredLineBreak, kCrLf);
}

// Each "=" is coded, the one between name and value included: "a=1", CR LF, "b=2" becomes one line
// without any "=".
QString EncodeStoredNameValues(const QString& text) {
  return CollapseLineBreaks(QString(text).replace(u'=', kStoredEquals));
}

QString DecodeStoredNameValues(const QString& text) {
  return ExpandStoredLineBreaks(QString(text).replace(kStoredEquals, u'='));
}

QString FormatTagChipText(const QString& text) {
  return QStringLiteral("x") + QString(text).replace(u' ', u'.') + QStringLiteral("x");
}

QString MakeValidFileName(const QString& text) {
  QString result = text;
  result.replace(u'/', u'-').replace(u':', u'.');
  for (QChar c : {u'\\', u'*', u'?', u'"', u'<', u'>', u'|'}) result.remove(c);
  return result;
}

QString QuoteSearchText(const QString& text) {
  // Trimmed before the test, so that outer spaces alone bring no quotes: " cat " gives cat, " big
  // cat " gives "big cat" in quotes.
  const QString trimmed = TrimControl(text);
  if (!trimmed.contains(u' ')) return trimmed;
  return QStringLiteral("\"") + trimmed + QStringLiteral("\"");
}

QString FormatIsoDateTime(const DateTime& localTime) {
  return localTime.ToQDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

QString FormatIsoDateTimeUtc(const DateTime& localTime) {
  // The quoted Z is literal text and converts nothing; toUTC has to shift the time before it is
  // formatted.
  return localTime.ToQDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

bool SmartTextToDate(const QString& text, DateTime& date) {
  // Compared exactly: "T" or "t " is not recognised.
  if (text == QStringLiteral("t")) {
    date = DateTime::Today();
    return true;
  }
  if (text == QStringLiteral("n")) {
    date = DateTime::Now();
    return true;
  }
  return false;
}

void SplitNonBlank(const QString& text, QStringList& target, const QString& separator) {
  QString rest = text;
  // indexOf finds an empty separator at position 0, and removing nothing would keep the loop going
  // without end.
  if (!separator.isEmpty()) {
    qsizetype at;
    while ((at = rest.indexOf(separator)) >= 0) {
      const QString piece = rest.left(at);
      if (!IsBlank(piece)) target.append(TrimControl(piece));
      rest.remove(0, at + separator.size());
    }
  }
  // The last piece is judged after trimming, not by IsBlank: U+00A0 alone is kept here but dropped
  // between separators. With ",", the text "a, ,b," appends "a" and "b".
  rest = TrimControl(rest);
  if (!rest.isEmpty()) target.append(rest);
}

void SplitNonBlankUtf8(const QByteArray& text, std::vector<QByteArray>& target,
                       const QString& separator) {
  const QByteArray sep = separator.toUtf8();
  QByteArray rest = text;
  if (!sep.isEmpty()) {
    qsizetype at;
    while ((at = rest.indexOf(sep)) >= 0) {
      const QByteArray piece = rest.left(at);
      // Decoded only for the test, because white space beyond ASCII takes several bytes in UTF-8;
      // the piece itself is trimmed and kept as bytes.
      if (!IsBlank(QString::fromUtf8(piece))) target.push_back(TrimUtf8(piece));
      rest.remove(0, at + sep.size());
    }
  }
  rest = TrimUtf8(rest);
  if (!rest.isEmpty()) target.push_back(rest);
}

QString JoinStrings(const std::vector<QString>& items, const QString& separator) {
  return Join(items, separator);
}

QString JoinStringList(const QStringList& items, const QString& separator) {
  return Join(items, separator);
}

// The set's order decides the result: items come sorted by their bytes and without duplicates, not
// in the order they were added.
std::string JoinStringSet(const std::set<std::string>& items, const std::string& separator) {
  std::string result;
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it != items.begin()) result += separator;
    result += *it;
  }
  return result;
}

// Duplicates of a matching item all go. Each item is searched for in the whole of the other list,
// so the cost grows with the product of both sizes.
void RemoveAllOf(std::vector<QString>& items, const std::vector<QString>& remove) {
  std::erase_if(items, [&remove](const QString& item) {
    return std::find(remove.begin(), remove.end(), item) != remove.end();
  });
}

void MoveToTop(const QString& text, QStringList& list) {
  // Finds the first occurrence; later duplicates stay where they are. An index of -1 (absent) or 0
  // (already in front) leaves the list unchanged.
  const qsizetype index = list.indexOf(text);
  if (index > 0) list.move(index, 0);
}

}  // namespace Kestrin
