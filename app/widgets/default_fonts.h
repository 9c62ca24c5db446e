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
// browser without the family draws the kind the desktop would ("'Arial', sans-serif"); a
// generic family the caller knows (a document's font table) stands instead.
QString CssFontFamilyList(const QString& family, const QString& generic = QString());
// A style's font list (a font-family value) ending with a generic family: one that names none
// gets the one its first family is filed under ("Liberation Sans" gives "Liberation Sans,
// sans-serif"). A list with one, a CSS-wide keyword or a var() stays as it is.
QString CompleteCssFontFamilyList(const QString& list);

}  // namespace Kestrin
