/*
 * Loads an HTML page into a scratch QTextDocument and rebuilds its paragraphs, tables, pictures
 * and links in a RichDoc. Import cleans the page, gives each picture that LoadPicture could fetch
 * a name of its own and lets Qt parse the result. DocumentCopier then walks the frames and feeds a
 * RichDocBuilder, and HtmlLinkReader converts the link targets. Import sets baseLocation_ before
 * anything else, since both the pictures and the links are resolved against it.
 */
#include "editor/rich_html_import.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <map>

#include "api/string.h"
#include "api/text_conversions.h"
#include "base/shared_types.h"
#include "base/ui_texts.h"
#include "base/url_utils.h"
#include "editor/rich_doc_builder.h"
#include "editor/rich_links.h"
#include "editor/rich_styles.h"
#include "editor/rich_utils.h"
#include "interop/core_strings.h"
#include "net/http_utils.h"
#include "sessions/app_link_utils.h"

namespace Kestrin {
namespace {

const QString kPictureScheme = QStringLiteral("kestrin-html-picture:");
constexpr double kDefaultPointSize = 10;

// Finds quoted values only, and answers a null string when there is none. The white space demanded
// before the name keeps src from matching inside data-src.
QString Attribute(const QString& tag, const QString& name) {
  const QRegularExpression pattern(
      QStringLiteral("\\s%1\\s*=\\s*(\"([^\"]*)\"|'([^']*)')").arg(name),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = pattern.match(tag);
  if (!match.hasMatch()) return QString();
  // Group 2 holds a double-quoted value and group 3 a single-quoted one; the group that took no
  // part in the match is null.
  QString value = match.captured(2).isNull() ? match.captured(3) : match.captured(2);
  // The ampersand is decoded last: done first, it would turn &amp;lt; into &lt; and then into a
  // bare <, where the text means &lt;.
  value.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
      .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
      .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return value;
}

bool IsScriptTarget(const QString& target) {
  QString squeezed;
  // Spaces and control characters are dropped and the case is folded before the comparison, so "
  // Java Script:x" is compared as "javascript:x".
  for (const QChar c : target)
    if (c.unicode() > 0x20) squeezed += c.toLower();
  return squeezed.startsWith(QLatin1String("javascript:")) ||
         squeezed.startsWith(QLatin1String("vbscript:")) ||
         squeezed.startsWith(QLatin1String("data:"));
}

// The hyperlink-read handler of the HTML importer.
class HtmlLinkReader : public RvLinkConverter {
 public:
  HtmlLinkReader(QString notebookFile, QString baseLocation)
      : notebookFile_(std::move(notebookFile)), baseLocation_(std::move(baseLocation)) {}
  // The order decides: script targets give a null string first, and app links are converted before
  // the scheme test could return them unchanged. What is left is resolved against the base only if
  // it has no scheme, is no anchor and a base is known.
  QString ConvertLink(const QString& target) override {
    if (IsScriptTarget(target)) return QString();
    if (LooksLikeAppLink(target))
      return ConvertAppLinkText(target, notebookFile_, RelativeLinksSetting());
    if (HasUrlScheme(target) || IsAnchorLink(target) || baseLocation_.isEmpty()) return target;
    return ResolveRelativeLink(target, baseLocation_);
  }

 private:
  QString notebookFile_;
  QString baseLocation_;
};

// Builds a style from what the format states; what it leaves unsaid keeps the defaults of
// RichTextStyle.
RichTextStyle LookOf(const QTextCharFormat& format) {
  RichTextStyle look;
  look.name = QStringLiteral("Normal");
  const QStringList families = format.fontFamilies().toStringList();
  if (!families.isEmpty() && !families[0].isEmpty()) look.fontName = families[0];
  const double points = format.fontPointSize() > 0 ? format.fontPointSize() : kDefaultPointSize;
  // Stored in half points, so 10.5 points become 21. The limits allow 1 to 1638 points.
  look.sizeDoubled = std::clamp(int(std::lround(points * 2)), 2, 3276);
  look.bold = format.fontWeight() >= QFont::DemiBold;
  look.italic = format.fontItalic();
  look.underline = format.fontUnderline();
  look.strikeOut = format.fontStrikeOut();
  if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) look.verticalShift = 25;
  if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) look.verticalShift = -25;
  if (format.foreground().style() != Qt::NoBrush) look.color = format.foreground().color();
  // A fully transparent background counts as none.
  if (format.background().style() != Qt::NoBrush && format.background().color().alpha() > 0)
    look.backgroundColor = format.background().color();
  return look;
}

// A loaded HTML document walked into the engine's items.
class DocumentCopier {
 public:
  // The descriptions are the pictures' alternative texts, by the same names.
  DocumentCopier(RichDoc& target, const std::map<QString, QByteArray>& pictures,
                 const std::map<QString, QString>& descriptions = {})
      : builder_(target), pictures_(pictures), descriptions_(descriptions) {}

