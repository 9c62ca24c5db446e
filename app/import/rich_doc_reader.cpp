/*
 * Turns the bytes of RTF, Word and scratch-format documents into a RichDoc and hands it out behind
 * the RichDocumentView interface. Read takes in the whole stream, lets the format's codec fill the
 * document and gives null when the codec refuses the bytes. The view owns that document and later
 * writes it as HTML, passing the importer's callbacks on to the engine and drawing metafiles as
 * bitmaps on the way. The picture helpers turn an extension or MIME type into an empty graphic of
 * that format, and plain text is read by a shorter path that makes no view.
 */
#include "import/rich_doc_reader.h"

#include "editor/docx_reader.h"
#include "editor/rich_html_writer.h"
#include "editor/rich_text_io.h"
#include "editor/rich_utils.h"
#include "editor/rtf_codec.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "import/pictures/graphics.h"
#include "import/pictures/metafile_pictures.h"
#include "logging/logger.h"
#include "sessions/document_text.h"

namespace Kestrin {

// Case-sensitive against lower-case entries that include the dot: ".JPG" and "jpg" both give
// false, so the callers here lower the text first.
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

// Text whose font, size or colour the source left unset reads as the normal text, which carries
// the markers the conversion to a note takes away again: the note's own look shows there.
void MarkDefaultText(RichDoc& doc) {
  std::vector<RichTextStyle>& styles = doc.Styles().textStyles;
  if (styles.empty()) return;
  styles[0].fontName = QString::fromLatin1(kDefaultTextMarkerFont);
  // The style holds twice the point size: a marker of 867 points is stored as 1734.
  styles[0].sizeDoubled = kDefaultTextMarkerSize * 2;
  styles[0].color = QColor(QLatin1String(kDefaultTextMarkerColor));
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
  // Only the case is evened out: a type with parameters, such as "image/png; q=1", equals no entry
  // and gives null.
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
  // Paragraph and text styles pair up by index, and the text style's name wins. The paragraph
  // style's own name counts only for an index past the end of the text styles.
  const QString name =
      index < int(sheet.textStyles.size()) ? sheet.textStyles[index].name : style.name;
  return {name, style.defaultTextStyle};
}

QByteArray RichDocView::SaveHtml(const RichDocumentHtmlCallbacks& callbacks) {
  RichHtmlCallbacks engine;
  engine.writeHyperlink = callbacks.writeHyperlink;
  // Capturing the callbacks by reference holds because the engine's copy of this lambda lives no
  // longer than this call.
  if (callbacks.saveImage)
    engine.saveImage = [&](const RichHtmlPicture& picture, QString& location) {
      Graphic graphic;
      graphic.image = picture.image;
      graphic.encoded = picture.bytes;
      if (picture.kind == QLatin1String("jpeg"))
        graphic.format = GraphicFormat::Jpeg;
      else if (picture.kind == QLatin1String("gif"))
        graphic.format = GraphicFormat::Gif;
      else if (picture.kind == QLatin1String("bmp"))
        graphic.format = GraphicFormat::Bitmap;
      // Metafiles go in as the bitmap their converter draws (stored as JPEG); one that none
      // reads leaves no picture.
      if (picture.kind == QLatin1String("wmf") || picture.kind == QLatin1String("emf")) {
        // The metafile's own bytes must go, or the graphic would carry WMF or EMF data labelled as
        // a bitmap.
        graphic.encoded.clear();
        graphic.image = RenderMetafile(picture.bytes, picture.kind);
        graphic.format = GraphicFormat::Bitmap;
        if (graphic.image.isNull()) {
          if (Logger* logger = GetLogger(); logger != nullptr && logger->IsWarningEnabled())
            logger->Warning(QStringLiteral("No converter could draw a %1 picture of %2 bytes")
                                .arg(picture.kind.toUpper())
                                .arg(picture.bytes.size()),
                            __FILE__, __LINE__);
          // The importer's callback is skipped here, so it never sees an empty graphic.
          location.clear();
          return;
        }
      }
      bool doDefault = true;
      callbacks.saveImage(graphic, location, doDefault);
    };
  return WriteRichDocHtml(*doc_, engine);
}

// Changes the document in place, so it takes effect only on pages saved after it.
void RichDocView::Prepare() {
  doc_->RemoveBookmarks();
  ScanRichViewUrls(*doc_);
}

std::unique_ptr<RichDocumentView> RichDocReader::Read(QIODevice& stream, Format format,
                                                      const RichDocumentReadHandlers& handlers) {
  auto doc = std::make_unique<RichDoc>();
  const QByteArray bytes = stream.readAll();
  RichReadHandlers engine;
  if (handlers.readHyperlink) engine.readHyperlink = handlers.readHyperlink;
  switch (format) {
    case Format::Rvf:
      // This format brings the style sheet it was saved with, so neither the markers nor the
      // semantic styles are applied to it.
      if (!doc->Load(bytes)) return nullptr;
      break;
    case Format::Rtf:
      // Has to come before the codec runs: set afterwards, the markers could overwrite what the
      // RTF itself put into text style 0.
      MarkDefaultText(*doc);
      // A list-index error leaves a readable document: it is kept.
      if (ReadRtf(bytes, *doc, engine) == RtfReadResult::NotRtf) return nullptr;
      ApplySemanticStyles(*doc);
      break;
    case Format::Docx:
      switch (ReadDocx(bytes, *doc, engine)) {
        case DocxReadResult::Read:
          break;
        case DocxReadResult::TooLarge:
          // Both refusals end in null; only this call lets the caller tell a document that is too
          // large from one that is no Word document.
          if (handlers.refusedAsTooLarge) handlers.refusedAsTooLarge();
          return nullptr;
        case DocxReadResult::NotDocx:
          return nullptr;
      }
      ApplySemanticStyles(*doc);
      break;
  }
  return std::make_unique<RichDocView>(std::move(doc));
}

QString ReadEngineDocumentText(const QByteArray& bytes, DocumentTextKind kind) {
  RichDoc doc;
  // Any kind other than Rtf is read as Word. An RTF list error still yields text, as in Read. An
  // empty result can mean a refused document as well as one without text.
  const bool read = kind == DocumentTextKind::Rtf ? ReadRtf(bytes, doc) != RtfReadResult::NotRtf
                                                  : ReadDocx(bytes, doc) == DocxReadResult::Read;
  return read ? QString::fromUtf8(SaveTextStream(doc)) : QString();
}

}  // namespace Kestrin
