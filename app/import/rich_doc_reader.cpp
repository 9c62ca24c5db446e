#include "import/rich_doc_reader.h"

#include "editor/rich_html_writer.h"
#include "editor/rich_utils.h"
#include "editor/docx_reader.h"
#include "editor/rtf_codec.h"
#include "editor/rich_text_io.h"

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

constexpr int kEmphasisStyle = 7;
constexpr int kStrongStyle = 8;
// Heading 1; the six heading pairs follow one another.
constexpr int kFirstHeadingStyle = 13;
constexpr int kHeadingLevels = 6;
constexpr int kHeadingSizesDoubled[kHeadingLevels] = {48, 36, 28, 24, 20, 16};

// The standard pairs the note conversion turns into elements, named and given a look of their
// own: a pair that looks like normal text is written as normal text.
void NameSemanticStyles(RichStyleSheet& sheet) {
  RichTextStyle& emphasis = sheet.textStyles[kEmphasisStyle];
  emphasis.name = QStringLiteral("Emphasis");
  emphasis.italic = true;
  RichTextStyle& strong = sheet.textStyles[kStrongStyle];
  strong.name = QStringLiteral("Strong");
  strong.bold = true;
  for (int level = 1; level <= kHeadingLevels; ++level) {
    const int index = kFirstHeadingStyle + level - 1;
    RichTextStyle& text = sheet.textStyles[index];
    text.name = QStringLiteral("Heading %1").arg(level);
    text.bold = true;
    text.sizeDoubled = kHeadingSizesDoubled[level - 1];
    RichParaStyle& para = sheet.paraStyles[index];
    para.name = text.name;
    para.outlineLevel = level;
    para.defaultTextStyle = index;
  }
}

// What a bold or italic run becomes: the standard style it takes (-1 keeps its own look) and
// the standard styles it stands inside. Only bold or only italic is Strong or Emphasis; both are
// Emphasis inside Strong; with an underline, a background and the like the run keeps its look
// inside Strong, Emphasis or both. Links keep theirs.
struct SemanticRun {
  int style = -1;
  QList<int> outer;
};

std::optional<SemanticRun> SemanticTextStyle(const RichTextStyle& look) {
  if (look.hyperlink || (!look.bold && !look.italic)) return std::nullopt;
  SemanticRun run;
  if (look.underline || look.strikeOut || look.verticalShift != 0 ||
      look.backgroundColor.isValid()) {
    if (look.bold) run.outer << kStrongStyle;
    if (look.italic) run.outer << kEmphasisStyle;
    return run;
  }
  run.style = look.italic ? kEmphasisStyle : kStrongStyle;
  if (look.bold && look.italic) run.outer << kStrongStyle;
  return run;
}

