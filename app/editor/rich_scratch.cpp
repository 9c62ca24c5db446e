// The engine's scratch format: a JSON document of the style sheet and the paragraphs, tables
// and pictures, behind a magic line so foreign bytes are refused.
#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include "editor/rich_doc.h"

namespace Kestrin {
namespace {

// Unpack compares these bytes exactly and cuts them off before parsing, so changing them makes all
// data saved earlier unreadable.
const QByteArray kMagic = "KestrinRichText 1\n";

// The keys must match those in TextStyleFromJson. Colors are stored with their alpha, and an
// invalid background, meaning none, is stored as an empty string.
QJsonObject TextStyleToJson(const RichTextStyle& s) {
  return QJsonObject{
      {"name", s.name},
      {"font", s.fontName},
      {"generic", s.fontGeneric},
      {"size2", s.sizeDoubled},
      {"bold", s.bold},
      {"italic", s.italic},
      {"underline", s.underline},
      {"strike", s.strikeOut},
      {"shift", s.verticalShift},
      {"color", s.color.name(QColor::HexArgb)},
      {"back", s.backgroundColor.isValid() ? s.backgroundColor.name(QColor::HexArgb) : QString()},
      {"link", s.hyperlink},
      {"standard", s.standard}};
}

// A missing key falls back to a default: font and size keep what a new RichTextStyle has, the
// color becomes opaque black, and the style counts as standard.
RichTextStyle TextStyleFromJson(const QJsonObject& o) {
  RichTextStyle s;
  s.name = o["name"].toString();
  s.fontName = o["font"].toString(s.fontName);
  s.fontGeneric = o["generic"].toString();
  s.sizeDoubled = o["size2"].toInt(s.sizeDoubled);
  s.bold = o["bold"].toBool();
  s.italic = o["italic"].toBool();
  s.underline = o["underline"].toBool();
  s.strikeOut = o["strike"].toBool();
  s.verticalShift = o["shift"].toInt();
  s.color = QColor(o["color"].toString(QStringLiteral("#ff000000")));
  const QString back = o["back"].toString();
  if (!back.isEmpty()) s.backgroundColor = QColor(back);
  s.hyperlink = o["link"].toBool();
  s.standard = o["standard"].toBool(true);
  return s;
}

QJsonObject ParaStyleToJson(const RichParaStyle& s) {
  return QJsonObject{{"name", s.name},
                     {"align", int(s.alignment)},
                     {"first", s.firstIndent},
                     {"left", s.leftIndent},
                     {"right", s.rightIndent},
                     {"before", s.spaceBefore},
                     {"after", s.spaceAfter},
                     {"spacing", s.lineSpacing},
                     {"outline", s.outlineLevel},
                     {"defaultText", s.defaultTextStyle},
                     {"standard", s.standard}};
}

// Missing keys mostly become zero, but line spacing falls back to 100, the default text style to
// -1 and standard to true. The alignment is the plain number of the Qt flags.
RichParaStyle ParaStyleFromJson(const QJsonObject& o) {
  RichParaStyle s;
  s.name = o["name"].toString();
  s.alignment = Qt::Alignment(o["align"].toInt(int(Qt::AlignLeft)));
  s.firstIndent = o["first"].toInt();
  s.leftIndent = o["left"].toInt();
  s.rightIndent = o["right"].toInt();
  s.spaceBefore = o["before"].toInt();
  s.spaceAfter = o["after"].toInt();
  s.lineSpacing = o["spacing"].toInt(100);
  s.outlineLevel = o["outline"].toInt();
  s.defaultTextStyle = o["defaultText"].toInt(-1);
  s.standard = o["standard"].toBool(true);
  return s;
}

// Holds the style index, the link and the bookmarks, not the look: that comes from the style sheet
// when FormatOf rebuilds the format. It serves text runs as well as the format of an empty
// paragraph.
QJsonObject RunFormat(const QTextCharFormat& format) {
  QJsonObject run{{"s", format.intProperty(kTextStyleProperty)}};
  if (!format.anchorHref().isEmpty()) run["tag"] = format.anchorHref();
  if (!format.anchorNames().isEmpty())
    run["marks"] = QJsonArray::fromStringList(format.anchorNames());
  return run;
}

QTextCharFormat FormatOf(const RichDoc& doc, const QJsonObject& run) {
  QTextCharFormat format = doc.CharFormat(run["s"].toInt(), run["tag"].toString());
  const QStringList marks = run["marks"].toVariant().toStringList();
  if (!marks.isEmpty()) {
    format.setAnchor(true);
    format.setAnchorNames(marks);
  }
  return format;
}

QJsonArray WriteFrame(const QTextDocument& document, QTextFrame::iterator it, int from, int to);

// Writes the part of a paragraph between the document positions from and to, with to excluded. The
// paragraph's own properties are written whole, even if only a few of its characters are in the
// range.
QJsonObject WriteBlock(const QTextDocument& document, const QTextBlock& block, int from, int to) {
  const QTextBlockFormat format = block.blockFormat();
  QJsonObject paragraph{{"p", format.intProperty(kParaStyleProperty)},
                        {"empty", RunFormat(block.charFormat())}};
  if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) paragraph["pageBreak"] = true;
  if (format.hasProperty(kHorizontalLineProperty)) paragraph["line"] = true;
  // The pair is a flag for decimal numbering and the indent counted from 0; a bulleted list at
  // Qt's indent 1 becomes [0, 0]. ReadContent adds the 1 back.
  if (QTextList* list = block.textList())
    paragraph["list"] = QJsonArray{list->format().style() == QTextListFormat::ListDecimal ? 1 : 0,
                                   list->format().indent() - 1};
  QJsonArray runs;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    // Clips the fragment to the range. For a fragment at 10 with length 6 and a range from 12 to
    // 14, start is 12 and end 14, so the text below is mid(2, 2).
    const int start = std::max(from, fragment.position());
    const int end = std::min(to, fragment.position() + fragment.length());
    if (start >= end) continue;
    const QTextCharFormat charFormat = fragment.charFormat();
    if (charFormat.isImageFormat()) {
      const QTextImageFormat image = charFormat.toImageFormat();
      const QImage picture =
          document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      // The decoded image is always stored as PNG, the one format ReadContent loads. The bytes it
      // was read from, if known, travel beside it so that they are not lost by the new encoding.
      picture.save(&buffer, "PNG");
      QJsonObject run{{"picture", QString::fromLatin1(png.toBase64())},
                      {"w", image.width()},
                      {"h", image.height()}};
      if (image.hasProperty(kPictureBytesProperty)) {
        run["bytes"] =
            QString::fromLatin1(image.property(kPictureBytesProperty).toByteArray().toBase64());
        run["kind"] = image.stringProperty(kPictureKindProperty);
      }
      // Neighboring pictures with equal formats share one fragment, with one character for each,
      // so the run is repeated once per character.
      for (int i = start; i < end; ++i) runs.append(run);
      continue;
    }
    QJsonObject run = RunFormat(charFormat);
    run["t"] = fragment.text().mid(start - fragment.position(), end - start);
    runs.append(run);
  }
  paragraph["runs"] = runs;
  (void)document;
  return paragraph;
}

