#include "editor/rich_edit.h"

namespace Kestrin {

RichEdit::RichEdit(QWidget* parent, RichStyleSheet sheet)
    : QTextEdit(parent), doc_(std::make_unique<RichDoc>(std::move(sheet))) {
  setDocument(&doc_->Document());
  // Typing goes on in the normal text style.
  setCurrentCharFormat(doc_->CharFormat(0));
}

RichEdit::~RichEdit() { setDocument(nullptr); }

}  // namespace Kestrin
