/*
 * Turns plain widgets into three views that presenters drive, and reports user actions back
 * through a listener that is tested for null before each call. The notebook button and the status
 * bar watch their widgets through event filters, while the backlinks pane follows its dock's
 * visibility signal. Each view is a child object of its button, dock or bar and holds it in a
 * QPointer, because that widget may go first. The button and the pane take lengths at design
 * density and scale them on the way to the widgets.
 */
#include "mainwindow/main_window_views.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QToolTip>

#include "base/format_text.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "platform/res_string.h"

namespace Kestrin {
namespace {

// A std::function can be copied, so the timer sits behind a shared pointer: every copy of the
// source counts from the same start.
TickSource SteadyTicks() {
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  // Never 0: 0 stands for "no press or drop-down yet".
  return [started] { return started->elapsed() + 1; };
}

int Scaled(int length, double scale) { return qRound(length * scale); }

}  // namespace

ActiveNotebookViewImpl::ActiveNotebookViewImpl(QToolButton* button, QWidget* tabsPanel,
                                               double scale, TickSource ticks)
    : QObject(button),
      button_(button),
      tabsPanel_(tabsPanel),
      scale_(scale),
      ticks_(ticks ? std::move(ticks) : SteadyTicks()) {
  // Without tracking, Qt sends moves only while a button is held, and a move between two clicks
  // would go unnoticed.
  button->setMouseTracking(true);
  button->installEventFilter(this);
  UpdateLeadingSpace();
}

bool ActiveNotebookViewImpl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == button_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        OnMousePress();
        // Swallowed, so the tool button does not act on the press itself; the drop-down comes from
        // the release.
        return true;
      // The second press of a double click comes as this event and is no press of its own:
      // it is the one that closes the list the first one dropped down.
      case QEvent::MouseButtonDblClick:
        return true;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) OnDropDown();
        return true;
      case QEvent::MouseMove:
        OnMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void ActiveNotebookViewImpl::OnMousePress() { lastPress_ = ticks_(); }

void ActiveNotebookViewImpl::OnMouseMove(QPoint position) {
  // A repeated event at the same spot is no movement and must not break up a double click.
  if (position == lastPosition_) return;
  lastPress_ = 0;
  lastDropDown_ = 0;
  lastPosition_ = position;
}

// A double click needs the last press to be older than the last drop-down and still within the
// interval, which counts from the press. With an interval of 400, a press at 1010 and drop-downs
// at 1020 and 1030 pass: 1010 < 1020 and 1030 < 1410. Another press at 1025 would fail the first
// test, as 1025 is not below 1020, and the second drop-down would be a click.
void ActiveNotebookViewImpl::OnDropDown() {
  const qint64 now = ticks_();
  if (lastPress_ < lastDropDown_ && now < lastPress_ + QApplication::doubleClickInterval()) {
    // With both at 0 a third quick drop-down fails 0 < 0 and counts as a new click.
    lastPress_ = 0;
    lastDropDown_ = 0;
    if (listener_ != nullptr) listener_->OnDoubleClick();
    return;
  }
  lastDropDown_ = now;
  if (listener_ != nullptr) listener_->OnClick();
}

bool ActiveNotebookViewImpl::IsVisible() const { return visible_; }

void ActiveNotebookViewImpl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (button_) button_->setVisible(visible);
  UpdateLeadingSpace();
}

void ActiveNotebookViewImpl::SetImageIndex(int index) { imageIndex_ = index; }

// Fixes the button's width to its elided text, icon and padding. At scale 1.5 a text of 100 pixels
// and an icon of 24 give 100 + 24 + 2 * 6 + 33 = 169.
void ActiveNotebookViewImpl::SetCaption(const QString& caption) {
  if (!button_) return;
  const QFontMetrics metrics(button_->font());
  // Elided before escaping: a doubled ampersand draws as one, so escaping first would measure too
  // wide and could cut a pair in half.
  const QString elided =
      metrics.elidedText(caption, Qt::ElideRight, Scaled(kNotebookCaptionWidth, scale_));
  button_->setText(EscapeAmpersands(elided));
  const int iconWidth = button_->icon().isNull() ? 0 : button_->iconSize().width();
  const int spacing = button_->icon().isNull() ? 0 : Scaled(4, scale_);
  button_->setFixedWidth(metrics.horizontalAdvance(elided) + iconWidth + 2 * spacing +
                         Scaled(kButtonCaptionPadding, scale_));
  // Comes after the width is fixed, because it reads the button's width back.
  UpdateLeadingSpace();
}