  // Frame leaves the last paragraph open and hands back its look, because Finish is what closes
  // it.
  void Run(QTextDocument& source) {
    RichParagraphLook last;
    Frame(source.rootFrame()->begin(), nullptr, &last);
    builder_.Finish(last);
  }

 private:
  RichParagraphLook ParagraphLook(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    RichParagraphLook look;
    look.style.alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (look.style.alignment == Qt::AlignLeading) look.style.alignment = Qt::AlignLeft;
    look.style.firstIndent = int(format.textIndent());
    look.style.leftIndent = int(format.leftMargin());
    look.style.rightIndent = int(format.rightMargin());
    look.style.spaceBefore = int(format.topMargin());
    look.style.spaceAfter = int(format.bottomMargin());
    look.pageBreakBefore = format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    if (QTextList* list = block.textList()) {
      const QTextListFormat::Style style = list->format().style();
      // Decimal, letter and roman lists all become style 1 and other lists 0; a block outside a
      // list keeps the default.
      look.listStyle = style == QTextListFormat::ListDecimal ||
                               style == QTextListFormat::ListLowerAlpha ||
                               style == QTextListFormat::ListUpperAlpha ||
                               style == QTextListFormat::ListLowerRoman ||
                               style == QTextListFormat::ListUpperRoman
                           ? 1
                           : 0;
      // Qt counts list indents from 1 and the engine's levels start at 0, so indent 3 becomes
      // level 2.
      look.listLevel = std::max(0, list->format().indent() - 1);
      // The list's address serves as its key: blocks of one list share it, and two lists that are
      // alive together cannot. It holds only while the source document lives.
      look.listKey = QString::number(reinterpret_cast<quintptr>(list));
    }
    return look;
  }

