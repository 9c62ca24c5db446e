/*
 * Shows attachments as a strip of captioned boxes that can be selected, clicked, removed and
 * dragged into a new order, and presents them to screen readers as a list. Changes to captions,
 * size or settings go through UpdateMetrics, which lays the boxes out again into layout_.
 * Painting, hit tests and the accessible items all read that layout, so it must be current before
 * any of them runs. Layout positions belong to the scrolled content, while mouse events and
 * painting use the viewport, and ScrollY is the difference. The owner hears of changes through
 * optional callbacks.
 */
#include "panes/attachment_list.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <set>

namespace Kestrin {

namespace {

const QString kCloseMark = QStringLiteral("×");
// The fills of a box that is selected in a focused list, and of one hovered or selected.
constexpr int kFocusedDarken = 64;
constexpr int kHotDarken = 32;
// How far the pointer moves before a press turns into a drag, and the clip inset, design pixels.
constexpr int kDragDistance = 4;
constexpr int kClipInset = 3;
constexpr int kFocusInset = 2;

// One attachment box as a screen reader reads it: a list item named by the whole caption, where
// the strip shows it cut.
class AttachmentItemAccessible final : public QAccessibleInterface {
 public:
  // The item keeps a position and not a caption, so it is valid for one state of the list;
  // DropItems discards it when the list changes.
  AttachmentItemAccessible(TAttachmentList* list, int index) : list_(list), index_(index) {}

  // The guarded pointer turns null when the strip is destroyed, so an item a reader still holds
  // answers as invalid instead of touching a dead widget.
  bool isValid() const override {
    return list_ != nullptr && index_ < list_->GetAttachments().size();
  }
  // A box is not a QObject. That is why the strip has to register its items and find them again by
  // their ids.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return list_ != nullptr ? list_->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(list_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    return isValid() && kind == QAccessible::Name ? list_->GetAttachments().at(index_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect box = list_->GetBoxRect(index_);
    // GetBoxRect has the scroll offset taken off already, so mapping from the viewport is enough
    // to reach the screen.
    return QRect(list_->viewport()->mapToGlobal(box.topLeft()), box.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.selectable = true;
    state.focusable = true;
    // Selection and focus are worked out at each request: a box counts as focused when it is the
    // selected one and the strip has the keyboard.
    state.selected = list_->GetItemIndex() == index_;
    state.focused = state.selected && list_->hasFocus();
    state.invisible = !list_->isVisible();
    // A box scrolled out of the strip is not on the screen.
    state.offscreen = !list_->viewport()->rect().intersects(list_->GetBoxRect(index_));
    return state;
  }

 private:
  QPointer<TAttachmentList> list_;
  int index_;
};

// The strip as a list of its attachments. The items' interfaces are made on demand and dropped
// whenever the list of captions changes.
class AttachmentListAccessible final : public QAccessibleWidget {
 public:
  explicit AttachmentListAccessible(TAttachmentList* list)
      : QAccessibleWidget(list, QAccessible::List) {}
  ~AttachmentListAccessible() override { DropItems(); }

  TAttachmentList* List() const { return static_cast<TAttachmentList*>(widget()); }

  int childCount() const override { return static_cast<int>(List()->GetAttachments().size()); }
  // Makes an item at the first request and gives the same one afterwards, so a reader can compare
  // the pointers it receives. An index out of range gives null.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // A differing size means that the table is empty or belongs to another list, so it starts
    // again with one unused place for each attachment.
    if (items_.size() != static_cast<size_t>(childCount())) {
      DropItems();
      items_.assign(static_cast<size_t>(childCount()), 0);
    }
    QAccessible::Id& id = items_[static_cast<size_t>(index)];
    // An id of 0 marks a place without an item. Registering hands the new object to Qt's cache,
    // and deleteAccessibleInterface is what frees it later.
    if (id == 0)
      id = QAccessible::registerAccessibleInterface(new AttachmentItemAccessible(List(), index));
    return QAccessible::accessibleInterface(id);
  }
  // Searches the items handed out so far and makes none, so asking for an index does not fill the
  // table.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i] != 0 && QAccessible::accessibleInterface(items_[i]) == child)
        return static_cast<int>(i);
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Readers ask in screen coordinates, and the boxes are compared in those of the viewport. A
    // point between two boxes gives null.
    const QPoint at = List()->viewport()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < childCount(); ++i)
      if (List()->GetBoxRect(i).contains(at)) return child(i);
    return nullptr;
  }

  // Removes the items from Qt's cache before their ids are forgotten, as nothing else here could
  // free them. It is const, with a mutable table, because child also needs it.
  void DropItems() const {
    for (QAccessible::Id id : items_)
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    items_.clear();
  }

 private:
  mutable std::vector<QAccessible::Id> items_;
};

