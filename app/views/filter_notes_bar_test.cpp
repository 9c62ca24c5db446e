// The filter-notes bar: the presenter with its view over a real line edit offscreen, a real
// notebook's filter sessions, and a view whose list records what it is told.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "api/core_values.h"
#include "api/section.h"
#include "api/section_group.h"
#include "commands/test_views.h"
#include "mainwindow/test_note_list.h"
#include "platform/test_application.h"
#include "sessions/core_session_impl.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view_event_args.h"
#include "sessions/view_session.h"
#include "settings/recent_list.h"
#include "views/filter_notes_bar_presenter.h"
#include "views/filter_notes_bar_view_impl.h"

namespace Kestrin {
namespace {

// A view that keeps its own filter state in a session and holds one listener slot. The presenter
// registers itself there, so a test raises a view event by calling listener directly. A second
// registration replaces the first.
class FilterTestView final : public TestView {
 public:
  using TestView::TestView;
  NoteList* GetActiveNoteList() override { return list; }
  ViewSession* GetViewSession() override { return &session; }
  void AddListener(ViewEventListener* l) override { listener = l; }
  // Ignores which listener asks to go: a removal empties the slot.
  void RemoveListener(ViewEventListener*) override { listener = nullptr; }
  // Borrowed, and null until the test sets it, so it is set before a presenter is built over the
  // view.
  NoteList* list = nullptr;
  ViewSession session;
  ViewEventListener* listener = nullptr;
};

// A note list that records the filter texts it is handed and otherwise gives fixed answers or
// forwards to a plain test list. Its counts stay at 2 whatever the filter is, so the status test
// passes its own numbers in event arguments.
class CountingList final : public NoteList {
 public:
  explicit CountingList(View* view) : inner_(view) {}
  bool Execute(const std::string& id, CommandArgs* args) override {
    return inner_.Execute(id, args);
  }
  CommandState GetState(const std::string& id, CommandArgs* args) override {
    return inner_.GetState(id, args);
  }
  void GetFontFormatting(FontFormatting& f) override { inner_.GetFontFormatting(f); }
  void ApplyFontFormatting(const FontFormatting& f) override { inner_.ApplyFontFormatting(f); }
  View* GetView() override { return inner_.GetView(); }
  bool HasFocus() override { return false; }
  void Activate() override {}
  bool IsActive() override { return true; }
  bool IsOutline() override { return true; }
  bool IsFlatList() override { return false; }
  bool IsEmpty() override { return false; }
  int GetNoteCount() override { return 2; }
  int GetVisibleNoteCount() override { return 2; }
  bool HasSelectedNotes() override { return false; }
  bool IsFocusedNodeSelected() override { return false; }
  int GetSelectionCount() override { return 0; }
  bool IsSingleNoteSelected() override { return false; }
  bool IsSingleSelectionFocused() override { return false; }
  bool IsSingleFocusedNote() override { return false; }
  bool HasVisibleSingleSelection() override { return false; }
  const KestrinCore::Uuid& GetSelectedNoteId() override { return inner_.GetSelectedNoteId(); }
  QString GetSelectedNoteTitle() override { return QString(); }
  bool CanEditSelectedNote() override { return false; }
  bool AreSelectedNotesEditable() override { return false; }
  EditabilityStatus GetSelectionEditability() override { return EditabilityStatus::ReadOnly; }
  bool AreSelectedNotesEditableCached() override { return false; }
  EditabilityStatus GetCachedSelectionEditability() override { return EditabilityStatus::ReadOnly; }
  bool IsNoteSelected(const KestrinCore::Uuid&) override { return false; }
  NoteIdEnumerator* CreateSelectedNoteEnumerator(int) override { return nullptr; }
  std::vector<AutoUuid> GetSelectedNoteIds(int) override { return {}; }
  NotePositionInfo GetSelectedNotePosition() override { return {}; }
  AutoUuid GetTopVisibleNoteId() override { return AutoUuid(); }
  Variant GetCommonValue(const KestrinCore::Uuid&) override { return Variant(); }
  bool AllSelectedNotesHaveAttribute(const KestrinCore::Uuid&) override { return false; }
  AutoUuid GetNoteIdAfterRemoval() override { return AutoUuid(); }
  void GetCommonCharacterFormatting(KestrinCore::CharacterFormatting&) override {}
  void ApplyCharacterFormatting(const KestrinCore::CharacterFormatting&) override {}
  bool SelectedNoteTitleContains(const QString&) override { return false; }
  void SelectNoteByTitle(const QString& text) override { selectedByTitle << text; }
  void SelectNote(const KestrinCore::Uuid&) override {}
  void SelectNotes(const std::vector<AutoUuid>&) override {}
  void Refresh() override {}
  // Only records the text and does not ask the filter about its notes; the tests call
  // FilterAccepts themselves. An empty entry stands for a cleared filter.
  void ApplyFilter(const QString& text) override { applied << text; }
  bool IsEditing() override { return false; }
  void EndEdit() override {}
  void CancelEdit() override {}

