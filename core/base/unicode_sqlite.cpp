#include "base/unicode_sqlite.h"

#include <sqlite3ext.h>

#include <atomic>
#include <cstdio>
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
