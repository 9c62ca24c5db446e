/*
 * Turns a rich document into one XHTML page and, when saving, into an HTML file with its picture
 * files. The writer walks the root frame recursively: a frame yields blocks and tables, a table
 * cell is walked as a frame again, and a block yields text runs and pictures. The body is built
 * before the page head because the walk records which style indexes it used, and only those get a
 * class rule. Pictures and link targets pass through callbacks, so the walk itself writes no
 * files.
 */
#include "editor/rich_html_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <map>
#include <set>

#include "base/fixed_names.h"
#include "widgets/default_fonts.h"

namespace Kestrin {
namespace {

QString Px(int value) { return QString::number(value) + QStringLiteral("px"); }

// The font and the generic family that stands in for it where the desktop lacks it. The
// placeholder face marks text in the note's own font and is read by its exact text: it stays
// alone.
QString FontFamilyCss(const RichTextStyle& s) {
  if (s.fontName == PlaceholderFontName) return QStringLiteral("'%1'").arg(s.fontName);
  return CssFontFamilyList(s.fontName, s.fontGeneric);
}

// Every property except vertical-align is written even at its neutral value, so an inline copy
// overrides a rule on the same element: text that is not underlined or struck out still gets
// "text-decoration: none".
QString TextStyleCss(const RichTextStyle& s) {
  QString css = QStringLiteral("font-family: %1; font-size: %2pt; color: %3; ")
                    .arg(FontFamilyCss(s))
                    .arg(s.sizeDoubled / 2)
                    .arg(s.color.name());
  css += QStringLiteral("background-color: %1; ")
             .arg(s.backgroundColor.isValid() ? s.backgroundColor.name()
                                              : QStringLiteral("transparent"));
  QStringList decoration;
  if (s.underline) decoration << QStringLiteral("underline");
  if (s.strikeOut) decoration << QStringLiteral("line-through");
  css += QStringLiteral("text-decoration: %1; ")
             .arg(decoration.isEmpty() ? QStringLiteral("none") : decoration.join(' '));
  css += QStringLiteral("font-style: %1; font-weight: %2;")
             .arg(s.italic ? QStringLiteral("italic") : QStringLiteral("normal"),
                  s.bold ? QStringLiteral("bold") : QStringLiteral("normal"));
  if (s.verticalShift != 0)
    css += s.verticalShift < 0 ? QStringLiteral(" vertical-align: sub;")
                               : QStringLiteral(" vertical-align: super;");
  return css;
}

// The flags are tested in this order and the first hit wins; a value with none of the three, such
// as a vertical flag alone, comes out as left.
QString Alignment(Qt::Alignment alignment) {
  if (alignment & Qt::AlignHCenter) return QStringLiteral("center");
  if (alignment & Qt::AlignRight) return QStringLiteral("right");
  if (alignment & Qt::AlignJustify) return QStringLiteral("justify");
  return QStringLiteral("left");
}

// The margin values follow the CSS order top, right, bottom, left: 6 before, 0 right, 12 after and
// 24 left give "margin: 6px 0px 12px 24px;".
QString ParaStyleCss(const RichParaStyle& s) {
  return QStringLiteral(
             "text-align: %1; text-indent: %2; padding: 0px 0px 0px 0px; "
             "margin: %3 %4 %5 %6;")
      .arg(Alignment(s.alignment), Px(s.firstIndent), Px(s.spaceBefore), Px(s.rightIndent),
           Px(s.spaceAfter), Px(s.leftIndent));
}

class HtmlWriter {
 public:
  HtmlWriter(const RichDoc& doc, const RichHtmlCallbacks& callbacks, const QString& title)
      : doc_(doc), callbacks_(callbacks), title_(title) {}

