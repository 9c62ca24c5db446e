/*
 * Checks what lookups create, what copies share and which events column changes raise. The first
 * tests go through a NotebookSession, while the ColumnChangesTest cases drive one SectionSession
 * directly. There a listener writes each event down as text, with ids replaced by letters, so a
 * case can state its starting columns, the expected order and the expected events as short
 * strings.
 */
#include "sessions/notebook_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/core_values.h"
#include "sessions/random_id_test_support.h"

namespace Kestrin {
namespace {

TEST(NotebookSessionTest, LookupsCreateTheirDefaultsOnce) {
  NotebookSession notebook;
  EXPECT_TRUE(notebook.GetActiveSectionId().IsNull());
  const CoreUuidPtr section = NewId();
  SectionSession& first = notebook.GetSectionSession(*section);
  // A new section state starts without perspectives; they too are made by lookup.
  EXPECT_TRUE(first.GetPerspectiveSessions().empty());
  // Another object with the same value finds the same entry.
  EXPECT_EQ(&notebook.GetSectionSession(*CoreUuidPtr(CloneUuid(*section))), &first);
  EXPECT_EQ(notebook.GetSectionSessions().size(), 1u);

  const CoreUuidPtr note = NewId();
  // Asking leaves no entry behind, whereas the lookup on the next line creates one that the second
  // question then finds.
  EXPECT_FALSE(notebook.HasNoteSession(*note));
  EXPECT_TRUE(notebook.GetNoteSession(*note).GetCursorPath().isEmpty());
  EXPECT_TRUE(notebook.HasNoteSession(*note));

  const CoreUuidPtr perspectiveId = NewId();
  PerspectiveSession& perspective = first.GetPerspectiveSession(*perspectiveId);
  EXPECT_FALSE(perspective.HasSorting());
  EXPECT_TRUE(perspective.GetColumns().empty());
  const CoreUuidPtr attribute = NewId();
  perspective.SetSorting(AttributeSorting(*attribute, true));
  EXPECT_TRUE(perspective.HasSorting());
  // A default-built sorting stands for none, so setting it is the way to clear a sorting.
  perspective.SetSorting(AttributeSorting());
  EXPECT_FALSE(perspective.HasSorting());

  // A looked-up column is hidden and 100 wide; a built one has no width.
  ColumnSession& column = perspective.GetColumn(*attribute);
  EXPECT_FALSE(column.IsVisible());
  EXPECT_EQ(column.GetWidth(), ColumnWidth(100));
  // Looking the column up again returns the element already in the list instead of appending a
  // second one with the same attribute.
  EXPECT_EQ(&perspective.GetColumn(*attribute), &perspective.GetColumns().front());
  EXPECT_EQ(perspective.GetColumns().size(), 1u);
  EXPECT_TRUE(ColumnSession(*attribute, true).GetWidth().IsNull());

  // Removing an id that has no entry must leave the others alone.
  notebook.RemoveSectionSession(*NewId());
  EXPECT_EQ(notebook.GetSectionSessions().size(), 1u);
  notebook.RemoveSectionSession(*section);
  EXPECT_TRUE(notebook.GetSectionSessions().empty());
}

// Twenty ids make it very unlikely that the order in which they were added is already the sorted
// one, so a container that kept insertion order would fail here.
TEST(NotebookSessionTest, SectionsAreKeptInTheOrdinalOrderOfTheirIdTexts) {
  NotebookSession notebook;
  std::vector<QString> keys;
  for (int i = 0; i < 20; ++i) {
    const CoreUuidPtr id = NewId();
    notebook.GetSectionSession(*id);
    keys.push_back(UuidToUnicodeString(*id));
  }
  // Compares the UTF-16 code units directly, so the expected order depends neither on the locale
  // nor on the comparison the map itself uses.
  std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(a.utf16()), a.size()) <
           std::u16string_view(reinterpret_cast<const char16_t*>(b.utf16()), b.size());
  });
  std::vector<QString> visited;
  for (const auto& [key, section] : notebook.GetSectionSessions()) {
    visited.push_back(key);
    // Each entry must hold the id whose text is its key, or a lookup would return the state of
    // another section.
    EXPECT_EQ(UuidToUnicodeString(section.GetSectionId()), key);
  }
  EXPECT_EQ(visited, keys);
}

// Adds up all four kinds of event, so a test can show that none at all was raised.
struct CountingListener : SectionSessionEventListener {
  void OnColumnMoved(MovedColumnSessionEventArgs*) override { ++events; }
  void OnColumnWidthChanged(ColumnSessionEventArgs*) override { ++events; }
  void OnColumnVisibilityChanged(ColumnSessionEventArgs*) override { ++events; }
  void OnColumnsChanged(PerspectiveSessionEventArgs*) override { ++events; }
  int events = 0;
};

