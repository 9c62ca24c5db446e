/*
 * Runs one comment edit at a time in a frameless tool window and hands the result to a callback.
 * Show loads the text and keeps the callback in done_, which also marks an edit as open. Keys go
 * through the inner editor's keyPressEvent to OnKey first, and only then meet the length limit.
 * Closing keys, the close button and loss of activation lead to Finish, which empties done_ before
 * calling back, so an edit reports once.
 */
#include "info/attributes/inplace_editor.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/ui_texts.h"
#include "mainwindow/main_window_parts.h"
#include "platform/res_string.h"
#include "settings/options.h"
#include "widgets/auto_complete.h"

namespace Kestrin {
namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 96;
constexpr int kHeaderHeight = 18;
constexpr int kOriginalDoubledSize = 20;

int ScreenDpi() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
}

}  // namespace

InplaceCommentEdit::InplaceCommentEdit(QWidget* parent) : RichEdit(parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With this off, Tab arrives at keyPressEvent, and so at onKey, instead of moving the focus.
  setTabChangesFocus(false);
  setAcceptRichText(false);
  setAutoFillBackground(true);
  QPalette colors = palette();
  colors.setColor(QPalette::Base, colors.color(QPalette::ToolTipBase));
  colors.setColor(QPalette::Text, colors.color(QPalette::ToolTipText));
  setPalette(colors);
}

// characterCount includes the final paragraph mark, hence the minus one. A selection counts as
// free because an insertion replaces it: 1020 characters with 10 selected leave 1024 - (1020 - 10)
// = 14. For a longer comment the result can be negative, so callers must not test for zero alone.
int InplaceCommentEdit::Room() const {
  const int length = document()->characterCount() - 1;
  const QTextCursor cursor = textCursor();
  return kInplaceEditorMaxLength - (length - (cursor.selectionEnd() - cursor.selectionStart()));
}

// A true result from onKey consumes the key. The limit then holds back only printable text without
// Ctrl or Alt, so Backspace, arrows and shortcuts still work when the text is full.
void InplaceCommentEdit::keyPressEvent(QKeyEvent* event) {
  if (onKey && onKey(event)) return;
  const QString text = event->text();
  const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (typed && Room() < int(text.size())) {
    event->accept();
    return;
  }
  RichEdit::keyPressEvent(event);
}

bool InplaceCommentEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && source->hasText();
}

// Tabs come out before the length is measured, so they use up no room. With no room left it
// returns before insertText, which leaves a selection in place.
void InplaceCommentEdit::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText()) return;
  QString text = source->text();
  text.remove(QLatin1Char('\t'));
  const int room = Room();
  if (room <= 0) return;
  if (text.size() > room) text.truncate(room);
  textCursor().insertText(text);
}

TInplaceEditor::TInplaceEditor()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), screenDpi_(ScreenDpi()) {
  setObjectName(QStringLiteral("InplaceEditor"));
  setWindowTitle(QStringLiteral("InplaceEditor"));
  // The main window leaves its keys to the popup while it is active.
  setProperty(kInplaceEditorProperty, true);
  resize(kWidth * screenDpi_ / 96, kHeight * screenDpi_ / 96);
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  frame->setLineWidth(1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(frame);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  auto* bevel = new QFrame(frame);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFixedHeight(2);
  layout->addWidget(bevel);
  auto* header = new QWidget(frame);
  header->setObjectName(QStringLiteral("HeaderPanel"));
  header->setFixedHeight(kHeaderHeight);
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  caption_ = new QLabel(LoadResString(Reconst::InplaceEditorCaption), header);
  headerLayout->addWidget(caption_, 1);
  closeButton_ = new QToolButton(header);
  closeButton_->setObjectName(QStringLiteral("HeaderCloseButton"));
  closeButton_->setAutoRaise(true);
  closeButton_->setFixedSize(16, 16);
  closeButton_->setText(QStringLiteral("\u00D7"));
  closeButton_->setToolTip(LoadResString(Reconst::InplaceEditorCloseHint));
  headerLayout->addWidget(closeButton_);
  layout->addWidget(header);
  editor_ = new InplaceCommentEdit(frame);
  editor_->setObjectName(QStringLiteral("Editor"));
  layout->addWidget(editor_, 1);
  editor_->onKey = [this](QKeyEvent* event) { return OnKey(event); };
  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  // contextMenu_ is a QPointer, so a menu destroyed elsewhere reads as null and the standard menu
  // takes over. That one is created per request and freed once exec returns.
  connect(editor_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (contextMenu_ != nullptr)
      contextMenu_->popup(editor_->viewport()->mapToGlobal(at));
    else if (std::unique_ptr<QMenu> menu{editor_->createStandardContextMenu()})
      menu->exec(editor_->viewport()->mapToGlobal(at));
  });
  connect(closeButton_, &QToolButton::clicked, this, [this] { Finish(false); });
}

