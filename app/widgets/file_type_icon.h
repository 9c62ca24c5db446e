// The small icon of a file type, found by the file's name alone (the file need not exist): the
// desktop theme's icon of the name's MIME type, else the generic file icon. A link is marked
// with a painted arrow in the lower left corner.
#pragma once

#include <QPixmap>
#include <QString>

namespace Kestrin {

QPixmap GetFileTypeIcon(const QString& fileName, bool link, int size);
// Paints the link arrow over a copy of the icon.
QPixmap AddLinkOverlay(const QPixmap& icon);

}  // namespace Kestrin
