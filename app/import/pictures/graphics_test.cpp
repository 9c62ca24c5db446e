/*
 * Checks that pictures are recognised by their bytes, decoded, flattened and converted, and that
 * the helpers for colours, font sizes and swatches give the expected values. Most input is built
 * in memory: Encoded turns a half transparent image into PNG bytes, and one red SVG square serves
 * the vector cases. Expected sizes and pixels follow from these two sources, so a change to either
 * needs new numbers in the tests. The last test has an external program write real files and loads
 * them back under misleading names.
 */
#include "import/pictures/graphics.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

constexpr char kSquareSvg[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\">"
    "<rect width=\"32\" height=\"32\" fill=\"#ff0000\"/></svg>";

// The buffer writes straight into the byte array, so the array has to outlive it. A format that Qt
// cannot write fails the calling test here, not later at a puzzling comparison.
QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes;
}

// Column 0 is opaque blue, since qRgb sets alpha to 255; columns 1 to 3 stay fully transparent.
// Tests read (0, 0) for the colour and (3, 1) for the transparency.
QImage HalfTransparent() {
  QImage image(4, 2, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < 2; ++y) image.setPixel(0, y, qRgb(0, 0, 255));
  return image;
}

TEST(GraphicsTest, SniffsStreamsAndLoadsByContent) {
  EnsureTestApplication();
  const QByteArray png = Encoded(HalfTransparent(), "PNG");
  QBuffer stream;
  stream.setData(png);
  stream.open(QIODevice::ReadOnly);
  // Starting off the beginning shows that sniffing does not depend on the caller's position: the
  // format is still found, and the stream stands at 0 afterwards, ready for a decoder.
  stream.seek(5);
  // This step settles the format only; the image stays null until something loads it.
  const auto empty = CreateGraphicForStream(stream);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->format, GraphicFormat::Png);
  EXPECT_TRUE(empty->image.isNull());
  EXPECT_EQ(stream.pos(), 0);

  // Fewer bytes than the sniffer needs, or no picture at all: nothing.
  for (const QByteArray& bytes : {png.left(8), QByteArray("plain text, no picture here at all")}) {
    // The first eight bytes of a PNG are its complete signature, so this case shows that a
    // matching signature alone is not enough when the stream ends there.
    QBuffer shortStream;
    shortStream.setData(bytes);
    shortStream.open(QIODevice::ReadOnly);
    EXPECT_EQ(CreateGraphicForStream(shortStream), nullptr);
    EXPECT_EQ(LoadSmartImageFromStream(shortStream), nullptr);
  }

  const auto fromUrl = LoadGraphicFromBytes(QStringLiteral("data:image/png;base64,") +
                                            QString::fromLatin1(png.toBase64()));
  ASSERT_NE(fromUrl, nullptr);
  EXPECT_EQ(fromUrl->image.size(), QSize(4, 2));
  EXPECT_EQ(GraphicFormatExtension(*fromUrl), QStringLiteral("PNG"));
  // "AAAA" is valid base64 for three zero bytes, so the text decodes but holds no picture. The web
  // address below gives null as well.
  EXPECT_EQ(LoadGraphicFromBytes(QStringLiteral("data:image/png;base64,AAAA")), nullptr);
  EXPECT_EQ(LoadGraphicFromBytes(QStringLiteral("https://example.org/a.png")), nullptr);

  QBuffer svg;
  svg.setData(kSquareSvg);
  svg.open(QIODevice::ReadOnly);
  const auto drawing = LoadSmartImageFromStream(svg);
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->format, GraphicFormat::Svg);
  EXPECT_EQ(drawing->image.size(), QSize(32, 32));
  EXPECT_EQ(drawing->image.pixel(5, 5), qRgb(255, 0, 0));
  // The comparison is case-sensitive: SVG answers in lower case, while PNG and JPG answer in
  // capitals.
  EXPECT_EQ(GraphicFormatExtension(*drawing), QStringLiteral("svg"));
}

