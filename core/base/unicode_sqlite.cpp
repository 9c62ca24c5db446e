#include "base/unicode_sqlite.h"

#include <sqlite3ext.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "api/export.h"
#include "base/unicode.h"

// The registration itself runs before any routine table is known, so it calls the linked
// library directly.
#undef sqlite3_auto_extension

namespace {

// The routine table SQLite hands to the entry point; every call in the callbacks goes through
// it (the sqlite3_* names below are macros of sqlite3ext.h that expand to sqlite3_api->...),
// so the extension works against whichever SQLite build opened the connection. Stored
// atomically because connections may be opened on several threads at once.
class RoutineTable {
 public:
  void Set(const sqlite3_api_routines* api) { api_.store(api, std::memory_order_release); }
  const sqlite3_api_routines* operator->() const { return api_.load(std::memory_order_acquire); }

 private:
  std::atomic<const sqlite3_api_routines*> api_{nullptr};
};

RoutineTable sqlite3_api;

constexpr int kNunicodeUnicodeVersion = 1200;
constexpr char kCustomBuild[] = "custom";

std::string_view TextOf(sqlite3_value* value) {
  const unsigned char* text = sqlite3_value_text(value);
  const int size = sqlite3_value_bytes(value);
  if (text == nullptr) return std::string_view();
  return std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

std::vector<char32_t> Folded(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();)
    out.push_back(KestrinCore::SimpleFold(KestrinCore::NextCodePoint(s, i)));
  return out;
}

// '%' matches any run of code points, '_' exactly one. Greedy with one back-track point, so
// patterns with many '%' cannot blow the stack.
bool LikeMatch(const std::vector<char32_t>& pattern, const std::vector<char32_t>& text) {
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t p = 0;
  size_t t = 0;
  size_t star = kNone;
  size_t resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == U'%') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && (pattern[p] == U'_' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (star != kNone) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'%') ++p;
  return p == pattern.size();
}

// Called as like(pattern, text) for "text LIKE pattern".
void Like(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc < 2 || sqlite3_value_type(argv[0]) != SQLITE_TEXT ||
      sqlite3_value_type(argv[1]) != SQLITE_TEXT) {
    sqlite3_result_int(context, 0);
    return;
  }
  try {
    const std::string_view pattern = TextOf(argv[0]);
    const std::string_view text = TextOf(argv[1]);
    sqlite3_result_int(context, LikeMatch(Folded(pattern), Folded(text)) ? 1 : 0);
  } catch (...) {
    sqlite3_result_error_nomem(context);
  }
}

template <std::string (*Map)(std::string_view)>
void MapText(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc < 1 || sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
    sqlite3_result_null(context);
    return;
  }
  try {
    const std::string mapped = Map(TextOf(argv[0]));
    sqlite3_result_text(context, mapped.data(), static_cast<int>(mapped.size()), SQLITE_TRANSIENT);
  } catch (...) {
    sqlite3_result_error_nomem(context);
  }
}

template <KestrinCore::Ordering (*Compare)(std::string_view, std::string_view)>
int Collate(void*, int leftSize, const void* left, int rightSize, const void* right) {
  const std::string_view a(static_cast<const char*>(left), static_cast<size_t>(leftSize));
  const std::string_view b(static_cast<const char*>(right), static_cast<size_t>(rightSize));
  try {
    return static_cast<int>(Compare(a, b));
  } catch (...) {
    // Only when ICU cannot work at all; bytes still give a consistent order.
    return a.compare(b) < 0 ? -1 : (a.compare(b) > 0 ? 1 : 0);
  }
}

using ScalarFunction = void (*)(sqlite3_context*, int, sqlite3_value**);
using CollationFunction = int (*)(void*, int, const void*, int, const void*);

// The functions are pure, so SQLite may use them in indexes and constant folding as it does
// with its own "upper" and "lower".
constexpr int kFunctionFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;

int RegisterFunction(sqlite3* db, const char* name, int argc, ScalarFunction function) {
  return sqlite3_create_function_v2(db, name, argc, kFunctionFlags, nullptr, function, nullptr,
                                    nullptr, nullptr);
}

int RegisterCollation(sqlite3* db, const char* name, CollationFunction function) {
  return sqlite3_create_collation_v2(db, name, SQLITE_UTF8, nullptr, function, nullptr);
}

// The notebook's word tokenizer: unicode61 with the table's own arguments, except that each CJK
// letter is a token of its own. Those scripts put no spaces between words, so unicode61 alone
// keeps a whole run as one word and a search for one character of it finds nothing. A query is
// split the same way, so a CJK word becomes a phrase of its characters and still finds only
// them side by side. Text without CJK letters gives exactly unicode61's tokens.
//
// A long document's tokens are remembered: an update of an external-content row tokenizes the
// old text to remove its terms, and that text is almost always the one inserted last. Replaying
// its tokens instead of splitting the text again halves what a save of a long note costs the
// index. Only whole, successful document splits are remembered, keyed by the exact bytes.
struct RememberedToken {
  uint32_t at;  // into RememberedSplit::bytes
  uint32_t size;
  int flags;
  int start;
  int end;
};

