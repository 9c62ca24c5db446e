/*
 * Tells a picture's format from its first bytes, decodes it into a Graphic and turns a Graphic
 * back into bytes. CreateGraphicForStream sniffs the head and sets just the format; ReadInto then
 * decodes the same stream and fills in the image and the encoded bytes. LoadSmartImageFromStream
 * draws the data as SVG when the sniffer recognises nothing, and the string and data-URL loaders
 * go through it. SaveGraphic prefers the kept bytes, so code that alters the image must clear them
 * to have it written anew. The other functions are independent helpers for bitmaps, font sizes and
 * painting.
 */
#include "import/pictures/graphics.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

#include "api/mime_types.h"
#include "interop/core_strings.h"
#include "net/http_utils.h"

namespace Kestrin {
namespace {

// What the sniffer looks at.
constexpr qint64 kSniffLength = 44;
constexpr double kScreenDpi = 96.0;
constexpr double kPointsPerInch = 72.0;

struct FormatOfExtension {
  const char* extension;
  GraphicFormat format;
  const char* readerFormat;
};
// The first column is matched against the sniffed file extension, the last is Qt's name for the
// format, hence "jpg" beside "jpeg". SVG has no row: it is recognised by drawing it, not by its
// head.
constexpr FormatOfExtension kSniffedFormats[] = {
    {"png", GraphicFormat::Png, "png"},    {"jpg", GraphicFormat::Jpeg, "jpeg"},
    {"gif", GraphicFormat::Gif, "gif"},    {"ico", GraphicFormat::Icon, "ico"},
    {"bmp", GraphicFormat::Bitmap, "bmp"},
};

const char* ReaderFormatOf(GraphicFormat format) {
  for (const FormatOfExtension& entry : kSniffedFormats) {
    if (entry.format == format) return entry.readerFormat;
  }
  return "svg";
}

// qRgb sets alpha to 255, so a comparison with the result matches fully opaque pixels only.
QRgb OpaqueRgb(Color color) {
  const QColor value = color.ToRgb().ToQColor();
  return qRgb(value.red(), value.green(), value.blue());
}

// Reads the whole device as the graphic's format; false when the reader refuses it.
bool ReadInto(Graphic& graphic, QIODevice& device) {
  QByteArray bytes = device.readAll();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, ReaderFormatOf(graphic.format));
  // The sniffer has already chosen the format. Without this Qt could decode the bytes as another
  // one, and graphic.format would no longer describe them.
  reader.setDecideFormatFromContent(false);
  QImage image = reader.read();
  if (image.isNull()) return false;
  // The graphic is filled only after a successful read. The buffer works directly on bytes, so
  // they may be moved away only now that the reader is done.
  graphic.image = std::move(image);
  graphic.encoded = std::move(bytes);
  return true;
}

std::unique_ptr<Graphic> SvgGraphic(const QByteArray& source) {
  QImage image = SvgGlyph(source).Render();
  if (image.isNull()) return nullptr;
  auto graphic = std::make_unique<Graphic>();
  graphic->format = GraphicFormat::Svg;
  graphic->image = std::move(image);
  graphic->svgSource = source;
  return graphic;
}

}  // namespace

QImage SvgGlyph::Render(QSize size) const {
  QSvgRenderer renderer(source_);
  if (!renderer.isValid()) return QImage();
  if (!size.isValid() || size.isEmpty()) size = renderer.defaultSize();
  if (size.isEmpty()) return QImage();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised memory; without the fill, garbage would show wherever the SVG
  // paints nothing.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

QString GlyphToString(const SvgGlyph& glyph) { return QString::fromUtf8(glyph.Source()); }

bool LoadGraphicFromString(Graphic& graphic, const QString& text) {
  QBuffer buffer;
  buffer.setData(text.toUtf8());
  buffer.open(QIODevice::ReadOnly);
  std::unique_ptr<Graphic> loaded = LoadSmartImageFromStream(buffer);
  if (!loaded) return false;
  graphic = std::move(*loaded);
  return true;
}

std::unique_ptr<Graphic> CreateGraphicForStream(QIODevice& stream) {
  const qint64 length = std::min(stream.size(), kSniffLength);
  if (length <= 0 || !stream.seek(0)) return nullptr;
  const QByteArray head = stream.read(length);
  // Back to the start, so that ReadInto's readAll gets the sniffed bytes too.
  stream.seek(0);
  const CoreStringPtr mimeType(MimeTypeForData(reinterpret_cast<const uint8_t*>(head.constData()),
                                               static_cast<uint32_t>(head.size())));
  if (!mimeType) return nullptr;
  const CoreStringPtr extension(FileExtensionForMimeType(*mimeType));
  const QString found = ToUnicodeString(extension.get());
  for (const FormatOfExtension& entry : kSniffedFormats) {
    if (found.compare(QLatin1String(entry.extension), Qt::CaseInsensitive) == 0) {
      auto graphic = std::make_unique<Graphic>();
      graphic->format = entry.format;
      return graphic;
    }
  }
  return nullptr;
}

// Handles the sniffed raster formats alone: there is no SVG fallback here, so an SVG file gives
// null.
std::unique_ptr<Graphic> LoadGraphicFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  std::unique_ptr<Graphic> graphic = CreateGraphicForStream(file);
  if (!graphic || !ReadInto(*graphic, file)) return nullptr;
  return graphic;
}

