// Saved note filters of the program's earlier versions (".kif" files), read to become new list
// perspectives. The program never writes them.
//
// A file is a sequence of fields without header or padding. Integers are 32 bits, little-endian;
// a string is a 32-bit byte count followed by that many bytes of UTF-8.
//   count (signed; 0 or less: none), that many criterion records,
//   group attribute name ("\n" "NoFilterGroup" for no grouping), group direction (non-zero
//   descending), sort attribute name (empty for no sorting), sort direction.
// A criterion record: attribute name, value kind (3 a date), condition code, value text,
// connective, trailing flag.
//
// Files are outside input: every count and length is checked against the bytes left before
// anything is read into memory, and a file that ends early keeps what was read completely.
#pragma once

#include <QIODevice>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/criteria.h"
#include "api/object_deleter.h"
#include "api/perspective.h"
#include "api/uuid.h"
#include "api/value.h"
#include "interop/core_conversions.h"
#include "sessions/attribute_facade.h"
#include "sessions/value_conversions.h"

namespace Kestrin {

// An attribute as a filter names it: a built-in attribute by id, any other by its name, which
// is looked up by title (the null id).
class LegacyAttribute {
 public:
  LegacyAttribute();
  explicit LegacyAttribute(const QString& name);
  explicit LegacyAttribute(const KestrinCore::Uuid& attributeId);
  LegacyAttribute(const LegacyAttribute& other);
  LegacyAttribute& operator=(const LegacyAttribute& other);

  const QString& GetName() const { return name_; }
  // Never null.
  const KestrinCore::Uuid& GetAttributeId() const { return *attributeId_; }

 private:
  QString name_;
  CoreUuidPtr attributeId_;
};

class FilterCriterion {
 public:
  static constexpr int32_t kDateValueKind = 3;

  FilterCriterion();
  // Reads one record; a record cut short raises InvalidOperationException. A date value is
  // rewritten as a date text of the locale, or emptied when it is no readable date.
  void LoadFromStream(QIODevice& stream, const QLocale& locale = QLocale());

  const LegacyAttribute& GetAttribute() const { return attribute_; }
  int32_t GetCondition() const { return condition_; }
  const QString& GetValue() const { return value_; }
  int32_t GetConnective() const { return connective_; }

 private:
  LegacyAttribute attribute_;
  int32_t valueKind_ = 0;
  int32_t condition_ = 0;
  QString value_;
  int32_t connective_ = 0;
  bool trailingFlag_ = true;
};

class FilterCriteriaList {
 public:
  FilterCriteriaList();

  int GetCount() const { return static_cast<int>(criteria_.size()); }
  // Lent; the index must be below the count.
  const FilterCriterion* GetCriterion(int index) const { return criteria_.at(index).get(); }
  // Whether any criterion has the connective 0.
  bool HasAndConnective() const;
  // False when the data ended before the count of criteria or inside a criterion: a damaged
  // file rather than one of an older kind without the trailing fields.
  bool HasAllCriteria() const { return allCriteria_; }

  // The "\n" "NoFilterGroup" name when the filter groups nothing.
  const LegacyAttribute& GetGroupAttribute() const { return groupAttribute_; }
  bool IsGroupDescending() const { return groupDescending_; }
  // An empty name when the filter sorts nothing.
  const LegacyAttribute& GetSortAttribute() const { return sortAttribute_; }
  bool IsSortDescending() const { return sortDescending_; }

  // Reads a whole filter into this one. Where the data ends early the read stops: the criteria
  // read completely and every field before the end stay, the rest keep their defaults.
  void LoadFromStream(QIODevice& stream, const QLocale& locale = QLocale());
  // False when there is no such file or it cannot be opened or read; true for a file that ends
  // early.
  bool LoadFromFile(const QString& fileName, const QLocale& locale = QLocale());

 private:
  void Load(QIODevice& stream, const QLocale& locale);

  LegacyAttribute groupAttribute_;
  bool groupDescending_ = false;
  LegacyAttribute sortAttribute_;
  bool sortDescending_ = false;
  std::vector<std::unique_ptr<FilterCriterion>> criteria_;
  bool allCriteria_ = false;
};

using CorePerspectivePtr = KestrinCore::DestroyingPtr<KestrinCore::Perspective>;
using CoreCriterionPtr = KestrinCore::DestroyingPtr<KestrinCore::Criterion>;

// The user's data folder of the older program (its roaming application data), and the folder
// of its filter files below it; each ends with "/".
QString GetLegacyDataFolder();
QString GetLegacyFiltersFolder();

// The name that means no grouping.
QString NoFilterGroupName();
// The built-in attribute that an older name stands for, else the name itself to be looked up
// by title. Names compare exactly, whole and case-sensitive.
LegacyAttribute MapLegacyAttributeName(const LegacyAttribute& attribute);
// The older condition codes; a code the table lacks gives Contains.
KestrinCore::Condition MapLegacyCondition(int32_t code);
// The table itself, built on first use.
const std::map<int32_t, KestrinCore::Condition>& FilterCriteriaConditionMap();

// Borrowed from the notebook; null when it has no such attribute.
KestrinCore::Attribute* FindLegacyAttribute(KestrinCore::AttributeRepository& attributes,
                                            const LegacyAttribute& attribute);
// The value of the criterion's text by the attribute's value type: a date of the locale (a
// null date when unreadable), "true" in any case for a check box, a number of the locale (0
// when unreadable; a Level above 0 counts from 0), else the text.
CoreValuePtr CreateValueFromLegacyText(const FilterCriterion& criterion,
                                       const AttributeFacade& attribute,
                                       const QLocale& locale = QLocale());
// Null when the notebook has no such attribute.
CoreCriterionPtr CreateCriterionFromLegacy(KestrinCore::AttributeRepository& attributes,
                                           const FilterCriterion& criterion,
                                           const QLocale& locale = QLocale());
// A new list perspective of the section with the filter's criteria (matching all when any
// connective is 0, else any), grouping and sorting; criteria, grouping and sorting on
// attributes the notebook lacks are left out. The caller names and stores it.
CorePerspectivePtr CreatePerspectiveFromLegacyFilter(KestrinCore::AttributeRepository& attributes,
                                                     const FilterCriteriaList& filter,
                                                     const KestrinCore::Uuid& sectionId,
                                                     const QLocale& locale = QLocale());

}  // namespace Kestrin
