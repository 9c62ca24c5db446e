/*
 * Shows views as coloured tabs and turns clicks, tab drags and hovering note drags into calls on a
 * listener or messages posted to the window. ViewsTabStrip paints the tabs and reports gestures by
 * index through callbacks; ViewsBarViewImpl turns indexes into view ids, which are stored as tab
 * data. The optional plus tab stands last and carries no data, which is how it is told apart and
 * left out of counts and searches. Clear and AddTab block the strip's signals and SelectTab raises
 * a flag, so that these calls are not reported as a choice by the user.
 */
#include "views/views_bar_view_impl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>

#include "base/formatting.h"
#include "base/ui_texts.h"
#include "mainwindow/private_events.h"
#include "platform/res_string.h"
#include "views/drag_objects.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

const QString kPlusCaption = QStringLiteral("+");

}  // namespace

ViewsTabStrip::ViewsTabStrip(QWidget* parent) : QTabBar(parent) {
  // Qt's own tab moving stays off because the mouse handlers track the drag and only report it.
  // Accepting drops is what makes the drag events below arrive.
  setMovable(false);
  setAcceptDrops(true);
  setExpanding(false);
  setUsesScrollButtons(true);
  setDrawBase(false);
}

// With three views and the plus tab, count() is 4, this answers 3 and GetTabCount 3. Without a
// plus tab it answers -1, the same value tabAt gives for empty space, so callers comparing the two
// must rule out -1 first.
int ViewsTabStrip::plusIndex() const {
  const int last = count() - 1;
  return last >= 0 && !tabData(last).isValid() ? last : -1;
}

int ViewsTabStrip::GetTabCount() const { return plusIndex() >= 0 ? count() - 1 : count(); }

// Answers the first match, so ids must be unique. GetTabId uses 0 for an index without a view, so
// 0 cannot serve as a view's id.
int ViewsTabStrip::FindTab(int id) const {
  for (int i = 0; i < GetTabCount(); ++i)
    if (tabData(i).toInt() == id) return i;
  return -1;
}

int ViewsTabStrip::GetTabId(int index) const {
  return index >= 0 && index < GetTabCount() ? tabData(index).toInt() : 0;
}

void ViewsTabStrip::AddTab(int id) {
  // Inserting at the tab count puts the tab before the plus tab. Until its data is set on the next
  // line, a tab added at the very end would pass for the plus tab, so nothing may ask for counts
  // in between.
  const int index = insertTab(GetTabCount(), QString());
  setTabData(index, id);
}

// The pointer leads into the vector and holds only until a tab is inserted or removed. An index
// out of range gives null, which turns the setters into no-ops.
ViewsTabStrip::TabLook* ViewsTabStrip::Look(int index) {
  return index >= 0 && index < static_cast<int>(looks_.size()) ? &looks_[index] : nullptr;
}

const ViewsTabStrip::TabLook* ViewsTabStrip::Look(int index) const {
  return index >= 0 && index < static_cast<int>(looks_.size()) ? &looks_[index] : nullptr;
}

void ViewsTabStrip::SetTabColors(int index, const QColor& passive, const QColor& active) {
  if (TabLook* look = Look(index)) {
    look->passive = passive;
    look->active = active;
    update();
  }
}

void ViewsTabStrip::SetTabBold(int index, bool bold) {
  if (TabLook* look = Look(index)) {
    look->bold = bold;
    update();
  }
}

QColor ViewsTabStrip::GetTabActiveColor(int index) const {
  const TabLook* look = Look(index);
  return look != nullptr ? look->active : QColor();
}

bool ViewsTabStrip::IsTabBold(int index) const {
  const TabLook* look = Look(index);
  return look != nullptr && look->bold;
}

void ViewsTabStrip::SetActiveTabColor(const QColor& color) {
  activeColor_ = color;
  update();
}

void ViewsTabStrip::SetStripColors(const QColor& background, const QColor& font,
                                   const QColor& activeFont) {
  background_ = background;
  font_ = font;
  activeFont_ = activeFont;
  update();
}

