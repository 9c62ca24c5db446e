// The engine's style sheet: text and paragraph styles used in pairs (pair i is text style i with
// paragraph style i and takes the text style's name). A paragraph style with a default text
// style formats whole paragraphs. The first 63 pairs are the program's standard styles.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

namespace Kestrin {

inline constexpr int kStandardStylePairs = 63;
// Pairs 32 to 62 are custom: the template leaves them as placeholders, and a document reader
// gives one to each paragraph style the document names (not standard, under that name).
inline constexpr int kFirstCustomPair = 32;

struct RichTextStyle {
  QString name;
  QString fontName = QStringLiteral("Arial");
  // The generic family the document files the font under ("serif", "sans-serif",
  // "monospace"); empty where it says none, and the desktop's alias rules decide.
  QString fontGeneric;
  // Twice the size in points, as the sheet keeps it.
  int sizeDoubled = 20;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  // Negative for subscript, positive for superscript.
  int verticalShift = 0;
  QColor color = Qt::black;
  QColor backgroundColor;  // invalid: none
  bool hyperlink = false;
  bool standard = true;
  // Equal in every property but the name and the standard flag.
  bool SameLook(const RichTextStyle& other) const;
};

struct RichParaStyle {
  QString name;
  Qt::Alignment alignment = Qt::AlignLeft;
  int firstIndent = 0;
  int leftIndent = 0;
  int rightIndent = 0;
  int spaceBefore = 0;
  int spaceAfter = 0;
  int lineSpacing = 100;
  // The outline level of its paragraphs (1 the top); 0 for body text.
  int outlineLevel = 0;
  // The text style its paragraphs default to; -1 for none.
  int defaultTextStyle = -1;
  bool standard = true;
  bool SameLook(const RichParaStyle& other) const;
};

struct RichStyleSheet {
  std::vector<RichTextStyle> textStyles;
  std::vector<RichParaStyle> paraStyles;

  // The index of the first text style whose name equals the name ignoring case; -1 for none.
  int FindTextStyleByName(const QString& name) const;
  // The first style equal in look; -1 for none.
  int FindTextStyle(const RichTextStyle& style) const;
  bool IsParagraphLevelStyle(int index) const;
  // The style at the index, or style 0 (or a default) for an index out of range.
  const RichTextStyle& TextStyle(int index) const;
  const RichParaStyle& ParaStyle(int index) const;
};

// Pair i is a custom pair a reader gave a document's named paragraph style.
bool IsDocumentStylePair(const RichStyleSheet& sheet, int index);
// Pair i is a custom pair the template's placeholder still holds.
bool IsFreeCustomPair(const RichStyleSheet& sheet, int index);

// The program's template: 63 pairs, text style 0 the normal text, 1 the hyperlink look, 2 the
// comment (yellow background), 3 a variable (italic), 27 a document title.
RichStyleSheet StandardStyleSheet();
// Replaces every style of the sheet by the template's first 63 of each kind.
void ResetRichViewStyles(const RichStyleSheet& templateSheet, RichStyleSheet& sheet);
// Marks every text style from index 63 on not standard.
void ResetStylesFrom63(RichStyleSheet& sheet);

}  // namespace Kestrin