TEST(GraphicsTest, FlattensOnWhiteAndConvertsImageListEntries) {
  EnsureTestApplication();
  Graphic graphic;
  graphic.image = HalfTransparent();
  const auto jpeg = GraphicToJpeg(graphic);
  EXPECT_EQ(jpeg->format, GraphicFormat::Jpeg);
  EXPECT_EQ(GraphicFormatExtension(*jpeg), QStringLiteral("JPG"));
  // JPEG has no alpha channel, so the transparent pixel must become a definite colour, here white,
  // while the opaque blue one keeps its exact value.
  EXPECT_EQ(jpeg->image.pixel(3, 1), qRgb(255, 255, 255));
  EXPECT_EQ(jpeg->image.pixel(0, 0), qRgb(0, 0, 255));

  // The first entry differs in size and pixel format and is there only to make the index matter.
  // Index 1 picks the second image; index 2 is one past the end and gives null.
  const QList<QImage> list = {QImage(3, 3, QImage::Format_RGB16), HalfTransparent()};
  const auto png = ImageListImageToPng(list, 1);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->image.format(), QImage::Format_ARGB32);
  EXPECT_EQ(png->image.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(ImageListImageToPng(list, 2), nullptr);
}

TEST(GraphicsTest, KeepsTheGlyphsSvgSource) {
  EnsureTestApplication();
  const SvgGlyph glyph{QByteArray(kSquareSvg)};
  EXPECT_EQ(GlyphToString(glyph), QString::fromLatin1(kSquareSvg));
  // The glyph is drawn at the size asked for, 16 × 16, not at the 32 × 32 its source declares.
  EXPECT_EQ(glyph.Render(QSize(16, 16)).size(), QSize(16, 16));
  Graphic graphic;
  EXPECT_TRUE(LoadGraphicFromString(graphic, GlyphToString(glyph)));
  EXPECT_EQ(graphic.svgSource, QByteArray(kSquareSvg));
  // Broken markup is refused with false, and the reused graphic still reports SVG after it.
  EXPECT_FALSE(LoadGraphicFromString(graphic, QStringLiteral("<svg")));
  EXPECT_EQ(graphic.format, GraphicFormat::Svg);
}

TEST(BitmapTest, MakesTransparentBitmapsAndReplacesColours) {
  const QImage square = CreateTransparentBitmap(5);
  EXPECT_EQ(square.size(), QSize(5, 5));
  EXPECT_EQ(qAlpha(square.pixel(2, 2)), 0);
  QImage bitmap = CreateTransparentBitmap(3, 2);
  // Two matching pixels in different rows and columns show that the replacement does not stop at
  // the first hit; the transparent (0, 0) does not match and must stay as it is.
  bitmap.setPixel(1, 1, qRgb(10, 20, 30));
  bitmap.setPixel(2, 0, qRgb(10, 20, 30));
  ReplaceBitmapColor(bitmap, Color::FromRgb(10, 20, 30), Color::FromRgb(1, 2, 3));
  EXPECT_EQ(bitmap.pixel(1, 1), qRgb(1, 2, 3));
  EXPECT_EQ(bitmap.pixel(2, 0), qRgb(1, 2, 3));
  EXPECT_EQ(qAlpha(bitmap.pixel(0, 0)), 0);
}

TEST(FontMeasureTest, ConvertsPointsAndMeasuresText) {
  EnsureTestApplication();
  // A point is 1/72 inch, so 72 points are 96 pixels at 96 per inch. In the same way 10 points are
  // 13.33 pixels, giving -13, and at scale 1.5 they are 20, giving -20.
  EXPECT_DOUBLE_EQ(PointsToPixels(72), 96);
  EXPECT_EQ(FontSizeToScaledHeight(10, 1), -13);
  EXPECT_EQ(FontSizeToScaledHeight(10, 1.5), -20);
  QFont font;
  // Glyph widths vary with the installed fonts, so the test compares two widths and expects a
  // fixed number only for the empty text.
  font.setPixelSize(12);
  EXPECT_GT(TextWidthForFont(QStringLiteral("wide text"), font),
            TextWidthForFont(QStringLiteral("w"), font));
  EXPECT_EQ(TextWidthForFont(QString(), font), 0);
}

