/*
 * Takes metafile bytes through a temporary file, an external converter and an SVG renderer to a
 * bitmap. Each failed step returns a null image, so callers have one thing to check and cannot
 * tell the causes apart. The temporary folder lives until the function returns, which keeps both
 * files in place while they are needed.
 */
#include "import/pictures/metafile_pictures.h"

#include <QFile>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "platform/process_runner.h"

namespace Kestrin {
namespace {

// A drawing larger than this on either side is drawn scaled down to it.
constexpr int kMaxSide = 4096;

QImage RenderSvg(const QByteArray& svg) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) return QImage();
  QSize size = renderer.defaultSize();
  if (size.isEmpty()) return QImage();
  // Keeps the proportions: 8192 × 2048 becomes 4096 × 1024.
  if (size.width() > kMaxSide || size.height() > kMaxSide)
    size.scale(kMaxSide, kMaxSide, Qt::KeepAspectRatio);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

}  // namespace

QImage RenderMetafile(const QByteArray& bytes, const QString& kind) {
  const bool wmf = kind.compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0;
  const bool emf = kind.compare(QLatin1String("emf"), Qt::CaseInsensitive) == 0;
  if ((!wmf && !emf) || bytes.isEmpty()) return QImage();
  const QString converter = QStandardPaths::findExecutable(wmf ? QStringLiteral("wmf2svg")
                                                               : QStringLiteral("emf2svg-conv"));
  if (converter.isEmpty()) return QImage();
  // Only this user may read the copies: a picture of a protected notebook is plaintext here.
  QTemporaryDir folder;
  if (!folder.isValid()) return QImage();
  const QString input =
      folder.filePath(wmf ? QStringLiteral("picture.wmf") : QStringLiteral("picture.emf"));
  const QString output = folder.filePath(QStringLiteral("picture.svg"));
  QFile file(input);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QImage();
  // Closing flushes the buffered bytes; the converter, a separate process, could otherwise read a
  // short file.
  file.close();
  // The two programs differ in their arguments: wmf2svg takes the input as a bare last argument,
  // emf2svg-conv after "-i".
  const QStringList arguments =
      wmf ? QStringList{QStringLiteral("-o"), output, input}
          : QStringList{QStringLiteral("-i"), input, QStringLiteral("-o"), output};
  if (!RunProgramHidden(converter, arguments, kMetafileConverterTimeoutMs)) return QImage();
  QFile svg(output);
  if (!svg.open(QIODevice::ReadOnly)) return QImage();
  return RenderSvg(svg.readAll());
}

}  // namespace Kestrin
