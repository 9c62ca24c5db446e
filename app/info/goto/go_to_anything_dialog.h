// Go-to-anything: a search box, the kind buttons and the list of items the finder reports,
// refreshed 300 ms after the last keystroke. The dialog only chooses: the caller opens the link
// of the focused row after OK, and writes the kind buttons back to the options.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "info/goto/go_to_item_finder.h"
#include "interop/auto_uuid.h"
#include "platform/tree_list.h"
#include "widgets/base_form.h"
#include "widgets/dialog_utils.h"

namespace Kestrin {

class CoreSession;

inline constexpr int kGoToSearchDelayMs = 300;

// "Notebook", "Section", "Note", "Tag", "Perspective"; empty for any other value.
QString GetGoToItemTypeName(int type);

class TGoToAnythingDialog final : public BaseDialog, public GoToItemFinderEventListener {
 public:
  enum class RowState { Unfocused = 0, FocusedInactive = 1, FocusedActive = 2 };

  // The session and the finder are borrowed and outlive the dialog.
  TGoToAnythingDialog(QWidget* owner, CoreSession& session, GoToItemFinder& finder);
  ~TGoToAnythingDialog() override;

  // InvalidArgumentException for a value that names no kind.
  void SetItemTypeFilter(int type, bool down);
  bool IsItemTypeFiltered(int type) const;
  // The link of the focused row; empty without one.
  QString GetFocusedItemText() const;
  // The note tree's images, which the items' image indexes address.
  void SetImages(std::vector<QPixmap> images) { tree_.SetImages(std::move(images)); }

  // GoToItemFinderEventListener.
  void SearchStarted() override;
  void ItemFound(const GoToItem& item) override;
  void SearchFinished() override;

  // A kind button's click after it toggled; Ctrl adds or removes the kind instead of choosing
  // it alone.
  void ItemTypeMenuItemClick(QAction* button, bool ctrlHeld);
  void AllMenuItemClick();

  QLineEdit* GetNameEdit() const { return nameEdit_; }
  QPushButton* GetOkButton() const { return okButton_; }
  QAction* GetAllButton() const { return allButton_; }
  // In the order Notebooks, Sections, Notes, Perspectives, Tags.
  QAction* GetKindButton(GoToItemType type) const;
  QAction* GetRememberButton() const { return rememberButton_; }
  QToolBar* GetToolbar() const { return toolbar_; }
  TreeList& GetList() { return tree_; }
  TreeListView* GetListView() const { return view_; }
  QTimer& GetSearchTimer() { return searchTimer_; }
  bool IsKindColumnShown() const;
  // The title cell as the list draws it (rich text).
  QString GetTitleHtml(const TreeListNode* node);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    GoToItemType type;
    QString title;
    QString lineage;
    QString link;
    int relevancy;
    int image;
    AutoUuid id;
  };
  const Row* RowOf(const TreeListNode* node) const;
  void RunSearch();
  void ClearRows();
  void GoClicked();
  RowState GetRowState(const TreeListNode* node) const;
  Color RowBackground(const TreeListNode* node);
  QString BuildTitleHtml(const TreeListNode* node, RowState state);
  bool HandleEditKey(QKeyEvent* event);

  CoreSession& session_;
  GoToItemFinder& finder_;
  QToolBar* toolbar_;
  QAction* allButton_;
  std::vector<std::pair<GoToItemType, QAction*>> kindButtons_;
  QAction* rememberButton_;
  QLineEdit* nameEdit_;
  QAction* clearButton_;
  TreeList tree_;
  TreeListView* view_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
  QTimer searchTimer_;
  std::unique_ptr<DialogListRepainter> repainter_;
  RichEditHighlighter highlighter_;
  Color contentColor_;
  std::vector<Row> found_;
  std::vector<Row> rows_;
  std::map<std::pair<const TreeListNode*, RowState>, QString> displayCache_;
  QString displayCacheText_;
  std::map<const TreeListNode*, Color> colorCache_;
  int searchCount_ = 0;
};

}  // namespace Kestrin
