// The tag picker of "move tag": the notebook's tags as a tree sorted by name, each shown with its
// note count, the tags that cannot take the moved tag greyed and unselectable, the filter
// expanding the parents of matching tags, and a button that moves the tag to the top level.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <unordered_map>

#include "info/goto/filter_picker.h"
#include "interop/auto_uuid.h"

namespace Kestrin {

// The extra button's modal result: move the tag to the top level.
inline constexpr int kMoveToTopLevelResult = 12;
inline constexpr int kTagImage = 0;
inline constexpr int kInvalidTargetImage = 1;

class TBrowseForTagDialog final : public FilterPickerDialog {
 public:
  explicit TBrowseForTagDialog(QWidget* owner = nullptr);

  // A top-level row; MoveTagNode nests it.
  void AddTag(const QString& name, const KestrinCore::Uuid& tagId, int noteCount);
  // The tag's row becomes a child of the parent's row; nothing when either is missing.
  void MoveTagNode(const KestrinCore::Uuid& tagId, const KestrinCore::Uuid& parentId);
  // Greys the moved tag, its parent, its subtree and every tag that already has a child of the
  // moved tag's name.
  void ExcludeInvalidTargets(const KestrinCore::Uuid& tagId);
  void MakeTagVisible(const KestrinCore::Uuid& tagId);
  void ShowExtraButton(const QString& caption);
  void DisableExtraButton() { extraButton_->setEnabled(false); }
  // The null id when the focused row is none or no valid target.
  const KestrinCore::Uuid& GetSelectedTagId() const;

  QPushButton* GetOkButton() const { return okButton_; }
  QPushButton* GetExtraButton() const { return extraButton_; }
  // The row's name as shown, without marking: "Work (12)".
  QString GetDisplayText(const TreeListNode* node) const;
  TreeListNode* FindTagNode(const KestrinCore::Uuid& tagId) const;
  int GetImage(const TreeListNode* node) const;

 protected:
  QPushButton* GetConfirmButton() const override { return okButton_; }
  void FilterChanged(const QString& text) override;
  QString GetPlainName(const TreeListNode* node) const override { return GetDisplayText(node); }
  void showEvent(QShowEvent* event) override;

 private:
  struct Row {
    int noteCount = 0;
    bool valid = true;
  };
  static bool IsTarget(const TreeListNode* node);
  void InsertSorted(TreeListNode* parent, TreeListNode* node);
  void MakeInvalid(TreeListNode* node);
  void UpdateOkButton();
  QString CellHtml(const TreeListNode* node) const;

  QLabel* nameLabel_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
  QPushButton* extraButton_;
  RichEditHighlighter highlighter_;
  RichEditHighlighter greyHighlighter_;
  std::unordered_map<const TreeListNode*, Row> rows_;
};

}  // namespace Kestrin
