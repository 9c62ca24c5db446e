#include "panes/tag_editor.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <algorithm>

namespace Kestrin {
namespace {

// A hot box is drawn this much darker on every channel.
constexpr int kHotDarkening = 64;
const QString kCloseMark = QStringLiteral("×");
const QString kRemoveHint = QStringLiteral("Remove this tag");

QColor Darken(const QColor& color) {
  const auto channel = [](int value) { return value <= kHotDarkening ? 0 : value - kHotDarkening; };
  return QColor(channel(color.red()), channel(color.green()), channel(color.blue()));
}

// The Windows palette's default tag box colours (0x00BBGGRR values 0xF0CAA6 and 0x800000).
const QColor kDefaultTagBg(0xA6, 0xCA, 0xF0);
const QColor kDefaultTagBorder(0x00, 0x00, 0x80);

bool NeedsQuotes(const QString& item) {
  return item.contains(QLatin1Char(' ')) || item.contains(QLatin1Char(',')) ||
         item.contains(QLatin1Char('"'));
}

bool IsBlank(QChar c) { return c.unicode() <= u' '; }

}  // namespace

QString TagsToDelimitedText(const QStringList& tags) {
  QStringList items;
  for (const QString& tag : tags) {
    if (NeedsQuotes(tag)) {
      QString quoted = tag;
      quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
      items << QLatin1Char('"') + quoted + QLatin1Char('"');
    } else {
      items << tag;
    }
  }
  return items.join(QLatin1Char(','));
}

QStringList TagsFromDelimitedText(const QString& text) {
  QStringList items;
  const qsizetype length = text.size();
  qsizetype i = 0;
  while (i < length) {
    while (i < length && IsBlank(text[i])) ++i;
    if (i >= length) break;
    QString item;
    if (text[i] == QLatin1Char('"')) {
      ++i;
      while (i < length) {
        if (text[i] == QLatin1Char('"')) {
          if (i + 1 < length && text[i + 1] == QLatin1Char('"')) {
            item += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
    } else {
      while (i < length && !IsBlank(text[i]) && text[i] != QLatin1Char(',')) item += text[i++];
    }
    // An empty box would stand for no tag at all.
    if (!item.isEmpty()) items << item;
    while (i < length && IsBlank(text[i])) ++i;
    if (i < length && text[i] == QLatin1Char(',')) ++i;
  }
  return items;
}

TTagEditor::TTagEditor(QWidget* parent)
    : QAbstractScrollArea(parent),
      edit_(new QLineEdit(viewport())),
      bgColor_(QApplication::palette().color(QPalette::Base)),
      borderColor_(QApplication::palette().color(QPalette::Dark)),
      tagBgColor_(kDefaultTagBg),
      tagBorderColor_(kDefaultTagBorder),
      textColor_(Qt::white),
      editorColor_(QApplication::palette().color(QPalette::Base)) {
  setFrameStyle(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  viewport()->setMouseTracking(true);
  edit_->setFrame(false);
  edit_->hide();
  edit_->installEventFilter(this);
  UpdateLayout();
}

TTagEditor::~TTagEditor() { edit_->removeEventFilter(this); }

int TTagEditor::IndexOf(const QString& tag) const {
  for (int i = 0; i < tags_.size(); ++i)
    if (tags_[i].compare(tag, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TTagEditor::Normalize(QStringList& tags) const {
  if (!sorted_) return;
  std::stable_sort(tags.begin(), tags.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  // A sorted list ignores a text it already holds.
  tags.erase(std::unique(tags.begin(), tags.end(),
                         [](const QString& a, const QString& b) {
                           return a.compare(b, Qt::CaseInsensitive) == 0;
                         }),
             tags.end());
}

void TTagEditor::SetTags(const QStringList& tags) {
  QStringList copy = tags;
  Normalize(copy);
  tags_ = copy;
  TagsChanged();
}

void TTagEditor::BeginUpdate() { ++updateDepth_; }

void TTagEditor::EndUpdate() {
  if (updateDepth_ > 0) --updateDepth_;
  if (updateDepth_ == 0 && changedInUpdate_) {
    changedInUpdate_ = false;
    TagsChanged();
  }
}

void TTagEditor::TagsChanged() {
  if (updateDepth_ > 0) {
    changedInUpdate_ = true;
    return;
  }
  hoverHit_ = kTagHitNone;
  popupTag_.clear();
  UpdateLayout();
  viewport()->update();
  if (events_.change) events_.change();
}

void TTagEditor::UpdateLayout() {
  const QFontMetrics metrics(font());
  std::vector<int> widths;
  widths.reserve(static_cast<size_t>(tags_.size()));
  for (const QString& tag : tags_)
    widths.push_back(metrics.horizontalAdvance(TagDisplayCaption(tag)));
  const int closeWidth = metrics.horizontalAdvance(kCloseMark);
  layout_ =
      LayoutTagBoxes(settings_, widths, closeWidth, viewport()->width(), viewport()->height());
  if (settings_.multiLine && settings_.autoHeight && layout_.clientHeight != viewport()->height()) {
    setFixedHeight(layout_.clientHeight);
    layout_ =
        LayoutTagBoxes(settings_, widths, closeWidth, viewport()->width(), viewport()->height());
  }
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, layout_.desiredHeight - Scale(1) - viewport()->height() + 1));
  bar->setPageStep(viewport()->height());
  bar->setSingleStep(std::max(1, Scale(settings_.tagHeight)));
  PlaceEditor();
}

void TTagEditor::PlaceEditor() {
  const int left = layout_.editX;
  edit_->setGeometry(left, layout_.editY - ScrollPosition(),
                     std::max(0, viewport()->width() - left - layout_.spacing),
                     layout_.editorHeight);
}

int TTagEditor::ScrollPosition() const { return verticalScrollBar()->value(); }

uint32_t TTagEditor::HitTestAt(const QPoint& viewportPos) const {
  return HitTestTagBoxes(layout_, viewportPos.x(), viewportPos.y() + ScrollPosition(), !readOnly_);
}

bool TTagEditor::IsEditorVisible() const { return !edit_->isHidden(); }

void TTagEditor::ShowEditor() {
  if (readOnly_ || hideEdit_) return;
  PlaceEditor();
  QPalette palette = edit_->palette();
  palette.setColor(QPalette::Base, editorColor_);
  edit_->setPalette(palette);
  edit_->clear();
  edit_->show();
  if (isVisible()) edit_->setFocus(Qt::OtherFocusReason);
  viewport()->update();
}

void TTagEditor::HideEditor() {
  edit_->clear();
  const bool hadFocus = edit_->hasFocus();
  edit_->hide();
  // The focus stays in the control rather than leave the window.
  if (hadFocus) setFocus(Qt::OtherFocusReason);
  viewport()->update();
}

void TTagEditor::AcceptEditorText() { CommitEditText(AfterCommit::kTypingOn); }

void TTagEditor::CommitEditText(AfterCommit after) {
  // Kept open, the editor only empties: hiding the focused editor would hand the focus on.
  const auto close = [this, after] {
    after == AfterCommit::kKeptOpen ? edit_->clear() : HideEditor();
  };
  QString text = edit_->text();
  if (trimInput_) {
    text = text.trimmed();
    edit_->setText(text);
  }
  QStringList collected;
  bool any = false;
  for (const QString& raw : text.split(QLatin1Char(','))) {
    const QString piece = raw.trimmed();
    if (piece.isEmpty()) continue;
    any = true;
    if (!allowDuplicates_ && IndexOf(piece) >= 0) continue;
    collected << piece;
  }
  if (!any) {
    close();
    return;
  }
  if (collected.isEmpty()) {
    QApplication::beep();
    close();
    return;
  }
  close();
  const bool taken = !events_.tagsAdded || events_.tagsAdded(collected);
  if (after == AfterCommit::kTypingOn) ShowEditor();
  // Names the notebook refused stay typed where the keys are, for Enter to try again; the owner
  // has said why, so one who leaves the editor leaves them knowingly.
  if (!taken && after != AfterCommit::kClosed) edit_->setText(text);
  viewport()->update();
}

void TTagEditor::RemoveTagAt(int index) {
  if (index < 0 || index >= tags_.size()) return;
  const QString tag = tags_[index];
  removing_ = true;
  tags_.removeAt(index);
  TagsChanged();
  removing_ = false;
  if (events_.tagRemoved) events_.tagRemoved(tag);
}

void TTagEditor::CopyToClipboard() {
  QApplication::clipboard()->setText(TagsToDelimitedText(tags_));
}

void TTagEditor::CutToClipboard() {
  CopyToClipboard();
  if (!readOnly_) ClearTags();
}

void TTagEditor::PasteFromClipboard() {
  if (readOnly_) return;
  const QString pasted = QApplication::clipboard()->text();
  if (pasted.isEmpty()) return;
  const QString text =
      tags_.isEmpty() ? pasted : TagsToDelimitedText(tags_) + QLatin1Char(',') + pasted;
  SetTags(TagsFromDelimitedText(text));
}

void TTagEditor::ClearTags() {
  if (readOnly_ || tags_.isEmpty()) return;
  tags_.clear();
  TagsChanged();
}

void TTagEditor::SetBgColor(const QColor& color) {
  if (color == bgColor_) return;
  bgColor_ = color;
  viewport()->update();
}
void TTagEditor::SetBorderColor(const QColor& color) {
  if (color == borderColor_) return;
  borderColor_ = color;
  viewport()->update();
}
void TTagEditor::SetTagBgColor(const QColor& color) {
  if (color == tagBgColor_) return;
  tagBgColor_ = color;
  viewport()->update();
}
void TTagEditor::SetTagBorderColor(const QColor& color) {
  if (color == tagBorderColor_) return;
  tagBorderColor_ = color;
  viewport()->update();
}
void TTagEditor::SetTextColor(const QColor& color) {
  if (color == textColor_) return;
  textColor_ = color;
  viewport()->update();
}

#define KESTRIN_LAYOUT_SETTER(Name, field)                       \
  void TTagEditor::Name(decltype(TagBoxSettings::field) value) { \
    if (settings_.field == value) return;                        \
    settings_.field = value;                                     \
    UpdateLayout();                                              \
    viewport()->update();                                        \
  }
KESTRIN_LAYOUT_SETTER(SetSpacing, spacing)
KESTRIN_LAYOUT_SETTER(SetTagHeight, tagHeight)
KESTRIN_LAYOUT_SETTER(SetMaxHeight, maxHeight)
KESTRIN_LAYOUT_SETTER(SetScalePercent, scalePercent)
KESTRIN_LAYOUT_SETTER(SetMultiLine, multiLine)
KESTRIN_LAYOUT_SETTER(SetAutoHeight, autoHeight)
#undef KESTRIN_LAYOUT_SETTER

void TTagEditor::SetReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  if (readOnly_ && IsEditorVisible()) HideEditor();
  viewport()->update();
}

void TTagEditor::SetHideEdit(bool hideEdit) {
  if (hideEdit_ == hideEdit) return;
  hideEdit_ = hideEdit;
  settings_.editorMinSize = hideEdit ? 0 : kTagEditorMinSize;
  if (hideEdit_ && IsEditorVisible()) HideEditor();
  UpdateLayout();
  viewport()->update();
}

void TTagEditor::SetSorted(bool sorted) {
  sorted_ = sorted;
  if (sorted_) {
    QStringList copy = tags_;
    Normalize(copy);
    if (copy != tags_) {
      tags_ = copy;
      TagsChanged();
    }
  }
  viewport()->update();
}

// --- painting ---

void TTagEditor::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QRect client = viewport()->rect();
  painter.fillRect(client, IsEditorVisible() ? editorColor_ : bgColor_);
  painter.setPen(borderColor_);
  painter.drawRect(client.adjusted(0, 0, -1, -1));
  const int inset = Scale(3);
  painter.setClipRect(client.adjusted(inset, inset, -inset, -inset));
  painter.setRenderHint(QPainter::Antialiasing, tagRounding_ > 0);
  const int scroll = ScrollPosition();
  const int s = layout_.spacing;
  const int cb = layout_.closeMarkWidth;
  const int h = layout_.actualTagHeight;
  const int radius = Scale(tagRounding_);
  for (int i = 0; i < tags_.size() && i < static_cast<int>(layout_.boxes.size()); ++i) {
    const TagBox& box = layout_.boxes[static_cast<size_t>(i)];
    const QRect rect(box.left, box.top - scroll, box.width, h);
    const bool hot = rect.adjusted(0, 0, Scale(1), Scale(1)).contains(mousePos_);
    painter.setBrush(hot ? Darken(tagBgColor_) : tagBgColor_);
    painter.setPen(hot ? Darken(tagBorderColor_) : tagBorderColor_);
    painter.drawRoundedRect(rect.adjusted(0, 0, -1, -1), radius, radius);
    painter.setPen(hot ? QColor(Qt::white) : textColor_);
    const QRect textRect(box.left + s + cb, rect.top(),
                         std::max(0, box.left + box.width - (box.left + s + cb)), h);
    const QString caption = painter.fontMetrics().elidedText(TagDisplayCaption(tags_[i]),
                                                             Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    if (hot && !readOnly_)
      painter.drawText(QRect(box.closeLeft, box.closeTop - scroll, cb + s, h),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, kCloseMark);
  }
  if (!IsEditorVisible() && !readOnly_ && !promptText_.isEmpty()) {
    painter.setPen(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    const QRect prompt(QPoint(layout_.editX + s / 2, layout_.editY - scroll),
                       QPoint(client.width() - s, layout_.editY - scroll + layout_.editorHeight));
    painter.drawText(prompt, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(promptText_, Qt::ElideRight, prompt.width()));
  }
  if (dragging_ && insertIndex_ >= 0 && !layout_.boxes.empty()) {
    const size_t count = layout_.boxes.size();
    const bool after = static_cast<size_t>(insertIndex_) >= count;
    const TagBox& target = layout_.boxes[after ? count - 1 : static_cast<size_t>(insertIndex_)];
    const int x = after ? target.left + target.width + s / 2 : target.left - s / 2;
    painter.setPen(QPen(palette().color(QPalette::Text), 2));
    painter.drawLine(x, target.top - scroll, x, target.top - scroll + h);
  }
  painter.setClipping(false);
  if (hasFocus() && focusRect_) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = client.adjusted(Scale(2), Scale(2), -Scale(2), -Scale(2));
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
}

void TTagEditor::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateLayout();
  viewport()->update();
}

void TTagEditor::scrollContentsBy(int, int) {
  PlaceEditor();
  viewport()->update();
}

// --- mouse ---

void TTagEditor::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  mouseDownHit_ = HitTestAt(pos);
  if (mouseDownHit_ != kTagHitEditor) setFocus(Qt::MouseFocusReason);
  dragStartPos_ = pos;
  if (event->button() == Qt::LeftButton) leftDown_ = true;
  if (event->button() == Qt::RightButton) rightDown_ = true;
  viewport()->update();
}

void TTagEditor::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  mousePos_ = pos;
  const int threshold = Scale(4);
  if (reorderTags_ && !sorted_ && !readOnly_ && leftDown_ &&
      (std::abs(pos.x() - dragStartPos_.x()) > threshold ||
       std::abs(pos.y() - dragStartPos_.y()) > threshold) &&
      TagHitIndex(mouseDownHit_) < kTagHitEditor) {
    if (!dragging_) viewport()->setCursor(Qt::DragMoveCursor);
    dragging_ = true;
    insertIndex_ = GetTagInsertIndex(layout_, pos.x(), pos.y() + ScrollPosition());
    viewport()->update();
    return;
  }
  const uint32_t hit = HitTestAt(pos);
  const uint32_t index = TagHitIndex(hit);
  QString hint;
  if (index < kTagHitEditor && index < static_cast<uint32_t>(tags_.size())) {
    if (IsTagHitCloseMark(hit)) {
      viewport()->setCursor(Qt::ArrowCursor);
      hint = kRemoveHint;
    } else {
      viewport()->setCursor(Qt::PointingHandCursor);
      const QString& tag = tags_[static_cast<int>(index)];
      if (TagDisplayCaption(tag) != tag) hint = tag;
    }
  } else if (index == kTagHitEditor) {
    viewport()->setCursor(IsEditorVisible() ? Qt::IBeamCursor
                          : readOnly_       ? Qt::ArrowCursor
                                            : Qt::PointingHandCursor);
  } else {
    viewport()->setCursor(Qt::ArrowCursor);
  }
  viewport()->setToolTip(hint);
  if (hit != hoverHit_) {
    QToolTip::hideText();
    hoverHit_ = hit;
  }
  viewport()->update();
}

void TTagEditor::EndDrag() {
  dragging_ = false;
  insertIndex_ = -1;
  viewport()->unsetCursor();
}

void TTagEditor::mouseReleaseEvent(QMouseEvent* event) {
  const bool left = event->button() == Qt::LeftButton;
  leftDown_ = false;
  rightDown_ = false;
  const QPoint pos = event->position().toPoint();
  if (dragging_) {
    const int insertIndex = GetTagInsertIndex(layout_, pos.x(), pos.y() + ScrollPosition());
    EndDrag();
    const int from = static_cast<int>(TagHitIndex(mouseDownHit_));
    if (reorderTags_ && !sorted_ && from < tags_.size()) {
      const int to = TagMoveTarget(from, insertIndex);
      if (to != from) {
        tags_.move(from, to);
        TagsChanged();
      }
    }
    viewport()->update();
    return;
  }
  const uint32_t hit = HitTestAt(pos);
  if (hit != mouseDownHit_) return;
  const uint32_t index = TagHitIndex(hit);
  if (index == kTagHitEditor) {
    if (!readOnly_ && !hideEdit_) ShowEditor();
  } else if (index < static_cast<uint32_t>(tags_.size())) {
    const int i = static_cast<int>(index);
    const QString tag = tags_[i];
    if (left) {
      if (IsTagHitCloseMark(hit)) {
        if (events_.removeConfirm) {
          bool canRemove = false;
          events_.removeConfirm(i, tag, canRemove);
          if (!canRemove) return;
        }
        RemoveTagAt(i);
      } else if (events_.tagClick) {
        events_.tagClick(i, tag);
      }
    } else if (event->button() == Qt::RightButton) {
      popupTag_ = tag;
      if (events_.contextPopup) events_.contextPopup(viewport()->mapToGlobal(pos));
    }
  }
  viewport()->update();
}

void TTagEditor::leaveEvent(QEvent* event) {
  mousePos_ = QPoint(-1, -1);
  viewport()->update();
  QAbstractScrollArea::leaveEvent(event);
}

bool TTagEditor::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Leave) {
    mousePos_ = QPoint(-1, -1);
    viewport()->update();
  }
  return QAbstractScrollArea::viewportEvent(event);
}

// --- keyboard ---

void TTagEditor::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  switch (event->key()) {
    case Qt::Key_End:
      ShowEditor();
      return;
    case Qt::Key_Insert:
      PasteFromClipboard();
      return;
    case Qt::Key_Delete:
      ClearTags();
      return;
    default:
      break;
  }
  if (ctrl && event->key() == Qt::Key_C) {
    CopyToClipboard();
    return;
  }
  if (ctrl && event->key() == Qt::Key_V) {
    PasteFromClipboard();
    return;
  }
  if (ctrl && event->key() == Qt::Key_X) {
    CutToClipboard();
    return;
  }
  const QString text = event->text();
  if (text.isEmpty() || !text[0].isPrint()) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  if (readOnly_ || hideEdit_) return;
  ShowEditor();
  edit_->insert(text);
}

bool TTagEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_) return QAbstractScrollArea::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress:
      return HandleEditorKey(*static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride: {
      // Enter, Esc and Tab belong to the editor while it has the focus.
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return ||
          key->key() == Qt::Key_Enter) {
        event->accept();
        return true;
      }
      break;
    }
    case QEvent::KeyRelease:
      if (events_.keyUp) events_.keyUp(*static_cast<QKeyEvent*>(event));
      break;
    case QEvent::FocusIn: {
      const int bottom = layout_.editY + layout_.editorHeight;
      if (bottom - ScrollPosition() > viewport()->height())
        verticalScrollBar()->setValue(bottom - viewport()->height());
      if (events_.enter) events_.enter();
      break;
    }
    case QEvent::FocusOut: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      const QWidget* popup = QApplication::activePopupWidget();
      // The editor's own context menu: the typing goes on after it.
      if (reason == Qt::PopupFocusReason && popup != nullptr && popup->parentWidget() == edit_)
        break;
      // A menu or another window takes the keys for a while and gives them back to the editor,
      // so it stays open: hidden now, it would pass the focus to the next control, where the
      // next keys would land. What was typed still goes to the notes now, before a menu command
      // can change which notes those are.
      if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) {
        if (!edit_->text().trimmed().isEmpty()) CommitEditText(AfterCommit::kKeptOpen);
      } else if (!edit_->isHidden()) {
        if (!edit_->text().trimmed().isEmpty()) {
          CommitEditText(AfterCommit::kClosed);
        } else {
          edit_->clear();
          edit_->hide();
          viewport()->update();
        }
      }
      EndDrag();
      if (events_.exit) events_.exit();
      break;
    }
    default:
      break;
  }
  return false;
}