  QStringList applied;
  QStringList selectedByTitle;

 private:
  TestNoteList inner_;
};

// Wires a presenter, a bar view and a line edit to a notebook in a temporary folder. The two notes
// differ in where they hold the word "harbour", so a scope shows in which note is accepted.
class FilterNotesBarTest : public ::testing::Test {
 protected:
  // Builds from the bottom up: notebook, section, notes, view, list, widgets, bar view, presenter.
  // The later objects borrow the earlier ones by pointer or reference, so the order matters. A
  // failed ASSERT ends the setup and skips the test body, but TearDown still runs, and resetting
  // empty pointers is harmless.
  void SetUp() override {
    EnsureTestApplication();
    ASSERT_TRUE(folder_.isValid());
    FallibleEntityManagerPtr opened = OpenEntityManager(folder_.filePath(QStringLiteral("F.knb")));
    ASSERT_TRUE(opened && opened->IsValid());
    session_ =
        std::make_unique<CoreSessionImpl>(1, folder_.filePath(QStringLiteral("F.knb")),
                                          opened->GetValue(), nullptr, false, ProgressFactory());
    manager_ = session_->GetEntityManager();
    {
      // The block ends this transaction before AddNote opens one of its own.
      ScopedTransaction transaction(session_.get());
      section_ = AutoUuid(CreateSection(*manager_, GetUserRootSectionGroupId(), QStringLiteral("S"),
                                        KestrinCore::PerspectiveType::Tree, *GetNullUuid())
                              ->GetId());
      transaction.Commit();
    }
    // The first note has the word in its title only, the second in its tags only: title scope
    // accepts the first, tags scope the second.
    harbour_ = AddNote(QStringLiteral("Harbour walk"), QString());
    market_ = AddNote(QStringLiteral("Market"), QStringLiteral("harbour"));
    testSession_ = std::make_unique<TestCoreSession>(1, manager_);
    // 12 is the view's id, which goes into the name of its filter session; the failure test passes
    // -1 here instead.
    view_ = std::make_unique<FilterTestView>(nullptr, 12, testSession_.get(), section_, &log_);
    list_ = std::make_unique<CountingList>(view_.get());
    view_->list = list_.get();
    panel_ = std::make_unique<QWidget>();
    // The layout has to be on the panel before the bar view is made, because that constructor
    // looks for it to place the status label.
    auto* layout = new QHBoxLayout(panel_.get());
    box_ = new QLineEdit(panel_.get());
    layout->addWidget(box_);
    barView_ = std::make_unique<FilterNotesBarViewImpl>(panel_.get(), box_);
    bar_ = std::make_unique<FilterNotesBarPresenter>(
        *barView_, *view_, QStringLiteral("Filter section notes"), QStringLiteral("Ctrl+Shift+K"),
        options_, [this](const QString& m) { errors_ << m; });
    // Stands in for the frame: menu choices go back to the presenter, as they would from the real
    // menu. The third handler, for storing the defaults, does nothing.
    barView_->SetHandlers({[this](int scope) { bar_->SetScope(scope); },
                           [this](bool whole) { bar_->SetOption(whole); }, [] {}});
    panel_->show();
  }
  // Users go before what they use: the presenter holds a reference to the bar view, and the bar
  // view has an event filter on the box, which dies with the panel.
  void TearDown() override {
    bar_.reset();
    barView_.reset();
    panel_.reset();
  }

  // Commits the note first and indexes it afterwards, in a separate step, so that a search can
  // find it. Empty tags are left unset.
  AutoUuid AddNote(const QString& title, const QString& tags) {
    ScopedTransaction transaction(session_.get());
    const NoteFacade note(AddTopLevelNote(*manager_, section_.Get()), manager_);
    note.SetTitle(title);
    if (!tags.isEmpty()) note.SetTags(tags);
    AutoUuid id(note.GetId());
    transaction.Commit();
    IndexNote(*note.GetNote(), *manager_);
    return id;
  }
  // Filters without waiting. Setting the text reaches the presenter as typing would, so the timer
  // is stopped and Enter alone brings the filter about; a late timeout can't add another entry to
  // the list's record.
  void Filter(const QString& text) {
    box_->setText(text);
    bar_->GetTimer().stop();
    bar_->OnEnterPressed(text, false);  // the same text as at focus: at once
  }