void ActiveNotebookViewImpl::SetHint(const QString& hint) {
  if (button_) button_->setToolTip(hint);
}

// Keeps the space at design density and scales it only for the margin. At scale 1.5 a button 169
// pixels wide counts as 113, the space is 116 and the margin 174; while hidden the button counts
// as 0.
void ActiveNotebookViewImpl::UpdateLeadingSpace() {
  const int buttonWidth = button_ ? qRound(button_->width() / scale_) : 0;
  leadingSpace_ = (visible_ ? buttonWidth : 0) + kTabsLeadingSpace;
  if (tabsPanel_ && tabsPanel_->layout() != nullptr) {
    QMargins margins = tabsPanel_->layout()->contentsMargins();
    margins.setLeft(Scaled(leadingSpace_, scale_));
    tabsPanel_->layout()->setContentsMargins(margins);
  }
}

NoteBacklinksPaneViewImpl::NoteBacklinksPaneViewImpl(QDockWidget* dock, QWidget* panel,
                                                     double scale, std::function<void()> relayout,
                                                     std::function<void(bool)> frameVisible)
    : QObject(dock),
      dock_(dock),
      panel_(panel),
      scale_(scale),
      relayout_(std::move(relayout)),
      frameVisible_(std::move(frameVisible)) {
  // Qt also sends this signal when a tabbed dock's tab is selected, so OnShown can come without a
  // call to SetVisible.
  QObject::connect(dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible && listener_ != nullptr) listener_->OnShown();
  });
}

// Asks for the dock's own hidden state, so a pane in a window that is not on screen still counts
// as visible.
bool NoteBacklinksPaneViewImpl::IsVisible() const { return dock_ && !dock_->isHidden(); }

void NoteBacklinksPaneViewImpl::SetVisible(bool visible) {
  // The frame hears first because showing the dock can call the listener's OnShown at once; the
  // relayout comes last, to see the dock's new state.
  if (frameVisible_) frameVisible_(visible);
  if (dock_) dock_->setVisible(visible);
  if (relayout_) relayout_();
}

std::optional<int> NoteBacklinksPaneViewImpl::GetSize() const {
  if (!dock_) return std::nullopt;
  return UnscaledFragmentSize(dock_->width(), scale_);
}

void NoteBacklinksPaneViewImpl::SetSize(int size) {
  if (!dock_) return;
  const std::optional<int> applied = FragmentWidthToApply(size, scale_, dock_->width());
  // No value means the present width stays, as for a size of 0.
  if (!applied) return;
  const int width = *applied;
  dock_->resize(width, dock_->height());
  // The main window's layout decides the width of a docked pane, so resize alone would not last
  // there.
  if (auto* window = qobject_cast<QMainWindow*>(dock_->parentWidget()))
    window->resizeDocks({dock_.data()}, {width}, Qt::Horizontal);
}

// The colour set here sticks to the panel and stops following the application's palette, so it
// must be set again after the theme changes.
void NoteBacklinksPaneViewImpl::UpdateColors() {
  if (!panel_) return;
  QPalette palette = panel_->palette();
  palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Text));
  panel_->setPalette(palette);
}

// The order of panels is their index everywhere below. They are held as plain pointers, must not
// be null and must live as long as the view uses them.
StatusBarViewImpl::StatusBarViewImpl(QStatusBar* bar, std::vector<QWidget*> panels)
    : QObject(bar), bar_(bar), panels_(std::move(panels)) {
  for (QWidget* panel : panels_) {
    panel->setMouseTracking(true);
    panel->installEventFilter(this);
  }
}

// Null for an index past the end and for a panel that is not a label, so the setters skip both.
// The index must be 0 or more.
QLabel* StatusBarViewImpl::Label(int index) const {
  return index < static_cast<int>(panels_.size()) ? qobject_cast<QLabel*>(panels_[index]) : nullptr;
}

