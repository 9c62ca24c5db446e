/*
 * Builds the full-text queries that match every indexed note or none, each from a column filter
 * and one token.
 */
#include "notes/content_patterns.h"

namespace KestrinCore {

std::string FindAllQueryText() {
  return std::string(SearchIndex::AlwaysTrueColumn) + ":" + SearchIndex::AlwaysTrueToken;
}

std::string FindNothingQueryText() {
  return std::string(SearchIndex::AlwaysTrueColumn) + ":" + SearchIndex::NeverTrueToken;
}

}  // namespace KestrinCore
