// The fonts used where a setting names none: one for the interface, one for note content.
#pragma once

#include <QString>

namespace Kestrin {

// Decided on the first call and kept for the run. Without the named font on the desktop, the
// font that fontconfig substitutes for it is answered.
QString GetDefaultUiFontName();
QString GetDefaultContentFontName();

// The kind of face fontconfig files the family under ("sans-serif", "serif" or "monospace"),
// known for fonts the desktop lacks too; sans-serif when it files it under none.
QString GetGenericFontFamily(const QString& family);
// A style sheet's font list for the family: the family, then its generic family, so that a
// browser without the family draws the kind the desktop would ("'Arial', sans-serif").
QString CssFontFamilyList(const QString& family);

}  // namespace Kestrin
