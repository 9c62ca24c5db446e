#include "info/search/search_pane_registration.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QStyle>
#include <QVBoxLayout>

#include "base/fixed_captions.h"
#include "commands/app_link_navigation.h"
#include "commands/progress_indicators.h"
#include "commands/window_impl.h"
#include "commands/window_popups.h"
#include "commands/window_search.h"
#include "info/search/search_pane_view_impl.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/main_window_shared.h"
#include "mainwindow/run_time_menus.h"
#include "sessions/sessions_registration.h"
#include "widgets/popup_edit.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

constexpr int kScopeCount = 4;
constexpr int kSkippedImageSize = 16;
// The rows keep off the pane's sides: at the window's edge the frame covers the buttons' borders.
constexpr int kSideMargin = 4;

// The pane of one window: its view over the window's controls and its presenter.
class SearchPane final : public MainWindowPane, public WindowSearch {
 public:
  // Results open through opener; the folder search shows progress from the factory.
  SearchPane(TMain& window, QDockWidget& dock, const SearchResultOpener& opener,
             const SearchProgressFactory& progress);
  // The presenter goes first: it detaches from the view.
  ~SearchPane() override { presenter_.reset(); }
  SearchPanePresenter* GetSearchPanePresenter() override { return presenter_.get(); }
  SearchPaneView* GetSearchPaneView() override { return view_.get(); }
  WindowSearch* GetWindowSearch() override { return this; }

  // WindowSearch.
  QString GetSearchText() override { return view_->GetSearchText(); }
  void SetSearchText(const QString& text) override { view_->SetSearchText(text); }
  bool HasResults() override { return view_->HasResults(); }
  bool HasFocusedResult() override { return view_->HasSelectedResult(); }
  void StartSearch(const QString& text, int scope, int grouping) override {
    presenter_->StartSearch(text, scope, grouping);
  }
  void ReloadResult() override { presenter_->ReloadResult(); }
  void SelectNextResult() override { presenter_->SelectNextResult(); }
  void SelectPreviousResult() override { presenter_->SelectPreviousResult(); }
  void OpenResult(const QString& link, const std::set<int>& flags) override {
    presenter_->OpenResult(link, flags);
  }

 private:
  std::unique_ptr<SearchPaneViewImpl> view_;
  std::unique_ptr<SearchPanePresenter> presenter_;
};

