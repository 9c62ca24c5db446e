// The sections bar presenter without a screen: a recording bar of views over a real window with
// the views the real life-cycle service makes for a real notebook.
#include "panes/sections_bar_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "api/object_deleter.h"
#include "api/revision.h"
#include "api/revision_service.h"
#include "api/section_repository.h"
#include "base/exceptions.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "views/test_view_fixture.h"
#include "views/view_impl.h"
#include "views/view_lifecycle_service_impl.h"

namespace Kestrin {
namespace {

// The bar's state as the presenter leaves it.
class RecordingBar : public ViewsBarView {
 public:
  struct Tab {
    int id;
    QString caption;
    int color;
  };
  // The listener is just stored, so a test can see whether the presenter took the bar.
  ViewsBarViewEventListener* GetEventListener() override { return listener; }
  void SetEventListener(ViewsBarViewEventListener* l) override { listener = l; }
  void EnableTabDragging() override { dragging = true; }
  void DisableTabDragging() override { dragging = false; }
  void SetShowPlusTab(bool show) override { plus = show; }
  void Clear() override { tabs.clear(); }
  void AddTab(int id, const QString& caption, int color, bool) override {
    tabs.push_back({id, caption, color});
  }
  void UpdateTab(int id, const QString& caption, int color) override {
    // An id without a tab is ignored, and the tab keeps its place in the order.
    if (Tab* tab = Find(id)) *tab = {id, caption, color};
  }
  bool DeleteTab(int id) override {
    const auto at =
        std::find_if(tabs.begin(), tabs.end(), [id](const Tab& t) { return t.id == id; });
    if (at == tabs.end()) return false;
    tabs.erase(at);
    return true;
  }
  int GetActiveTabId() override { return active; }
  // Selecting an id without a tab leaves the old selection, so a test notices when the presenter
  // selects a tab it never added.
  void SelectTab(int id) override { active = Find(id) != nullptr ? id : active; }
  void ScrollToActiveTab() override {}
  void ApplyTheme() override { ++themes; }
  std::optional<unsigned> GetTabIdAtCursor() override { return std::nullopt; }
  std::optional<unsigned> GetFirstTabId() override { return At(0); }
  std::optional<unsigned> GetPreviousTabId(int id) override {
    return At(IndexOf(id) - 1, IndexOf(id) >= 0);
  }
  std::optional<unsigned> GetNextTabId(int id) override {
    // An unknown id has index -1, and adding one would give 0, the first tab. The second argument
    // turns that case into no tab.
    return At(IndexOf(id) + 1, IndexOf(id) >= 0);
  }
  // An empty bar gives index -1, which At answers with no tab.
  std::optional<unsigned> GetLastTabId() override { return At(static_cast<int>(tabs.size()) - 1); }

  QStringList Captions() const {
    QStringList captions;
    for (const Tab& tab : tabs) captions << tab.caption;
    return captions;
  }

  ViewsBarViewEventListener* listener = nullptr;
  std::vector<Tab> tabs;
  int active = 0;
  bool plus = false;
  bool dragging = false;
  // Counts how often the theme was applied.
  int themes = 0;

 private:
  Tab* Find(int id) {
    for (Tab& tab : tabs)
      if (tab.id == id) return &tab;
    return nullptr;
  }
  int IndexOf(int id) const {
    for (size_t i = 0; i < tabs.size(); ++i)
      if (tabs[i].id == id) return static_cast<int>(i);
    return -1;
  }
  // Has a value just for a known index within the tabs; both ends of the bar give none, which is
  // what makes the presenter wrap.
  std::optional<unsigned> At(int index, bool known = true) const {
    if (!known || index < 0 || index >= static_cast<int>(tabs.size())) return std::nullopt;
    return static_cast<unsigned>(tabs[index].id);
  }
};

// Puts the presenter between a recording bar and a real window and notebook. Tests set the options
// first, then call Start, and drive the presenter through view activation or by calling its
// handlers directly.
class SectionsBarTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    // Set before Start, because the presenter's constructor reads the mode to decide whether to
    // take the bar.
    options.SetDisableMultiSections(false);
  }
  void TearDown() override {
    // The presenter's destructor unregisters from the window and the notebook collection, so it
    // has to run before the base fixture is torn down.
    presenter.reset();
    service.reset();
    ViewsTest::TearDown();
  }

