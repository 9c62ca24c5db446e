// Pictures of unknown format loaded by their content, small bitmaps, SVG icons, and font and
// paint helpers. The loaders give nothing, and never raise, for data no reader
// accepts, whatever a file name says.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QIODevice>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QString>
#include <memory>

#include "platform/color.h"

namespace Kestrin {

enum class GraphicFormat { Png, Jpeg, Gif, Icon, Bitmap, Svg };

// A picture and the format it came in; an SVG keeps its source beside the drawn image, and a
// picture read from bytes keeps them, so saving it loses nothing.
struct Graphic {
  GraphicFormat format = GraphicFormat::Png;
  QImage image;
  QByteArray svgSource;
  QByteArray encoded;
};

// The program's SVG icons keep the text they were drawn from.
class SvgGlyph {
 public:
  explicit SvgGlyph(QByteArray source) : source_(std::move(source)) {}
  const QByteArray& Source() const { return source_; }
  // Drawn at the size, or at the drawing's own size when none is given; null when it is no SVG.
  QImage Render(QSize size = QSize()) const;

 private:
  QByteArray source_;
};

// The SVG source text of the glyph.
QString GlyphToString(const SvgGlyph& glyph);
// Replaces the graphic by the picture the text holds (an SVG text, say); false, the graphic
// unchanged, when no reader accepts it.
bool LoadGraphicFromString(Graphic& graphic, const QString& text);

// An empty graphic of the format that the stream's first min(size, 44) bytes show (PNG, JPEG,
// GIF, icon, bitmap); null for anything else. The stream's position is 0 afterwards.
std::unique_ptr<Graphic> CreateGraphicForStream(QIODevice& stream);
std::unique_ptr<Graphic> LoadGraphicFromFile(const QString& path);
// The picture of a Base64 "data:" URL; null for anything else.
std::unique_ptr<Graphic> LoadGraphicFromBytes(const QString& dataUrl);
// Raster formats and SVG, told by content, from the stream's start.
std::unique_ptr<Graphic> LoadSmartImageFromStream(QIODevice& stream);
// The picture in its own format: the bytes it was read from, an SVG's source, or the image
// written in its format; empty when there is no picture or its format has no writer here (GIF).
QByteArray SaveGraphic(const Graphic& graphic);
// Drawn on white: transparent parts come out white.
std::unique_ptr<Graphic> GraphicToJpeg(const Graphic& graphic);
// "PNG", "JPG", "GIF"; else the format's own extension ("bmp", "ico", "svg").
QString GraphicFormatExtension(const Graphic& graphic);
// The image at the index as PNG, through 32 bits a pixel; null for an index outside the list.
std::unique_ptr<Graphic> ImageListImageToPng(const QList<QImage>& images, int index);

// A transparent 32-bit bitmap; a height of 0 makes it square.
QImage CreateTransparentBitmap(int width, int height = 0);
// Every opaque pixel of the old colour gets the new one.
void ReplaceBitmapColor(QImage& bitmap, Color oldColor, Color newColor);

double PointsToPixels(double points);
// The negative pixel height of a font of the size, scaled by the factor.
int FontSizeToScaledHeight(double points, double scale);
int TextWidthForFont(const QString& text, const QFont& font);
// A splitter: the rectangle filled, and unless the line is none a line across its middle, along
// its longer side.
void PaintColorSwatch(QPainter& painter, const QRect& rectangle, Color fill, Color line);

}  // namespace Kestrin
