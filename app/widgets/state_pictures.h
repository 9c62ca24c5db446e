// The pictures of the note states (also the notes' icons): each state's picture is drawn from
// Debian's colour emoji font (fonts-noto-color-emoji), one emoji per state name, chosen in one
// table. The coloured variants of one emoji (the flags, the documents, the pills) are that emoji
// recoloured, so every named state has a picture of its own.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace Kestrin {

inline const QString kStatePictureFont = QStringLiteral("Noto Color Emoji");

// State n's picture at the given size; transparent for the states without a name (0 "None" and
// the unused slots) and for a state outside the catalogue.
QPixmap DrawStatePicture(int state, QSize size);
// True for the states that have a picture of their own.
bool HasStatePicture(int state);
// The picture in one colour, its light and shade kept.
QPixmap TintPicture(const QPixmap& picture, const QColor& color);

}  // namespace Kestrin
