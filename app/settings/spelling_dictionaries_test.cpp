/*
 * Checks the set of spelling languages through its public functions: the settings text in both
 * directions, adding and removing, the language table and the default for a locale. A listener
 * that counts its calls shows when a change is announced and when an open update holds it back.
 */
#include "settings/spelling_dictionaries.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

class CountingDictionariesListener : public SpellingDictionariesEventListener {
 public:
  void OnSpellingDictionariesChanged() override { ++count; }
  int count = 0;
};

TEST(SpellingDictionariesTest, ReadsACommaSeparatedTextInOneUpdate) {
  struct Case {
    const char* held;
    const char* text;
    const char* expected;
  };
  // Unknown codes, empty items and a code in the wrong case are dropped, and a language already
  // held keeps its place.
  const Case cases[] = {
      {"", "en-US,de-DE,", "en-US,de-DE,"},        {"en-US,", "de-DE,", "en-US,de-DE,"},
      {"", "en-US, xx-XX,,de-DE", "en-US,de-DE,"}, {"", "EN-US", ""},
      {"", "\"fr-FR\" sh", "fr-FR,sh,"},           {"", "", ""},
      {"de-DE,", "en-US,de-DE", "de-DE,en-US,"},
  };
  for (const Case& c : cases) {
    auto dictionaries = CreateSpellingDictionaries();
    SpellingDictionariesFromText(*dictionaries, c.held);
    // Attached after the held languages are read, so the count covers the second read alone.
    CountingDictionariesListener listener;
    dictionaries->SetEventListener(&listener);
    SpellingDictionariesFromText(*dictionaries, c.text);
    EXPECT_EQ(SpellingDictionariesToText(*dictionaries).toStdString(), c.expected) << c.text;
    // One call even where nothing was added, as for "EN-US" and the empty text.
    EXPECT_EQ(listener.count, 1) << c.text;
  }
}

TEST(SpellingDictionariesTest, AddsOnceRemovesByCodeAndNotifiesOutsideUpdates) {
  auto dictionaries = CreateSpellingDictionaries();
  CountingDictionariesListener listener;
  dictionaries->SetEventListener(&listener);
  auto english = CreateSpellingDictionary("en-US");
  ASSERT_TRUE(english);
  EXPECT_EQ(english->GetName(), "English (United States)");
  dictionaries->Add(*english);
  dictionaries->Add(*english);
  EXPECT_EQ(listener.count, 1);
  // Only the code is compared; the empty name plays no part.
  EXPECT_TRUE(dictionaries->Contains(SpellingDictionaryImpl("en-us", "")));

  dictionaries->BeginUpdate();
  dictionaries->BeginUpdate();
  dictionaries->EndUpdate();
  // The inner EndUpdate brings the depth from 2 to 1 and stays silent.
  EXPECT_EQ(listener.count, 1);
  dictionaries->EndUpdate();
  EXPECT_EQ(listener.count, 2);

  dictionaries->Remove(SpellingDictionaryImpl("fr-FR", "French"));
  // Removing a language that is not held announces nothing.
  EXPECT_EQ(listener.count, 2);
  dictionaries->Remove(SpellingDictionaryImpl("EN-US", ""));
  EXPECT_EQ(listener.count, 3);
  EXPECT_EQ(SpellingDictionariesToText(*dictionaries), "");
  EXPECT_FALSE(CreateSpellingDictionary("xx-XX"));
}

TEST(SpellingDictionariesTest, TheTableHoldsFortyTwoLanguages) {
  EXPECT_EQ(SpellingLanguages().size(), 42u);
  for (const SpellingLanguage& language : SpellingLanguages())
    EXPECT_TRUE(CreateSpellingDictionary(QString::fromUtf16(language.code)));
}

TEST(SpellingDictionariesTest, AFreshInstallSpellsInTheLanguageOfTheLocale) {
  struct Case {
    const char* locale;
    const char* expected;
  };
  // de_AT falls back to the German entry, while ja_JP and C match no language in the table and get
  // en-US.
  const Case cases[] = {
      {"de_DE", "de-DE"}, {"en_GB", "en-GB"}, {"de_AT", "de-DE"},
      {"pt_PT", "pt-PT"}, {"ja_JP", "en-US"}, {"C", "en-US"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultSpellingDictionaries(QLocale(QString::fromLatin1(c.locale))), c.expected)
        << c.locale;
}

}  // namespace
}  // namespace Kestrin
