/*
 * Keeps the chosen spelling languages as an ordered set and converts it to and from the settings
 * text. Reading splits the text into codes, looks them up in the fixed language table and adds the
 * known ones inside one update, so the listener hears once. Writing walks the set through an
 * enumerator and puts a comma after each code. Two ways of matching meet here: the table lookup is
 * exact in case, while the set compares codes without regard to case.
 */
#include "settings/spelling_dictionaries.h"

#include <utility>

#include "base/scoped_update.h"

namespace Kestrin {
namespace {

constexpr QChar kDictionaryDelimiter(u',');
constexpr QChar kQuote(u'"');

bool EndsItem(QChar c) { return c.unicode() <= u' '; }

// The delimited-text rule of the settings: blanks and control characters end an item as the
// delimiter does, double quotes group one (doubled inside), and a delimiter at the very end
// gives an empty last item.
QStringList SplitDelimitedText(const QString& text) {
  QStringList items;
  qsizetype i = 0;
  const qsizetype n = text.size();
  auto skipBlanks = [&] {
    while (i < n && text[i].unicode() >= 1 && EndsItem(text[i])) ++i;
  };
  skipBlanks();
  while (i < n) {
    QString item;
    if (text[i] == kQuote) {
      ++i;
      while (i < n) {
        if (text[i] == kQuote) {
          // A doubled quote stands for one and keeps the item open: "a""b" gives a"b.
          if (i + 1 < n && text[i + 1] == kQuote) {
            item += kQuote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
    } else {
      // Standing on a delimiter takes no characters and gives an empty item, as between the two
      // commas of "xx-XX,,de-DE".
      const qsizetype start = i;
      while (i < n && !EndsItem(text[i]) && text[i] != kDictionaryDelimiter) ++i;
      item = text.mid(start, i - start);
    }
    items.append(item);
    skipBlanks();
    if (i < n && text[i] == kDictionaryDelimiter) {
      // Only a delimiter that is the last character adds this item: "en-US," gives two items, but
      // with a blank after the comma it gives one.
      if (i + 1 == n) items.append(QString());
      ++i;
      skipBlanks();
    }
  }
  return items;
}

class SpellingDictionariesImpl;

// Reads the collection's vector in place, so it must not outlive the collection. It starts before
// the first entry, so MoveNext must have returned true before GetCurrent is called; at the end the
// position stays on the last entry.
class SpellingDictionaryEnumeratorImpl : public SpellingDictionaryEnumerator {
 public:
  explicit SpellingDictionaryEnumeratorImpl(
      const std::vector<std::unique_ptr<SpellingDictionary>>& items)
      : items_(items) {}
  // The object deletes itself and therefore has to come from new, as in GetEnumerator.
  void Destroy() override { delete this; }
  bool MoveNext() override {
    if (position_ + 1 >= static_cast<long long>(items_.size()) || !items_[position_ + 1])
      return false;
    ++position_;
    return true;
  }
  SpellingDictionary* GetCurrent() override { return items_[position_].get(); }

 private:
  const std::vector<std::unique_ptr<SpellingDictionary>>& items_;
  long long position_ = -1;
};

// Owns copies of the dictionaries in the order of adding. Lookups go through Find, and changes end
// in Notify, which is silent while an update is open.
class SpellingDictionariesImpl : public SpellingDictionaries {
 public:
  void SetEventListener(SpellingDictionariesEventListener* listener) override {
    listener_ = listener;
  }
  bool Contains(const SpellingDictionary& dictionary) const override {
    return Find(dictionary.GetCode()) != items_.end();
  }
  void BeginUpdate() override { ++updateDepth_; }
  void EndUpdate() override {
    // An EndUpdate without a BeginUpdate is ignored, so the depth never falls below zero. Two
    // begins and two ends count 1, 2, 1, 0 and notify once.
    if (updateDepth_ > 0 && --updateDepth_ == 0) Notify();
  }
  void Add(const SpellingDictionary& dictionary) override {
    if (Contains(dictionary)) return;
    // The copy lets the caller drop its dictionary at once, as SpellingDictionariesFromText does.
    items_.push_back(std::make_unique<SpellingDictionaryImpl>(dictionary));
    Notify();
  }
  void Remove(const SpellingDictionary& dictionary) override {
    const auto found = Find(dictionary.GetCode());
    if (found == items_.end()) return;
    items_.erase(found);
    Notify();
  }
  SpellingDictionaryEnumeratorPtr GetEnumerator() const override {
    return SpellingDictionaryEnumeratorPtr(new SpellingDictionaryEnumeratorImpl(items_));
  }

 private:
  std::vector<std::unique_ptr<SpellingDictionary>>::const_iterator Find(const QString& code) const {
    for (auto it = items_.begin(); it != items_.end(); ++it)
      if ((*it)->GetCode().compare(code, Qt::CaseInsensitive) == 0) return it;
    return items_.end();
  }
  void Notify() {
    if (updateDepth_ == 0 && listener_ != nullptr) listener_->OnSpellingDictionariesChanged();
  }

  std::vector<std::unique_ptr<SpellingDictionary>> items_;
  SpellingDictionariesEventListener* listener_ = nullptr;
  int updateDepth_ = 0;
};

}  // namespace

// The order matters to DefaultSpellingDictionaries, which takes a language's first entry when the
// region is not listed: pt-BR for Portuguese, en-US for English. The settings store these codes,
// so a changed code would no longer be recognised in saved texts.
const std::vector<SpellingLanguage>& SpellingLanguages() {
  static const std::vector<SpellingLanguage> languages = {
      {u"af-ZA", u"Afrikaans"},
      {u"bg-BG", u"Bulgarian"},
      {u"ca-ES", u"Catalan"},
      {u"cs-CZ", u"Czech"},
      {u"da-DK", u"Danish"},
      {u"de-DE", u"German"},
      {u"el-GR", u"Greek"},
      {u"en-US", u"English (United States)"},
      {u"en-AU", u"English (Australia)"},
      {u"en-CA", u"English (Canada)"},
      {u"en-GB", u"English (United Kingdom)"},
      {u"es-ES", u"Spanish (Spain)"},
      {u"es-MX", u"Spanish (Mexico)"},
      {u"et-EE", u"Estonian"},
      {u"fa-IR", u"Persian"},
      {u"fo-FO", u"Faroese"},
      {u"fr-FR", u"French"},
      {u"he-IL", u"Hebrew"},
      {u"hi-IN", u"Hindi"},
      {u"hr-HR", u"Croatian"},
      {u"hu-HU", u"Hungarian"},
      {u"id-ID", u"Indonesian"},
      {u"it-IT", u"Italian"},
      {u"ko", u"Korean"},
      {u"lt-LT", u"Lithuanian"},
      {u"lv-LV", u"Latvian"},
      {u"nb-NO", u"Norwegian Bokmal"},
      {u"nl-NL", u"Dutch"},
      {u"pl-PL", u"Polish"},
      {u"pt-BR", u"Portuguese (Brazil)"},
      {u"pt-PT", u"Portuguese (Portugal)"},
      {u"ro-RO", u"Romanian"},
      {u"ru-RU", u"Russian"},
      {u"sh", u"Serbian Latin"},
      {u"sk-SK", u"Slovak"},
      {u"sl-SI", u"Slovenian"},
      {u"sr", u"Serbian Cyrillic"},
      {u"sv-SE", u"Swedish"},
      {u"ta-TA", u"Tamil"},
      {u"tr-TR", u"Turkish"},
      {u"uk-UA", u"Ukrainian"},
      {u"vi-VI", u"Vietnamese"},
  };
  return languages;
}

std::unique_ptr<SpellingDictionaries> CreateSpellingDictionaries() {
  return std::make_unique<SpellingDictionariesImpl>();
}

std::unique_ptr<SpellingDictionary> CreateSpellingDictionary(const QString& code) {
  for (const SpellingLanguage& language : SpellingLanguages())
    if (code == QStringView(language.code))
      return std::make_unique<SpellingDictionaryImpl>(QString::fromUtf16(language.code),
                                                      QString::fromUtf16(language.name));
  return nullptr;
}

QString DefaultSpellingDictionaries(const QLocale& locale) {
  const QString name = locale.name().replace(u'_', u'-');
  const QString language = name.section(u'-', 0, 0);
  const char16_t* sameLanguage = nullptr;
  for (const SpellingLanguage& entry : SpellingLanguages()) {
    const QString code = QString::fromUtf16(entry.code);
    if (code == name) return code;
    // Only remembered, since an exact match may still follow: pt-PT passes pt-BR first. For en-NZ
    // none follows, and en-US is the result.
    if (sameLanguage == nullptr && code.section(u'-', 0, 0) == language) sameLanguage = entry.code;
  }
  return QString::fromUtf16(sameLanguage != nullptr ? sameLanguage : kDefaultSpellingDictionaries);
}

// Adds to what is already held and removes nothing: with de-DE held, "en-US,de-DE" leaves de-DE,
// en-US. Unknown codes and empty items get null from CreateSpellingDictionary and are skipped.
void SpellingDictionariesFromText(SpellingDictionaries& dictionaries, const QString& text) {
  const QStringList items = SplitDelimitedText(text);
  ScopedUpdate<SpellingDictionaries> update(&dictionaries);
  for (const QString& item : items)
    if (auto dictionary = CreateSpellingDictionary(item)) dictionaries.Add(*dictionary);
}

QString SpellingDictionariesToText(const SpellingDictionaries& dictionaries) {
  QString text;
  // The comma after the last code reads back as an empty item, which matches no language.
  for (const QString& code : ListSpellingDictionaryNames(dictionaries))
    text += code + kDictionaryDelimiter;
  return text;
}

QStringList ListSpellingDictionaryNames(const SpellingDictionaries& dictionaries) {
  QStringList codes;
  SpellingDictionaryEnumeratorPtr enumerator = dictionaries.GetEnumerator();
  while (enumerator->MoveNext()) codes.append(enumerator->GetCurrent()->GetCode());
  return codes;
}

}  // namespace Kestrin
