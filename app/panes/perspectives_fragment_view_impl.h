// The perspectives panel of a view frame: a list with one item per perspective (its id in the
// item's data), a title and the toggle button beside the filter bar. A drag carries an item onto
// another; the list itself never moves an item: it reports the drop to the presenter, whose
// refresh rebuilds the list. The controls are borrowed from the frame.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <functional>
#include <vector>

#include "panes/perspectives_fragment_presenter.h"

namespace Kestrin {

class PerspectivesListWidget final : public QListWidget {
 public:
  // Where a drop lands relative to the target item.
  enum class DropKind { kBefore, kOnto, kAfter };

  explicit PerspectivesListWidget(QWidget* parent = nullptr);

  // A drop is accepted only while this is set, Ctrl is up and more than one item moves.
  std::function<bool()> canDrop;
  std::function<void(QListWidgetItem* dragged, QListWidgetItem* target, DropKind kind)> dropped;
  std::function<QString(QListWidgetItem* item)> hint;

  // Whether a drop with those keys would be taken now.
  bool AcceptsDrop(Qt::KeyboardModifiers modifiers) const;
  // The drop of the dragged item at the point in the list's viewport; false when refused.
  bool DropAt(QListWidgetItem* dragged, const QPoint& position, Qt::KeyboardModifiers modifiers);

  // As wide as its longest title, within bounds: the panel beside the note list takes no more
  // room than its titles need.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  QListWidgetItem* LastMovableItem() const;
};

class PerspectivesFragmentViewImpl final : public QObject, public PerspectivesFragmentView {
 public:
  PerspectivesFragmentViewImpl(PerspectivesListWidget* list, QWidget* panel, QWidget* leftPane,
                               QToolButton* toggleButton, QLabel* title);
  ~PerspectivesFragmentViewImpl() override;

  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  void SetListener(PerspectivesFragmentViewEventListener* listener) override {
    listener_ = listener;
  }
  void DisableReordering() override;
  void Clear() override;
  void AddItem(const QString& caption, int imageIndex, const KestrinCore::Uuid& perspectiveId,
               bool movable) override;
  void SelectItem(const KestrinCore::Uuid& perspectiveId) override;
  void UpdateColors() override;

  bool IsReorderingEnabled() const { return reordering_; }
  // The perspective of an item; the null id for none.
  const KestrinCore::Uuid& ItemId(const QListWidgetItem* item) const;
  PerspectivesListWidget* GetList() const { return list_; }

 private:
  PerspectivesListWidget* list_;
  QWidget* panel_;
  QWidget* leftPane_;
  QToolButton* toggleButton_;
  QLabel* title_;
  PerspectivesFragmentViewEventListener* listener_ = nullptr;
  bool reordering_ = true;
  // The id of each row, in row order.
  std::vector<AutoUuid> ids_;
};

}  // namespace Kestrin
