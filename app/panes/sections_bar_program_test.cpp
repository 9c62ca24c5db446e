// The sections bar as the program's entry makes it: a real notebook of three sections opened into
// the program's list, shown as the tabs of the first main window in multi-section mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>

#include "api/core_values.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/app_analytics.h"
#include "base/test_analytics.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/sections_bar.h"
#include "commands/window_panes.h"
#include "commands/window_view_host.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "panes/composed_program_test_support.h"
#include "sessions/core_session_collection.h"
#include "sessions/core_session_impl.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "views/views_bar_view_impl.h"

namespace Kestrin {
namespace {

// The commands the bar ran, as the usage statistics hear them.
class CommandLog final : public AppAnalyticsClient {
 public:
  bool IsEnabled() const override { return true; }
  void SetEnabled(bool) override {}
  void StartSession() override {}
  void EndSession() override {}
  void Track(const AppAnalyticsEvent& event) override {
    const auto id = event.GetAttributes().find(QStringLiteral("id"));
    if (id != event.GetAttributes().end()) ids << id->second;
  }
  QStringList ids;
};

CommandLog& Log() {
  static CommandLog log;
  return log;
}

// Where the program's usage client hands its events while the inspection watches them.
AppAnalyticsClient*& Usage() {
  static AppAnalyticsClient* target = nullptr;
  return target;
}

CoreSession* OpenNotebook(const QString& folder, const char* name, bool readOnly) {
  const QString file =
      folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".knb");
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  if (!opened || !opened->IsValid()) return nullptr;
  KestrinCore::EntityManager& manager = *opened->GetValue();
  for (const char* title : {"A", "B", "C"})
    CreateSection(manager, GetUserRootSectionGroupId(), QString::fromLatin1(title),
                  KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  if (manager.Flush() != KestrinCore::ErrorCode::Success) return nullptr;
  auto* session = new CoreSessionImpl(GetCoreSessionCollection()->NextId(), file,
                                      opened->GetValue(), nullptr, readOnly, ProgressFactory());
  GetOpenCoreSessions()->Add(session);
  return session;
}

QStringList Tabs(const ViewsTabStrip& strip) {
  QStringList tabs;
  for (int i = 0; i < strip.GetTabCount(); ++i) tabs << strip.tabText(i);
  return tabs;
}

View* ViewOf(TMain& window, CoreSession* session, const QString& title) {
  for (View* view : window.As<MainWindowRole>().GetWindow()->GetViews())
    if (view->GetCoreSessionId() == session->GetId() && view->GetTitle() == title) return view;
  return nullptr;
}

void Click(ViewsTabStrip& strip, const QString& caption) {
  for (int i = 0; i < strip.GetTabCount(); ++i)
    if (strip.tabText(i) == caption) strip.setCurrentIndex(i);
}

void RemoveSection(CoreSession* session, View* view) {
  KestrinCore::SectionRepository* sections = session->GetEntityManager()->GetSectionRepository();
  sections->Remove(sections->Find(view->GetSectionId()));
  session->GetEntityManager()->Flush();
}

void InspectSectionsBar(const QString& folder) {
  const WatchedUsage watching(Usage(), Log());
  ProgramSharedMain()->FormCreate();
  MainFormCollection* collection = GetMainFormCollection();
  CHECK(collection != nullptr && collection->GetCount() == 1);
  auto* window = MainWindowOf(collection->GetAll()[0].Get());
  CHECK(window != nullptr);
  window->show();
  CHECK(!GetOptions()->GetDisableMultiSections());
  CoreSession* notebook = OpenNotebook(folder, "Three", false);
  CHECK(notebook != nullptr);
  auto* strip = dynamic_cast<ViewsTabStrip*>(window->GetViewList());
  CHECK(strip != nullptr && window->As<WindowPanes>().GetSectionsBarPresenter() != nullptr);
  window->As<MainWindowRole>().GetWindow()->ActivateView(
      ViewOf(*window, notebook, QStringLiteral("A")));
  CHECK(Tabs(*strip) == QStringList({"A", "B", "C"}));
  CHECK(strip->IsPlusTabShown() && strip->IsTabDragging());

  // A dropped after C: one undo step, and the bar rebuilt in the new order.
  ViewsBarViewEventListener* listener =
      window->GetMainWindowViews()->GetViewsBar()->GetEventListener();
  CHECK(listener != nullptr);
  listener->OnTabMovedAfter(ViewOf(*window, notebook, "A")->GetId(),
                            ViewOf(*window, notebook, "C")->GetId());
  CHECK(Tabs(*strip) == QStringList({"B", "C", "A"}));

  // A double click on an inactive tab activates it and then asks for the rename.
  Log().ids.clear();
  const int b = strip->FindTab(ViewOf(*window, notebook, "B")->GetId());
  QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(b).center());
  QTest::mouseDClick(strip, Qt::LeftButton, {}, strip->tabRect(b).center());
  QApplication::processEvents();
  CHECK(ActiveTitle(*window) == QStringLiteral("B"));
  CHECK(Log().ids.contains(QStringLiteral("View.RenameSection")));