  QByteArray Write() {
    const QString body = Frame(doc_.Document().rootFrame()->begin());
    const RichStyleSheet& sheet = doc_.Styles();
    QString css = QStringLiteral("p,ul,ol /* Normal */\n{%1}\n").arg(ParaStyleCss(RichParaStyle()));
    for (int index : usedText_)
      css += QStringLiteral(".rvts%1 /* %2 */\n{%3}\n")
                 .arg(index)
                 .arg(sheet.TextStyle(index).name, TextStyleCss(sheet.TextStyle(index)));
    // The sets are ordered, so rules come out by ascending index. A paragraph rule is named after
    // the text style at the same index while there is one; with 10 text styles, paragraph style 12
    // falls back to its own name.
    for (int index : usedPara_)
      css += QStringLiteral(".rvps%1 /* %2 */\n{%3}\n")
                 .arg(index)
                 .arg(index < int(sheet.textStyles.size()) ? sheet.textStyles[index].name
                                                           : sheet.ParaStyle(index).name,
                      ParaStyleCss(sheet.ParaStyle(index)));
    const QString page =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
            "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>") +
        title_.toHtmlEscaped() +
        QStringLiteral(
            "</title>\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
            "<style type=\"text/css\">\n<!--\n") +
        css + QStringLiteral("-->\n</style>\n</head>\n<body>\n") + body +
        QStringLiteral("</body></html>\n");
    return page.toUtf8();
  }

 private:
  QString Frame(QTextFrame::iterator it) {
    QString out;
    // The list whose element is open in this frame, null for none. It is local to the call, so a
    // list inside a table cell opens and closes within that cell.
    QTextList* openList = nullptr;
    auto closeList = [&] {
      if (!openList) return;
      out += openList->format().style() == QTextListFormat::ListDecimal ? QStringLiteral("</ol>\n")
                                                                        : QStringLiteral("</ul>\n");
      openList = nullptr;
    };
    for (; !it.atEnd(); ++it) {
      if (QTextFrame* frame = it.currentFrame()) {
        // XHTML allows no table directly inside ul or ol, so the open list ends first. If the same
        // list goes on after the table, it is opened again under its old number from listIndex_.
        closeList();
        if (auto* table = qobject_cast<QTextTable*>(frame)) out += Table(table);
        continue;
      }
      const QTextBlock block = it.currentBlock();
      QTextList* list = block.textList();
      // Lists are compared by object, not by look: two bulleted lists in a row become two
      // elements, and a paragraph outside any list closes the open one.
      if (list != openList) {
        closeList();
        if (list) {
          // The right side is evaluated before the new entry is made (C++17 order), so the first
          // list gets 0 and the next one 1.
          if (!listIndex_.count(list)) listIndex_[list] = int(listIndex_.size());
          const bool decimal = list->format().style() == QTextListFormat::ListDecimal;
          out +=
              QStringLiteral("<%1 class=\"list%2\" style=\"text-indent: 0px; margin-left: %3;\">\n")
                  .arg(decimal ? QStringLiteral("ol") : QStringLiteral("ul"))
                  .arg(listIndex_[list])
                  .arg(Px(24 * list->format().indent()));
          openList = list;
        }
      }
      out += Block(block, list != nullptr);
    }
    closeList();
    return out;
  }