QJsonArray WriteFrame(const QTextDocument& document, QTextFrame::iterator it, int from, int to) {
  QJsonArray out;
  for (; !it.atEnd(); ++it) {
    if (QTextFrame* frame = it.currentFrame()) {
      auto* table = qobject_cast<QTextTable*>(frame);
      // A table touched by the range is taken as a whole: its cells are written below with an
      // unlimited range. Frames that are not tables are left out.
      if (!table || table->lastPosition() < from || table->firstPosition() > to) continue;
      QJsonArray cells;
      for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
          const QTextTableCell cell = table->cellAt(r, c);
          cells.append(QJsonObject{{"row", r},
                                   {"column", c},
                                   {"rowSpan", cell.rowSpan()},
                                   {"columnSpan", cell.columnSpan()},
                                   {"content", WriteFrame(document, cell.begin(), 0, INT_MAX)}});
        }
      out.append(QJsonObject{
          {"table",
           QJsonObject{{"rows", table->rows()}, {"columns", table->columns()}, {"cells", cells}}}});
    } else {
      const QTextBlock block = it.currentBlock();
      // A block's length includes its separator, so a block at 0 with five characters ends at 6
      // and is dropped when from is 6. A block that starts exactly at to is kept without runs,
      // which preserves the paragraph break at the end of a selection.
      if (block.position() + block.length() <= from || block.position() > to) continue;
      out.append(WriteBlock(document, block, from, to));
    }
  }
  return out;
}

