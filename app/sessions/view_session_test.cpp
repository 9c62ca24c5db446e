/*
 * Checks that sessions and sort rules copy by value, and that a record written by one session
 * restores another. The ids come from NewId, and copied ids are compared both by value and by
 * address, because equal values alone would also pass if two objects shared one id. Fields that
 * must not travel get values of their own, so a leak shows up. The last test feeds hand-made
 * records to the reader to pin down what it falls back to.
 */
#include "sessions/view_session.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "api/core_values.h"
#include "interop/auto_uuid.h"
#include "sessions/random_id_test_support.h"
#include "sessions/session_json_test_support.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// The user's options for the filter bar while a test runs.
class ScopedOptions {
 public:
  // A session reads the options in its constructor, so this object must be declared before the
  // sessions it is meant to affect. CreateOptions has to come first, as the setters go through
  // GetOptions.
  ScopedOptions(bool wholeWords, int scope) {
    CreateOptions();
    GetOptions()->SetFilterWholeWordsOnly(wholeWords);
    GetOptions()->SetDefaultFilterScope(scope);
  }
  ~ScopedOptions() { DestroyOptions(); }
};

TEST(ViewSessionTest, SortOptionsHoldExactlyThreeRules) {
  SortOptions options;
  const CoreUuidPtr attribute = NewId();
  // Index 2 is the last valid one with kRuleCount at 3; index 3 below is the first to throw.
  options.GetRule(2).SetAttributeId(*attribute);
  options.GetRule(2).SetDescending(1);
  const SortOptions copy = options;
  EXPECT_TRUE(UuidEquals(copy.GetRule(2).GetAttributeId(), *attribute));
  // Different addresses show that the copied rule owns a clone and does not share the id of the
  // original.
  EXPECT_NE(&copy.GetRule(2).GetAttributeId(), &options.GetRule(2).GetAttributeId());
  EXPECT_EQ(copy.GetRule(2).GetDescending(), 1);
  // Rule 0 was never set, so this also shows that setting rule 2 left its neighbour alone.
  EXPECT_TRUE(copy.GetRule(0).GetAttributeId().IsNull());
  EXPECT_THROW(options.GetRule(3), std::out_of_range);
}

TEST(ViewSessionTest, CopiesLeaveOutTheTagFilterTheSortAndTheColumn) {
  const CoreUuidPtr perspective = NewId(), note = NewId(), column = NewId();
  ViewSession original;
  original.SetActivePerspectiveId(*perspective);
  original.SetActiveNoteId(*note);
  // Differs from the default of 330, so a copy that missed the width would fail the check for 410.
  original.SetNoteListWidth(410);
  original.SetFilterText(QStringLiteral("plan"));
  original.SetFilterWholeWordsOnly(true);
  original.SetFilterScope(2);
  original.GetNoteListTags().insert(QStringLiteral("work"));
  // The sort and the column get a real id here, so the null ids expected in the copy prove that
  // they were left out.
  original.GetSortOptions().GetRule(0).SetAttributeId(*column);
  original.SetColumnAttributeId(*column);

  const ViewSession copy(original);
  EXPECT_TRUE(UuidEquals(copy.GetActivePerspectiveId(), *perspective));
  EXPECT_TRUE(UuidEquals(copy.GetActiveNoteId(), *note));
  EXPECT_NE(&copy.GetActiveNoteId(), &original.GetActiveNoteId());
  EXPECT_EQ(copy.GetNoteListWidth(), 410);
  EXPECT_EQ(copy.GetFilterText(), QStringLiteral("plan"));
  EXPECT_TRUE(copy.GetFilterWholeWordsOnly());
  EXPECT_EQ(copy.GetFilterScope(), 2);
  EXPECT_TRUE(copy.GetNoteListTags().empty());
  EXPECT_TRUE(copy.GetSortOptions().GetRule(0).GetAttributeId().IsNull());
  EXPECT_TRUE(copy.GetColumnAttributeId().IsNull());

  // An assigned session keeps its own tag filter, sort and column.
  ViewSession target;
  // A third id tells the possible outcomes apart: a reset would give the null id, a full copy the
  // id in column, and only an untouched field gives ownColumn.
  const CoreUuidPtr ownColumn = NewId();
  target.GetNoteListTags().insert(QStringLiteral("home"));
  target.SetColumnAttributeId(*ownColumn);
  target = original;
  EXPECT_TRUE(UuidEquals(target.GetActiveNoteId(), *note));
  EXPECT_EQ(target.GetNoteListTags(), std::set<QString>{QStringLiteral("home")});
  EXPECT_TRUE(UuidEquals(target.GetColumnAttributeId(), *ownColumn));
  // The target never set a sort, so a null id here means that the original's sort key did not come
  // across.
  EXPECT_TRUE(target.GetSortOptions().GetRule(0).GetAttributeId().IsNull());
}

