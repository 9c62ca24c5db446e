// The program's one in-place comment editor: a borderless popup titled " Edit Comment" over an
// engine editor, placed under a note-list cell by the comment command. It stores nothing: it
// hands the text back once when the edit ends, by Enter (or Ctrl+Enter with the older shortcut
// option), Tab, Esc (cancelled), its close button or a click elsewhere. Opening the completion
// popup while typing does not end the edit. Typing and pasting stop at 1024 characters; a longer
// comment opened here stays whole unless the user changes it. UI thread only.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "editor/rich_edit.h"
#include "panes/note_list_commands.h"

class QToolButton;
class QLabel;

namespace Kestrin {

inline constexpr int kInplaceEditorMaxLength = 1024;

// The editor inside the popup: plain text only, 1024 characters from typing and pasting.
class InplaceCommentEdit final : public RichEdit {
 public:
  explicit InplaceCommentEdit(QWidget* parent);
  std::function<bool(QKeyEvent* event)> onKey;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // The characters still free with the selection replaced.
  int Room() const;
};

class TInplaceEditor final : public QWidget, public CommentEditor {
 public:
  TInplaceEditor();
  ~TInplaceEditor() override;

  // CommentEditor.
  QSize GetSize() override { return size(); }
  void Show(const QPoint& screenPoint, const QString& text,
            std::function<void(const QString& text, bool changed, bool tab)> done) override;

  // The original 10-point style scaled from the screen's DPI at creation to formDpi.
  void ScaleEditorFont(int formDpi);
  static int ScaledDoubledSize(int doubledSize, int formDpi, int screenDpi);

  void SetContextMenu(QMenu* menu) { contextMenu_ = menu; }
  bool IsCancelled() const { return cancelled_; }
  InplaceCommentEdit* GetEditor() const { return editor_; }
  QToolButton* GetCloseButton() const { return closeButton_; }
  // The popup is showing an edit that has not ended yet.
  bool IsEditing() const { return done_ != nullptr; }

 protected:
  bool event(QEvent* event) override;

 private:
  bool OnKey(QKeyEvent* event);
  // Ends the edit once: hides and hands the text back.
  void Finish(bool tab);

  InplaceCommentEdit* editor_;
  QToolButton* closeButton_;
  QLabel* caption_;
  int screenDpi_;
  bool cancelled_ = false;
  std::function<void(const QString&, bool, bool)> done_;
  QPointer<QMenu> contextMenu_;
};

}  // namespace Kestrin
