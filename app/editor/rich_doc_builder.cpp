#include "editor/rich_doc_builder.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace Kestrin {
namespace {

constexpr QChar kBuilderLineSeparator(0x2028);
// A picture with no size of its own and none given.
constexpr int kPlaceholderSide = 32;

// A document's own named styles stand for their paragraphs only: no other look finds them.
template <class Style>
int FindOrAdd(const RichStyleSheet& sheet, std::vector<Style>& styles, const Style& look,
              const QString& baseName) {
  for (size_t i = 0; i < styles.size(); ++i)
    if (styles[i].SameLook(look) && !IsDocumentStylePair(sheet, int(i))) return int(i);
  Style added = look;
  added.standard = false;
  added.name = QStringLiteral("*") + baseName;
  styles.push_back(added);
  return int(styles.size()) - 1;
}

// Whether the cursor's block follows a plain paragraph end, so that the two blocks share their
// frame. The separator is read, not the frame tree: inside an edit block Qt rebuilds that tree
// only when the block ends, and a table made in it is not yet known there.
bool FollowsParagraphEnd(const QTextCursor& cursor) {
  const int start = cursor.block().position();
  return start > 0 && cursor.document()->characterAt(start - 1) == QChar::ParagraphSeparator;
}

// Joins the cursor's block to the one before it, which FollowsParagraphEnd allows.
void JoinWithPreviousBlock(QTextCursor& cursor) {
  const int start = cursor.block().position();
  cursor.setPosition(start - 1);
  cursor.setPosition(start, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

}  // namespace

int FindOrAddTextStyle(RichStyleSheet& sheet, const RichTextStyle& look) {
  return FindOrAdd(sheet, sheet.textStyles, look, sheet.TextStyle(0).name);
}

int FindOrAddParaStyle(RichStyleSheet& sheet, const RichParaStyle& look) {
  return FindOrAdd(sheet, sheet.paraStyles, look, sheet.ParaStyle(0).name);
}

QString PictureKindOfBytes(const QByteArray& bytes) {
  if (bytes.startsWith("\x89PNG")) return QStringLiteral("png");
  if (bytes.startsWith("\xFF\xD8")) return QStringLiteral("jpeg");
  if (bytes.startsWith("GIF8")) return QStringLiteral("gif");
  if (bytes.startsWith("BM")) return QStringLiteral("bmp");
  // A placeable metafile's key, or a plain metafile's header (type 1 or 2, header size 9).
  if (bytes.startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)) ||
      bytes.startsWith(QByteArray("\x01\x00\x09\x00", 4)) ||
      bytes.startsWith(QByteArray("\x02\x00\x09\x00", 4)))
    return QStringLiteral("wmf");
  if (bytes.size() > 44 && bytes.mid(40, 4) == " EMF") return QStringLiteral("emf");
  return QString();
}

QImage PictureImageOfBytes(const QByteArray& bytes, QSize size) {
  QImage image;
  const QString kind = PictureKindOfBytes(bytes);
  if (kind != QLatin1String("wmf") && kind != QLatin1String("emf")) image.loadFromData(bytes);
  if (!image.isNull()) return image;
  if (size.isEmpty()) size = QSize(kPlaceholderSide, kPlaceholderSide);
  image = QImage(size, QImage::Format_RGB32);
  image.fill(QColor(0xE0, 0xE0, 0xE0));
  QPainter painter(&image);
  painter.setPen(QColor(0x90, 0x90, 0x90));
  painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
  return image;
}

RichDocBuilder::RichDocBuilder(RichDoc& doc) : doc_(doc), cursor_(&doc.Document()) {
  cursor_.movePosition(QTextCursor::End);
}

void RichDocBuilder::Text(const QString& text, const RichTextStyle& look, const QString& tag) {
  if (text.isEmpty()) return;
  endedByParagraph_ = false;
  RichTextStyle style = look;
  style.hyperlink = !tag.isEmpty();
  if (lastStyle_ < 0 || !lastLook_.SameLook(style)) {
    lastStyle_ = FindOrAddTextStyle(doc_.Styles(), style);
    lastLook_ = style;
  }
  const int index = lastStyle_;
  QString clean = text;
  // Paragraph ends come only through EndParagraph.
  clean.replace(QChar('\r'), QChar(' ')).replace(QChar('\n'), QChar(' '));
  cursor_.insertText(clean, doc_.CharFormat(index, tag));
}