void ViewsTabStrip::SetShowPlusTab(bool show) {
  // Keeps a second plus tab from being added: only the last tab is tested for missing data, so an
  // earlier one would count as a view.
  if (show == IsPlusTabShown()) return;
  if (show) {
    // Qt makes the first tab of an empty bar current and announces it; blocked, the plus tab's
    // coming or going is not taken for a selection.
    const bool signalsWere = blockSignals(true);
    addTab(kPlusCaption);
    blockSignals(signalsWere);
  } else {
    const bool signalsWere = blockSignals(true);
    removeTab(plusIndex());
    blockSignals(signalsWere);
  }
}

int ViewsTabStrip::TabIdIndexAt(const QPoint& position) const {
  const int index = tabAt(position);
  return index >= 0 && index < GetTabCount() ? index : -1;
}

// Keeps looks_ in step with the tabs, one entry for each including the plus tab. Inserting at 2
// moves the plus tab's entry from 2 to 3. Qt calls this hook even while signals are blocked, so
// the looks follow then too.
void ViewsTabStrip::tabInserted(int index) {
  looks_.insert(looks_.begin() + index, TabLook{});
  QTabBar::tabInserted(index);
}

void ViewsTabStrip::tabRemoved(int index) {
  if (index >= 0 && index < static_cast<int>(looks_.size())) looks_.erase(looks_.begin() + index);
  QTabBar::tabRemoved(index);
}

void ViewsTabStrip::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  if (background_.isValid()) painter.fillRect(rect(), background_);
  for (int i = 0; i < count(); ++i) {
    QStyleOptionTab option;
    initStyleOption(&option, i);
    const TabLook* look = Look(i);
    const bool current = i == currentIndex() && i != plusIndex();
    // Later rules win: the passive colour, then the strip's active colour on the current tab, then
    // the tab's own active colour under the mouse. With none valid, the style draws its usual tab
    // shape.
    QColor fill = look != nullptr ? look->passive : QColor();
    if (current && activeColor_.isValid()) fill = activeColor_;
    if (option.state & QStyle::State_MouseOver && look != nullptr && look->active.isValid())
      fill = look->active;
    if (fill.isValid())
      painter.fillRect(option.rect.adjusted(1, 2, -1, 0), fill);
    else
      painter.drawControl(QStyle::CE_TabBarTabShape, option);
    QFont font = painter.font();
    // Set for every tab, also to false, because the painter keeps its font and one bold tab would
    // make those after it bold.
    font.setBold(look != nullptr && look->bold);
    painter.setFont(font);
    const QColor text = current ? activeFont_ : font_;
    if (text.isValid()) option.palette.setColor(QPalette::WindowText, text);
    painter.drawControl(QStyle::CE_TabBarTabLabel, option);
  }
}

void ViewsTabStrip::mousePressEvent(QMouseEvent* event) {
  const int index = tabAt(event->position().toPoint());
  // The test for index >= 0 matters: without a plus tab, a click on empty space would compare -1
  // with -1 and count as a plus click. Returning before the base class keeps the plus tab from
  // becoming current.
  if (event->button() == Qt::LeftButton && index >= 0 && index == plusIndex()) {
    if (callbacks_.plusClicked) callbacks_.plusClicked();
    event->accept();
    return;
  }
  pressedIndex_ = event->button() == Qt::LeftButton ? index : -1;
  pressPosition_ = event->position().toPoint();
  draggingTab_ = false;
  QTabBar::mousePressEvent(event);
}

void ViewsTabStrip::mouseMoveEvent(QMouseEvent* event) {
  // Distance is the sum of both axes: with a start distance of 10, 6 across and 4 down begin a
  // drag. Once begun it lasts until the release, even if the mouse comes back.
  if (pressedIndex_ >= 0 && tabDragging_ &&
      (event->position().toPoint() - pressPosition_).manhattanLength() >=
          QApplication::startDragDistance())
    draggingTab_ = true;
  QTabBar::mouseMoveEvent(event);
}