bool TTagEditor::HandleEditorKey(QKeyEvent& event) {
  if (readOnly_) return true;
  if (events_.keyDown && events_.keyDown(event)) return true;
  if (events_.keyPress && events_.keyPress(event)) return true;
  const int key = event.key();
  const QString text = event.text();
  const QChar c = text.isEmpty() ? QChar() : text[0];
  if (c == QLatin1Char(' ') && noLeadingSpaceInput_ && edit_->text().isEmpty()) return true;
  const bool accepts = (c == QLatin1Char(' ') && spaceAccepts_) ||
                       (c == QLatin1Char(',') && commaAccepts_) ||
                       (c == QLatin1Char(';') && semicolonAccepts_);
  if (key == Qt::Key_Backspace && edit_->text().isEmpty()) {
    if (!tags_.isEmpty()) RemoveTagAt(static_cast<int>(tags_.size()) - 1);
    return true;
  }
  if (accepts || key == Qt::Key_Return || key == Qt::Key_Enter) {
    AcceptEditorText();
    return true;
  }
  if (key == Qt::Key_Escape) {
    if (IsEditorVisible()) HideEditor();
    setFocus(Qt::OtherFocusReason);
    return true;
  }
  return false;
}

void TTagEditor::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void TTagEditor::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  if (dragging_) EndDrag();
  viewport()->update();
}