void RichDocBuilder::LineBreak() {
  endedByParagraph_ = false;
  cursor_.insertText(QString(kBuilderLineSeparator));
}

void RichDocBuilder::Picture(const QByteArray& bytes, QSize size, const QString& description) {
  const QImage image = PictureImageOfBytes(bytes, size);
  if (size.isEmpty()) size = image.size();
  endedByParagraph_ = false;
  const QString name = doc_.NewPictureName(QStringLiteral("read"));
  doc_.Document().addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat format;
  format.setName(name);
  format.setWidth(size.width());
  format.setHeight(size.height());
  const QString kind = PictureKindOfBytes(bytes);
  if (!kind.isEmpty()) {
    format.setProperty(kPictureBytesProperty, bytes);
    format.setProperty(kPictureKindProperty, kind);
  }
  if (!description.isEmpty()) format.setProperty(kPictureAltProperty, description);
  format.setProperty(kTextStyleProperty, 0);
  cursor_.insertImage(format);
}

void RichDocBuilder::HorizontalLine() {
  if (!ParagraphEmpty()) EndParagraph({});
  QTextBlockFormat format = doc_.BlockFormat(0);
  format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 100));
  format.setProperty(kHorizontalLineProperty, true);
  cursor_.setBlockFormat(format);
  cursor_.insertBlock(doc_.BlockFormat(0), doc_.CharFormat(0));
  endedByParagraph_ = true;
}

bool RichDocBuilder::ParagraphEmpty() const { return cursor_.block().length() <= 1; }

int RichDocBuilder::NamedPair(const RichParagraphLook& look) {
  const QString name = look.styleName.trimmed();
  if (name.isEmpty() || name.startsWith(QLatin1Char('*')) || look.listStyle >= 0 ||
      look.style.outlineLevel != 0)
    return -1;
  RichStyleSheet& sheet = doc_.Styles();
  RichParaStyle para = look.style;
  RichTextStyle text = look.styleText;
  text.hyperlink = false;
  int free = -1;
  for (int i = kFirstCustomPair; i < kStandardStylePairs; ++i) {
    para.defaultTextStyle = i;
    if (IsDocumentStylePair(sheet, i) &&
        sheet.textStyles[i].name.compare(name, Qt::CaseInsensitive) == 0 &&
        sheet.paraStyles[i].SameLook(para) && sheet.textStyles[i].SameLook(text))
      return i;
    if (free < 0 && IsFreeCustomPair(sheet, i)) free = i;
  }
  if (free < 0) return -1;
  para.defaultTextStyle = free;
  para.name = text.name = name;
  para.standard = text.standard = false;
  sheet.paraStyles[free] = para;
  sheet.textStyles[free] = text;
  return free;
}

void RichDocBuilder::ApplyLook(const RichParagraphLook& look) {
  const int named = NamedPair(look);
  if (named >= 0) {
    // The runs already in the paragraph that have the style's own look are its text.
    const RichTextStyle& own = doc_.Styles().textStyles[named];
    std::vector<std::pair<int, int>> runs;
    const QTextBlock block = cursor_.block();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (!format.isImageFormat() &&
          doc_.Styles().TextStyle(format.intProperty(kTextStyleProperty)).SameLook(own))
        runs.emplace_back(fragment.position(), fragment.position() + fragment.length());
    }
    for (const auto& [from, to] : runs) {
      QTextCursor run(&doc_.Document());
      run.setPosition(from);
      run.setPosition(to, QTextCursor::KeepAnchor);
      run.setCharFormat(doc_.CharFormat(named));
    }
  }
  QTextBlockFormat format =
      doc_.BlockFormat(named >= 0 ? named : FindOrAddParaStyle(doc_.Styles(), look.style));
  if (look.pageBreakBefore) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  cursor_.setBlockFormat(format);
  if (QTextList* old = cursor_.block().textList()) old->remove(cursor_.block());
  if (look.listStyle < 0) return;
  const auto key = std::make_pair(look.listKey + QString::number(look.listStyle), look.listLevel);
  auto found = lists_.find(key);
  if (found != lists_.end()) {
    found->second->add(cursor_.block());
    return;
  }
  QTextListFormat listFormat;
  listFormat.setStyle(look.listStyle == 1 ? QTextListFormat::ListDecimal
                                          : QTextListFormat::ListDisc);
  listFormat.setIndent(look.listLevel + 1);
  lists_[key] = cursor_.createList(listFormat);
}

