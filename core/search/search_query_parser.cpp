/*
 * Feeds the tokenizer's tokens one by one to the generated grammar parser, whose actions leave the
 * finished tree in a context shared with this driver. One run of Query owns both the parser and
 * the context. The tokenizer's End stops the loop and is then passed on as the terminal that
 * completes the parse. Until the start rule is reduced the context's result stays null, and that
 * null is what the caller gets.
 */
#include "search/search_query_parser.h"

#include <cstdlib>

#include <Poco/Exception.h>

#include "base/exceptions.h"
#include "search/search_query_grammar.h"

namespace KestrinCore {
namespace {

GrammarTerminal TerminalOf(TokenType type) {
  switch (type) {
    case TokenType::Text:
      return GrammarTerminal::Text;
    case TokenType::Colon:
      return GrammarTerminal::Colon;
    case TokenType::And:
      return GrammarTerminal::And;
    case TokenType::Or:
      return GrammarTerminal::Or;
    case TokenType::Not:
      return GrammarTerminal::Not;
    case TokenType::Near:
      return GrammarTerminal::Near;
    // Query's loop stops before End gets here, so End ends in the exception like a value outside
    // the enum.
    case TokenType::End:
      break;
  }
  throw Poco::InvalidArgumentException("token type", std::to_string(static_cast<int>(type)));
}

// The words of a token: a quoted phrase holds several.
size_t WordCount(const std::string& text) {
  size_t count = 0;
  bool inWord = false;
  for (const char c : text) {
    const bool blank = c == ' ';
    // Counts at the first character after a blank, so "foo  bar" gives 2 however many blanks lie
    // between.
    if (!blank && !inWord) ++count;
    inWord = !blank;
  }
  return count;
}

struct GrammarDeleter {
  void operator()(void* parser) const { SearchQueryGrammarFree(parser, std::free); }
};

}  // namespace

std::unique_ptr<SearchQueryBase> SearchQueryParser::Query() {
  // The stack points into the context's texts, so the parser goes first.
  SearchGrammarContext context;
  std::unique_ptr<void, GrammarDeleter> parser(SearchQueryGrammarAlloc(std::malloc));
  if (!parser) return nullptr;
  size_t words = 0;
  for (Token token = tokenizer_.NextToken(); token.Type != TokenType::End;
       token = tokenizer_.NextToken()) {
    if (token.Type == TokenType::Text) {
      words += WordCount(token.Text);
      if (words > kMaxSearchWords) {
        throw InvalidArgumentException("a search holds at most " + std::to_string(kMaxSearchWords) +
                                       " words");
      }
    }
    const GrammarTerminal terminal = TerminalOf(token.Type);
    // The text must be in the deque before the call, since the parser is handed its address there.
    context.texts.push_back(std::move(token.Text));
    SearchQueryGrammar(parser.get(), static_cast<int>(terminal), &context.texts.back(), &context);
  }
  SearchQueryGrammar(parser.get(), static_cast<int>(GrammarTerminal::End), nullptr, &context);
  return std::move(context.result);
}

std::unique_ptr<SearchQueryBase> ParseSearchQuery(const std::string& query) {
  return SearchQueryParser(query).Query();
}

}  // namespace KestrinCore
