/*
 * Swaps the placeholder of a line edit between the hint and an empty string as focus and text
 * change. The text change signal and the event filter both lead to Update(), which decides whether
 * the hint is due and hands over the result. That result stays in given_, so a placeholder that
 * differs from it must have come from elsewhere. The colour takes its own path through
 * ApplyColor(), run at construction and again after palette or style changes.
 */
#include "widgets/text_hint_painter.h"

#include <QEvent>
#include <QLineEdit>
#include <QPalette>

#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

const char kPainterName[] = "KestrinTextHintPainter";

}  // namespace

TextHintPainter::TextHintPainter(QLineEdit* edit)
    : QObject(edit), edit_(edit), hint_(edit->placeholderText()), given_(hint_) {
  setObjectName(QString::fromLatin1(kPainterName));
  ApplyColor();
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::textChanged, this, [this] { Update(); });
  Update();
}

bool TextHintPainter::IsHintDue() const {
  return !hint_.isEmpty() && !edit_->hasFocus() && edit_->text().isEmpty();
}

// While the hint is hidden given_ is empty, so a "Search" set from outside differs from it,
// becomes hint_ and is taken away again until the edit is empty and unfocused.
void TextHintPainter::Update() {
  // A placeholder that is not the painter's own was set by other code: it is the hint now.
  if (edit_->placeholderText() != given_) hint_ = edit_->placeholderText();
  shown_ = IsHintDue();
  given_ = shown_ ? hint_ : QString();
  if (edit_->placeholderText() != given_) edit_->setPlaceholderText(given_);
}

void TextHintPainter::ApplyColor() {
  QPalette palette = edit_->palette();
  const QColor soft = GetSkinNamedColor().ToQColor();
  // setPalette() sends a PaletteChange, which the event filter answers with this method again; the
  // comparison ends that loop.
  if (soft.isValid() && palette.color(QPalette::PlaceholderText) != soft) {
    palette.setColor(QPalette::PlaceholderText, soft);
    edit_->setPalette(palette);
  }
}

bool TextHintPainter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    switch (event->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut:
      case QEvent::Show:
        Update();
        break;
      case QEvent::Paint:
        // Other code may have set a placeholder since; check before the edit draws it.
        if (edit_->placeholderText() != given_) Update();
        break;
      case QEvent::PaletteChange:
      case QEvent::StyleChange:
        ApplyColor();
        break;
      default:
        break;
    }
  }
  // The base class returns false, so the edit still receives the event itself.
  return QObject::eventFilter(watched, event);
}

TextHintPainter* FindTextHintPainter(const QLineEdit* edit) {
  if (edit == nullptr) return nullptr;
  return edit->findChild<TextHintPainter*>(QString::fromLatin1(kPainterName),
                                           Qt::FindDirectChildrenOnly);
}

TextHintPainter* AttachTextHintPainter(QLineEdit* edit) {
  if (edit == nullptr) return nullptr;
  if (TextHintPainter* painter = FindTextHintPainter(edit)) return painter;
  return new TextHintPainter(edit);
}

void AttachTextHintPainters(QWidget* widget) {
  if (widget == nullptr) return;
  for (QLineEdit* edit : widget->findChildren<QLineEdit*>()) AttachTextHintPainter(edit);
}

}  // namespace Kestrin
