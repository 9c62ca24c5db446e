// The attributes pane of a main window over its "Attributes" dock: the tree-list control in grid
// style, two columns (caption, value) with category rows, every row's in-place editor made by
// its attribute's UI builder. Values are plain text: a value's markup is never interpreted.
// The deferred refresh is message 2113 to the view's own receiver, so it runs after the grid
// event that asked for it has returned. UI thread only; the view knows no notebook.
#pragma once

#include <QDockWidget>
#include <QEvent>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "commands/note_attributes_pane.h"
#include "platform/tree_list.h"
#include "widgets/inplace_tag_completer.h"

class QHelpEvent;
class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;

namespace Kestrin {

class AttributeDragControlObject;
class ImageList;

inline constexpr const char* kAttributesPaneRefreshFailed = "Refreshing the attributes pane failed";
inline constexpr int kAttributeCaptionColumn = 0;
inline constexpr int kAttributeValueColumn = 1;

class NoteAttributesPaneViewImpl final : public QObject, public NoteAttributesPaneView {
 public:
  // The grid goes into the dock; realign runs after the pane is shown. tagCompleter: what
  // completes a Tags value while it is edited; empty, nothing completes.
  NoteAttributesPaneViewImpl(QDockWidget* dock, const ImageList* images, double scale,
                             std::function<void()> realign,
                             InplaceTagCompleterFactory tagCompleter = {});
  ~NoteAttributesPaneViewImpl() override;

  // Fragment and ResizableFragment.
  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  std::optional<int> GetSize() const override;
  void SetSize(int size) override;

  void SetListener(NoteAttributesPaneViewEventListener* listener) override { listener_ = listener; }
  void BeginUpdate() override { tree_.BeginUpdate(); }
  void EndUpdate() override {
    tree_.EndUpdate();
    FitColumns();
  }
  bool IsEditing() override { return grid_->IsEditing(); }
  void ShowEdit() override;
  void HideEdit() override;
  bool IsEmpty() override { return tree_.GetTopCount() == 0; }
  bool HasFocusedAttribute() override;
  NoteAttributeProperties GetFocusedProperties() override;
  bool CanRemoveFocusedValue() override;
  Variant GetFocusedValue() override;
  QString GetFocusedDisplayText() override;
  void Clear() override;
  void FocusAttribute(const KestrinCore::Uuid& attributeId) override;
  void AddRow(const NoteAttributeProperties& properties, const Variant& value) override;
  void AddRowInCategory(const NoteAttributeProperties& properties, const Variant& value) override;
  void SetRowValue(const KestrinCore::Uuid& attributeId, const Variant& value) override;
  void RemoveRow(const KestrinCore::Uuid& attributeId) override;
  void CollapseCategory(const QString& categoryName) override;
  void PostDeferredRefresh() override;

  // Closes the in-place editor without posting.
  void CancelEdit();
  // The menu a right click opens (the window's pane menu).
  void SetContextMenu(QMenu* menu) { contextMenu_ = menu; }
  TreeListView* GetGrid() const { return grid_; }
  TreeList& GetTree() { return tree_; }
  // The row of the attribute, null without one.
  TreeListNode* FindRow(const KestrinCore::Uuid& attributeId) const;
  QString GetDisplayText(const TreeListNode* row) const;
  // Whether a right click now opens the context menu (never while a value is edited).
  bool RequestContextMenu();
  // The drag a press-and-move on the focused row starts; null on a category row.
  std::unique_ptr<AttributeDragControlObject> CreateDragObject() const;
  // The completion callback of the Tags row's editor.
  void OnTagChosen(const QString& tag);
  InplaceTagCompleter* GetTagCompleter() const { return completer_.get(); }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TreeListNode* AddAttributeRow(TreeListNode* parent, const NoteAttributeProperties& properties,
                                const Variant& value);
  QWidget* CreateEditor(QWidget* parent, TreeListNode* node);
  bool WriteEditor(QWidget* editor, const TreeListNode* node);
  void OnEdited(TreeListNode* node);
  // Reports a value that differs from the row's; the row shows it at once.
  void PostValue(TreeListNode* node, const Variant& value);
  // False unless the focused row is an editable check box.
  bool ToggleFocusedCheck();
  // The star (1 to the row's count) under a point of the viewport in a rating row; -1 elsewhere.
  int StarAt(const TreeListNode* node, int viewportX) const;
  void OnExpandedChanged(TreeListNode* node);
  void PostEditSoon();
  // The names' column as wide as they need, never more than half the pane.
  void FitColumns();
  // The whole value of a cell too narrow for it.
  bool ShowValueTip(const QHelpEvent& event);
  bool HandleKey(QKeyEvent& event);
  // The focus leaving the value's editor.
  void EditorFocusOut(const QFocusEvent& event);
  // A mouse press, move or release on the grid's viewport; whether it is taken.
  bool ViewportMouse(QEvent::Type type, const QMouseEvent& mouse);
  bool ViewportRelease(const QMouseEvent& mouse);
  KestrinCore::Uuid const& FocusedAttributeId() const;

  QPointer<QDockWidget> dock_;
  const ImageList* images_;
  double scale_;
  std::function<void()> realign_;
  NoteAttributesPaneViewEventListener* listener_ = nullptr;
  TreeList tree_;
  TreeListView* grid_ = nullptr;
  QPointer<TreeListView> gridAlive_;
  std::map<QString, bool> categoryExpanded_;
  InplaceTagCompleterFactory tagCompleter_;
  std::unique_ptr<InplaceTagCompleter> completer_;
  QPointer<QLineEdit> tagEditor_;
  QPoint pressPoint_;
  bool pressed_ = false;
  bool syncingExpanded_ = false;
  // While an edit is reported: a nested HideEdit or commit must not post it again.
  bool posting_ = false;
  // While the pane itself closes the editor: the focus that leaves it then posts nothing.
  bool closing_ = false;
  QPointer<QMenu> contextMenu_;
};

}  // namespace Kestrin