void ViewsTabStrip::mouseReleaseEvent(QMouseEvent* event) {
  if (draggingTab_) {
    const int target = TabIdIndexAt(event->position().toPoint());
    // The start index is copied and the drag state cleared before the callback, which may rebuild
    // the bar. A drop on the plus tab, on empty space or on the tab itself reports nothing.
    const int from = pressedIndex_;
    draggingTab_ = false;
    pressedIndex_ = -1;
    // The strip never moves the tab: the presenter reorders its items and rebuilds the bar.
    if (target >= 0 && target != from && callbacks_.tabDropQuery)
      callbacks_.tabDropQuery(from, target);
    event->accept();
    return;
  }
  pressedIndex_ = -1;
  QTabBar::mouseReleaseEvent(event);
}

// A quick second click on the plus tab arrives here and not as a press, so it does not count as
// another plus click.
void ViewsTabStrip::mouseDoubleClickEvent(QMouseEvent* event) {
  const int index = TabIdIndexAt(event->position().toPoint());
  if (index >= 0 && callbacks_.tabDoubleClicked) callbacks_.tabDoubleClicked(index);
  event->accept();
}

void ViewsTabStrip::dragEnterEvent(QDragEnterEvent* event) {
  if (!IsNotesDragObject(event->mimeData())) {
    event->ignore();
    return;
  }
  // Accepted although dropEvent refuses the notes, because Qt sends move events only after an
  // accepted enter, and hovering needs them to switch tabs.
  event->acceptProposedAction();
  if (callbacks_.notesDragOver) callbacks_.notesDragOver(event->position().toPoint());
}