// Different addresses with equal values show that the ids were cloned at each level: notebook,
// section and column. The copies are then changed to show that neither the listener nor the
// original notices.
TEST(NotebookSessionTest, CopiesAreDeepAndCarryNoListeners) {
  NotebookSession original;
  const CoreUuidPtr active = NewId();
  const CoreUuidPtr section = NewId();
  const CoreUuidPtr perspective = NewId();
  const CoreUuidPtr attribute = NewId();
  original.SetActiveSectionId(*active);
  CountingListener listener;
  original.GetSectionSession(*section).AddListener(&listener);
  // The column does not exist yet. It is created hidden and then shown, which counts as one change
  // and gives the single event expected below.
  original.GetSectionSession(*section).SetColumnVisible(*perspective, *attribute, true);
  original.GetNoteSession(*attribute) = NoteSession(QStringLiteral("0/1"), 4);
  ASSERT_EQ(listener.events, 1);

  NotebookSession copy(original);
  NotebookSession assigned;
  assigned = original;
  // Self-assignment has to leave the state as it was; the loop below checks this object like the
  // plain copy.
  assigned = assigned;
  for (NotebookSession* other : {&copy, &assigned}) {
    EXPECT_NE(&other->GetActiveSectionId(), &original.GetActiveSectionId());
    EXPECT_TRUE(UuidEquals(other->GetActiveSectionId(), *active));
    SectionSession& copied = other->GetSectionSession(*section);
    EXPECT_NE(&copied.GetSectionId(), &original.GetSectionSession(*section).GetSectionId());
    PerspectiveSession& copiedPerspective = copied.GetPerspectiveSession(*perspective);
    EXPECT_NE(&copiedPerspective.GetColumns()[0].GetAttributeId(),
              &original.GetSectionSession(*section)
                   .GetPerspectiveSession(*perspective)
                   .GetColumns()[0]
                   .GetAttributeId());
    EXPECT_TRUE(copiedPerspective.GetColumns()[0].IsVisible());
    EXPECT_EQ(other->GetNoteSession(*attribute).GetCursorOffset(), 4);
    // The copy tells nobody, and its changes stay its own.
    copied.SetColumnVisible(*perspective, *attribute, false);
    copied.SetColumns(*perspective, {});
  }
  // Still the one event from the setup, although both copies had a column hidden and their columns
  // replaced.
  EXPECT_EQ(listener.events, 1);
  EXPECT_TRUE(original.GetSectionSession(*section)
                  .GetPerspectiveSession(*perspective)
                  .GetColumns()[0]
                  .IsVisible());
}

// The events one column change raised, in order.
struct RecordingListener : SectionSessionEventListener {
  void OnColumnMoved(MovedColumnSessionEventArgs* args) override {
    events.push_back("moved " + Name(args->GetColumn().GetAttributeId()) + " after " +
                     Name(args->GetAfterAttributeId()));
  }
  // The new width is not recorded, so tests that care about the value have to read it from the
  // column.
  void OnColumnWidthChanged(ColumnSessionEventArgs* args) override {
    events.push_back("width " + Name(args->GetColumn().GetAttributeId()));
  }
  void OnColumnVisibilityChanged(ColumnSessionEventArgs* args) override {
    events.push_back("visible " + Name(args->GetColumn().GetAttributeId()));
  }
  void OnColumnsChanged(PerspectiveSessionEventArgs*) override { events.push_back("columns"); }

  // Finds the name by the id's value, as events carry their own id objects; an id outside the
  // fixture's list gives "?", which no expected text contains.
  std::string Name(const KestrinCore::Uuid& id) const {
    for (const auto& [name, known] : *ids) {
      if (UuidEquals(*known, id)) return name;
    }
    return "?";
  }
  // Borrowed from the fixture, and needed before the first event or call of Name, which reads it
  // without a null check.
  const std::vector<std::pair<std::string, CoreUuidPtr>>* ids = nullptr;
  std::vector<std::string> events;
};

// Gives each test a section, a perspective id and four named attribute ids, with the listener not
// yet registered. Tests call Start to set the columns and begin listening.
class ColumnChangesTest : public ::testing::Test {
 protected:
  ColumnChangesTest() : section_(*NewId(), {}) {
    for (const char* name : {"A", "B", "C", "X"}) ids_.emplace_back(name, NewId());
    listener_.ids = &ids_;
  }
  const KestrinCore::Uuid& Id(const std::string& name) const {
    for (const auto& [known, id] : ids_) {
      if (known == name) return *id;
    }
    // A misspelt name ends the test with an exception instead of passing a wrong id on.
    throw std::out_of_range(name);
  }
  // Columns named by letters, visible and without width; listening from here on.
  void Start(const std::string& names) {
    ColumnSessions columns;
    for (char name : names) columns.emplace_back(Id(std::string(1, name)), true);
    // Written straight into the list, past the section's own methods, so that setting up raises no
    // event.
    section_.GetPerspectiveSession(*perspective_).GetColumns() = columns;
    section_.AddListener(&listener_);
    // The second registration must change nothing: the tests expect every event once, and a single
    // removal has to be enough.
    section_.AddListener(&listener_);
  }
  std::string Order() {
    std::string names;
    for (const ColumnSession& column : section_.GetPerspectiveSession(*perspective_).GetColumns())
      names += listener_.Name(column.GetAttributeId());
    return names;
  }

