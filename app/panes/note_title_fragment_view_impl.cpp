/*
 * Lays out the header's controls from the right edge and turns mouse, key and focus events on them
 * into calls to the listener. The controls are borrowed, and the view reaches them through event
 * filters, signals and the button's two callbacks, all undone on destruction. Each setter that
 * changes a control's width or visibility ends in ArrangeHeader, which gives the title the room
 * that is left. The edit box's modified flag decides whether a title is stored: it is cleared
 * before the listener is called, so one edit is reported once.
 */
#include "panes/note_title_fragment_view_impl.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QStyleHints>

#include "base/string_utils.h"
#include "sessions/note_value_texts.h"
#include "widgets/control_utils.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {

namespace {

// The gap between the header's controls, in design pixels.
constexpr int kHeaderGap = 4;
// The pictures take a little more room than their width.
constexpr double kPictureRoom = 1.2;

int Width(const QWidget* widget) { return widget != nullptr ? widget->width() : 0; }
// Returns 1 or 0 so that ArrangeHeader can multiply widths by it. isHidden looks at the widget's
// own state, so a control counts even while the header around it is not on screen.
int Shown(const QWidget* widget) { return widget != nullptr && !widget->isHidden() ? 1 : 0; }

void CentreVertically(QWidget* widget, int left, int height) {
  if (widget == nullptr) return;
  widget->move(left, (height - widget->height()) / 2);
}

}  // namespace

BacklinksButton::BacklinksButton(QWidget* parent) : QPushButton(parent) {
  setObjectName(QStringLiteral("NoteBacklinksButton"));
  // Without tracking, moves would arrive only while a button is held, and OnBacklinksMoved could
  // not tell that the pointer left the spot between two presses.
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

// Acts on the press and keeps it from the base class, so a left press raises no clicked signal.
// Qt's default double-click handler calls this method, so the second press of a double click
// arrives here too.
void BacklinksButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QPushButton::mousePressEvent(event);
  event->accept();
  if (pressed) pressed();
}

void BacklinksButton::mouseMoveEvent(QMouseEvent* event) {
  if (moved) moved(event->position().toPoint());
  QPushButton::mouseMoveEvent(event);
}

void BacklinksButton::mouseReleaseEvent(QMouseEvent* event) {
  // The press already was the request: the release clicks nothing.
  if (event->button() == Qt::LeftButton) return event->accept();
  QPushButton::mouseReleaseEvent(event);
}

NoteTitleFragmentViewImpl::NoteTitleFragmentViewImpl(QLineEdit* titleEditor, QWidget* headerPanel,
                                                     BacklinksButton* backlinks,
                                                     QToolButton* moreOptions,
                                                     QToolButton* editorMode,
                                                     QLabel* localProtection,
                                                     QLabel* userProtection, double scale)
    : titleEditor_(titleEditor),
      headerPanel_(headerPanel),
      backlinks_(backlinks),
      moreOptions_(moreOptions),
      editorMode_(editorMode),
      localProtection_(localProtection),
      userProtection_(userProtection),
      scale_(scale) {
  clock_.start();
  titleEditor_->installEventFilter(this);
  headerPanel_->installEventFilter(this);
  // Without this the panel would not paint the Window colour that SetTitleColor puts in its
  // palette.
  headerPanel_->setAutoFillBackground(true);
  connect(titleEditor_, &QLineEdit::editingFinished, this, [this] { OnEditingFinished(); });
  backlinks_->pressed = [this] { RequestBacklinks(); };
  backlinks_->moved = [this](const QPoint& position) { OnBacklinksMoved(position); };
  // Keys reach the button as plain clicks.
  connect(backlinks_, &QPushButton::clicked, this, [this] {
    if (listener_ != nullptr) listener_->OnShowBacklinks();
  });
  localProtection_->hide();
  userProtection_->hide();
  backlinks_->hide();
  ArrangeHeader();
}