std::unique_ptr<Graphic> LoadGraphicFromBytes(const QString& dataUrl) {
  const std::unique_ptr<QBuffer> bytes = DecodeDataUrl(dataUrl);
  if (!bytes || bytes->size() == 0) return nullptr;
  return LoadSmartImageFromStream(*bytes);
}

std::unique_ptr<Graphic> LoadSmartImageFromStream(QIODevice& stream) {
  if (!stream.isOpen() && !stream.open(QIODevice::ReadOnly)) return nullptr;
  // Data that sniffs as a raster format but fails to decode gives null at once; it is not tried as
  // SVG.
  if (std::unique_ptr<Graphic> graphic = CreateGraphicForStream(stream)) {
    if (ReadInto(*graphic, stream)) return graphic;
    return nullptr;
  }
  if (!stream.seek(0)) return nullptr;
  return SvgGraphic(stream.readAll());
}

// The order matters: kept bytes win over encoding again, which for a JPEG would lose quality. A
// graphic from GraphicToJpeg has no kept bytes and is therefore encoded here from its image.
QByteArray SaveGraphic(const Graphic& graphic) {
  if (!graphic.encoded.isEmpty()) return graphic.encoded;
  if (graphic.format == GraphicFormat::Svg) return graphic.svgSource;
  if (graphic.image.isNull() || graphic.format == GraphicFormat::Gif) return QByteArray();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, ReaderFormatOf(graphic.format));
  if (!writer.write(graphic.image)) return QByteArray();
  return bytes;
}

std::unique_ptr<Graphic> GraphicToJpeg(const Graphic& graphic) {
  QImage white(graphic.image.size(), QImage::Format_RGB32);
  white.fill(Qt::white);
  {
    // The inner block ends the painter before the image it paints on is moved into the result.
    QPainter painter(&white);
    painter.drawImage(0, 0, graphic.image);
  }
  auto jpeg = std::make_unique<Graphic>();
  jpeg->format = GraphicFormat::Jpeg;
  jpeg->image = std::move(white);
  return jpeg;
}

QString GraphicFormatExtension(const Graphic& graphic) {
  switch (graphic.format) {
    case GraphicFormat::Png:
      return QStringLiteral("PNG");
    case GraphicFormat::Jpeg:
      return QStringLiteral("JPG");
    case GraphicFormat::Gif:
      return QStringLiteral("GIF");
    case GraphicFormat::Icon:
      return QStringLiteral("ico");
    case GraphicFormat::Bitmap:
      return QStringLiteral("bmp");
    case GraphicFormat::Svg:
      return QStringLiteral("svg");
  }
  return QString();
}

std::unique_ptr<Graphic> ImageListImageToPng(const QList<QImage>& images, int index) {
  if (index < 0 || index >= images.size()) return nullptr;
  auto png = std::make_unique<Graphic>();
  png->format = GraphicFormat::Png;
  png->image = images[index].convertToFormat(QImage::Format_ARGB32);
  return png;
}

QImage CreateTransparentBitmap(int width, int height) {
  QImage bitmap(width, height == 0 ? width : height, QImage::Format_ARGB32);
  bitmap.fill(Qt::transparent);
  return bitmap;
}

// Pixels are compared with their alpha, so half-transparent ones of the old colour stay as they
// are.
void ReplaceBitmapColor(QImage& bitmap, Color oldColor, Color newColor) {
  const QRgb from = OpaqueRgb(oldColor);
  const QRgb to = OpaqueRgb(newColor);
  for (int x = 0; x < bitmap.width(); ++x) {
    for (int y = 0; y < bitmap.height(); ++y) {
      if (bitmap.pixel(x, y) == from) bitmap.setPixel(x, y, to);
    }
  }
}

double PointsToPixels(double points) { return points * kScreenDpi / kPointsPerInch; }

// Adding 0.5 before floor rounds to the nearest pixel: 11 points at scale 1 are 14.67 pixels,
// giving -15, and 10 points are 13.33, giving -13.
int FontSizeToScaledHeight(double points, double scale) {
  return -static_cast<int>(std::floor(scale * PointsToPixels(points) + 0.5));
}

int TextWidthForFont(const QString& text, const QFont& font) {
  return QFontMetrics(font).horizontalAdvance(text);
}

void PaintColorSwatch(QPainter& painter, const QRect& rectangle, Color fill, Color line) {
  if (!fill.IsNone()) painter.fillRect(rectangle, fill.ToRgb().ToQColor());
  if (line.IsNone()) return;
  painter.setPen(line.ToRgb().ToQColor());
  const int width = rectangle.width(), height = rectangle.height();
  // Right and bottom lie just outside the rectangle, as the line's end point.
  const int right = rectangle.left() + width, bottom = rectangle.top() + height;
  // A rectangle 100 wide and 5 high with its top at 20 gets a horizontal line at y = 20 + 6 / 2 =
  // 23. A square takes the other branch and gets a vertical line.
  if (width > height) {
    const int y = rectangle.top() + (height + 1) / 2;
    painter.drawLine(rectangle.left(), y, right, y);
  } else {
    const int x = rectangle.left() + (width + 1) / 2;
    painter.drawLine(x, rectangle.top(), x, bottom);
  }
}

}  // namespace Kestrin
