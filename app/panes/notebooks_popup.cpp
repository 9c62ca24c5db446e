/*
 * Shows the open notebooks in a floating list and switches the window to the one chosen. The
 * presenter refills the list from the open sessions, selects the active notebook and shows the
 * form; a click or key then travels from the view through its listener back to the presenter,
 * which hides the form and activates a view. The form holds the widgets, while the view hangs
 * callbacks and event filters on them and must take these off again before it goes. The row under
 * the mouse is shared state: the event filter sets it and the cell painter reads it.
 */
#include "panes/notebooks_popup.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "api/core_values.h"
#include "base/scoped_update.h"
#include "panes/notebooks_pane_presenter.h"
#include "panes/notebooks_pane_view_impl.h"
#include "sessions/node_data.h"
#include "sessions/notebook_session.h"
#include "sessions/view.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"

namespace Kestrin {

namespace {
// Rounds to the nearest pixel, halves away from zero: 313 at scale 1.5 is 469.5 and becomes 470.
int ScaledBy(int pixels, double scale) { return static_cast<int>(std::lround(pixels * scale)); }
}  // namespace

View* FindNotebookView(Window& window, CoreSession* session) {
  // Checked before anything is read from the session, so callers may pass null or a session that
  // is no longer valid.
  if (session == nullptr || session->IsInvalid()) return nullptr;
  const NotebookSession* notebook = session->GetNotebookSession();
  View* view = nullptr;
  if (notebook != nullptr && !notebook->GetActiveSectionId().IsNull())
    view = window.FindSectionView(session, notebook->GetActiveSectionId());
  // The null id is looked up in two cases: no active section is recorded, or it is but has no view
  // in this window.
  return view != nullptr ? view : window.FindSectionView(session, *GetNullUuid());
}

TNotebooksPopup::TNotebooksPopup(QWidget* parent, double scale)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("NotebooksPopup"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Only the width lasts; Show works out the height anew from the number of rows.
  resize(ScaledBy(kNotebooksPopupWidth, scale), ScaledBy(kNotebooksPopupHeight, scale));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Made as a child widget, so Qt deletes it with the form and the plain pointer needs no delete.
  header_ = new QWidget(this);
  header_->setObjectName(QStringLiteral("NotebooksPaneHeader"));
  header_->setFixedHeight(ScaledBy(kNotebooksPopupHeaderHeight, scale));
  auto* headerLayout = new QHBoxLayout(header_);
  headerLayout->setContentsMargins(0, 0, ScaledBy(kNotebooksPopupRowPadding, scale), 0);
  auto* caption = new QLabel(QStringLiteral("  Select Notebook:"), header_);
  // The stretch of 1 gives the caption all spare width and so keeps the pin button at the right
  // edge.
  headerLayout->addWidget(caption, 1);
  pinButton_ = new QToolButton(header_);
  pinButton_->setObjectName(QStringLiteral("PinButton"));
  pinButton_->setAutoRaise(true);
  pinButton_->setFixedSize(ScaledBy(kNotebooksPopupPinSize, scale),
                           ScaledBy(kNotebooksPopupPinSize, scale));
  pinButton_->setToolTip(QStringLiteral("Pin Notebooks Pane To Window"));
  pinButton_->setText(QStringLiteral("\u2197"));
  headerLayout->addWidget(pinButton_);
  layout->addWidget(header_);
  tree_ = new TreeList(this);
  tree_->CreateColumn()->SetCaption(QStringLiteral("NotebookListTitleColumn"));
  treeView_ = tree_->CreateView(this);
  treeView_->setObjectName(QStringLiteral("NotebookList"));
  caption->setBuddy(treeView_);
  treeView_->setHeaderHidden(true);
  treeView_->setRootIsDecorated(false);
  treeView_->setFrameShape(QFrame::NoFrame);
  treeView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  treeView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  treeView_->setTextElideMode(Qt::ElideRight);
  layout->addWidget(treeView_, 1);
  // Focus given to the form goes on to the list, which is where the view listens for keys.
  setFocusProxy(treeView_);
}

NotebooksPopupViewImpl::NotebooksPopupViewImpl(TNotebooksPopup* form, double scale)
    : form_(form), tree_(form->GetTree()), treeView_(form->GetTreeView()), scale_(scale) {
  if (SharedResources != nullptr)
    tree_->SetImages(SharedResources->LargeNotebookImageList.GetImages());
  // Without the shared pictures the size falls back to 32, the same value GetRowHeight uses, so
  // rows and pictures stay in step.
  const int imageSize =
      SharedResources != nullptr ? SharedResources->LargeNotebookImageList.GetSize().height() : 32;
  tree_->SetImageSize(Scaled(imageSize));
  // The colour code serves directly as the picture number; a row without notebook data gets -1.
  tree_->SetImageCallback([](const TreeListNode* node) {
    const NotebookInfoData* data = GetNotebookInfoData(node);
    return data != nullptr ? data->colourCode : -1;
  });
  tree_->SetHeightCallback([this](const TreeListNode*) { return GetRowHeight(); });
  tree_->SetCellStyleCallback(
      [this](const TreeListNode* node, const TreeListColumn*, TreeList::CellStyle& style) {
        style.font.setPixelSize(Scaled(kNotebooksPopupFontPixels));
        style.textColor = GetSkinContentTextColor().ToQColor();
        // The row under the mouse wins over the selected one, so a row that is both takes the
        // selection colour.
        if (node == hotNode_)
          style.backgroundColor = GetSkinSelectionColor().ToQColor();
        else if (node->IsSelected())
          style.backgroundColor = GetSkinNotebookPaneColor().ToQColor();
        // The selected row is marked by its background colour alone, so the flag is cleared.
        style.selected = false;
      });
  form_->GetPinButton()->connect(form_->GetPinButton(), &QToolButton::clicked, this, [this] {
    if (listener_ != nullptr) listener_->OnPinPane();
  });
  QObject::connect(treeView_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    const NotebookInfoData* data = GetNotebookInfoData(tree_->NodeFromIndex(index));
    if (data != nullptr && listener_ != nullptr) listener_->OnNotebookChosen(data->sessionId);
  });
  // Without tracking, Qt sends mouse moves only while a button is held, and the highlight would
  // not follow the pointer.
  treeView_->setMouseTracking(true);
  treeView_->viewport()->setMouseTracking(true);
  // Two filters are needed: keys arrive at the list widget, mouse moves at its viewport.
  treeView_->installEventFilter(this);
  treeView_->viewport()->installEventFilter(this);
}

