/*
 * Keeps the docked backlinks pane and the popup in step with the window session, and builds, sizes
 * and places the popup. The presenters do not show or hide the docked pane on their own: they run
 * a command or change the session, and the change that comes back moves the views. Both register
 * in their constructors and leave in their destructors, so the view and session passed in must
 * outlive them. While the popup is visible it filters the events of the whole application to catch
 * Esc, and its hide event ends that.
 */
#include "info/panes/note_backlinks_pane.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "base/command_args.h"
#include "base/command_ids.h"
#include "info/panes/backlinks_frame.h"

namespace Kestrin {

NoteBacklinksPanePresenter::NoteBacklinksPanePresenter(NoteBacklinksPaneView& view, Window& window,
                                                       WindowSession& session,
                                                       ApplicationEventDispatcherImpl* application)
    : view_(view), window_(window), session_(session), application_(application) {
  view_.SetListener(this);
  session_.AddListener(this);
  if (application_ != nullptr) application_->AddListener(this);
  // Theme events tell only of changes, so the present colours are set once here; the next line
  // does the same for visibility and width.
  view_.UpdateColors();
  SyncWithWindowSession(session_);
}

NoteBacklinksPanePresenter::~NoteBacklinksPanePresenter() {
  if (application_ != nullptr) application_->RemoveListener(this);
  session_.RemoveListener(this);
  view_.SetListener(nullptr);
}

// Leaves the view alone: if the command does not change the session, the pane stays open.
void NoteBacklinksPanePresenter::OnCloseRequested() {
  CommandArgs args;
  window_.Execute(CommandIds::Window::ToggleBacklinksPane, &args);
}

// Sets only what differs, so a session change about another pane touches nothing here. A width of
// 0 means none is stored, and the pane keeps the one it has.
void NoteBacklinksPanePresenter::SyncWithWindowSession(WindowSession& session) {
  const bool visible = session.IsPaneVisible(WindowPane::Backlinks);
  if (view_.IsVisible() != visible) view_.SetVisible(visible);
  const int width = session.GetPaneSize(WindowPane::Backlinks).Value();
  if (width != 0 && view_.GetSize() != width) view_.SetSize(width);
}

// In a work area of 1920 by 1040 at the origin, a popup of 250 by 331 asked for at (1800, 900)
// would reach 2050 and 1231, so it goes to (1670, 709).
QPoint PlaceBacklinksPopup(const QPoint& requested, const QSize& size, const QRect& workArea) {
  QPoint place = requested;
  // Added up by hand because QRect::right() and bottom() give the last pixel inside, one less than
  // the edge needed here.
  const int right = workArea.x() + workArea.width();
  const int bottom = workArea.y() + workArea.height();
  if (place.x() + size.width() > right) place.setX(right - size.width());
  if (place.y() + size.height() > bottom) place.setY(bottom - size.height());
  return place;
}

TNoteBacklinksPopup::TNoteBacklinksPopup(QWidget* owner)
    // A tool-tip kind of window: no platform activates it when it shows, so the editor keeps
    // the focus; it stays until it is hidden.
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("NoteBacklinksPopup"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  resize(kBacklinksPopupWidth, kBacklinksPopupHeight);
  auto* listPanel = new QWidget(this);
  listPanel->setObjectName(QStringLiteral("BacklinksListPanel"));
  auto* header = new QWidget(listPanel);
  header->setObjectName(QStringLiteral("BacklinksPaneHeader"));
  auto* caption = new QLabel(tr("  Links to this note:"), header);
  pinButton_ = new QToolButton(header);
  pinButton_->setObjectName(QStringLiteral("PinButton"));
  pinButton_->setToolTip(tr("Pin Backlinks Pane To Window"));
  pinButton_->setAutoRaise(true);
  pinButton_->setFocusPolicy(Qt::NoFocus);
  pinButton_->setText(QStringLiteral("\U0001F4CC"));
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(0, 2, 2, 2);
  headerLayout->addWidget(caption, 1);
  headerLayout->addWidget(pinButton_);
  // The label is the background of the frame laid out over it, so its text can be seen only where
  // the frame does not cover it.
  auto* framePanel = new QLabel(tr("No backlinks"), listPanel);
  framePanel->setObjectName(QStringLiteral("BacklinksFramePanel"));
  framePanel->setAlignment(Qt::AlignCenter);
  frame_ = new TBacklinksFrame(framePanel);
  auto* frameLayout = new QVBoxLayout(framePanel);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  frameLayout->addWidget(frame_);
  auto* listLayout = new QVBoxLayout(listPanel);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(0);
  listLayout->addWidget(header);
  listLayout->addWidget(framePanel, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(listPanel);
  // Nothing in the popup takes the focus: the editor keeps it while the list shows.
  for (QWidget* child : findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
  // Reads the listener at the time of the click, so it can be set or taken away after
  // construction; without one the click does nothing.
  connect(pinButton_, &QToolButton::clicked, this, [this] {
    if (listener_ != nullptr) listener_->OnPinClicked();
  });
}

void TNoteBacklinksPopup::ShowAt(int x, int y) {
  // Must come first: activating fills the list, and the width below is measured from its rows.
  frame_->SetActive(true);
  const QPoint requested(x, y);
  // Null when the point lies on no screen; the primary screen then sets the limits.
  QScreen* screen = QGuiApplication::screenAt(requested);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // As wide as its titles need, from its own width up to two fifths of the screen.
  const int widest =
      screen != nullptr ? screen->availableGeometry().width() * 2 / 5 : kBacklinksPopupWidth;
  const int wanted = frame_->WholeRowsWidth() + 2 * layout()->contentsMargins().left();
  // On a screen 1920 wide the limit is 768: rows needing 400 get 400, 900 get 768, and 100 get
  // 250. The inner max keeps the limit from falling below 250 on a narrow screen, since clamp
  // needs its bounds in order. The height stays.
  resize(std::clamp(wanted, kBacklinksPopupWidth, std::max(kBacklinksPopupWidth, widest)),
         height());
  // Uses size() after the resize, so the new width decides how far left it moves.
  const QPoint place = screen != nullptr
                           ? PlaceBacklinksPopup(requested, size(), screen->availableGeometry())
                           : requested;
  move(place);
  show();
  raise();
  // It never has the focus, so Esc is caught wherever the focus is while it shows.
  qApp->installEventFilter(this);
}

void TNoteBacklinksPopup::Hide() {
  // Sends the hide event, which takes the filter off the application.
  hide();
  frame_->SetActive(false);
}

// Esc comes first as a ShortcutOverride, which is accepted, and then as a KeyPress, which hides
// the popup. Both end here, so the editor sees neither. Esc with a modifier and other keys pass
// through.
bool TNoteBacklinksPopup::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && isVisible()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      // Taken from any shortcut on Esc, so that the key itself comes and closes the popup.
      if (type == QEvent::ShortcutOverride) {
        event->accept();
      } else {
        Hide();
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TNoteBacklinksPopup::hideEvent(QHideEvent* event) {
  // Done here and not in Hide, so the filter also goes when something else hides the popup, such
  // as its owner closing.
  qApp->removeEventFilter(this);
  QWidget::hideEvent(event);
}

NoteBacklinksPopupPresenter::NoteBacklinksPopupPresenter(NoteBacklinksPopupView& view,
                                                         WindowSession& session)
    : view_(view), session_(session) {
  view_.SetListener(this);
  session_.AddListener(this);
}

NoteBacklinksPopupPresenter::~NoteBacklinksPopupPresenter() {
  session_.RemoveListener(this);
  view_.SetListener(nullptr);
}

void NoteBacklinksPopupPresenter::OnPinClicked() {
  session_.SetPaneVisible(WindowPane::Backlinks, true);
}

// Closes the popup whoever made the docked pane visible, not just the pin. The visibility test
// spares a hidden popup a second Hide.
void NoteBacklinksPopupPresenter::OnWindowSessionChanged(WindowSession& session) {
  if (session.IsPaneVisible(WindowPane::Backlinks) && view_.IsVisible()) view_.Hide();
}

}  // namespace Kestrin