  void Content(const QTextBlock& block) {
    // White space that ends a block shows nothing in a browser: the cleaner's line breaks
    // before closing tags leave one there.
    const QString all = block.text();
    // Only plain spaces are cut, so a no-break space or a picture's character stops the scan. "ab"
    // with two spaces after it keeps 2, and a block of spaces alone keeps 0 and copies nothing.
    int keep = int(all.size());
    while (keep > 0 && all[keep - 1] == QLatin1Char(' ')) --keep;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int offset = fragment.position() - block.position();
      if (offset >= keep) break;
      const QTextCharFormat format = fragment.charFormat();
      if (format.isImageFormat()) {
        const QTextImageFormat image = format.toImageFormat();
        const auto found = pictures_.find(image.name());
        if (found == pictures_.end()) continue;
        const auto description = descriptions_.find(image.name());
        // Neighbouring pictures of equal format can share one fragment with a character for each,
        // so the length is their count. A width or height the page did not give arrives here as 0.
        for (int i = 0; i < fragment.length(); ++i)
          builder_.Picture(found->second, QSize(int(image.width()), int(image.height())),
                           description == descriptions_.end() ? QString() : description->second);
        continue;
      }
      const RichTextStyle look = LookOf(format);
      const QString tag = format.isAnchor() ? format.anchorHref() : QString();
      // Qt stores a line break inside a block as U+2028. The text is first cut where the trailing
      // spaces begin: with keep at 5, a fragment at offset 3 gives at most 2 characters.
      const QStringList parts = fragment.text().left(keep - offset).split(QChar(0x2028));
      for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) builder_.LineBreak();
        QString part = parts[i];
        // U+FFFC is the character that stands for an embedded object and has no text to show.
        part.remove(QChar(0xFFFC));
        builder_.Text(part, look, tag);
      }
    }
  }

  // The blocks and tables of a frame; the last block's look goes to *last, where the caller
  // closes it (a cell or the document's end).
  void Frame(QTextFrame::iterator it, QTextTableCell* cell, RichParagraphLook* last) {
    // The children are listed first so that the last one is known: its paragraph must stay open
    // for the caller to close.
    std::vector<QTextFrame::iterator> children;
    for (; !it.atEnd(); ++it) children.push_back(it);
    for (size_t i = 0; i < children.size(); ++i) {
      const bool isLast = i + 1 == children.size();
      if (QTextFrame* frame = children[i].currentFrame()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) Table(table);
        continue;
      }
      const QTextBlock block = children[i].currentBlock();
      // Qt loads a horizontal rule as a block with this property, so it is copied as a line and
      // not as a paragraph.
      if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
        builder_.HorizontalLine();
        if (isLast) *last = RichParagraphLook();
        continue;
      }
      Content(block);
      const RichParagraphLook look = ParagraphLook(block);
      if (isLast)
        *last = look;
      else
        builder_.EndParagraph(look);
    }
    (void)cell;
  }

  // Walks the grid position by position. Each cell's content goes through Frame again, which is
  // how tables inside cells are copied.
  void Table(QTextTable* table) {
    builder_.BeginTable();
    for (int r = 0; r < table->rows(); ++r) {
      builder_.BeginRow();
      for (int c = 0; c < table->columns(); ++c) {
        QTextTableCell cell = table->cellAt(r, c);
        // For a position under a span, cellAt answers the cell that covers it, whose own row or
        // column then differs. A cell at column 0 spanning two columns comes back at column 1 and
        // is skipped, since BeginCell was already given the span of 2.
        if (cell.row() != r || cell.column() != c) {
          // A cell covered by a row span still takes its place in the row.
          if (cell.column() == c && cell.row() != r) {
            builder_.BeginCell();
            builder_.EndCell({});
          }
          continue;
        }
        builder_.BeginCell(cell.columnSpan());
        RichParagraphLook last;
        Frame(cell.begin(), &cell, &last);
        builder_.EndCell(last);
      }
    }
    builder_.EndTable();
  }

  RichDocBuilder builder_;
  // Both maps are held by reference and must outlive the copier; Import keeps them as locals until
  // Run is over.
  const std::map<QString, QByteArray>& pictures_;
  const std::map<QString, QString>& descriptions_;
};

QString CleanToXhtml(const QByteArray& html) {
  const CoreStringPtr cleaned(
      CleanHtml(*ToCoreString(QString::fromUtf8(html)), KestrinCore::HtmlOutputPart::Document));
  return ToUnicodeString(cleaned.get());
}

}  // namespace

HtmlImporter::HtmlImporter(RichDoc& editor, QString notebookFile,
                           CancelableProgressIndicator* progress)
    : editor_(editor), notebookFile_(std::move(notebookFile)), progress_(progress) {}