// --- dragging other objects in ---

void TTagEditor::dragEnterEvent(QDragEnterEvent* event) {
  if (events_.dragOver && events_.dragOver(event->mimeData(), event->source())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TTagEditor::dragMoveEvent(QDragMoveEvent* event) {
  if (events_.dragOver && events_.dragOver(event->mimeData(), event->source())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TTagEditor::dropEvent(QDropEvent* event) {
  if (events_.dragDrop) events_.dragDrop(event->mimeData(), event->source());
  event->acceptProposedAction();
}

TTagEditor* AddTagEditorToPanel(QWidget* panel, const QString& objectName,
                                const QString& accessibleName) {
  auto* editor = new TTagEditor(panel);
  editor->setObjectName(objectName);
  // The strip and the editor inside it are one box to a person.
  editor->setAccessibleName(accessibleName);
  editor->GetInplaceEditor()->setAccessibleName(accessibleName);
  if (panel == nullptr) return editor;
  QLayout* layout = panel->layout();
  if (layout == nullptr) {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    for (QObject* child : panel->children())
      if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && widget != editor)
        row->addWidget(widget);
    panel->setLayout(row);
    layout = row;
  }
  if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
    box->addWidget(editor, 1);
  } else {
    layout->addWidget(editor);
  }
  return editor;
}

}  // namespace Kestrin
