// The search language's LALR(1) grammar; the build turns it into the parser's tables.
//
// Precedence, lowest first: OR, AND (both left-associative), then NOT (prefix). Four
// shift/reduce conflicts are left to the generator, which shifts, and the language relies on
// that: after a term an OR is shifted (so OR between two bare terms binds tightest), and after
// "expr OR", "expr AND" and "term OR" a word is shifted as the start of the next term rather
// than dropping the dangling operator. The build fails when the count of conflicts changes.
//
// Without an error symbol a misplaced token is discarded and parsing goes on in the same
// state; an error on the end of input fails the whole parse. A full stack throws everything
// away and starts over with the next token.

%name SearchQueryGrammar
%token_prefix SEARCH_TOKEN_
%token_type { const std::string* }
%extra_argument { KestrinCore::SearchGrammarContext* context }
%stack_size 100

%include {
#include <string>

#include "search/search_query_grammar.h"
#include "search/search_query_tree.h"

using namespace KestrinCore;
}

%code {
static_assert(SEARCH_TOKEN_OR == static_cast<int>(GrammarTerminal::Or));
static_assert(SEARCH_TOKEN_AND == static_cast<int>(GrammarTerminal::And));
static_assert(SEARCH_TOKEN_NOT == static_cast<int>(GrammarTerminal::Not));
static_assert(SEARCH_TOKEN_NEAR == static_cast<int>(GrammarTerminal::Near));
static_assert(SEARCH_TOKEN_TEXT == static_cast<int>(GrammarTerminal::Text));
static_assert(SEARCH_TOKEN_COLON == static_cast<int>(GrammarTerminal::Colon));
}

%left OR.
%left AND.
%right NOT.
%token NEAR TEXT COLON.

%type query { SearchQueryBase* }
%type expr { SearchQueryBase* }
%type nearset { SearchNearGroup* }
%type term { SearchTerm* }
%type field { std::string* }
%destructor query { delete $$; }
%destructor expr { delete $$; }
%destructor nearset { delete $$; }
%destructor term { delete $$; }
%destructor field { delete $$; }

input ::= query(Q). { context->result.reset(Q); }

query(A) ::= query(B) expr(C). { A = CombineImplicitAndQueries(B, C); }
query(A) ::= expr(B). { A = B; }

expr(A) ::= expr(B) OR. { A = B; }
expr(A) ::= term(B) OR. { A = QueryFromTerm(B); }
expr(A) ::= term(B) OR term(C). { A = CombineOrTerms(B, C); }
expr(A) ::= expr(B) OR expr(C). { A = CombineOrQueries(B, C); }
expr(A) ::= expr(B) AND. { A = B; }
expr(A) ::= expr(B) AND expr(C). { A = CombineAndQueries(B, C); }
expr(A) ::= NOT expr(B). { A = NotQuery(B); }
expr(A) ::= nearset(B). { A = QueryFromNearset(B); }
expr(A) ::= term(B). { A = QueryFromTerm(B); }

nearset(A) ::= nearset(B) NEAR term(C). { A = AddTermToNearset(C, B); }
nearset(A) ::= term(B) NEAR term(C). { A = NearGroupOfTerms(B, C); }

term(A) ::= field(B) TEXT(C). { A = new SearchTerm(*B, *C); delete B; }
term(A) ::= TEXT(B). { A = new SearchTerm(std::string(), *B); }

field(A) ::= TEXT(B) COLON. { A = new std::string(*B); }
