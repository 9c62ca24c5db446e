/*
 * Checks the dictionary lists against real widgets, with options created before and destroyed
 * after each test. One test follows the chosen dictionaries through filling, removal and
 * refilling. The other checks the sorted language list with and without a leading hint.
 */
#include "settings/dictionary_lists.h"

#include <QComboBox>
#include <QTreeWidget>

#include "settings/settings_test_fixture.h"

namespace Kestrin {
namespace {

class DictionaryListsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // Qt widgets need an application object, so it is there before a test makes one.
    EnsureApplication();
    CreateOptions();
  }
  void TearDown() override { DestroyOptions(); }
};

TEST_F(DictionaryListsTest, ShowsEachChosenDictionaryWithItsFile) {
  WriteFile(GetDictionariesFolder() + "/en-US-10-1.bdic", "x");
  // The set holds en-US beside the de-DE named here, but only en-US has a file, so the second row
  // covers the empty file column.
  SpellingDictionariesFromText(GetOptions()->GetSpellingDictionaries(), "de-DE,");
  QTreeWidget list;
  list.setColumnCount(2);
  FillDictionaryListView(&list);
  ASSERT_EQ(list.topLevelItemCount(), 2);
  EXPECT_EQ(list.topLevelItem(0)->text(0), "English (United States)");
  EXPECT_EQ(list.topLevelItem(0)->text(1), "en-US-10-1.bdic");
  EXPECT_EQ(list.topLevelItem(1)->text(0), "German");
  EXPECT_EQ(list.topLevelItem(1)->text(1), "");
  EXPECT_TRUE(list.isEnabled());
  // The entry keeps its copy when the chosen set changes.
  GetOptions()->GetSpellingDictionaries().Remove(*CreateSpellingDictionary("de-DE"));
  EXPECT_EQ(DictionaryOfEntry(list.topLevelItem(1)->data(0, Qt::UserRole))->GetCode(), "de-DE");

  GetOptions()->GetSpellingDictionaries().Remove(*CreateSpellingDictionary("en-US"));
  FreeListItemsData(&list);
  FillDictionaryListView(&list);
  EXPECT_EQ(list.topLevelItemCount(), 0);
  EXPECT_FALSE(list.isEnabled());
}

TEST_F(DictionaryListsTest, ListsAllLanguagesByName) {
  QComboBox plain;
  FillSpellingLanguageList(&plain, "");
  ASSERT_EQ(plain.count(), 42);
  EXPECT_EQ(plain.itemText(0), "Afrikaans");
  EXPECT_EQ(plain.itemText(41), "Vietnamese");
  EXPECT_EQ(DictionaryOfEntry(plain.itemData(0))->GetCode(), "af-ZA");

  QComboBox withHint;
  FillSpellingLanguageList(&withHint, "[Add additional spelling dictionaries]");
  ASSERT_EQ(withHint.count(), 43);
  // The hint takes index 0 and pushes the languages to 1 through 42.
  EXPECT_FALSE(DictionaryOfEntry(withHint.itemData(0)));
}

}  // namespace
}  // namespace Kestrin