void RichDocBuilder::EndParagraph(const RichParagraphLook& look) {
  ApplyLook(look);
  QTextBlockFormat next = doc_.BlockFormat(0);
  cursor_.insertBlock(next, doc_.CharFormat(0));
  if (QTextList* list = cursor_.block().textList()) list->remove(cursor_.block());
  cursor_.setBlockFormat(next);
  endedByParagraph_ = true;
}

void RichDocBuilder::SetParagraph(const RichParagraphLook& look) { ApplyLook(look); }

void RichDocBuilder::BeginTable() {
  // A table inserted in an empty paragraph keeps that paragraph before it; one at the end of
  // the paragraph before follows that paragraph directly, as the source had it.
  if (ParagraphEmpty() && endedByParagraph_ && FollowsParagraphEnd(cursor_))
    JoinWithPreviousBlock(cursor_);
  QTextTableFormat format;
  format.setBorder(1);
  format.setCellPadding(2);
  format.setCellSpacing(0);
  format.setBorderCollapse(true);
  format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  QTextTable* table = cursor_.insertTable(1, 1, format);
  tables_.push_back({table, -1, -1, {}});
  endedByParagraph_ = false;
}

void RichDocBuilder::BeginRow() {
  if (tables_.empty()) BeginTable();
  OpenTable& open = tables_.back();
  if (++open.row >= open.table->rows()) open.table->appendRows(1);
  open.column = -1;
}

void RichDocBuilder::BeginCell(int columnSpan) {
  if (tables_.empty() || tables_.back().row < 0) BeginRow();
  OpenTable& open = tables_.back();
  const int first = open.column + 1;
  open.column = first + std::max(1, columnSpan) - 1;
  while (open.column >= open.table->columns()) open.table->appendColumns(1);
  if (columnSpan > 1) open.spans.push_back({open.row, first, columnSpan});
  cursor_ = open.table->cellAt(open.row, first).firstCursorPosition();
  cursor_.setBlockFormat(doc_.BlockFormat(0));
  cursor_.setBlockCharFormat(doc_.CharFormat(0));
}

void RichDocBuilder::EndCell(const RichParagraphLook& look) {
  if (tables_.empty()) return;
  ApplyLook(look);
}

void RichDocBuilder::EndTable() {
  if (tables_.empty()) return;
  QTextTable* table = tables_.back().table;
  for (const Span& span : tables_.back().spans) {
    table->mergeCells(span.row, span.column, 1, span.columns);
    // The covered cells were empty: their paragraphs go, up to the cell's own text or the block
    // Qt keeps after a table that ends it.
    QTextCursor end = table->cellAt(span.row, span.column).lastCursorPosition();
    while (end.block().length() <= 1 && FollowsParagraphEnd(end)) {
      JoinWithPreviousBlock(end);
      end = table->cellAt(span.row, span.column).lastCursorPosition();
    }
  }
  tables_.pop_back();
  // The block after the table's frame, which Qt keeps for the text that follows.
  cursor_ = QTextCursor(&doc_.Document());
  cursor_.setPosition(table->lastPosition() + 1);
  cursor_.setBlockFormat(doc_.BlockFormat(0));
  cursor_.setBlockCharFormat(doc_.CharFormat(0));
  endedByParagraph_ = true;
}

void RichDocBuilder::Finish(const RichParagraphLook& look) {
  while (!tables_.empty()) EndTable();
  // The block after a table stays: Qt keeps one after every frame, and its cursors fail on a
  // table that ends the document.
  if (endedByParagraph_ && ParagraphEmpty() && FollowsParagraphEnd(cursor_)) {
    JoinWithPreviousBlock(cursor_);
    return;
  }
  SetParagraph(look);
}

}  // namespace Kestrin