  // A notebook with three sections, its views made by the service, the presenter over them.
  CoreSession* Start(const QString& name = QStringLiteral("Bar.knb"), bool readOnly = false) {
    // The program's read-only flag: the notebook itself can still be filled here.
    CoreSession* session = OpenNotebook(name, readOnly);
    for (const char* title : {"Alpha", "Beta", "Gamma"})
      AddSection(*session, QString::fromLatin1(title));
    // The life-cycle service is made after the presenter, so null is passed for it; there are no
    // application events either. Commands are recorded by id and not carried out.
    presenter = std::make_unique<SectionsBarPresenterImpl>(
        &bar, &collection, window.get(), nullptr,
        [this](const std::string& id, CommandArgs*) { commands.push_back(id); }, &options, nullptr);
    service = std::make_unique<ViewLifecycleServiceImpl>(
        &openSessions, &stores.GetOutlineSessions(), &stores.GetGroupSessionStores(),
        &stores.GetViewSessions(), mainCore.Core(), &viewIds, frames);
    // Does by hand the registration that the constructor skipped for the null service.
    service->AddListener(presenter.get());
    return session;
  }

  // The first view with that title, or null; the titles used in a test have to differ.
  View* ViewOf(const QString& title) {
    for (View* view : window->GetViews())
      if (view->GetTitle() == title) return view;
    return nullptr;
  }
  void Activate(const QString& title) {
    View* view = ViewOf(title);
    // A failed assertion leaves this helper but not the calling test.
    ASSERT_NE(view, nullptr) << title.toStdString();
    window->ActivateView(view);
  }
  QString ActiveTitle() {
    return window->GetActiveView() != nullptr ? window->GetActiveView()->GetTitle() : QString();
  }

  Options options;
  RecordingBar bar;
  std::vector<std::string> commands;
  int viewIds = 0;
  std::unique_ptr<SectionsBarPresenterImpl> presenter;
  std::unique_ptr<ViewLifecycleServiceImpl> service;
};

