// The program's list of texts (what older code kept in string lists): an ordered list of UTF-16
// texts with the look-ups and the line-joined text form the program relies on.
#pragma once

#include <QString>
#include <QStringList>

namespace Kestrin {

using StringList = QStringList;

// The items each followed by a line feed, as a list's text is written to a file.
QString StringListText(const StringList& list);
// The lines of a text: CR LF, LF and CR all end a line; a final line break adds no empty item.
StringList TextToStringList(const QString& text);

}  // namespace Kestrin
