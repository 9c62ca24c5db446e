/*
 * Shows the perspectives as a list and turns clicks, drops and hovering into calls on a listener.
 * The list widget knows only items and flags and works through three hooks, canDrop, dropped and
 * hint, which the fragment view installs and removes. The view keeps the perspective ids in a
 * vector parallel to the list's rows, so both must change together. A drop does not move an item
 * here; the listener changes the order elsewhere and rebuilds the list through Clear and AddItem.
 */
#include "panes/perspectives_fragment_view_impl.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QSplitter>
#include <QToolTip>
#include <algorithm>
#include <memory>

#include "api/core_values.h"
#include "widgets/look_and_feel.h"
#include "widgets/theme_pictures.h"

namespace Kestrin {

namespace {

// The upper and lower quarter of an item take a drop before and after it; the middle, onto it.
constexpr int kDropEdgeDivisor = 4;

}  // namespace

PerspectivesListWidget::PerspectivesListWidget(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("PerspectivesList"));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  // A narrow panel cuts a long title with an ellipsis rather than scrolling the list sideways.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideRight);
}

// The width fits the longest title, within 14 to 26 average characters. With characters of 7
// pixels, a 16 pixel icon and a frame of 1, chrome is 16 + 2 + 28 = 46: a 120 pixel title gives
// 166, a 200 pixel one 246, cut to 182, and an empty list 46, raised to 98.
QSize PerspectivesListWidget::sizeHint() const {
  const QFontMetrics metrics(font());
  int widest = 0;
  for (int i = 0; i < count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(item(i)->text()));
  const int chrome = iconSize().width() + 2 * frameWidth() + metrics.averageCharWidth() * 4;
  const int lower = metrics.averageCharWidth() * 14;
  const int upper = metrics.averageCharWidth() * 26;
  return {std::clamp(widest + chrome, lower, upper), QListWidget::sizeHint().height()};
}

// Ten characters lie below the 14 of the size hint, so a layout can still squeeze the list under
// its preferred width.
QSize PerspectivesListWidget::minimumSizeHint() const {
  return {QFontMetrics(font()).averageCharWidth() * 10, QListWidget::minimumSizeHint().height()};
}

namespace {

// The drag flag, set in AddItem, doubles as the mark of a movable item.
bool IsMovable(const QListWidgetItem* item) {
  return item != nullptr && (item->flags() & Qt::ItemIsDragEnabled);
}

}  // namespace

QListWidgetItem* PerspectivesListWidget::LastMovableItem() const {
  for (int i = count() - 1; i >= 0; --i)
    if (IsMovable(item(i))) return item(i);
  return nullptr;
}

// A hook that is not installed refuses the drop, since calling an empty std::function throws. Ctrl
// refuses too, and a single movable item has nowhere to go.
bool PerspectivesListWidget::AcceptsDrop(Qt::KeyboardModifiers modifiers) const {
  int movable = 0;
  for (int i = 0; i < count(); ++i) movable += IsMovable(item(i)) ? 1 : 0;
  return acceptDrops() && canDrop && canDrop() && !(modifiers & Qt::ControlModifier) && movable > 1;
}

bool PerspectivesListWidget::DropAt(QListWidgetItem* dragged, const QPoint& position,
                                    Qt::KeyboardModifiers modifiers) {
  if (!IsMovable(dragged) || !AcceptsDrop(modifiers)) return false;
  QListWidgetItem* target = itemAt(position);
  DropKind kind = DropKind::kOnto;
  if (target == nullptr) {
    // Below the last item: after the last one that moves.
    target = LastMovableItem();
    kind = DropKind::kAfter;
  } else {
    // For an item with top 40 and height 20 the edge is 5 and the bottom 59: y below 45 means
    // before, y above 54 means after, and 45 to 54 means onto.
    const QRect rect = visualItemRect(target);
    const int edge = rect.height() / kDropEdgeDivisor;
    if (position.y() < rect.top() + edge) {
      kind = DropKind::kBefore;
    } else if (position.y() > rect.bottom() - edge) {
      kind = DropKind::kAfter;
    }
  }
  // Dragging the last movable item below the list makes it its own target and ends here, as does a
  // drop on a fixed item.
  if (!IsMovable(target) || target == dragged) return false;
  // The hook may rebuild the list and delete both items, so neither pointer may be used after it.
  if (dropped) dropped(dragged, target, kind);
  return true;
}

void PerspectivesListWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() != this || !AcceptsDrop(event->modifiers())) {
    event->ignore();
    return;
  }
  QListWidget::dragEnterEvent(event);
}

void PerspectivesListWidget::dragMoveEvent(QDragMoveEvent* event) {
  // Checked again on each move, because Ctrl can be pressed after the drag has entered.
  if (event->source() != this || !AcceptsDrop(event->modifiers())) {
    event->ignore();
    return;
  }
  QListWidget::dragMoveEvent(event);
}

void PerspectivesListWidget::dropEvent(QDropEvent* event) {
  // The presenter reorders the perspectives; the list is rebuilt from them.
  const bool taken = event->source() == this &&
                     DropAt(currentItem(), event->position().toPoint(), event->modifiers());
  // Qt's item view removes the dragged row when a drag ends as a move, so the action is set to
  // ignore even for a drop that was taken. The base handler is not called, as it would insert the
  // item itself.
  event->setDropAction(Qt::IgnoreAction);
  taken ? event->accept() : event->ignore();
}

bool PerspectivesListWidget::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip && hint) {
    // The position is in viewport coordinates, which itemAt expects. Returning true keeps Qt from
    // showing a tooltip of its own.
    auto* help = static_cast<QHelpEvent*>(event);
    QListWidgetItem* at = itemAt(help->pos());
    const QString text = at != nullptr ? hint(at) : QString();
    if (text.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), text, viewport(), visualItemRect(at));
    }
    return true;
  }
  return QListWidget::viewportEvent(event);
}

PerspectivesFragmentViewImpl::PerspectivesFragmentViewImpl(PerspectivesListWidget* list,
                                                           QWidget* panel, QWidget* leftPane,
                                                           QToolButton* toggleButton, QLabel* title)
    : list_(list), panel_(panel), leftPane_(leftPane), toggleButton_(toggleButton), title_(title) {
  // The hooks read the listener and the flag at each call, so a later SetListener or
  // DisableReordering takes effect at once.
  list_->canDrop = [this] { return listener_ != nullptr && reordering_; };
  list_->dropped = [this](QListWidgetItem* dragged, QListWidgetItem* target,
                          PerspectivesListWidget::DropKind kind) {
    if (listener_ == nullptr) return;
    // Copies: the listener's refresh clears the list and its ids.
    const AutoUuid draggedId(ItemId(dragged));
    const AutoUuid targetId(ItemId(target));
    if (kind == PerspectivesListWidget::DropKind::kBefore) {
      listener_->OnMovePerspectiveBefore(draggedId.Get(), targetId.Get());
    } else {
      listener_->OnMovePerspectiveAfter(draggedId.Get(), targetId.Get());
    }
  };
  list_->hint = [this](QListWidgetItem* item) {
    return listener_ != nullptr ? listener_->GetItemHint(ItemId(item), list_->row(item))
                                : QString();
  };
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (listener_ == nullptr || item == nullptr) return;
    // Applying rebuilds the list: not while the list is still handling the click.
    auto id = std::make_shared<AutoUuid>(ItemId(item));
    // Qt drops the queued call if this object is destroyed first, and the listener is tested again
    // because it may have been cleared in between.
    QMetaObject::invokeMethod(
        this,
        [this, id] {
          if (listener_ != nullptr) listener_->OnApplyPerspective(id->Get());
        },
        Qt::QueuedConnection);
  });
  if (toggleButton_ != nullptr)
    toggleButton_->setArrowType(IsVisible() ? Qt::LeftArrow : Qt::RightArrow);
}

// The list is not deleted here and may live on, so the hooks that capture this object must go.
PerspectivesFragmentViewImpl::~PerspectivesFragmentViewImpl() {
  list_->canDrop = {};
  list_->dropped = {};
  list_->hint = {};
}

