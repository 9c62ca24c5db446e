#include "commands/progress_indicators.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QVariantMap>
#include <QWidget>
#include <atomic>
#include <exception>
#include <thread>

#include "base/format_text.h"
#include "base/held_input_wait.h"
#include "base/ui_texts.h"
#include "commands/shared_main_core.h"
#include "commands/window_roles.h"
#include "commands/window_status.h"
#include "settings/options.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

// The label keeps this gap to the bar beside it.
constexpr int kBarGap = 10;
// The floating panel's margin right of its bar or label.
constexpr int kPanelMargin = 4;
// Above this every step repaints; below it only even ones, to keep the cost of forced repaints
// down while the event loop does not run.
constexpr int kAlwaysRepaintAbove = 90;
// Long work lets the event loop turn this often, so that with the work's own step between two
// turns the loop never waits more than about 100 ms.
constexpr qint64 kTurnIntervalMs = 50;
// Steps are shown this often at most.
constexpr qint64 kShowIntervalMs = 100;

const QString kLauncherUri = QStringLiteral("application://Kestrin.desktop");

// The bar's range while it counts; an empty range makes it a busy bar.
constexpr int kFullBar = 100;

bool NeedsRepaint(int position) { return position > kAlwaysRepaintAbove || position % 2 == 0; }

QColor StatusBarTextColor() {
  const QColor color = GetSkinStatusBarHotTextColor().ToQColor();
  return color.isValid() ? color : QApplication::palette().color(QPalette::WindowText);
}

int LabelWidth(QLabel* label) {
  label->adjustSize();
  return label->width();
}

// The label's text, and the names a screen reader reads for the label and the bar with it:
// set explicitly, they are announced as they change rather than kept from the first text.
void SetProgressText(QLabel* label, QProgressBar* bar, const QString& text) {
  label->setText(text);
  if (label->accessibleName() != text) label->setAccessibleName(text);
  if (bar->accessibleName() != text) bar->setAccessibleName(text);
}

void SetBusy(QProgressBar* bar, bool busy) {
  if (busy)
    bar->setRange(0, 0);
  else if (bar->maximum() == 0)
    bar->setRange(0, kFullBar);
}

// Once the bar shows, an empty caption keeps the text there.
bool IsNewCaption(const QLabel* label, const QString& caption) {
  return !caption.isEmpty() && label->text() != caption;
}

class NoProgressIndicator final : public ProgressIndicator {
 public:
  void ShowProgress(const QString&, int) override {}
  void ShowText(const QString&) override {}
  void Hide() override {}
};

bool IsMenu(QObject* object) {
  return qobject_cast<QMenuBar*>(object) != nullptr || qobject_cast<QMenu*>(object) != nullptr;
}

bool IsBareModifier(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_AltGr:
      return true;
    default:
      return false;
  }
}

// While installed, the person's input reaches the menus only: a menu opens and shows its
// entries, disabled while the work runs, and Esc closes it; Esc elsewhere sets the flag. Other
// input is refused with a beep, so that nothing typed or clicked acts in the middle of the work
// or goes without a sign.
class InputGate final : public QObject {
 public:
  explicit InputGate(bool* cancelled) : cancelled_(cancelled) { qApp->installEventFilter(this); }
  ~InputGate() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress: {
        if (IsMenu(receiver)) return false;
        if (receiver->isWindowType()) return false;  // asked again at the focus widget
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
          *cancelled_ = true;
        } else if (!key->isAutoRepeat() && !IsBareModifier(*key)) {
          QApplication::beep();
        }
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (IsMenu(receiver) || receiver->isWindowType()) return false;
        QApplication::beep();
        return true;
      case QEvent::Shortcut:
        // The menu bar's access letters open its menus; every other shortcut is a command.
        return qobject_cast<QMenuBar*>(receiver) == nullptr;
      case QEvent::KeyRelease:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
      case QEvent::Wheel:
        return !IsMenu(receiver) && !receiver->isWindowType();
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::Close:
        return true;
      default:
        return false;
    }
  }

 private:
  bool* cancelled_;
};

// A turn of the event loop inside long work, with the person's input gated (Esc noted in
// *cancelled), once kTurnIntervalMs have passed since the last.
void TurnGatedIfDue(QElapsedTimer& sinceLastTurn, bool* cancelled) {
  if (sinceLastTurn.isValid() && sinceLastTurn.elapsed() < kTurnIntervalMs) return;
  {
    const InputGate gate(cancelled);
    RunLongWorkTurn();
  }
  sinceLastTurn.start();
}

}  // namespace