// Answers the picture's bytes, or an empty array for one that cannot be had, which makes Import
// leave the tag out. A loader that was set replaces all the steps below, the check for cancelling
// included.
QByteArray HtmlImporter::LoadPicture(const QString& source) {
  if (pictureLoader_) return pictureLoader_(source);
  // Cancelling stops only the pictures: the remaining ones come back empty and the text is still
  // imported.
  if (progress_ && progress_->IsCancelled()) return QByteArray();
  if (IsDataUrl(source)) {
    const std::unique_ptr<QBuffer> bytes = DecodeDataUrl(source);
    return bytes ? bytes->data() : QByteArray();
  }
  const QString url = baseLocation_.isEmpty() ? source : ResolveRelativeLink(source, baseLocation_);
  if (IsHttpUrl(url) || IsHttpsUrl(url)) {
    if (progress_) {
      QString status = LoadResString(Reconst::DownloadingPicturesStatus);
      progress_->ShowText(status.replace(QStringLiteral("%s"), url));
    }
    QBuffer body;
    body.open(QIODevice::ReadWrite);
    // A referer is sent only when the page itself came from the web, so the path of a local page
    // does not go out with the request.
    const QString referer = IsHttpUrl(baseLocation_) || IsHttpsUrl(baseLocation_)
                                ? GetLinkBaseUrl(baseLocation_, url)
                                : QString();
    if (!HttpGet(url, body, referer)) return QByteArray();
    return body.data();
  }
  // Reading from the disk must have been allowed, and a scheme other than a file's is refused
  // here.
  if (!localPictures_ || (HasUrlScheme(url) && !IsFileUrl(url))) return QByteArray();
  // Local pictures only from inside the document's folder, links and ".." resolved.
  const QString path = QFileInfo(FileUrlToPath(url)).canonicalFilePath();
  // canonicalFilePath is empty for a path that does not exist, hence the test for both. The slash
  // added to the folder matters: without it /a/docs2/x.png would pass as lying inside /a/docs.
  const QString folder = QFileInfo(FileUrlToPath(baseLocation_)).canonicalFilePath();
  if (path.isEmpty() || folder.isEmpty() || !path.startsWith(folder + QLatin1Char('/')))
    return QByteArray();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

// Answers the page's title, or an empty string when it has none. An empty basePath leaves the base
// empty, and relative links then stay as written.
QString HtmlImporter::Import(const QByteArray& html, const QString& basePath) {
  baseLocation_ = basePath.isEmpty() ? QString() : GetBaseLocation(basePath);
  // Hides the progress display on each way out of the import.
  struct StatusEnd {
    CancelableProgressIndicator* progress;
    ~StatusEnd() {
      if (progress) progress->Hide();
    }
  } statusEnd{progress_};

  QString page = cleaned_ ? QString() : CleanToXhtml(html);
  // A page marked as cleaned, or one for which the cleaner gives nothing, is used as it came, read
  // as UTF-8.
  if (page.isEmpty()) page = QString::fromUtf8(html);
  QString title;
  static const QRegularExpression titlePattern(QStringLiteral("<title[^>]*>([^<]*)</title>"),
                                               QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch titleMatch = titlePattern.match(page);
  if (titleMatch.hasMatch()) {
    title = titleMatch.captured(1).trimmed();
    title.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  }

  // Each picture is fetched here and handed to the loader as a resource; one that cannot be
  // had is taken out of the page.
  std::map<QString, QByteArray> pictures;
  std::map<QString, QString> descriptions;
  QTextDocument scratch;
  static const QRegularExpression imgPattern(QStringLiteral("<img\\b[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
  QString loaded;
  int from = 0;
  // The page is rebuilt piece by piece: the text before each tag is copied and from moves behind
  // the tag, so a continue below drops the tag alone. In "a<img>b" the first piece is "a", from
  // becomes 6, and "b" is added after the loop.
  for (auto it = imgPattern.globalMatch(page); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    loaded += page.mid(from, match.capturedStart() - from);
    from = match.capturedEnd();
    const QString tag = match.captured(0);
    const QByteArray bytes = LoadPicture(Attribute(tag, QStringLiteral("src")));
    QImage image = bytes.isEmpty() ? QImage() : PictureImageOfBytes(bytes, QSize());
    // The bytes must be of a known picture kind and must also decode to an image.
    if (PictureKindOfBytes(bytes).isEmpty() || image.isNull()) continue;
    // Only kept pictures are in the map, so the names count up from 1 without gaps.
    const QString name = kPictureScheme + QString::number(pictures.size() + 1);
    pictures[name] = bytes;
    const QString alt = Attribute(tag, QStringLiteral("alt"));
    if (!alt.isEmpty()) descriptions[name] = alt;
    // Registered under the name the rewritten tag gives as its source, so the scratch document
    // finds the image without fetching it. The original bytes stay in the map for the copy.
    scratch.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QString width = Attribute(tag, QStringLiteral("width"));
    QString height = Attribute(tag, QStringLiteral("height"));
    loaded += QStringLiteral("<img src=\"%1\"").arg(name);
    // toInt accepts a bare number only: 120 is passed on, while 50% and 120px give 0 and the
    // attribute is left out.
    if (width.toInt() > 0) loaded += QStringLiteral(" width=\"%1\"").arg(width.toInt());
    if (height.toInt() > 0) loaded += QStringLiteral(" height=\"%1\"").arg(height.toInt());
    loaded += QStringLiteral(" />");
  }
  loaded += page.mid(from);
  scratch.setHtml(loaded);

  // The copy carries no bookmarks: the loaded page's anchor names stay behind. Into an empty
  // editor it goes directly, as one edit; into one with content through a scratch document
  // inserted at the caret.
  HtmlLinkReader links(notebookFile_, baseLocation_);
  if (!editor_.HasContent()) {
    editor_.BeginEdit(RichUndoKind::Paste);
    DocumentCopier(editor_, pictures, descriptions).Run(scratch);
    ResetStylesFrom63(editor_.Styles());
    links.ConvertLinks(editor_);
    editor_.EndEdit();
    return title;
  }
  auto doc = CloneRichViewEdit(editor_, 0);
  DocumentCopier(*doc, pictures, descriptions).Run(scratch);
  ResetStylesFrom63(doc->Styles());
  // A page that yields nothing leaves the editor untouched.
  if (doc->HasContent()) {
    links.ConvertLinks(*doc);
    CopyRichViewDocument(*doc, editor_);
  }
  return title;
}

// Tries the sources of the encoding from surest to weakest: a byte order mark, the charset a meta
// tag names, strict UTF-8, and at last the system's encoding.
QString DecodeHtmlBytes(const QByteArray& bytes) {
  if (const auto bom = QStringConverter::encodingForData(bytes)) {
    QString text = QStringDecoder(*bom).decode(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
  }
  static const QRegularExpression charset(
      QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
      QRegularExpression::CaseInsensitiveOption);
  constexpr int kHeadBytes = 4096;
  // Latin-1 gives every byte a character, so the tag can be searched for before the encoding is
  // known.
  const QRegularExpressionMatch match = charset.match(QString::fromLatin1(bytes.left(kHeadBytes)));
  if (match.hasMatch()) {
    QStringDecoder decoder(match.captured(1).toLatin1().constData());
    // A charset name Qt does not know falls through to the UTF-8 attempt.
    if (decoder.isValid()) return decoder.decode(bytes);
  }
  QStringDecoder utf8(QStringConverter::Utf8);
  const QString text = utf8.decode(bytes);
  // The error state is known only after the decoding, so the text is made first and returned if it
  // had none.
  if (!utf8.hasError()) return text;
  return QStringDecoder(QStringConverter::System).decode(bytes);
}

QString InsertHtml(RichDoc& editor, const QString& html, const QString& basePath,
                   const QString& notebookFile, CancelableProgressIndicator* progress) {
  HtmlImporter importer(editor, notebookFile, progress);
  // Import reads its bytes as UTF-8, so the text is encoded that way whatever charset the page
  // names.
  return importer.Import(html.toUtf8(), basePath);
}

QString InsertHtmlFile(RichDoc& editor, const QString& fileName, const QString& notebookFile,
                       CancelableProgressIndicator* progress) {
  QFile file(fileName);
  // A file that cannot be opened gives a null title and no change to the editor.
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QString html = DecodeHtmlBytes(file.readAll());
  HtmlImporter importer(editor, notebookFile, progress);
  importer.AllowLocalPictures(true);
  // The absolute path keeps relative pictures and links independent of the working directory.
  return importer.Import(html.toUtf8(), QFileInfo(fileName).absoluteFilePath());
}

}  // namespace Kestrin
