// The pane of one note tree of a view frame (the outline or the flat list) as its presenter
// drives it: the attribute columns (one per attribute, tagged with its id and set up by the
// attribute's builder), their order, widths and visibility, the list's display options, and
// rows added, moved, refreshed and removed on request. The user's column moves, hides and
// resizes and the in-place editors' buttons go back to the listener.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "api/uuid.h"
#include "interop/auto_uuid.h"
#include "platform/tree_list.h"

class QWidget;

namespace Kestrin {

class AttributeUiBuilder;
class ImageList;

class NoteListPaneViewEventListener {
 public:
  virtual ~NoteListPaneViewEventListener() = default;
  // Null for an attribute the notebook lacks.
  virtual std::unique_ptr<AttributeUiBuilder> CreateColumnBuilder(
      const KestrinCore::Uuid& attributeId, const ImageList* images) = 0;
  virtual void ColumnHeaderClicked(const KestrinCore::Uuid& attributeId) = 0;
  virtual void ColumnHidden(const KestrinCore::Uuid& attributeId) = 0;
  // The null id when the column now stands after a column of no attribute.
  virtual void ColumnMoved(const KestrinCore::Uuid& attributeId,
                           const KestrinCore::Uuid& afterAttributeId) = 0;
  virtual void ColumnResized() = 0;
  // The header's marker: 0 to 3 from the sort-marker images, 4 for none.
  virtual int GetSortMarker(const KestrinCore::Uuid& attributeId) = 0;
  // -1, 0 or 1 in the view's order.
  virtual int CompareNotes(const KestrinCore::Uuid& a, const KestrinCore::Uuid& b) = 0;
  // Rewrites the text a cell is about to show.
  virtual void GetDisplayText(const KestrinCore::Uuid& noteId, const KestrinCore::Uuid& attributeId,
                              bool isFocusedRow, QString& text) = 0;
  virtual void EditorButtonClicked(const KestrinCore::Uuid& attributeId, const QVariant& value) = 0;
};

class NoteListPaneView {
 public:
  virtual ~NoteListPaneView() = default;
  // Null detaches.
  virtual void SetListener(NoteListPaneViewEventListener* listener) = 0;
  virtual bool IsAvailable() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void SetPaneWidth(int width) = 0;
  // Every column but the first.
  virtual void HideAllColumns() = 0;
  virtual void MoveColumnAfter(const KestrinCore::Uuid& attributeId,
                               const KestrinCore::Uuid& afterAttributeId) = 0;
  virtual bool IsColumnVisible(const KestrinCore::Uuid& attributeId) = 0;
  virtual void SetColumnVisible(const KestrinCore::Uuid& attributeId, bool visible) = 0;
  // Pixels at 100 %; empty without a column or width.
  virtual std::optional<int> GetColumnWidth(const KestrinCore::Uuid& attributeId) = 0;
  virtual void SetColumnWidth(const KestrinCore::Uuid& attributeId, int width) = 0;
  virtual void AddColumn(const KestrinCore::Uuid& attributeId) = 0;
  virtual void UpdateColumn(const KestrinCore::Uuid& attributeId) = 0;
  virtual void RemoveColumn(const KestrinCore::Uuid& attributeId) = 0;
  virtual void RemoveAllColumns() = 0;
  // True when the columns are those AddColumn would make for the attributes in that order: a
  // column for each, but for kinds that have none.
  virtual bool HasColumnsFor(const std::vector<AutoUuid>& attributeIds) = 0;
  virtual void SetIncrementalSearch(bool on) = 0;
  virtual void SetGridLines(bool on) = 0;
  virtual void ShowNodeImages(bool on) = 0;
  virtual void SetTreeLines(bool on) = 0;
  virtual void SetTitleWordWrap(bool on) = 0;
  virtual void EnableDragging() = 0;
  virtual void DisableDragging() = 0;
  virtual void RefreshRowHeights() = 0;
  virtual bool IsNoteOrAncestorSelected(const KestrinCore::Uuid& noteId) = 0;
  // Rows showing text in the column read their values again.
  virtual void InvalidateColumnValues(const KestrinCore::Uuid& attributeId) = 0;
  virtual void InvalidateNote(const KestrinCore::Uuid& noteId) = 0;
  // Null when the parent note has no row; the row the note has when it has one.
  virtual TreeListNode* InsertNoteNode(const KestrinCore::Uuid& noteId,
                                       const KestrinCore::Uuid& parentNoteId, bool atRoot) = 0;
  virtual void MoveNoteNode(const KestrinCore::Uuid& noteId, const KestrinCore::Uuid& parentNoteId,
                            bool toRoot) = 0;
  // Moves the note's row to its place in the view's order among its siblings.
  virtual void ReorderNoteNode(const KestrinCore::Uuid& noteId) = 0;
  // With a group row left empty.
  virtual void RemoveNoteNodes(const KestrinCore::Uuid& noteId) = 0;
  virtual void DeleteSelectedNodes(bool clearFocus) = 0;
};

class NoteListPaneViewImpl : public NoteListPaneView {
 public:
  // The text a cell shows before the listener rewrites it.
  using CellTextSource =
      std::function<QString(const TreeListNode* node, const TreeListColumn* column)>;

