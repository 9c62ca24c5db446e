#include "info/panes/revisions_pane.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "api/object_deleter.h"
#include "api/revision_service.h"
#include "api/user.h"
#include "base/exceptions.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/scoped_update.h"
#include "base/ui_texts.h"
#include "bridge/core_strings.h"
#include "logging/logger.h"
#include "platform/res_string.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "startup/app.h"
#include "views/view_command.h"

namespace Kestrin {
namespace {

// The glyphs of the button column by kind: none, undo, redo, refresh, none.
const char16_t* const kButtonGlyphs[] = {u"", u"\u21B6", u"\u21B7", u"\u27F3", u""};

QString ButtonGlyph(int kind) {
  return kind >= 0 && kind < 5 ? QString::fromUtf16(kButtonGlyphs[kind]) : QString();
}

bool IsGreyKind(int kind) {
  return kind == RevisionRowKind::kUndone || kind == RevisionRowKind::kDisabled;
}

}  // namespace

QString FormatRevisionDate(const std::optional<QDateTime>& value, const QDateTime& now,
                           const QLocale& locale) {
  if (!value) return QString();
  const QDate day = value->date();
  const QString time = locale.toString(value->time(), QLocale::ShortFormat);
  if (day == now.date()) return FormatText(LoadResString(Reconst::RevisionsTodayDateTime), {time});
  if (day == now.date().addDays(-1))
    return FormatText(LoadResString(Reconst::RevisionsYesterdayDateTime), {time});
  if (day.year() == now.date().year())
    return locale.toString(day, QStringLiteral("d MMM")) + u' ' + time;
  return locale.toString(day, QStringLiteral("d MMM yyyy")) + u' ' + time;
}

RevisionsPaneViewImpl::RevisionsPaneViewImpl(QDockWidget* dock, double scale,
                                             std::function<void()> relayout,
                                             std::function<void()> clearRevisions,
                                             std::function<QDateTime()> now)
    : QObject(dock), dock_(dock), scale_(scale), relayout_(std::move(relayout)), now_(std::move(now)) {
  if (!now_) now_ = [] { return QDateTime::currentDateTime(); };
  auto* content = new QWidget(dock);
  content->setObjectName(QStringLiteral("RevisionsContent"));
  tree_.CreateColumn();
  tree_.CreateColumn();
  tree_.CreateColumn();
  list_ = tree_.CreateView(content);
  list_->setObjectName(QStringLiteral("RevisionsList"));
  list_->setHeaderHidden(true);
  list_->setRootIsDecorated(false);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setMouseTracking(true);
  list_->setToolTip(tr("Revert to revision"));
  list_->viewport()->installEventFilter(this);
  tree_.SetCellTextCallback([this](const TreeListNode* node, const TreeListColumn* column) {
    const RevisionRow* row = RowOf(node);
    if (row == nullptr) return QString();
    switch (column->GetItemIndex()) {
      case kActionColumn: return row->action;
      case kPreviewColumn: return FormatRevisionDate(row->date, now_()) + row->meta;
      default: return ButtonGlyph(row->kind);
    }
  });
  tree_.SetCellStyleCallback([](const TreeListNode* node, const TreeListColumn*,
                                TreeList::CellStyle& style) {
    const RevisionRow* row = RowOf(node);
    if (row == nullptr || !IsGreyKind(row->kind)) return;
    style.textColor = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    style.backgroundColor = QApplication::palette().color(QPalette::AlternateBase);
    style.font.setItalic(row->kind == RevisionRowKind::kUndone);
  });
  clearButton_ = new QPushButton(tr("&Clear Revisions.."), content);
  clearButton_->setObjectName(QStringLiteral("ClearRevisionsButton"));
  clearButton_->setFlat(true);
  QObject::connect(clearButton_, &QPushButton::clicked, this, [clearRevisions] {
    if (clearRevisions) clearRevisions();
  });
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_, 1);
  layout->addWidget(clearButton_);
  dock->setWidget(content);
  QObject::connect(dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible && listener_ != nullptr) listener_->OnShown();
  });
}

const RevisionRow* RevisionsPaneViewImpl::RowOf(const TreeListNode* node) {
  return node != nullptr && !node->IsRoot() ? static_cast<const RevisionRow*>(node->GetData())
                                            : nullptr;
}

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
  if (!applied) return;
  if (auto* window = qobject_cast<QMainWindow*>(dock_->parentWidget()))
    window->resizeDocks({dock_.data()}, {*applied}, Qt::Horizontal);
}

