/*
 * Checks the captions through their English texts, mostly at the edges of each code range: the
 * first and last valid code and the ones just outside. Tests that load captions use the fixture,
 * which installs the localization hook first; the formatter's test works on literal strings and
 * does without it.
 */
#include "base/fixed_captions.h"

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "base/localization_hook.h"
#include "base/ui_texts.h"

namespace Kestrin {
namespace {

using namespace Reconst;

class FixedCaptionsTest : public testing::Test {
 protected:
  // Runs before each test of the fixture, so the hook may be installed several times in one
  // process.
  void SetUp() override { InstallResStringHook(); }
};

TEST_F(FixedCaptionsTest, CountsChooseTheSingularOnlyForOne) {
  EXPECT_EQ(FormatCountResString(NotesSingleCountCaption, NotesMultipleCountCaption, 1),
            QStringLiteral("1 note"));
  EXPECT_EQ(FormatCountResString(NotesSingleCountCaption, NotesMultipleCountCaption, 0),
            QStringLiteral("0 notes"));
  EXPECT_EQ(FormatCountResString(NotesSingleCountCaption, NotesMultipleCountCaption, 2),
            QStringLiteral("2 notes"));
  EXPECT_EQ(FormatCountResString(NotesSingleCountCaption, NotesMultipleCountCaption, -1),
            QStringLiteral("-1 notes"));
  EXPECT_EQ(FormatResStringWithCount(StatusBarNoteCount, 5),
            QStringLiteral("Notes in Perspective: 5"));
  // The count of 2 selects the plural wording, while the numbers shown come from the list, in the
  // order of the placeholders.
  EXPECT_EQ(FormatPluralResString(MassImportProgressSingleCountStatus,
                                  MassImportProgressMultipleCountStatus, 2,
                                  {QStringLiteral("a.kio"), 1LL, 2LL}),
            QStringLiteral("Importing 'a.kio' (1 of 2 documents done)"));
}

TEST_F(FixedCaptionsTest, ValuesOutsideTheirSetThrow) {
  EXPECT_EQ(GetColorCaption(0), QStringLiteral("Blue"));
  EXPECT_EQ(GetColorCaption(11), QStringLiteral("Lemon Lime"));
  EXPECT_EQ(GetColorCaption(16), QStringLiteral("None"));
  // 17 is the first code past the table, whose last entry is 16.
  EXPECT_THROW(GetColorCaption(17), InvalidArgumentException);

  EXPECT_EQ(GetConditionCaption(4), QStringLiteral("is"));
  EXPECT_EQ(GetConditionCaption(6), QStringLiteral("is"));
  // Codes 5 and 7 are separate conditions that share one text, so a caption cannot be turned back
  // into its code.
  EXPECT_EQ(GetConditionCaption(5), GetConditionCaption(7));
  EXPECT_EQ(GetConditionCaption(12), QStringLiteral("less or equal than"));
  EXPECT_EQ(GetConditionCaption(39), QStringLiteral("has none of"));
  EXPECT_THROW(GetConditionCaption(40), InvalidArgumentException);
  EXPECT_THROW(GetConditionCaption(-1), InvalidArgumentException);

  EXPECT_THROW(GetRelativeDateGroupCaption(0), InvalidArgumentException);
  EXPECT_EQ(GetRelativeDateGroupCaption(1), QStringLiteral("Older"));
  // Codes start at 1, so 12 reads the entry at index 11; an offset slip would give "Sunday" or
  // "Today".
  EXPECT_EQ(GetRelativeDateGroupCaption(12), QStringLiteral("Yesterday"));
  EXPECT_EQ(GetRelativeDateGroupCaption(26), QStringLiteral("Enormous (> 25 MB)"));
  EXPECT_THROW(GetRelativeDateGroupCaption(27), InvalidArgumentException);

  EXPECT_EQ(GetBooleanCaption(true), QStringLiteral("True"));
  EXPECT_EQ(GetBooleanCaption(false), QStringLiteral("False"));
  EXPECT_EQ(GetFollowLinkCaption(true), QStringLiteral("Ctrl + Click to follow link"));
}

TEST_F(FixedCaptionsTest, SearchCaptionsDropEveryAccelerator) {
  EXPECT_EQ(GetSearchAreaCaption(1), QStringLiteral("This &Section"));
  EXPECT_EQ(GetToolbarSearchCaption(1), QStringLiteral("Search This Section"));
  EXPECT_EQ(GetToolbarSearchCaption(4), QStringLiteral("Search All Notebooks"));
  EXPECT_EQ(GetPaneSearchCaption(3), QStringLiteral("In Open Notebooks"));
  // The refusal comes from looking up the area's caption, which the toolbar caption is built on.
  EXPECT_THROW(GetToolbarSearchCaption(0), InvalidArgumentException);
  EXPECT_THROW(GetSearchAreaCaption(5), InvalidArgumentException);
}

TEST(FormatTextTest, FillsPlaceholdersInOrder) {
  // A doubled percent sign yields a single one and uses up no argument.
  EXPECT_EQ(FormatText(QStringLiteral("%s took %d%%"), {QStringLiteral("x"), 5LL}),
            QStringLiteral("x took 5%"));
  // An argument without a placeholder is ignored, which lets a singular text spell out its "1".
  EXPECT_EQ(FormatText(QStringLiteral("1 note"), {1LL}), QStringLiteral("1 note"));
  // A placeholder without an argument stays in the text as written, and so does the lone percent
  // sign below.
  EXPECT_EQ(FormatText(QStringLiteral("%s and %s"), {QStringLiteral("a")}),
            QStringLiteral("a and %s"));
  EXPECT_EQ(FormatText(QStringLiteral("100%"), {}), QStringLiteral("100%"));
}

}  // namespace
}  // namespace Kestrin