// The class has no meta object of its own: Qt asks for its base's name.
QAccessibleInterface* AttachmentListAccessibleFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("QAbstractScrollArea")) return nullptr;
  // The name fits any plain scroll area, so the cast picks out the strips; null leaves the others
  // to Qt's remaining factories.
  auto* list = dynamic_cast<TAttachmentList*>(object);
  return list != nullptr ? new AttachmentListAccessible(list) : nullptr;
}

}  // namespace

// Lowers each colour component and stops at 0: (166, 202, 240) by 32 becomes (134, 170, 208), and
// (0, 0, 128) by 64 becomes (0, 0, 64). The result is opaque, as alpha is not carried over.
QColor DarkenColor(const QColor& color, int amount) {
  const auto lower = [amount](int component) {
    return component <= amount ? 0 : component - amount;
  };
  return QColor(lower(color.red()), lower(color.green()), lower(color.blue()));
}

TAttachmentList::TAttachmentList(QWidget* parent)
    : QAbstractScrollArea(parent),
      background_(QApplication::palette().color(QPalette::Base)),
      border_(QApplication::palette().color(QPalette::WindowText)),
      box_(QColor(166, 202, 240)),
      boxBorder_(QColor(0, 0, 128)),
      text_(Qt::white) {
  setObjectName(QStringLiteral("AttachmentList"));
  // The box layout can reserve room for an editor; the strip has none and asks for no width.
  settings_.editorMinSize = 0;
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Without tracking, moves arrive only while a button is held, and the hover effects would not
  // follow the pointer. The viewport is the widget that gets these events.
  viewport()->setMouseTracking(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFrameShape(QFrame::NoFrame);
  // Before the name: naming asks for the interface, which is kept from then on.
  static const bool factoryInstalled = [] {
    // The static makes this run once in the process, so further strips do not install the factory
    // again.
    QAccessible::installFactory(&AttachmentListAccessibleFactory);
    return true;
  }();
  (void)factoryInstalled;
  setAccessibleName(QStringLiteral("Attachments"));
  UpdateMetrics();
}

// Gives the box in viewport coordinates: a top of 40 scrolled by 22 gives 18. An index without a
// box gives an empty rectangle, which contains no point.
QRect TAttachmentList::GetBoxRect(int index) const {
  if (index < 0 || index >= static_cast<int>(layout_.boxes.size())) return {};
  const TagBox& box = layout_.boxes[static_cast<size_t>(index)];
  return QRect(box.left, box.top - ScrollY(), box.width, layout_.actualTagHeight);
}

// Indices from the old list mean nothing in the new one, so the selection is cleared. The owner is
// told even when the new list equals the old.
void TAttachmentList::SetAttachments(const QStringList& attachments) {
  attachments_ = attachments;
  if (sorted_) attachments_.sort();
  itemIndex_ = -1;
  ListChanged();
}

// The target is the place the attachment has afterwards: moving 0 to 2 in A, B, C gives B, C, A.
// Indices out of range and moves to the same place are ignored without a notice.
void TAttachmentList::MoveAttachment(int from, int to) {
  if (from < 0 || from >= attachments_.size() || to < 0 || to >= attachments_.size() || from == to)
    return;
  attachments_.move(from, to);
  ListChanged();
}

// The common end of every change to the captions. Hover and popup refer to the old list and are
// reset first, then the boxes are laid out, so that readers and the owner's callback meet a
// finished state.
void TAttachmentList::ListChanged() {
  hoverInfo_ = kTagHitNone;
  popupAttachment_.clear();
  UpdateMetrics();
  viewport()->update();
  if (QAccessible::isActive()) {
    if (auto* accessible =
            dynamic_cast<AttachmentListAccessible*>(QAccessible::queryAccessibleInterface(this)))
      accessible->DropItems();
    QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
  }
  if (onChange) onChange();
}

// An index of -1 clears the selection; indices past the end and the present index are ignored.
void TAttachmentList::SetItemIndex(int index) {
  if (index < -1 || index == itemIndex_ || index >= attachments_.size()) return;
  itemIndex_ = index;
  UpdateMetrics();
  viewport()->update();
  // A reader follows the box the keys select.
  if (index >= 0 && hasFocus() && QAccessible::isActive()) {
    QAccessibleEvent focused(this, QAccessible::Focus);
    focused.setChild(index);
    QAccessible::updateAccessibility(&focused);
  }
}

// Pictures belong to attachments by position. The first one's width is reserved in every box, so
// the layout expects pictures of equal width.
void TAttachmentList::SetImages(std::vector<QPixmap> images) {
  images_ = std::move(images);
  UpdateMetrics();
  viewport()->update();
}

void TAttachmentList::SetMultiLine(bool multiLine) {
  // An unchanged value skips the layout. The setters around here need no repaint of their own,
  // since UpdateMetrics ends with one.
  if (multiLine == settings_.multiLine) return;
  settings_.multiLine = multiLine;
  UpdateMetrics();
}

void TAttachmentList::SetAutoHeight(bool autoHeight) {
  if (autoHeight == settings_.autoHeight) return;
  settings_.autoHeight = autoHeight;
  UpdateMetrics();
}

void TAttachmentList::SetMaxHeight(int height) {
  if (height == settings_.maxHeight) return;
  settings_.maxHeight = height;
  UpdateMetrics();
}

void TAttachmentList::SetScalePercent(int percent) {
  // A percentage of zero or less is ignored and the previous scale stays, so the sizes derived
  // from it remain usable.
  if (percent == settings_.scalePercent || percent <= 0) return;
  settings_.scalePercent = percent;
  UpdateMetrics();
}

void TAttachmentList::SetReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  // The box widths keep room for the "×" only where it can show.
  UpdateMetrics();
}

