/*
 * Fills the two widgets that show spelling dictionaries and reads a dictionary back from an entry.
 * Both fill functions store a SpellingDictionaryImplLocal copy in the item data, and
 * DictionaryOfEntry turns that data into a new object the caller owns. Filling appends, so a list
 * that is shown again has to be emptied first.
 */
#include "settings/dictionary_lists.h"

#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "base/file_locations.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

constexpr int kFileColumn = 1;

QString FirstDictionaryFileName(const QString& code) {
  // The whole name must match, so for "en-US" the file en-US-10-1.bdic counts and
  // en-US-10-1.bdic.disabled does not. Sorting by name settles which one is taken when several
  // match.
  const QStringList files =
      QDir(GetDictionariesFolder())
          .entryList({code + QStringLiteral("*.") + QString::fromUtf16(kDictionaryFileExtension)},
                     QDir::Files, QDir::Name);
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

void FillDictionaryListView(QTreeWidget* list) {
  SpellingDictionaryEnumeratorPtr enumerator =
      GetOptions()->GetSpellingDictionaries().GetEnumerator();
  while (enumerator->MoveNext()) {
    const SpellingDictionary& dictionary = *enumerator->GetCurrent();
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, dictionary.GetName());
    const QString file = FirstDictionaryFileName(dictionary.GetCode());
    if (!file.isEmpty()) item->setText(kFileColumn, file);
    item->setData(0, Qt::UserRole, QVariant::fromValue(SpellingDictionaryImplLocal(dictionary)));
  }
  list->setEnabled(list->topLevelItemCount() > 0);
}

void FillSpellingLanguageList(QComboBox* list, const QString& firstText) {
  std::vector<SpellingDictionaryImplLocal> languages;
  for (const SpellingLanguage& language : SpellingLanguages())
    languages.emplace_back(QString::fromUtf16(language.code), QString::fromUtf16(language.name));
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Names that compare equal without regard to case keep the order of SpellingLanguages().
  std::stable_sort(languages.begin(), languages.end(), [&](const auto& a, const auto& b) {
    return collator.compare(a.GetName(), b.GetName()) < 0;
  });
  if (!firstText.isEmpty()) list->addItem(firstText);
  for (const SpellingDictionaryImplLocal& language : languages)
    list->addItem(language.GetName(), QVariant::fromValue(language));
}

std::unique_ptr<SpellingDictionary> DictionaryOfEntry(const QVariant& data) {
  // The hint entry has no data, so its invalid QVariant ends here.
  if (!data.canConvert<SpellingDictionaryImplLocal>()) return nullptr;
  return std::make_unique<SpellingDictionaryImplLocal>(data.value<SpellingDictionaryImplLocal>());
}

void FreeListItemsData(QTreeWidget* list) { list->clear(); }

void FreeStringListObjects(QComboBox* list) { list->clear(); }

}  // namespace Kestrin