// The full style sheet goes with any content, even a small selection, because the "s" and "p"
// numbers in the content are positions in these two arrays. Their order must not change.
QByteArray Pack(const RichStyleSheet& styles, const QJsonArray& content) {
  QJsonArray text;
  QJsonArray para;
  for (const RichTextStyle& s : styles.textStyles) text.append(TextStyleToJson(s));
  for (const RichParaStyle& s : styles.paraStyles) para.append(ParaStyleToJson(s));
  const QJsonObject root{{"textStyles", text}, {"paraStyles", para}, {"content", content}};
  return kMagic + QJsonDocument(root).toJson(QJsonDocument::Compact);
}

class Reader {
 public:
  explicit Reader(RichDoc& doc) : doc_(doc), cursor_(&doc.Document()) {}

  // With fresh set, the cursor stands in an empty paragraph that already exists, as in a new
  // document or table cell. The first entry then formats that paragraph instead of inserting
  // another, which would leave a blank one on top.
  void ReadContent(const QJsonArray& content, bool fresh) {
    bool first = fresh;
    QTextList* list = nullptr;
    QJsonArray listKey;
    for (const QJsonValue& value : content) {
      const QJsonObject entry = value.toObject();
      if (entry.contains("table")) {
        ReadTable(entry["table"].toObject());
        // The paragraph a table always has after it is the next one read.
        first = true;
        list = nullptr;
        continue;
      }
      QTextBlockFormat format = doc_.BlockFormat(entry["p"].toInt());
      if (entry["pageBreak"].toBool())
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      if (entry["line"].toBool()) {
        // The ruler width is what makes Qt draw the line; the second property is the mark that
        // WriteBlock and the HTML writer look for. Both are needed.
        format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                           QTextLength(QTextLength::PercentageLength, 100));
        format.setProperty(kHorizontalLineProperty, true);
      }
      const QTextCharFormat empty = FormatOf(doc_, entry["empty"].toObject());
      if (first) {
        cursor_.setBlockFormat(format);
        cursor_.setBlockCharFormat(empty);
      } else {
        cursor_.insertBlock(format, empty);
      }
      first = false;
      if (entry.contains("list")) {
        const QJsonArray key = entry["list"].toArray();
        // List objects are not stored, so they are rebuilt from neighbors: a paragraph joins the
        // previous one's list when style and indent agree. A plain paragraph or a table in between
        // resets the pointer, and the next item starts a new list.
        if (list && key == listKey) {
          list->add(cursor_.block());
        } else {
          QTextListFormat listFormat;
          listFormat.setStyle(key[0].toInt() == 1 ? QTextListFormat::ListDecimal
                                                  : QTextListFormat::ListDisc);
          listFormat.setIndent(key[1].toInt() + 1);
          // Creating the list also puts the current paragraph in it, so add() is needed only for
          // later items.
          list = cursor_.createList(listFormat);
          listKey = key;
        }
      } else {
        list = nullptr;
      }
      for (const QJsonValue& runValue : entry["runs"].toArray()) {
        const QJsonObject run = runValue.toObject();
        if (run.contains("picture")) {
          QImage image;
          image.loadFromData(QByteArray::fromBase64(run["picture"].toString().toLatin1()), "PNG");
          const QString name = QStringLiteral("scratch:%1").arg(++pictures_);
          doc_.Document().addResource(QTextDocument::ImageResource, QUrl(name), image);
          QTextImageFormat picture;
          picture.setName(name);
          picture.setWidth(run["w"].toDouble(image.width()));
          picture.setHeight(run["h"].toDouble(image.height()));
          // Left unset when absent, so that saving again does not write empty bytes, and the HTML
          // export encodes the image itself.
          if (run.contains("bytes")) {
            picture.setProperty(kPictureBytesProperty,
                                QByteArray::fromBase64(run["bytes"].toString().toLatin1()));
            picture.setProperty(kPictureKindProperty, run["kind"].toString());
          }
          cursor_.insertImage(picture);
        } else {
          cursor_.insertText(run["t"].toString(), FormatOf(doc_, run));
        }
      }
    }
  }

 private:
  void ReadTable(const QJsonObject& table) {
    const int rows = table["rows"].toInt();
    const int columns = table["columns"].toInt();
    if (rows < 1 || columns < 1) return;
    // Borders, padding and width are not part of the stored data; every table that is read gets
    // these fixed values.
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTable* made = cursor_.insertTable(rows, columns, format);
    for (const QJsonValue& value : table["cells"].toArray()) {
      const QJsonObject cell = value.toObject();
      const int r = cell["row"].toInt();
      const int c = cell["column"].toInt();
      if (r >= rows || c >= columns) continue;
      if (cell["rowSpan"].toInt(1) > 1 || cell["columnSpan"].toInt(1) > 1)
        made->mergeCells(r, c, cell["rowSpan"].toInt(1), cell["columnSpan"].toInt(1));
      // Each cell is filled by a reader of its own on the same document, so this reader's cursor
      // and list state are not disturbed by the cell's content.
      Reader inner(doc_);
      inner.pictures_ = pictures_ + 1000 * (r * columns + c + 1);
      inner.cursor_ = made->cellAt(r, c).firstCursorPosition();
      inner.ReadContent(cell["content"].toArray(), true);
    }
    // The end of the last cell is still inside the table; one character further is the paragraph
    // after it, where ReadContent goes on.
    cursor_ = made->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextCharacter);
  }

  RichDoc& doc_;
  QTextCursor cursor_;
  int pictures_ = 0;
};

