// The spelling languages the user has chosen for the note editor. Each language is a culture code
// of the fixed table below ("en-US") with its display name; the chosen set is kept in the order
// of adding and stored in the settings as "en-US,de-DE," (every code followed by a comma).
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "api/collections.h"
#include "api/object_deleter.h"

namespace Kestrin {

class SpellingDictionary {
 public:
  virtual ~SpellingDictionary() = default;
  virtual QString GetCode() const = 0;
  virtual QString GetName() const = 0;
};

class SpellingDictionaryImpl : public SpellingDictionary {
 public:
  SpellingDictionaryImpl(const QString& code, const QString& name) : code_(code), name_(name) {}
  explicit SpellingDictionaryImpl(const SpellingDictionary& other)
      : code_(other.GetCode()), name_(other.GetName()) {}
  QString GetCode() const override { return code_; }
  QString GetName() const override { return name_; }

 private:
  QString code_;
  QString name_;
};

// Told after the set of dictionaries changed.
class SpellingDictionariesEventListener {
 public:
  virtual ~SpellingDictionariesEventListener() = default;
  virtual void OnSpellingDictionariesChanged() = 0;
};

// An enumerator that the caller owns; the dictionaries it gives stay the collection's, and the
// collection must not change while it is used.
using SpellingDictionaryEnumerator = KestrinCore::Enumerator<SpellingDictionary*>;
using SpellingDictionaryEnumeratorPtr =
    std::unique_ptr<SpellingDictionaryEnumerator, KestrinCore::ObjectDeleter>;

// The chosen languages. Add and Remove tell the listener, except inside BeginUpdate/EndUpdate,
// whose outermost EndUpdate tells it once, changed or not. Codes are matched here without regard
// to case; there is no operation that empties the collection.
class SpellingDictionaries {
 public:
  virtual ~SpellingDictionaries() = default;
  // The listener is borrowed; null for none.
  virtual void SetEventListener(SpellingDictionariesEventListener* listener) = 0;
  virtual bool Contains(const SpellingDictionary& dictionary) const = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // Keeps a copy; a code already held is ignored.
  virtual void Add(const SpellingDictionary& dictionary) = 0;
  virtual void Remove(const SpellingDictionary& dictionary) = 0;
  virtual SpellingDictionaryEnumeratorPtr GetEnumerator() const = 0;
};

struct SpellingLanguage {
  const char16_t* code;
  const char16_t* name;
};

// The 42 languages a dictionary can be made for, in their fixed order.
const std::vector<SpellingLanguage>& SpellingLanguages();

inline constexpr char16_t kDefaultSpellingDictionaries[] = u"en-US";
inline constexpr char16_t kDictionaryFileExtension[] = u"bdic";
inline constexpr char16_t kAffixFileExtension[] = u"aff";
inline constexpr char16_t kDisabledDictionarySuffix[] = u"disabled";

// The language of a fresh install: the table's code of the locale ("de_DE" gives "de-DE"), else
// the first code of its language ("de_AT" gives "de-DE"), else kDefaultSpellingDictionaries.
QString DefaultSpellingDictionaries(const QLocale& locale = QLocale::system());

std::unique_ptr<SpellingDictionaries> CreateSpellingDictionaries();
// Null unless the code is in the table (compared exactly, with case).
std::unique_ptr<SpellingDictionary> CreateSpellingDictionary(const QString& code);

// Adds every known language of a comma-separated text, inside one update.
void SpellingDictionariesFromText(SpellingDictionaries& dictionaries, const QString& text);
QString SpellingDictionariesToText(const SpellingDictionaries& dictionaries);
// The codes in enumeration order.
QStringList ListSpellingDictionaryNames(const SpellingDictionaries& dictionaries);

}  // namespace Kestrin
