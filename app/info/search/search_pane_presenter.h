// The logic of the global search pane: full-text searches over the active view's section or
// notebook, the open notebooks, or also every notebook file of the notebooks folder; results
// grouped by section, title or date updated; opening results; and the pane's visibility and width
// kept in step with the window session. It knows no widget: it talks to a SearchPaneView.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "api/entity_manager.h"
#include "api/uuid.h"
#include "base/shared_types.h"
#include "commands/window.h"
#include "commands/window_popup_vars.h"
#include "commands/window_session.h"
#include "info/search/search_pane_view.h"
#include "sessions/open_core_sessions.h"
#include "settings/options.h"

class QWidget;

namespace Kestrin {

class NotebookExcerpts;

// Opens a result's link; flags 1 and 2 together ask for a new window. True when it opened.
using SearchResultOpener =
    std::function<bool(const QString& link, const QString& searchText, const std::set<int>& flags)>;
using SearchLayoutCallback = std::function<void(QWidget* mainWindow)>;
using SearchProgressFactory = std::function<std::unique_ptr<CancelableProgressIndicator>()>;

inline constexpr int kSearchThisSection = 1;
inline constexpr int kSearchThisNotebook = 2;
inline constexpr int kSearchOpenNotebooks = 3;
inline constexpr int kSearchAllNotebooks = 4;
inline constexpr int kGroupBySection = 0;
inline constexpr int kGroupByTitle = 1;
inline constexpr int kGroupByUpdated = 2;
// The pause that makes a repeated message blink.
inline constexpr int kSearchMessageBlinkMs = 300;

// What the user typed, and the text handed to the search (terms with punctuation quoted).
struct SearchQuery {
  QString typed;
  QString query;
};

class SearchPanePresenter final : public SearchPaneViewEventListener,
                                  public WindowSessionEventListener,
                                  public OptionsEventListener,
                                  public OpenCoreSessionsEventListener {
 public:
  // Everything is borrowed and outlives the presenter.
  SearchPanePresenter(SearchPaneView& view, Window& window, WindowEventDispatcher* dispatcher,
                      WindowPopupVars& popupVars, OpenCoreSessions& sessions,
                      SearchResultOpener opener, SearchLayoutCallback layout, QWidget* mainWindow,
                      SearchProgressFactory progressFactory, Options& options);
  ~SearchPanePresenter() override;

  // A search asked for while one runs waits for it to end.
  void StartSearch(const QString& text, int scope, int grouping);
  void ReloadResult();
  void SelectNextResult() { view_.SelectNextResult(); }
  void SelectPreviousResult() { view_.SelectPreviousResult(); }
  void OpenResult(const QString& link, const std::set<int>& flags);

  int GetResultCount() const { return count_; }
  // The files of the last folder search that could not be searched, as full paths.
  const QStringList& GetSkippedFiles() const { return skipped_; }
  bool IsSearching() const { return searching_; }

  // SearchPaneViewEventListener.
  void PaneShown() override;
  void PaneHidden() override;
  void CloseRequested() override;
  void SearchRequested() override;
  void LeaveRequested() override;
  void ClearRequested() override;
  void ScopeChanged(int scope) override;
  void ResultPopup(const QString& link, const QString& title) override;
  void OpenRequested(const QString& link, bool ctrlHeld) override;
  void TagsDroppedOnSearchBox(const QStringList& tagPaths) override;
  void TagsDroppedOnResultList(const QStringList& tagPaths) override;

  void OnWindowSessionChanged(WindowSession& session) override;
  void OnOptionsChanged(const EventArgs& args) override;
  // The results of a closing notebook make their excerpts while it can still give them.
  void OnCoreSessionClosing(CoreSession* session) override;

 private:
  struct Request {
    QString text;
    int scope;
    int grouping;
  };
  void Search(int scope, int grouping);
  void SearchOpenNotebooks(int scope, int grouping);
  void SearchFolder(int scope, int grouping);
  bool SearchFile(const QString& fileName, int scope, int grouping);
  // Without a source of excerpts every hit comes with its excerpt, as for a file that is closed
  // after the search.
  void SearchNotebook(KestrinCore::EntityManager& manager, const QString& fileName,
                      const KestrinCore::Uuid& sectionId, int scope, int grouping,
                      const std::shared_ptr<NotebookExcerpts>& excerpts);
  // A new source for the open notebook's results of this search.
  std::shared_ptr<NotebookExcerpts> ExcerptsOf(const CoreSession& session,
                                               const KestrinCore::Uuid& sectionId);
  void ShowMessage(const QString& text);
  void ReportSkipped();
  void ShowPane();
  void SyncPane();
  void NotifyResultsChanged();
  QString TagQuery(const QStringList& tagPaths) const;

  SearchPaneView& view_;
  Window& window_;
  WindowEventDispatcher* dispatcher_;
  WindowPopupVars& popupVars_;
  OpenCoreSessions& sessions_;
  SearchResultOpener opener_;
  SearchLayoutCallback layout_;
  QWidget* mainWindow_;
  SearchProgressFactory progressFactory_;
  Options& options_;
  SearchQuery query_;
  int count_ = 0;
  QStringList skipped_;
  // The excerpt sources of the open notebooks the shown results came from.
  std::vector<std::shared_ptr<NotebookExcerpts>> excerptSources_;
  bool searching_ = false;
  std::vector<Request> queued_;
  QTimer blinkTimer_;
  QString pendingMessage_;
  QDateTime today_;
};

}  // namespace Kestrin
