// The attributes pane of a main window as its presenter, its view and the pane's context-menu
// commands see it: one row per attribute of the notes selected in the window's active view,
// optionally under category rows, each row carrying a NoteAttributeProperties record. The view
// reports the user's actions to exactly one listener; every report is skipped without one.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "base/fragment.h"
#include "interop/auto_uuid.h"
#include "sessions/variant.h"

namespace Kestrin {

class AttributeUiBuilder;
class ImageList;

// The record of one attribute row, copied by value. The empty record (null id, empty texts,
// every flag false) stands for rows that carry none.
struct NoteAttributeProperties {
  NoteAttributeProperties() = default;
  NoteAttributeProperties(const KestrinCore::Uuid& attributeId, QString caption, QString category,
                          bool editable, bool removable, bool alwaysShowButtons)
      : attributeId(attributeId),
        caption(std::move(caption)),
        category(std::move(category)),
        editable(editable),
        removable(removable),
        alwaysShowButtons(alwaysShowButtons) {}

  AutoUuid attributeId;
  QString caption;
  QString category;
  bool editable = false;
  bool removable = false;
  bool alwaysShowButtons = false;
};

class NoteAttributesPaneViewEventListener : public ResizableFragmentEventListener {
 public:
  // The pane became visible.
  virtual void OnFragmentVisible() = 0;
  // Esc while no cell is edited.
  virtual void OnCloseRequested() = 0;
  // The editor settings of a row; null when the notebook has no such attribute.
  virtual std::unique_ptr<AttributeUiBuilder> CreateAttributeUiBuilder(
      const KestrinCore::Uuid& attributeId, const ImageList* images) = 0;
  virtual void OnContextPopup(const KestrinCore::Uuid& attributeId) = 0;
  virtual void OnEditingStarted(const KestrinCore::Uuid& attributeId) = 0;
  // The session id that dragged attributes carry.
  virtual int GetSessionId() = 0;
  virtual void OnValueEdited(const KestrinCore::Uuid& attributeId, const Variant& value) = 0;
  virtual void OnButtonClick(const KestrinCore::Uuid& attributeId, const QString& value) = 0;
  virtual void OnGetDisplayText(const KestrinCore::Uuid& attributeId, QString& text) = 0;
  virtual bool IsAutoCompleteAttribute(const KestrinCore::Uuid& attributeId) = 0;
  virtual bool IsIconAttribute(const KestrinCore::Uuid& attributeId) = 0;
  // Rows that store on the first click (ratings).
  virtual bool IsImmediatePostAttribute(const KestrinCore::Uuid& attributeId) = 0;
  virtual QStringList GetAutoCompleteItems(const KestrinCore::Uuid& attributeId) = 0;
  virtual void OnCategoryCollapsed(const QString& categoryName) = 0;
  virtual void OnCategoryExpanded(const QString& categoryName) = 0;
  // The refresh that PostDeferredRefresh queued arrived.
  virtual void OnDeferredRefresh() = 0;

 protected:
  ~NoteAttributesPaneViewEventListener() = default;
};

// Widths are device-independent pixels (ResizableFragment).
class NoteAttributesPaneView : public ResizableFragment {
 public:
  ~NoteAttributesPaneView() override = default;
  virtual void SetListener(NoteAttributesPaneViewEventListener* listener) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual bool IsEditing() = 0;
  virtual void ShowEdit() = 0;
  // Closes the in-place editor, posting a changed value first.
  virtual void HideEdit() = 0;
  // No rows at all.
  virtual bool IsEmpty() = 0;
  virtual bool HasFocusedAttribute() = 0;
  virtual NoteAttributeProperties GetFocusedProperties() = 0;
  virtual bool CanRemoveFocusedValue() = 0;
  virtual Variant GetFocusedValue() = 0;
  virtual QString GetFocusedDisplayText() = 0;
  virtual void Clear() = 0;
  // A category this opens stays in the window's collapsed set.
  virtual void FocusAttribute(const KestrinCore::Uuid& attributeId) = 0;
  virtual void AddRow(const NoteAttributeProperties& properties, const Variant& value) = 0;
  // Under the category row whose caption equals properties.category, made when missing.
  virtual void AddRowInCategory(const NoteAttributeProperties& properties,
                                const Variant& value) = 0;
  // Nothing for an attribute without a row.
  virtual void SetRowValue(const KestrinCore::Uuid& attributeId, const Variant& value) = 0;
  virtual void RemoveRow(const KestrinCore::Uuid& attributeId) = 0;
  virtual void CollapseCategory(const QString& categoryName) = 0;
  // Queues OnDeferredRefresh for after the current event (message 2113).
  virtual void PostDeferredRefresh() = 0;
};

}  // namespace Kestrin
