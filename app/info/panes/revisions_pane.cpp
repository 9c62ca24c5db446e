/*
 * Lists a notebook's revisions in a dock and moves the notebook back or forward to the one the
 * user picks. Refresh reads the revision service and fills the rows, each with a kind that decides
 * its mark, its colours and whether it can be picked. Mouse and key events pass through
 * eventFilter to ClickRow or ActivateRow and on to the presenter, which moves the notebook in a
 * transaction and then posts a data change. The rows are rebuilt when the session reports its
 * refresh. The presenter's accessor and sessionId_ follow the active view's session.
 */
#include "info/panes/revisions_pane.h"

#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <cmath>

#include "api/object_deleter.h"
#include "api/revision_service.h"
#include "api/user.h"
#include "base/exceptions.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/scoped_update.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "logging/logger.h"
#include "platform/res_string.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "startup/app.h"
#include "views/view_command.h"

namespace Kestrin {
namespace {

// The glyph of the button column: undo, redo or refresh; none for the others.
QString ButtonGlyph(RevisionRowKind kind) {
  switch (kind) {
    case RevisionRowKind::kApplied:
      return QString::fromUtf16(u"\u21B6");
    case RevisionRowKind::kUndone:
      return QString::fromUtf16(u"\u21B7");
    case RevisionRowKind::kRefresh:
      return QString::fromUtf16(u"\u27F3");
    case RevisionRowKind::kInitialState:
    case RevisionRowKind::kDisabled:
      break;
  }
  // The empty text also tells eventFilter that there is no mark to point at.
  return QString();
}

// Undone and disabled rows share the grey colours; the style callback sets just the undone ones in
// italics.
bool IsGreyKind(RevisionRowKind kind) {
  return kind == RevisionRowKind::kUndone || kind == RevisionRowKind::kDisabled;
}

// Refresh, initial state and disabled rows are no targets for a revert.
bool CanRevertTo(RevisionRowKind kind) {
  return kind == RevisionRowKind::kApplied || kind == RevisionRowKind::kUndone;
}

// The width of the mark's column, in design pixels.
constexpr int kButtonColumnWidth = 22;
// The preview line goes under the action, in this share of the font's size.
constexpr double kPreviewFontScale = 0.9;

}  // namespace

// Compares calendar days, not spans of 24 hours: a revision of 23:59 seen at 00:01 reads as
// yesterday. No value gives the empty text, which the refresh and initial state rows rely on.
QString FormatRevisionDate(const std::optional<QDateTime>& value, const QDateTime& now,
                           const QLocale& locale) {
  if (!value) return QString();
  const QDate day = value->date();
  const QString time = locale.toString(value->time(), QLocale::ShortFormat);
  if (day == now.date()) return FormatText(LoadResString(Reconst::RevisionsTodayDateTime), {time});
  // Tested before the year, so 31 December seen on 1 January is still yesterday, while 30 December
  // falls through to the form with the year.
  if (day == now.date().addDays(-1))
    return FormatText(LoadResString(Reconst::RevisionsYesterdayDateTime), {time});
  if (day.year() == now.date().year())
    return locale.toString(day, QStringLiteral("d MMM")) + u' ' + time;
  return locale.toString(day, QStringLiteral("d MMM yyyy")) + u' ' + time;
}

// Builds the tree, its drawing callbacks and the list. The callbacks use list_, so they are
// installed after CreateView, and they read the row at the time of the call instead of storing
// texts.
RevisionsPaneViewImpl::RevisionsPaneViewImpl(QDockWidget* dock, double scale,
                                             std::function<void()> relayout,
                                             std::function<void()> clearRevisions,
                                             std::function<QDateTime()> now)
    : QObject(dock),
      dock_(dock),
      scale_(scale),
      relayout_(std::move(relayout)),
      now_(std::move(now)) {
  // The clock can be passed in, so that today and yesterday can be judged against a chosen time.
  if (!now_) now_ = [] { return QDateTime::currentDateTime(); };
  auto* content = new QWidget(dock);
  content->setObjectName(QStringLiteral("RevisionsContent"));
  // The callbacks tell the cells apart by column index, so the order of these CreateColumn calls
  // has to agree with the column constants.
  tree_.CreateColumn();
  // The preview line of date and user is drawn under the action, across the row, as a second
  // line of the action's cell; its own column stays for the readers of the row.
  tree_.CreateColumn()->SetVisible(false);
  TreeListColumn* buttons = tree_.CreateColumn();
  buttons->SetMinWidth(0);
  // Design pixels are scaled and rounded: 22 at a scale of 1.5 gives 33.
  buttons->SetWidth(static_cast<int>(std::lround(kButtonColumnWidth * scale_)));
  list_ = tree_.CreateView(content);
  list_->setObjectName(QStringLiteral("RevisionsList"));
  list_->setAccessibleName(tr("Notebook Revisions"));
  list_->setHeaderHidden(true);
  list_->setRootIsDecorated(false);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A row is chosen by the keyboard too, and Enter takes the notebook to it.
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setMouseTracking(true);
  list_->setToolTip(tr("Revert to revision"));
  // The action takes the room the pane has; the mark stays at the right edge, in sight.
  list_->header()->setSectionResizeMode(kActionColumn, QHeaderView::Stretch);
  list_->header()->setSectionResizeMode(kButtonColumn, QHeaderView::Fixed);
  list_->viewport()->installEventFilter(this);
  list_->installEventFilter(this);
  // Room for one line in the list's font, one in the smaller preview font, and 4 pixels more.
  tree_.SetHeightCallback([this](const TreeListNode*) {
    return QFontMetrics(list_->font()).height() + QFontMetrics(PreviewFont()).height() + 4;
  });
  tree_.SetCellHtmlCallback([this](const TreeListNode* node, const TreeListColumn* column,
                                   const TreeList::CellStyle& style) {
    const RevisionRow* row = RowOf(node);
    if (row == nullptr) return QString();
    // A selected row takes the highlight's text colour even if its style is grey, so it stays
    // readable on the highlight.
    const QColor text =
        style.textColor.isValid() && !style.selected
            ? style.textColor
            : list_->palette().color(style.selected ? QPalette::HighlightedText : QPalette::Text);
    const QString colour = text.name();
    if (column->GetItemIndex() == kButtonColumn) {
      // The mark sits on the action's line; the preview line under it is not the mark.
      return QStringLiteral("<div style=\"color:%1\">%2</div><div>&nbsp;</div>")
          .arg(colour, ButtonGlyph(row->kind).isEmpty() ? QStringLiteral("&nbsp;")
                                                        : ButtonGlyph(row->kind));
    }
    // The presenter's meta begins with a comma, so date and user join into one line. A row with
    // neither shows a blank line instead.
    const QString preview = FormatRevisionDate(row->date, now_()) + row->meta;
    return QStringLiteral(
               "<div style=\"color:%1\">%2</div>"
               "<div style=\"color:%1; font-size:%3pt\">%4</div>")
        .arg(colour, row->action.toHtmlEscaped(), QString::number(PreviewFont().pointSizeF()),
             preview.isEmpty() ? QStringLiteral("&nbsp;") : preview.toHtmlEscaped());
  });
  // The same content as plain text, including the hidden preview column.
  tree_.SetCellTextCallback([this](const TreeListNode* node, const TreeListColumn* column) {
    const RevisionRow* row = RowOf(node);
    if (row == nullptr) return QString();
    switch (column->GetItemIndex()) {
      case kActionColumn:
        return row->action;
      case kPreviewColumn:
        return FormatRevisionDate(row->date, now_()) + row->meta;
      default:
        return ButtonGlyph(row->kind);
    }
  });
  tree_.SetCellStyleCallback(
      [](const TreeListNode* node, const TreeListColumn*, TreeList::CellStyle& style) {
        const RevisionRow* row = RowOf(node);
        if (row == nullptr || !IsGreyKind(row->kind)) return;
        style.textColor = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        style.backgroundColor = QApplication::palette().color(QPalette::AlternateBase);
        style.font.setItalic(row->kind == RevisionRowKind::kUndone);
      });
  clearButton_ = new QPushButton(tr("&Clear Revisions.."), content);
  clearButton_->setObjectName(QStringLiteral("ClearRevisionsButton"));
  clearButton_->setFlat(true);
  // The callback is copied into the connection and may be empty, in which case the button does
  // nothing.
  QObject::connect(clearButton_, &QPushButton::clicked, this, [clearRevisions] {
    if (clearRevisions) clearRevisions();
  });
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_, 1);
  layout->addWidget(clearButton_);
  dock->setWidget(content);
  // Qt also emits this when the dock's tab comes to the front. The listener is null until a
  // presenter registers.
  QObject::connect(dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible && listener_ != nullptr) listener_->OnShown();
  });
}

