#include "import/rich_doc_reader.h"

#include "editor/rich_utils.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <map>
#include <set>

#include "import/pictures/graphics.h"

namespace Kestrin {
namespace {

QString Px(int value) { return QString::number(value) + QStringLiteral("px"); }

QString TextStyleCss(const RichTextStyle& s) {
  QString css = QStringLiteral("font-family: '%1'; font-size: %2pt; color: %3; ")
                    .arg(s.fontName)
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

QString Alignment(Qt::Alignment alignment) {
  if (alignment & Qt::AlignHCenter) return QStringLiteral("center");
  if (alignment & Qt::AlignRight) return QStringLiteral("right");
  if (alignment & Qt::AlignJustify) return QStringLiteral("justify");
  return QStringLiteral("left");
}

QString ParaStyleCss(const RichParaStyle& s) {
  return QStringLiteral("text-align: %1; text-indent: %2; padding: 0px 0px 0px 0px; "
                        "margin: %3 %4 %5 %6;")
      .arg(Alignment(s.alignment), Px(s.firstIndent), Px(s.spaceBefore), Px(s.rightIndent),
           Px(s.spaceAfter), Px(s.leftIndent));
}

class HtmlWriter {
 public:
  HtmlWriter(RichDoc& doc, const RichDocumentHtmlCallbacks& callbacks)
      : doc_(doc), callbacks_(callbacks) {}

  QByteArray Write() {
    const QString body = Frame(doc_.Document().rootFrame()->begin());
    const RichStyleSheet& sheet = doc_.Styles();
    QString css = QStringLiteral("p,ul,ol /* Normal */\n{%1}\n")
                      .arg(ParaStyleCss(RichParaStyle()));
    for (int index : usedText_)
      css += QStringLiteral(".rvts%1 /* %2 */\n{%3}\n")
                 .arg(index)
                 .arg(sheet.TextStyle(index).name, TextStyleCss(sheet.TextStyle(index)));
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
            "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title></title>\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
            "<style type=\"text/css\">\n<!--\n") +
        css + QStringLiteral("-->\n</style>\n</head>\n<body>\n") + body +
        QStringLiteral("</body></html>\n");
    return page.toUtf8();
  }

 private:
  QString Frame(QTextFrame::iterator it) {
    QString out;
    QTextList* openList = nullptr;
    auto closeList = [&] {
      if (!openList) return;
      out += openList->format().style() == QTextListFormat::ListDecimal ? QStringLiteral("</ol>\n")
                                                                        : QStringLiteral("</ul>\n");
      openList = nullptr;
    };
    for (; !it.atEnd(); ++it) {
      if (QTextFrame* frame = it.currentFrame()) {
        closeList();
        if (auto* table = qobject_cast<QTextTable*>(frame)) out += Table(table);
        continue;
      }
      const QTextBlock block = it.currentBlock();
      QTextList* list = block.textList();
      if (list != openList) {
        closeList();
        if (list) {
          if (!listIndex_.count(list)) listIndex_[list] = int(listIndex_.size());
          const bool decimal = list->format().style() == QTextListFormat::ListDecimal;
          out += QStringLiteral("<%1 class=\"list%2\" style=\"text-indent: 0px; margin-left: %3;\">\n")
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
        if (cell.row() != r || cell.column() != c) continue;
        QString spans;
        if (cell.rowSpan() > 1) spans += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan());
        if (cell.columnSpan() > 1) spans += QStringLiteral(" colspan=\"%1\"").arg(cell.columnSpan());
        out += QStringLiteral("<td%1>\n").arg(spans) + Frame(cell.begin()) + QStringLiteral("</td>\n");
      }
      out += QStringLiteral("</tr>\n");
    }
    return out + QStringLiteral("</table>\n");
  }

  QString Block(const QTextBlock& block, bool inList) {
    const QTextBlockFormat format = block.blockFormat();
    QString out;
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
      out += QStringLiteral("<p style=\"page-break-before: always;\"></p>\n");
    if (format.hasProperty(kHorizontalLineProperty)) return out + QStringLiteral("<hr />\n");
    const int para = format.intProperty(kParaStyleProperty);
    usedPara_.insert(para);
    const QString element = inList ? QStringLiteral("li") : QStringLiteral("p");
    out += QStringLiteral("<%1 class=\"rvps%2\">").arg(element).arg(para);
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      any = true;
      out += Fragment(it.fragment());
    }
    if (!any) out += QStringLiteral("<br />");
    return out + QStringLiteral("</%1>\n").arg(element);
  }