TInplaceEditor::~TInplaceEditor() = default;

// Multiplies before dividing to keep the fraction: 20 * 144 / 96 = 30, while 144 / 96 taken first
// would give 1. A screen DPI of zero or less returns the size unscaled.
int TInplaceEditor::ScaledDoubledSize(int doubledSize, int formDpi, int screenDpi) {
  if (screenDpi <= 0) return doubledSize;
  return doubledSize * formDpi / screenDpi;
}

// Leaves the sheet with a single text style, so index 0 is the format used throughout. Existing
// text gets it through a cursor of its own, which leaves the user's selection alone; the editor's
// current format covers what is typed next.
void TInplaceEditor::ScaleEditorFont(int formDpi) {
  RichStyleSheet& sheet = editor_->Doc().Styles();
  RichTextStyle original;
  original.name = QStringLiteral("Normal text");
  original.fontName = QApplication::font().family();
  original.sizeDoubled = ScaledDoubledSize(kOriginalDoubledSize, formDpi, screenDpi_);
  original.color = palette().color(QPalette::ToolTipText);
  sheet.textStyles.assign(1, original);
  QTextCursor all(editor_->document());
  all.select(QTextCursor::Document);
  all.setCharFormat(editor_->Doc().CharFormat(0));
  editor_->setCurrentCharFormat(editor_->Doc().CharFormat(0));
}

void TInplaceEditor::Show(const QPoint& screenPoint, const QString& text,
                          std::function<void(const QString& text, bool changed, bool tab)> done) {
  // An edit still open ends before the next starts.
  if (done_) Finish(false);
  move(screenPoint);
  QScreen* screen = QGuiApplication::screenAt(screenPoint);
  ScaleEditorFont(screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : screenDpi_);
  editor_->Doc().Clear();
  editor_->setCurrentCharFormat(editor_->Doc().CharFormat(0));
  // The comment goes in whole, whatever its length.
  editor_->textCursor().insertText(text, editor_->Doc().CharFormat(0));
  // Loading the text is itself an edit of the document. Without these two resets undo could remove
  // it, and Finish would report an untouched comment as changed.
  editor_->document()->clearUndoRedoStacks();
  editor_->document()->setModified(false);
  editor_->moveCursor(QTextCursor::End);
  cancelled_ = false;
  done_ = std::move(done);
  show();
  raise();
  activateWindow();
  editor_->setFocus();
}

bool TInplaceEditor::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowActivate:
      // The inserted comment cannot be undone away.
      editor_->document()->clearUndoRedoStacks();
      break;
    // When another application takes over, the active window is null, the cast fails too and the
    // edit ends.
    case QEvent::WindowDeactivate:
      // The completion popup takes no activation of its own; should a window manager hand it
      // one, the edit goes on.
      if (dynamic_cast<TAutoComplete*>(QApplication::activeWindow()) == nullptr && isVisible())
        Finish(false);
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

bool TInplaceEditor::OnKey(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      Finish(true);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      const Options* options = GetOptions();
      const bool older = options != nullptr && options->oldInplaceEditorCloseShortcut;
      // The older option closes only with Ctrl held; otherwise any Enter without Shift closes.
      // Without options the second rule holds.
      const bool closes =
          older ? (modifiers & Qt::ControlModifier) : !(modifiers & Qt::ShiftModifier);
      if (closes) {
        Finish(false);
        return true;
      }
      // A line break takes one character. Over a selection it replaces at least one, so the text
      // does not grow even at the limit.
      if (editor_->document()->characterCount() - 1 < kInplaceEditorMaxLength ||
          editor_->textCursor().hasSelection())
        editor_->textCursor().insertText(QStringLiteral("\n"));
      return true;
    }
    case Qt::Key_Escape:
      // Has to be set before Finish, which reads it to decide whether the text counts as changed.
      cancelled_ = true;
      Finish(false);
      return true;
    case Qt::Key_A:
      if (modifiers & Qt::ControlModifier) {
        editor_->selectAll();
        return true;
      }
      return false;
    default:
      return false;
  }
}

// done_ moves to a local first, so a deactivation caused by hide() finds no open edit to report.
// The explicit nullptr is needed because a moved-from std::function has no specified value. The
// callback runs last and may open the next edit. After Esc it still receives the text as typed,
// with changed false.
void TInplaceEditor::Finish(bool tab) {
  if (!done_) {
    hide();
    return;
  }
  std::function<void(const QString&, bool, bool)> done = std::move(done_);
  done_ = nullptr;
  const QString text = editor_->toPlainText();
  const bool changed = editor_->document()->isModified() && !cancelled_;
  hide();
  done(text, changed, tab);
}

}  // namespace Kestrin
