// The embeddable criteria editor: the match line ("Match" "All"/"Any" "of the following rules:",
// or "Match the following rules:" for a single row) over a tree list of rows with attribute,
// condition and value columns and the remove and add glyphs. Every question about attributes,
// conditions and values goes to its listener (the criteria presenter); the frame manages only
// the rows, their in-place editors (the attribute's builder in Standalone mode) and the match
// choice. The owner places it, sets its image list and makes the presenter over it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

#include "info/search/criteria_presenter.h"
#include "platform/tree_list.h"
#include "widgets/inplace_tag_completer.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;

namespace Kestrin {

class ImageList;

enum CriteriaColumn : int {
  kCriteriaAttributeColumn = 0,
  kCriteriaConditionColumn = 1,
  kCriteriaValueColumn = 2,
  kCriteriaRemoveColumn = 3,
  kCriteriaAddColumn = 4,
};

class TCriteriaFrame final : public QWidget, public CriteriaView {
 public:
  // tagCompleter: what completes a Tags value while it is edited; empty, nothing completes.
  explicit TCriteriaFrame(QWidget* parent = nullptr, InplaceTagCompleterFactory tagCompleter = {});
  ~TCriteriaFrame() override;

  // Handed to the value editors; set by the owner right after creation.
  const ImageList* images = nullptr;

  // CriteriaView.
  CriteriaViewEventListener* GetListener() override { return listener_; }
  void SetListener(CriteriaViewEventListener* listener) override { listener_ = listener; }
  void SetReadOnly(bool readOnly) override;
  void SetMatching(int index) override;
  void ClearAttributes() override { attributes_.clear(); }
  void AddAttribute(const KestrinCore::Uuid& attributeId, const QString& title) override;
  void AddConditionSet(int set, const ConditionSetVector& items) override;
  void ClearCriteria() override;
  void AddCriterion(const KestrinCore::Uuid& attributeId, int32_t condition,
                    const Variant& value) override;
  int GetCriteriaCount() override { return tree_.GetTopCount(); }
  AutoUuid GetAttributeId(int row) override;
  int32_t GetCondition(int row) override;
  Variant GetValue(int row) override;

  // The rows' control and what a row shows in a column.
  TreeList& GetTree() { return tree_; }
  TreeListView* GetCriteriaEdit() const { return edit_; }
  QString GetCellText(int row, int column);
  QComboBox* GetMatchEdit() const { return matchEdit_; }
  QLabel* GetMatchLabel() const { return matchLabel_; }
  QLabel* GetMatchRestLabel() const { return matchRestLabel_; }
  QLabel* GetMatchAllLabel() const { return matchAllLabel_; }
  bool IsReadOnly() const { return readOnly_; }
  // A click on the remove or the add glyph of a row.
  void ClickRemove(int row);
  void ClickAdd();
  // Opens the in-place editor of a cell of the row; false when editing is refused.
  bool EditCell(int row, int column);
  // Closes an open in-place editor so that its pending value reaches the criteria.
  void CloseEditor() { EndEdit(); }
  void OnTagChosen(const QString& tag);
  InplaceTagCompleter* GetTagCompleter() const { return completer_.get(); }
  // Writes the open in-place editor's value into its row and closes it.
  void EndEdit();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row;
  Row* RowAt(int row);
  TreeListNode* FillNode(TreeListNode* node, const KestrinCore::Uuid& attributeId,
                         int32_t condition, const Variant& value);
  void UpdateMatchLine();
  QString CellText(const TreeListNode* node, int column);
  QWidget* CreateEditor(QWidget* parent, TreeListNode* node, int column);
  bool WriteEditor(QWidget* editor, const TreeListNode* node, int column);
  void OnEdited(TreeListNode* node, int column);
  void OnMouseUp(const QPoint& point);
  bool HandleKey(QKeyEvent& event);

  CriteriaViewEventListener* listener_ = nullptr;
  QLabel* matchLabel_ = nullptr;
  QComboBox* matchEdit_ = nullptr;
  QLabel* matchRestLabel_ = nullptr;
  QLabel* matchAllLabel_ = nullptr;
  TreeList tree_;
  TreeListView* edit_ = nullptr;
  // The attribute choices in order: id text and title.
  std::vector<std::pair<QString, QString>> attributes_;
  std::map<int, ConditionSetVector> conditionSets_;
  InplaceTagCompleterFactory tagCompleter_;
  std::unique_ptr<InplaceTagCompleter> completer_;
  QPointer<QLineEdit> tagEditor_;
  bool readOnly_ = false;
  bool reporting_ = true;
};

}  // namespace Kestrin