// On failure the outputs are left untouched, since they are assigned only after the magic line and
// the JSON have been checked. Missing arrays count as empty.
bool Unpack(const QByteArray& bytes, RichStyleSheet& styles, QJsonArray& content) {
  if (!bytes.startsWith(kMagic)) return false;
  QJsonParseError error;
  const QJsonDocument json = QJsonDocument::fromJson(bytes.mid(kMagic.size()), &error);
  if (error.error != QJsonParseError::NoError || !json.isObject()) return false;
  const QJsonObject root = json.object();
  styles = RichStyleSheet();
  for (const QJsonValue& s : root["textStyles"].toArray())
    styles.textStyles.push_back(TextStyleFromJson(s.toObject()));
  for (const QJsonValue& s : root["paraStyles"].toArray())
    styles.paraStyles.push_back(ParaStyleFromJson(s.toObject()));
  content = root["content"].toArray();
  return true;
}

}  // namespace

QByteArray RichDoc::Save() const {
  return Pack(styles_, WriteFrame(document_, document_.rootFrame()->begin(), 0, INT_MAX));
}

QByteArray RichDoc::SaveSelection() const {
  // Without a selection the answer is still a valid packed document, with the styles and no
  // content, rather than an empty byte array.
  if (!caret_.hasSelection()) return Pack(styles_, QJsonArray());
  return Pack(styles_, WriteFrame(document_, document_.rootFrame()->begin(),
                                  caret_.selectionStart(), caret_.selectionEnd()));
}

