// The plain part of the editor interface over ordinary text controls, so that the edit commands
// and the auto-completion work the same way in any edit box. Each adaptor borrows its control,
// which outlives it, and answers every question from the control at the moment it is asked.
// Whatever is not listed keeps the interface's defaults: none of them offers redo or spelling.
#pragma once

#include "base/editor_adaptor.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace Kestrin {

// Edit boxes and memos: a line edit, a plain-text edit or a text edit. Read-only only makes
// IsEditable false; cut and delete still follow the selection.
class CustomEditAdaptor : public PlainEditorAdaptor {
 public:
  explicit CustomEditAdaptor(QLineEdit* edit);
  explicit CustomEditAdaptor(QPlainTextEdit* edit);
  explicit CustomEditAdaptor(QTextEdit* edit);

  bool CanUndo() override;
  bool CanCut() override;
  bool CanPaste() override;
  bool CanDelete() override;
  bool IsEditable() override;
  bool IsModified() override;
  bool IsFocused() override;
  void SetEditable(bool editable) override;
  void SetFocus() override;
  bool HasContent() override;
  bool HasSelection() override;
  int32_t GetSelStart() override;
  QString GetSelectedText() override;
  QString GetText() override;
  void InsertText(const QString& text) override;
  void Undo() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void DeleteSelection() override;
  void SelectAll() override;
  void Clear() override;
  QPoint ClientToScreen(const QPoint& point) override;

 protected:
  QWidget* Control() const;

 private:
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
  QTextEdit* rich_ = nullptr;
};

// The in-place text editors of grids and tree lists: they always claim undo and editing, and
// cannot be made read-only.
class CustomTextEditAdaptor : public CustomEditAdaptor {
 public:
  explicit CustomTextEditAdaptor(QLineEdit* edit);
  bool CanUndo() override;
  bool IsEditable() override;
  void SetEditable(bool editable) override;
};

// A combo box has an edit part unless it is a drop-down list; without one, every edit test is
// false and the edit actions do nothing. Its text is read as at most 259 characters, and whether
// it was modified is not known.
class CustomComboBoxAdaptor : public PlainEditorAdaptor {
 public:
  static constexpr int kTextLimit = 259;

  explicit CustomComboBoxAdaptor(QComboBox* combo);

  bool CanUndo() override;
  bool CanCut() override;
  bool CanCopy() override;
  bool CanPaste() override;
  bool CanDelete() override;
  bool IsEditable() override;
  bool IsModified() override;
  bool IsFocused() override;
  void SetFocus() override;
  bool HasContent() override;
  bool HasSelection() override;
  int32_t GetSelStart() override;
  QString GetSelectedText() override;
  QString GetText() override;
  void InsertText(const QString& text) override;
  void Undo() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void DeleteSelection() override;
  void SelectAll() override;
  void Clear() override;
  QPoint ClientToScreen(const QPoint& point) override;

 private:
  // The edit part; null for a drop-down list.
  QLineEdit* EditPart() const;
  QComboBox* combo_;
};

}  // namespace Kestrin