struct RememberedSplit {
  std::string text;
  std::string bytes;
  std::vector<RememberedToken> tokens;
};

// Below this a split costs less than remembering it; a note's text and its attachments' may
// both be long, so two are kept.
constexpr size_t kRememberedMinimumBytes = 16 * 1024;
constexpr size_t kRememberedSplits = 2;

struct WordTokenizer {
  fts5_tokenizer inner{};
  Fts5Tokenizer* innerInstance = nullptr;
  // The most recent first.
  std::vector<RememberedSplit> remembered;
};

int CreateWordTokenizer(void* context, const char** arguments, int argumentCount,
                        Fts5Tokenizer** out) {
  auto* api = static_cast<fts5_api*>(context);
  void* innerContext = nullptr;
  auto* tokenizer = new (std::nothrow) WordTokenizer;
  if (tokenizer == nullptr) return SQLITE_NOMEM;
  try {
    tokenizer->remembered.reserve(kRememberedSplits);
  } catch (const std::bad_alloc&) {
    delete tokenizer;
    return SQLITE_NOMEM;
  }
  int rc = api->xFindTokenizer(api, "unicode61", &innerContext, &tokenizer->inner);
  if (rc == SQLITE_OK) {
    rc =
        tokenizer->inner.xCreate(innerContext, arguments, argumentCount, &tokenizer->innerInstance);
  }
  if (rc != SQLITE_OK) {
    delete tokenizer;
    return rc;
  }
  *out = reinterpret_cast<Fts5Tokenizer*>(tokenizer);
  return SQLITE_OK;
}

void DeleteWordTokenizer(Fts5Tokenizer* instance) {
  auto* tokenizer = reinterpret_cast<WordTokenizer*>(instance);
  if (tokenizer == nullptr) return;
  tokenizer->inner.xDelete(tokenizer->innerInstance);
  delete tokenizer;
}

using TokenCallback = int (*)(void*, int, const char*, int, int, int);

// Hands unicode61's tokens of a stretch on with their offsets in the whole text.
struct ShiftedTokens {
  void* context;
  TokenCallback emit;
  int shift;
};

int EmitShifted(void* context, int flags, const char* token, int size, int start, int end) {
  const auto* shifted = static_cast<const ShiftedTokens*>(context);
  return shifted->emit(shifted->context, flags, token, size, start + shifted->shift,
                       end + shifted->shift);
}

// The first position from at that does not start eight ASCII bytes: a note's text is mostly
// ASCII, which never starts a CJK letter, so it is passed over a word at a time.
size_t SkipAsciiWords(std::string_view text, size_t at) {
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  uint64_t word = 0;
  while (text.size() - at >= sizeof word) {
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & kHighBits) != 0) break;
    at += sizeof word;
  }
  return at;
}

int SplitWords(WordTokenizer* tokenizer, void* context, int flags, const char* text, int size,
               TokenCallback emit) {
  const std::string_view all(text, size > 0 ? static_cast<size_t>(size) : 0);
  auto others = [&](size_t from, size_t to) {
    if (from == to) return SQLITE_OK;
    ShiftedTokens shifted{context, emit, static_cast<int>(from)};
    return tokenizer->inner.xTokenize(tokenizer->innerInstance, &shifted, flags, text + from,
                                      static_cast<int>(to - from), EmitShifted);
  };
  size_t stretch = 0;
  // Every CJK letter is U+1100 or above, so its UTF-8 form starts with a byte of 0xE1 or more;
  // any other byte (ASCII, a continuation, a shorter form's lead) is passed over on its own.
  constexpr unsigned char kLowestCjkLead = 0xE1;
  for (size_t i = SkipAsciiWords(all, 0); i < all.size(); i = SkipAsciiWords(all, i)) {
    const size_t start = i;
    if (static_cast<unsigned char>(all[i]) < kLowestCjkLead) {
      ++i;
      continue;
    }
    if (!KestrinCore::IsCjkLetterCodePoint(KestrinCore::NextCodePoint(all, i))) continue;
    int rc = others(stretch, start);
    if (rc == SQLITE_OK) {
      rc = emit(context, 0, text + start, static_cast<int>(i - start), static_cast<int>(start),
                static_cast<int>(i));
    }
    if (rc != SQLITE_OK) return rc;
    stretch = i;
  }
  return others(stretch, all.size());
}

