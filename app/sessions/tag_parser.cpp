/*
 * Splits tag text into a list of names, joins it again, and finds or replaces the name around a
 * caret. AddTags cleans the text and passes each piece to AddTag, where duplicates are refused;
 * the constructor fills the list directly. The functions that read or replace the tag at the caret
 * take its span from FindTagStart and FindTagEnd.
 */
#include "sessions/tag_parser.h"

#include <algorithm>

#include "base/string_utils.h"

namespace Kestrin {
namespace {

constexpr QChar kCaretSeparator = u',';

// The index of the first comma at or after the index; -1 for none.
qsizetype NextComma(const QString& text, qsizetype from) {
  return text.indexOf(kCaretSeparator, from);
}

}  // namespace

QString TagSeparator(int separatorKind) {
  switch (separatorKind) {
    case 0:
      return QStringLiteral(",");
    case 1:
      return QStringLiteral(", ");
    case 2:
      return QStringLiteral(" ");
    default:
      // Joining with this runs the names together without a gap.
      return QString();
  }
}

TagParser::TagParser(const QString& text, int separatorKind) {
  // Goes past AddTag, so "=" and repeated names survive here.
  SplitNonBlank(text, tags_, TagSeparator(separatorKind));
}

void TagParser::AddTags(const QString& text, int separatorKind) {
  QString cleaned = text;
  // These characters are deleted, not turned into blanks, and before the split: "a=b,\r\nc"
  // becomes "ab,c".
  cleaned.remove(u'=').remove(u'\r').remove(u'\n');
  QStringList pieces;
  SplitNonBlank(TrimControl(cleaned), pieces, TagSeparator(separatorKind));
  for (const QString& piece : pieces) AddTag(TrimControl(piece));
}

void TagParser::AddTag(const QString& name) {
  // The first spelling wins: after "Urgent", "urgent" is dropped.
  if (!allowDuplicates_ && Contains(name)) return;
  tags_.append(name);
}

bool TagParser::Contains(const QString& name) const { return IndexOf(name) >= 0; }

void TagParser::Remove(const QString& name) {
  const qsizetype index = IndexOf(name);
  if (index >= 0) tags_.removeAt(index);
}

QString TagParser::ToText(int separatorKind) const {
  return tags_.join(TagSeparator(separatorKind));
}

qsizetype TagParser::IndexOf(const QString& name) const {
  for (qsizetype i = 0; i < tags_.size(); ++i)
    if (tags_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int FindTagStart(const QString& text, int caret) {
  const qsizetype before = std::clamp<qsizetype>(caret, 0, text.size());
  // The search starts left of the caret, so a comma right after the caret ends the tag and does
  // not start it. Caret 0 needs its own case because lastIndexOf takes -1 as the last character.
  // In "ab,cd,ef" with caret 3 the comma at 2 gives start 3; no comma gives -1 + 1 = 0.
  const qsizetype comma = before == 0 ? -1 : text.lastIndexOf(kCaretSeparator, before - 1);
  return static_cast<int>(comma + 1);
}

int FindTagEnd(const QString& text, int caret) {
  const qsizetype comma = NextComma(text, std::clamp<qsizetype>(caret, 0, text.size()));
  return static_cast<int>(comma < 0 ? text.size() : comma);
}

QString GetTagAtCaret(const QString& text, int caret) {
  const int start = FindTagStart(text, caret);
  return TrimControl(text.mid(start, FindTagEnd(text, caret) - start));
}

QString ReplaceTagAtCaret(const QString& text, int& caret, const QString& chosen) {
  // Both ends are taken before the caret is overwritten. The span includes the blanks after the
  // comma, so exactly one is put back: "Home, Wo" with caret 8 has the span 5 to 8, " Work" goes
  // in, and the caret becomes 10.
  const int start = FindTagStart(text, caret);
  const int end = FindTagEnd(text, caret);
  const QString inserted = start > 0 ? u' ' + chosen : chosen;
  caret = start + static_cast<int>(inserted.size());
  return text.left(start) + inserted + text.mid(end);
}

QStringList GetOtherTags(const QString& text, const QString& currentTag) {
  TagParser parser(QString(), 1);
  // Keeps repeated names, so that removing the current tag takes away just one of them.
  parser.SetAllowDuplicates(true);
  parser.AddTags(text, 0);
  parser.Remove(TrimControl(currentTag));
  QStringList others = parser.GetTags();
  // A stable sort leaves names that differ only in case in their typed order.
  std::stable_sort(others.begin(), others.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return others;
}

}  // namespace Kestrin