// The cast relies on nodes carrying a RevisionRow, as AddRevision attaches; null and the root give
// null.
const RevisionRow* RevisionsPaneViewImpl::RowOf(const TreeListNode* node) {
  return node != nullptr && !node->IsRoot() ? static_cast<const RevisionRow*>(node->GetData())
                                            : nullptr;
}

// True for a dock that was shown but whose window is not on screen, because isHidden() looks at
// the dock's own flag.
bool RevisionsPaneViewImpl::IsVisible() const { return dock_ && !dock_->isHidden(); }

void RevisionsPaneViewImpl::SetVisible(bool visible) {
  if (dock_) dock_->setVisible(visible);
  if (relayout_) relayout_();
}

std::optional<int> RevisionsPaneViewImpl::GetSize() const {
  if (!dock_) return std::nullopt;
  return UnscaledFragmentSize(dock_->width(), scale_);
}

void RevisionsPaneViewImpl::SetSize(int size) {
  if (!dock_) return;
  const std::optional<int> applied = FragmentWidthToApply(size, scale_, dock_->width());
  // No value means the current width is kept.
  if (!applied) return;
  if (auto* window = qobject_cast<QMainWindow*>(dock_->parentWidget()))
    window->resizeDocks({dock_.data()}, {*applied}, Qt::Horizontal);
}