  std::vector<std::pair<std::string, CoreUuidPtr>> ids_;
  CoreUuidPtr perspective_ = NewId();
  SectionSession section_;
  RecordingListener listener_;
};

// Each case starts from given columns, moves or adds one, and checks both the resulting order and
// the events.
TEST_F(ColumnChangesTest, MovesAndAdditions) {
  struct Case {
    const char* start;
    const char* column;
    const char* after;
    bool add;
    const char* order;
    std::vector<std::string> events;
  };
  // In the first case C leaves ABC and goes in behind A, giving ACB and one event. B after A is
  // already in place and stays silent, but B after itself is reported although the order stays.
  // Columns that a move has to create raise nothing, even when both are missing. Adding X after A
  // reports the move and then the changed columns; after B, the last column, X needs no move.
  const Case cases[] = {
      {"ABC", "C", "A", false, "ACB", {"moved C after A"}},
      {"ABC", "A", "C", false, "BCA", {"moved A after C"}},
      {"ABC", "B", "A", false, "ABC", {}},
      {"ABC", "B", "B", false, "ABC", {"moved B after B"}},
      {"", "A", "B", false, "BA", {}},
      {"AC", "B", "C", false, "ACB", {}},
      {"AB", "X", "A", true, "AXB", {"moved X after A", "columns"}},
      {"AB", "X", "B", true, "ABX", {"columns"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + ": " + c.column + " after " + c.after);
    // In the first round the listener is not registered yet, so removing an unknown one must be
    // harmless.
    section_.RemoveListener(&listener_);
    listener_.events.clear();
    Start(c.start);
    if (c.add) {
      section_.AddColumn(*perspective_, ColumnSession(Id(c.column), true), Id(c.after));
    } else {
      section_.MoveColumn(*perspective_, Id(c.column), Id(c.after));
    }
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(listener_.events, c.events);
  }
  // Columns that a move had to create are hidden and 100 wide.
  section_.RemoveListener(&listener_);
  Start("");
  // Neither A nor B exists, so the move creates both.
  section_.MoveColumn(*perspective_, Id("A"), Id("B"));
  for (const ColumnSession& column : section_.GetPerspectiveSession(*perspective_).GetColumns()) {
    EXPECT_FALSE(column.IsVisible());
    EXPECT_EQ(column.GetWidth(), ColumnWidth(100));
  }
}

TEST_F(ColumnChangesTest, VisibilityAndWidthTellOnlyOfChanges) {
  Start("A");
  const KestrinCore::Uuid& a = Id("A");
  section_.SetColumnVisible(*perspective_, a, true);
  section_.SetColumnWidth(*perspective_, a, ColumnWidth());
  // A starts visible and without a width, so both calls set what is already there.
  EXPECT_TRUE(listener_.events.empty());
  // From no width to 100 and back to none are two changes, hence "width A" twice in the expected
  // list.
  section_.SetColumnWidth(*perspective_, a, ColumnWidth(100));
  section_.SetColumnWidth(*perspective_, a, ColumnWidth());
  section_.SetColumnVisible(*perspective_, a, false);
  // A missing column is made hidden: showing it is a change, hiding it is none.
  section_.SetColumnVisible(*perspective_, Id("B"), false);
  section_.SetColumnVisible(*perspective_, Id("C"), true);
  EXPECT_EQ(listener_.events,
            (std::vector<std::string>{"width A", "width A", "visible A", "visible C"}));
  // B was created as well, although hiding it raised no event.
  EXPECT_EQ(Order(), "ABC");
}

TEST_F(ColumnChangesTest, ReplacingAlwaysTellsAndRemovingNeverDoes) {
  // The doubled A shows that removal takes out every match and not just the first.
  Start("AAB");
  const CoreUuidPtr other = NewId();
  // A second perspective also holds A, because RemoveColumn is given no perspective and has to
  // reach them all.
  section_.GetPerspectiveSession(*other).GetColumns().emplace_back(Id("A"), true);
  section_.GetPerspectiveSession(*other).GetColumns().emplace_back(Id("C"), false, ColumnWidth(70));
  section_.RemoveColumn(Id("A"));
  EXPECT_EQ(Order(), "B");
  const ColumnSessions& rest = section_.GetPerspectiveSession(*other).GetColumns();
  ASSERT_EQ(rest.size(), 1u);
  // The width identifies the survivor as C, untouched by the removal beside it.
  EXPECT_EQ(rest[0].GetWidth(), ColumnWidth(70));
  EXPECT_TRUE(listener_.events.empty());

  // A copy, since a reference would point into the very list that SetColumns replaces.
  const ColumnSessions same = section_.GetPerspectiveSession(*perspective_).GetColumns();
  section_.SetColumns(*perspective_, same);
  section_.RemoveListener(&listener_);
  // Removing the listener again must be harmless.
  section_.RemoveListener(&listener_);
  section_.SetColumns(*perspective_, same);
  // The first replacement is told although the columns are equal; the one after the removal is not
  // heard.
  EXPECT_EQ(listener_.events, std::vector<std::string>{"columns"});
}

}  // namespace
}  // namespace Kestrin