NotebooksPopupViewImpl::~NotebooksPopupViewImpl() {
  listener_ = nullptr;
  // If the form was destroyed first, form_ has become null, but tree_ and treeView_ are plain
  // pointers that must then not be touched.
  if (form_ != nullptr) {
    treeView_->removeEventFilter(this);
    treeView_->viewport()->removeEventFilter(this);
    // The style and height callbacks capture this view, so they may not stay on a tree that
    // outlives it.
    tree_->SetCellStyleCallback(nullptr);
    tree_->SetHeightCallback(nullptr);
    tree_->SetImageCallback(nullptr);
  }
}

int NotebooksPopupViewImpl::Scaled(int pixels) const { return ScaledBy(pixels, scale_); }

// Used both for the tree's rows and for the form's height in Show, so the two agree. At scale 1
// with 32-pixel pictures a row is 36 high.
int NotebooksPopupViewImpl::GetRowHeight() const {
  const int imageSize =
      SharedResources != nullptr ? SharedResources->LargeNotebookImageList.GetSize().height() : 32;
  return Scaled(imageSize) + kNotebooksPopupRowPadding;
}

void NotebooksPopupViewImpl::Clear() {
  // Forgotten before the rows go, since the painter and the mouse filter compare rows with this
  // pointer.
  hotNode_ = nullptr;
  tree_->Clear();
}

void NotebooksPopupViewImpl::AddNotebook(SessionId id, const QString& title, const QString& hint,
                                         int colorCode) {
  TreeListNode* node = tree_->GetRoot()->AddChild();
  node->SetText(title);
  SetNodeData(node, std::make_unique<NotebookInfoData>(id, *GetNullUuid(), hint, colorCode));
}

bool NotebooksPopupViewImpl::IsVisible() const { return form_ != nullptr && form_->isVisible(); }

void NotebooksPopupViewImpl::Show(int x, int y) {
  if (form_ == nullptr) return;
  // Sized for its rows first, so the whole of it is kept on the screen.
  const int rows = std::min(tree_->GetTopCount(), kNotebooksPopupMaxRows);
  const int height =
      form_->GetHeader()->height() + rows * GetRowHeight() + Scaled(kNotebooksPopupBorder);
  form_->resize(form_->width(), height);
  QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
  // A point outside all screens has no screen of its own, so the primary one is used.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect area = screen->availableGeometry();
    // QRect's right() is the last pixel inside, hence the + 1. On an area from 0 to 1919, a popup
    // 313 wide asked for at 1700 would end at 2013 and is moved to 1607.
    if (x + form_->width() > area.right() + 1) x = area.right() + 1 - form_->width();
    if (y + form_->height() > area.bottom() + 1) y = area.bottom() + 1 - form_->height();
    // Applied last, so a popup larger than the area keeps its top left corner in sight.
    x = std::max(x, area.left());
    y = std::max(y, area.top());
  }
  form_->move(x, y);
  form_->show();
  form_->raise();
}

void NotebooksPopupViewImpl::Hide() {
  if (form_ != nullptr) form_->hide();
}

TreeListNode* NotebooksPopupViewImpl::FindNotebook(SessionId id) const {
  return FindNotebookNode(*tree_, id);
}

void NotebooksPopupViewImpl::ScrollToNotebook(SessionId id) {
  if (TreeListNode* node = FindNotebook(id)) treeView_->ScrollToTop(node);
}