// The reference points into ids_ and holds only until the next AddItem or Clear. A null item or a
// row without an id gives the null id.
const KestrinCore::Uuid& PerspectivesFragmentViewImpl::ItemId(const QListWidgetItem* item) const {
  const int row = item != nullptr ? list_->row(item) : -1;
  return row >= 0 && row < static_cast<int>(ids_.size()) ? ids_[row].Get() : *GetNullUuid();
}

// isHidden tells the panel's own state even while its window is not yet shown; isVisible would be
// false then.
bool PerspectivesFragmentViewImpl::IsVisible() const { return !panel_->isHidden(); }

void PerspectivesFragmentViewImpl::SetVisible(bool visible) {
  if (visible == IsVisible()) return;
  // Measured before the change; a hidden panel may have no laid-out width yet, so its size hint is
  // taken. With a width of 150, sizes of 200 and 600 become 350 and 450 on showing.
  const int width = panel_->isHidden() ? panel_->sizeHint().width() : panel_->width();
  panel_->setVisible(visible);
  // Beside the note list the panel takes its room from the splitter's other side.
  if (auto* splitter = qobject_cast<QSplitter*>(leftPane_->parentWidget());
      splitter != nullptr && splitter->orientation() == Qt::Horizontal) {
    QList<int> sizes = splitter->sizes();
    const int index = splitter->indexOf(leftPane_);
    if (index >= 0 && index + 1 < sizes.size()) {
      const int change = visible ? width : -width;
      sizes[index] += change;
      sizes[index + 1] -= change;
      splitter->setSizes(sizes);
    }
  }
  if (toggleButton_ != nullptr)
    toggleButton_->setArrowType(visible ? Qt::LeftArrow : Qt::RightArrow);
  // Reached only on a real change, as an equal state has returned above.
  if (visible && listener_ != nullptr) listener_->OnShown();
}

void PerspectivesFragmentViewImpl::DisableReordering() {
  reordering_ = false;
  list_->setDragEnabled(false);
  list_->setAcceptDrops(false);
  list_->setDragDropMode(QAbstractItemView::NoDragDrop);
}

void PerspectivesFragmentViewImpl::Clear() {
  const QSignalBlocker block(list_);
  list_->clear();
  ids_.clear();
}

void PerspectivesFragmentViewImpl::AddItem(const QString& caption, int imageIndex,
                                           const KestrinCore::Uuid& perspectiveId, bool movable) {
  auto* item = new QListWidgetItem(caption);
  item->setData(Qt::UserRole, imageIndex);
  // From the theme rather than the image list's copy, so the picture follows a change of theme.
  item->setIcon(
      QIcon::fromTheme(GetImageSlotIconName(QStringLiteral("PerspectiveSmallImages"), imageIndex)));
  item->setFlags(movable ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled
                         : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  // Added along with the item, so row n and ids_[n] keep naming the same perspective.
  ids_.emplace_back(perspectiveId);
  list_->addItem(item);
  // The size hint depends on the longest title, so the layout must ask for it again.
  list_->updateGeometry();
}

void PerspectivesFragmentViewImpl::SelectItem(const KestrinCore::Uuid& perspectiveId) {
  // A selection set from code is not to be reported as a change made by hand.
  const QSignalBlocker block(list_);
  list_->clearSelection();
  list_->setCurrentItem(nullptr);
  if (perspectiveId.IsNull()) return;
  for (int row = 0; row < static_cast<int>(ids_.size()); ++row) {
    if (!UuidEquals(ids_[row].Get(), perspectiveId)) continue;
    list_->setCurrentRow(row);
    return;
  }
}

void PerspectivesFragmentViewImpl::UpdateColors() {
  const QColor text = GetSkinContentTextColor().ToQColor();
  // Labels draw their text with WindowText and buttons with ButtonText, so setting both roles
  // serves either widget; either may be absent.
  for (QWidget* widget : {static_cast<QWidget*>(title_), static_cast<QWidget*>(toggleButton_)}) {
    if (widget == nullptr) continue;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    widget->setPalette(palette);
  }
}

}  // namespace Kestrin