// Hands each token on and keeps a copy of it while memory allows; no exception leaves it, as it
// runs under SQLite's own frames.
struct RecordedTokens {
  void* context;
  TokenCallback emit;
  RememberedSplit split;
  bool whole = true;
};

int EmitRecorded(void* context, int flags, const char* token, int size, int start, int end) {
  auto* recorded = static_cast<RecordedTokens*>(context);
  RememberedSplit& split = recorded->split;
  if (recorded->whole) {
    try {
      split.tokens.push_back({static_cast<uint32_t>(split.bytes.size()),
                              static_cast<uint32_t>(size), flags, start, end});
      split.bytes.append(token, static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
      // Remembering is only a saving: the split goes on without it.
      recorded->whole = false;
      split = RememberedSplit();
    }
  }
  return recorded->emit(recorded->context, flags, token, size, start, end);
}

int TokenizeWords(Fts5Tokenizer* instance, void* context, int flags, const char* text, int size,
                  TokenCallback emit) {
  auto* tokenizer = reinterpret_cast<WordTokenizer*>(instance);
  const std::string_view all(text, size > 0 ? static_cast<size_t>(size) : 0);
  if (flags != FTS5_TOKENIZE_DOCUMENT || all.size() < kRememberedMinimumBytes)
    return SplitWords(tokenizer, context, flags, text, size, emit);
  std::vector<RememberedSplit>& remembered = tokenizer->remembered;
  for (const RememberedSplit& split : remembered) {
    if (split.text != all) continue;
    for (const RememberedToken& token : split.tokens) {
      const int rc = emit(context, token.flags, split.bytes.data() + token.at,
                          static_cast<int>(token.size), token.start, token.end);
      if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }
  RecordedTokens recorded{context, emit, {}};
  try {
    recorded.split.text.assign(all);
  } catch (const std::bad_alloc&) {
    return SplitWords(tokenizer, context, flags, text, size, emit);
  }
  const int rc = SplitWords(tokenizer, &recorded, flags, text, size, EmitRecorded);
  if (rc != SQLITE_OK || !recorded.whole) return rc;
  if (remembered.size() >= kRememberedSplits) remembered.pop_back();
  // Moves only: the vector holds kRememberedSplits at most and was reserved below.
  remembered.insert(remembered.begin(), std::move(recorded.split));
  return SQLITE_OK;
}

int RegisterWordTokenizer(sqlite3* db) {
  fts5_api* api = nullptr;
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  sqlite3_bind_pointer(statement, 1, &api, "fts5_api_ptr", nullptr);
  sqlite3_step(statement);
  rc = sqlite3_finalize(statement);
  if (rc != SQLITE_OK) return rc;
  if (api == nullptr) return SQLITE_ERROR;
  fts5_tokenizer methods{CreateWordTokenizer, DeleteWordTokenizer, TokenizeWords};
  return api->xCreateTokenizer(api, KestrinCore::kWordTokenizerName, api, &methods, nullptr);
}

}  // namespace

namespace KestrinCore {

int InitUnicodeExtension(sqlite3* db, const sqlite3_api_routines* api) {
  // Without a routine table the callbacks could not reach SQLite at all.
  if (api == nullptr) return SQLITE_MISUSE;
  sqlite3_api.Set(api);
  int rc = RegisterFunction(db, "like", 2, Like);
  if (rc == SQLITE_OK) rc = RegisterCollation(db, "KX_CS", Collate<CompareStrings>);
  if (rc == SQLITE_OK) rc = RegisterCollation(db, "NU1000", Collate<CompareStrings>);
  if (rc == SQLITE_OK) rc = RegisterCollation(db, "KX_CI", Collate<CompareTexts>);
  if (rc == SQLITE_OK) rc = RegisterCollation(db, "NU1000_NOCASE", Collate<CompareTexts>);
  if (rc == SQLITE_OK) rc = RegisterFunction(db, "upper", 1, MapText<ToUpperCase>);
  if (rc == SQLITE_OK) rc = RegisterFunction(db, "lower", 1, MapText<ToLowerCase>);
  if (rc == SQLITE_OK) rc = RegisterFunction(db, "unaccent", 1, MapText<Unaccent>);
  if (rc == SQLITE_OK) rc = RegisterWordTokenizer(db);
  return rc;
}

}  // namespace KestrinCore

namespace KestrinCore {

void RegisterUnicodeExtension(int verbose) {
  if (verbose != 0) {
    std::fprintf(stderr, "nunicode version: %s\n", kCustomBuild);
    std::fprintf(stderr, "nunicode unicode: %04d\n", kNunicodeUnicodeVersion);
    std::fprintf(stderr, "nunicode sqlite3 extension: %s\n", kCustomBuild);
  }
  sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(sqlite3_nunicode_init));
}

}  // namespace KestrinCore
