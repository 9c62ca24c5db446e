/*
 * Collects candidates, turns those that match the typed text into list rows, and reports the
 * chosen row to a callback. AddItem only stores; Filter rebuilds the rows from the store and can
 * run again for each new text without refilling it; ShowAt measures the rows, so it must come
 * after Filter. Keys arrive through ForwardKey and mouse presses through a short timer, and both
 * end in Choose, which calls the callback. The free functions at the end share one popup instance.
 */
#include "widgets/auto_complete.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace Kestrin {
namespace {

constexpr int kMinWidth = 100;
constexpr int kMaxWidth = 600;
constexpr int kHintHeight = 16;
constexpr int kRowPadding = 20;
constexpr int kHintPadding = 10;
constexpr int kFramePadding = 3;

// The QPointer turns null when the popup is destroyed, so the functions below see "no popup"
// rather than a dangling pointer, and GetAutoCompleteForm can make a new one.
QPointer<TAutoComplete>& Instance() {
  static QPointer<TAutoComplete> popup;
  return popup;
}

}  // namespace

// "pro" matches "Project" by its start and "work/Project" through "/pro", but "ject" matches
// neither. An empty text matches every candidate.
bool AutoCompleteMatches(const QString& candidate, const QString& text) {
  if (candidate.startsWith(text, Qt::CaseInsensitive)) return true;
  return candidate.contains(QLatin1Char('/') + text, Qt::CaseInsensitive);
}

TAutoComplete::TAutoComplete()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      list_(new QListWidget(this)),
      hintPanel_(new QLabel(this)) {
  setObjectName(QStringLiteral("AutoComplete"));
  setWindowTitle(QStringLiteral("AutoComplete"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setMinimumWidth(kMinWidth);
  setMaximumWidth(kMaxWidth);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  list_->setObjectName(QStringLiteral("List"));
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // ShowAt multiplies the height of the first row by the number of rows shown, which relies on
  // equal heights.
  list_->setUniformItemSizes(true);
  layout->addWidget(list_, 1);
  hintPanel_->setObjectName(QStringLiteral("HintPanel"));
  hintPanel_->setFixedHeight(kHintHeight);
  hintPanel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  hintPanel_->setStyleSheet(QStringLiteral("color: gray;"));
  hintPanel_->hide();
  layout->addWidget(hintPanel_);
  // The press selects the row at once; the choice follows after a short highlight, while the
  // edit box keeps the focus.
  QObject::connect(list_, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
    list_->setCurrentItem(item);
    // Draws the highlight now rather than at the next pass of the event loop.
    list_->repaint();
    // The row number is kept instead of the item, because a Filter or HideAndClear during the
    // delay deletes the items. The timer checks the number against the current count, and a popup
    // hidden in the meantime drops the choice.
    const int row = list_->row(item);
    QTimer::singleShot(kAutoCompleteClickDelayMs, this, [this, row] {
      if (!isVisible() || row < 0 || row >= list_->count()) return;
      ChooseRow(list_->item(row));
    });
  });
}

TAutoComplete::~TAutoComplete() = default;

void TAutoComplete::AddItem(const QString& text, const QString& extra) {
  candidates_.push_back({text, extra});
}

void TAutoComplete::HideAndClear() {
  hide();
  candidates_.clear();
  list_->clear();
}

void TAutoComplete::BeginUpdate() {
  // Pairs may nest; only the outermost one switches painting. Two BeginUpdate calls bring the
  // depth to 2, the first EndUpdate leaves 1 and the second re-enables the list.
  if (updateDepth_++ == 0) list_->setUpdatesEnabled(false);
}

void TAutoComplete::EndUpdate() {
  // An EndUpdate without a matching begin is ignored, so the depth never goes negative.
  if (updateDepth_ > 0 && --updateDepth_ == 0) list_->setUpdatesEnabled(true);
}

void TAutoComplete::Filter(const QString& text, bool showAll, const QStringList* excluded) {
  qsizetype start = 0;
  while (start < text.size() && text[start] == QLatin1Char(' ')) ++start;
  const QString typed = text.mid(start);
  list_->clear();
  // The rows are already cleared here, so a ShowAt that follows hides the popup.
  if (!showAll && typed.isEmpty()) return;
  for (const Candidate& candidate : candidates_) {
    if (!typed.isEmpty() && !AutoCompleteMatches(candidate.text, typed)) continue;
    if (excluded != nullptr && excluded->contains(candidate.text, Qt::CaseInsensitive)) continue;
    auto* item = new QListWidgetItem(candidate.text);
    item->setData(Qt::UserRole, candidate.extra);
    // A text typed in full comes first: Enter keeps it rather than a longer completion.
    const bool exact = !typed.isEmpty() && candidate.text.compare(typed, Qt::CaseInsensitive) == 0;
    // Other rows keep the order of AddItem. With "work" typed, the candidates "work/a" and "work"
    // become the rows "work", "work/a".
    list_->insertItem(exact ? 0 : list_->count(), item);
  }
  // With a row selected from the start, Enter or Tab can choose without an arrow key first.
  if (list_->count() > 0) list_->setCurrentRow(0);
}

void TAutoComplete::ShowAt(int x, int y, const QString& hint) {
  const int rows = list_->count();
  if (rows == 0) {
    hide();
    return;
  }
  hintPanel_->setText(hint);
  hintPanel_->setVisible(!hint.isEmpty());
  const int hintHeight = hint.isEmpty() ? 0 : hintPanel_->height();
  // The laid-out height is preferred; when it is still zero the size hint stands in, and the
  // result is at least one pixel.
  const int rowHeight = std::max(1, list_->visualItemRect(list_->item(0)).height() > 0
                                        ? list_->visualItemRect(list_->item(0)).height()
                                        : list_->sizeHintForRow(0));
  const int shown = std::min(rows, kAutoCompleteVisibleRows);
  const bool scrollBar = rows > kAutoCompleteVisibleRows;
  list_->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // Three rows of 18 pixels with a hint give 3 + 54 + 16 = 73.
  const int height = kFramePadding + shown * rowHeight + hintHeight;
  const QFontMetrics metrics(list_->font());
  int content = 0;
  // Measures all rows, not just the ones in view, so the width does not depend on the scroll
  // position.
  for (int i = 0; i < rows; ++i)
    content = std::max(content, metrics.horizontalAdvance(list_->item(i)->text()));
  content += kRowPadding;
  if (!hint.isEmpty())
    content =
        std::max(content, QFontMetrics(hintPanel_->font()).horizontalAdvance(hint) + kHintPadding);
  const int barWidth = scrollBar ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  // A content of 90, padding included, without a scroll bar gives 93, which is raised to the
  // minimum of 100.
  const int width = std::clamp(content + barWidth + kFramePadding, kMinWidth, kMaxWidth);
  resize(width, height);
  QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
  // screenAt returns null for a point outside every screen.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  QPoint place(x, y);
  if (screen != nullptr) {
    const QRect area = screen->availableGeometry();
    // QRect::right() is the last pixel inside, hence the + 1. On an area 1920 wide starting at 0,
    // a popup 300 wide asked for at 1800 would end at 2100, so it moves to 1620.
    if (place.x() + width > area.right() + 1) place.setX(area.right() + 1 - width);
    if (place.y() + height > area.bottom() + 1) place.setY(area.bottom() + 1 - height);
  }
  move(place);
  // A widget has no window handle before its native window exists, so the first call creates it
  // here; otherwise the transient parent could not be set before the popup shows.
  if (parent_ != nullptr && windowHandle() == nullptr) create();
  if (parent_ != nullptr && windowHandle() != nullptr &&
      parent_->window()->windowHandle() != nullptr)
    windowHandle()->setTransientParent(parent_->window()->windowHandle());
  show();
  raise();
}

void TAutoComplete::ForwardKey(int key, Qt::KeyboardModifiers modifiers) {
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if ((modifiers & Qt::ControlModifier) == 0 && list_->currentItem() != nullptr)
        Choose(AutoCompleteReason::kTab);
      // The hide follows the callback, so a popup that the callback shows again is closed too.
      // ChooseRow uses the opposite order.
      hide();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Choose(AutoCompleteReason::kEnter);
      hide();
      return;
    case Qt::Key_Right:
      Choose(AutoCompleteReason::kRightArrow);
      hide();
      return;
    case Qt::Key_Escape:
      hide();
      return;
    default: {
      QKeyEvent press(QEvent::KeyPress, key, modifiers);
      QKeyEvent release(QEvent::KeyRelease, key, modifiers);
      // The list never has the focus, so the key is delivered to it directly. sendEvent returns
      // after the event is handled, which lets both events live on the stack.
      QApplication::sendEvent(list_, &press);
      QApplication::sendEvent(list_, &release);
      return;
    }
  }
}

