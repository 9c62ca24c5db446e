// The RTF writer: the body first, one paragraph group at a time, gathering the fonts and colours
// that the tables before it name.
#include <QBuffer>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <map>
#include <optional>

#include "editor/document_units.h"
#include "editor/rich_utils.h"
#include "editor/rtf_codec.h"

namespace Kestrin {
namespace {

// Counted in hex digits, so a line holds 32 bytes of picture data.
constexpr int kPictureHexLine = 64;
// Length of the placeable metafile header that Picture reads for its size and then strips, since a
// \pict group holds the bare metafile.
constexpr int kPlaceableHeaderSize = 22;
// Twips per column of a table, the page's text width shared out.
constexpr int kTableWidthTwips = 9000;

// The Windows-1252 byte of a character above ASCII; -1 for none.
int Cp1252Byte(char16_t u) {
  // Index i stands for byte 0x80 + i, so U+2019 at index 18 gives 0x92. A zero marks a byte
  // without a character, and the loop skips it so that it can't match.
  static const char16_t row[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  // From 0xA0 to 0xFF the code page and Unicode agree, so the value is its own byte.
  if (u >= 0xA0 && u <= 0xFF) return u;
  for (int i = 0; i < 32; ++i)
    if (row[i] != 0 && row[i] == u) return 0x80 + i;
  return -1;
}

// Turns text into RTF that can stand inside a group. The order of the tests matters: braces,
// backslashes and the special spaces must be caught before the plain ASCII and code page branches
// would take them.
QByteArray Escape(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += char(u);
    } else if (u == '\t') {
      // The trailing space ends the control word and is swallowed by the reader; without it,
      // following letters would run into the word.
      out += "\\tab ";
    } else if (u == 0x2028) {
      out += "\\line ";
    } else if (u == 0x00A0) {
      out += "\\~";
    } else if (u >= 0x20 && u < 0x80) {
      out += char(u);
    } else if (const int byte = Cp1252Byte(u); byte >= 0) {
      // Readers without Unicode support still read the code page's characters.
      out += "\\'" + QByteArray::number(byte, 16);
    } else if (u < 0x20) {
      // Control characters have no place in text.
    } else {
      out += "\\u" + QByteArray::number(int(static_cast<int16_t>(u))) + '?';
    }
  }
  return out;
}

QByteArray Hex(const QByteArray& bytes) {
  QByteArray out;
  const QByteArray hex = bytes.toHex();
  for (int i = 0; i < hex.size(); i += kPictureHexLine) out += hex.mid(i, kPictureHexLine) + "\r\n";
  return out;
}

// Reads a little-endian word. The casts stop a byte of 0x80 or more from being sign-extended into
// the result. The caller must make sure that at + 1 lies within the bytes.
int Read16(const QByteArray& bytes, int at) {
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

}  // namespace

// The tables gathered so far, shared by every document appended.
class RtfStreamWriter::Impl {
 public:
  Impl(QIODevice& body, RichWriteHandlers handlers) : body_(body), handlers_(std::move(handlers)) {}

  // Converts one document and writes it to the body device in one go; false means the device took
  // fewer bytes than given. Fonts and colours met on the way join the shared tables, so numbers in
  // earlier output stay valid.
  bool Append(const RichDoc& doc) {
    doc_ = &doc;
    if (!layoutTaken_) {
      // The file's default font is the first document's normal one.
      Font(doc.Styles().TextStyle(0).fontName);
      // Puts black in the first slot, colour 1, ahead of anything the text uses.
      Color(Qt::black);
      layout_ = GetRichViewPageLayout(doc);
      layoutTaken_ = true;
    }
    const QByteArray body = Frame(doc.Document().rootFrame()->begin(), 1);
    doc_ = nullptr;
    return body_.write(body) == body.size();
  }

