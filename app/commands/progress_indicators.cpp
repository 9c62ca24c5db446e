#include "commands/progress_indicators.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QVariantMap>
#include <QWidget>

#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/main_core.h"
#include "commands/shared_main_core.h"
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
constexpr qint64 kPollIntervalMs = 100;

const QString kLauncherUri = QStringLiteral("application://Kestrin.desktop");

bool NeedsRepaint(int position) { return position > kAlwaysRepaintAbove || position % 2 == 0; }

QColor StatusBarTextColor() {
  const QColor color = GetSkinStatusBarHotTextColor().ToQColor();
  return color.isValid() ? color : QApplication::palette().color(QPalette::WindowText);
}

int LabelWidth(QLabel* label) {
  label->adjustSize();
  return label->width();
}

// Shows nothing: no main window was there to draw on.
class NoProgressIndicator final : public ProgressIndicator {
 public:
  void ShowProgress(const QString&, int) override {}
  void ShowText(const QString&) override {}
  void Hide() override {}
};

// While installed, every user input to the program is swallowed; Esc sets the flag.
class InputSwallower final : public QObject {
 public:
  explicit InputSwallower(bool* cancelled) : cancelled_(cancelled) {
    qApp->installEventFilter(this);
  }
  ~InputSwallower() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) *cancelled_ = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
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

}  // namespace

MainCore* GetActiveProgressWindow() {
  const SharedMainCore* shared = GetSharedMainCore();
  return shared != nullptr ? shared->GetActiveMainCore() : nullptr;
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

StatusBarProgressIndicator::StatusBarProgressIndicator(MainCore* window)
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
  if (!panel_->isVisible()) {
    PreparePanel();
    label_->setText(caption);
    bar_->move(LabelWidth(label_) + kBarGap, bar_->y());
    bar_->show();
  }
  bar_->setValue(position);
  if (NeedsRepaint(position)) statusBar_->repaint();
  MirrorLauncherProgress(true, position / 100.0);
}

void StatusBarProgressIndicator::ShowText(const QString& text) {
  if (!IsAlive()) return;
  if (!panel_->isVisible()) {
    PreparePanel();
    bar_->hide();
  }
  label_->setText(text);
  label_->adjustSize();
  statusBar_->repaint();
  MirrorLauncherProgress(true, 0);
}

void StatusBarProgressIndicator::Hide() {
  if (!IsAlive()) return;
  if (!panel_->isVisible() && panel_->width() == 0) return;
  panel_->hide();
  panel_->setFixedWidth(0);
  MirrorLauncherProgress(false, 0);
}

// --- FloatProgressIndicator

FloatProgressIndicator::FloatProgressIndicator(MainCore* window) : window_(window->GetForm()) {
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
  if (!panel_->isVisible()) {
    label_->setText(caption);
    bar_->move(label_->x() + LabelWidth(label_) + kBarGap, bar_->y());
    bar_->show();
    panel_->resize(bar_->x() + bar_->width() + kPanelMargin, panel_->height());
    PlaceAtBottomLeft();
    panel_->show();
  }
  bar_->setValue(position);
  if (NeedsRepaint(position)) panel_->repaint();
  MirrorLauncherProgress(true, position / 100.0);
}

void FloatProgressIndicator::ShowText(const QString& text) {
  if (!IsAlive()) return;
  label_->setText(text);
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
  if (!IsAlive() || !panel_->isVisible()) return;
  panel_->hide();
  MirrorLauncherProgress(false, 0);
}

// --- factories

std::unique_ptr<ProgressIndicator> CreateProgressIndicator() {
  MainCore* window = GetActiveProgressWindow();
  if (window == nullptr) return std::make_unique<NoProgressIndicator>();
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
  if (sinceLastShow_.isValid() && sinceLastShow_.elapsed() < kPollIntervalMs) return false;
  sinceLastShow_.start();
  return true;
}

void DefaultCancelableProgressIndicator::ShowProgress(const QString& caption, int position) {
  if (IsShowDue()) inner_->ShowProgress(caption, position);
}

void DefaultCancelableProgressIndicator::ShowText(const QString& text) {
  if (IsShowDue()) inner_->ShowText(text);
}

void DefaultCancelableProgressIndicator::Hide() { inner_->Hide(); }

bool DefaultCancelableProgressIndicator::IsCancelled() {
  if (cancelled_) return true;
  if (sinceLastPoll_.isValid() && sinceLastPoll_.elapsed() < kPollIntervalMs) return false;
  {
    const InputSwallower swallower(&cancelled_);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  sinceLastPoll_.start();
  return cancelled_;
}

std::unique_ptr<CancelableProgressIndicator> NewDefaultCancelableProgressIndicator() {
  return std::make_unique<DefaultCancelableProgressIndicator>();
}

CoreImportProgressIndicator::CoreImportProgressIndicator() : inner_(CreateProgressIndicator()) {}

CoreImportProgressIndicator::~CoreImportProgressIndicator() = default;

void CoreImportProgressIndicator::NotesCopied(int32_t count) {
  inner_->ShowText(FormatText(LoadResString(Reconst::ImportingNotesCountProgress), {static_cast<long long>(count)}));
}

void CoreImportProgressIndicator::NotesProcessed(int32_t count) {
  inner_->ShowText(
      FormatText(LoadResString(Reconst::ProcessingImportedNotesCountProgress), {static_cast<long long>(count)}));
}

void CoreImportProgressIndicator::ImportFinished() {
  inner_->ShowText(LoadResString(Reconst::SavingImportedNotesProgress));
}

}  // namespace Kestrin

namespace Kestrin {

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
