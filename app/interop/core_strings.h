// Texts at the library boundary: the program's UTF-16 texts become new core Strings (UTF-8) and
// back, and text lists become core lists that own their Strings.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "api/collections.h"
#include "api/object_deleter.h"
#include "api/string.h"
#include "interop/core_list.h"

namespace Kestrin {

using CoreStringPtr = KestrinCore::DestroyingPtr<KestrinCore::String>;

// A new core String holding the UTF-8 form of the text; raises std::bad_alloc when the library
// could not make one.
CoreStringPtr ToCoreString(const QString& text);
QString ToUnicodeString(const KestrinCore::String& text);
// Null reads as the empty text.
QString ToUnicodeString(const KestrinCore::String* text);

using CoreStringList = CoreList<KestrinCore::String>;
using CoreStringListPtr = KestrinCore::DestroyingPtr<CoreStringList>;

// Appends each text, converted, to the list (capacity reserved first).
void FillCoreStringList(const QStringList& texts, CoreStringList& list);
CoreStringListPtr ToCoreStringList(const std::vector<QString>& texts);
// Appends the texts of a core list, in order, to the program's list.
void AppendCoreStrings(const KestrinCore::List<KestrinCore::String*>& list, QStringList& texts);

}  // namespace Kestrin
