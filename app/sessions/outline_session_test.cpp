#include "sessions/outline_session.h"

#include <gtest/gtest.h>

#include <set>

#include "api/core_values.h"
#include "interop/auto_uuid.h"
#include "sessions/random_id_test_support.h"
#include "sessions/session_json_test_support.h"

namespace Kestrin {
namespace {

std::set<std::string> Keys(const OutlineSession& session) {
  std::set<std::string> keys;
  const auto headings = session.GetEnumerator();
  while (headings->MoveNext()) keys.insert(headings->Current().first);
  return keys;
}

TEST(OutlineSessionTest, HeadingsAreMadeOnFirstUseAndKeepTheirState) {
  OutlineSession session;
  const CoreUuidPtr note = NewId(), other = NewId();
  HeadingSession& first = session.GetHeading(*note);
  EXPECT_FALSE(first.IsExpanded());
  EXPECT_EQ(session.GetHeadingCount(), 1);
  first.SetExpanded(true);
  EXPECT_EQ(&session.GetHeading(*note), &first);
  EXPECT_EQ(session.GetHeadingCount(), 1);

  EXPECT_FALSE(session.AddHeading(*note, HeadingSession(false)));
  EXPECT_TRUE(session.GetHeading(*note).IsExpanded());
  EXPECT_TRUE(session.AddHeading(*other, HeadingSession(true)));
  EXPECT_EQ(Keys(session),
            (std::set<std::string>{UuidToStdString(*note), UuidToStdString(*other)}));

  // The walk is empty on an empty session and stays past its end.
  const OutlineSession empty;
  const auto none = empty.GetEnumerator();
  EXPECT_FALSE(none->MoveNext());
  EXPECT_FALSE(none->MoveNext());
}

TEST(OutlineSessionTest, ACopyIsNeverHoistedAndAnAssignedOneIs) {
  const CoreUuidPtr hoisted = NewId(), note = NewId();
  OutlineSession session;
  EXPECT_FALSE(session.HasNoteId());
  session.SetNoteId(*hoisted);
  session.GetHeading(*note).SetExpanded(true);
  ASSERT_TRUE(session.HasNoteId());

  const OutlineSession copy(session);
  EXPECT_FALSE(copy.HasNoteId());
  EXPECT_TRUE(copy.GetNoteId().IsNull());
  EXPECT_EQ(copy.GetHeadingCount(), 1);

  OutlineSession assigned;
  assigned.GetHeading(*NewId());
  assigned = session;
  EXPECT_TRUE(UuidEquals(assigned.GetNoteId(), *hoisted));
  EXPECT_NE(&assigned.GetNoteId(), &session.GetNoteId());
  EXPECT_EQ(Keys(assigned), Keys(session));
  assigned = assigned;
  EXPECT_TRUE(assigned.HasNoteId());

  // Un-hoisting is setting the null id.
  session.SetNoteId(*GetNullUuid());
  EXPECT_FALSE(session.HasNoteId());
}

TEST(OutlineSessionTest, RecordsKeepOnlyExpandedHeadings) {
  const CoreUuidPtr notebook = NewId(), section = NewId(), open = NewId(), closed = NewId();
  OutlineSession session;
  session.GetHeading(*open).SetExpanded(true);
  session.GetHeading(*closed);
  session.SetNoteId(*open);

  const nlohmann::json record = OutlineSessionToJson(*notebook, *section, session);
  EXPECT_EQ(Jq(record, QStringLiteral(".expandedHeadings")),
            QStringLiteral("[\"%1\"]").arg(UuidToUnicodeString(*open)));
  EXPECT_EQ(Jq(record, QStringLiteral("keys")),
            QStringLiteral(R"(["expandedHeadings","notebookId","sectionId"])"));

  nlohmann::json edited = ThroughText(record);
  edited["expandedHeadings"].push_back("not-an-id");
  edited["expandedHeadings"].push_back("");
  edited["expandedHeadings"].push_back(12);
  const nlohmann::json records = nlohmann::json::array({
      edited,
      {{"notebookId", "x"}, {"expandedHeadings", nlohmann::json::array()}},  // no section
      {{"sectionId", UuidToStdString(*section)}},                            // no headings
      {{"sectionId", UuidToStdString(*section)}, {"expandedHeadings", "a"}},
  });
  const std::vector<OutlineSessionInfo> infos = OutlineSessionsFromJson(records);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_TRUE(UuidEquals(*infos[0].notebookId, *notebook));
  EXPECT_TRUE(UuidEquals(*infos[0].sectionId, *section));
  OutlineSession& restored = *infos[0].session;
  EXPECT_EQ(Keys(restored), std::set<std::string>{UuidToStdString(*open)});
  EXPECT_TRUE(restored.GetHeading(*open).IsExpanded());
  EXPECT_FALSE(restored.HasNoteId());
}

}  // namespace
}  // namespace Kestrin
