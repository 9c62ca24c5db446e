// The progress indicators of long work on the UI thread: one in the first panel of the active
// main window's status bar, one floating at its lower left corner, chosen by "ShowStatusBar";
// the cancelable wrapper that watches Esc; and the adapter through which the library's entity
// importer reports its phases. A visual indicator keeps updating the window that was active when
// it was made, does nothing once that window is gone, hides itself when destroyed and mirrors its
// state on the desktop dock's launcher entry where one listens.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "api/import_service.h"
#include "api/index_service.h"
#include "api/revision_service.h"
#include "base/shared_types.h"

class QLabel;
class QProgressBar;
class QStatusBar;
class QWidget;

namespace Kestrin {

class WindowStatus;

// The active main window, or null (then the indicators show nothing).
WindowStatus* GetActiveProgressWindow();

class StatusBarProgressIndicator final : public ProgressIndicator {
 public:
  explicit StatusBarProgressIndicator(WindowStatus* window);
  ~StatusBarProgressIndicator() override;
  void ShowProgress(const QString& caption, int position) override;
  void ShowText(const QString& text) override;
  void ShowBusy(const QString& text) override;
  void Hide() override;

 private:
  bool IsAlive() const;
  // Colours the label and spreads the panel over the status bar.
  void PreparePanel();

  QPointer<QWidget> window_;
  QPointer<QStatusBar> statusBar_;
  QPointer<QWidget> panel_;
  QPointer<QLabel> label_;
  QPointer<QProgressBar> bar_;
};

class FloatProgressIndicator final : public ProgressIndicator {
 public:
  explicit FloatProgressIndicator(WindowStatus* window);
  ~FloatProgressIndicator() override;
  void ShowProgress(const QString& caption, int position) override;
  void ShowText(const QString& text) override;
  void ShowBusy(const QString& text) override;
  void Hide() override;

 private:
  bool IsAlive() const;
  void PlaceAtBottomLeft();

  QPointer<QWidget> window_;
  QPointer<QWidget> panel_;
  QPointer<QLabel> label_;
  QPointer<QProgressBar> bar_;
};

// The status-bar kind when "ShowStatusBar" is on (or there are no options), else the floating
// one, both on the active main window; without one an indicator that shows nothing. Also the
// factory every notebook session gets.
std::unique_ptr<ProgressIndicator> CreateProgressIndicator();
// An indicator that shows nothing, for work that runs where nobody watches.
std::unique_ptr<ProgressIndicator> NewSilentProgressIndicator();

// Cancelled for good once Esc was pressed in one of the program's windows. Asking, and showing a
// step, turn the event loop (RunLongWorkTurn, at most every 50 ms) so the windows repaint and the
// accessibility bus is answered; long work that cannot stop uses it for that alone. Of the person's
// input only the menus' reaches the program meanwhile: a menu opens with its entries disabled,
// other keys and clicks are refused with a beep, and no command can start in the middle of the
// work. Steps are shown at most every 100 ms; the first always. A step's caption may change from
// step to step (a count in it).
class DefaultCancelableProgressIndicator final : public CancelableProgressIndicator {
 public:
  DefaultCancelableProgressIndicator();
  ~DefaultCancelableProgressIndicator() override;
  void ShowProgress(const QString& caption, int position) override;
  void ShowText(const QString& text) override;
  // Shown at once: the step after it has no count to show.
  void ShowBusy(const QString& text) override;
  void Hide() override;
  bool IsCancelled() override;

 private:
  bool IsShowDue();
  void TurnIfDue();

  std::unique_ptr<ProgressIndicator> inner_;
  bool cancelled_ = false;
  QElapsedTimer sinceLastTurn_;
  QElapsedTimer sinceLastShow_;
};

std::unique_ptr<CancelableProgressIndicator> NewDefaultCancelableProgressIndicator();
// The same for long work that cannot stop (an export): its steps turn the event loop all the same.
std::unique_ptr<ProgressIndicator> NewTurningProgressIndicator();

// One step of long work that can be neither divided nor stopped (a compaction's VACUUM): it runs
// on a worker thread while the UI thread turns the event loop all along, with the text and a busy
// bar on the indicator and the person's input gated as for other long work; Esc stops nothing.
// What the work throws is thrown here once it is over. The work must not wait for the UI thread,
// and nothing the UI thread runs meanwhile may use what the work uses.
void RunIndivisibleWork(ProgressIndicator& progress, const QString& text,
                        const std::function<void()>& work);

// The entity importer's phases as texts of an indicator made by CreateProgressIndicator (the
// notebook's import, its export to a notebook, a section copied to another notebook). Each
// report turns the event loop as other long work does, with the person's input gated; the
// importer cannot stop, so Esc stops nothing. A new phase shows at once, a count at most every
// 100 ms.
class CoreImportProgressIndicator final : public KestrinCore::ImportListener {
 public:
  CoreImportProgressIndicator();
  ~CoreImportProgressIndicator();
  void NotesCopied(int32_t count) override;
  void NotesProcessed(int32_t count) override;
  void ImportFinished() override;

 private:
  enum class Phase { None, Copying, Processing, Saving };
  bool IsShowDue(Phase phase);

  std::unique_ptr<ProgressIndicator> inner_;
  Phase phase_ = Phase::None;
  QElapsedTimer sinceLastShow_;
  QElapsedTimer sinceLastTurn_;
  bool escaped_ = false;
};

// A long undo or redo step's count on a cancelable indicator, made once a first chunk of the
// replay is done, so that short steps show nothing; held Esc stops the step, which leaves the
// notebook as it was. Cancelled tells the caller that the step stopped at the person's wish.
class RevisionStepProgressIndicator final : public KestrinCore::RevisionStepProgress {
 public:
  explicit RevisionStepProgressIndicator(bool undo);
  ~RevisionStepProgressIndicator();
  bool StatementsDone(uint64_t done, uint64_t total) override;
  bool Cancelled() const { return cancelled_; }

 private:
  bool undo_;
  bool cancelled_ = false;
  std::unique_ptr<CancelableProgressIndicator> inner_;
};

// A rebuild of the index's count on a cancelable indicator; held Esc stops the rebuild, which
// leaves the index as it was.
class IndexRebuildProgressIndicator final : public KestrinCore::IndexRebuildProgress {
 public:
  IndexRebuildProgressIndicator();
  ~IndexRebuildProgressIndicator();
  bool NotesIndexed(uint64_t done) override;

 private:
  std::unique_ptr<CancelableProgressIndicator> inner_;
  QElapsedTimer sinceLastShow_;
};

// The desktop dock's launcher entry of the program: a fraction 0 to 1, or shown without one, or
// nothing. Only a signal on the session bus; nothing happens where no bus or dock is.
void MirrorLauncherProgress(bool visible, double fraction);

}  // namespace Kestrin
