// Text of older files written on Windows in the system code page (Windows-1252 for the
// languages the program shipped in), read and written through ICU.
#pragma once

#include <QByteArray>
#include <QString>

namespace Kestrin {

QString DecodeLegacyText(const QByteArray& bytes);
QByteArray EncodeLegacyText(const QString& text);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const QByteArray& bytes);

}  // namespace Kestrin
