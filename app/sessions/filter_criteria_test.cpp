/*
 * Assembles filter files byte by byte, writes them to a temporary folder, reads them back and
 * checks both the parsed list and the perspective made from it. Tests needing a notebook go
 * through Convert, which joins the writing, LoadFromFile and CreatePerspectiveFromLegacyFilter.
 * The expectations thus cover two stages: what the reader keeps of the bytes, and what the
 * conversion keeps of the reader's result. The name and condition tables are checked on their own
 * at the end, without a notebook.
 */
#include "sessions/filter_criteria.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>

#include "api/core_values.h"
#include "api/system_attributes.h"
#include "base/test_files.h"
#include "interop/auto_uuid.h"
#include "interop/core_times.h"
#include "sessions/test_notebook.h"

namespace Kestrin {
namespace {

using KestrinCore::Condition;
using KestrinCore::CriteriaMatching;

// Numbers given to GetSystemAttributeId for the attributes that the older names "Documents",
// "Created At" and "Priority" are expected to reach.
constexpr int kTitle = 28;
constexpr int kCreated = 5;
constexpr int kPriority = 19;

// Builds the bytes of a filter file field by field.
class KifBytes {
 public:
  // Takes 64 bits so that both -3 and 0xFFFFFFFF can be passed as written; the cast keeps the low
  // 32 bits. The low byte goes first: 5 becomes 05 00 00 00 and -3 becomes FD FF FF FF.
  KifBytes& Int(int64_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes_.append(static_cast<char>(bits >> shift));
    return *this;
  }
  // The prefix counts UTF-8 bytes, not characters, so the conversion must come before the length
  // is written. "abc" takes 7 bytes: 4 for the length and 3 for the text.
  KifBytes& Text(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    Int(utf8.size());
    bytes_.append(utf8);
    return *this;
  }
  // One whole record with its trailing flag set to 1. "Documents" with the value "a" takes 34
  // bytes: 13 for the name, 8 for kind and condition, 5 for the value, 8 for connective and flag.
  KifBytes& Criterion(const QString& attribute, int kind, int condition, const QString& value,
                      int connective) {
    return Text(attribute).Int(kind).Int(condition).Text(value).Int(connective).Int(1);
  }
  // The four fields after the records, the directions written as 0 or 1. Leaving this call out
  // gives a file that stops after its criteria.
  KifBytes& End(const QString& group = NoFilterGroupName(), bool groupDescending = false,
                const QString& sort = QString(), bool sortDescending = false) {
    return Text(group).Int(groupDescending).Text(sort).Int(sortDescending);
  }
  // Adds bytes without a length, to splice in a finished record or to leave a string shorter than
  // its announced length.
  KifBytes& Raw(const QByteArray& bytes) {
    bytes_.append(bytes);
    return *this;
  }
  const QByteArray& Bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};

class FilterCriteriaTest : public NotebookTest {
 protected:
  // Fixed, so results don't depend on the machine's settings. Reading and conversion must share
  // one locale, because the reader writes a date as text that the conversion parses again.
  const QLocale english_{QLocale::English, QLocale::UnitedStates};

  // The filter read from a file of those bytes, and its perspective.
  CorePerspectivePtr Convert(const KifBytes& bytes, FilterCriteriaList* into = nullptr) {
    // The name is the same for each call, so tests that convert in a loop rely on Write replacing
    // the previous case's file.
    const QString file = folder_.filePath(QStringLiteral("filter.kif"));
    Write(file, bytes.Bytes());
    FilterCriteriaList own;
    // A caller that wants to inspect the parsed filter passes its own; otherwise the local one
    // dies on return, and the perspective is used after that.
    FilterCriteriaList& filter = into ? *into : own;
    // Holds for files that end early too, so damaged bytes can go through here, but a missing file
    // can't. ASSERT_TRUE would not compile in a function that returns a value.
    EXPECT_TRUE(filter.LoadFromFile(file, english_));
    return CreatePerspectiveFromLegacyFilter(Attributes(), filter, *section_, english_);
  }

  static const KestrinCore::Criterion& Item(const KestrinCore::Perspective& perspective, int i) {
    return perspective.GetCriteria().GetItem(i);
  }
  // The cast to a reference throws std::bad_cast when the value is no number, so a wrong value
  // type fails the test instead of being misread.
  static double Number(const KestrinCore::Criterion& criterion) {
    return dynamic_cast<const KestrinCore::NumberValue&>(criterion.GetValue()).GetValue();
  }