void RevisionsPaneViewImpl::AddRevision(qint64 number, const QString& action, const QString& meta,
                                        const std::optional<QDateTime>& date, int kind,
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

void RevisionsPaneViewImpl::UpdateColors() {
  QPalette palette = clearButton_->palette();
  palette.setColor(QPalette::ButtonText, QApplication::palette().color(QPalette::Text));
  clearButton_->setPalette(palette);
}

void RevisionsPaneViewImpl::ClickRow(TreeListNode* node, int column) {
  const RevisionRow* row = RowOf(node);
  if (row == nullptr || listener_ == nullptr) return;
  const int kind = row->kind;
  const qint64 number = row->number;
  if (column == kButtonColumn && (kind == RevisionRowKind::kApplied || kind == RevisionRowKind::kUndone)) {
    listener_->OnRevisionClicked(number);
  } else if (kind == RevisionRowKind::kRefresh && (column != kPreviewColumn || number == kRefreshRowNumber)) {
    // Anywhere on the refresh row refreshes the notebook.
    listener_->OnRefreshRequested();
  }
}

bool RevisionsPaneViewImpl::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list_->viewport()) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseMove) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const TreeListHitInfo hit =
        list_->HitTest(list_->viewport()->mapTo(list_, mouse->position().toPoint()));
    const RevisionRow* row = RowOf(hit.node);
    const int column = hit.column != nullptr ? hit.column->GetItemIndex() : -1;
    if (event->type() == QEvent::MouseMove) {
      const bool button = row != nullptr && column == kButtonColumn &&
                          row->kind >= RevisionRowKind::kApplied && row->kind <= RevisionRowKind::kRefresh;
      list_->viewport()->setCursor(button ? Qt::PointingHandCursor : Qt::ArrowCursor);
      list_->setToolTip(button ? row->hint : tr("Revert to revision"));
    } else if (mouse->button() == Qt::LeftButton && row != nullptr) {
      try {
        ClickRow(hit.node, column);
      } catch (...) {
        // A failed revert changed nothing: the rows stay, and the user hears why.
        LogCurrentException("Reverting to a revision failed", __FILE__, __LINE__);
        if (theApp != nullptr) theApp->ShowError(GetCurrentExceptionMessage());
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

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
  AttachSession(nullptr);
  if (application_ != nullptr) application_->RemoveListener(this);
  if (WindowSession* session = window_.GetWindowSession()) session->RemoveListener(this);
  window_.RemoveListener(this);
  sessions_.RemoveListener(this);
  view_.SetListener(nullptr);
}

void RevisionsPanePresenter::AttachSession(CoreSession* session) {
  if (accessor_.GetCoreSession() != nullptr) {
    accessor_.GetRevisionService()->RemoveListener(this);
    accessor_.SetCoreSession(nullptr);
  }
  if (session == nullptr) return;
  accessor_.SetCoreSession(session);
  accessor_.GetRevisionService()->AddListener(this);
}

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
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Revision*>> revisions(
      service->GetRevisions());
  while (revisions && revisions->MoveNext()) {
    const KestrinCore::Revision* revision = revisions->GetCurrent();
    // A revision that was never stored has no number to go to.
    if (revision == nullptr || revision->GetId().IsNull()) continue;
    const uint64_t number = revision->GetId().GetValue();
    int kind = RevisionRowKind::kApplied;
    if (refreshNeeded || !enabled) {
      kind = RevisionRowKind::kDisabled;
    } else if (number >= current) {
      kind = RevisionRowKind::kUndone;
    }
    // The revision keeps the command's identifier as its info and the caption as its name.
    const QString action = FormatRevisionCaption(ToUnicodeString(revision->GetActionInfo()),
                                                 ToUnicodeString(revision->GetActionName()));
    const QString meta = QStringLiteral(", ") + ToUnicodeString(revision->GetUser().GetUserName());
    const QDateTime date = QDateTime::fromSecsSinceEpoch(revision->GetRevisionDate());
    view_.AddRevision(static_cast<qint64>(number), action, meta, date, kind,
                      kind == RevisionRowKind::kApplied ? undoHint : redoHint);
  }
  view_.AddRevision(kInitialStateRowNumber, LoadResString(Reconst::RevisionsInitialStateCaption),
                    QString(), std::nullopt, RevisionRowKind::kInitialState, QString());
}

void RevisionsPanePresenter::OnRefreshRequested() {
  if (sessionId_ != 0 && postDataChanged_) postDataChanged_(sessionId_);
}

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
  const uint64_t target = undoing ? clicked + 1 : clicked;
  {
    const std::unique_ptr<ProgressIndicator> progress = progress_ ? progress_() : nullptr;
    if (progress != nullptr)
      progress->ShowText(LoadResString(undoing ? Reconst::MultiRevisionUndoStatus
                                               : Reconst::MultiRevisionRedoStatus));
    ScopedTransaction transaction(session);
    service->GoToRevision(target);
    transaction.Commit();
    ResetUnitOfWorkOutsideTransaction(accessor_.GetEntityManager());
  }
  if (postDataChanged_) postDataChanged_(sessionId_);
}

void RevisionsPanePresenter::OnCoreSessionRefreshed(CoreSession* session) {
  if (session != nullptr && session->GetId() == sessionId_) Refresh();
}

void RevisionsPanePresenter::OnCoreSessionClosing(CoreSession* session) {
  if (session == nullptr || session->GetId() != sessionId_) return;
  sessionId_ = 0;
  AttachSession(nullptr);
  Refresh();
}

void RevisionsPanePresenter::OnActiveViewChanged(ActiveViewChangedArgs& args) {
  View* view = args.GetActiveView();
  const SessionId id = view != nullptr ? view->GetCoreSessionId() : 0;
  if (id != sessionId_) {
    sessionId_ = id;
    CoreSession* session = nullptr;
    try {
      if (id != 0) session = sessions_.GetById(id);
    } catch (const NotFoundException&) {
      // A view of a notebook that is closing: no rows until another view comes.
      sessionId_ = 0;
    }
    AttachSession(session);
  }
  Refresh();
}

void RevisionsPanePresenter::SyncWithWindowSession(WindowSession& session) {
  const bool visible = session.IsPaneVisible(WindowPane::Revisions);
  if (view_.IsVisible() != visible) view_.SetVisible(visible);
  const int width = session.GetPaneSize(WindowPane::Revisions).Value();
  if (width != 0 && view_.GetSize() != width) view_.SetSize(width);
}

}  // namespace Kestrin
