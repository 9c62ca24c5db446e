// The notebooks popup: a small borderless list of the open notebooks that drops down below the
// notebook button while the notebooks pane is hidden. It shows without taking the activation
// from the main window (the window's key hook hands it the keys), is refilled at every showing,
// and closes on Esc, on a choice, on pinning the pane and when the pane becomes visible.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include "commands/notebooks_navigation.h"
#include "commands/window.h"
#include "commands/window_session.h"
#include "platform/tree_list.h"
#include "sessions/open_core_sessions.h"

namespace Kestrin {

// Design pixels.
inline constexpr int kNotebooksPopupWidth = 313;
inline constexpr int kNotebooksPopupHeight = 229;
inline constexpr int kNotebooksPopupHeaderHeight = 28;
inline constexpr int kNotebooksPopupPinSize = 20;
inline constexpr int kNotebooksPopupRowPadding = 4;
inline constexpr int kNotebooksPopupBorder = 2;
inline constexpr int kNotebooksPopupMaxRows = 12;
inline constexpr int kNotebooksPopupFontPixels = 15;

// The popup's form: the header with its caption and pin button over the list.
class TNotebooksPopup final : public QWidget {
 public:
  TNotebooksPopup(QWidget* parent, double scale);

  QWidget* GetHeader() const { return header_; }
  QToolButton* GetPinButton() const { return pinButton_; }
  TreeList* GetTree() const { return tree_; }
  TreeListView* GetTreeView() const { return treeView_; }

 private:
  QWidget* header_;
  QToolButton* pinButton_;
  TreeList* tree_;
  TreeListView* treeView_;
};

class NotebooksPopupViewImpl final : public QObject, public NotebooksPopupView {
 public:
  NotebooksPopupViewImpl(TNotebooksPopup* form, double scale);
  ~NotebooksPopupViewImpl() override;

  void SetEventListener(NotebooksPopupViewEventListener* listener) override {
    listener_ = listener;
  }
  void BeginUpdate() override { tree_->BeginUpdate(); }
  void EndUpdate() override { tree_->EndUpdate(); }
  void Clear() override;
  void AddNotebook(SessionId id, const QString& title, const QString& hint, int colorCode) override;
  bool IsVisible() const override;
  void Show(int x, int y) override;
  void Hide() override;
  void ScrollToNotebook(SessionId id) override;
  SessionId GetSelectedNotebookId() override;
  void SelectNotebook(SessionId id) override;
  void MoveNotebook(SessionId id, unsigned index) override;
  bool IsNodeAt(const QPoint& point) override;

  TNotebooksPopup* GetForm() const { return form_; }
  int GetRowHeight() const;
  TreeListNode* FindNotebook(SessionId id) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int Scaled(int pixels) const;

  QPointer<TNotebooksPopup> form_;
  TreeList* tree_;
  TreeListView* treeView_;
  double scale_;
  NotebooksPopupViewEventListener* listener_ = nullptr;
  TreeListNode* hotNode_ = nullptr;
};

class NotebooksPopupPresenterImpl final : public NotebooksPopupPresenter,
                                          public NotebooksPopupViewEventListener,
                                          public WindowSessionEventListener {
 public:
  NotebooksPopupPresenterImpl(NotebooksPopupView* view, OpenCoreSessions* openSessions,
                              Window* window, WindowSession* windowSession);
  ~NotebooksPopupPresenterImpl() override;
  NotebooksPopupPresenterImpl(const NotebooksPopupPresenterImpl&) = delete;
  NotebooksPopupPresenterImpl& operator=(const NotebooksPopupPresenterImpl&) = delete;

  void ShowNotebooksPopup(int x, int y) override;
  void OnPinPane() override;
  void OnNotebookChosen(SessionId id) override;
  void OnWindowSessionChanged(WindowSession& session) override;

 private:
  NotebooksPopupView* view_;
  OpenCoreSessions* openSessions_;
  Window* window_;
  WindowSession* windowSession_;
  SessionId activeAtOpening_ = 0;
};

// The view of the notebook's last active section in the window, else its first view; null
// when the notebook has none there or is not usable.
View* FindNotebookView(Window& window, CoreSession* session);

}  // namespace Kestrin
