/*
 * Checks the expanded-group set in memory and in its JSON record. The first test takes one session
 * through setting, repeating and removing values and changing the attribute, then checks that
 * copies stand apart from it. The second writes two sessions to records, appends three damaged
 * ones and reads the array back, so that the count and order of the results show which records
 * were skipped. Both compare contents through Values, which goes through the session's enumerator.
 */
#include "sessions/perspective_group_session.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "api/core_values.h"
#include "interop/auto_uuid.h"
#include "sessions/random_id_test_support.h"
#include "sessions/session_json_test_support.h"

namespace Kestrin {
namespace {

// MoveNext has to run before the first Current, so the loop starts with it; the list comes out in
// set order, whatever order the values were added in.
QStringList Values(const PerspectiveGroupSession& session) {
  QStringList values;
  const auto walk = session.GetEnumerator();
  while (walk->MoveNext()) values.append(walk->Current());
  return values;
}

TEST(PerspectiveGroupSessionTest, ValuesAreExactAndAnotherAttributeCollapsesThem) {
  const CoreUuidPtr attribute = NewId(), other = NewId();
  PerspectiveGroupSession session;
  EXPECT_TRUE(session.GetGroupAttributeId().IsNull());
  session.SetGroupAttribute(*attribute);
  // Three calls leave two values: the repeated "Work" is held once, and it precedes "work" because
  // W is U+0057 and w is U+0077.
  session.SetExpanded(QStringLiteral("work"), true);
  session.SetExpanded(QStringLiteral("Work"), true);
  session.SetExpanded(QStringLiteral("Work"), true);
  EXPECT_EQ(Values(session), (QStringList{QStringLiteral("Work"), QStringLiteral("work")}));
  EXPECT_TRUE(session.IsExpanded(QStringLiteral("work")));
  EXPECT_FALSE(session.IsExpanded(QStringLiteral("WORK")));
  EXPECT_EQ(session.FindGroup(QStringLiteral("WORK")), session.end());
  EXPECT_EQ(*session.FindGroup(QStringLiteral("Work")), QStringLiteral("Work"));

  EXPECT_EQ(session.Collapse(QStringLiteral("home")), 0u);
  session.SetExpanded(QStringLiteral("work"), false);
  EXPECT_EQ(Values(session), QStringList{QStringLiteral("Work")});

  // Taken before the attribute changes, so it can show that collapsing the source leaves a copy's
  // values alone.
  const PerspectiveGroupSession copy(session);
  // Setting the attribute already held must keep the expansions; the test compares ids by value,
  // so a reload with the same id costs the user nothing.
  session.SetGroupAttribute(*attribute);
  EXPECT_EQ(Values(session), QStringList{QStringLiteral("Work")});
  session.SetGroupAttribute(*other);
  EXPECT_TRUE(Values(session).isEmpty());
  EXPECT_TRUE(UuidEquals(session.GetGroupAttributeId(), *other));

  // Copies take the values and their own copy of the attribute.
  EXPECT_EQ(Values(copy), QStringList{QStringLiteral("Work")});
  EXPECT_TRUE(UuidEquals(copy.GetGroupAttributeId(), *attribute));
  PerspectiveGroupSession assigned;
  assigned = copy;
  EXPECT_EQ(Values(assigned), QStringList{QStringLiteral("Work")});
  // Compares addresses: equal ids are expected, but two sessions holding one id object would break
  // single ownership.
  EXPECT_NE(&assigned.GetGroupAttributeId(), &copy.GetGroupAttributeId());
}

TEST(PerspectiveGroupSessionTest, RecordsRoundTripInOrdinalOrder) {
  const CoreUuidPtr notebook = NewId(), section = NewId(), perspective = NewId(),
                    attribute = NewId();
  PerspectiveGroupSession grouped;
  grouped.SetGroupAttribute(*attribute);
  // Added as b, B, ä, a and written as B, a, b, ä: the code units are 0x42, 0x61, 0x62 and 0xE4.
  for (const char* value : {"b", "B", "\xc3\xa4", "a"})
    grouped.SetExpanded(QString::fromUtf8(value), true);
  PerspectiveGroupSession ungrouped;
  ungrouped.SetExpanded(QStringLiteral("x"), true);

  nlohmann::json records = nlohmann::json::array(
      {PerspectiveGroupSessionToJson(*notebook, *section, *perspective, grouped),
       PerspectiveGroupSessionToJson(*notebook, *section, *perspective, ungrouped)});
  EXPECT_EQ(Jq(records, QStringLiteral(".[0].expandedGroups")),
            QString::fromUtf8(R"(["B","a","b","ä"])"));
  EXPECT_EQ(Jq(records, QStringLiteral(".[1] | has(\"groupAttributeId\")")),
            QStringLiteral("false"));
  EXPECT_EQ(Jq(records, QStringLiteral(".[0].groupAttributeId")),
            u'"' + UuidToUnicodeString(*attribute) + u'"');

  records = ThroughText(records);
  // The damaged records are copies of the first with one change apiece. Of five records, the bad
  // attribute at index 2 is kept, while the missing perspective and the object in place of the
  // value array are skipped, which leaves three.
  nlohmann::json malformed = records[0];
  malformed["groupAttributeId"] = "not-an-id";
  records.push_back(malformed);
  nlohmann::json noPerspective = records[0];
  noPerspective.erase("perspectiveId");
  records.push_back(noPerspective);
  nlohmann::json noValues = records[0];
  noValues["expandedGroups"] = nlohmann::json::object();
  records.push_back(noValues);

  const std::vector<PerspectiveGroupSessionInfo> infos = PerspectiveGroupSessionsFromJson(records);
  ASSERT_EQ(infos.size(), 3u);
  EXPECT_TRUE(UuidEquals(*infos[0].notebookId, *notebook));
  EXPECT_TRUE(UuidEquals(*infos[0].sectionId, *section));
  EXPECT_TRUE(UuidEquals(*infos[0].perspectiveId, *perspective));
  EXPECT_TRUE(UuidEquals(infos[0].session->GetGroupAttributeId(), *attribute));
  EXPECT_EQ(Values(*infos[0].session), Values(grouped));
  EXPECT_TRUE(infos[1].session->GetGroupAttributeId().IsNull());
  EXPECT_EQ(Values(*infos[1].session), QStringList{QStringLiteral("x")});
  // A malformed attribute restores a null one with the values.
  EXPECT_TRUE(infos[2].session->GetGroupAttributeId().IsNull());
  EXPECT_EQ(Values(*infos[2].session), Values(grouped));
}

}  // namespace
}  // namespace Kestrin
