// The backlinks list as a widget: a read-only tree list over a bottom bar with "Expand All",
// "Collapse All" and the sorting drop-down. Note rows show the title, followed by " • " and the
// section title for a note of another section; link rows show the link text. Texts are plain
// text. A click on a row's state image, or on a row away from its expand button and indent,
// reports the row. The frame starts inactive; its host activates it while it is shown.
#pragma once

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <vector>

#include "info/panes/backlinks_view.h"
#include "platform/tree_list.h"

namespace Kestrin {

inline constexpr const char* kBacklinkTitleSeparator = " \u2022 ";
// The state image of a link row.
inline constexpr int kBacklinkLinkStateImage = 2;

class TBacklinksFrame final : public QWidget, public BacklinksView {
 public:
  explicit TBacklinksFrame(QWidget* parent = nullptr);
  ~TBacklinksFrame() override;

  BacklinksViewEventListener* GetListener() const override { return listener_; }
  void SetListener(BacklinksViewEventListener* listener) override { listener_ = listener; }
  bool IsActive() const override { return active_; }
  void BeginUpdate() override;
  void EndUpdate() override;
  void SetSorting(int mode) override;
  void Clear() override;
  void AddNote(const QString& title, int icon, const QString& sectionText, int sectionPosition,
               const KestrinCore::Uuid& noteId, const QString& notePath) override;
  void AddLink(const QString& text, const QString& linkPath,
               const KestrinCore::Uuid& noteId) override;
  void ExpandAll() override;
  int GetSortingChoice() const override;
  void SetSortingChoice(int mode) override;
  bool GetAutoExpand() const override { return autoExpandItem_->isChecked(); }
  void SetAutoExpand(bool autoExpand) override { autoExpandItem_->setChecked(autoExpand); }

  // Tells the listener when the flag turns true; an unchanged flag does nothing.
  void SetActive(bool active);
  void SetStateImages(std::vector<QPixmap> images);

  // What the list shows, for the hosts and tests: rows in order, a link row indented by a blank.
  QStringList GetRowTexts() const;
  TreeList& GetTreeList() { return tree_; }
  TreeListView* GetListView() const { return list_; }
  QToolButton* GetSortingButton() const { return groupButton_; }
  // The width that shows every row whole, its indentation and a scroll bar included.
  int WholeRowsWidth() const;
  QAction* GetSortingItem(int mode) const;
  QAction* GetAutoExpandItem() const { return autoExpandItem_; }
  // Reports the row as a click would.
  void ClickRow(TreeListNode* node);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsClickable(const TreeListHitInfo& hit) const;

  TreeList tree_;
  TreeListView* list_ = nullptr;
  QToolButton* expandButton_ = nullptr;
  QToolButton* collapseButton_ = nullptr;
  QToolButton* groupButton_ = nullptr;
  QMenu* settingsPopup_ = nullptr;
  QAction* sortItems_[3] = {};
  QAction* autoExpandItem_ = nullptr;
  BacklinksViewEventListener* listener_ = nullptr;
  bool active_ = false;
};

}  // namespace Kestrin