void ViewsTabStrip::dragMoveEvent(QDragMoveEvent* event) {
  if (!IsNotesDragObject(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  if (callbacks_.notesDragOver) callbacks_.notesDragOver(event->position().toPoint());
}

void ViewsTabStrip::dragLeaveEvent(QDragLeaveEvent* event) {
  if (callbacks_.dragEnded) callbacks_.dragEnded();
  QTabBar::dragLeaveEvent(event);
}

void ViewsTabStrip::dropEvent(QDropEvent* event) {
  // Notes are dropped into lists and panes, not onto tabs.
  event->ignore();
  if (callbacks_.dragEnded) callbacks_.dragEnded();
}

// The strip is the QObject parent, so it deletes this object along with itself.
ViewsBarViewImpl::ViewsBarViewImpl(ViewsTabStrip* tabs) : QObject(tabs), tabs_(tabs) {
  // The timer repeats until OnDragHoverTimer stops it.
  dragHover_.setSingleShot(false);
  dragHover_.setInterval(kDragHoverMilliseconds);
  QObject::connect(&dragHover_, &QTimer::timeout, this, [this] { OnDragHoverTimer(); });
  QObject::connect(tabs_, &QTabBar::currentChanged, this,
                   [this](int index) { OnCurrentChanged(index); });
  ViewsTabStrip::Callbacks callbacks;
  // The listener is tested when the click comes, not now, so it may be attached or detached at any
  // later time.
  callbacks.plusClicked = [this] {
    if (listener_ != nullptr) listener_->OnPlusClicked();
  };
  callbacks.tabDoubleClicked = [this](int index) { OnTabDoubleClicked(index); };
  callbacks.tabDropQuery = [this](int from, int to) { OnTabDropQuery(from, to); };
  callbacks.notesDragOver = [this](const QPoint& position) { OnNotesDragOver(position); };
  // Only the hovered tab is forgotten; a timer still running finds it empty at its next tick and
  // stops.
  callbacks.dragEnded = [this] { hovered_.reset(); };
  tabs_->SetCallbacks(std::move(callbacks));
}

void ViewsBarViewImpl::EnableTabDragging() { tabs_->SetTabDragging(true); }

void ViewsBarViewImpl::DisableTabDragging() { tabs_->SetTabDragging(false); }

void ViewsBarViewImpl::SetShowPlusTab(bool show) { tabs_->SetShowPlusTab(show); }

// Runs from the end so that the remaining indexes stay valid, and leaves the plus tab standing.
// With signals blocked OnCurrentChanged does not run, so the active colour is refreshed by hand.
void ViewsBarViewImpl::Clear() {
  const bool signalsWere = tabs_->blockSignals(true);
  for (int i = tabs_->GetTabCount() - 1; i >= 0; --i) tabs_->removeTab(i);
  tabs_->blockSignals(signalsWere);
  UpdateActiveColor();
}

void ViewsBarViewImpl::AddTab(int id, const QString& caption, int colorIndex, bool bold) {
  const bool signalsWere = tabs_->blockSignals(true);
  tabs_->AddTab(id);
  tabs_->blockSignals(signalsWere);
  const int index = tabs_->FindTab(id);
  // Must come before SetTabCaption, which reads the bold flag to add the asterisk and the warning.
  if (bold) tabs_->SetTabBold(index, true);
  SetTabCaption(index, caption);
  SetTabColors(index, colorIndex);
}

void ViewsBarViewImpl::UpdateTab(int id, const QString& caption, int colorIndex) {
  const int index = tabs_->FindTab(id);
  if (index < 0) return;
  SetTabCaption(index, caption);
  SetTabColors(index, colorIndex);
}

// Signals stay on here, unlike in Clear: when the current tab goes, the one Qt selects in its
// place can reach the listener through OnCurrentChanged.
bool ViewsBarViewImpl::DeleteTab(int id) {
  const int index = tabs_->FindTab(id);
  if (index < 0) return false;
  tabs_->removeTab(index);
  return true;
}

int ViewsBarViewImpl::GetActiveTabId() {
  const int index = tabs_->currentIndex();
  // The plus tab can be current when no view is left, and it answers 0 just as an empty bar does.
  return index >= 0 && index < tabs_->GetTabCount() ? tabs_->GetTabId(index) : 0;
}

void ViewsBarViewImpl::SelectTab(int id) {
  const int index = tabs_->FindTab(id);
  if (index >= 0) {
    // The flag silences only the listener; OnCurrentChanged still refreshes the colour. The
    // message is posted, so the window handles it once control is back in the event loop.
    selecting_ = true;
    tabs_->setCurrentIndex(index);
    selecting_ = false;
    QCoreApplication::postEvent(tabs_->window(), new PrivateMessageEvent(UpdateViewTabsEvent, 0));
  }
  // Also needed when the tab was already current, since Qt then sends no currentChanged.
  UpdateActiveColor();
}

void ViewsBarViewImpl::ScrollToActiveTab() {
  // QTabBar keeps its current tab in view; a new layout may move it out again.
  if (tabs_->currentIndex() <= 0) return;
  const int index = tabs_->currentIndex();
  tabs_->setCurrentIndex(index);
  tabs_->adjustSize();
  tabs_->setCurrentIndex(index);
}

void ViewsBarViewImpl::ApplyTheme() {
  const QColor layout = GetSkinLayoutControlColor().ToQColor();
  tabs_->SetStripColors(layout, GetSkinNamedColor().ToQColor(),
                        GetSkinContentTextColor().ToQColor());
  UpdateActiveColor();
  tabs_->update();
}

std::optional<unsigned> ViewsBarViewImpl::GetTabIdAtCursor() {
  const int index = tabs_->TabIdIndexAt(tabs_->mapFromGlobal(QCursor::pos()));
  if (index < 0) return std::nullopt;
  return static_cast<unsigned>(tabs_->GetTabId(index));
}

std::optional<unsigned> ViewsBarViewImpl::GetFirstTabId() {
  if (tabs_->GetTabCount() == 0) return std::nullopt;
  return static_cast<unsigned>(tabs_->GetTabId(0));
}

std::optional<unsigned> ViewsBarViewImpl::GetPreviousTabId(int id) {
  const int index = tabs_->FindTab(id);
  // Covers an unknown id (-1) and the first tab (0) together; there is no wrap to the end.
  if (index <= 0) return std::nullopt;
  return static_cast<unsigned>(tabs_->GetTabId(index - 1));
}

std::optional<unsigned> ViewsBarViewImpl::GetNextTabId(int id) {
  const int index = tabs_->FindTab(id);
  // The test for an unknown id cannot be dropped: -1 + 1 is 0, which would answer the first tab.
  if (index < 0 || index + 1 >= tabs_->GetTabCount()) return std::nullopt;
  return static_cast<unsigned>(tabs_->GetTabId(index + 1));
}

std::optional<unsigned> ViewsBarViewImpl::GetLastTabId() {
  if (tabs_->GetTabCount() == 0) return std::nullopt;
  return static_cast<unsigned>(tabs_->GetTabId(tabs_->GetTabCount() - 1));
}

void ViewsBarViewImpl::SetTabCaption(int index, const QString& text) {
  QString caption = TruncateText(text, kCaptionLength);
  QString hint = caption.size() < text.size() ? text : QString();
  // The asterisk is added after the cut, so it is never lost from a long title. The warning takes
  // a line of its own only when the hint already holds text.
  if (tabs_->IsTabBold(index)) {
    caption += u'*';
    if (!hint.isEmpty()) hint += u'\n';
    hint += LoadResString(Reconst::MultiSectionNotebookWarningHint);
  }
  tabs_->setTabText(index, caption);
  tabs_->setTabToolTip(index, hint);
}

void ViewsBarViewImpl::SetTabColors(int index, int colorIndex) {
  tabs_->SetTabColors(index, GetViewTabColor(colorIndex).ToQColor(),
                      GetViewTabActiveColor(colorIndex).ToQColor());
  // The strip keeps its own copy of the active colour, so recolouring the current tab has to renew
  // it.
  if (index == tabs_->currentIndex()) UpdateActiveColor();
}

void ViewsBarViewImpl::UpdateActiveColor() {
  const int index = tabs_->currentIndex();
  tabs_->SetActiveTabColor(index >= 0 && index < tabs_->GetTabCount()
                               ? tabs_->GetTabActiveColor(index)
                               : GetSkinLayoutControlColor().ToQColor());
}

void ViewsBarViewImpl::OnCurrentChanged(int index) {
  // Comes before the guards, because the colour must follow selections made by SelectTab and a
  // move to the plus tab, neither of which is reported.
  UpdateActiveColor();
  if (selecting_ || index < 0 || index >= tabs_->GetTabCount()) return;
  if (listener_ != nullptr) listener_->OnTabSelected(tabs_->GetTabId(index));
}

void ViewsBarViewImpl::OnTabDoubleClicked(int index) {
  if (index < 0 || listener_ == nullptr) return;
  // Posted and not called, so the handler runs after the mouse event is over and may change the
  // tabs. It carries the id, because an index could have shifted by then.
  QCoreApplication::postEvent(
      tabs_->window(), new PrivateMessageEvent(TabDoubleClickedEvent,
                                               static_cast<uint32_t>(tabs_->GetTabId(index))));
}

void ViewsBarViewImpl::OnTabDropQuery(int from, int to) {
  if (listener_ == nullptr) return;
  // Both ids are read before the listener is called, since it may rebuild the bar. With ids 11, 12
  // and 13, dragging the first tab onto the last asks for 11 after 13, and the last onto the first
  // for 13 before 11.
  const int moved = tabs_->GetTabId(from);
  const int target = tabs_->GetTabId(to);
  if (from < to)
    listener_->OnTabMovedAfter(moved, target);
  else
    listener_->OnTabMovedBefore(moved, target);
}

void ViewsBarViewImpl::OnNotesDragOver(const QPoint& position) {
  hoverPosition_ = position;
  const int index = tabs_->TabIdIndexAt(position);
  const std::optional<unsigned> tab =
      index >= 0 ? std::optional<unsigned>(static_cast<unsigned>(tabs_->GetTabId(index)))
                 : std::nullopt;
  // Restarted only when the tab under the mouse changes, so small movements within one tab do not
  // put off the switch.
  if (tab != hovered_) dragHover_.start();
  hovered_ = tab;
}

void ViewsBarViewImpl::OnDragHoverTimer() {
  // The tab is looked up again from the last position, as the bar may have changed since. An ended
  // drag, empty space or the current tab ends the wait without a selection.
  const int index = tabs_->TabIdIndexAt(hoverPosition_);
  if (index < 0 || !hovered_ || index == tabs_->currentIndex()) {
    dragHover_.stop();
    return;
  }
  if (listener_ != nullptr) listener_->OnTabSelected(tabs_->GetTabId(index));
  // One report for each hover: the timer starts again only after the mouse has moved to another
  // tab.
  dragHover_.stop();
}

}  // namespace Kestrin
