// The exported search-text functions. Each parses with its own parser and tree and runs through
// the boundary guard.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "api/exceptions.h"
#include "api/object_deleter.h"
#include "api/search.h"
#include "base/boundary_guard.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/vector_list.h"
#include "search/phrase_impl.h"
#include "search/search_fields.h"
#include "search/search_query_parser.h"
#include "search/search_query_terms.h"
#include "search/search_term_extractor.h"
#include "search/search_texts.h"

using namespace KestrinCore;

namespace {

using StringList = VectorList<String*, DestroyReleasePolicy>;

// A null element of a caller's list counts as the empty text.
std::string Text(const String* s) { return s ? AsStdString(*s) : std::string(); }

// Besides a tree, callers must allow for two outcomes: a null result, and an
// InvalidArgumentException, which IsOverlongSearchQuery turns into its answer.
std::unique_ptr<SearchQueryBase> Parse(const String& query) {
  return ParseSearchQuery(AsStdString(query));
}

// Writes each term with a blank after it, drops the last blank and puts the field in front.
// Several terms are bracketed so that the field covers them all: foo and a b in the field title
// with Trailing give title:(foo* "a b"*).
std::string FieldQuery(const Enumerable<String*>& terms, int32_t count, const std::string& field,
                       WildcardPosition position) {
  std::string buffer;
  const DestroyingPtr<Enumerator<String*>> it(terms.GetEnumerator());
  while (it->MoveNext()) {
    // The search language cannot hold a double quote inside a phrase; the index splits words
    // at it anyway, so a blank stands in its place.
    std::string text = Text(it->GetCurrent());
    // The blank in turn makes FormatPhrase quote the term: a"b is written as "a b".
    std::replace(text.begin(), text.end(), '"', ' ');
    buffer += FormatPhrase(PhraseImpl(text, position), WildcardSupport::Full);
    buffer += ' ';
  }
  if (!buffer.empty() && buffer.back() == ' ') buffer.pop_back();
  if (count > 1) buffer = "(" + buffer + ")";
  return field + ":" + buffer;
}

// The empty text for no terms or no field.
std::string FieldQueryText(const DestroyableList<String*>& terms, const String& field,
                           WildcardPosition position) {
  const std::string fieldText = AsStdString(field);
  // Without this check, no terms would leave a bare "title:" and no field a bare ":" before the
  // terms.
  if (terms.IsEmpty() || fieldText.empty()) return std::string();
  return FieldQuery(terms, terms.GetCount(), fieldText, position);
}

}  // namespace

extern "C" {

bool IsValidSearchQuery(const String& query) {
  return Guard("IsValidSearchQuery", false,
               [&]() -> bool { return IsValidSearchTree(Parse(query).get()); });
}

// Uses the parser's refusal as the test and drops the tree. A text that parses gives false,
// whether or not its tree is valid.
bool IsOverlongSearchQuery(const String& query) {
  return Guard("IsOverlongSearchQuery", false, [&]() -> bool {
    try {
      // Caught within the guarded call, so that this exception becomes the answer true and does
      // not reach Guard. Other exceptions do.
      Parse(query);
    } catch (const InvalidArgumentException&) {
      return true;
    }
    return false;
  });
}

int32_t GetMaxSearchWords() { return static_cast<int32_t>(kMaxSearchWords); }

bool IsNegativeOnlySearchQuery(const String& query) {
  return Guard("IsNegativeOnlySearchQuery", false,
               [&]() -> bool { return IsNegativeOnlySearchText(AsStdString(query)); });
}

// The returned string is a new object that the caller must destroy, as with the other functions
// here that return a String.
String* ConvertToFakeNegativeOnlyQuery(const String& query) {
  return Guard("ConvertToFakeNegativeOnlyQuery", nullptr, [&]() -> String* {
    return new StringImpl(ToFakeNegativeOnlyText(AsStdString(query)));
  });
}

String* CreateFindAllQuery() {
  return Guard("CreateFindAllQuery", nullptr,
               [&]() -> String* { return new StringImpl(FindAllText()); });
}

String* CreateFindNothingQuery() {
  return Guard("CreateFindNothingQuery", nullptr,
               [&]() -> String* { return new StringImpl(FindNothingText()); });
}

// An empty list or an empty field gives a string object with no text, not a null pointer.
String* CreateQueryForTermsWithFieldSpecifier(const DestroyableList<String*>& terms,
                                              const String& field, WildcardPosition position) {
  return Guard("CreateQueryForTermsWithFieldSpecifier", nullptr,
               [&]() -> String* { return new StringImpl(FieldQueryText(terms, field, position)); });
}

String* CreateQueryForTermWithFieldSpecifier(const String& term, const String& field,
                                             WildcardPosition position) {
  return Guard("CreateQueryForTermWithFieldSpecifier", nullptr, [&]() -> String* {
    // The single term goes through the same path as a list. Its count is 1, so no brackets are
    // written: foo in the field title with Both gives title:*foo*.
    StringList terms;
    // The list destroys its elements, so it gets a copy and the caller keeps term. Until Add has
    // returned the copy stays with the DestroyingPtr, which frees it if Add throws.
    DestroyingPtr<String> clone(new StringImpl(AsStdString(term)));
    terms.Add(clone.get());
    static_cast<void>(clone.release());  // the list owns it now
    return new StringImpl(FieldQueryText(terms, field, position));
  });
}

DestroyableList<Phrase*>* ExtractPositivePhrasesForContent(const String& query) {
  return Guard("ExtractPositivePhrasesForContent", nullptr, [&]() -> DestroyableList<Phrase*>* {
    const std::unique_ptr<SearchQueryBase> tree = Parse(query);
    // A query without a tree gives an empty list, so a caller can walk the result as usual.
    if (!tree) return new PhraseList;
    // The extractor gets a plain pointer while the tree stays owned here, so the tree must live
    // until Extract has returned.
    SearchTermExtractor extractor(tree.get(), 1);
    // Set before Extract, the call that gathers the phrases, so that other fields are left out of
    // the result.
    extractor.SetAllowedFields({"", "text", "body"});
    return extractor.Extract();
  });
}

// Splits the query into terms, quotes those that need it and joins them with single blanks, so the
// spacing as typed is not kept. A query without terms gives the empty text.
String* QuotePunctuationTerms(const String& query) {
  return Guard("QuotePunctuationTerms", nullptr, [&]() -> String* {
    std::string result;
    // This flag decides on the blank, not the length of the result, so a first term that came out
    // empty would still be set apart from the next.
    bool first = true;
    for (const std::string& term : ExtractQueryTerms(AsStdString(query))) {
      if (!first) result += ' ';
      result += QuoteTermIfNeeded(term);
      first = false;
    }
    return new StringImpl(std::move(result));
  });
}

}  // extern "C"