NoteTitleFragmentViewImpl::~NoteTitleFragmentViewImpl() {
  // Both callbacks capture this and the button can outlive the view, so they are emptied. The
  // signal connections end by themselves, as this is their context object.
  backlinks_->pressed = {};
  backlinks_->moved = {};
  titleEditor_->removeEventFilter(this);
  headerPanel_->removeEventFilter(this);
}

// Answers for the panel's own state, even while the window around it is hidden.
bool NoteTitleFragmentViewImpl::IsVisible() const { return !headerPanel_->isHidden(); }

void NoteTitleFragmentViewImpl::SetVisible(bool visible) {
  headerPanel_->setVisible(visible);
  if (visible) headerPanel_->move(headerPanel_->x(), 0);
}

QString NoteTitleFragmentViewImpl::GetTitle() const { return titleEditor_->text(); }

void NoteTitleFragmentViewImpl::SetTitle(const QString& title) {
  titleEditor_->setText(title);
  // A title set from outside is no edit: with the flag clear, leaving the box stores nothing. The
  // cursor goes to the start so that a long title shows its beginning.
  titleEditor_->setModified(false);
  titleEditor_->setCursorPosition(0);
}

void NoteTitleFragmentViewImpl::SetBacklinksVisible(bool visible) {
  backlinks_->setVisible(visible);
  ArrangeHeader();
}

void NoteTitleFragmentViewImpl::SetBacklinksCaption(const QString& caption) {
  backlinks_->setText(caption);
  // The new text changes the button's width, so it is resized before the header is arranged around
  // it.
  ScaleButtonToCaption(backlinks_, scale_);
  ArrangeHeader();
}

void NoteTitleFragmentViewImpl::SetProtectionKind(NoteProtectionKind kind) {
  localProtection_->setVisible(kind == NoteProtectionKind::kLocal);
  userProtection_->setVisible(kind == NoteProtectionKind::kUser);
  ArrangeHeader();
}

void NoteTitleFragmentViewImpl::SetProtectionHint(const QString& hint) {
  localProtection_->setToolTip(hint);
  userProtection_->setToolTip(hint);
}

void NoteTitleFragmentViewImpl::SetTitleEditable(bool editable) {
  titleEditor_->setReadOnly(!editable);
}

void NoteTitleFragmentViewImpl::SetTitleColor(Color color) {
  if (color == titleColor_) return;
  titleColor_ = color;
  const QColor background = color.ToQColor();
  const QColor text = GetContrastingSkinTextColor(color).ToQColor();
  // The panel paints with the Window role and the edit box with Base, so both roles are set on
  // both widgets.
  for (QWidget* widget : {headerPanel_, static_cast<QWidget*>(titleEditor_)}) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
  }
}

// Example at scale 1 with a panel 600 wide, title at x 8, backlinks 100, local picture 16 and both
// tool buttons 24, all shown: the right part is 56 and the picture takes 19.2. The title gets 600
// - 8 - 104 - 56 - 19.2, cut to 412, and ends at 420. Backlinks start at 424, the picture at 528,
// the editor mode button at 548 and the options button at 576. A hidden control gives its room to
// the title.
void NoteTitleFragmentViewImpl::ArrangeHeader() {
  const int panel = headerPanel_->contentsRect().width();
  const int height = headerPanel_->height();
  const int gap = static_cast<int>(kHeaderGap * scale_);
  const int right = (gap + Width(moreOptions_)) * Shown(moreOptions_) +
                    (gap + Width(editorMode_)) * Shown(editorMode_);
  const double pictures = kPictureRoom * (Width(localProtection_) * Shown(localProtection_) +
                                          Width(userProtection_) * Shown(userProtection_));
  const int titleWidth = static_cast<int>(
      panel - titleEditor_->x() - (gap + Width(backlinks_)) * Shown(backlinks_) - right - pictures);
  // In a narrow panel the sum turns negative; the title then shrinks to nothing.
  titleEditor_->resize(std::max(0, titleWidth), titleEditor_->height());
  CentreVertically(titleEditor_, titleEditor_->x(), height);
  CentreVertically(backlinks_, static_cast<int>(panel - Width(backlinks_) - right - pictures),
                   height);
  // Both pictures share one left edge, since SetProtectionKind shows at most one of them.
  const int pictureLeft = panel - Width(localProtection_) - right;
  CentreVertically(localProtection_, pictureLeft, height);
  CentreVertically(userProtection_, pictureLeft, height);
  if (editorMode_ != nullptr)
    CentreVertically(editorMode_,
                     panel - Width(editorMode_) - (gap + Width(moreOptions_)) * Shown(moreOptions_),
                     height);
  // The right-most place is the options button's; left where it was made, it covered the title.
  CentreVertically(moreOptions_, panel - Width(moreOptions_), height);
}