  // Closing the active first tab goes right, any other active tab left.
  Click(*strip, QStringLiteral("B"));
  RemoveSection(notebook, ViewOf(*window, notebook, "B"));
  CHECK(Tabs(*strip) == QStringList({"C", "A"}));
  CHECK(ActiveTitle(*window) == QStringLiteral("C"));
  Click(*strip, QStringLiteral("A"));
  RemoveSection(notebook, ViewOf(*window, notebook, "A"));
  CHECK(Tabs(*strip) == QStringList({"C"}));
  CHECK(ActiveTitle(*window) == QStringLiteral("C"));

  // The templates section has no plus tab.
  for (View* view : window->As<MainWindowRole>().GetWindow()->GetViews())
    if (view->GetCoreSessionId() == notebook->GetId() && view->IsInTemplatesSectionGroup())
      window->As<MainWindowRole>().GetWindow()->ActivateView(view);
  CHECK(window->As<WindowViewHost>().GetActiveView()->IsInTemplatesSectionGroup());
  CHECK(!strip->IsPlusTabShown());

  // A notebook opened read-only: neither the plus tab nor tab drags.
  CoreSession* locked = OpenNotebook(folder, "Locked", true);
  CHECK(locked != nullptr);
  window->As<MainWindowRole>().GetWindow()->ActivateView(
      ViewOf(*window, locked, QStringLiteral("B")));
  CHECK(Tabs(*strip) == QStringList({"A", "B", "C"}));
  CHECK(!strip->IsPlusTabShown() && !strip->IsTabDragging());

  // Single-section mode: the bar shows the notebooks, and the sections' events leave it so.
  GetOptions()->SetDisableMultiSections(true);
  const QStringList notebooks = Tabs(*strip);
  CHECK(notebooks.size() == 2);
  KestrinCore::Section* c = locked->GetEntityManager()->GetSectionRepository()->Find(
      ViewOf(*window, locked, "C")->GetSectionId());
  c->SetTitle(*ToCoreString(QStringLiteral("Renamed")));
  locked->GetEntityManager()->Flush();
  window->As<WindowPanes>().GetSectionsBarPresenter()->Refresh();
  CHECK(Tabs(*strip) == notebooks);
  GetOptions()->SetDisableMultiSections(false);
  CHECK(Tabs(*strip) == QStringList({"A", "B", "Renamed"}));
  inspectionFailure.clear();
}

TEST(SectionsBarProgramTest, TheFirstWindowShowsMovesRenamesAndClosesTheSectionsTabs) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunProgramAndInspect(
                  &InspectSectionsBar,
                  [](ProgramRegistry& registry) { AddForwardingAnalytics(registry, Usage()); })),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
