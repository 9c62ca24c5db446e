// The window of the perspectives dialog: the section's perspectives on the left and the details
// of the selected one on the right (picture, title, shortcut, filter rules in the embedded
// criteria frame, grouping and sorting). It keeps nothing but what its presenter put into the
// controls and hands every user action to the presenter; without a listener it does nothing.
#pragma once

#include <QTreeWidget>

#include "info/perspectives/perspectives_dialog_presenter.h"
#include "widgets/base_form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QToolButton;

namespace Kestrin {

class ImageList;
class TCriteriaFrame;
class TPerspectivesDialog;

// The flat list of perspectives; its rows are moved by the form, never by the widget itself.
class PerspectivesDialogList final : public QTreeWidget {
 public:
  explicit PerspectivesDialogList(TPerspectivesDialog& form);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  TPerspectivesDialog& form_;
};

class TPerspectivesDialog final : public BaseDialog, public PerspectivesDialogView {
 public:
  // images: the perspective pictures; criteriaImages: the attribute pictures of the rules.
  TPerspectivesDialog(QWidget* owner, const ImageList* images, const ImageList* criteriaImages);
  ~TPerspectivesDialog() override;

  // PerspectivesDialogView.
  void SetListener(PerspectivesDialogViewEventListener* listener) override { listener_ = listener; }
  void SetCaption(const QString& caption) override;
  void DisableReordering() override;
  AutoUuid GetSelectedPerspectiveId() override;
  void SelectPerspective(const KestrinCore::Uuid& id) override;
  void ClearPerspectives() override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void AddPerspective(const KestrinCore::Uuid& id, const QString& title, int imageIndex) override;
  void RemovePerspective(const KestrinCore::Uuid& id) override;
  void FocusPerspectiveList() override;
  void AddTemplate(const KestrinCore::Uuid& id, const QString& title, int imageIndex) override;
  void SetTitle(const QString& title) override;
  void SetTitleEditable(bool editable) override;
  void SetImageIndex(int index) override;
  void SetFilterRulesVisible(bool visible) override;
  void SetGroupEnabled(bool enabled) override;
  void ClearGroupItems() override;
  void AddGroupItem(const KestrinCore::Uuid& attributeId, const QString& text) override;
  void SelectGroupItem(const KestrinCore::Uuid& attributeId) override;
  void SetSortEnabled(bool enabled) override;
  void ClearSortItems() override;
  void AddSortItem(const KestrinCore::Uuid& attributeId, const QString& text) override;
  void SelectSortItem(const KestrinCore::Uuid& attributeId) override;

  TCriteriaFrame* GetCriteriaFrame() const { return criteriaFrame_; }
  // What a drop on the row does: refused on no row or on the dragged (selected) row itself.
  bool CanDropOn(QTreeWidgetItem* target) const;
  // The upper half places the selected row before the target, the lower half after it.
  void DropOn(QTreeWidgetItem* target, bool upperHalf);
  // The user's choices in the two boxes, as the boxes report them.
  void ChooseGroupItem(int index);
  void ChooseSortItem(int index);
  // Prepares the menu entries as opening the menus does.
  void PrepareMoreMenu();
  void PrepareNewMenu();
  QString GetRowId(const QTreeWidgetItem* row) const;
  // The row's title as the list shows it, with " (Default)" for the default perspective.
  QString GetRowText(int row) const;

  PerspectivesDialogList* PerspectivesList;
  QLabel* NoPerspectiveSelectedLabel;
  QWidget* PerspectivePanel;
  QLabel* PerspectiveImage;
  QLineEdit* PerspectiveTitleEdit;
  QLabel* ShortcutTitleLabel;
  QLabel* ShortcutLabel;
  QLabel* FilterRulesLabel;
  QFrame* FilterRulesBevel;
  QWidget* CriteriaPanel;
  QLabel* GroupLabel;
  QComboBox* GroupEdit;
  QLabel* SortLabel;
  QComboBox* SortEdit;
  QPushButton* CloseButton;
  QToolButton* NewButton;
  QToolButton* MoreButton;
  QMenu* NewPopupMenu;
  QAction* NewListMenuItem;
  QAction* NewOutlineMenuItem;
  QMenu* FromTemplateMenuItem;
  QAction* FromAnotherSectionMenuItem;
  QAction* ImportLegacyFilterMenuItem;
  QMenu* MorePopupMenu;
  QAction* DuplicateMenuItem;
  QAction* DeleteMenuItem;
  QAction* ConvertPerspectiveMenuItem;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  friend class PerspectivesDialogList;
  void SelectionChanged();
  void RefreshRowTexts();
  QTreeWidgetItem* FindRow(const KestrinCore::Uuid& id) const;

  PerspectivesDialogViewEventListener* listener_ = nullptr;
  const ImageList* images_;
  TCriteriaFrame* criteriaFrame_;
  int sortIndex_ = -1;
  int updating_ = 0;
};

}  // namespace Kestrin