SearchPane::SearchPane(TMain& window, QDockWidget& dock, const SearchResultOpener& opener,
                       const SearchProgressFactory& progress) {
  QWidget* content = dock.widget();
  if (content == nullptr) {
    content = new QWidget(&dock);
    dock.setWidget(content);
  }
  SearchPaneControls controls;
  controls.dockSite = &dock;
  controls.searchEdit = window.findChild<QLineEdit*>(QStringLiteral("SearchEdit"));
  controls.searchAction = window.FindAction(QStringLiteral("SearchNotes"));
  controls.searchPopup = window.FindMenu(QStringLiteral("SearchPopup"));

  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
  auto* searchRow = new QHBoxLayout;
  controls.paneSearchEdit = new QLineEdit(content);
  controls.paneSearchEdit->setObjectName(QStringLiteral("PaneSearchEdit"));
  // A picture, not a caption: the box beside it keeps the pane's width for the query.
  controls.searchButton = new QPushButton(content);
  controls.searchButton->setObjectName(QStringLiteral("SearchButton"));
  controls.searchButton->setIcon(
      QIcon::fromTheme(QStringLiteral("edit-find"),
                       content->style()->standardIcon(QStyle::SP_FileDialogContentsView)));
  controls.searchButton->setToolTip(QStringLiteral("Search"));
  controls.searchButton->setAccessibleName(QStringLiteral("Search"));
  searchRow->addWidget(controls.paneSearchEdit, 1);
  searchRow->addWidget(controls.searchButton);
  layout->addLayout(searchRow);
  // No line of its own: it only places the recent searches' drop-down under the pane's box.
  controls.searchPopupEdit = new PopupEdit(content);
  controls.searchPopupEdit->setObjectName(QStringLiteral("SearchPopupEdit"));
  controls.searchPopupEdit->setFixedHeight(0);
  controls.searchPopupEdit->setFrame(false);
  controls.searchPopupEdit->setFocusPolicy(Qt::NoFocus);
  controls.searchPopupEdit->setAccessibleName(QStringLiteral("Recent Searches"));
  layout->addWidget(controls.searchPopupEdit);
  window.GetMenus().AttachSearchPopup(controls.searchPopupEdit, controls.paneSearchEdit);
  auto* optionsRow = new QHBoxLayout;
  controls.scopeEdit = new QComboBox(content);
  controls.scopeEdit->setObjectName(QStringLiteral("SearchResultsScopeEdit"));
  // Named as the title of the toolbar's scope menu.
  controls.scopeEdit->setAccessibleName(QStringLiteral("Search In"));
  for (int scope = 1; scope <= kScopeCount; ++scope)
    controls.scopeEdit->addItem(GetPaneSearchCaption(scope));
  controls.scopeEdit->setCurrentIndex(-1);
  controls.groupButton = new QToolButton(content);
  controls.groupButton->setObjectName(QStringLiteral("SearchResultsGroupButton"));
  controls.groupButton->setPopupMode(QToolButton::InstantPopup);
  // The scope has a line of its own, so that its longest caption ("In Open Notebooks") shows
  // whole in a narrow pane; the grouping sits beside the count of results.
  optionsRow->addWidget(controls.scopeEdit, 1);
  layout->addLayout(optionsRow);
  auto* countRow = new QHBoxLayout;
  controls.countLabel = new QLabel(content);
  controls.countLabel->setObjectName(QStringLiteral("SearchResultsCountLabel"));
  countRow->addWidget(controls.countLabel, 1);
  countRow->addStretch();
  countRow->addWidget(controls.groupButton);
  layout->addLayout(countRow);
  controls.infoPanel = new QLabel(content);
  controls.infoPanel->setObjectName(QStringLiteral("SearchResultsInfoPanel"));
  controls.infoPanel->setAlignment(Qt::AlignCenter);
  controls.infoPanel->setWordWrap(true);
  layout->addWidget(controls.infoPanel, 1);
  controls.listParent = content;
  auto* skippedRow = new QHBoxLayout;
  controls.skippedImage = new QLabel(content);
  controls.skippedImage->setObjectName(QStringLiteral("SearchResultsSkippedImage"));
  controls.skippedLabel = new QLabel(content);
  controls.skippedLabel->setObjectName(QStringLiteral("SearchResultsSkippedLabel"));
  skippedRow->addWidget(controls.skippedImage);
  skippedRow->addWidget(controls.skippedLabel, 1);
  controls.skippedImage->setPixmap(
      content->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kSkippedImageSize));
  if (SharedResources != nullptr) {
    // Groups by their section's colour code, results by their note's state.
    controls.sectionImages = SharedResources->SmallSectionImageList.GetImages();
    controls.stateImages = SharedResources->TreeEditorImages.GetImages();
  }
  controls.scale = window.GetScaleFactor().Ratio();
  controls.resultPopup = window.FindMenu(QStringLiteral("SearchResultPopupMenu"));

  view_ = CreateSearchPaneView(controls);
  layout->insertWidget(layout->indexOf(controls.infoPanel) + 1, view_->GetListView(), 1);
  layout->addLayout(skippedRow);
  view_->GetListView()->hide();

  auto* groupMenu = new QMenu(controls.groupButton);
  groupMenu->setObjectName(QStringLiteral("SearchResultsGroupPopupMenu"));
  const std::pair<int, QString> groupings[] = {{kGroupBySection, QStringLiteral("By Section")},
                                               {kGroupByTitle, QStringLiteral("By Title")},
                                               {kGroupByUpdated, QStringLiteral("By Updated")}};
  for (const auto& [grouping, caption] : groupings) {
    QAction* action = groupMenu->addAction(caption);
    QObject::connect(action, &QAction::triggered, groupMenu,
                     [grouping = grouping] { MainWindowOptions().SetSearchGrouping(grouping); });
  }
  controls.groupButton->setMenu(groupMenu);

  presenter_ = std::make_unique<SearchPanePresenter>(
      *view_, window.GetWindowImpl(), &GetWindowEventDispatcher(),
      *window.As<WindowPopups>().GetPopupVars(), *GetOpenCoreSessions(), opener,
      [](QWidget* main) {
        if (main != nullptr) main->updateGeometry();
      },
      &window, progress, MainWindowOptions());
}

}  // namespace

void RegisterInfo(ProgramRegistry& registry) {
  MainWindowParts parts;
  parts.panes[WindowPane::Search] = [](TMain& window, QDockWidget& dock) {
    if (GetOpenCoreSessions() == nullptr) return std::unique_ptr<MainWindowPane>();
    // Results open through the program's app links; Esc pressed in any of the program's windows
    // stops the folder search.
    return std::unique_ptr<MainWindowPane>(std::make_unique<SearchPane>(
        window, dock, &OpenSearchResult, [] { return NewDefaultCancelableProgressIndicator(); }));
  };
  registry.Add(std::move(parts));
}

}  // namespace Kestrin
