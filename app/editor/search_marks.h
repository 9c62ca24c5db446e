// The phrases of a search text that the note's text must hold, marked in an editor: an opened
// search result shows where the searched words stand.
#pragma once

#include <QString>
#include <vector>

#include "base/editor_adaptor.h"

namespace Kestrin {

// Empty for a text without such phrases or one that does not parse.
std::vector<SearchPhrase> ContentPhrasesOfSearch(const QString& searchText);
// Marks the phrases and scrolls to the first mark; false when there was nothing to mark.
bool MarkSearchPhrases(RichEditorAdaptor& editor, const QString& searchText);

}  // namespace Kestrin
