/*
 * Exercises a WindowSession through its public calls: the defaults, which changes reach a
 * listener, and the JSON record. Each test builds its own sessions, so nothing carries over
 * between them. ExpectDefaults holds the one list of starting values, and CountingListener counts
 * notifications and can act inside one. Within a test the order of steps matters, because later
 * expectations read the state that earlier changes left.
 */
#include "commands/window_session.h"

#include <gtest/gtest.h>

#include <functional>

#include "api/core_values.h"
#include "base/json_utils.h"
#include "interop/core_conversions.h"

namespace Kestrin {
namespace {

// Counts first, then runs the optional reaction, so a listener that removes itself during a call
// has still counted that call.
class CountingListener : public WindowSessionEventListener {
 public:
  void OnWindowSessionChanged(WindowSession&) override {
    ++calls;
    // Calling an empty std::function throws, so a listener without a reaction has to skip this.
    if (react) react();
  }
  int calls = 0;
  std::function<void()> react;
};

CoreUuidPtr RandomId() { return CoreUuidPtr(CreateRandomUuid()); }

// Stops at no failure; the number streamed with a pane's check names the pane, for example 3 for
// NotebookList.
void ExpectDefaults(const WindowSession& session) {
  for (WindowPane pane : kWindowPanes) {
    const bool visible = pane == WindowPane::Attributes || pane == WindowPane::NotebookList;
    EXPECT_EQ(session.IsPaneVisible(pane), visible) << static_cast<int>(pane);
    EXPECT_EQ(session.GetPaneSize(pane), DIP(0)) << static_cast<int>(pane);
  }
  EXPECT_TRUE(session.GetExpandedNotebooks().empty());
  EXPECT_TRUE(session.GetCollapsedAttributeCategories().empty());
  EXPECT_FALSE(session.IsEditorModeEnabled());
}

TEST(WindowSessionTest, AFreshSessionAndACopyOfOneAnswerTheDefaults) {
  WindowSession fresh;
  ExpectDefaults(fresh);
  // The temporary copy lives until the end of this full expression, so the reference stays valid
  // throughout the checks.
  ExpectDefaults(*NewWindowSession(fresh));

  // A copy onto a changed session brings every pane back, the untouched ones included.
  WindowSession changed;
  // Moves one shown pane and one hidden pane away from their defaults, so the copy has to correct
  // visibility in both directions.
  changed.SetPaneVisible(WindowPane::Attributes, false);
  changed.SetPaneVisible(WindowPane::Tags, true);
  changed.SetPaneSize(WindowPane::Search, DIP(120));
  changed.AddCollapsedAttributeCategory(QStringLiteral("Dates"));
  changed.SetEditorModeEnabled(true);
  changed.CopyFrom(fresh);
  // The fresh session has no size stored for Search, yet the 120 must go: copying just the stored
  // sizes would leave it behind.
  EXPECT_EQ(changed.GetPaneSize(WindowPane::Search), DIP(0));
  ExpectDefaults(changed);
}

TEST(WindowSessionTest, ListenersHearOnlyRealChangesOfTheLayout) {
  WindowSession session;
  CountingListener listener;
  session.AddListener(&listener);
  // If this added a second entry, each case below that expects 1 would count 2.
  session.AddListener(&listener);  // once

  struct Case {
    const char* what;
    std::function<void()> change;
    int calls;
  };
  const CoreUuidPtr notebook = RandomId();
  // The cases share one session and depend on their order: "toggle" hides the pane that "new
  // visibility" showed, and "same size" is no change just because "new size" stored 200 before it.
  const std::vector<Case> cases = {
      {"same visibility", [&] { session.SetPaneVisible(WindowPane::Attributes, true); }, 0},
      {"new visibility", [&] { session.SetPaneVisible(WindowPane::Backlinks, true); }, 1},
      {"toggle", [&] { session.TogglePaneVisible(WindowPane::Backlinks); }, 1},
      {"size 0 never stored", [&] { session.SetPaneSize(WindowPane::Tags, DIP(0)); }, 0},
      {"new size", [&] { session.SetPaneSize(WindowPane::Tags, DIP(200)); }, 1},
      {"same size", [&] { session.SetPaneSize(WindowPane::Tags, DIP(200)); }, 0},
      {"editor mode", [&] { session.SetEditorModeEnabled(true); }, 1},
      {"same editor mode", [&] { session.SetEditorModeEnabled(true); }, 0},
      {"sets",
       [&] {
         session.AddExpandedNotebook(*notebook);
         session.AddCollapsedAttributeCategory(QStringLiteral("Dates"));
         // Replaces the whole set, so {Dates} becomes {Tasks}; the removals after the loop rely on
         // that and return 0 for Dates and 1 for Tasks.
         session.SetCollapsedAttributeCategories({QStringLiteral("Tasks")});
       },
       0},
  };
  for (const Case& c : cases) {
    // Zeroed for each case, so the expected number covers that change alone.
    listener.calls = 0;
    c.change();
    EXPECT_EQ(listener.calls, c.calls) << c.what;
  }
  EXPECT_TRUE(session.IsNotebookExpanded(*notebook));
  EXPECT_EQ(session.RemoveCollapsedAttributeCategory(QStringLiteral("Dates")), 0);
  EXPECT_EQ(session.RemoveCollapsedAttributeCategory(QStringLiteral("Tasks")), 1);
  session.RemoveExpandedNotebook(*notebook);
  EXPECT_FALSE(session.IsNotebookExpanded(*notebook));
}

TEST(WindowSessionTest, AListenerRemovingItselfLeavesTheOthersNotified) {
  WindowSession session;
  CountingListener leaving, staying;
  // The removal happens while the session is still notifying, which must not make it skip or lose
  // the other listener.
  leaving.react = [&] { session.RemoveListener(&leaving); };
  session.AddListener(&leaving);
  session.AddListener(&staying);
  session.TogglePaneVisible(WindowPane::Search);
  session.TogglePaneVisible(WindowPane::Search);
  // The first toggle reaches both listeners and the second only the one that stayed, hence 1 and
  // 2.
  EXPECT_EQ(leaving.calls, 1);
  EXPECT_EQ(staying.calls, 2);
}

TEST(WindowSessionTest, TheRecordRoundTripsAndMissingKeysKeepTheCurrentValues) {
  WindowSession session;
  session.SetPaneVisible(WindowPane::NotebookList, false);
  session.SetPaneVisible(WindowPane::MessageLog, true);
  session.SetPaneSize(WindowPane::Attributes, DIP(250));
  const CoreUuidPtr notebook = RandomId();
  session.AddExpandedNotebook(*notebook);
  session.AddCollapsedAttributeCategory(QStringLiteral("Dates"));
  session.SetEditorModeEnabled(true);

  const JsonValue record = WindowSessionToJson(session);
  QStringList keys;
  for (const JsonValue::Pair& pair : record.Pairs()) keys << pair.first;
  // Eight panes with two keys each and three more make 19. The notebook list's keys have no "Pane"
  // in them, unlike the other panes' keys. A renamed key would count as missing when an older
  // record is read, and its value would be silently dropped.
  EXPECT_EQ(keys, (QStringList{
                      "attributesPaneVisible", "attributesPaneSize", "backlinksPaneVisible",
                      "backlinksPaneSize", "messageLogPaneVisible", "messageLogPaneSize",
                      "notebookListVisible", "notebookListSize", "noteStructurePaneVisible",
                      "noteStructurePaneSize", "revisionsPaneVisible", "revisionsPaneSize",
                      "searchPaneVisible", "searchPaneSize", "tagsPaneVisible", "tagsPaneSize",
                      "expandedNotebooks", "collapsedAttributeCategories", "editorModeEnabled"}));

  WindowSession read;
  // Goes through text and the parser, so the written form is tested too, not just the value in
  // memory.
  ReadWindowSessionJson(read, ParseJsonObject(record.ToJson().toUtf8()));
  EXPECT_FALSE(read.IsPaneVisible(WindowPane::NotebookList));
  EXPECT_TRUE(read.IsPaneVisible(WindowPane::MessageLog));
  EXPECT_EQ(read.GetPaneSize(WindowPane::Attributes), DIP(250));
  EXPECT_TRUE(read.IsNotebookExpanded(*notebook));
  EXPECT_EQ(read.GetCollapsedAttributeCategories(), std::set<QString>{QStringLiteral("Dates")});
  EXPECT_TRUE(read.IsEditorModeEnabled());
  // Comparing whole records also covers the panes that have no expectation of their own above.
  EXPECT_EQ(WindowSessionToJson(read).ToJson(), record.ToJson());

  // Missing keys, a fraction and an identifier that is none leave what the session holds.
  ReadWindowSessionJson(read, ParseJsonObject(R"({"tagsPaneVisible":true,"attributesPaneSize":1.5,
                                                  "expandedNotebooks":["nonsense"]})"));
  EXPECT_TRUE(read.IsPaneVisible(WindowPane::Tags));
  EXPECT_FALSE(read.IsPaneVisible(WindowPane::NotebookList));
  EXPECT_EQ(read.GetPaneSize(WindowPane::Attributes), DIP(250));
  // The key is present and holds a list, so the set is replaced: "nonsense" is left out and the
  // notebook expanded before is gone as well.
  EXPECT_TRUE(read.GetExpandedNotebooks().empty());
  EXPECT_TRUE(read.IsEditorModeEnabled());
}

}  // namespace
}  // namespace Kestrin
