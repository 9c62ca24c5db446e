// TTagEditor: a strip of tag texts shown as rounded boxes, each with a close mark, followed by an
// inline one-line editor for new tags. It is a plain control that knows nothing of notes: typed
// names are only reported (OnTagsAdded) and the owner decides what to add and refills the tags;
// the close mark, Backspace in an empty editor, reordering, cut, paste and clear change the tags
// directly and report OnChange (IsRemovingTag tells a removal's OnChange from the others). The
// geometry comes from the widget-free TagBoxLayout; lengths are design pixels scaled by
// ScalePercent. Read-only ignores typing, paste, cut's clearing, clear and the close marks.
// UI thread only.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

#include "widgets/tag_box_layout.h"

class QKeyEvent;
class QLineEdit;
class QMimeData;

namespace Kestrin {

// The list's comma-delimited form: items holding a blank, a comma or a double quote are quoted
// (quotes doubled); reading splits at commas and, outside quotes, at blanks, dropping empty items.
QString TagsToDelimitedText(const QStringList& tags);
QStringList TagsFromDelimitedText(const QString& text);

struct TagEditorEvents {
  std::function<void(int index, const QString& tag)> tagClick;
  // False when the owner could not take them (its notebook refused the change): they stay typed
  // in the editor while the person is in it.
  std::function<bool(const QStringList& names)> tagsAdded;
  std::function<void(const QString& tag)> tagRemoved;
  // canRemove starts false; a close mark removes the tag only when the handler sets it.
  std::function<void(int index, const QString& tag, bool& canRemove)> removeConfirm;
  std::function<void()> change;
  // Right button released on a tag; the point is global.
  std::function<void(const QPoint& globalPos)> contextPopup;
  // From the inline editor: true consumes the key. keyDown comes first, keyPress sees the
  // character after it.
  std::function<bool(QKeyEvent& event)> keyDown;
  std::function<bool(QKeyEvent& event)> keyPress;
  std::function<void(QKeyEvent& event)> keyUp;
  std::function<void()> enter;
  std::function<void()> exit;
  // Drags over the control: accept or refuse, then the drop.
  std::function<bool(const QMimeData* data, QObject* source)> dragOver;
  std::function<void(const QMimeData* data, QObject* source)> dragDrop;
};

class TTagEditor : public QAbstractScrollArea {
 public:
  explicit TTagEditor(QWidget* parent = nullptr);
  ~TTagEditor() override;

  TagEditorEvents& Events() { return events_; }

  const QStringList& GetTags() const { return tags_; }
  // Copies the list (sorted and without caseless duplicates when Sorted).
  void SetTags(const QStringList& tags);
  // Changes between the two are reported once, at EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  QString GetTagsAsText(const QString& delimiter) const { return tags_.join(delimiter); }

  void ShowEditor();
  void HideEditor();
  bool IsEditorVisible() const;
  QLineEdit* GetInplaceEditor() const { return edit_; }
  // Commits the inline editor's text as Enter does.
  void AcceptEditorText();
  bool IsRemovingTag() const { return removing_; }

  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void ClearTags();

  void SetBgColor(const QColor& color);
  void SetBorderColor(const QColor& color);
  void SetTagBgColor(const QColor& color);
  void SetTagBorderColor(const QColor& color);
  void SetTextColor(const QColor& color);
  void SetEditorColor(const QColor& color) { editorColor_ = color; }
  const QColor& GetEditorColor() const { return editorColor_; }
  void SetSpacing(int spacing);
  void SetTagHeight(int height);
  void SetMaxHeight(int height);
  void SetScalePercent(int percent);
  int GetScalePercent() const { return settings_.scalePercent; }
  void SetMultiLine(bool multiLine);
  void SetAutoHeight(bool autoHeight);
  void SetSpaceAccepts(bool on) { spaceAccepts_ = on; }
  void SetCommaAccepts(bool on) { commaAccepts_ = on; }
  void SetSemicolonAccepts(bool on) { semicolonAccepts_ = on; }
  void SetAllowDuplicates(bool on) { allowDuplicates_ = on; }
  void SetPromptText(const QString& text) { promptText_ = text; }
  void SetReorderTags(bool on) { reorderTags_ = on; }
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const { return readOnly_; }
  void SetHideEdit(bool hideEdit);
  void SetSorted(bool sorted);

  const TagBoxLayout& GetBoxLayout() const { return layout_; }
  // Hit test at a viewport point.
  uint32_t HitTestAt(const QPoint& viewportPos) const;
  int ScrollPosition() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  int Scale(int value) const { return ScaleTagLength(value, settings_.scalePercent); }
  void TagsChanged();
  void UpdateLayout();
  void PlaceEditor();
  bool HandleEditorKey(QKeyEvent& event);
  // What the editor does once the typed names are reported: it opens again for the next name
  // (Enter or a comma), stays open while the keys are away (a menu, another window), or closes
  // (the person left it).
  enum class AfterCommit { kTypingOn, kKeptOpen, kClosed };
  void CommitEditText(AfterCommit after);
  void RemoveTagAt(int index);
  void EndDrag();
  int IndexOf(const QString& tag) const;
  void Normalize(QStringList& tags) const;

  TagEditorEvents events_;
  QStringList tags_;
  QLineEdit* edit_;
  QColor bgColor_;
  QColor borderColor_;
  QColor tagBgColor_;
  QColor tagBorderColor_;
  QColor textColor_;
  QColor editorColor_;
  TagBoxSettings settings_;
  TagBoxLayout layout_;
  bool spaceAccepts_ = true;
  bool commaAccepts_ = true;
  bool semicolonAccepts_ = true;
  bool trimInput_ = true;
  bool noLeadingSpaceInput_ = true;
  bool allowDuplicates_ = false;
  bool reorderTags_ = false;
  bool readOnly_ = false;
  bool hideEdit_ = false;
  bool focusRect_ = false;
  bool sorted_ = false;
  bool removing_ = false;
  int tagRounding_ = 0;
  int updateDepth_ = 0;
  bool changedInUpdate_ = false;
  QString promptText_;
  QString popupTag_;
  uint32_t mouseDownHit_ = kTagHitEmpty;
  uint32_t hoverHit_ = kTagHitNone;
  QPoint dragStartPos_;
  bool leftDown_ = false;
  bool rightDown_ = false;
  bool dragging_ = false;
  int insertIndex_ = -1;
  QPoint mousePos_{-1, -1};
};

// A new control at the end of the panel's row (a row layout is made when the panel has none,
// taking the panel's children first), owned by the panel; it and its inline editor go by the
// accessible name.
TTagEditor* AddTagEditorToPanel(QWidget* panel, const QString& objectName,
                                const QString& accessibleName);

}  // namespace Kestrin
