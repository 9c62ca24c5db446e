/*
 * Checks which places the history records, how it moves between them and what a suspension holds
 * back. Places makes one link per letter and Describe turns a history back into letters, so an
 * expected state reads as a string such as "A [B] C". Describe uses only the public getters, so
 * comparing its strings tests GetBack and GetForward too.
 */
#include "sessions/navigation_history.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "api/core_values.h"
#include "interop/core_strings.h"
#include "sessions/app_link_utils.h"

namespace Kestrin {
namespace {

// Places named by one letter: a note link whose caption is the letter.
class Places {
 public:
  // A letter gets its random note id on first use and the same link from then on, so 'A' asked for
  // twice gives equal places, while 'A' and 'B' differ in id and caption.
  const KestrinCore::AppLink& operator()(char name) {
    auto found = links_.find(name);
    if (found == links_.end()) {
      const KestrinCore::DestroyingPtr<KestrinCore::Uuid> note(CreateRandomUuid());
      found = links_
                  .emplace(name, CreateNoteAutoAppLink(QStringLiteral("/n/Book.knb"), *note,
                                                       QString(QChar(name))))
                  .first;
    }
    return *found->second;
  }

 private:
  std::map<char, AutoAppLink> links_;
};

// The whole history as letters, the current place in brackets: "A [B] C".
QString Describe(const NavigationHistory& history) {
  QStringList names;
  auto name = [](const KestrinCore::AppLink& link) { return ToUnicodeString(link.GetCaption()); };
  // GetBack counts steps from the current place, so running n downwards lists the oldest first: at
  // index 2 it reads GetBack(2), then GetBack(1).
  for (uint32_t n = history.GetCurrentIndex(); n > 0; --n) names.append(name(*history.GetBack(n)));
  if (const KestrinCore::AppLink* current = history.GetBack(0))
    names.append(u'[' + name(*current) + u']');
  for (uint32_t n = 1; n <= history.GetForwardCount(); ++n)
    names.append(name(*history.GetForward(n)));
  return names.join(u' ');
}

TEST(NavigationHistoryTest, RecordingPlaces) {
  struct Case {
    const char* name;
    int maximum;
    const char* added;  // letters added in order
    uint32_t backBeforeLast;
    const char* expected;
  };
  // For "ABCD" with one step back and room to spare, A B [C] becomes A [B] C, and adding D drops C
  // to give A B [D]. With a maximum of 3 the same steps also lose A.
  const Case cases[] = {
      {"equal current place adds nothing", 255, "AA", 0, "[A]"},
      {"equal place elsewhere is recorded", 255, "ABA", 0, "A B [A]"},
      {"back then add forgets the forward places", 255, "ABCD", 1, "A B [D]"},
      {"back then add the old current place again", 255, "ABB", 1, "A [B]"},
      {"full with the current place inside", 3, "ABCD", 1, "B [D]"},
      {"full with the current place the oldest", 3, "ABCD", 2, "[D]"},
      {"full with the current place the newest", 3, "ABCD", 0, "B C [D]"},
      {"maximum one", 1, "ABC", 0, "[C]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Places place;
    NavigationHistory history(c.maximum);
    const std::string added = c.added;
    for (size_t i = 0; i < added.size(); ++i) {
      // The step back comes just before the last letter is added; a value of 0 leaves the current
      // place alone.
      if (i + 1 == added.size()) history.GoBack(c.backBeforeLast);
      history.Add(place(added[i]));
    }
    EXPECT_EQ(Describe(history), QString::fromLatin1(c.expected));
  }
}

TEST(NavigationHistoryTest, MovingAndReading) {
  Places place;
  NavigationHistory history(NavigationHistory::kMainWindowMaximumCount);
  EXPECT_EQ(history.GetCurrentIndex(), 0u);
  EXPECT_EQ(history.GetForwardCount(), 0u);
  EXPECT_EQ(history.GetBack(0), nullptr);
  EXPECT_EQ(history.GetForward(0), nullptr);
  history.GoBack(1);
  history.GoForward(1);
  EXPECT_EQ(Describe(history), QString());

  // The std::string matters: looping over the literal itself would also pass its terminating null
  // as a name.
  for (char name : std::string("ABC")) history.Add(place(name));
  history.GoBack(1);
  EXPECT_EQ(Describe(history), QStringLiteral("A [B] C"));
  EXPECT_TRUE(history.GetBack(0)->Equals(place('B')));
  EXPECT_TRUE(history.GetForward(0)->Equals(place('B')));
  // B has one place on either side, so two steps either way give null.
  EXPECT_EQ(history.GetBack(2), nullptr);
  EXPECT_EQ(history.GetForward(2), nullptr);

  history.GoBack(2);  // more than the places behind
  history.GoForward(0);
  history.GoForward(2);  // more than the places ahead
  EXPECT_EQ(Describe(history), QStringLiteral("A [B] C"));
  history.GoForward(1);
  EXPECT_EQ(Describe(history), QStringLiteral("A B [C]"));
  history.GoBack(2);
  EXPECT_EQ(Describe(history), QStringLiteral("[A] B C"));

  // The caption follows an edited title; an equal place keeps its object.
  const KestrinCore::AppLink* held = history.GetBack(0);
  history.ReplaceCurrent(place('A'));
  EXPECT_EQ(history.GetBack(0), held);
  history.ReplaceCurrent(place('Z'));
  EXPECT_EQ(Describe(history), QStringLiteral("[Z] B C"));

  history.Clear();
  EXPECT_EQ(Describe(history), QString());
  // With no current place there is nothing to replace, so the link must not become the first
  // place.
  history.ReplaceCurrent(place('A'));
  EXPECT_EQ(Describe(history), QString());
}

TEST(NavigationHistoryTest, NothingIsRecordedWhileSuspended) {
  Places place;
  NavigationHistory history(NavigationHistory::kMainWindowMaximumCount);
  history.Add(place('A'));
  {
    ScopedNavigationHistorySuspension outer(history);
    {
      ScopedNavigationHistorySuspension inner(history);
      history.Add(place('B'));
    }
    // Only the inner suspension has ended and the count has gone from 2 to 1, so C must be left
    // out too.
    EXPECT_TRUE(history.IsSuspended());
    history.Add(place('C'));
  }
  EXPECT_FALSE(history.IsSuspended());
  history.Resume();  // unbalanced: ignored
  EXPECT_FALSE(history.IsSuspended());
  history.Add(place('D'));
  EXPECT_EQ(Describe(history), QStringLiteral("A [D]"));
}

}  // namespace
}  // namespace Kestrin
