// The lists of the dialogs that show spelling dictionaries: the chosen dictionaries with the file
// found for each, and all spelling languages to add one from. Each entry carries its own copy of
// its dictionary as item data, independent of later changes to the chosen set.
#pragma once

#include <QMetaType>
#include <QString>

#include "settings/spelling_dictionaries.h"

class QComboBox;
class QTreeWidget;

namespace Kestrin {

class SpellingDictionaryImplLocal : public SpellingDictionary {
 public:
  SpellingDictionaryImplLocal() = default;
  SpellingDictionaryImplLocal(const QString& code, const QString& name)
      : code_(code), name_(name) {}
  explicit SpellingDictionaryImplLocal(const SpellingDictionary& other)
      : code_(other.GetCode()), name_(other.GetName()) {}
  SpellingDictionaryImplLocal(const SpellingDictionaryImplLocal&) = default;
  SpellingDictionaryImplLocal& operator=(const SpellingDictionaryImplLocal&) = default;
  QString GetCode() const override { return code_; }
  QString GetName() const override { return name_; }

 private:
  QString code_;
  QString name_;
};

// Appends one item per chosen dictionary of the options: its display name, in the second column
// the first ".bdic" file of its code (none when there is no file), and a copy of the dictionary
// as data (Qt::UserRole). The list is enabled only when it holds an item.
void FillDictionaryListView(QTreeWidget* list);
// Appends the first text (unless empty, as an entry without data), then all 42 languages sorted
// by display name without regard to case, each with its dictionary as data.
void FillSpellingLanguageList(QComboBox* list, const QString& firstText);
// The dictionary an entry carries; null for an entry without one.
std::unique_ptr<SpellingDictionary> DictionaryOfEntry(const QVariant& data);
// The entries' copies live in their data: emptying a list frees them.
void FreeListItemsData(QTreeWidget* list);
void FreeStringListObjects(QComboBox* list);

}  // namespace Kestrin

Q_DECLARE_METATYPE(Kestrin::SpellingDictionaryImplLocal)