  CoreUuidPtr section_{CreateRandomUuid()};
};

TEST_F(FilterCriteriaTest, AnEmptyFilterGivesAPlainListPerspective) {
  const CorePerspectivePtr perspective = Convert(KifBytes().Int(0).End());
  EXPECT_EQ(perspective->GetType(), KestrinCore::PerspectiveType::List);
  EXPECT_TRUE(UuidEquals(perspective->GetSectionId(), *section_));
  EXPECT_EQ(perspective->GetCriteria().GetCount(), 0u);
  // Any is what remains when no criterion has the connective 0, and here there is no criterion at
  // all.
  EXPECT_EQ(perspective->GetCriteria().GetMatching(), CriteriaMatching::Any);
  EXPECT_EQ(perspective->GetGroupSpec(), nullptr);
  EXPECT_EQ(perspective->GetSortSpec(), nullptr);

  // A missing file reads nothing; its empty filter converts all the same.
  FilterCriteriaList missing;
  EXPECT_FALSE(missing.LoadFromFile(folder_.filePath(QStringLiteral("none.kif"))));
  EXPECT_EQ(missing.GetCount(), 0);
  // The name is spelled out here instead of taken from NoFilterGroupName(), so a change to that
  // function's text shows up.
  EXPECT_EQ(missing.GetGroupAttribute().GetName(), QStringLiteral("\nNoFilterGroup"));
}

// Five records go in and the fourth is dropped, so the Priority record, fifth in the file, is
// checked as item 3.
TEST_F(FilterCriteriaTest, CriteriaBecomeLibraryCriteria) {
  const CorePerspectivePtr perspective =
      Convert(KifBytes()
                  .Int(5)
                  .Criterion(QStringLiteral("Documents"), 0, 0, QStringLiteral("abc"), 1)
                  .Criterion(QStringLiteral("Level"), 0, 10, QStringLiteral("3"), 1)
                  .Criterion(QStringLiteral("Level"), 0, 11, QStringLiteral("0"), 1)
                  .Criterion(QStringLiteral("No Such Attribute"), 0, 0, QStringLiteral("x"), 1)
                  .Criterion(QStringLiteral("Priority"), 0, 40, QStringLiteral("oops"), 1)
                  .End());
  const KestrinCore::CriteriaList& criteria = perspective->GetCriteria();
  // The criterion on a name the notebook lacks is dropped.
  ASSERT_EQ(criteria.GetCount(), 4u);
  EXPECT_TRUE(UuidEquals(Item(*perspective, 0).GetAttributeId(), GetSystemAttributeId(kTitle)));
  EXPECT_EQ(Item(*perspective, 0).GetCondition(), Condition::Contains);
  EXPECT_EQ(GetTextValueText(Item(*perspective, 0).GetValue()), QStringLiteral("abc"));
  // Older levels count from 1; older 10 is "more than" and 11 "less than".
  EXPECT_EQ(Number(Item(*perspective, 1)), 2);
  EXPECT_EQ(Item(*perspective, 1).GetCondition(), Condition::MoreThan);
  // Only levels above 0 are shifted: the text "3" became 2 above, while "0" stays 0 and doesn't
  // turn into -1.
  EXPECT_EQ(Number(Item(*perspective, 2)), 0);
  EXPECT_EQ(Item(*perspective, 2).GetCondition(), Condition::LessThan);
  // An unknown condition is "contains"; an unreadable number 0.
  EXPECT_TRUE(UuidEquals(Item(*perspective, 3).GetAttributeId(), GetSystemAttributeId(kPriority)));
  EXPECT_EQ(Item(*perspective, 3).GetCondition(), Condition::Contains);
  EXPECT_EQ(Number(Item(*perspective, 3)), 0);
  EXPECT_EQ(criteria.GetMatching(), CriteriaMatching::Any);
}

TEST_F(FilterCriteriaTest, ConnectivesDecideTheMatching) {
  struct Case {
    int first, second;
    CriteriaMatching matching;
  };
  // A single 0 decides, wherever it stands. The second case has it in the last record and the
  // third in the first, next to a 7 that counts as neither 0 nor an error.
  for (const Case& c : {Case{1, 1, CriteriaMatching::Any}, Case{1, 0, CriteriaMatching::All},
                        Case{0, 7, CriteriaMatching::All}}) {
    // The second connective differs in each case (1, 0, 7), so it is enough to name the one that
    // failed.
    SCOPED_TRACE(c.second);
    const CorePerspectivePtr perspective =
        Convert(KifBytes()
                    .Int(2)
                    .Criterion(QStringLiteral("Documents"), 0, 0, QStringLiteral("a"), c.first)
                    .Criterion(QStringLiteral("Comment"), 0, 0, QStringLiteral("b"), c.second)
                    .End());
    EXPECT_EQ(perspective->GetCriteria().GetMatching(), c.matching);
  }
}

TEST_F(FilterCriteriaTest, DatesAreReadAsSerialNumbers) {
  FilterCriteriaList filter;
  const CorePerspectivePtr perspective =
      Convert(KifBytes()
                  .Int(3)
                  .Criterion(QStringLiteral("Due Date"), 3, 25, QStringLiteral("45000.5"), 1)
                  .Criterion(QStringLiteral("Due Date"), 3, 25, QStringLiteral("soon"), 1)
                  .Criterion(QStringLiteral("Created At"), 3, 23, QString(), 1)
                  .End(),
              &filter);
  ASSERT_EQ(perspective->GetCriteria().GetCount(), 3u);
  const auto& date =
      dynamic_cast<const KestrinCore::DateTimeValue&>(Item(*perspective, 0).GetValue());
  // The whole part of the serial number counts days and .5 is noon. The time of day must survive
  // the detour through the locale's date text for this to match.
  EXPECT_EQ(date.GetValue(), LocalDateTimeToUnixTime(DateTime(45000.5)));
  EXPECT_EQ(Item(*perspective, 0).GetCondition(), Condition::On);
  // An unreadable date gives a null value, not a date of the year 0.
  EXPECT_TRUE(Item(*perspective, 1).GetValue().IsNull());
  // The reader has already emptied "soon", so the conversion sees the same empty text as for the
  // third record, which had no value to begin with.
  EXPECT_EQ(filter.GetCriterion(1)->GetValue(), QString());
  EXPECT_TRUE(UuidEquals(Item(*perspective, 2).GetAttributeId(), GetSystemAttributeId(kCreated)));
  EXPECT_TRUE(Item(*perspective, 2).GetValue().IsNull());
}

TEST_F(FilterCriteriaTest, GroupingAndSortingFindTheirAttributes) {
  struct Case {
    const char* name;
    QString group;
    QString sort;
    const KestrinCore::Uuid* groupId;  // null: no grouping
    const KestrinCore::Uuid* sortId;   // null: no sorting
  };
  const Case cases[] = {
      {"by title and by a built-in name", QStringLiteral("Priority"), QStringLiteral("Created At"),
       &GetSystemAttributeId(kPriority), &GetSystemAttributeId(kCreated)},
      {"missing attributes", QStringLiteral("No Such"), QStringLiteral("Nor This"), nullptr,
       nullptr},
      {"none", NoFilterGroupName(), QString(), nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Grouping is written descending and sorting ascending, so directions that got swapped would
    // be noticed below.
    const CorePerspectivePtr perspective =
        Convert(KifBytes().Int(0).End(c.group, true, c.sort, false));
    const KestrinCore::OrderSpec* group = perspective->GetGroupSpec();
    const KestrinCore::OrderSpec* sort = perspective->GetSortSpec();
    // Stops on a mismatch, which makes it certain that the expected id isn't null when it is
    // dereferenced below.
    ASSERT_EQ(group != nullptr, c.groupId != nullptr);
    ASSERT_EQ(sort != nullptr, c.sortId != nullptr);
    if (group) {
      EXPECT_TRUE(UuidEquals(group->GetAttributeId(), *c.groupId));
      EXPECT_EQ(group->GetDirection(), 1);
    }
    if (sort) {
      EXPECT_TRUE(UuidEquals(sort->GetAttributeId(), *c.sortId));
      EXPECT_EQ(sort->GetDirection(), 0);
    }
  }
}

TEST_F(FilterCriteriaTest, AFileThatEndsEarlyKeepsWhatWasReadCompletely) {
  const KifBytes one =
      KifBytes().Criterion(QStringLiteral("Documents"), 0, 0, QStringLiteral("a"), 1);
  // sortRead tells whether a sort attribute should reach the perspective; allCriteria is what
  // separates a damaged file from one that merely lacks the trailing fields.
  struct Case {
    const char* name;
    KifBytes bytes;
    int criteria;
    bool sortRead;
    bool allCriteria;
  };
  // In the first two cases the trailing fields are consumed as a record: the group name as
  // attribute, its direction as kind, the empty sort name's length as condition and the sort
  // direction as an empty value's length. The data then ends before the connective, so that record
  // is discarded and grouping and sorting keep their defaults. With the count -3 no record is
  // expected, so the same fields are read in their proper place.
  const Case cases[] = {
      {"a count larger than the records", KifBytes().Int(5).Raw(one.Bytes()).End(), 1, false,
       false},
      {"the largest count and no records", KifBytes().Int(0x7FFFFFFF).End(), 0, false, false},
      {"a negative count means none",
       KifBytes().Int(-3).End(NoFilterGroupName(), false, QStringLiteral("Documents")), 0, true,
       true},
      {"a string running past the end", KifBytes().Int(2).Raw(one.Bytes()).Int(100).Raw("Docu"), 1,
       false, false},
      {"a length of 2^31-1", KifBytes().Int(1).Int(0x7FFFFFFF).Raw("x"), 0, false, false},
      {"a length beyond 32-bit signed", KifBytes().Int(1).Int(0xFFFFFFFF), 0, false, false},
      {"a record cut in its numbers", KifBytes().Int(1).Text(QStringLiteral("Documents")).Int(0), 0,
       false, false},
      {"nothing at all", KifBytes(), 0, false, false},
      // An older kind of file without the grouping and sorting fields.
      {"the criteria alone", KifBytes().Int(1).Raw(one.Bytes()), 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilterCriteriaList filter;
    const CorePerspectivePtr perspective = Convert(c.bytes, &filter);
    ASSERT_NE(perspective, nullptr);
    EXPECT_EQ(filter.GetCount(), c.criteria);
    // Equal to the filter's count because the complete records all name "Documents", which the
    // notebook has; nothing is dropped in the conversion.
    EXPECT_EQ(perspective->GetCriteria().GetCount(), static_cast<uint32_t>(c.criteria));
    EXPECT_EQ(filter.GetGroupAttribute().GetName(), NoFilterGroupName());
    EXPECT_EQ(perspective->GetSortSpec() != nullptr, c.sortRead);
    EXPECT_EQ(filter.HasAllCriteria(), c.allCriteria);
  }

  // A stream in memory reads the same way.
  QByteArray bytes = KifBytes().Int(3).Raw(one.Bytes()).Bytes();
  // QBuffer works on the caller's array without copying it, so the array has to outlive the
  // buffer.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  FilterCriteriaList fromStream;
  // The default locale is fine here, since the record's value kind is 0 and no date text is
  // involved.
  fromStream.LoadFromStream(buffer);
  EXPECT_EQ(fromStream.GetCount(), 1);
}

TEST(LegacyAttributeNameTest, OlderNamesMapExactly) {
  struct Case {
    const char16_t* name;
    const KestrinCore::Uuid* id;  // null: looked up by the name given
    const char16_t* lookedUp;
  };
  // Near misses matter as much as hits: "Started On" is built in but "Started At" is not, and
  // "parent" differs from "Parent" only in case. The two "Embedded File" names get a new title yet
  // are still looked up by it.
  const Case cases[] = {
      {u"ID", &GetSystemAttributeId(12), u""},
      {u"Created On", &GetSystemAttributeId(kCreated), u""},
      {u"Finished", &GetSystemAttributeId(4), u""},
      {u"Started On", &GetSystemAttributeId(24), u""},
      {u"Text Size (bytes)", &GetVirtualAttributeId(11), u""},
      {u"\nvaStateImage", &GetSystemAttributeId(11), u""},
      {u"Parent", &GetVirtualAttributeId(10), u""},
      {u"Embedded File Size", nullptr, u"Default Attachment Size"},
      {u"Embedded File Modified On", nullptr, u"Default Attachment Updated"},
      {u"Started At", nullptr, u"Started At"},
      {u"parent", nullptr, u"parent"},
      {u"Due Date", nullptr, u"Due Date"},
  };
  for (const Case& c : cases) {
    const QString name = QString::fromUtf16(c.name);
    SCOPED_TRACE(name.toStdString());
    const LegacyAttribute mapped = MapLegacyAttributeName(LegacyAttribute(name));
    // An attribute carries either an id or a name to look up: a built-in one has an empty name,
    // any other the null id.
    EXPECT_EQ(mapped.GetName(), QString::fromUtf16(c.lookedUp));
    if (c.id) {
      EXPECT_TRUE(UuidEquals(mapped.GetAttributeId(), *c.id));
    } else {
      EXPECT_TRUE(mapped.GetAttributeId().IsNull());
    }
  }
  // Pins the size of the table, so adding or removing a code means changing this number too.
  EXPECT_EQ(FilterCriteriaConditionMap().size(), 28u);
  EXPECT_EQ(MapLegacyCondition(2), Condition::Is);
  // Codes 2 and 6 share one condition, so a condition can't be turned back into a single older
  // code.
  EXPECT_EQ(MapLegacyCondition(6), Condition::Is);
  EXPECT_EQ(MapLegacyCondition(27), Condition::AfterToday);
  EXPECT_EQ(MapLegacyCondition(-1), Condition::Contains);
}

}  // namespace
}  // namespace Kestrin
