/*
 * Every operation here first asks CurrentRichPicture for the item at the caret, except insertion,
 * which puts a new picture there. The shown size lives in the picture's character format, the
 * natural size in the image resource that the format names, and fitting, resetting and the resized
 * check compare or copy between the two. Changed formats go back through SetPictureFormat as one
 * undo step. A picture may also carry its encoded bytes in the format, and saving prefers those to
 * encoding the image again.
 */
#include "editor/rich_doc_pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextBlock>
#include <QUrl>

#include "editor/rich_doc_formatting.h"

namespace Kestrin {
namespace {

// A cursor reports the format of the character before it, so it is placed at the item's end to
// read the picture's own character. The const_cast is needed because QTextCursor takes a mutable
// document; nothing is changed through it.
QTextImageFormat PictureFormat(const RichDoc& doc, const RichItem& item) {
  QTextCursor cursor(const_cast<QTextDocument*>(&doc.Document()));
  cursor.setPosition(item.end);
  return cursor.charFormat().toImageFormat();
}

// A resource that does not convert to QImage gives a null image, whose width and height are 0.
QImage NaturalImage(const RichDoc& doc, const QTextImageFormat& format) {
  return doc.Document().resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
}

// setCharFormat replaces the whole format, so callers pass a changed copy of the current one;
// otherwise the resource name and the stored bytes would be lost.
void SetPictureFormat(RichDoc& doc, const RichItem& item, const QTextImageFormat& format) {
  QTextCursor cursor(&doc.Document());
  cursor.setPosition(item.start);
  cursor.setPosition(item.end, QTextCursor::KeepAnchor);
  doc.BeginEdit(RichUndoKind::ModifyItem);
  cursor.setCharFormat(format);
  doc.EndEdit();
}

}  // namespace

std::optional<RichItem> CurrentRichPicture(const RichDoc& doc) {
  const QTextCursor& caret = doc.Caret();
  const RichCaretItem at = CurrentRichItem(doc, true);
  // Looks at no more than two items: with index 3 at items 3 and 4, with index -1 at item 0 alone.
  for (int i = std::max(0, at.index); i >= 0 && i < int(at.items.size()) && i <= at.index + 1;
       ++i) {
    const RichItem& item = at.items[size_t(i)];
    if (item.kind != RichItemKind::Picture) continue;
    // The selection has to cover exactly the picture; one that reaches further gives no picture.
    const bool selected = caret.selectionStart() == item.start && caret.selectionEnd() == item.end;
    const bool touching =
        !caret.hasSelection() && (i == at.index || caret.position() == item.start);
    if (selected || touching) return item;
  }
  return std::nullopt;
}

void InsertRichPicture(RichDoc& doc, const QImage& image, const QString& name,
                       const QByteArray& bytes, const QString& kind) {
  // The counter is shared by all documents of the process, so two insertions do not overwrite each
  // other's resource.
  static int inserted = 0;
  const QString resource = QStringLiteral("picture:inserted:%1").arg(++inserted);
  doc.Document().addResource(QTextDocument::ImageResource, QUrl(resource), image);
  QTextImageFormat format;
  format.setName(resource);
  format.setWidth(image.width());
  format.setHeight(image.height());
  format.setVerticalAlignment(QTextCharFormat::AlignBaseline);
  format.setToolTip(QFileInfo(name).fileName());
  // Bytes and kind are stored only as a pair; with either one missing, saving falls back to PNG.
  if (!bytes.isEmpty() && !kind.isEmpty()) {
    format.setProperty(kPictureBytesProperty, bytes);
    format.setProperty(kPictureKindProperty, kind);
  }
  doc.BeginEdit(RichUndoKind::InsertItem);
  doc.Caret().insertImage(format);
  doc.EndEdit();
}

bool InsertRichPictureFile(RichDoc& doc, const QString& fileName) {
  const QByteArray extension = QFileInfo(fileName).suffix().toLower().toLatin1();
  if (extension.isEmpty() || !QImageReader::supportedImageFormats().contains(extension))
    return false;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  QImage image;
  if (!image.loadFromData(bytes) || image.isNull()) return false;
  // Other readable formats, gif and bmp among them, get no kind: their original bytes are dropped
  // and only the decoded image is kept.
  const QString kind = extension == "png"                          ? QStringLiteral("png")
                       : extension == "jpg" || extension == "jpeg" ? QStringLiteral("jpeg")
                                                                   : QString();
  InsertRichPicture(doc, image, fileName, kind.isEmpty() ? QByteArray() : bytes, kind);
  return true;
}

bool IsRichPictureResized(const RichDoc& doc) {
  const std::optional<RichItem> item = CurrentRichPicture(doc);
  if (!item) return false;
  const QTextImageFormat format = PictureFormat(doc, *item);
  const QImage image = NaturalImage(doc, format);
  // A side the format does not set counts as natural, and rounding makes 120.4 equal to 120.
  return (format.hasProperty(QTextFormat::ImageWidth) && qRound(format.width()) != image.width()) ||
         (format.hasProperty(QTextFormat::ImageHeight) &&
          qRound(format.height()) != image.height());
}

QString GetRichPictureFileExtension(const RichDoc& doc) {
  const std::optional<RichItem> item = CurrentRichPicture(doc);
  if (!item) return QString();
  const QString kind = PictureFormat(doc, *item).stringProperty(kPictureKindProperty);
  if (kind == QLatin1String("jpeg")) return QStringLiteral("jpg");
  if (kind == QLatin1String("wmf") || kind == QLatin1String("gif") || kind == QLatin1String("bmp"))
    return kind;
  return QStringLiteral("png");
}

std::optional<RichPictureSize> FittedPictureSize(int clientWidth, int width, int height) {
  constexpr int kMargin = 10;
  if (width < 1 || height < 1) return std::nullopt;
  // The 0 by 0 result means natural size, as opposed to no result at all.
  if (clientWidth - 2 * kMargin >= width) return RichPictureSize{};
  const int fitted = clientWidth - 2 * kMargin;
  if (fitted < 1) return std::nullopt;
  // The scale is truncated to whole per cent first.
  const int percent = fitted * 100 / width;
  return RichPictureSize{fitted, percent * height / 100};
}

bool FitRichPictureToWidth(RichDoc& doc, int clientWidth) {
  const std::optional<RichItem> item = CurrentRichPicture(doc);
  if (!item) return false;
  QTextImageFormat format = PictureFormat(doc, *item);
  const QImage image = NaturalImage(doc, format);
  const std::optional<RichPictureSize> size =
      FittedPictureSize(clientWidth, image.width(), image.height());
  if (!size) return false;
  // A fitted width is at least 1, so 0 can only stand for the natural size.
  if (size->width == 0) {
    format.setWidth(image.width());
    format.setHeight(image.height());
  } else {
    format.setWidth(size->width);
    format.setHeight(size->height);
  }
  SetPictureFormat(doc, *item, format);
  return true;
}

void ResetRichPictureSize(RichDoc& doc) {
  const std::optional<RichItem> item = CurrentRichPicture(doc);
  if (!item) return;
  QTextImageFormat format = PictureFormat(doc, *item);
  const QImage image = NaturalImage(doc, format);
  format.setWidth(image.width());
  format.setHeight(image.height());
  SetPictureFormat(doc, *item, format);
}

bool SaveRichPictureTo(const RichDoc& doc, const QString& fileName) {
  const std::optional<RichItem> item = CurrentRichPicture(doc);
  if (!item) return false;
  const QTextImageFormat format = PictureFormat(doc, *item);
  const QByteArray bytes = format.property(kPictureBytesProperty).toByteArray();
  if (!bytes.isEmpty()) {
    QFile file(fileName);
    // A short write counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  }
  const QImage image = NaturalImage(doc, format);
  // The format is given explicitly, so the file name's extension does not choose it.
  return !image.isNull() && image.save(fileName, "PNG");
}

}  // namespace Kestrin
