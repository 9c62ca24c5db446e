// Pictures of the engine's documents at the caret: inserted from an image or a file, measured,
// fitted to the editor's width, reset to their natural size and saved.
#pragma once

#include <QImage>
#include <QString>
#include <optional>

#include "editor/rich_doc.h"

namespace Kestrin {

// The picture the caret is on: the selected picture, the caret's item, or the one right after
// the caret.
std::optional<RichItem> CurrentRichPicture(const RichDoc& doc);

// At the caret, replacing the selection, as one edit. bytes and kind ("png", "jpeg") keep the
// picture as it came; without them it is written as PNG.
void InsertRichPicture(RichDoc& doc, const QImage& image, const QString& name,
                       const QByteArray& bytes = QByteArray(), const QString& kind = QString());
// The file by its lower-cased extension; an extension without a picture reader, or a file that
// is no valid picture, inserts nothing (false).
bool InsertRichPictureFile(RichDoc& doc, const QString& fileName);

// The shown size differs from the picture's own.
bool IsRichPictureResized(const RichDoc& doc);
// "png", "jpg", "gif", "bmp" or "wmf" as the picture came; empty off a picture.
QString GetRichPictureFileExtension(const RichDoc& doc);

// With a margin of 10 on each side of the client width W: a picture wider than W - 20 gets the
// width W - 20 and its height scaled by the whole per cent; a narrower one its natural size. A
// picture without a size, or a width that leaves nothing, stays as it is (false).
struct RichPictureSize {
  int width = 0;
  int height = 0;
};
std::optional<RichPictureSize> FittedPictureSize(int clientWidth, int width, int height);
bool FitRichPictureToWidth(RichDoc& doc, int clientWidth);
void ResetRichPictureSize(RichDoc& doc);
// In the picture's own format; false when nothing could be written.
bool SaveRichPictureTo(const RichDoc& doc, const QString& fileName);

}  // namespace Kestrin