void StatusBarViewImpl::ShowPanel(int index, bool shown) {
  if (index < static_cast<int>(panels_.size())) panels_[index]->setVisible(shown);
}

QString StatusBarViewImpl::GetPanelText(int index) const {
  const QLabel* label = Label(index);
  return label != nullptr ? label->text() : QString();
}

bool StatusBarViewImpl::IsPanelShown(int index) const {
  return index < static_cast<int>(panels_.size()) && !panels_[index]->isHidden();
}

bool StatusBarViewImpl::IsVisible() const { return bar_ && !bar_->isHidden(); }

void StatusBarViewImpl::SetVisible(bool visible) {
  if (bar_ && !detached_) bar_->setVisible(visible);
}

void StatusBarViewImpl::Detach() {
  // Set before the bar is tested, and never cleared: from here on SetVisible has no effect.
  detached_ = true;
  if (!bar_) return;
  bar_->hide();
  // An empty pixmap replaces whatever a label held, its text included.
  for (QWidget* panel : panels_)
    if (auto* label = qobject_cast<QLabel*>(panel)) label->setPixmap(QPixmap());
}

void StatusBarViewImpl::HideProgressPanel() {
  if (panels_.empty() || panels_[0]->isHidden()) return;
  panels_[0]->hide();
  // The fixed width stays 0, so showing the panel again also takes a new width.
  panels_[0]->setFixedWidth(0);
}

void StatusBarViewImpl::ClearNotePosition() {
  if (QLabel* label = Label(2)) label->clear();
}

void StatusBarViewImpl::SetNoteCount(int count) {
  if (QLabel* label = Label(1))
    label->setText(
        FormatText(LoadResString(Reconst::StatusBarNoteCount), {static_cast<long long>(count)}));
}

void StatusBarViewImpl::ClearNoteCount() {
  if (QLabel* label = Label(1)) label->clear();
}

void StatusBarViewImpl::SetNotePosition(const QString& text) {
  if (QLabel* label = Label(2)) label->setText(text);
}

void StatusBarViewImpl::ClearNotePositionText() { ClearNotePosition(); }

void StatusBarViewImpl::SetPerspective(const QString& text, int imageIndex) {
  if (QLabel* label = Label(3)) label->setText(text);
  // Only remembered for GetPerspectiveImage; nothing is drawn from it here.
  perspectiveImage_ = imageIndex;
}

void StatusBarViewImpl::SetReminderCount(int count) {
  if (count == 0) {
    ShowPanel(4, false);
    return;
  }
  if (QLabel* label = Label(4))
    label->setText(FormatText(LoadResString(Reconst::RemindersStatusBarText),
                              {static_cast<long long>(count)}));
  // Shown only after the text is set, so an old count does not flash up.
  ShowPanel(4, true);
}

void StatusBarViewImpl::SetBackupRunning(bool running) {
  if (QLabel* label = Label(6)) label->clear();
  ShowPanel(6, running);
}

void StatusBarViewImpl::SetLogCount(unsigned count) {
  if (count == 0) {
    ShowPanel(5, false);
    return;
  }
  if (QLabel* label = Label(5)) label->setText(QString::number(count));
  ShowPanel(5, true);
}

// Only observes: the events still go on to the panels. A press with any mouse button on the log
// panel counts as a click.
bool StatusBarViewImpl::eventFilter(QObject* watched, QEvent* event) {
  const auto found = std::find(panels_.begin(), panels_.end(), watched);
  if (found != panels_.end()) {
    const int index = static_cast<int>(found - panels_.begin());
    if (event->type() == QEvent::MouseButtonPress && listener_ != nullptr && index == 5)
      listener_->OnLogPanelClicked();
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
      QString hint;
      if (listener_ != nullptr && index == 6) hint = listener_->GetBackupHint();
      if (listener_ != nullptr && index == 5) hint = listener_->GetLogHint();
      // Panels without a hint end up here too. Going from the backup panel to the perspective
      // panel hides the open tip and empties the bar's own, which would otherwise keep the backup
      // text.
      if (hint.isEmpty()) QToolTip::hideText();
      if (bar_) bar_->setToolTip(hint);
      panels_[index]->setToolTip(hint);
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace Kestrin