  NoteListPaneViewImpl(TreeList* tree, QWidget* paneControl, const ImageList* nodeImages,
                       const ImageList* columnImages, const ImageList* sortImages,
                       double scaleFactor);
  ~NoteListPaneViewImpl() override;
  NoteListPaneViewImpl(const NoteListPaneViewImpl&) = delete;
  NoteListPaneViewImpl& operator=(const NoteListPaneViewImpl&) = delete;

  void SetCellTextSource(CellTextSource source) { cellText_ = std::move(source); }
  // What the control does when the user dropped a column somewhere, hidden or shown.
  void ColumnPositionChanged(TreeListColumn* column);
  // The user dragged the column's edge.
  void ColumnSizeChanged(TreeListColumn* column);
  // The sort markers of every attribute column, asked of the listener.
  void UpdateSortMarkers();
  bool IsInvertSelect() const { return invertSelect_; }

  void SetListener(NoteListPaneViewEventListener* listener) override { listener_ = listener; }
  bool IsAvailable() override { return true; }
  void BeginUpdate() override;
  void EndUpdate() override;
  void SetPaneWidth(int width) override;
  void HideAllColumns() override;
  void MoveColumnAfter(const KestrinCore::Uuid& attributeId,
                       const KestrinCore::Uuid& afterAttributeId) override;
  bool IsColumnVisible(const KestrinCore::Uuid& attributeId) override;
  void SetColumnVisible(const KestrinCore::Uuid& attributeId, bool visible) override;
  std::optional<int> GetColumnWidth(const KestrinCore::Uuid& attributeId) override;
  void SetColumnWidth(const KestrinCore::Uuid& attributeId, int width) override;
  void AddColumn(const KestrinCore::Uuid& attributeId) override;
  void UpdateColumn(const KestrinCore::Uuid& attributeId) override;
  void RemoveColumn(const KestrinCore::Uuid& attributeId) override;
  void RemoveAllColumns() override;
  bool HasColumnsFor(const std::vector<AutoUuid>& attributeIds) override;
  void SetIncrementalSearch(bool on) override { incrementalSearch_ = on; }
  void SetGridLines(bool on) override;
  void ShowNodeImages(bool on) override;
  void SetTreeLines(bool on) override;
  void SetTitleWordWrap(bool on) override;
  void EnableDragging() override;
  void DisableDragging() override;
  void RefreshRowHeights() override;
  bool IsNoteOrAncestorSelected(const KestrinCore::Uuid& noteId) override;
  void InvalidateColumnValues(const KestrinCore::Uuid& attributeId) override;
  void InvalidateNote(const KestrinCore::Uuid& noteId) override;
  TreeListNode* InsertNoteNode(const KestrinCore::Uuid& noteId,
                               const KestrinCore::Uuid& parentNoteId, bool atRoot) override;
  void MoveNoteNode(const KestrinCore::Uuid& noteId, const KestrinCore::Uuid& parentNoteId,
                    bool toRoot) override;
  void ReorderNoteNode(const KestrinCore::Uuid& noteId) override;
  void RemoveNoteNodes(const KestrinCore::Uuid& noteId) override;
  void DeleteSelectedNodes(bool clearFocus) override;

 private:
  QString CellText(const TreeListNode* node, const TreeListColumn* column) const;
  void UpdateSelectionMode();
  void HookEditors(TreeListColumn* column);
  void ConnectView();
  int Scaled(int width) const;

  TreeList* tree_;
  QWidget* paneControl_;
  const ImageList* nodeImages_;
  const ImageList* columnImages_;
  const ImageList* sortImages_;
  double scaleFactor_;
  NoteListPaneViewEventListener* listener_ = nullptr;
  bool updating_ = false;
  bool applying_ = false;
  bool invertSelect_ = false;
  bool incrementalSearch_ = false;
  bool treeLines_ = true;
  CellTextSource cellText_;
};

std::unique_ptr<NoteListPaneViewImpl> CreateNoteListPaneView(TreeList* tree, QWidget* paneControl,
                                                             const ImageList* nodeImages,
                                                             const ImageList* columnImages,
                                                             const ImageList* sortImages,
                                                             double scaleFactor);

}  // namespace Kestrin
