/*
 * Reads filter files of an older program and rebuilds them as list perspectives. Loading fills a
 * FilterCriteriaList and maps attribute names to built-in ids or newer titles, without needing a
 * notebook. CreatePerspectiveFromLegacyFilter then finds the attributes in a repository, converts
 * each value text by the type of the attribute found, and sets criteria, grouping and sorting;
 * what the notebook has no attribute for is left out. Both steps need the same locale, because
 * dates travel between them as text in that locale's form.
 */
#include "sessions/filter_criteria.h"

#include <QBuffer>
#include <QFile>
#include <QStandardPaths>
#include <QTime>
#include <algorithm>
#include <iterator>

#include "api/core_values.h"
#include "api/system_attributes.h"
#include "api/values.h"
#include "base/exceptions.h"
#include "base/file_utils.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "interop/core_times.h"
#include "sessions/date_time_text.h"
#include "sessions/legacy_date_time.h"

namespace Kestrin {
namespace {

using KestrinCore::Condition;

// Marks "no grouping" in place of an attribute name. No table entry matches it, so it passes
// through MapLegacyAttributeName unchanged and can still be recognised when the perspective is
// built.
constexpr char16_t kNoFilterGroupName[] = u"\nNoFilterGroup";
constexpr char16_t kTrueText[] = u"true";
constexpr char kLongTimeFormat[] = "H:mm:ss";

// Tells MapLegacyAttributeName where the id comes from: the system ids, the virtual ids or, for
// None, a lookup by title. An entry with None must therefore have its lookedUp set.
enum class Builtin { None, System, Virtual };

struct NameEntry {
  const char16_t* name;
  Builtin builtin;
  int32_t index;             // for a built-in attribute
  const char16_t* lookedUp;  // for a name looked up by title
};

// In the order they are compared; the first match counts.
constexpr NameEntry kNameEntries[] = {
    {u"ID", Builtin::System, 12, nullptr},
    {u"Documents", Builtin::System, 28, nullptr},
    {u"Created On", Builtin::System, 5, nullptr},
    {u"Created At", Builtin::System, 5, nullptr},
    {u"Modified On", Builtin::System, 29, nullptr},
    {u"Modified At", Builtin::System, 29, nullptr},
    {u"Embedded File Created On", Builtin::None, 0, u"Default Attachment Created"},
    {u"Embedded File Created At", Builtin::None, 0, u"Default Attachment Created"},
    {u"Embedded File Modified On", Builtin::None, 0, u"Default Attachment Updated"},
    {u"Embedded File Modified At", Builtin::None, 0, u"Default Attachment Updated"},
    {u"Embedded File Name", Builtin::None, 0, u"Default Attachment File Name"},
    {u"Embedded File Size", Builtin::None, 0, u"Default Attachment Size"},
    {u"Embedded File Size (bytes)", Builtin::None, 0, u"Default Attachment Size"},
    {u"Finished", Builtin::System, 4, nullptr},
    {u"Finished At", Builtin::System, 4, nullptr},
    {u"Started On", Builtin::System, 24, nullptr},
    {u"Text Size", Builtin::Virtual, 11, nullptr},
    {u"Text Size (bytes)", Builtin::Virtual, 11, nullptr},
    {u"State Index", Builtin::System, 11, nullptr},
    {u"\nvaStateImage", Builtin::System, 11, nullptr},
    {u"Web Document Link", Builtin::System, 30, nullptr},
    {u"Percent Completed", Builtin::System, 17, nullptr},
    {u"Parent", Builtin::Virtual, 10, nullptr},
};

// Older codes 10 and 11 are "more than" and "less than": the swap against the library's order
// is the older program's own.
constexpr std::pair<int32_t, Condition> kConditions[] = {
    {0, Condition::Contains},     {1, Condition::DoesNotContain},
    {2, Condition::Is},           {3, Condition::IsNot},
    {4, Condition::IsEmpty},      {5, Condition::IsNotEmpty},
    {6, Condition::Is},           {7, Condition::IsNot},
    {8, Condition::Equals},       {9, Condition::Differs},
    {10, Condition::MoreThan},    {11, Condition::LessThan},
    {12, Condition::Yesterday},   {13, Condition::Today},
    {14, Condition::Tomorrow},    {15, Condition::Last7Days},
    {16, Condition::Next7Days},   {17, Condition::LastWeek},
    {18, Condition::ThisWeek},    {19, Condition::NextWeek},
    {20, Condition::LastMonth},   {21, Condition::ThisMonth},
    {22, Condition::NextMonth},   {23, Condition::Before},
    {24, Condition::After},       {25, Condition::On},
    {26, Condition::BeforeToday}, {27, Condition::AfterToday},
};

// The bits are kept and the sign comes back: 0xFFFFFFFF becomes -1, which as a record count makes
// the loop in Load run not at all.
int32_t ReadInt32(QIODevice& stream) { return static_cast<int32_t>(ReadUInt32(stream)); }

// A flag takes four bytes in the file, not one; any value but 0 is true.
bool ReadFlag(QIODevice& stream) { return ReadUInt32(stream) != 0; }

// The length is checked against the bytes left before anything is read.
QString ReadString(QIODevice& stream) {
  return QString::fromUtf8(ReadLengthPrefixedString(stream, false));
}

// The date as the older program showed it: the short date, and the time with seconds unless it
// is midnight. DateTimeText reads this form back.
QString FormatLegacyDateText(const DateTime& value, const QLocale& locale) {
  QString text = locale.toString(value.Date(), QLocale::ShortFormat);
  const QTime time = value.TimeOfDay();
  // Seconds are kept here, unlike in DateTimeText::ToText, so that 14:07:30 survives the way
  // through text.
  if (time != QTime(0, 0)) text += u' ' + time.toString(QString::fromLatin1(kLongTimeFormat));
  return text;
}

CorePerspectivePtr NewListPerspective(const KestrinCore::Uuid& sectionId) {
  CorePerspectivePtr perspective(
      CreateSectionPerspective(KestrinCore::PerspectiveType::List, sectionId));
  if (!perspective) throw std::bad_alloc();
  return perspective;
}

// The attribute's sort order; null when the notebook lacks the attribute.
KestrinCore::DestroyingPtr<KestrinCore::OrderSpec> OrderSpecFor(
    KestrinCore::AttributeRepository& attributes, const LegacyAttribute& legacy, bool descending) {
  const KestrinCore::Attribute* attribute = FindLegacyAttribute(attributes, legacy);
  if (!attribute) return nullptr;
  return KestrinCore::DestroyingPtr<KestrinCore::OrderSpec>(
      CreateOrderSpec(attribute->GetId(), attribute->GetValueType(), descending ? 1 : 0));
}

}  // namespace

// An attribute is known either by name, with the null id, or by id, with an empty name;
// FindLegacyAttribute relies on this to choose its lookup. With neither, it stands for no
// attribute.
LegacyAttribute::LegacyAttribute() : attributeId_(CloneUuid(*GetNullUuid())) {}

LegacyAttribute::LegacyAttribute(const QString& name)
    : name_(name), attributeId_(CloneUuid(*GetNullUuid())) {}

LegacyAttribute::LegacyAttribute(const KestrinCore::Uuid& attributeId)
    : attributeId_(CloneUuid(attributeId)) {}

// Each object owns its id, so a copy clones it instead of sharing the pointer.
LegacyAttribute::LegacyAttribute(const LegacyAttribute& other)
    : name_(other.name_), attributeId_(CloneUuid(*other.attributeId_)) {}

LegacyAttribute& LegacyAttribute::operator=(const LegacyAttribute& other) {
  if (this != &other) {
    name_ = other.name_;
    attributeId_.reset(CloneUuid(*other.attributeId_));
  }
  return *this;
}

FilterCriterion::FilterCriterion() = default;

// The order of the reads is the file's layout; a field skipped or moved would shift everything
// after it. When a read throws, the criterion is left half filled and Load discards it.
void FilterCriterion::LoadFromStream(QIODevice& stream, const QLocale& locale) {
  attribute_ = MapLegacyAttributeName(LegacyAttribute(ReadString(stream)));
  valueKind_ = ReadInt32(stream);
  condition_ = ReadInt32(stream);
  value_ = ReadString(stream);
  if (valueKind_ == kDateValueKind) {
    const DateTime date = ParseLegacyDateTime(value_, false, true, locale);
    // An unreadable date stays empty, which makes a null date value rather than a year-0 one.
    value_ = date.IsEmpty() ? QString() : FormatLegacyDateText(date, locale);
  }
  connective_ = ReadInt32(stream);
  // Has to be read even if nobody asks for it, since the next record starts right behind it.
  trailingFlag_ = ReadFlag(stream);
}

// Starting from the marker means that a file ending before its group part gives no grouping.
FilterCriteriaList::FilterCriteriaList() : groupAttribute_(NoFilterGroupName()) {}

// The perspective has one matching mode for all its criteria, so a single connective of 0 decides
// it: 1, 0, 1 gives true, while 1, 1 and an empty list give false.
bool FilterCriteriaList::HasAndConnective() const {
  return std::any_of(criteria_.begin(), criteria_.end(),
                     [](const auto& criterion) { return criterion->GetConnective() == 0; });
}

void FilterCriteriaList::LoadFromStream(QIODevice& stream, const QLocale& locale) {
  if (!stream.isSequential()) {
    Load(stream, locale);
    return;
  }
  // Lengths can only be checked against a known end: a pipe is read into memory first, which
  // grows with the bytes that actually arrive.
  QByteArray bytes = stream.readAll();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  Load(buffer, locale);
}

void FilterCriteriaList::Load(QIODevice& stream, const QLocale& locale) {
  // Tells whether all the announced criteria were read. A count of 5 followed by three whole
  // records leaves three criteria and false; a file cut short only in its group or sort part still
  // leaves true.
  allCriteria_ = false;
  try {
    // A count larger than the records ends at the first record cut short; nothing is reserved
    // from it.
    const int32_t count = ReadInt32(stream);
    for (int32_t i = 0; i < count; ++i) {
      auto criterion = std::make_unique<FilterCriterion>();
      criterion->LoadFromStream(stream, locale);
      // Added only once it is read completely, so a record cut short never enters the list.
      criteria_.push_back(std::move(criterion));
    }
    allCriteria_ = true;
    groupAttribute_ = MapLegacyAttributeName(LegacyAttribute(ReadString(stream)));
    groupDescending_ = ReadFlag(stream);
    sortAttribute_ = MapLegacyAttributeName(LegacyAttribute(ReadString(stream)));
    sortDescending_ = ReadFlag(stream);
  } catch (const InvalidOperationException&) {
    // The file ends early: what was read completely stays.
  }
}

// False for a file that is missing, cannot be opened or fails with another error. A file that
// merely ends early gives true, because Load handles that itself; criteria read before a failure
// stay in the list.
bool FilterCriteriaList::LoadFromFile(const QString& fileName, const QLocale& locale) {
  QFile file(fileName);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return false;
  try {
    LoadFromStream(file, locale);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

QString GetLegacyDataFolder() {
  // Trailing slashes are removed first, so that the joined path has exactly one there.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  while (folder.endsWith(u'/')) folder.chop(1);
  return folder + QStringLiteral("/Ostrane/Kestrin/4/");
}

QString GetLegacyFiltersFolder() { return GetLegacyDataFolder() + QStringLiteral("Filters/"); }

QString NoFilterGroupName() { return QString::fromUtf16(kNoFilterGroupName); }

// Names must match exactly, including case. "Modified At" becomes the system id with index 29,
// "Embedded File Size" becomes the title "Default Attachment Size", and a name not in the table is
// kept as a title to look up.
LegacyAttribute MapLegacyAttributeName(const LegacyAttribute& attribute) {
  const QString& name = attribute.GetName();
  for (const NameEntry& entry : kNameEntries) {
    if (name != QStringView(entry.name)) continue;
    switch (entry.builtin) {
      case Builtin::System:
        return LegacyAttribute(GetSystemAttributeId(entry.index));
      case Builtin::Virtual:
        return LegacyAttribute(GetVirtualAttributeId(entry.index));
      case Builtin::None:
        return LegacyAttribute(QString::fromUtf16(entry.lookedUp));
    }
  }
  return LegacyAttribute(name);
}

const std::map<int32_t, Condition>& FilterCriteriaConditionMap() {
  // Built from the table on first use and kept, so the returned reference stays valid.
  static const std::map<int32_t, Condition> map(std::begin(kConditions), std::end(kConditions));
  return map;
}

// A code outside the table, such as 99, falls back to Contains rather than failing the whole
// filter.
Condition MapLegacyCondition(int32_t code) {
  const std::map<int32_t, Condition>& map = FilterCriteriaConditionMap();
  const auto found = map.find(code);
  return found == map.end() ? Condition::Contains : found->second;
}

KestrinCore::Attribute* FindLegacyAttribute(KestrinCore::AttributeRepository& attributes,
                                            const LegacyAttribute& attribute) {
  // The id goes first: a built-in attribute has no name here, and its id does not depend on what
  // the notebook calls it.
  if (!attribute.GetAttributeId().IsNull()) return attributes.Find(attribute.GetAttributeId());
  return attributes.FindByTitle(*ToCoreString(attribute.GetName()));
}

// The type of the attribute found in the notebook chooses the conversion, not the value kind
// stored in the file. Text that does not fit gives a null date, false or 0, so the criterion is
// kept.
CoreValuePtr CreateValueFromLegacyText(const FilterCriterion& criterion,
                                       const AttributeFacade& attribute, const QLocale& locale) {
  const QString& text = criterion.GetValue();
  KestrinCore::Value* value = nullptr;
  if (attribute.IsDateTimeValued()) {
    DateTime date;
    value = DateTimeText(locale).FromText(text, date)
                ? CreateDateTimeValue(LocalDateTimeToUnixTime(date))
                : CreateNullValue(KestrinCore::ValueType::DateTime);
  } else if (attribute.IsBooleanValued()) {
    // Only "true", in upper or lower case, counts as true; "1" or an empty text gives false.
    value =
        CreateBooleanValue(text.compare(QString::fromUtf16(kTrueText), Qt::CaseInsensitive) == 0);
  } else if (attribute.IsNumberValued()) {
    QLocale plain = locale;
    // Group separators are refused, not skipped: with a German locale "1234,5" is 1234.5, but
    // "1.500" is no number and ends up as 0 instead of 1500.
    plain.setNumberOptions(plain.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    double number = plain.toDouble(text.trimmed(), &ok);
    // Set before the level step, which leaves 0 alone: level 3 becomes 2, while unreadable text
    // stays 0 and does not turn into -1.
    if (!ok) number = 0;
    // The older program counted levels from 1.
    if (attribute.IsLevel() && number > 0) number -= 1;
    value = CreateNumberValue(number);
  } else {
    value = CreateTextValue(*ToCoreString(text));
  }
  // One check serves all the branches above.
  if (!value) throw std::bad_alloc();
  return CoreValuePtr(value);
}

CoreCriterionPtr CreateCriterionFromLegacy(KestrinCore::AttributeRepository& attributes,
                                           const FilterCriterion& criterion,
                                           const QLocale& locale) {
  const KestrinCore::Attribute* found = FindLegacyAttribute(attributes, criterion.GetAttribute());
  // Null means only that the notebook lacks the attribute, and the caller skips the criterion;
  // running out of memory throws instead.
  if (!found) return nullptr;
  const AttributeFacade attribute(found);
  const CoreValuePtr value = CreateValueFromLegacyText(criterion, attribute, locale);
  CoreCriterionPtr made(CreateCriterion(&attribute.GetId(),
                                        MapLegacyCondition(criterion.GetCondition()), value.get()));
  if (!made) throw std::bad_alloc();
  return made;
}

CorePerspectivePtr CreatePerspectiveFromLegacyFilter(KestrinCore::AttributeRepository& attributes,
                                                     const FilterCriteriaList& filter,
                                                     const KestrinCore::Uuid& sectionId,
                                                     const QLocale& locale) {
  CorePerspectivePtr perspective = NewListPerspective(sectionId);
  KestrinCore::CriteriaList& criteria = perspective->GetCriteria();
  for (int i = 0; i < filter.GetCount(); ++i)
    if (const CoreCriterionPtr criterion =
            CreateCriterionFromLegacy(attributes, *filter.GetCriterion(i), locale))
      criteria.Add(*criterion);
  criteria.SetMatching(filter.HasAndConnective() ? KestrinCore::CriteriaMatching::All
                                                 : KestrinCore::CriteriaMatching::Any);
  // Comparing the name is enough: a group attribute mapped to a built-in id has an empty name,
  // which differs from the marker.
  if (filter.GetGroupAttribute().GetName() != NoFilterGroupName())
    if (const auto group =
            OrderSpecFor(attributes, filter.GetGroupAttribute(), filter.IsGroupDescending()))
      perspective->SetGroupSpec(group.get());
  // With neither name nor id the file gave no sorting; without this test an attribute with an
  // empty title would be looked up.
  if (!filter.GetSortAttribute().GetName().isEmpty() ||
      !filter.GetSortAttribute().GetAttributeId().IsNull())
    if (const auto sort =
            OrderSpecFor(attributes, filter.GetSortAttribute(), filter.IsSortDescending()))
      perspective->SetSortSpec(sort.get());
  return perspective;
}

}  // namespace Kestrin