// Colours do not affect the size of a box, so a repaint is enough here.
void TAttachmentList::SetColors(QColor background, QColor border, QColor box, QColor boxBorder,
                                QColor text) {
  background_ = background;
  border_ = border;
  box_ = box;
  boxBorder_ = boxBorder;
  text_ = text;
  viewport()->update();
}

int TAttachmentList::IconWidth() const { return images_.empty() ? 0 : images_.front().width(); }

int TAttachmentList::ScrollY() const { return verticalScrollBar()->value(); }

// Turns a viewport point into a layout point: with the strip scrolled by 30, a click at y 10 lies
// at 40 in the content. Hit tests and drop positions need this form.
QPoint TAttachmentList::ContentPoint(const QPoint& client) const {
  return client + QPoint(0, ScrollY());
}

// Measures the captions, lays out the boxes, then sets the strip's height and the scroll range
// from the result. The order matters, because each step uses the numbers of the one before.
void TAttachmentList::UpdateMetrics() {
  const QFontMetrics metrics(font());
  const int closeWidth = metrics.horizontalAdvance(kCloseMark);
  // The core keeps room for two close marks; a read-only box has room for one.
  std::vector<int> widths;
  widths.reserve(attachments_.size());
  for (const QString& caption : attachments_)
    widths.push_back(metrics.horizontalAdvance(caption) + IconWidth() -
                     (readOnly_ ? closeWidth : 0));
  const QSize client = viewport()->size();
  layout_ = LayoutTagBoxes(settings_, widths, closeWidth, client.width(), client.height());
  // Rows are those of the boxes: the strip has no editor to wrap.
  std::set<int> tops;
  for (const TagBox& box : layout_.boxes) tops.insert(box.top);
  // Boxes of one row share their top, so the number of different tops is the number of rows: tops
  // 3, 3 and 24 make two. An empty strip still counts as one row and keeps its height.
  layout_.rows = std::max<int>(1, static_cast<int>(tops.size()));
  // A row is a box with the gap above it, and one more gap closes the strip. Two rows at a scaled
  // height of 18 and spacing of 3 need 2 * 21 + 3 = 45.
  layout_.desiredHeight =
      layout_.rows * (S(settings_.tagHeight) + S(settings_.spacing)) + S(settings_.spacing);
  if (settings_.multiLine && settings_.autoHeight) {
    const int wanted = std::min(layout_.desiredHeight, S(settings_.maxHeight));
    // Setting the height can bring resizeEvent back into this method. The comparison ends that
    // round, as the viewport then has the wanted height.
    if (wanted != client.height()) setFixedHeight(wanted + frameWidth() * 2);
  }
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(std::max(1, viewport()->height()));
  bar->setSingleStep(std::max(1, S(settings_.tagHeight)));
  // Allows scrolling by what does not fit: at a scale where S(1) is 1, a height of 45 in a
  // viewport of 30 gives 0 to 15. When all fits, the range is 0 and the offset returns to 0.
  bar->setRange(0, std::max(0, layout_.desiredHeight - S(1) - viewport()->height() + 1));
  viewport()->update();
}