// Tells a single press from a double one by time; 0 in either field means no earlier press. With
// an interval of 400 ms, a press at 1000 asks for the backlinks and one at 1300 for the pane,
// while one at 1500 would ask for the backlinks again.
void NoteTitleFragmentViewImpl::RequestBacklinks() {
  const qint64 now = Now();
  const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  // A press that followed the last activation, still within the double-click time: the user
  // pressed twice, which asks for the pane.
  if (pressTime_ != 0 && activationTime_ != 0 && now < pressTime_ + doubleClick) {
    // Clearing both times makes a third quick press count as a first one.
    pressTime_ = 0;
    activationTime_ = 0;
    if (listener_ != nullptr) listener_->OnShowBacklinksPane();
    return;
  }
  activationTime_ = now;
  pressTime_ = Now();
  if (listener_ != nullptr) listener_->OnShowBacklinks();
}

void NoteTitleFragmentViewImpl::OnBacklinksMoved(const QPoint& position) {
  // Only a real change of position breaks a double press; a move event that repeats the last
  // position leaves the times alone.
  if (position != lastMousePosition_) {
    pressTime_ = 0;
    activationTime_ = 0;
  }
  lastMousePosition_ = position;
}

void NoteTitleFragmentViewImpl::OnEditingFinished() {
  if (!titleEditor_->isModified() || listener_ == nullptr) return;
  // Cleared before the listener runs, because its work may move the focus and bring this method
  // back; the second call then returns at once.
  titleEditor_->setModified(false);
  if (IsBlank(titleEditor_->text())) {
    listener_->OnTitleCancelled();
  } else {
    listener_->OnTitleChanged(titleEditor_->text());
  }
}

// Returns true only for the keys it handles itself; other events are watched and still reach their
// widget.
bool NoteTitleFragmentViewImpl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == headerPanel_ &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
    // The panel already has its new size when its resize event arrives, and arranging touches only
    // the controls on it, so this does not call itself.
    ArrangeHeader();
    return false;
  }
  if (watched == titleEditor_ && event->type() == QEvent::MouseButtonPress &&
      !titleEditor_->hasFocus())
    titleClickSelectsAll_ = true;
  // The first click into a new note's title selects the placeholder for overtyping.
  if (watched == titleEditor_ && event->type() == QEvent::MouseButtonRelease &&
      titleClickSelectsAll_ && IsDefaultNoteTitle(titleEditor_->text())) {
    titleClickSelectsAll_ = false;
    // Done on the release because the edit box places its cursor on the press, after this filter,
    // and would drop a selection made then.
    titleEditor_->selectAll();
    return false;
  }
  if (watched != titleEditor_ || event->type() != QEvent::KeyPress || listener_ == nullptr)
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Escape:
      // Clears the flag so that leaving the box later does not store the abandoned text.
      titleEditor_->setModified(false);
      listener_->OnTitleCancelled();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The editor takes the focus, and leaving the box stores the title; where the focus did
      // not move (a window not active), the title is stored all the same.
      listener_->OnTitleAccepted();
      // Does nothing when the focus change has already stored the title, as the modified flag is
      // clear by then.
      OnEditingFinished();
      return true;
    default:
      return false;
  }
}

}  // namespace Kestrin
