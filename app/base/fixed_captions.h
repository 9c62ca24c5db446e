// Captions of small fixed values (booleans, colour codes, criterion conditions, smart groups,
// search areas) and the choice between the singular and plural form of a counted text. Every
// text is loaded from the UI text table when asked for, so it passes the localization hook; a
// value outside its set raises InvalidArgumentException.
#pragma once

#include <QString>
#include <initializer_list>

#include "base/format_text.h"
#include "platform/res_string.h"

namespace Kestrin {

QString GetBooleanCaption(bool value);
// Codes 0 to 15 are the sixteen background colours, 16 is none.
QString GetColorCaption(unsigned colorCode);
// The comparison of a criterion, codes 0 to 39; 4 and 6 both read "is", 5 and 7 "is not".
QString GetConditionCaption(int condition);
// Codes 1 to 19 group dates relative to today, 20 to 26 file sizes.
QString GetRelativeDateGroupCaption(int groupCode);
// 1 this section, 2 this notebook, 3 the open notebooks, 4 all notebooks; with accelerators.
QString GetSearchAreaCaption(int searchArea);
// "Search This Section" and the like: the area's caption without its accelerators.
QString GetToolbarSearchCaption(int searchArea);
// "In This Section" and the like.
QString GetPaneSearchCaption(int searchArea);
QString GetFollowLinkCaption(bool ctrlClick);

// The singular entry for a count of exactly 1, the plural one for every other count (0 and
// negative counts included), formatted with the arguments.
QString FormatPluralResString(const ResStringRec& singular, const ResStringRec& plural,
                              long long count, std::initializer_list<FormatArgument> arguments);
// The same with the count as the only argument.
QString FormatCountResString(const ResStringRec& singular, const ResStringRec& plural,
                             long long count);
QString FormatResStringWithCount(const ResStringRec& entry, long long count);

}  // namespace Kestrin