// Expects content coordinates, as ContentPoint gives them. The answer packs a box and the part of
// it that was hit, which TagHitIndex and GetAttachmentPart take apart.
uint32_t TAttachmentList::GetClickInfoAt(int x, int y) const {
  const uint32_t hit = HitTestTagBoxes(layout_, x, y, !readOnly_);
  // Past the last box is empty space: the strip has no editor there.
  return TagHitIndex(hit) >= static_cast<uint32_t>(layout_.boxes.size()) ? kAttachmentNone : hit;
}

void TAttachmentList::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QRect client = viewport()->rect();
  painter.fillRect(client, background_);
  painter.setPen(border_);
  // The outline falls one pixel beyond a rectangle's width and height, so it is made one smaller
  // to stay inside the viewport.
  painter.drawRect(client.adjusted(0, 0, -1, -1));
  painter.setFont(font());
  painter.setClipRect(
      client.adjusted(S(kClipInset), S(kClipInset), -S(kClipInset), -S(kClipInset)));
  // Hovering is worked out from the pointer at the time of painting. The mouse handlers therefore
  // need only ask for a repaint.
  const QPoint mouse = viewport()->mapFromGlobal(QCursor::pos());
  const bool inside = viewport()->underMouse();
  const int height = layout_.actualTagHeight;
  for (int i = 0; i < static_cast<int>(layout_.boxes.size()); ++i) {
    const TagBox& tag = layout_.boxes[i];
    const QRect rect(tag.left, tag.top - ScrollY(), tag.width, height);
    const bool hovered = inside && rect.adjusted(0, 0, S(1), S(1)).contains(mouse);
    QColor fill = box_;
    QColor outline = boxBorder_;
    // The selected box of a focused strip comes first, so hovering over it does not lighten it to
    // the weaker shade.
    if (i == itemIndex_ && hasFocus()) {
      fill = DarkenColor(fill, kFocusedDarken);
      outline = DarkenColor(outline, kFocusedDarken);
    } else if (hovered || i == itemIndex_) {
      fill = DarkenColor(fill, kHotDarken);
      outline = DarkenColor(outline, kHotDarken);
    }
    painter.setPen(outline);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, S(rounding_), S(rounding_));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(text_);
    int iconWidth = 0;
    // There may be fewer pictures than attachments; the boxes past the last picture start with
    // their text.
    if (i < static_cast<int>(images_.size())) {
      iconWidth = images_[i].width();
      painter.drawPixmap(rect.left() + layout_.spacing, rect.top() + (height - iconWidth) / 2,
                         images_[i]);
    }
    // Half a close mark separates the picture from the text. A box at 10 with spacing 3, a picture
    // of 16 and a mark of 8 starts its text at 33.
    const int textLeft = rect.left() + layout_.spacing + iconWidth + layout_.closeMarkWidth / 2;
    const QRect textRect(textLeft, rect.top(), std::max(0, rect.right() - textLeft), height);
    painter.drawText(
        textRect, Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(attachments_[i], Qt::ElideRight, textRect.width()));
    if (hovered && !readOnly_)
      painter.drawText(
          QRect(tag.closeLeft, rect.top(), layout_.closeMarkWidth + layout_.spacing, height),
          Qt::AlignVCenter | Qt::TextSingleLine, kCloseMark);
  }
  // The caret of a drag: where the dragged box would go.
  if (dragging_ && !layout_.boxes.empty() && dropIndex_ >= 0) {
    // The drop index names a gap, and an index equal to the number of boxes is the gap after the
    // last. The caret then stands to the right of that box, otherwise to the left of the box it
    // names.
    const bool last = dropIndex_ >= static_cast<int>(layout_.boxes.size());
    const TagBox& at = layout_.boxes[last ? layout_.boxes.size() - 1 : dropIndex_];
    const int x = last ? at.right + layout_.spacing / 2 : at.left - layout_.spacing / 2;
    painter.setPen(QPen(palette().color(QPalette::Text), S(2)));
    painter.drawLine(x, at.top - ScrollY(), x, at.top - ScrollY() + height);
  }
  // The focus frame is inset by 2 and the clip by 3, so the frame would be cut away if clipping
  // stayed on.
  painter.setClipping(false);
  if (hasFocus() && focusRect_) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = client.adjusted(S(kFocusInset), S(kFocusInset), -S(kFocusInset), -S(kFocusInset));
    option.backgroundColor = Qt::white;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
}

