// Text helpers that every part of the program uses. They keep no state and report no errors.
// A character is one UTF-16 unit: nothing here treats a surrogate pair as a unit.
//
// Stored line breaks: values that must stay on one line keep each CR LF as BEL (U+0007), a
// trailing line break dropped; name=value lists stored that way also keep each "=" as BS
// (U+0008). Settings files rely on this coding.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/date_time.h"

namespace Kestrin {

// UTF-8 bytes of the text, up to its first NUL.
std::string StringToUtf8(const QString& text);
// The UTF-8 bytes up to the first NUL, decoded.
QString Utf8ToString(const std::string& utf8);
// The bytes without leading and trailing bytes 0 to 32.
QByteArray TrimUtf8(const QByteArray& utf8);
// The text without leading and trailing characters U+0000 to U+0020.
QString TrimControl(const QString& text);
// 0 for a text with a "-" anywhere; else the leading decimal digits (after white space and an
// optional "+"), 0 without digits and 4294967295 on overflow.
uint32_t TextToUnsigned(const QString& text);

// True for the empty text and for one made only of white space (tab to CR, space, U+0085,
// U+00A0, and above U+00FF the space, line and paragraph separators).
bool IsBlank(const QString& text);
bool ContainsCjkCharacters(const QString& text);

// Only the characters "0123456789,.-" are kept.
QString FilterNumberText(const QString& text);
// "&" doubled, so that a caption shows it instead of marking an accelerator.
QString EscapeAmpersands(const QString& text);
QString UnescapeAmpersands(const QString& text);
QString RemoveAmpersands(const QString& text);
// Every CR and LF removed; lines run together.
QString RemoveLineBreaks(const QString& text);
QString UnescapeSpaces(const QString& text);
// CR LF and a lone CR each become one LF.
QString NormalizeLineBreaks(const QString& text);
QString CollapseLineBreaks(const QString& text);
QString ExpandStoredLineBreaks(const QString& text);
QString EncodeStoredNameValues(const QString& text);
QString DecodeStoredNameValues(const QString& text);
// "x" + the text with spaces as "." + "x".
QString FormatTagChipText(const QString& text);
// "/" becomes "-", ":" becomes ".", and \ * ? " < > | are dropped; the result may be empty.
QString MakeValidFileName(const QString& text);
// Trimmed, and in double quotes when it holds a space.
QString QuoteSearchText(const QString& text);

// "2024-03-05T14:07:09": the local time, no zone, no fraction.
QString FormatIsoDateTime(const DateTime& localTime);
// The same converted to UTC, with a final "Z".
QString FormatIsoDateTimeUtc(const DateTime& localTime);
// "t" is today at midnight, "n" is now; any other text answers false and leaves the date alone.
bool SmartTextToDate(const QString& text, DateTime& date);

// Appends the trimmed pieces between separators to the list; blank pieces between separators
// are dropped, the last piece only when it is empty after trimming. An empty separator gives the
// whole text, trimmed.
void SplitNonBlank(const QString& text, QStringList& target, const QString& separator);
// The same over UTF-8 text, trimmed byte-wise.
void SplitNonBlankUtf8(const QByteArray& text, std::vector<QByteArray>& target,
                       const QString& separator);
QString JoinStrings(const std::vector<QString>& items, const QString& separator);
QString JoinStringList(const QStringList& items, const QString& separator);
std::string JoinStringSet(const std::set<std::string>& items, const std::string& separator);

// Removes every item equal (exactly) to one of the others; the rest keep their order.
void RemoveAllOf(std::vector<QString>& items, const std::vector<QString>& remove);
// Moves the text to the front when it is in the list at an index above 0.
void MoveToTop(const QString& text, QStringList& list);

}  // namespace Kestrin