  QString Table(QTextTable* table) {
    QString out = QStringLiteral(
        "<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\" style=\"width: 100%;\">\n");
    for (int r = 0; r < table->rows(); ++r) {
      out += QStringLiteral("<tr>\n");
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        // For a position covered by a merged cell, cellAt returns that merged cell, whose row and
        // column are its top left corner. A cell spanning columns 0 and 1 is written at c = 0 with
        // colspan 2; at c = 1 its column is still 0, so it is skipped.
        if (cell.row() != r || cell.column() != c) continue;
        QString spans;
        if (cell.rowSpan() > 1) spans += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan());
        if (cell.columnSpan() > 1)
          spans += QStringLiteral(" colspan=\"%1\"").arg(cell.columnSpan());
        out +=
            QStringLiteral("<td%1>\n").arg(spans) + Frame(cell.begin()) + QStringLiteral("</td>\n");
      }
      out += QStringLiteral("</tr>\n");
    }
    return out + QStringLiteral("</table>\n");
  }

  QString Block(const QTextBlock& block, bool inList) {
    const QTextBlockFormat format = block.blockFormat();
    QString out;
    // The break is an empty paragraph of its own and is added before the next test, which returns
    // early, so a horizontal line keeps its page break too.
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
      out += QStringLiteral("<p style=\"page-break-before: always;\"></p>\n");
    if (format.hasProperty(kHorizontalLineProperty)) return out + QStringLiteral("<hr />\n");
    const int para = format.intProperty(kParaStyleProperty);
    const QString element = inList ? QStringLiteral("li") : QStringLiteral("p");
    // Semi-inline CSS: a style the sheet does not hold as standard (one a reader added) has
    // no rule a note could keep, so its look goes inline.
    const RichParaStyle& paraStyle = doc_.Styles().ParaStyle(para);
    if (IsDocumentStylePair(doc_.Styles(), para)) {
      // A document's own named style: its class and rule name it for a style import, and its
      // look stays inline for a note that has no such style.
      usedPara_.insert(para);
      out += QStringLiteral("<%1 class=\"rvps%2\" style=\"%3\">")
                 .arg(element)
                 .arg(para)
                 .arg(ParaStyleCss(paraStyle));
    } else if (!paraStyle.standard && para < int(doc_.Styles().paraStyles.size())) {
      out += QStringLiteral("<%1 style=\"%2\">").arg(element, ParaStyleCss(paraStyle));
    } else {
      usedPara_.insert(para);
      out += QStringLiteral("<%1 class=\"rvps%2\">").arg(element).arg(para);
    }
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      any = true;
      out += Fragment(it.fragment());
    }
    // A paragraph without content would collapse to no height in a browser; the break keeps the
    // blank line visible.
    if (!any) out += QStringLiteral("<br />");
    return out + QStringLiteral("</%1>\n").arg(element);
  }

  QString Fragment(const QTextFragment& fragment) {
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat()) return Picture(format.toImageFormat());
    const int index = format.intProperty(kTextStyleProperty);
    const RichStyleSheet& sheet = doc_.Styles();
    QString text = fragment.text().toHtmlEscaped();
    // U+2028 is the line break inside a paragraph. It is replaced after the escaping, which would
    // otherwise turn the new tag into visible text.
    text.replace(QChar(0x2028), QStringLiteral("<br />"));
    // A style from the sheet that looks just like style 0 is written as style 0, inline and
    // without a class. An index past the end of the sheet's list is never plain; unless the pair
    // test takes it, it reaches the last branch and gets a class and a rule.
    const bool plain = index != 0 && sheet.TextStyle(index).SameLook(sheet.TextStyle(0)) &&
                       index < int(sheet.textStyles.size());
    QString open;
    if (IsDocumentStylePair(sheet, index)) {
      usedText_.insert(index);
      open = QStringLiteral("class=\"rvts%1\" style=\"%2\"")
                 .arg(index)
                 .arg(TextStyleCss(sheet.TextStyle(index)));
    } else if (index == 0 || plain) {
      open = QStringLiteral("style=\"%1\"").arg(TextStyleCss(sheet.TextStyle(0)));
    } else if (!sheet.TextStyle(index).standard && index < int(sheet.textStyles.size())) {
      open = QStringLiteral("style=\"%1\"").arg(TextStyleCss(sheet.TextStyle(index)));
    } else {
      usedText_.insert(index);
      open = QStringLiteral("class=\"rvts%1\"").arg(index);
    }
    const QString tag = format.anchorHref();
    QString run;
    if (!tag.isEmpty()) {
      QString target = tag;
      if (callbacks_.writeHyperlink) callbacks_.writeHyperlink(tag, target);
      run = QStringLiteral("<a %1 href=\"%2\">%3</a>").arg(open, target.toHtmlEscaped(), text);
    } else {
      run = QStringLiteral("<span %1>%2</span>").arg(open, text);
    }
    // The list runs from the outermost style inwards, so wrapping starts at its end: {3, 5} gives
    // a span of rvts3 around one of rvts5 around the run. The run is filled in last, so a "%1" in
    // the user's text is not taken for a placeholder.
    const QList<int> outer = format.property(kOuterTextStylesProperty).value<QList<int>>();
    for (auto it = outer.rbegin(); it != outer.rend(); ++it) {
      usedText_.insert(*it);
      run = QStringLiteral("<span class=\"rvts%1\">%2</span>").arg(*it).arg(run);
    }
    return run;
  }

  QString Picture(const QTextImageFormat& format) {
    RichHtmlPicture picture;
    picture.image =
        doc_.Document().resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    picture.bytes = format.property(kPictureBytesProperty).toByteArray();
    picture.kind = format.stringProperty(kPictureKindProperty);
    // Counted before the callback decides, so a picture that is left out still uses up its number.
    picture.index = pictures_++;
    QString location;
    if (callbacks_.saveImage) callbacks_.saveImage(picture, location);
    if (location.isEmpty()) return QString();
    return QStringLiteral("<img alt=\"%4\" src=\"%1\" width=\"%2\" height=\"%3\" />")
        .arg(location.toHtmlEscaped())
        .arg(int(format.width()))
        .arg(int(format.height()))
        .arg(format.stringProperty(kPictureAltProperty).toHtmlEscaped());
  }

  const RichDoc& doc_;
  // Held by reference, like the document: both must outlive the writer.
  const RichHtmlCallbacks& callbacks_;
  const QString title_;
  int pictures_ = 0;
  std::set<int> usedText_;
  std::set<int> usedPara_;
  std::map<QTextList*, int> listIndex_;
};