void TAttachmentList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateMetrics();
}

void TAttachmentList::mousePressEvent(QMouseEvent* event) {
  const QPoint at = ContentPoint(event->position().toPoint());
  // Remembers what was pressed and where: the release acts when it hits the same thing, and a drag
  // measures its distance from this point.
  pressInfo_ = GetClickInfoAt(at.x(), at.y());
  pressPoint_ = at;
  setFocus();
  if (event->button() == Qt::LeftButton) leftPressed_ = true;
  if (event->button() == Qt::RightButton) rightPressed_ = true;
  viewport()->update();
}

void TAttachmentList::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = ContentPoint(event->position().toPoint());
  if (dragging_) {
    // A drag that has begun takes all further moves, so tooltip, cursor and hover stay as they are
    // until it ends.
    dropIndex_ = GetTagInsertIndex(layout_, at.x(), at.y());
    viewport()->update();
    return;
  }
  // A drag needs a left press on a box and more than the drag distance along one axis: at full
  // scale 4 pixels are still a click and 5 are a drag.
  if (reorder_ && !readOnly_ && leftPressed_ && pressInfo_ != kAttachmentNone &&
      (std::abs(at.x() - pressPoint_.x()) > S(kDragDistance) ||
       std::abs(at.y() - pressPoint_.y()) > S(kDragDistance))) {
    dragging_ = true;
    viewport()->setCursor(Qt::DragMoveCursor);
    dropIndex_ = GetTagInsertIndex(layout_, at.x(), at.y());
    return;
  }
  const uint32_t info = GetClickInfoAt(at.x(), at.y());
  viewport()->setToolTip(GetAttachmentPart(info) == kAttachmentClosePart
                             ? QStringLiteral("Remove this attachment")
                             : QString());
  if (GetAttachmentPart(info) == kAttachmentClosePart || info == kAttachmentNone)
    viewport()->setCursor(Qt::ArrowCursor);
  // Repaints when the pointer reaches another box or another part of one, and not for every move
  // within it.
  if (info != hoverInfo_) {
    hoverInfo_ = info;
    QToolTip::hideText();
    viewport()->update();
  }
}

// Clearing the drop index takes the caret away. Calling this without a drag is harmless, which
// focusOutEvent relies on.
void TAttachmentList::EndDrag() {
  dragging_ = false;
  dropIndex_ = -1;
  viewport()->unsetCursor();
}