// Rows are appended, so the list shows them in the order of the calls. The hint becomes the
// tooltip while the mouse is over the row's mark.
void RevisionsPaneViewImpl::AddRevision(qint64 number, const QString& action, const QString& meta,
                                        const std::optional<QDateTime>& date, RevisionRowKind kind,
                                        const QString& hint) {
  auto row = std::make_unique<RevisionRow>();
  row->number = number;
  row->action = action;
  row->meta = meta;
  row->date = date;
  row->kind = kind;
  row->hint = hint;
  TreeListNode* node = tree_.GetRoot()->AddChild();
  node->SetText(action);
  node->SetData(std::move(row));
}

// Remembers the current row by its number, because the nodes are about to be deleted and rebuilt.
// With no current row the number kept earlier stays, so clearing twice does not lose it.
void RevisionsPaneViewImpl::Clear() {
  if (const RevisionRow* row = RowOf(tree_.NodeFromIndex(list_->currentIndex())))
    chosenNumber_ = row->number;
  tree_.Clear();
}

// Ends the tree's update first and then looks for the remembered number among the new rows. If
// that revision is no longer listed, no row is chosen.
void RevisionsPaneViewImpl::EndUpdate() {
  tree_.EndUpdate();
  if (!chosenNumber_) return;
  for (int i = 0; i < tree_.GetTopCount(); ++i) {
    TreeListNode* node = tree_.GetTopItem(i);
    if (const RevisionRow* row = RowOf(node); row != nullptr && row->number == *chosenNumber_) {
      list_->setCurrentIndex(tree_.IndexFromNode(node));
      break;
    }
  }
  // Forgotten whether found or not, so a later update without a Clear does not move the choice.
  chosenNumber_.reset();
}

// The colour is copied into the button's palette, so this has to run again when the theme changes.
void RevisionsPaneViewImpl::UpdateColors() {
  QPalette palette = clearButton_->palette();
  palette.setColor(QPalette::ButtonText, QApplication::palette().color(QPalette::Text));
  clearButton_->setPalette(palette);
}

QFont RevisionsPaneViewImpl::PreviewFont() const {
  QFont font = list_->font();
  // A list font of 10 points gives a preview of 9.
  font.setPointSizeF(font.pointSizeF() * kPreviewFontScale);
  return font;
}

// A single click reverts just on the mark; elsewhere on a revision row it merely chooses the row.
void RevisionsPaneViewImpl::ClickRow(TreeListNode* node, int column) {
  const RevisionRow* row = RowOf(node);
  if (row == nullptr || listener_ == nullptr) return;
  const RevisionRowKind kind = row->kind;
  const qint64 number = row->number;
  if (column == kButtonColumn && CanRevertTo(kind)) {
    listener_->OnRevisionClicked(number);
  } else if (kind == RevisionRowKind::kRefresh &&
             (column != kPreviewColumn || number == kRefreshRowNumber)) {
    // Anywhere on the refresh row refreshes the notebook.
    listener_->OnRefreshRequested();
  }
}