// Has to agree with the format test in SaveRichViewAsHtml: a kind not named there, such as "bmp",
// is encoded again as PNG and so gets the png extension.
QString PictureExtension(const RichHtmlPicture& picture) {
  if (picture.kind == QLatin1String("jpeg")) return QStringLiteral("jpg");
  if (picture.kind == QLatin1String("gif")) return QStringLiteral("gif");
  return QStringLiteral("png");
}

}  // namespace

QByteArray WriteRichDocHtml(const RichDoc& doc, const RichHtmlCallbacks& callbacks,
                            const QString& title) {
  return HtmlWriter(doc, callbacks, title).Write();
}

bool SaveRichViewAsHtml(const RichDoc& doc, const QString& fileName, const QString& title,
                        const QString& imagesPrefix,
                        const std::function<QString(const QString& tag)>& writeHyperlink) {
  const QDir folder = QFileInfo(fileName).absoluteDir();
  bool ok = true;
  RichHtmlCallbacks callbacks;
  callbacks.saveImage = [&](const RichHtmlPicture& picture, QString& location) {
    if (picture.index == 0) {
      // Done once, for the first picture. The prefix "files/img" gives "files" to create; a plain
      // "img" gives ".", where nothing is needed.
      const QString sub = QFileInfo(imagesPrefix).path();
      if (!sub.isEmpty() && sub != QLatin1String(".") && !folder.mkpath(sub)) {
        ok = false;
        return;
      }
    }
    const QString name =
        imagesPrefix + QString::number(picture.index + 1) + '.' + PictureExtension(picture);
    QByteArray bytes = picture.bytes;
    // Only the formats a browser shows are written as they came; the rest as PNG.
    if (bytes.isEmpty() ||
        (picture.kind != QLatin1String("png") && picture.kind != QLatin1String("jpeg") &&
         picture.kind != QLatin1String("gif"))) {
      bytes.clear();
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      if (!picture.image.save(&buffer, "PNG")) return;
    }
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
      ok = false;
      return;
    }
    // Set only once the bytes are written. Every earlier return leaves the location empty, which
    // makes the writer drop the picture instead of pointing at a missing file.
    location = name;
  };
  callbacks.writeHyperlink = [&](const QString& tag, QString& target) {
    if (writeHyperlink) target = writeHyperlink(tag);
  };
  const QByteArray page = WriteRichDocHtml(doc, callbacks, title);
  // The page goes to a temporary file that replaces the target on commit, so a failed write leaves
  // an older page as it was.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size()) return false;
  // The commit comes first in the test: when a picture failed, the page is still saved with the
  // remaining pictures, and the caller gets false.
  return file.commit() && ok;
}

}  // namespace Kestrin
