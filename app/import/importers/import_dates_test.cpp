/*
 * Two layers are tested here: the date parsers on plain strings, and the path of collected times
 * into notes through a real notebook file. Expected times are built by Local or from a UTC
 * instant, so the comparisons hold in whatever zone the machine uses, except in the disabled zone
 * test, which needs its own TZ setting. The notebook test applies times inside a transaction,
 * commits, closes the notebook and opens it again, so that it judges what was stored and not what
 * was in memory.
 */
#include "import/importers/import_dates.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "api/core_values.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/perspective.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_service.h"
#include "interop/core_conversions.h"
#include "interop/core_times.h"
#include "sessions/test_notebook.h"

namespace Kestrin {
namespace {

DateTime Local(int year, int month, int day, int hour, int minute, int second) {
  return DateTime::FromDateAndTime(QDate(year, month, day), QTime(hour, minute, second));
}

TEST(ImportDatesTest, ParsesDigitsFromOneBasedPositions) {
  // Starting at -1 shows that 123 came from the call: position 3 of "ab0123" begins "0123", whose
  // leading zero adds nothing.
  int value = -1;
  EXPECT_TRUE(ParseDigits(QStringLiteral("ab0123"), 3, 4, value));
  EXPECT_EQ(value, 123);
  // Four characters remain from position 3, so a count of five must fail instead of settling for
  // the digits there are.
  EXPECT_FALSE(ParseDigits(QStringLiteral("ab0123"), 3, 5, value));
  // Each character in the range has to be a digit. The leading blank in the next case is one that
  // QString::toInt would skip.
  EXPECT_FALSE(ParseDigits(QStringLiteral("12+4"), 1, 4, value));
  EXPECT_FALSE(ParseDigits(QStringLiteral(" 1"), 1, 2, value));
}

TEST(ImportDatesTest, ReadsCompactAndKeyedDates) {
  struct Case {
    const char* text;
    bool parses;
  };
  // Rejected rows break the form (a "T" for the dash, a seven-digit date, a letter, a trailing
  // blank) or the calendar (month 13, 30 February, hour 24). The two 29 February rows differ only
  // in the leap year.
  const Case cases[] = {
      {"20231231-235959", true},   {"20231231T235959", false}, {"2023123-235959", false},
      {"20231331-120000", false},  {"20230230-120000", false}, {"20230101-240000", false},
      {"2023010a-120000", false},  {"20240229-000000", true},  {"20230229-000000", false},
      {"20231231-235959 ", false},
  };
  for (const Case& c : cases) {
    // The empty start lets a rejected text prove that it leaves no half-parsed time behind.
    DateTime out = DateTime::Empty();
    EXPECT_EQ(ParseCompactDateTime(QString::fromLatin1(c.text), out), c.parses) << c.text;
    if (!c.parses) {
      EXPECT_TRUE(out.IsEmpty()) << c.text;
    }
  }
  DateTime out;
  ASSERT_TRUE(ParseCompactDateTime(QStringLiteral("20231231-235959"), out));
  EXPECT_EQ(out, Local(2023, 12, 31, 23, 59, 59));

  // The first "dtch" has a blank before its "=", so it does not count as that key and the search
  // goes on to "dtch=x". The blanks around the "dtcr" line test the trimming.
  const QString block =
      QStringLiteral("dtch = 20200101-000000\r\n  dtcr=20210203-040506   \r\ndtch=x");
  EXPECT_EQ(GetKeyValue(block, QStringLiteral("dtcr")), QStringLiteral("20210203-040506"));
  EXPECT_EQ(GetKeyValue(block, QStringLiteral("dtch")), QStringLiteral("x"));
  EXPECT_EQ(GetKeyValue(QStringLiteral("dtch = 20200101-000000"), QStringLiteral("dtch")),
            QString());
  // Keys are matched with case.
  EXPECT_EQ(GetKeyValue(block, QStringLiteral("DTCR")), QString());
  ASSERT_TRUE(ParseKeyDateTime(block, QStringLiteral("dtcr"), out));
  EXPECT_EQ(out, Local(2021, 2, 3, 4, 5, 6));
  // The key is found here, but its value "x" is no date, so finding a key is not enough for
  // success.
  EXPECT_FALSE(ParseKeyDateTime(block, QStringLiteral("dtch"), out));
}

TEST(ImportDatesTest, ReadsUtcTimesIntoLocalTime) {
  const DateTime noon =
      DateTime::FromQDateTime(QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC));
  for (const char* text :
       {"20240101T120000Z", "2024-01-01T12:00:00Z", "2024-01-01T12:00:00.000Z", "20240101T1200Z"}) {
    DateTime out;
    EXPECT_TRUE(ParseUtcDateTime(QString::fromLatin1(text), out)) << text;
    EXPECT_EQ(out, noon) << text;
  }
  // A missing "Z" fails even when the rest is well formed, and an offset before the "Z" does not
  // replace it. The blank form is refused here, although ParseIsoDateTime is declared to take it.
  for (const char* text :
       {"20240101T120000", "2024-01-01T12:00:00", "", "Z", "20241301T120000Z", "20240230T120000Z",
        "20240101T240000Z", "2024-01-01 12:00:00Z", "20240101T120000+01Z"}) {
    DateTime out = DateTime::Empty();
    EXPECT_FALSE(ParseUtcDateTime(QString::fromLatin1(text), out)) << text;
    EXPECT_TRUE(out.IsEmpty()) << text;
  }
}

// Run by CTest under TZ=Europe/Berlin: noon UTC is 13:00 there in winter, 14:00 in summer.
TEST(DISABLED_ImportDatesZoneTest, NoonUtcIsStoredAsBerlinTime) {
  DateTime out;
  ASSERT_TRUE(ParseUtcDateTime(QStringLiteral("20240101T120000Z"), out));
  // The winter and summer dates belong together: one fixed offset, or today's offset used for
  // both, would fail one of them.
  EXPECT_EQ(out, Local(2024, 1, 1, 13, 0, 0));
  ASSERT_TRUE(ParseUtcDateTime(QStringLiteral("2024-07-01T12:00:00Z"), out));
  EXPECT_EQ(out, Local(2024, 7, 1, 14, 0, 0));
  EXPECT_FALSE(ParseUtcDateTime(QStringLiteral("2024-07-01T12:00:00"), out));
}

TEST(ImportDatesTest, ReadsPluginRecordDates) {
  // Overwrites the start of 20 zero bytes, so the size stays 20 and a 19-character time still has
  // its terminator. A text longer than 20 would make the array grow.
  auto field = [](const char* text) {
    QByteArray bytes(20, '\0');
    bytes.replace(0, static_cast<qsizetype>(strlen(text)), text);
    return bytes;
  };
  // One field is empty and the other good, then the next call swaps the roles: each flag depends
  // on its own field alone.
  const QByteArray created = field(""), updated = field("2022-05-06");
  ImportedNoteDates dates = ReadPluginNoteDates(created, updated, DecodeAnsiText);
  EXPECT_FALSE(dates.hasCreated);
  ASSERT_TRUE(dates.hasUpdated);
  EXPECT_EQ(dates.updated, Local(2022, 5, 6, 0, 0, 0));

  dates = ReadPluginNoteDates(field("2022-05-06T07:08:09"), field("2022-02-30"), DecodeUtf8Text);
  ASSERT_TRUE(dates.hasCreated);
  EXPECT_EQ(dates.created, Local(2022, 5, 6, 7, 8, 9));
  EXPECT_FALSE(dates.hasUpdated);

  // The explicit length 9 brings the bytes after the zero into the array. Without it the
  // constructor would stop at the zero and the decoder's own stop would go untested.
  EXPECT_EQ(DecodeAnsiText(QByteArray("caf\xE9\0junk", 9)), QStringLiteral("caf\u00e9"));
  EXPECT_EQ(DecodeUtf8Text(QByteArray("a\xFF", 2)), QStringLiteral("a\uFFFD"));
}

TEST(ImportDatesTest, PluginDateTextsCountByLengthAndDigitsNotSeparators) {
  struct Case {
    const char* text;
    bool parses;
    int hour;
  } cases[] = {{"2023-07-01", true, 0},
               {"2023-07-01T12:30:45", true, 12},
               {"2023-07-01 12:30:45", true, 12},
               {"2023/07/01", true, 0},
               {"2023-7-1", false, 0},
               {"2023-02-30", false, 0},
               {"2023-07-01T12:30", false, 0},
               {"2023-07-01T25:00:00", false, 0},
               {"2023-07-0x", false, 0},
               {"", false, 0}};
  // Lengths 8 and 16 fail before any question of content, while "2023-07-0x" has the right length
  // and fails on a digit. Accepted rows all name 1 July 2023, so the table holds only the hour.
  for (const Case& c : cases) {
    DateTime value{0.0};
    ASSERT_EQ(TryParsePluginDateTime(QString::fromLatin1(c.text), value), c.parses) << c.text;
    if (c.parses) {
      EXPECT_EQ(value.ToQDateTime().date(), QDate(2023, 7, 1)) << c.text;
      EXPECT_EQ(value.ToQDateTime().time().hour(), c.hour) << c.text;
    }
  }
}

class ImportDatesNotebookTest : public NotebookTest {
 protected:
  // The section is made on the first call and reused, so all notes of a test are top-level notes
  // of one section.
  KestrinCore::Note* AddNote() {
    if (!section_) {
      section_ = manager_->GetSectionService()->CreateSection(
          GetUserRootSectionGroupId(), *ToCoreString(QStringLiteral("Imported")),
          KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    }
    return manager_->GetOutline(section_->GetId())->AddTopLevelNote();
  }
  // Found through manager_, so it is cleared whenever that manager is replaced; AddNote would
  // otherwise use a stale pointer.
  KestrinCore::Section* section_ = nullptr;
};

TEST_F(ImportDatesNotebookTest, AppliesOnlyTheFlaggedTimesToNotesThatStillExist) {
  manager_->BeginTransaction();
  KestrinCore::Note* both = AddNote();
  KestrinCore::Note* updatedOnly = AddNote();
  ASSERT_EQ(manager_->Flush(), KestrinCore::ErrorCode::Success);
  // Kept in its stored form, so the later comparison is exact and involves no zone conversion.
  const int64_t createdBefore = updatedOnly->GetCreated();

  ImportedNoteDates all;
  all.hasCreated = all.hasUpdated = true;
  all.created = Local(2001, 2, 3, 4, 5, 6);
  all.updated = Local(2002, 3, 4, 5, 6, 7);
  ImportedNoteDates onlyUpdated;
  onlyUpdated.hasUpdated = true;
  onlyUpdated.updated = Local(2010, 6, 7, 8, 9, 10);
  // A clear flag keeps whatever time stands beside it.
  onlyUpdated.created = Local(1999, 1, 1, 0, 0, 0);
  const CoreUuidPtr gone = ToCoreUuid(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
  ImportedNoteDatesForNotes records;
  records.emplace_back(both->GetId(), all);
  // The missing id stands between two live ones: stopping at it, instead of passing over it, would
  // leave updatedOnly without its time.
  records.emplace_back(*gone, all);
  records.emplace_back(updatedOnly->GetId(), onlyUpdated);
  ApplyImportedNoteDatesToNotes(manager_.get(), records);
  ASSERT_EQ(manager_->Commit(), KestrinCore::ErrorCode::Success);

  // Read back from the file.
  const AutoUuid firstId(both->GetId()), secondId(updatedOnly->GetId());
  // The note pointers end with the manager, which is why the ids were copied first.
  manager_.reset();
  section_ = nullptr;
  const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::EntityManager>> reopened(
      GetEntityManagerFactory()->CreateFromFile(*ToCoreString(NotebookFile()), kProgramProfile));
  ASSERT_TRUE(reopened && reopened->IsValid());
  manager_.reset(reopened->GetValue());
  KestrinCore::NoteRepository* notes = manager_->GetNoteRepository();
  KestrinCore::Note* first = notes->Find(firstId.Get());
  ASSERT_NE(first, nullptr);
  // The expected times have whole seconds, so storing them as Unix time loses nothing.
  EXPECT_EQ(UnixTimeToLocalDateTime(first->GetCreated()), all.created);
  EXPECT_EQ(UnixTimeToLocalDateTime(first->GetUpdated()), all.updated);
  KestrinCore::Note* second = notes->Find(secondId.Get());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetCreated(), createdBefore);
  EXPECT_EQ(UnixTimeToLocalDateTime(second->GetUpdated()), onlyUpdated.updated);
}

}  // namespace
}  // namespace Kestrin