TEST_F(SectionsBarTest, TabsAreTheOpenViewsOfTheActiveGroupInStoredOrder) {
  CoreSession* session = Start();
  // Beta is in the middle, so the selected tab can't be confused with a default first or last one.
  Activate(QStringLiteral("Beta"));
  EXPECT_EQ(bar.listener, presenter.get());
  EXPECT_EQ(bar.Captions(), QStringList({"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(bar.active, ViewOf(QStringLiteral("Beta"))->GetId());
  EXPECT_TRUE(bar.plus);
  EXPECT_TRUE(bar.dragging);
  EXPECT_EQ(presenter->GetShownSessionId(), session->GetId());

  // A renamed section updates its tab; a section id without a view changes nothing.
  KestrinCore::Section* alpha = session->GetEntityManager()->GetSectionRepository()->Find(
      ViewOf(QStringLiteral("Alpha"))->GetSectionId());
  // No handler is called here: the change has to arrive through the presenter's own registration
  // for domain events.
  alpha->SetTitle(*ToCoreString(QStringLiteral("First")));
  ASSERT_EQ(session->GetEntityManager()->Flush(), KestrinCore::ErrorCode::Success);
  EXPECT_EQ(bar.Captions(), QStringList({"First", "Beta", "Gamma"}));
  // A random id is not found in the repository, so the handler stops before it reaches the bar.
  const CoreUuidPtr stranger(CreateRandomUuid());
  const std::unique_ptr<KestrinCore::DomainEventArgs> args(
      CreateEntityDomainEventArgs(*stranger, nullptr));
  presenter->OnDomainEvent(KestrinCore::DomainEventKind::SectionOrGroupChanged, *args);
  EXPECT_EQ(bar.Captions(), QStringList({"First", "Beta", "Gamma"}));
  // NoteAdded is not among the kinds the presenter registers for, so it lands in the default
  // branch.
  EXPECT_THROW(presenter->OnDomainEvent(KestrinCore::DomainEventKind::NoteAdded, *args),
               NotImplementedException);
}

TEST_F(SectionsBarTest, ClosingTheActiveTabHandsOverToItsNeighbour) {
  Start();
  struct Case {
    const char* active;
    const char* closing;
    const char* then;
  };
  // Alpha has no previous tab, so the next one, Beta, takes over; Beta and Gamma each hand over to
  // the tab before them. In the last case the closing view is not active, and Alpha stays.
  const Case cases[] = {
      {"Alpha", "Alpha", "Beta"},
      {"Beta", "Beta", "Alpha"},
      {"Gamma", "Gamma", "Beta"},
      {"Alpha", "Gamma", "Alpha"},
  };
  for (const Case& c : cases) {
    Activate(QString::fromLatin1(c.active));
    // Restores the tab that the previous round deleted. The view itself is still open, and
    // activating a view of the same group selects a tab without rebuilding the bar.
    presenter->Refresh();
    View* closing = ViewOf(QString::fromLatin1(c.closing));
    // Called directly, as the service would call it before a view goes; the window keeps the view.
    presenter->OnViewClosing(closing);
    EXPECT_EQ(ActiveTitle(), QString::fromLatin1(c.then)) << c.closing;
    EXPECT_FALSE(bar.Captions().contains(QString::fromLatin1(c.closing))) << c.closing;
  }
}

TEST_F(SectionsBarTest, ADoubleClickRenamesTheActiveSectionOrWaitsForTheViewToBecomeActive) {
  Start();
  Activate(QStringLiteral("Alpha"));
  presenter->OnTabDoubleClicked(ViewOf(QStringLiteral("Alpha"))->GetId());
  EXPECT_EQ(commands, std::vector<std::string>({"View.RenameSection"}));
  commands.clear();
  // Gamma is not active yet, so its id is remembered and no command runs.
  presenter->OnTabDoubleClicked(ViewOf(QStringLiteral("Gamma"))->GetId());
  EXPECT_TRUE(commands.empty());
  // Activating Gamma raises the change of active view, which runs the waiting rename.
  presenter->OnTabSelected(ViewOf(QStringLiteral("Gamma"))->GetId());
  EXPECT_EQ(ActiveTitle(), QStringLiteral("Gamma"));
  EXPECT_EQ(commands, std::vector<std::string>({"View.RenameSection"}));
  commands.clear();
  // The pending rename went with that activation.
  Activate(QStringLiteral("Beta"));
  EXPECT_TRUE(commands.empty());
  presenter->OnPlusClicked();
  EXPECT_EQ(commands, std::vector<std::string>({"View.NewSection"}));
}

TEST_F(SectionsBarTest, ADragPlacesTheSectionAndIsOneUndoStep) {
  CoreSession* session = Start();
  Activate(QStringLiteral("Alpha"));
  // Alpha, Beta, Gamma with Alpha placed after Gamma gives Beta, Gamma, Alpha.
  presenter->OnTabMovedAfter(ViewOf(QStringLiteral("Alpha"))->GetId(),
                             ViewOf(QStringLiteral("Gamma"))->GetId());
  EXPECT_EQ(bar.Captions(), QStringList({"Beta", "Gamma", "Alpha"}));
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Revision*>> revisions(
      session->GetEntityManager()->GetRevisionService()->GetRevisions());
  ASSERT_TRUE(revisions->MoveNext());
  // The revision carries what MoveTab passed to the flush: the command id, and as its name the
  // title of the moved section.
  EXPECT_EQ(ToUnicodeString(revisions->GetCurrent()->GetActionInfo()),
            QStringLiteral("Pseudo.MoveSection"));
  EXPECT_EQ(ToUnicodeString(revisions->GetCurrent()->GetActionName()), QStringLiteral("Alpha"));
  // From Beta, Gamma, Alpha, placing Gamma before Beta gives Gamma, Beta, Alpha.
  presenter->OnTabMovedBefore(ViewOf(QStringLiteral("Gamma"))->GetId(),
                              ViewOf(QStringLiteral("Beta"))->GetId());
  EXPECT_EQ(bar.Captions(), QStringList({"Gamma", "Beta", "Alpha"}));
  // A view that is gone moves nothing.
  presenter->OnTabMovedAfter(9999, ViewOf(QStringLiteral("Beta"))->GetId());
  EXPECT_EQ(bar.Captions(), QStringList({"Gamma", "Beta", "Alpha"}));
}

TEST_F(SectionsBarTest, CyclingWrapsAtBothEnds) {
  Start();
  // Starts on the last tab, so the first step forward already wraps to Alpha, and the step back
  // wraps to Gamma again. The second step back stays inside the bar.
  Activate(QStringLiteral("Gamma"));
  presenter->ActivateNextTab();
  EXPECT_EQ(ActiveTitle(), QStringLiteral("Alpha"));
  presenter->ActivatePreviousTab();
  EXPECT_EQ(ActiveTitle(), QStringLiteral("Gamma"));
  presenter->ActivatePreviousTab();
  EXPECT_EQ(ActiveTitle(), QStringLiteral("Beta"));
}

TEST_F(SectionsBarTest, NoPlusTabInTheTemplatesGroupAndNoDragsInAReadOnlyNotebook) {
  // The read-only flag makes the notebook not editable for the presenter, which turns off both the
  // plus tab and the dragging.
  Start(QStringLiteral("Locked.knb"), true);
  Activate(QStringLiteral("Beta"));
  EXPECT_FALSE(bar.plus);
  EXPECT_FALSE(bar.dragging);
  for (View* view : window->GetViews())
    if (view->IsInTemplatesSectionGroup()) window->ActivateView(view);
  // Makes sure the loop found a templates view; otherwise the next check would still be looking at
  // Beta.
  ASSERT_TRUE(window->GetActiveView()->IsInTemplatesSectionGroup());
  EXPECT_FALSE(bar.plus);
}

TEST_F(SectionsBarTest, InSingleSectionModeNothingReachesTheBarButTheShownNotebookFollows) {
  // Has to come before Start, so that the constructor already finds the mode off and does not take
  // the bar.
  options.SetDisableMultiSections(true);
  CoreSession* session = Start();
  Activate(QStringLiteral("Beta"));
  EXPECT_EQ(bar.listener, nullptr);
  EXPECT_TRUE(bar.tabs.empty());
  // The change of active view records the notebook before it looks at the mode.
  EXPECT_EQ(presenter->GetShownSessionId(), session->GetId());
  presenter->OnViewCreated(ViewOf(QStringLiteral("Alpha")));
  presenter->OnViewClosing(ViewOf(QStringLiteral("Beta")));
  // With the bar on, closing the active Beta would have activated Alpha; here the handler returns
  // before it looks for a neighbour.
  EXPECT_EQ(ActiveTitle(), QStringLiteral("Beta"));
  KestrinCore::Section* alpha = session->GetEntityManager()->GetSectionRepository()->Find(
      ViewOf(QStringLiteral("Alpha"))->GetSectionId());
  // The presenter is registered for this notebook's events in this mode too, so the change does
  // reach it, and its own check of the mode has to keep the bar empty.
  alpha->SetTitle(*ToCoreString(QStringLiteral("Renamed")));
  ASSERT_EQ(session->GetEntityManager()->Flush(), KestrinCore::ErrorCode::Success);
  EXPECT_TRUE(bar.tabs.empty());
  EXPECT_FALSE(bar.plus);
  // Switching the mode on makes it the bar's listener and fills the bar.
  options.SetDisableMultiSections(false);
  // The option change itself has to do this, through OnOptionsChanged; no view is activated in
  // between.
  EXPECT_EQ(bar.listener, presenter.get());
  // The rebuild reads the titles from the repository, so the rename made while the bar was off
  // shows up now. It also needs the notebook that was tracked during that time.
  EXPECT_EQ(bar.Captions(), QStringList({"Renamed", "Beta", "Gamma"}));
}

}  // namespace
}  // namespace Kestrin
