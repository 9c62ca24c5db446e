// The note title bar's controls as the view frame makes them: the title edit box, the header
// panel that holds everything, the backlinks button, the frame's "More options" and "Editor Mode"
// buttons (placed here, run by the frame) and the two protection pictures. The header lays its
// children out itself: from the right, the frame's buttons, the pictures, the backlinks button,
// and the edit box takes the rest. All controls are borrowed from the frame.
#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "panes/note_title_fragment_presenter.h"

namespace Kestrin {

// The backlinks button: a press is the request that the presenter answers (a click opens the
// backlinks list, a second press within the double-click time the backlinks pane).
class BacklinksButton final : public QPushButton {
 public:
  explicit BacklinksButton(QWidget* parent = nullptr);
  std::function<void()> pressed;
  std::function<void(const QPoint& position)> moved;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class NoteTitleFragmentViewImpl final : public QObject, public NoteTitleFragmentView {
 public:
  // The header lays out its children from now on.
  NoteTitleFragmentViewImpl(QLineEdit* titleEditor, QWidget* headerPanel,
                            BacklinksButton* backlinks, QToolButton* moreOptions,
                            QToolButton* editorMode, QLabel* localProtection,
                            QLabel* userProtection, double scale);
  ~NoteTitleFragmentViewImpl() override;

  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  void SetListener(NoteTitleFragmentViewEventListener* listener) override { listener_ = listener; }
  QString GetTitle() const override;
  void SetTitle(const QString& title) override;
  void SetBacklinksVisible(bool visible) override;
  void SetBacklinksCaption(const QString& caption) override;
  void SetProtectionKind(NoteProtectionKind kind) override;
  void SetProtectionHint(const QString& hint) override;
  void SetTitleEditable(bool editable) override;
  void SetTitleColor(Color color) override;

  // Places the children by the header's width.
  void ArrangeHeader();
  // The backlinks button's request: a click or, in time after one, the pane.
  void RequestBacklinks();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Milliseconds on the view's clock, never 0 (0 means unset).
  qint64 Now() const { return clock_.elapsed() + 1; }
  void OnEditingFinished();
  void OnBacklinksMoved(const QPoint& position);

  QLineEdit* titleEditor_;
  QWidget* headerPanel_;
  BacklinksButton* backlinks_;
  QToolButton* moreOptions_;
  QToolButton* editorMode_;
  QLabel* localProtection_;
  QLabel* userProtection_;
  double scale_;
  NoteTitleFragmentViewEventListener* listener_ = nullptr;
  QElapsedTimer clock_;
  qint64 pressTime_ = 0;
  qint64 activationTime_ = 0;
  QPoint lastMousePosition_{-1, -1};
  // A press that gave the editor the focus; its release selects a still-default title.
  bool titleClickSelectsAll_ = false;
  Color titleColor_{Color::kNone};
};

}  // namespace Kestrin
