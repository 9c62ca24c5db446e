// Values of the older generations brought into the current model: column values by their
// legacy id, tag lists, saved search texts, and the folders where the older program kept its
// topics, filters and plug-ins. None of these reports an error: unreadable numbers fall back as
// each says.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include "sessions/attribute_traits.h"
#include "sessions/filter_criteria.h"
#include "sessions/note_facade.h"

namespace Kestrin {

// Priority (-13) 0..2, else 1; Sensitivity (-7) 0..3, else 0; % Completed (-19) 0..100, else
// 0. A user number column (1) is read again with its commas and points as the locale's decimal
// separator; no number and 0 give the empty text. Any other id keeps the text.
QString FixLegacyValue(const QString& text, const AttributeTraits& traits,
                       const QLocale& locale = QLocale());
// Stores a text, boolean or number column's value; an empty text removes the value. Dates are
// the importers' own work; derived columns store nothing.
void SetLegacyValue(const NoteFacade& note, const QString& text, const AttributeTraits& traits,
                    const QLocale& locale = QLocale());

// Every " , " becomes ", ".
void NormalizeLegacyTagSeparators(QString& text);
// Names separated by blanks, without "=", CR and LF, blank and repeated names (ignoring case),
// joined by ", ".
void ConvertSpaceSeparatedTags(QString& text);

// The older search words with their colon in the current words ("body:" "text:"), then the
// proximity operators ADJ and NEAR with an optional "/n" as NEAR.
QString ConvertLegacySearchQuery(const QString& text);

// The older store's first topics location, else "My Topics" in the documents folder.
QString GetLegacyTopicsFolder();
// Below the user's data folder, which stands for the roaming application data of the older
// program; each ends with "/".
QString GetLegacyPluginsFolder();

}  // namespace Kestrin

namespace Kestrin {

// The items of a several-choices value as delimited text: separated by commas, and outside
// double quotes also by blanks and control characters; doubled quotes inside quotes are one.
// Empty items are dropped.
QStringList SplitLegacyChoices(const QString& text);

}  // namespace Kestrin