// The path for keys and double-clicks, where the column plays no part. Rows that are disabled or
// show the initial state do nothing.
void RevisionsPaneViewImpl::ActivateRow(TreeListNode* node) {
  const RevisionRow* row = RowOf(node);
  if (row == nullptr || listener_ == nullptr) return;
  if (CanRevertTo(row->kind)) {
    listener_->OnRevisionClicked(row->number);
  } else if (row->kind == RevisionRowKind::kRefresh) {
    listener_->OnRefreshRequested();
  }
}

// Returns -1 when the point hits no row or no column; node is set from the hit in either case, so
// callers have to check it separately.
int RevisionsPaneViewImpl::ColumnAt(const QPoint& point, TreeListNode*& node) const {
  const TreeListHitInfo hit = list_->HitTest(list_->viewport()->mapTo(list_, point));
  node = hit.node;
  if (hit.node == nullptr || hit.column == nullptr) return -1;
  // The lower line of a row is its preview, whichever column it crosses.
  const QRect cell = list_->visualRect(tree_.IndexFromNode(hit.node, hit.column->GetItemIndex()));
  const int firstLine = QFontMetrics(list_->font()).height() + 2;
  // With a font height of 16 and a cell starting at 40, y 57 is still the action's line and y 58
  // is the preview. The lower half of the mark's cell therefore does not count as the mark.
  if (point.y() >= cell.top() + firstLine) return kPreviewColumn;
  return hit.column->GetItemIndex();
}

// Runs a step that may throw from inside event handling. Exceptions must not travel on through
// Qt's event loop, so everything is caught, logged and shown; without an application object it is
// just logged.
void RevisionsPaneViewImpl::Guarded(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    // A failed revert changed nothing: the rows stay, and the user hears why.
    LogCurrentException("Reverting to a revision failed", __FILE__, __LINE__);
    if (theApp != nullptr) theApp->ShowError(GetCurrentExceptionMessage());
  }
}