WindowStatus* GetActiveProgressWindow() {
  const SharedMainCore* shared = GetSharedMainCore();
  return shared != nullptr ? RoleOf<WindowStatus>(shared->GetActiveMainCore()) : nullptr;
}

void MirrorLauncherProgress(bool visible, double fraction) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage signal = QDBusMessage::createSignal(
      QStringLiteral("/com/canonical/unity/launcherentry/kestrin"),
      QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
  QVariantMap properties;
  properties.insert(QStringLiteral("progress-visible"), visible);
  if (visible) properties.insert(QStringLiteral("progress"), fraction);
  signal << kLauncherUri << properties;
  bus.send(signal);
}

// --- StatusBarProgressIndicator

StatusBarProgressIndicator::StatusBarProgressIndicator(WindowStatus* window)
    : window_(window->GetForm()), statusBar_(window->GetStatusBar()) {
  const ProgressControls controls = window->GetStatusBarProgress();
  panel_ = controls.panel;
  label_ = controls.label;
  bar_ = controls.bar;
}

StatusBarProgressIndicator::~StatusBarProgressIndicator() { Hide(); }

bool StatusBarProgressIndicator::IsAlive() const {
  return !window_.isNull() && !statusBar_.isNull() && !panel_.isNull() && !label_.isNull() &&
         !bar_.isNull();
}

void StatusBarProgressIndicator::PreparePanel() {
  QPalette palette = label_->palette();
  palette.setColor(QPalette::WindowText, StatusBarTextColor());
  label_->setPalette(palette);
  panel_->setFixedSize(statusBar_->width(), statusBar_->height());
  panel_->move(0, 0);
  panel_->raise();
  panel_->show();
}

void StatusBarProgressIndicator::ShowProgress(const QString& caption, int position) {
  if (!IsAlive()) return;
  if (!panel_->isVisible()) PreparePanel();
  if (!bar_->isVisible() || IsNewCaption(label_, caption)) {
    SetProgressText(label_, bar_, caption);
    bar_->move(LabelWidth(label_) + kBarGap, bar_->y());
    bar_->show();
  }
  SetBusy(bar_, false);
  bar_->setValue(position);
  if (NeedsRepaint(position)) statusBar_->repaint();
  MirrorLauncherProgress(true, position / 100.0);
}

void StatusBarProgressIndicator::ShowBusy(const QString& text) {
  if (!IsAlive()) return;
  if (!panel_->isVisible()) PreparePanel();
  SetProgressText(label_, bar_, text);
  bar_->move(LabelWidth(label_) + kBarGap, bar_->y());
  SetBusy(bar_, true);
  bar_->show();
  statusBar_->repaint();
  MirrorLauncherProgress(true, 0);
}

void StatusBarProgressIndicator::ShowText(const QString& text) {
  if (!IsAlive()) return;
  if (!panel_->isVisible()) {
    PreparePanel();
    bar_->hide();
  }
  SetProgressText(label_, bar_, text);
  label_->adjustSize();
  statusBar_->repaint();
  MirrorLauncherProgress(true, 0);
}

void StatusBarProgressIndicator::Hide() {
  if (!IsAlive()) return;
  SetBusy(bar_, false);
  if (!panel_->isVisible() && panel_->width() == 0) return;
  panel_->hide();
  panel_->setFixedWidth(0);
  MirrorLauncherProgress(false, 0);
}

// --- FloatProgressIndicator

FloatProgressIndicator::FloatProgressIndicator(WindowStatus* window) : window_(window->GetForm()) {
  const ProgressControls controls = window->GetFloatProgress();
  panel_ = controls.panel;
  label_ = controls.label;
  bar_ = controls.bar;
  if (IsAlive()) panel_->raise();
}

FloatProgressIndicator::~FloatProgressIndicator() { Hide(); }

bool FloatProgressIndicator::IsAlive() const {
  return !window_.isNull() && !panel_.isNull() && !label_.isNull() && !bar_.isNull();
}

void FloatProgressIndicator::PlaceAtBottomLeft() {
  panel_->move(0, window_->height() - panel_->height());
}

