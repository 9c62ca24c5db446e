// The engine's editor widget: a text edit over a document of its own, whose caret is the
// document's caret.
#pragma once

#include <QTextEdit>
#include <memory>

#include "editor/rich_doc.h"

namespace Kestrin {

class RichEdit : public QTextEdit {
 public:
  explicit RichEdit(QWidget* parent = nullptr, RichStyleSheet sheet = StandardStyleSheet());
  // The widget lets go of the document before the document goes.
  ~RichEdit() override;
  RichDoc& Doc() { return *doc_; }
  // The widget's cursor into the document's caret, before an engine operation runs on it.
  void TakeCaret() { doc_->Caret() = textCursor(); }
  // The document's caret shown by the widget, after one.
  void ShowCaret() { setTextCursor(doc_->Caret()); }

 private:
  std::unique_ptr<RichDoc> doc_;
};

}  // namespace Kestrin