TEST(SwatchTest, DrawsTheLineAcrossTheMiddleOfTheLongerSide) {
  EnsureTestApplication();
  QImage wide(9, 5, QImage::Format_RGB32);
  {
    // The block ends the painter before pixels are read, and an image takes only one active
    // painter at a time.
    QPainter painter(&wide);
    PaintColorSwatch(painter, wide.rect(), Color::FromRgb(255, 255, 255), Color::FromRgb(0, 0, 0));
  }
  EXPECT_EQ(wide.pixel(4, 3), qRgb(0, 0, 0));  // ⌈5 / 2⌉
  // Row 2, which rounding 5 / 2 down would choose, keeps the fill.
  EXPECT_EQ(wide.pixel(4, 2), qRgb(255, 255, 255));
  QImage tall(5, 9, QImage::Format_RGB32);
  {
    QPainter painter(&tall);
    // Without a line colour even the middle column, x = 3 of 5, shows the fill. The next painting
    // adds just the line over this green.
    PaintColorSwatch(painter, tall.rect(), Color::FromRgb(0, 255, 0), Color(Color::kNone));
  }
  EXPECT_EQ(tall.pixel(3, 4), qRgb(0, 255, 0));
  // No fill colour leaves what is there.
  {
    QPainter painter(&tall);
    PaintColorSwatch(painter, tall.rect(), Color(Color::kNone), Color::FromRgb(0, 0, 0));
  }
  EXPECT_EQ(tall.pixel(3, 4), qRgb(0, 0, 0));
  EXPECT_EQ(tall.pixel(1, 4), qRgb(0, 255, 0));
}

// Pictures made by ImageMagick, stored under names that lie about their type.
class DISABLED_ImageMagickPictureTest : public ::testing::Test {
 protected:
  // A 7 × 5 picture in the format of the file name's extension.
  QString Make(const QString& fileName) {
    // ImageMagick chooses the format to write from the target's extension, so the name passed in
    // decides the real content.
    const QString target = folder_.filePath(fileName);
    QProcess convert;
    convert.start(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("7x5"),
                                              QStringLiteral("xc:#3366cc"), target});
    EXPECT_TRUE(convert.waitForFinished(30000));
    EXPECT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().constData();
    return target;
  }
  // QFile::rename does not overwrite, so each case needs a new name that is not yet in the folder.
  static QString Renamed(const QString& path, const QString& name) {
    const QString target = QFileInfo(path).dir().filePath(name);
    EXPECT_TRUE(QFile::rename(path, target));
    return target;
  }
  QTemporaryDir folder_;
};

// GoogleTest skips suites whose name starts with DISABLED_ unless told to run them; this one needs
// the "convert" program.
TEST_F(DISABLED_ImageMagickPictureTest, ClassifiesAndLoadsPicturesByContent) {
  EnsureTestApplication();
  struct Case {
    const char* written;
    const char* renamed;
    GraphicFormat format;
    const char* extension;
  };
  const Case cases[] = {
      {"p.png", "p.jpg", GraphicFormat::Png, "PNG"},
      {"g.gif", "g.png", GraphicFormat::Gif, "GIF"},
      {"j.jpg", "j.gif", GraphicFormat::Jpeg, "JPG"},
      {"b.bmp", "b.txt", GraphicFormat::Bitmap, "bmp"},
      {"i.ico", "i.bmp", GraphicFormat::Icon, "ico"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    const QString path =
        Renamed(Make(QString::fromLatin1(c.written)), QString::fromLatin1(c.renamed));
    const auto graphic = LoadGraphicFromFile(path);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->format, c.format);
    EXPECT_EQ(graphic->image.size(), QSize(7, 5));
    EXPECT_EQ(GraphicFormatExtension(*graphic), QString::fromLatin1(c.extension));
  }

  // SVG is told by content too; Debian's ImageMagick has no SVG writer, so the test writes it.
  {
    // The inner block closes the file, which flushes it, before it is opened again for reading.
    QFile file(folder_.filePath(QStringLiteral("drawing.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kSquareSvg);
  }
  QFile drawing(folder_.filePath(QStringLiteral("drawing.png")));
  ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
  const auto loaded = LoadSmartImageFromStream(drawing);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->format, GraphicFormat::Svg);
  // The same SVG that the stream loader accepts is refused by the file loader.
  EXPECT_EQ(LoadGraphicFromFile(drawing.fileName()), nullptr);

  // A file that only claims to be a picture gives nothing.
  QFile fake(folder_.filePath(QStringLiteral("fake.png")));
  ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
  // The PNG signature is right but 64 filler bytes follow, so the file passes as PNG by its start
  // and fails when decoded.
  fake.write(QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(64, 'x'));
  fake.close();
  EXPECT_EQ(LoadGraphicFromFile(fake.fileName()), nullptr);
}

}  // namespace
}  // namespace Kestrin