// The document is cleared even when the bytes are refused, but it then keeps its old style sheet.
// On success the stored sheet is put in place before the content is read, as the content's indexes
// refer to it.
bool RichDoc::Load(const QByteArray& bytes) {
  RichStyleSheet styles;
  QJsonArray content;
  const bool read = Unpack(bytes, styles, content);
  if (read) styles_ = std::move(styles);
  Clear();
  if (!read) return false;
  // With undo off the many small insertions are not recorded, so the user cannot step back into a
  // half-loaded document.
  document_.setUndoRedoEnabled(false);
  Reader(*this).ReadContent(content, true);
  reuseLast_ = false;
  document_.setUndoRedoEnabled(true);
  caret_ = QTextCursor(&document_);
  return true;
}

namespace {

// The index in the target sheet of a style from another one: the same name and look, or added.
template <class Style, class Find>
int MapStyle(std::vector<Style>& target, const Style& style, Find same) {
  // The first match wins. Without one the style is appended, so a target of 12 styles returns 12
  // for the new one. It is marked as not standard, which the HTML writer uses to decide on inline
  // CSS.
  for (size_t i = 0; i < target.size(); ++i)
    if (target[i].name == style.name && same(target[i], style)) return int(i);
  Style added = style;
  added.standard = false;
  target.push_back(added);
  return int(target.size()) - 1;
}

}  // namespace

// Rebuilds the content in a temporary document under its own sheet, renumbers its styles for this
// document, and then inserts it at the caret as a fragment, replacing any selection.
bool RichDoc::InsertScratch(const QByteArray& bytes) {
  RichStyleSheet styles;
  QJsonArray content;
  if (!Unpack(bytes, styles, content)) return false;
  RichDoc source(styles);
  Reader(source).ReadContent(content, true);
  // The source's style indexes, renumbered into this sheet.
  std::vector<int> textMap;
  std::vector<int> paraMap;
  // The position in each map is the source's index and the value is this document's, so the order
  // of the source styles must be kept.
  for (const RichTextStyle& s : styles.textStyles)
    textMap.push_back(
        MapStyle(styles_.textStyles, s, [](auto& a, auto& b) { return a.SameLook(b); }));
  for (const RichParaStyle& s : styles.paraStyles)
    paraMap.push_back(
        MapStyle(styles_.paraStyles, s, [](auto& a, auto& b) { return a.SameLook(b); }));
  QTextDocument& from = source.Document();
  for (QTextBlock block = from.begin(); block.isValid(); block = block.next()) {
    QTextCursor at(block);
    QTextBlockFormat format = block.blockFormat();
    const int para = format.intProperty(kParaStyleProperty);
    if (para >= 0 && para < int(paraMap.size()))
      format.setProperty(kParaStyleProperty, paraMap[para]);
    at.setBlockFormat(format);
    // Changing a format splits fragments: collect the runs first.
    std::vector<std::pair<QTextFragment, QTextCharFormat>> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextCharFormat charFormat = it.fragment().charFormat();
      const int text = charFormat.intProperty(kTextStyleProperty);
      // A run with an index outside the source sheet has no counterpart and keeps its number.
      if (text < 0 || text >= int(textMap.size())) continue;
      charFormat.setProperty(kTextStyleProperty, textMap[text]);
      runs.emplace_back(it.fragment(), charFormat);
    }
    for (const auto& [fragment, charFormat] : runs) {
      QTextCursor run(&from);
      run.setPosition(fragment.position());
      run.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      run.setCharFormat(charFormat);
    }
  }
  QTextCursor all(&from);
  all.select(QTextCursor::Document);
  // The insertion is wrapped in one edit of the paste kind; the renumbering above touched only the
  // temporary document's text.
  BeginEdit(RichUndoKind::Paste);
  caret_.insertFragment(QTextDocumentFragment(all));
  EndEdit();
  return true;
}

}  // namespace Kestrin