void FloatProgressIndicator::ShowProgress(const QString& caption, int position) {
  if (!IsAlive()) return;
  if (!panel_->isVisible() || !bar_->isVisible() || IsNewCaption(label_, caption)) {
    const int oldWidth = panel_->isVisible() ? panel_->width() : 0;
    SetProgressText(label_, bar_, caption);
    bar_->move(label_->x() + LabelWidth(label_) + kBarGap, bar_->y());
    bar_->show();
    panel_->resize(bar_->x() + bar_->width() + kPanelMargin, panel_->height());
    PlaceAtBottomLeft();
    panel_->show();
    // A narrower panel leaves its old right part on the window until the window repaints.
    if (panel_->width() < oldWidth) window_->repaint();
  }
  SetBusy(bar_, false);
  bar_->setValue(position);
  if (NeedsRepaint(position)) panel_->repaint();
  MirrorLauncherProgress(true, position / 100.0);
}

void FloatProgressIndicator::ShowBusy(const QString& text) {
  if (!IsAlive()) return;
  const int oldWidth = panel_->isVisible() ? panel_->width() : 0;
  SetProgressText(label_, bar_, text);
  bar_->move(label_->x() + LabelWidth(label_) + kBarGap, bar_->y());
  SetBusy(bar_, true);
  bar_->show();
  panel_->resize(bar_->x() + bar_->width() + kPanelMargin, panel_->height());
  PlaceAtBottomLeft();
  panel_->show();
  if (panel_->width() < oldWidth) window_->repaint();
  panel_->repaint();
  MirrorLauncherProgress(true, 0);
}

void FloatProgressIndicator::ShowText(const QString& text) {
  if (!IsAlive()) return;
  SetProgressText(label_, bar_, text);
  const int oldWidth = panel_->width();
  const int needed = label_->x() + LabelWidth(label_) + kPanelMargin;
  if (needed != oldWidth) panel_->resize(needed, panel_->height());
  if (!panel_->isVisible()) {
    bar_->hide();
    PlaceAtBottomLeft();
    panel_->show();
  }
  if (needed < oldWidth) {
    window_->repaint();
  } else {
    panel_->repaint();
  }
  MirrorLauncherProgress(true, 0);
}

void FloatProgressIndicator::Hide() {
  if (!IsAlive()) return;
  SetBusy(bar_, false);
  if (!panel_->isVisible()) return;
  panel_->hide();
  MirrorLauncherProgress(false, 0);
}

// --- factories

std::unique_ptr<ProgressIndicator> NewSilentProgressIndicator() {
  return std::make_unique<NoProgressIndicator>();
}

std::unique_ptr<ProgressIndicator> CreateProgressIndicator() {
  WindowStatus* window = GetActiveProgressWindow();
  // No main window is there to draw on.
  if (window == nullptr) return NewSilentProgressIndicator();
  const Options* options = GetOptions();
  if (options == nullptr || options->GetShowStatusBar()) {
    return std::make_unique<StatusBarProgressIndicator>(window);
  }
  return std::make_unique<FloatProgressIndicator>(window);
}

DefaultCancelableProgressIndicator::DefaultCancelableProgressIndicator()
    : inner_(CreateProgressIndicator()) {}

DefaultCancelableProgressIndicator::~DefaultCancelableProgressIndicator() { inner_->Hide(); }

bool DefaultCancelableProgressIndicator::IsShowDue() {
  // The event loop runs at every poll, so a step between two shows is seen at the next one; a
  // forced repaint at every step of a 100,000-row import cost more than the import itself.
  if (sinceLastShow_.isValid() && sinceLastShow_.elapsed() < kShowIntervalMs) return false;
  sinceLastShow_.start();
  return true;
}

void DefaultCancelableProgressIndicator::ShowProgress(const QString& caption, int position) {
  if (IsShowDue()) inner_->ShowProgress(caption, position);
  TurnIfDue();
}

void DefaultCancelableProgressIndicator::ShowText(const QString& text) {
  if (IsShowDue()) inner_->ShowText(text);
  TurnIfDue();
}

void DefaultCancelableProgressIndicator::ShowBusy(const QString& text) {
  inner_->ShowBusy(text);
  sinceLastShow_.start();
  TurnIfDue();
}

void DefaultCancelableProgressIndicator::TurnIfDue() {
  TurnGatedIfDue(sinceLastTurn_, &cancelled_);
}

