// TAttachmentList: a strip of named attachments drawn as rounded boxes, each with an optional
// icon, its caption cut with an ellipsis and, while the pointer is over it, a "×" that removes
// it. The boxes flow on one line (shrinking when room runs out) or wrap onto rows with a vertical
// scroll bar. The geometry is the tag strips' widget-free core (widgets/tag_box_layout.h) without
// an inline editor. The control knows nothing of notes or files: an attachment is a caption, and
// its icon is the image with the same index. Lengths are design pixels scaled by ScalePercent.
// To a screen reader the strip is the list "Attachments" with one item per box, named by the
// whole caption.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <functional>
#include <vector>

#include "widgets/tag_box_layout.h"

namespace Kestrin {

// The part bits of a click info: 0 for the box, this for its close button.
inline constexpr uint32_t kAttachmentClosePart = kTagHitCloseMark;
inline constexpr uint32_t kAttachmentNone = kTagHitEmpty;
inline uint32_t GetAttachmentPart(uint32_t clickInfo) { return clickInfo & ~kTagHitIndexMask; }

class TAttachmentList final : public QAbstractScrollArea {
 public:
  explicit TAttachmentList(QWidget* parent = nullptr);

  // Assigning resets the selection; every change of the list tells OnChange.
  const QStringList& GetAttachments() const { return attachments_; }
  void SetAttachments(const QStringList& attachments);
  void MoveAttachment(int from, int to);
  // -1 for none; values below -1, at or past the count, or equal to the current one are ignored.
  int GetItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  // Both stop at the ends: the first box stays selected on SelectPrevious.
  void SelectNext() { SetItemIndex(itemIndex_ + 1); }
  void SelectPrevious() {
    if (itemIndex_ > 0) SetItemIndex(itemIndex_ - 1);
  }
  void SetImages(std::vector<QPixmap> images);
  void SetMultiLine(bool multiLine);
  void SetAutoHeight(bool autoHeight);
  void SetMaxHeight(int height);
  void SetScalePercent(int percent);
  int GetScalePercent() const { return settings_.scalePercent; }
  void SetReorderAttachments(bool reorder) { reorder_ = reorder; }
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const { return readOnly_; }
  void SetColors(QColor background, QColor border, QColor box, QColor boxBorder, QColor text);

  // What a point of the content (client point plus the scroll position) hits: the attachment's
  // index, kAttachmentNone on empty space, the close-part bit on an editable box's "×".
  uint32_t GetClickInfoAt(int x, int y) const;
  const TagBoxLayout& GetLayout() const { return layout_; }
  // The box of the attachment in viewport coordinates; empty outside the list.
  QRect GetBoxRect(int index) const;
  bool IsDragging() const { return dragging_; }
  // The scaled length of a design length.
  int S(int length) const { return ScaleTagLength(length, settings_.scalePercent); }

  std::function<void(int index, const QString& caption)> onAttachmentClick;
  std::function<void(const QString& caption)> onAttachmentRemoved;
  std::function<void(int index, const QString& caption, bool& canRemove)> onRemoveConfirm;
  std::function<void()> onChange;
  std::function<void(const QPoint& globalPosition, bool& handled)> onContextPopup;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateMetrics();
  void ListChanged();
  int IconWidth() const;
  int ScrollY() const;
  QPoint ContentPoint(const QPoint& client) const;
  void EndDrag();

  QStringList attachments_;
  std::vector<QPixmap> images_;
  TagBoxSettings settings_;
  TagBoxLayout layout_;
  int itemIndex_ = -1;
  bool reorder_ = false;
  bool readOnly_ = false;
  bool focusRect_ = false;
  bool sorted_ = false;
  int rounding_ = 0;
  QColor background_;
  QColor border_;
  QColor box_;
  QColor boxBorder_;
  QColor text_;
  QString popupAttachment_;
  uint32_t pressInfo_ = kAttachmentNone;
  QPoint pressPoint_;
  bool leftPressed_ = false;
  bool rightPressed_ = false;
  bool dragging_ = false;
  int dropIndex_ = -1;
  uint32_t hoverInfo_ = kTagHitNone;
};

// Darkening by d lowers each component by d; a component at or below d becomes 0.
QColor DarkenColor(const QColor& color, int amount);

}  // namespace Kestrin
