// The localization hook: it sits in the one loading path of string resources and removes the
// translator's context ("item type" U+0004 "Notebook" loads as "Notebook"), so two entries with
// the same English text but different meanings can be told apart in translations.
#pragma once

#include <QString>

#include "platform/res_string.h"

namespace Kestrin {

// Puts LoadResStringHook in place of the current loader, keeping that one as the previous
// loader. Installing again finds the hook in place and changes nothing; without a loader it does
// nothing.
void InstallResStringHook();
// The previous loader's text through StripResStringContext.
QString LoadResStringHook(const ResStringRec& record);
// The text after its first U+0004; a text without one is returned unchanged.
QString StripResStringContext(const QString& text);

}  // namespace Kestrin