void DefaultCancelableProgressIndicator::Hide() { inner_->Hide(); }

bool DefaultCancelableProgressIndicator::IsCancelled() {
  if (!cancelled_) TurnIfDue();
  return cancelled_;
}

void RunIndivisibleWork(ProgressIndicator& progress, const QString& text,
                        const std::function<void()>& work) {
  progress.ShowBusy(text);
  std::atomic<bool> done{false};
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    done.store(true, std::memory_order_release);
  });
  {
    bool escape = false;  // nothing to stop: the step runs to its end
    const InputGate gate(&escape);
    RunLongWorkTurnsUntil([&done] { return done.load(std::memory_order_acquire); });
  }
  // Also when the program is closing down: the work's objects live on this thread's stack.
  worker.join();
  progress.Hide();
  if (failure) std::rethrow_exception(failure);
}

std::unique_ptr<CancelableProgressIndicator> NewDefaultCancelableProgressIndicator() {
  return std::make_unique<DefaultCancelableProgressIndicator>();
}

std::unique_ptr<ProgressIndicator> NewTurningProgressIndicator() {
  return std::make_unique<DefaultCancelableProgressIndicator>();
}

CoreImportProgressIndicator::CoreImportProgressIndicator() : inner_(CreateProgressIndicator()) {}

CoreImportProgressIndicator::~CoreImportProgressIndicator() = default;

void CoreImportProgressIndicator::NotesCopied(int32_t count) {
  if (IsShowDue(Phase::Copying))
    inner_->ShowText(FormatText(LoadResString(Reconst::ImportingNotesCountProgress),
                                {static_cast<long long>(count)}));
  TurnGatedIfDue(sinceLastTurn_, &escaped_);
}

void CoreImportProgressIndicator::NotesProcessed(int32_t count) {
  if (IsShowDue(Phase::Processing))
    inner_->ShowText(FormatText(LoadResString(Reconst::ProcessingImportedNotesCountProgress),
                                {static_cast<long long>(count)}));
  TurnGatedIfDue(sinceLastTurn_, &escaped_);
}

void CoreImportProgressIndicator::ImportFinished() {
  IsShowDue(Phase::Saving);
  inner_->ShowText(LoadResString(Reconst::SavingImportedNotesProgress));
  TurnGatedIfDue(sinceLastTurn_, &escaped_);
}

bool CoreImportProgressIndicator::IsShowDue(Phase phase) {
  // A new phase shows at once; a count at most every kShowIntervalMs, as the other long work's.
  if (phase == phase_ && sinceLastShow_.isValid() && sinceLastShow_.elapsed() < kShowIntervalMs)
    return false;
  phase_ = phase;
  sinceLastShow_.start();
  return true;
}

}  // namespace Kestrin

namespace Kestrin {

IndexRebuildProgressIndicator::IndexRebuildProgressIndicator()
    : inner_(NewDefaultCancelableProgressIndicator()) {
  inner_->ShowText(LoadResString(Reconst::ReindexingNotesStatus));
}

IndexRebuildProgressIndicator::~IndexRebuildProgressIndicator() { inner_->Hide(); }

bool IndexRebuildProgressIndicator::NotesIndexed(uint64_t done) {
  // Told after every note: the count's text is made only when it can show.
  if (!sinceLastShow_.isValid() || sinceLastShow_.elapsed() >= kShowIntervalMs) {
    sinceLastShow_.start();
    inner_->ShowText(
        FormatText(LoadResString(Reconst::ReindexingNotesCount), {static_cast<long long>(done)}));
  }
  return inner_->IsCancelled();
}

RevisionStepProgressIndicator::RevisionStepProgressIndicator(bool undo) : undo_(undo) {}

RevisionStepProgressIndicator::~RevisionStepProgressIndicator() = default;

bool RevisionStepProgressIndicator::StatementsDone(uint64_t done, uint64_t total) {
  if (done == 0) return false;
  if (!inner_) inner_ = NewDefaultCancelableProgressIndicator();
  const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
  inner_->ShowProgress(FormatText(LoadResString(undo_ ? Reconst::UndoingChangesProgress
                                                      : Reconst::RedoingChangesProgress),
                                  {static_cast<long long>(done), static_cast<long long>(total)}),
                       percent);
  cancelled_ = inner_->IsCancelled();
  return cancelled_;
}

}  // namespace Kestrin