bool RevisionsPaneViewImpl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool activates =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    if (activates && key->modifiers() == Qt::NoModifier) {
      TreeListNode* node = tree_.NodeFromIndex(list_->currentIndex());
      if (node != nullptr) {
        Guarded([&] { ActivateRow(node); });
        // Consumed, so the list does not act on the same key. Without a current row the key goes
        // on to the list.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
  if (watched != list_->viewport()) return QObject::eventFilter(watched, event);
  const auto type = event->type();
  if (type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonDblClick)
    return QObject::eventFilter(watched, event);
  const auto* mouse = static_cast<QMouseEvent*>(event);
  TreeListNode* node = nullptr;
  const int column = ColumnAt(mouse->position().toPoint(), node);
  const RevisionRow* row = RowOf(node);
  if (type == QEvent::MouseMove) {
    // The hand cursor and the row's own hint appear just over a visible mark. Disabled and initial
    // state rows have none, so they keep the arrow and the general tooltip. Moves arrive without a
    // pressed button because mouse tracking is on.
    const bool button =
        row != nullptr && column == kButtonColumn && !ButtonGlyph(row->kind).isEmpty();
    list_->viewport()->setCursor(button ? Qt::PointingHandCursor : Qt::ArrowCursor);
    list_->setToolTip(button ? row->hint : tr("Revert to revision"));
  } else if (mouse->button() == Qt::LeftButton && row != nullptr) {
    // A double-click anywhere on a row goes to it; its first click already did on the mark.
    if (type == QEvent::MouseButtonDblClick) {
      if (column != kButtonColumn) Guarded([&] { ActivateRow(node); });
    } else {
      Guarded([&] { ClickRow(node, column); });
    }
  }
  // Mouse events are passed on, so the list still does its own choosing of rows.
  return QObject::eventFilter(watched, event);
}

// Registers everywhere first and applies the window session's state last, since showing the pane
// can call back into the presenter. No notebook is attached here; that happens in
// OnActiveViewChanged.
RevisionsPanePresenter::RevisionsPanePresenter(RevisionsPaneView& view, OpenCoreSessions& sessions,
                                               Window& window,
                                               ApplicationEventDispatcherImpl* application,
                                               ProgressFactory progress,
                                               DataChangedPoster postDataChanged)
    : view_(view),
      sessions_(sessions),
      window_(window),
      application_(application),
      progress_(std::move(progress)),
      postDataChanged_(std::move(postDataChanged)) {
  view_.SetListener(this);
  sessions_.AddListener(this);
  window_.AddListener(this);
  if (WindowSession* session = window_.GetWindowSession()) session->AddListener(this);
  if (application_ != nullptr) application_->AddListener(this);
  view_.UpdateColors();
  if (WindowSession* session = window_.GetWindowSession()) SyncWithWindowSession(*session);
}

RevisionsPanePresenter::~RevisionsPanePresenter() {
  // Goes first, while the session is still there to be deregistered from. The borrowed view,
  // sessions and window must outlive the presenter.
  AttachSession(nullptr);
  if (application_ != nullptr) application_->RemoveListener(this);
  if (WindowSession* session = window_.GetWindowSession()) session->RemoveListener(this);
  window_.RemoveListener(this);
  sessions_.RemoveListener(this);
  view_.SetListener(nullptr);
}

// Moves the revision listener from the old session to the new one; null just detaches.
void RevisionsPanePresenter::AttachSession(CoreSession* session) {
  if (accessor_.GetCoreSession() != nullptr) {
    // The service is reached through the accessor's session, so the listener has to be removed
    // before that session is cleared.
    accessor_.GetRevisionService()->RemoveListener(this);
    accessor_.SetCoreSession(nullptr);
  }
  if (session == nullptr) return;
  accessor_.SetCoreSession(session);
  accessor_.GetRevisionService()->AddListener(this);
}

// Rebuilds the whole list from the service. A hidden pane is skipped to spare the queries, so its
// rows may be out of date until a Refresh runs while it is visible.
void RevisionsPanePresenter::Refresh() {
  if (!view_.IsVisible()) return;
  CoreSession* session = accessor_.GetCoreSession();
  if (session == nullptr) {
    view_.Clear();
    return;
  }
  // The bracket ends on every path, so a failed row never leaves the list frozen.
  const ScopedUpdate<RevisionsPaneView> update(&view_);
  view_.Clear();
  // A notebook that needs a refresh gets the refresh row on top, and its revisions are listed as
  // disabled.
  const bool refreshNeeded = session->IsRefreshNeeded();
  if (refreshNeeded)
    view_.AddRevision(kRefreshRowNumber, LoadResString(Reconst::RevisionsRefreshNotebookCaption),
                      QString(), std::nullopt, RevisionRowKind::kRefresh,
                      LoadResString(Reconst::RevisionsRefreshNotebookHint));
  View* active = window_.GetActiveView();
  const bool enabled = active != nullptr && active->IsNotebookEditable();
  KestrinCore::RevisionService* service = accessor_.GetRevisionService();
  const QString undoHint = LoadResString(Reconst::RevisionsUndoHint);
  const QString redoHint = LoadResString(Reconst::RevisionsRedoHint);
  // Read once: nothing can move it while the list is built, and each read is a query.
  const uint64_t current = service->GetCurrentRevision();
  // The pointer destroys the enumerator at the end of the scope, on an exception too. The loop
  // accepts a null enumerator as an empty list.
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Revision*>> revisions(
      service->GetRevisions());
  while (revisions && revisions->MoveNext()) {
    const KestrinCore::Revision* revision = revisions->GetCurrent();
    // A revision that was never stored has no number to go to.
    if (revision == nullptr || revision->GetId().IsNull()) continue;
    const uint64_t number = revision->GetId().GetValue();
    RevisionRowKind kind = RevisionRowKind::kApplied;
    // Disabled wins over undone. Otherwise the current number marks the border: with current 5,
    // revisions up to 4 are applied and 5 and 6 are undone.
    if (refreshNeeded || !enabled) {
      kind = RevisionRowKind::kDisabled;
    } else if (number >= current) {
      kind = RevisionRowKind::kUndone;
    }
    // The revision keeps the command's identifier as its info and the caption as its name.
    const QString action = FormatRevisionCaption(ToUnicodeString(revision->GetActionInfo()),
                                                 ToUnicodeString(revision->GetActionName()));
    const QString meta = QStringLiteral(", ") + ToUnicodeString(revision->GetUser().GetUserName());
    // Seconds since the epoch become local time, which matches the default clock that
    // FormatRevisionDate compares with.
    const QDateTime date = QDateTime::fromSecsSinceEpoch(revision->GetRevisionDate());
    // Disabled rows are handed the redo hint as well, but it never shows because they have no
    // mark.
    view_.AddRevision(static_cast<qint64>(number), action, meta, date, kind,
                      kind == RevisionRowKind::kApplied ? undoHint : redoHint);
  }
  // Added after the revisions, so it closes the list; it has no mark and cannot be picked.
  view_.AddRevision(kInitialStateRowNumber, LoadResString(Reconst::RevisionsInitialStateCaption),
                    QString(), std::nullopt, RevisionRowKind::kInitialState, QString());
}

// Only posts the change. The rows follow when the session reports its refresh; an id of 0 means no
// notebook is attached.
void RevisionsPanePresenter::OnRefreshRequested() {
  if (sessionId_ != 0 && postDataChanged_) postDataChanged_(sessionId_);
}

// Exceptions are left to the caller; the pane view wraps this call in Guarded.
void RevisionsPanePresenter::OnRevisionClicked(qint64 number) {
  CoreSession* session = accessor_.GetCoreSession();
  if (session == nullptr || number <= 0) return;
  KestrinCore::RevisionService* service = accessor_.GetRevisionService();
  const uint64_t current = service->GetCurrentRevision();
  const uint64_t clicked = static_cast<uint64_t>(number);
  const bool undoing = clicked < current;
  // The service goes back to just before the revision it is given and forward to just after it;
  // a click on an applied row keeps that row, so going back stops right after it.
  if (undoing && clicked + 1 >= current) return;
  // With current 5, a click on 2 passes 3, so 3 and 4 are undone and 2 stays. A click on the
  // undone 6 passes 6, so 5 and 6 are redone.
  const uint64_t target = undoing ? clicked + 1 : clicked;
  {
    // The block ends the progress display before the data change is posted. Without a factory
    // there is no display.
    const std::unique_ptr<ProgressIndicator> progress = progress_ ? progress_() : nullptr;
    if (progress != nullptr)
      progress->ShowText(LoadResString(undoing ? Reconst::MultiRevisionUndoStatus
                                               : Reconst::MultiRevisionRedoStatus));
    ScopedTransaction transaction(session);
    // If this throws, Commit, the reset and the post below are all skipped, and the block's
    // objects are destroyed on the way out.
    service->GoToRevision(target);
    transaction.Commit();
    ResetUnitOfWorkOutsideTransaction(accessor_.GetEntityManager());
  }
  if (postDataChanged_) postDataChanged_(sessionId_);
}

// Other notebooks' refreshes are ignored, since the list shows just the attached one.
void RevisionsPanePresenter::OnCoreSessionRefreshed(CoreSession* session) {
  if (session != nullptr && session->GetId() == sessionId_) Refresh();
}

void RevisionsPanePresenter::OnCoreSessionClosing(CoreSession* session) {
  if (session == nullptr || session->GetId() != sessionId_) return;
  // The id is cleared before the rebuild, and the listener is removed while the session still
  // exists. Refresh then finds no session and empties a visible list.
  sessionId_ = 0;
  AttachSession(nullptr);
  Refresh();
}

// Attaches the session of the new active view, or none if there is no view.
void RevisionsPanePresenter::OnActiveViewChanged(ActiveViewChangedArgs& args) {
  View* view = args.GetActiveView();
  const SessionId id = view != nullptr ? view->GetCoreSessionId() : 0;
  if (id != sessionId_) {
    // Stored before the lookup, which may throw.
    sessionId_ = id;
    CoreSession* session = nullptr;
    try {
      if (id != 0) session = sessions_.GetById(id);
    } catch (const NotFoundException&) {
      // A view of a notebook that is closing: no rows until another view comes.
      sessionId_ = 0;
    }
    // Also runs after a failed lookup, with null, so the former notebook is let go.
    AttachSession(session);
  }
  // Needed for an unchanged notebook too: another view of it may differ in being editable, which
  // decides whether rows are disabled.
  Refresh();
}

void RevisionsPanePresenter::SyncWithWindowSession(WindowSession& session) {
  const bool visible = session.IsPaneVisible(WindowPane::Revisions);
  // Compared first, because SetVisible runs the relayout even if nothing changes.
  if (view_.IsVisible() != visible) view_.SetVisible(visible);
  const int width = session.GetPaneSize(WindowPane::Revisions).Value();
  // A stored width of 0 is not applied. Once the dock is gone GetSize has no value and differs
  // from any width, but SetSize then returns at once.
  if (width != 0 && view_.GetSize() != width) view_.SetSize(width);
}

}  // namespace Kestrin
