/*
 * Compares, finds and hands out the styles of a sheet, and builds the template of standard pairs.
 * The searches answer -1 for no match, while TextStyle and ParaStyle answer any index with some
 * style, so an index read from a document can be passed unchecked. The tests on custom pairs rest
 * on the standard flags and on the template: a pair is free while it still equals its placeholder,
 * and the document's once both flags are off and it has a usable name.
 */
#include "editor/rich_styles.h"

namespace Kestrin {

// A new look property has to be compared here too, or FindTextStyle would take two different
// styles for one and IsFreeCustomPair would miss a change.
bool RichTextStyle::SameLook(const RichTextStyle& o) const {
  return fontName == o.fontName && fontGeneric == o.fontGeneric && sizeDoubled == o.sizeDoubled &&
         bold == o.bold && italic == o.italic && underline == o.underline &&
         strikeOut == o.strikeOut && verticalShift == o.verticalShift && color == o.color &&
         backgroundColor == o.backgroundColor && hyperlink == o.hyperlink;
}

// The name and the standard flag are left out. defaultTextStyle is compared as a bare index, so
// the answer means something only between sheets that number their text styles alike.
bool RichParaStyle::SameLook(const RichParaStyle& o) const {
  return alignment == o.alignment && firstIndent == o.firstIndent && leftIndent == o.leftIndent &&
         rightIndent == o.rightIndent && spaceBefore == o.spaceBefore &&
         spaceAfter == o.spaceAfter && lineSpacing == o.lineSpacing &&
         outlineLevel == o.outlineLevel && defaultTextStyle == o.defaultTextStyle;
}

int RichStyleSheet::FindTextStyleByName(const QString& name) const {
  for (size_t i = 0; i < textStyles.size(); ++i)
    if (textStyles[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

int RichStyleSheet::FindTextStyle(const RichTextStyle& style) const {
  for (size_t i = 0; i < textStyles.size(); ++i)
    if (textStyles[i].SameLook(style)) return int(i);
  return -1;
}

bool RichStyleSheet::IsParagraphLevelStyle(int index) const {
  return index >= 0 && index < int(paraStyles.size()) && paraStyles[index].defaultTextStyle >= 0;
}

// The result refers into the vector, so it must not be held while styles are added or removed; the
// static fallback serves an empty sheet.
const RichTextStyle& RichStyleSheet::TextStyle(int index) const {
  static const RichTextStyle fallback;
  if (index >= 0 && index < int(textStyles.size())) return textStyles[index];
  return textStyles.empty() ? fallback : textStyles[0];
}

const RichParaStyle& RichStyleSheet::ParaStyle(int index) const {
  static const RichParaStyle fallback;
  if (index >= 0 && index < int(paraStyles.size())) return paraStyles[index];
  return paraStyles.empty() ? fallback : paraStyles[0];
}

RichStyleSheet StandardStyleSheet() {
  RichStyleSheet sheet;
  for (int i = 0; i < kStandardStylePairs; ++i) {
    RichTextStyle text;
    RichParaStyle para;
    if (i == 0) {
      text.name = QStringLiteral("Normal");
    } else if (i == 1) {
      text.name = QStringLiteral("Hyperlink");
      text.hyperlink = true;
      text.underline = true;
      text.color = Qt::blue;
    } else if (i == 2) {
      text.name = QStringLiteral("Comment");
      text.backgroundColor = Qt::yellow;
    } else if (i == 3) {
      text.name = QStringLiteral("Variable");
      text.italic = true;
    } else if (i == 27) {
      text.name = QStringLiteral("Document Title");
    } else {
      text.name = QStringLiteral("Standard %1").arg(i);
    }
    // Both halves share the name, and the paragraph half keeps its defaults, so no template pair
    // is a paragraph-level style yet.
    para.name = text.name;
    sheet.textStyles.push_back(text);
    sheet.paraStyles.push_back(para);
  }
  return sheet;
}

namespace {

// Both halves must exist: index 40 fails on a sheet with 63 text styles but only 30 paragraph
// styles.
bool IsCustomPairIndex(const RichStyleSheet& sheet, int index) {
  return index >= kFirstCustomPair && index < kStandardStylePairs &&
         index < int(sheet.textStyles.size()) && index < int(sheet.paraStyles.size());
}

}  // namespace

bool IsDocumentStylePair(const RichStyleSheet& sheet, int index) {
  if (!IsCustomPairIndex(sheet, index)) return false;
  const RichTextStyle& text = sheet.textStyles[index];
  // A blank name or one that starts with '*' does not make the pair a document style, even with
  // both flags off.
  return !text.standard && !sheet.paraStyles[index].standard && !text.name.trimmed().isEmpty() &&
         !text.name.startsWith(QLatin1Char('*'));
}

bool IsFreeCustomPair(const RichStyleSheet& sheet, int index) {
  if (!IsCustomPairIndex(sheet, index)) return false;
  // Built once. The range check above keeps the index below 63, so it is valid in this sheet as
  // well.
  static const RichStyleSheet templateSheet = StandardStyleSheet();
  const RichTextStyle& text = sheet.textStyles[index];
  return text.standard && sheet.paraStyles[index].standard &&
         text.name == templateSheet.textStyles[index].name &&
         text.SameLook(templateSheet.textStyles[index]) &&
         sheet.paraStyles[index].SameLook(templateSheet.paraStyles[index]);
}

void ResetRichViewStyles(const RichStyleSheet& templateSheet, RichStyleSheet& sheet) {
  // The sheet is emptied before the copy, so the template must be a different object.
  sheet.textStyles.clear();
  sheet.paraStyles.clear();
  for (int i = 0; i < kStandardStylePairs && i < int(templateSheet.textStyles.size()); ++i)
    sheet.textStyles.push_back(templateSheet.textStyles[i]);
  for (int i = 0; i < kStandardStylePairs && i < int(templateSheet.paraStyles.size()); ++i)
    sheet.paraStyles.push_back(templateSheet.paraStyles[i]);
}

void ResetStylesFrom63(RichStyleSheet& sheet) {
  // Paragraph styles are not touched, and a sheet with 63 text styles or fewer stays as it is.
  for (size_t i = kStandardStylePairs; i < sheet.textStyles.size(); ++i)
    sheet.textStyles[i].standard = false;
}

}  // namespace Kestrin