  QString Fragment(const QTextFragment& fragment) {
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat()) return Picture(format.toImageFormat());
    const int index = format.intProperty(kTextStyleProperty);
    const RichStyleSheet& sheet = doc_.Styles();
    QString text = fragment.text().toHtmlEscaped();
    text.replace(QChar(0x2028), QStringLiteral("<br />"));
    const bool plain = index != 0 && sheet.TextStyle(index).SameLook(sheet.TextStyle(0)) &&
                       index < int(sheet.textStyles.size());
    QString open;
    if (index == 0 || plain) {
      open = QStringLiteral("style=\"%1\"").arg(TextStyleCss(sheet.TextStyle(0)));
    } else {
      usedText_.insert(index);
      open = QStringLiteral("class=\"rvts%1\"").arg(index);
    }
    const QString tag = format.anchorHref();
    if (!tag.isEmpty()) {
      QString target = tag;
      if (callbacks_.writeHyperlink) callbacks_.writeHyperlink(tag, target);
      return QStringLiteral("<a %1 href=\"%2\">%3</a>").arg(open, target.toHtmlEscaped(), text);
    }
    return QStringLiteral("<span %1>%2</span>").arg(open, text);
  }

  QString Picture(const QTextImageFormat& format) {
    Graphic graphic;
    graphic.image = doc_.Document()
                        .resource(QTextDocument::ImageResource, QUrl(format.name()))
                        .value<QImage>();
    QString location;
    bool doDefault = true;
    if (callbacks_.saveImage) callbacks_.saveImage(graphic, location, doDefault);
    if (location.isEmpty()) return QString();
    return QStringLiteral("<img alt=\"\" src=\"%1\" width=\"%2\" height=\"%3\" />")
        .arg(location.toHtmlEscaped())
        .arg(int(format.width()))
        .arg(int(format.height()));
  }

  RichDoc& doc_;
  const RichDocumentHtmlCallbacks& callbacks_;
  std::set<int> usedText_;
  std::set<int> usedPara_;
  std::map<QTextList*, int> listIndex_;
};

}  // namespace

bool IsJpegExtension(const QString& ext) {
  static const QStringList jpeg{".jpeg", ".jpg", ".jpe", ".pjp", ".pjpeg", ".jfi", ".jif", ".jfif"};
  return jpeg.contains(ext, Qt::CaseSensitive);
}

bool IsPictureFileExtension(const QString& ext) {
  const QString lower = ext.toLower();
  return IsJpegExtension(lower) || lower == ".png" || lower == ".bmp" || lower == ".gif";
}

namespace {

std::unique_ptr<Graphic> MakeGraphic(GraphicFormat format) {
  auto graphic = std::make_unique<Graphic>();
  graphic->format = format;
  return graphic;
}

}  // namespace

std::unique_ptr<Graphic> CreateGraphicForFileExt(const QString& ext) {
  const QString lower = ext.toLower();
  if (IsJpegExtension(lower)) return MakeGraphic(GraphicFormat::Jpeg);
  if (lower == ".png") return MakeGraphic(GraphicFormat::Png);
  if (lower == ".bmp") return MakeGraphic(GraphicFormat::Bitmap);
  if (lower == ".gif") return MakeGraphic(GraphicFormat::Gif);
  return nullptr;
}

std::unique_ptr<Graphic> CreateGraphicForMimeType(const QString& mime) {
  static const QStringList jpeg{"image/jpeg", "image/pjpeg", "image/jpg", "image/jpe",
                                "image/pjp",  "image/jfi",   "image/jif", "image/jfif"};
  const QString lower = mime.toLower();
  if (jpeg.contains(lower)) return MakeGraphic(GraphicFormat::Jpeg);
  if (lower == "image/png" || lower == "image/x-png") return MakeGraphic(GraphicFormat::Png);
  if (lower == "image/bmp") return MakeGraphic(GraphicFormat::Bitmap);
  if (lower == "image/gif") return MakeGraphic(GraphicFormat::Gif);
  return nullptr;
}

RichParagraphStyle RichDocView::GetParagraphStyle(int index) const {
  const RichStyleSheet& sheet = doc_->Styles();
  if (index < 0 || index >= int(sheet.paraStyles.size())) return {QString(), -1};
  const RichParaStyle& style = sheet.paraStyles[index];
  const QString name = index < int(sheet.textStyles.size()) ? sheet.textStyles[index].name : style.name;
  return {name, style.defaultTextStyle};
}

QByteArray RichDocView::SaveHtml(const RichDocumentHtmlCallbacks& callbacks) {
  return HtmlWriter(*doc_, callbacks).Write();
}

void RichDocView::Prepare() {
  doc_->RemoveBookmarks();
  ScanRichViewUrls(*doc_);
}

std::unique_ptr<RichDocumentView> RichDocReader::Read(QIODevice& stream, Format format,
                                                      const RichDocumentReadHandlers& handlers) {
  (void)handlers;
  if (format != Format::Rvf) return nullptr;
  auto doc = std::make_unique<RichDoc>();
  if (!doc->Load(stream.readAll())) return nullptr;
  return std::make_unique<RichDocView>(std::move(doc));
}

void InstallEngineDocumentReader() { InstallRichDocumentReader(std::make_unique<RichDocReader>()); }

}  // namespace Kestrin
