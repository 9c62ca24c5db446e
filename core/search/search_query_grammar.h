// The entry points of the parser that the build generates from search_query_grammar.y, and
// what its actions share with the driver.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "search/search_query_tree.h"

namespace KestrinCore {

// The generator numbers the terminals in the order the grammar declares them; the generated
// code checks these numbers against its own.
enum class GrammarTerminal : int {
  End = 0,
  Or = 1,
  And = 2,
  Not = 3,
  Near = 4,
  Text = 5,
  Colon = 6
};

struct SearchGrammarContext {
  // The texts of the tokens fed so far. The parser's stack points into them; a deque keeps
  // their addresses while it grows.
  std::deque<std::string> texts;
  // Set when the start rule is reduced at the end of the input.
  std::unique_ptr<SearchQueryBase> result;
};

}  // namespace KestrinCore

void* SearchQueryGrammarAlloc(void* (*allocate)(size_t));
// Destroys every value still on the stack, then the parser.
void SearchQueryGrammarFree(void* parser, void (*release)(void*));
void SearchQueryGrammar(void* parser, int terminal, const std::string* text,
                        KestrinCore::SearchGrammarContext* context);