TEST(ViewSessionTest, ARecordKeepsThePlaceAndWidthAndTheFilterReturnsToTheOptions) {
  // Has to live until the records are read back, because the restored session takes its filter
  // flag and scope from these options.
  const ScopedOptions options(true, 3);
  const CoreUuidPtr notebook = NewId(), section = NewId(), perspective = NewId(), note = NewId(),
                    top = NewId();
  ViewSession session;
  EXPECT_TRUE(session.GetFilterWholeWordsOnly());
  EXPECT_EQ(session.GetFilterScope(), 3);
  session.SetActivePerspectiveId(*perspective);
  session.SetActiveNoteId(*note);
  session.SetTopVisibleNoteId(*top);
  session.SetNoteListWidth(512);
  session.SetFilterText(QStringLiteral("draft"));
  // The flag and scope now differ from the options (false and 1 against true and 3). Getting true
  // and 3 back at the end therefore shows that they came from the options and not from the saved
  // session.
  session.SetFilterWholeWordsOnly(false);
  session.SetFilterScope(1);

  const nlohmann::json records =
      nlohmann::json::array({ViewSessionToJson(*notebook, *section, session)});
  // Exactly the six keys, the ids as their texts and the width as a number.
  EXPECT_EQ(Jq(records, QStringLiteral(".[0] | keys")),
            QStringLiteral(R"(["activeNote","activePerspective2","noteListWidth","notebookId",)"
                           R"("sectionId","topVisibleNote"])"));
  EXPECT_EQ(Jq(records, QStringLiteral(".[0].noteListWidth | type")), QStringLiteral("\"number\""));
  // The query result is JSON text, so the expected id carries its quotation marks.
  EXPECT_EQ(Jq(records, QStringLiteral(".[0].activeNote")),
            u'"' + UuidToUnicodeString(*note) + u'"');

  const std::vector<ViewSessionInfo> infos = ViewSessionsFromJson(ThroughText(records));
  ASSERT_EQ(infos.size(), 1u);
  const ViewSession& restored = *infos[0].session;
  EXPECT_TRUE(UuidEquals(*infos[0].notebookId, *notebook));
  EXPECT_TRUE(UuidEquals(*infos[0].sectionId, *section));
  EXPECT_TRUE(UuidEquals(restored.GetActivePerspectiveId(), *perspective));
  EXPECT_TRUE(UuidEquals(restored.GetActiveNoteId(), *note));
  EXPECT_TRUE(UuidEquals(restored.GetTopVisibleNoteId(), *top));
  EXPECT_EQ(restored.GetNoteListWidth(), 512);
  // The record has no key for the filter text, so "draft" is lost and the new session's empty text
  // remains.
  EXPECT_EQ(restored.GetFilterText(), QString());
  EXPECT_TRUE(restored.GetFilterWholeWordsOnly());
  EXPECT_EQ(restored.GetFilterScope(), 3);
}

// Each case passes one record with a usable section id, so the record itself must survive and just
// the unusable member falls back.
TEST(ViewSessionTest, ReadingForgivesWhatItCannotUse) {
  const CoreUuidPtr section = NewId(), note = NewId();
  const std::string sectionText = UuidToStdString(*section);
  const std::string noteText = UuidToStdString(*note);
  struct Case {
    const char* name;
    nlohmann::json record;
    // The width expected after reading; 330 is ViewSession::kDefaultNoteListWidth.
    int width;
    // Whether the note id must come back; if not, the session must hold the null id.
    bool noteKept;
  };
  // The first case pairs a bad width with a good note, to show that one rejected member does not
  // cost the others. The 32-bit case uses 1LL << 40, which is 1099511627776: it fits the 64-bit
  // read but exceeds the largest int, 2147483647, so the default stays.
  const Case cases[] = {
      {"width 0",
       {{"sectionId", sectionText}, {"activeNote", noteText}, {"noteListWidth", 0}},
       330,
       true},
      {"negative width", {{"sectionId", sectionText}, {"noteListWidth", -20}}, 330, false},
      {"missing width", {{"sectionId", sectionText}}, 330, false},
      {"width as text", {{"sectionId", sectionText}, {"noteListWidth", "400"}}, 330, false},
      {"width beyond 32 bits",
       {{"sectionId", sectionText}, {"noteListWidth", 1LL << 40}},
       330,
       false},
      {"malformed note", {{"sectionId", sectionText}, {"activeNote", "not-an-id"}}, 330, false},
      {"note as number", {{"sectionId", sectionText}, {"activeNote", 7}}, 330, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ViewSessionInfo> infos =
        ViewSessionsFromJson(nlohmann::json::array({c.record}));
    // Must be an ASSERT, since the lines below index infos[0].
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].session->GetNoteListWidth(), c.width);
    EXPECT_EQ(UuidEquals(infos[0].session->GetActiveNoteId(), *note), c.noteKept);
    if (!c.noteKept) {
      EXPECT_TRUE(infos[0].session->GetActiveNoteId().IsNull());
    }
    // A record without a notebook id reads it as the null id.
    EXPECT_TRUE(infos[0].notebookId->IsNull());
  }

  // Elements without "sectionId" and arrays that are none give nothing.
  EXPECT_TRUE(ViewSessionsFromJson(nlohmann::json::array({{{"activeNote", noteText}}, 5})).empty());
  EXPECT_TRUE(ViewSessionsFromJson(nlohmann::json::object()).empty());
}

}  // namespace
}  // namespace Kestrin