SessionId NotebooksPopupViewImpl::GetSelectedNotebookId() {
  // An empty selection has no first item to ask for; 0 stands for no notebook.
  if (tree_->GetSelectionCount() == 0) return 0;
  const NotebookInfoData* data = GetNotebookInfoData(tree_->GetSelection(0));
  return data != nullptr ? data->sessionId : 0;
}

void NotebooksPopupViewImpl::SelectNotebook(SessionId id) {
  TreeListNode* node = FindNotebook(id);
  // An unknown id leaves the present selection alone, as clearing comes after this check.
  if (node == nullptr) return;
  tree_->ClearSelection();
  node->SetSelected(true);
  // Focus has to follow the selection because Enter and Space choose the focused row.
  node->SetFocused(true);
}

void NotebooksPopupViewImpl::MoveNotebook(SessionId id, unsigned index) {
  if (TreeListNode* node = FindNotebook(id)) MoveNodeAmongSiblings(node, index);
}

// The point is in viewport coordinates, as indexAt expects.
bool NotebooksPopupViewImpl::IsNodeAt(const QPoint& point) {
  return treeView_->indexAt(point).isValid();
}

bool NotebooksPopupViewImpl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == treeView_ && event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      Hide();
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
        key->key() == Qt::Key_Space) {
      const NotebookInfoData* data = GetNotebookInfoData(tree_->GetFocusedNode());
      if (data != nullptr && listener_ != nullptr) listener_->OnNotebookChosen(data->sessionId);
      // The key is consumed even when no notebook has the focus, so the list does not act on it
      // itself.
      return true;
    }
  }
  if (watched == treeView_->viewport() && event->type() == QEvent::MouseMove) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = treeView_->indexAt(mouse->position().toPoint());
    TreeListNode* node = index.isValid() ? tree_->NodeFromIndex(index) : nullptr;
    // Acts only when the pointer crosses to another row or to the empty area, where the row is
    // null and the highlight goes.
    if (node != hotNode_) {
      hotNode_ = node;
      const NotebookInfoData* data = GetNotebookInfoData(node);
      if (data != nullptr && treeView_->toolTip() != data->hint) {
        // Takes down a tip still showing the former row's hint before the new text is set.
        QToolTip::hideText();
        treeView_->setToolTip(data->hint);
      }
      treeView_->viewport()->update();
    }
  }
  // Mouse moves and other keys go on to the control.
  return false;
}

// The pointers are borrowed: the view and the window session must outlive the presenter, whose
// destructor still calls both to sign off.
NotebooksPopupPresenterImpl::NotebooksPopupPresenterImpl(NotebooksPopupView* view,
                                                         OpenCoreSessions* openSessions,
                                                         Window* window,
                                                         WindowSession* windowSession)
    : view_(view), openSessions_(openSessions), window_(window), windowSession_(windowSession) {
  windowSession_->AddListener(this);
  view_->SetEventListener(this);
}

NotebooksPopupPresenterImpl::~NotebooksPopupPresenterImpl() {
  view_->SetEventListener(nullptr);
  windowSession_->RemoveListener(this);
}

void NotebooksPopupPresenterImpl::ShowNotebooksPopup(int x, int y) {
  View* active = window_->GetActiveView();
  // Kept for OnNotebookChosen, which compares the choice with it; 0 when no view is active.
  activeAtOpening_ = active != nullptr ? active->GetCoreSessionId() : 0;
  {
    // The braces end the update before Show, so the form is sized and shown with the list already
    // filled.
    ScopedUpdate<NotebooksPopupView> update(view_);
    view_->Clear();
    for (unsigned i = 0; i < openSessions_->GetCount(); ++i) {
      CoreSession* session = openSessions_->FindAt(i);
      if (session == nullptr) continue;
      view_->AddNotebook(session->GetId(), session->GetName(), GetNotebookHint(*session),
                         GetNotebookColorCode(*session));
    }
    view_->SelectNotebook(activeAtOpening_);
  }
  view_->Show(x, y);
  // Scrolled once the rows are laid out at their shown size.
  view_->ScrollToNotebook(activeAtOpening_);
}

void NotebooksPopupPresenterImpl::OnPinPane() {
  // The popup is not hidden here; OnWindowSessionChanged does that when it finds the pane visible.
  windowSession_->SetPaneVisible(WindowPane::NotebookList, true);
}

void NotebooksPopupPresenterImpl::OnNotebookChosen(SessionId id) {
  view_->Hide();
  // Choosing the notebook that was already active changes nothing, and one closed while the popup
  // was open is no longer in the list of sessions, so it is not fetched.
  if (id == activeAtOpening_ || !openSessions_->Contains(id)) return;
  if (View* view = FindNotebookView(*window_, openSessions_->GetById(id)))
    window_->ActivateView(view);
}

void NotebooksPopupPresenterImpl::OnWindowSessionChanged(WindowSession& session) {
  if (session.IsPaneVisible(WindowPane::NotebookList)) view_->Hide();
}

}  // namespace Kestrin