  // Builds all that precedes the body. It must be called after the last Append, because the font
  // and colour tables are complete only then.
  QByteArray Header() const {
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
    for (const auto& [name, index] : fontOrder_)
      out += "{\\f" + QByteArray::number(index) + "\\fnil\\fcharset0 " + Escape(name) + ";}";
    // The lone semicolon is entry 0, the reader's automatic colour; this is why Color counts from
    // 1.
    out += "}\r\n{\\colortbl;";
    for (const QColor& color : colors_)
      out += "\\red" + QByteArray::number(color.red()) + "\\green" +
             QByteArray::number(color.green()) + "\\blue" + QByteArray::number(color.blue()) + ';';
    out += "}\r\n";
    // Two lists serve all documents: \ls1 for bullets and \ls2 for decimal numbers. Block refers
    // to them by these numbers, so both places must change together.
    out +=
        "{\\*\\listtable"
        "{\\list\\listtemplateid1\\listhybrid" +
        Levels(true) +
        "\\listid1}"
        "{\\list\\listtemplateid2\\listhybrid" +
        Levels(false) +
        "\\listid2}}\r\n"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
        "{\\listoverride\\listid2\\listoverridecount0\\ls2}}\r\n";
    out += "\\viewkind4";
    if (layout_) {
      // A twip is 1/1440 inch, so a width of 210 mm comes out as 11906.
      const auto twips = [](double millimetres) {
        return QByteArray::number(qRound(millimetres * kTwipsPerInch / kMillimetresPerInch));
      };
      out += "\\paperw" + twips(layout_->pageWidth) + "\\margl" + twips(layout_->leftMargin) +
             "\\margr" + twips(layout_->rightMargin) + "\\margt" + twips(layout_->topMargin) +
             "\\margb" + twips(layout_->bottomMargin);
    }
    out += "\r\n";
    return out;
  }

 private:
  // Defines the nine levels of a list, indented 360 twips further each time. Block clamps its
  // \ilvl to 0 to 8 to stay within them.
  static QByteArray Levels(bool bullet) {
    QByteArray out;
    for (int level = 0; level < 9; ++level) {
      const QByteArray indent = QByteArray::number(360 * (level + 1));
      out += "{\\listlevel\\levelnfc" + QByteArray(bullet ? "23" : "0") + "\\levelnfcn" +
             QByteArray(bullet ? "23" : "0") + "\\leveljc0\\levelstartat1\\levelfollow0";
      if (bullet)
        out += "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}";
      else
        out += "{\\leveltext\\'02\\'0" + QByteArray::number(level) + ".;}{\\levelnumbers\\'01;}";
      out += "\\fi-360\\li" + indent + "}";
    }
    return out;
  }

  // Returns the font's number, adding it to the table on first use. Numbers are handed out in
  // order from 0, so the first name asked for becomes the font that \deff0 names.
  int Font(const QString& name) {
    const auto found = fonts_.find(name);
    if (found != fonts_.end()) return found->second;
    const int index = int(fonts_.size());
    fonts_[name] = index;
    fontOrder_.emplace_back(name, index);
    return index;
  }

  // Returns the colour's one-based place in the table, adding it if new. The comparison uses
  // rgb(), which leaves out alpha, so colours that differ only in transparency share an entry.
  int Color(const QColor& color) {
    for (int i = 0; i < int(colors_.size()); ++i)
      if (colors_[i].rgb() == color.rgb()) return i + 1;
    colors_.push_back(color);
    return int(colors_.size());
  }

  // Walks a frame in document order. The depth is the one a table found here would have, so
  // paragraphs beside it lie one level less deep: 0, outside any table, for the body.
  QByteArray Frame(QTextFrame::iterator it, int depth) {
    QByteArray out;
    for (; !it.atEnd(); ++it) {
      if (QTextFrame* frame = it.currentFrame()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) out += Table(table, depth);
        continue;
      }
      out += Block(it.currentBlock(), depth > 1 ? depth - 1 : 0, nullptr);
    }
    return out;
  }

  // Describes a row's cells by their right edges. With three columns of 3000 twips, a cell
  // spanning the first two ends at 6000 and the next at 9000.
  QByteArray RowDefinition(QTextTable* table, int row, int depth) {
    QByteArray out = "\\trowd\\trgaph30\\trleft0";
    if (depth > 1) out += "\\itap" + QByteArray::number(depth);
    // The lower bound of 1 keeps the division valid for a table without columns.
    const int columnWidth = kTableWidthTwips / std::max(1, table->columns());
    int edge = 0;
    for (int c = 0; c < table->columns(); ++c) {
      const QTextTableCell cell = table->cellAt(row, c);
      if (cell.column() != c) continue;  // covered by a spanned cell
      edge += columnWidth * cell.columnSpan();
      out +=
          "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
          "\\clbrdrr\\brdrs\\brdrw10";
      // A cell that began in an earlier row still gets a definition here, marked as merged with
      // the one above; the row where it starts carries \clvmgf.
      if (cell.row() != row)
        out += "\\clvmrg";
      else if (cell.rowSpan() > 1)
        out += "\\clvmgf";
      out += "\\cellx" + QByteArray::number(edge);
    }
    return out + "\r\n";
  }

