// The tags of a note as the user types them: one line of names separated by commas. TagParser
// turns such a text into a list of names, without duplicates by default, and writes a list back
// as text; the caret functions find the tag being typed for autocompletion. Names are compared
// without regard to case. Nothing here knows the notebook: resolving names to tags is the
// callers' work.
#pragma once

#include <QString>
#include <QStringList>

namespace Kestrin {

// Separator kinds: 0 ",", 1 ", ", 2 " "; any other kind has no separator.
QString TagSeparator(int separatorKind);

class TagParser {
 public:
  // The text split at the kind's separator as it stands: no cleaning, duplicates kept.
  TagParser(const QString& text, int separatorKind);

  void SetAllowDuplicates(bool allow) { allowDuplicates_ = allow; }
  // Drops every "=", CR and LF, trims, splits at the kind's separator and adds each trimmed,
  // non-blank piece with AddTag.
  void AddTags(const QString& text, int separatorKind);
  // Nothing when duplicates are not allowed and the name is already there.
  void AddTag(const QString& name);
  bool Contains(const QString& name) const;
  // The first tag equal to the name; nothing when there is none.
  void Remove(const QString& name);
  bool IsEmpty() const { return tags_.isEmpty(); }
  const QStringList& GetTags() const { return tags_; }
  void AppendTo(QStringList& target) const { target.append(tags_); }
  // The tags joined by ", ".
  QString GetText() const { return ToText(1); }
  QString ToText(int separatorKind) const;

 private:
  qsizetype IndexOf(const QString& name) const;

  QStringList tags_;
  bool allowDuplicates_ = false;
};

// The caret functions, always at ",". A caret is a position between characters, 0 before the
// first; the tag at the caret runs from just after the last comma before the caret (or the
// start) to just before the first comma after it (or the end), so the span that autocompletion
// replaces never holds a comma and always holds the whole tag.
int FindTagStart(const QString& text, int caret);
int FindTagEnd(const QString& text, int caret);
// The tag's text, trimmed.
QString GetTagAtCaret(const QString& text, int caret);
// The tag at the caret replaced by a chosen one, after one blank unless it starts the text:
// "Home, Wo" with "Work" gives "Home, Work". The caret ends after the chosen tag.
QString ReplaceTagAtCaret(const QString& text, int& caret, const QString& chosen);
// The text's tags, without the current one (its first match, caselessly), sorted caselessly;
// duplicates of other tags are kept.
QStringList GetOtherTags(const QString& text, const QString& currentTag);

}  // namespace Kestrin
