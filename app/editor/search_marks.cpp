/*
 * Finds the phrases of a search text and marks them in an editor. The core's parser splits the
 * text, each phrase that still has text becomes a SearchPhrase with its kind, and the whole list
 * then goes to the editor in a single FindAll call.
 */
#include "editor/search_marks.h"

#include "api/object_deleter.h"
#include "api/search.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

// A wildcard written before the word lets more of the word stand before the hit, one written
// after it more after it.
SearchPhrase::Kind KindOf(KestrinCore::WildcardPosition position) {
  switch (position) {
    case KestrinCore::WildcardPosition::Leading:
      return SearchPhrase::Kind::Prefixed;
    case KestrinCore::WildcardPosition::Trailing:
      return SearchPhrase::Kind::Postfixed;
    case KestrinCore::WildcardPosition::Both:
      return SearchPhrase::Kind::Both;
    default:
      return SearchPhrase::Kind::Regular;
  }
}

}  // namespace

std::vector<SearchPhrase> ContentPhrasesOfSearch(const QString& searchText) {
  std::vector<SearchPhrase> phrases;
  // Text of nothing but white space is answered here and never reaches the parser.
  if (searchText.trimmed().isEmpty()) return phrases;
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Phrase*>> found(
      ExtractPositivePhrasesForContent(*ToCoreString(searchText)));
  // The condition tests found before each GetCount, so a null list simply yields no phrases.
  for (int32_t i = 0; found && i < found->GetCount(); ++i) {
    const KestrinCore::Phrase* phrase = found->Get(i);
    if (phrase == nullptr) continue;
    SearchPhrase item{ToUnicodeString(phrase->GetText()), KindOf(phrase->GetWildcardPosition())};
    if (!item.text.isEmpty()) phrases.push_back(std::move(item));
  }
  return phrases;
}

bool MarkSearchPhrases(RichEditorAdaptor& editor, const QString& searchText) {
  const std::vector<SearchPhrase> phrases = ContentPhrasesOfSearch(searchText);
  if (phrases.empty()) return false;
  editor.FindAll(phrases);
  // Scrolling needs the marks that FindAll has just set.
  editor.ScrollToFirstMarkedText();
  return true;
}

}  // namespace Kestrin
