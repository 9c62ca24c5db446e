/*
 * Tests the heading parser, the row nesting, the selection by path and the presenter's handling of
 * reports and clicks. Entry and Report build the JSON, and Shown feeds it to a pane view in the
 * order the presenter uses: begin, clear, add, end. The last test wires a presenter to a
 * stand-alone window object and records the commands it runs.
 */
#include "info/panes/note_structure_pane.h"

#include <gtest/gtest.h>

#include "commands/test_views.h"
#include "info/panes/panes_test_support.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// A heading entry as the editor page sends it.
QString Entry(const char* tag, const char* text, const char* path) {
  // The template wants text before tag, unlike the parameters. Values are inserted unescaped, so
  // they must hold no quotes or backslashes.
  return QStringLiteral(R"({"tx":"%1","tg":"%2","xp":"%3"})").arg(text, tag, path);
}

// The number is the position in the whole report, not a count per tag: {"h1", "h2"} gives "h1-1"
// at "/h1[1]" and "h2-2" at "/h2[2]".
QString Report(std::initializer_list<const char*> tags) {
  QStringList entries;
  int n = 0;
  for (const char* tag : tags) {
    ++n;
    const QByteArray text = QByteArray(tag) + "-" + QByteArray::number(n);
    const QByteArray path = "/" + QByteArray(tag) + "[" + QByteArray::number(n) + "]";
    entries << Entry(tag, text.constData(), path.constData());
  }
  return u'[' + entries.join(u',') + u']';
}

QStringList Shown(NoteStructurePaneViewImpl& view, const QString& report) {
  const std::optional<NoteHeadings> headings = ParseNoteHeadings(report);
  // The marker text keeps a failed parse apart from a report without headings.
  if (!headings) return {QStringLiteral("not parsed")};
  view.BeginUpdate();
  view.Clear();
  for (const NoteHeading& heading : *headings)
    view.AddHeading(heading.text, heading.level, heading.path);
  view.EndUpdate();
  return view.GetRowTexts();
}

TEST(NoteStructurePaneTest, HeadingsNestByLevelAndBadEntriesAreSkipped) {
  EnsureTestApplication();
  PaneTestDock dock;
  NoteStructurePaneViewImpl view(dock.dock, 1.0, {});
  struct Case {
    QString report;
    QStringList expected;
  } cases[] = {
      {Report({"h1", "h2", "h3", "h2"}), {"h1-1", " h2-2", "  h3-3", " h2-4"}},
      {Report({"h1", "h3", "h2"}), {"h1-1", " h3-2", " h2-3"}},
      {Report({"h2", "h1"}), {"h2-1", "h1-2"}},
      {Report({"h1", "h4", "h3", "h1"}), {"h1-1", " h4-2", " h3-3", "h1-4"}},
      // A tag without a level digit, or none at all, drops only its own entry.
      {u'[' + Entry("h1", "one", "/h1") + u',' + Entry("", "bad", "/p") + u',' +
           Entry("hx", "worse", "/x") + R"(,{"tx":"no tag"},{"tg":"h2"})" + u']',
       {"one", " "}},
      {QStringLiteral("[]"), {}},
      {QStringLiteral("{\"tx\":1}"), {"not parsed"}},
  };
  // One view serves all cases, so rows left over from an earlier case would show up as a failure.
  // In the bad-entry case the blank row is the h2 without text, nested under "one".
  for (const Case& c : cases)
    EXPECT_EQ(Shown(view, c.report), c.expected) << c.report.toStdString();
  // A missing key reads as the empty text.
  const std::optional<NoteHeadings> partial = ParseNoteHeadings(R"([{"tg":"h3"}])");
  // Stops the test here on failure, as the next line dereferences the value.
  ASSERT_TRUE(partial.has_value());
  EXPECT_EQ(*partial, (NoteHeadings{{QString(), QString(), 3}}));
}

TEST(NoteStructurePaneTest, TheActivePathSelectsIgnoringCase) {
  EnsureTestApplication();
  PaneTestDock dock;
  NoteStructurePaneViewImpl view(dock.dock, 1.0, {});
  Shown(view, Report({"h1", "h2", "h2"}));
  // The upper-case path has to find "/h2[2]".
  view.SelectHeading(QStringLiteral("/H2[2]"));
  EXPECT_EQ(view.GetSelectedText(), QStringLiteral("h2-2"));
  // An unknown path leaves the selection where it was, while the empty one below clears it.
  view.SelectHeading(QStringLiteral("/nowhere"));
  EXPECT_EQ(view.GetSelectedText(), QStringLiteral("h2-2"));
  view.SelectHeading(QString());
  EXPECT_EQ(view.GetSelectedText(), QString());
}

TEST(NoteStructurePaneTest, ThePresenterTakesReportsOfItsViewAndScrollsOnAClick) {
  EnsureTestApplication();
  PaneTestDock dock;
  dock.form.show();
  NoteStructurePaneViewImpl view(dock.dock, 1.0, {});
  PaneTestWindow window;
  // Set before the presenter exists, so its constructor has to pick the visibility up from the
  // session.
  window.session.SetPaneVisible(WindowPane::NoteStructure, true);
  std::vector<std::string> ran;
  QString scrolledTo;
  NoteStructurePanePresenter presenter(view, window, nullptr,
                                       [&](const std::string& id, CommandArgs* args) {
                                         ran.push_back(id);
                                         // Just the scroll command carries a string, so the plain
                                         // arguments of the second command do not overwrite
                                         // scrolledTo.
                                         if (auto* path = dynamic_cast<StringCommandArgs*>(args))
                                           scrolledTo = path->GetValue();
                                       });
  EXPECT_TRUE(view.IsVisible());
  ViewLog log;
  TestCoreSession session(1);
  // The id 7 is what UpdateHeadings compares; the report for 8 below must be dropped.
  TestView shown(&window, 7, &session, NewId(), &log);
  window.ChangeActiveView(&shown);
  const std::optional<NoteHeadings> headings = ParseNoteHeadings(Report({"h1", "h2"}));
  // Another view's report changes nothing.
  presenter.UpdateHeadings(8, *headings, QString());
  EXPECT_TRUE(view.GetRowTexts().isEmpty());
  presenter.UpdateHeadings(7, *headings, QStringLiteral("/h2[2]"));
  EXPECT_EQ(view.GetRowTexts(), (QStringList{"h1-1", " h2-2"}));
  EXPECT_EQ(view.GetSelectedText(), QStringLiteral("h2-2"));
  // The view's list has no focused note: the information panel shows.
  EXPECT_TRUE(view.IsInfoVisible());
  presenter.SetActiveHeading(QStringLiteral("/h1[1]"));
  EXPECT_EQ(view.GetSelectedText(), QStringLiteral("h1-1"));

  view.ClickRow(view.GetTreeList().GetFirstNode());
  EXPECT_EQ(ran, (std::vector<std::string>{"View.ScrollToXPath", "View.ActivateNoteEditor"}));
  EXPECT_EQ(scrolledTo, QStringLiteral("/h1[1]"));

  window.session.SetPaneVisible(WindowPane::NoteStructure, false);
  EXPECT_FALSE(view.IsVisible());
  // The view is declared after the presenter and destroyed before it, so it is detached here;
  // otherwise the presenter's destructor would call RemoveListener on a destroyed view.
  window.ChangeActiveView(nullptr);
}

}  // namespace
}  // namespace Kestrin