void TAutoComplete::Choose(int reason) {
  QListWidgetItem* item = list_->currentItem();
  // The flag stops a callback that leads back here from reporting a second choice while the first
  // is still running.
  if (item == nullptr || choosing_) return;
  choosing_ = true;
  const QString text = item->text();
  const QString extra = item->data(Qt::UserRole).toString();
  // The callback may fill the popup again: nothing of the row is used after it.
  SelectionCallback callback = callback_;
  // Runs through a local copy, so a callback that calls SetSelectionCallback does not destroy the
  // function being executed.
  if (callback) callback(text, extra, reason);
  choosing_ = false;
}

void TAutoComplete::ChooseRow(QListWidgetItem* item) {
  if (item == nullptr) return;
  list_->setCurrentItem(item);
  // Hiding leaves the rows in place, so Choose still finds the current item. A popup the callback
  // shows again stays open.
  hide();
  Choose(AutoCompleteReason::kMouseClick);
}

void TAutoComplete::SetPopupParent(QWidget* parent) { parent_ = parent; }

TAutoComplete* GetAutoCompleteForm() {
  QPointer<TAutoComplete>& popup = Instance();
  if (popup.isNull()) {
    // Kept until the application ends, which takes its window down.
    popup = new TAutoComplete();
  }
  return popup.data();
}

void HideAutoCompletePopup() {
  if (TAutoComplete* popup = Instance().data()) popup->hide();
}

bool IsAutoCompletePopupShown() {
  TAutoComplete* popup = Instance().data();
  return popup != nullptr && popup->IsPopupVisible();
}

bool ForwardKeyToAutoCompletePopup(int key, Qt::KeyboardModifiers modifiers) {
  TAutoComplete* popup = Instance().data();
  if (popup == nullptr || !popup->IsPopupVisible()) return false;
  popup->ForwardKey(key, modifiers);
  return true;
}

}  // namespace Kestrin