  // Writes a table row by row, calling itself for tables inside cells. An outer row has its
  // definition before the cells, while a nested row has it after them, within \nesttableprops.
  QByteArray Table(QTextTable* table, int depth) {
    QByteArray out;
    for (int r = 0; r < table->rows(); ++r) {
      if (depth == 1) out += RowDefinition(table, r, depth);
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        // The same test as in RowDefinition, so that the cells written match the edges defined
        // there.
        if (cell.column() != c) continue;
        QByteArray inner;
        // Content goes out only in the row where the cell starts. Further rows of a vertical span
        // leave it empty and get just a blank paragraph with its cell mark.
        if (cell.row() == r) {
          // A cell whose range ends before its nested table's leaves its iterator past the
          // cell for good: the walk stops at the first block that is no block.
          for (auto it = cell.begin();
               !it.atEnd() && (it.currentFrame() || it.currentBlock().isValid()); ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
              if (auto* nested = qobject_cast<QTextTable*>(frame))
                inner += Table(nested, depth + 1);
              continue;
            }
            inner += Block(it.currentBlock(), depth, &cell);
          }
        }
        if (inner.isEmpty()) inner = Paragraph(depth) + "\\plain ";
        // The last paragraph of a cell ends with the cell mark, not a paragraph mark.
        if (inner.endsWith("\\par}\r\n")) inner.chop(7), inner += "}";
        out += inner + (depth > 1 ? "\\nestcell{\\nonesttables\\par}\r\n" : "\\cell\r\n");
      }
      // Readers without nested tables skip the starred group and take the \par in \nonesttables
      // instead, so rows still fall on separate lines.
      if (depth > 1)
        out += "{\\*\\nesttableprops" + RowDefinition(table, r, depth) +
               "\\nestrow}"
               "{\\nonesttables\\par}\r\n";
      else
        out += "\\row\r\n";
    }
    return out;
  }

  // \pard clears the table membership too, so \intbl and, for nested tables, the level must be
  // stated again for each paragraph.
  static QByteArray Paragraph(int depth) {
    QByteArray out = "\\pard";
    if (depth > 0) out += "\\intbl";
    if (depth > 1) out += "\\itap" + QByteArray::number(depth);
    return out;
  }

  // Writes a paragraph as a group of its own, which keeps its formatting from leaking into the
  // next. The closing \par and line end are what Table looks for to swap in a cell mark, so their
  // spelling must match there.
  QByteArray Block(const QTextBlock& block, int depth, const QTextTableCell* cell) {
    (void)cell;
    const QTextBlockFormat format = block.blockFormat();
    const RichParaStyle& style = doc_->Styles().ParaStyle(format.intProperty(kParaStyleProperty));
    QByteArray out = "{" + Paragraph(depth);
    if (style.alignment & Qt::AlignHCenter)
      out += "\\qc";
    else if (style.alignment & Qt::AlignRight)
      out += "\\qr";
    else if (style.alignment & Qt::AlignJustify)
      out += "\\qj";
    else
      out += "\\ql";
    // Style levels count from 1 and RTF's from 0: level 1 gives 0, and anything above 9 gives 8.
    if (style.outlineLevel > 0)
      out += "\\outlinelevel" + QByteArray::number(std::min(style.outlineLevel, 9) - 1);
    int firstIndent = style.firstIndent * kTwipsPerPixel;
    int leftIndent = style.leftIndent * kTwipsPerPixel;
    QTextList* list = block.textList();
    // A list replaces the style's first-line indent with a hanging one of 360 twips, which leaves
    // room for the marker, and adds 360 per list level to the left indent. Level 2 thus adds 720
    // and is written as \ilvl1.
    if (list) {
      leftIndent += 360 * list->format().indent();
      firstIndent = -360;
      out += "\\ls" +
             QByteArray(list->format().style() == QTextListFormat::ListDecimal ? "2" : "1") +
             "\\ilvl" + QByteArray::number(std::clamp(list->format().indent() - 1, 0, 8));
    }
    if (firstIndent) out += "\\fi" + QByteArray::number(firstIndent);
    if (leftIndent) out += "\\li" + QByteArray::number(leftIndent);
    if (style.rightIndent) out += "\\ri" + QByteArray::number(style.rightIndent * kTwipsPerPixel);
    if (style.spaceBefore) out += "\\sb" + QByteArray::number(style.spaceBefore * kTwipsPerPixel);
    if (style.spaceAfter) out += "\\sa" + QByteArray::number(style.spaceAfter * kTwipsPerPixel);
    // Spacing is a percentage: 150 gives one and a half times kSingleLineTwips, and \slmult1 marks
    // it as a multiple of single spacing. Multiplying before dividing keeps the fraction from
    // being lost.
    if (style.lineSpacing != 100)
      out += "\\sl" + QByteArray::number(kSingleLineTwips * style.lineSpacing / 100) + "\\slmult1";
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) out += "\\pagebb";
    if (format.hasProperty(kHorizontalLineProperty)) out += "\\brdrb\\brdrs\\brdrw10\\brsp20";
    out += "\\plain ";
    if (list) {
      const bool decimal = list->format().style() == QTextListFormat::ListDecimal;
      // The marker as plain text, for readers that don't know the list tables; others ignore this
      // group. itemNumber counts from 0, hence the 1 added.
      out += "{\\listtext\\pard\\plain ";
      out +=
          decimal ? QByteArray::number(list->itemNumber(block) + 1) + "." : QByteArray("\\u8226 ?");
      out += "\\tab}";
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) out += Fragment(it.fragment());
    return out + "\\par}\r\n";
  }

  // Gives the character formatting for a style and, through Font and Color, enters what it uses
  // into the tables.
  QByteArray CharacterProperties(int index) {
    const RichTextStyle& style = doc_->Styles().TextStyle(index);
    QByteArray out = "\\f" + QByteArray::number(Font(style.fontName)) + "\\fs" +
                     QByteArray::number(std::max(2, style.sizeDoubled));
    if (style.bold) out += "\\b";
    if (style.italic) out += "\\i";
    if (style.underline) out += "\\ul";
    if (style.strikeOut) out += "\\strike";
    if (style.verticalShift > 0) out += "\\super";
    if (style.verticalShift < 0) out += "\\sub";
    if (style.color.isValid() && style.color.rgb() != QColor(Qt::black).rgb())
      out += "\\cf" + QByteArray::number(Color(style.color));
    if (style.backgroundColor.isValid() && style.backgroundColor.alpha() > 0)
      out += "\\chcbpat" + QByteArray::number(Color(style.backgroundColor));
    // The space ends the last control word; otherwise text starting with a digit would be read as
    // part of its number.
    return out + ' ';
  }

  QByteArray Fragment(const QTextFragment& fragment) {
    const QTextCharFormat format = fragment.charFormat();
    QByteArray content;
    if (format.isImageFormat()) {
      // Neighbouring pictures of the same format form one fragment with a character for each, so
      // the picture is repeated by its length.
      for (int i = 0; i < fragment.length(); ++i) content += Picture(format.toImageFormat());
    } else {
      content = "{" + CharacterProperties(format.intProperty(kTextStyleProperty)) +
                Escape(fragment.text()) + "}";
    }
    const QString tag = format.anchorHref();
    if (tag.isEmpty()) return content;
    // Without a handler the tag itself is the target. An empty answer from the handler drops the
    // link but keeps its content.
    const QString target = handlers_.writeHyperlink ? handlers_.writeHyperlink(tag) : tag;
    if (target.isEmpty()) return content;
    QString quoted = target;
    // A bare quotation mark would end the HYPERLINK argument early.
    quoted.replace(QChar('"'), QStringLiteral("%22"));
    return "{\\field{\\*\\fldinst{HYPERLINK \"" + Escape(quoted) + "\"}}{\\fldrslt" + content +
           "}}";
  }

  // Writes the picture's stored bytes if their kind is one that RTF can carry as is, and otherwise
  // encodes the loaded image as PNG. With neither at hand the result is empty.
  QByteArray Picture(const QTextImageFormat& format) {
    QByteArray bytes = format.property(kPictureBytesProperty).toByteArray();
    QString kind = format.stringProperty(kPictureKindProperty);
    const QImage image = doc_->Document()
                             .resource(QTextDocument::ImageResource, QUrl(format.name()))
                             .value<QImage>();
    if (bytes.isEmpty() || (kind != QLatin1String("png") && kind != QLatin1String("jpeg") &&
                            kind != QLatin1String("wmf"))) {
      if (image.isNull()) return QByteArray();
      bytes.clear();
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "PNG");
      kind = QStringLiteral("png");
    }
    // The size shown is the format's own where set, else the image's in pixels; it goes into the
    // goal fields, apart from the picture's natural size.
    const int width = int(format.width() > 0 ? format.width() : image.width());
    const int height = int(format.height() > 0 ? format.height() : image.height());
    QByteArray out = "{\\pict";
    if (kind == QLatin1String("wmf")) {
      // Also guarantees that the header reads below stay within the bytes.
      if (bytes.size() <= kPlaceableHeaderSize) return QByteArray();
      // Sizes in hundredths of a millimetre for the anisotropic mapping mode.
      const int inch = std::max(1, Read16(bytes, 14));
      const int boxWidth = Read16(bytes, 10) - Read16(bytes, 6);
      const int boxHeight = Read16(bytes, 12) - Read16(bytes, 8);
      out += "\\wmetafile8\\picw" + QByteArray::number(boxWidth * 2540 / inch) + "\\pich" +
             QByteArray::number(boxHeight * 2540 / inch);
      bytes = bytes.mid(kPlaceableHeaderSize);
    } else {
      out += kind == QLatin1String("png") ? "\\pngblip" : "\\jpegblip";
      out += "\\picw" + QByteArray::number(image.width()) + "\\pich" +
             QByteArray::number(image.height());
    }
    out += "\\picwgoal" + QByteArray::number(width * kTwipsPerPixel) + "\\pichgoal" +
           QByteArray::number(height * kTwipsPerPixel);
    const QString description = format.stringProperty(kPictureAltProperty);
    if (!description.isEmpty())
      out += "{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv " + Escape(description) + "}}}";
    // The line break must come before the data, or its first hex digits would be read as part of
    // the \pichgoal number.
    out += "\r\n" + Hex(bytes) + "}";
    return out;
  }

  // Held by reference, so the device must outlive the writer.
  QIODevice& body_;
  const RichWriteHandlers handlers_;
  // The document being appended.
  const RichDoc* doc_ = nullptr;
  // Kept apart from layout_, which can be empty even after the first document was seen; Header
  // then leaves out the page size and margins.
  bool layoutTaken_ = false;
  std::optional<RichPageLayout> layout_;
  std::map<QString, int> fonts_;
  // The fonts in order of first use, which is the order of their numbers; the map alone would list
  // them by name.
  std::vector<std::pair<QString, int>> fontOrder_;
  std::vector<QColor> colors_;
};

RtfStreamWriter::RtfStreamWriter(QIODevice& body, RichWriteHandlers handlers)
    : impl_(std::make_unique<Impl>(body, std::move(handlers))) {}

RtfStreamWriter::~RtfStreamWriter() = default;

bool RtfStreamWriter::Append(const RichDoc& doc) { return impl_->Append(doc); }

QByteArray RtfStreamWriter::Header() const { return impl_->Header(); }

// Closes the group that Header opens with \rtf1.
QByteArray RtfStreamWriter::Trailer() { return QByteArrayLiteral("}\r\n"); }

// Collects the body in memory first, as the header can be built only once the document has been
// walked, and then joins the parts in file order.
QByteArray WriteRtf(const RichDoc& doc, const RichWriteHandlers& handlers) {
  QByteArray body;
  QBuffer device(&body);
  device.open(QIODevice::WriteOnly);
  RtfStreamWriter writer(device, handlers);
  writer.Append(doc);
  return writer.Header() + body + RtfStreamWriter::Trailer();
}

}  // namespace Kestrin
