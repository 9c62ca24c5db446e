// The fonts used where a setting names none: one for the interface, one for note content.
#pragma once

#include <QString>

namespace Kestrin {

// Decided on the first call and kept for the run. Without the named font on the desktop, the
// font that fontconfig substitutes for it is answered.
QString GetDefaultUiFontName();
QString GetDefaultContentFontName();

}  // namespace Kestrin
