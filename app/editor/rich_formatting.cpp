/*
 * Turns a partly filled font record into style numbers of the document's sheet and writes them to
 * the text. FindOrAddTextStyle maps a style number and a record to a style number and grows the
 * sheet only when its search finds nothing. ApplyFontFormatting chooses between the caret's typing
 * format and the selection; for a selection it opens the edit and hands the lookup as a callback
 * to ApplyTextStyleToSelection, which collects the runs before it formats them.
 */
#include "editor/rich_formatting.h"

#include <QTextBlock>
#include <map>

namespace Kestrin {

int FindOrAddTextStyle(RichStyleSheet& sheet, int styleNo, const FontFormatting& f) {
  // Changed as a copy, so the text that keeps the base style does not change with it.
  RichTextStyle style = sheet.TextStyle(styleNo);
  const QString baseName = style.name;
  if (f.HasProperty(FontProperty::Name)) style.fontName = f.GetName();
  if (f.HasProperty(FontProperty::Size)) style.sizeDoubled = 2 * f.GetSize();
  if (f.HasProperty(FontProperty::Bold)) style.bold = f.HasStyle(FontStyle::Bold);
  if (f.HasProperty(FontProperty::Italic)) style.italic = f.HasStyle(FontStyle::Italic);
  if (f.HasProperty(FontProperty::Underline)) style.underline = f.HasStyle(FontStyle::Underline);
  if (f.HasProperty(FontProperty::Strikeout)) style.strikeOut = f.HasStyle(FontStyle::Strikeout);
  if (f.HasProperty(FontProperty::Subscript))
    style.verticalShift = f.HasStyle(FontStyle::Subscript) ? -25 : 0;
  // Superscript after subscript: with both known its value is kept.
  if (f.HasProperty(FontProperty::Superscript))
    style.verticalShift = f.HasStyle(FontStyle::Superscript) ? 25 : 0;
  if (f.HasProperty(FontProperty::Color)) style.color = f.GetColor().ToQColor();
  if (f.HasProperty(FontProperty::BackgroundColor))
    style.backgroundColor = f.GetBackgroundColor().ToQColor();
  if (f.HasProperty(FontProperty::Hyperlink)) style.hyperlink = f.IsHyperlink();
  const int found = sheet.FindTextStyle(style);
  if (found >= 0) return found;
  style.standard = false;
  style.name = QStringLiteral("*") + baseName;
  sheet.textStyles.push_back(style);
  // The new style is the last one, so the 64th style of a sheet gets number 63.
  return int(sheet.textStyles.size()) - 1;
}

void ApplyFontFormatting(RichDoc& doc, const FontFormatting& formatting) {
  if (!formatting.HasAnyProperty()) return;
  QTextCursor& caret = doc.Caret();
  if (!caret.hasSelection()) {
    const int style = FindOrAddTextStyle(
        doc.Styles(), caret.charFormat().intProperty(kTextStyleProperty), formatting);
    // setCharFormat replaces the whole format, so the link target and the anchor names are carried
    // over by hand.
    QTextCharFormat format = doc.CharFormat(style, caret.charFormat().anchorHref());
    format.setAnchorNames(caret.charFormat().anchorNames());
    caret.setCharFormat(format);
    return;
  }
  doc.BeginEdit(RichUndoKind::Format);
  ApplyTextStyleToSelection(doc, [&doc, &formatting](int current) {
    return FindOrAddTextStyle(doc.Styles(), current, formatting);
  });
  doc.EndEdit();
}

void ApplyTextStyleToSelection(RichDoc& doc, const std::function<int(int)>& styleOf) {
  QTextCursor& caret = doc.Caret();
  struct Run {
    int start;
    int end;
    QTextCharFormat format;
  };
  // Formatting can split or merge fragments under the iterators, so the runs are gathered first.
  // Their positions stay valid because a format change moves no text.
  std::vector<Run> runs;
  const int from = caret.selectionStart();
  const int to = caret.selectionEnd();
  QTextDocument& document = doc.Document();
  for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // Clipped to the selection: a fragment at 0 of length 5 under a selection from 3 to 8 gives
      // the run 3 to 5.
      const int start = std::max(from, fragment.position());
      const int end = std::min(to, fragment.position() + fragment.length());
      if (start >= end || fragment.charFormat().isImageFormat()) continue;
      const QTextCharFormat old = fragment.charFormat();
      QTextCharFormat format =
          doc.CharFormat(styleOf(old.intProperty(kTextStyleProperty)), old.anchorHref());
      if (!old.anchorNames().isEmpty()) {
        format.setAnchor(true);
        format.setAnchorNames(old.anchorNames());
      }
      runs.push_back({start, end, format});
    }
  }
  for (const Run& run : runs) {
    QTextCursor cursor(&document);
    cursor.setPosition(run.start);
    cursor.setPosition(run.end, QTextCursor::KeepAnchor);
    cursor.setCharFormat(run.format);
  }
}

}  // namespace Kestrin