// The readers give every paragraph and run the style of its look. The note conversion knows
// headings, strong and emphasised text by the standard style numbers, so those take them:
// paragraphs of outline levels 1 to 6 (outside lists) become Heading 1 to 6 with all their
// text, bold and italic runs Strong and Emphasis as above (not the text of the document's own
// named styles).
void ApplySemanticStyles(RichDoc& doc) {
  RichStyleSheet& sheet = doc.Styles();
  if (int(sheet.textStyles.size()) < kStandardStylePairs ||
      int(sheet.paraStyles.size()) < kStandardStylePairs)
    return;
  // The looks as read, before the standard pairs change.
  const RichStyleSheet read = sheet;
  NameSemanticStyles(sheet);
  struct Change {
    int from;
    int to;
    SemanticRun run;
  };
  std::vector<Change> runs;
  std::vector<std::pair<int, int>> headings;
  for (QTextBlock block = doc.Document().begin(); block.isValid(); block = block.next()) {
    const int level =
        read.ParaStyle(block.blockFormat().intProperty(kParaStyleProperty)).outlineLevel;
    const bool heading = level >= 1 && level <= kHeadingLevels && block.textList() == nullptr;
    if (heading) headings.emplace_back(block.position(), kFirstHeadingStyle + level - 1);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.charFormat().isImageFormat()) continue;
      const int textStyle = fragment.charFormat().intProperty(kTextStyleProperty);
      std::optional<SemanticRun> run;
      if (heading)
        run = SemanticRun{kFirstHeadingStyle + level - 1, {}};
      else if (!IsDocumentStylePair(read, textStyle))
        // Text in the document's own style keeps it.
        run = SemanticTextStyle(read.TextStyle(textStyle));
      if (run) runs.push_back({fragment.position(), fragment.position() + fragment.length(), *run});
    }
  }
  QTextCursor cursor(&doc.Document());
  for (const auto& [position, style] : headings) {
    cursor.setPosition(position);
    QTextBlockFormat format;
    format.setProperty(kParaStyleProperty, style);
    cursor.mergeBlockFormat(format);
  }
  for (const Change& change : runs) {
    cursor.setPosition(change.from);
    cursor.setPosition(change.to, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    if (change.run.style >= 0) format.setProperty(kTextStyleProperty, change.run.style);
    if (!change.run.outer.isEmpty())
      format.setProperty(kOuterTextStylesProperty, QVariant::fromValue(change.run.outer));
    cursor.mergeCharFormat(format);
  }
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
  RichHtmlCallbacks engine;
  engine.writeHyperlink = callbacks.writeHyperlink;
  if (callbacks.saveImage)
    engine.saveImage = [&](const RichHtmlPicture& picture, QString& location) {
      Graphic graphic;
      graphic.image = picture.image;
      graphic.encoded = picture.bytes;
      if (picture.kind == QLatin1String("jpeg")) graphic.format = GraphicFormat::Jpeg;
      else if (picture.kind == QLatin1String("gif")) graphic.format = GraphicFormat::Gif;
      else if (picture.kind == QLatin1String("bmp")) graphic.format = GraphicFormat::Bitmap;
      // Metafiles go in as the bitmap their converter draws (stored as JPEG); one that none
      // reads leaves no picture.
      if (picture.kind == QLatin1String("wmf") || picture.kind == QLatin1String("emf")) {
        graphic.encoded.clear();
        graphic.image = RenderMetafile(picture.bytes, picture.kind);
        graphic.format = GraphicFormat::Bitmap;
        if (graphic.image.isNull()) {
          if (Logger* logger = GetLogger(); logger != nullptr && logger->IsWarningEnabled())
            logger->Warning(QStringLiteral("No converter could draw a %1 picture of %2 bytes")
                                .arg(picture.kind.toUpper())
                                .arg(picture.bytes.size()),
                            __FILE__, __LINE__);
          location.clear();
          return;
        }
      }
      bool doDefault = true;
      callbacks.saveImage(graphic, location, doDefault);
    };
  return WriteRichDocHtml(*doc_, engine);
}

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
      if (!doc->Load(bytes)) return nullptr;
      break;
    case Format::Rtf:
      // A list-index error leaves a readable document: it is kept.
      if (ReadRtf(bytes, *doc, engine) == RtfReadResult::NotRtf) return nullptr;
      ApplySemanticStyles(*doc);
      break;
    case Format::Docx:
      if (ReadDocx(bytes, *doc, engine) == DocxReadResult::NotDocx) return nullptr;
      ApplySemanticStyles(*doc);
      break;
  }
  return std::make_unique<RichDocView>(std::move(doc));
}

void InstallEngineDocumentReader() { InstallRichDocumentReader(std::make_unique<RichDocReader>()); }

QString ReadEngineDocumentText(const QByteArray& bytes, DocumentTextKind kind) {
  RichDoc doc;
  const bool read = kind == DocumentTextKind::Rtf ? ReadRtf(bytes, doc) != RtfReadResult::NotRtf
                                                  : ReadDocx(bytes, doc) == DocxReadResult::Read;
  return read ? QString::fromUtf8(SaveTextStream(doc)) : QString();
}

void InstallEngineDocumentTextReader(bool install) {
  SetDocumentTextReader(install ? DocumentTextReader(&ReadEngineDocumentText)
                                : DocumentTextReader());
}

}  // namespace Kestrin