  // Members are destroyed in reverse order, so the folder goes only after the session that has a
  // file open in it, and the list goes before the view it points to.
  QTemporaryDir folder_;
  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::EntityManager* manager_ = nullptr;
  AutoUuid section_;
  AutoUuid harbour_;
  AutoUuid market_;
  std::unique_ptr<TestCoreSession> testSession_;
  ViewLog log_;
  std::unique_ptr<FilterTestView> view_;
  std::unique_ptr<CountingList> list_;
  Options options_;
  std::unique_ptr<QWidget> panel_;
  // Owned by panel_ as its child, so it is dangling once the panel is reset.
  QLineEdit* box_ = nullptr;
  std::unique_ptr<FilterNotesBarViewImpl> barView_;
  std::unique_ptr<FilterNotesBarPresenter> bar_;
  QStringList errors_;
};

TEST_F(FilterNotesBarTest, TypingFiltersOnceAfterThePauseAndEmptyingAtOnce) {
  EXPECT_EQ(box_->placeholderText(), QStringLiteral("Filter section notes (Ctrl+Shift+K)"));
  // Three keys arrive well within the delay, so neither "w" nor "wa" may reach the list.
  QTest::keyClicks(box_, QStringLiteral("wal"));
  EXPECT_TRUE(list_->applied.isEmpty());
  EXPECT_TRUE(bar_->GetTimer().isActive());
  EXPECT_EQ(bar_->GetTimer().interval(), kFilterNotesDelayMs);
  // Runs the event loop for 300 + 150 = 450 ms, so the timer can fire with some margin.
  QTest::qWait(kFilterNotesDelayMs + 150);
  EXPECT_EQ(list_->applied, QStringList{QStringLiteral("wal")});
  EXPECT_EQ(view_->session.GetFilterText(), QStringLiteral("wal"));
  EXPECT_TRUE(bar_->HasFilterSession());
  // "wal" is only the start of "walk" in the title, so this also shows that part of a word matches
  // while whole words are off.
  EXPECT_TRUE(bar_->FilterAccepts(harbour_.Get()));
  EXPECT_FALSE(bar_->FilterAccepts(market_.Get()));
  EXPECT_FALSE(barView_->GetClearButton()->isVisible() && box_->text().isEmpty());

  // One character is left so that a single Backspace empties the box. The timer that this text may
  // have started is stopped first, so the check below sees only what the key did.
  box_->setText(QStringLiteral("h"));
  bar_->GetTimer().stop();
  QTest::keyClick(box_, Qt::Key_Backspace);
  EXPECT_FALSE(bar_->GetTimer().isActive());
  EXPECT_EQ(list_->applied.last(), QString());
  EXPECT_FALSE(bar_->HasFilterSession());
  // No session and no failure means no filter, so even the note refused above is accepted.
  EXPECT_TRUE(bar_->FilterAccepts(market_.Get()));
}

TEST_F(FilterNotesBarTest, ScopesOperatorsAndPerspectiveSwitches) {
  // With an empty box a scope is only stored.
  bar_->SetScope(3);
  EXPECT_EQ(view_->session.GetFilterScope(), 3);
  EXPECT_TRUE(list_->applied.isEmpty());
  EXPECT_TRUE(barView_->GetScopeAction(3)->isChecked());
  // Scope 3 is tags only: the market note matches by its tag, while the harbour note has the word
  // just in its title.
  Filter(QStringLiteral("harbour"));
  EXPECT_TRUE(bar_->FilterAccepts(market_.Get()));
  EXPECT_FALSE(bar_->FilterAccepts(harbour_.Get()));
  // With text it filters again at once.
  const int applied = static_cast<int>(list_->applied.size());
  // Goes the whole way round: menu action, handler, presenter, list. Scope 2 is title only, so the
  // answer for the harbour note turns around.
  barView_->GetScopeAction(2)->trigger();
  EXPECT_EQ(list_->applied.size(), applied + 1);
  EXPECT_TRUE(bar_->FilterAccepts(harbour_.Get()));

  // Operators without a word to search for give no session, yet both notes are refused. A missing
  // session therefore doesn't by itself mean that everything is shown, as it does for an empty
  // box.
  Filter(QStringLiteral("AND OR"));
  EXPECT_FALSE(bar_->HasFilterSession());
  EXPECT_FALSE(bar_->FilterAccepts(harbour_.Get()));
  EXPECT_FALSE(bar_->FilterAccepts(market_.Get()));

  // A perspective switch empties the box without telling the list.
  const int before = static_cast<int>(list_->applied.size());
  ActivePerspectiveChangeArgs args(view_.get(), *GetNullUuid(), *GetNullUuid());
  // The listener is the presenter; calling it takes the place of a real switch, and null ids are
  // enough for that.
  view_->listener->OnActivePerspectiveChanging(args);
  EXPECT_TRUE(box_->text().isEmpty());
  EXPECT_TRUE(view_->session.GetFilterText().isEmpty());
  EXPECT_EQ(list_->applied.size(), before);
}

TEST_F(FilterNotesBarTest, StatusCountsAndTheRecentFilters) {
  // 5 notes in total, 0 shown. Without a filter the status gives the total, so the 0 must not turn
  // up or colour the text.
  NoteListNoteCountChangedArgs none(view_.get(), 5, 0);
  view_->listener->OnNoteCountChanged(none);
  EXPECT_EQ(barView_->GetStatusLabel()->text(), QStringLiteral("  5 notes "));
  EXPECT_EQ(barView_->GetStatusKind(), kFilterStatusPlain);
  // With a filter the same arguments give the shown count instead: 0 is maroon, and 1 below is
  // green and in the singular.
  Filter(QStringLiteral("harbour"));
  view_->listener->OnNoteCountChanged(none);
  EXPECT_EQ(barView_->GetStatusLabel()->text(), QStringLiteral("  0 notes "));
  EXPECT_EQ(barView_->GetStatusKind(), kFilterStatusNone);
  NoteListNoteCountChangedArgs one(view_.get(), 5, 1);
  view_->listener->OnNoteCountChanged(one);
  EXPECT_EQ(barView_->GetStatusLabel()->text(), QStringLiteral("  1 note "));
  EXPECT_EQ(barView_->GetStatusKind(), kFilterStatusFound);

  // Leaving the box keeps a text that is not blank.
  bar_->OnBoxLeft();
  // Three spaces are a text to the box but blank as a filter, so the recent list still holds one
  // entry.
  box_->setText(QStringLiteral("   "));
  bar_->OnBoxLeft();
  EXPECT_EQ(options_.recentFilters.GetItems(), QStringList{QStringLiteral("harbour")});

  // A full list given one of its own again drops the oldest first, then the copy: 9 remain.
  UnicodeStringRecentList recent(10, true);
  // Fills the list with "0" to "9". Adding "5" again drops "0" (9 left), then the old "5" (8
  // left), and puts the new one at index 0, which makes 9.
  for (int i = 0; i < 10; ++i) recent.Add(QString::number(i));
  recent.Add(QStringLiteral("5"));
  EXPECT_EQ(recent.GetCount(), 9);
  EXPECT_EQ(recent.GetAt(0), QStringLiteral("5"));
  EXPECT_FALSE(recent.Contains(QStringLiteral("0")));
}

TEST_F(FilterNotesBarTest, AFailedFilterIsShownAndTheListStaysWhole) {
  // The library refuses the session (a view whose id makes no table name): it cannot be made.
  FilterTestView broken(nullptr, -1, testSession_.get(), section_, &log_);
  broken.list = list_.get();
  // This second presenter takes over the shared bar view as its listener, so the text set below
  // goes to it and not to the fixture's presenter. It is declared after the view it borrows and so
  // is destroyed first.
  FilterNotesBarPresenter bar(*barView_, broken, QStringLiteral("Filter"), QString(), options_,
                              [this](const QString& m) { errors_ << m; });
  box_->setText(QStringLiteral("harbour"));
  bar.GetTimer().stop();
  bar.OnEnterPressed(box_->text(), false);
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(bar.HasFailed());
  EXPECT_FALSE(bar.HasFilterSession());
  // A filter that failed accepts every note, unlike "AND OR" above, which refuses both: an error
  // must not hide notes.
  EXPECT_TRUE(bar.FilterAccepts(harbour_.Get()));
  EXPECT_TRUE(bar.FilterAccepts(market_.Get()));
  EXPECT_EQ(barView_->GetStatusKind(), kFilterStatusNone);
  EXPECT_FALSE(barView_->GetStatusLabel()->text().trimmed().isEmpty());
  // Hands the bar view back to the fixture's presenter, since the local one is about to go out of
  // scope.
  barView_->SetListener(bar_.get());
}

}  // namespace
}  // namespace Kestrin
