// Windows metafiles (WMF, EMF) as bitmaps, for the places that store or show a picture. Qt draws
// no metafile: the system's converters turn them into SVG, libwmf's "wmf2svg" and libemf2svg's
// "emf2svg-conv", which Qt's SVG renderer then draws. Each converter runs from an argument list
// on copies in a private temporary folder, within a time limit.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Kestrin {

inline constexpr int kMetafileConverterTimeoutMs = 30000;

// The drawn picture of a metafile of the kind ("wmf" or "emf"); null when no converter is
// installed or it cannot read the bytes.
QImage RenderMetafile(const QByteArray& bytes, const QString& kind);

}  // namespace Kestrin
