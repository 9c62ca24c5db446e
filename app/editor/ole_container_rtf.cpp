/*
 * Builds the RTF group of one embedded object by appending to a single string in the order a
 * reader expects: class and size, the data stream, then the result picture. Pixel sizes go through
 * one conversion to twips, and integers, byte data and names each have a helper that turns them
 * into hex text. Whether the metafile holds more than its placeable header decides if both the
 * presentation and the result picture are written, from the same bytes. No state is kept between
 * calls.
 */
#include "editor/ole_container_rtf.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdint>

#include "editor/document_units.h"

namespace Kestrin {
namespace {

constexpr int kHexLineBytes = 39;
constexpr int kPlaceableHeaderSize = 22;
// The metafile's standard header, which the picture size leaves out with the placeable one.
constexpr int kMetafileSizeAdjustment = 14;
constexpr int kAnisotropicMapping = 8;
constexpr double kDefaultPpi = 96;
const QString kCrLf = QStringLiteral("\r\n");
const QString kPresentationClass = QStringLiteral("METAFILEPICT");

// Keeps the low 32 bits, lowest byte first, so a negative value comes out in two's complement:
// -750 is FFFFFD12 and is written 12FDFFFF.
QString Int4(int64_t value) {
  const auto bits = static_cast<uint32_t>(value);
  QString out;
  for (int i = 0; i < 4; ++i)
    out += QStringLiteral("%1").arg((bits >> (8 * i)) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
  return out;
}

// Empty input gives an empty string, without even a line end.
QString HexLines(const QByteArray& bytes) {
  QString out;
  for (int at = 0; at < bytes.size(); at += kHexLineBytes)
    out += QString::fromLatin1(bytes.mid(at, kHexLineBytes).toHex().toUpper()) + kCrLf;
  return out;
}

// One byte a character and a closing zero byte, which is why callers write the name's length plus
// 1 before it.
QString NameHex(const QString& name) {
  return QString::fromLatin1(name.toLatin1().toHex().toUpper()) + QStringLiteral("00");
}

}  // namespace

QString GetOleContainerRTFString(const OleContainerPicture& c) {
  if (c.className.isEmpty()) return QString();
  double ppi = c.ppi;
  // Also keeps the division below from a zero; without a primary screen the default gives 15 twips
  // a pixel.
  if (ppi <= 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ppi = screen ? screen->logicalDotsPerInchY() : kDefaultPpi;
  }
  const double factor = kTwipsPerInch / ppi;
  // The current rounding mode is to nearest, halves to even.
  auto r = [&](int pixels) { return static_cast<int64_t>(std::nearbyint(factor * pixels)); };

  QString out =
      QStringLiteral("{\\object\\objemb{\\*\\objclass ") + c.className + QStringLiteral("}");
  out += QStringLiteral("\\objw%1\\objh%2")
             .arg(r(c.containerSize.width()))
             .arg(r(c.containerSize.height()));
  out += QStringLiteral("{\\*\\objdata") + kCrLf;
  out += QStringLiteral("01050000") + kCrLf + QStringLiteral("02000000") + kCrLf;
  out += Int4(c.className.size() + 1) + kCrLf + NameHex(c.className) + kCrLf;
  out += QStringLiteral("00000000") + kCrLf + QStringLiteral("00000000") + kCrLf;
  out += Int4(c.nativeData.size()) + kCrLf + HexLines(c.nativeData);
  // A metafile of exactly 22 bytes is a header alone and counts as no picture.
  const bool picture = c.metafile.size() > kPlaceableHeaderSize;
  const QByteArray body = c.metafile.mid(kPlaceableHeaderSize);
  const int64_t width = r(c.metafileSize.width());
  const int64_t height = r(c.metafileSize.height());
  if (picture) {
    out += QStringLiteral("01050000") + kCrLf + QStringLiteral("05000000") + kCrLf;
    out += Int4(kPresentationClass.size() + 1) + kCrLf + NameHex(kPresentationClass) + kCrLf;
    out += Int4(width) + kCrLf + Int4(-height) + kCrLf;
    // This equals the body's length plus 8, the 8 being the bytes of the two integers written
    // next.
    out += Int4(c.metafile.size() - kMetafileSizeAdjustment) + kCrLf;
    // The mapping mode fills the low 16 bits and the width the high ones: 1500 gives 05DC0008,
    // written 0800DC05.
    out += Int4(width * 65536 + kAnisotropicMapping) + kCrLf + Int4(height) + kCrLf;
    out += HexLines(body);
  }
  out += QStringLiteral("}");
  if (picture) {
    // The picture's own size comes from the metafile, its goal size from the container, so the two
    // may differ.
    out += QStringLiteral("{\\result{\\pict\\wmetafile8\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4")
               .arg(width)
               .arg(height)
               .arg(r(c.containerSize.width()))
               .arg(r(c.containerSize.height()));
    out += kCrLf + HexLines(body) + QStringLiteral("}}");
  }
  return out + QStringLiteral("}");
}

}  // namespace Kestrin