void TAttachmentList::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = ContentPoint(event->position().toPoint());
  const bool left = event->button() == Qt::LeftButton;
  if (left) leftPressed_ = false;
  if (event->button() == Qt::RightButton) rightPressed_ = false;
  if (dragging_) {
    const int from = static_cast<int>(TagHitIndex(pressInfo_));
    // The insert position is a gap and can lie after the last box, while MoveAttachment wants an
    // existing place; TagMoveTarget turns the one into the other.
    const int insert = GetTagInsertIndex(layout_, at.x(), at.y());
    // The drag ends before the move, because MoveAttachment calls the owner, who should find the
    // strip at rest.
    EndDrag();
    const int to = TagMoveTarget(from, insert);
    if (reorder_ && to != from) MoveAttachment(from, to);
    viewport()->update();
    return;
  }
  const uint32_t info = GetClickInfoAt(at.x(), at.y());
  // A press on one box and a release on another (or on nothing) does nothing.
  if (info != pressInfo_) return;
  popupAttachment_.clear();
  // Press and release on empty space both give kAttachmentNone, so such a click clears the
  // selection.
  const int index = info == kAttachmentNone ? -1 : static_cast<int>(TagHitIndex(info));
  itemIndex_ = index;
  if (event->button() == Qt::RightButton) {
    // Set before the callback so that the owner's menu can tell which attachment it is for; over
    // empty space it stays empty.
    if (index >= 0) popupAttachment_ = attachments_[index];
    bool handled = false;
    if (onContextPopup)
      onContextPopup(viewport()->mapToGlobal(event->position().toPoint()), handled);
  } else if (left && index >= 0) {
    // Copied because the callback after a removal still needs the caption once it has left the
    // list.
    const QString caption = attachments_[index];
    if (GetAttachmentPart(info) == kAttachmentClosePart) {
      // Without a confirm callback the removal goes ahead. With one the answer starts as no, and
      // the callback has to set it to true.
      bool canRemove = !onRemoveConfirm;
      if (onRemoveConfirm) onRemoveConfirm(index, caption, canRemove);
      if (canRemove) {
        attachments_.removeAt(index);
        // The selection stays at the same place, so after removing 1 of three the former 2 is
        // selected. Removing the last leaves no box there and clears it.
        if (itemIndex_ >= attachments_.size()) itemIndex_ = -1;
        ListChanged();
        if (onAttachmentRemoved) onAttachmentRemoved(caption);
      }
    } else if (onAttachmentClick) {
      onAttachmentClick(index, caption);
    }
  }
  viewport()->update();
}

void TAttachmentList::wheelEvent(QWheelEvent* event) {
  const int lines = QApplication::wheelScrollLines();
  // Turning the wheel towards the user gives a negative delta and scrolls down. With 3 lines and a
  // step of 18 one event moves 54 pixels, and the scroll bar keeps the value within its range.
  const int steps = event->angleDelta().y() <= 0 ? lines : -lines;
  verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                steps * verticalScrollBar()->singleStep());
  // Accepting keeps the event from also scrolling a surrounding widget.
  event->accept();
}

void TAttachmentList::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      SelectPrevious();
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      SelectNext();
      break;
    default:
      // Other keys go to the base class, so its own handling of them still works.
      QAbstractScrollArea::keyPressEvent(event);
  }
}

void TAttachmentList::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The shade of the selected box and the focus frame both depend on the focus.
  viewport()->update();
}

void TAttachmentList::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // A drag does not survive the loss of focus: the caret goes and nothing is moved.
  EndDrag();
  viewport()->update();
}

void TAttachmentList::enterEvent(QEnterEvent* event) {
  QAbstractScrollArea::enterEvent(event);
  viewport()->update();
}

void TAttachmentList::leaveEvent(QEvent* event) {
  QAbstractScrollArea::leaveEvent(event);
  // Without this the box last under the pointer would keep its hover shade and its close mark.
  viewport()->update();
}

// The whole viewport is painted again instead of shifting its pixels, since the border and the
// focus frame stay in place while the boxes move.
void TAttachmentList::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace Kestrin
