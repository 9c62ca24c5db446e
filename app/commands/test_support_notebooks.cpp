/*
 * Builds a shown window with a status bar and two sets of progress controls, and registers it for
 * the tests that need an open main window. The core and its owner refer to each other: the core
 * reads the owner's public members at each call, so a test can swap them at any time.
 */
#include "commands/notebook_test_support.h"
#include "commands/test_main_core.h"

namespace Kestrin {

// Answers from the test window's own objects.
class NotebookMainCore final : public TestMainCore {
 public:
  explicit NotebookMainCore(NotebookTestWindow& owner) : owner_(owner) {}

  Window* GetWindow() override { return &owner_.window; }
  WindowSessionStores* GetSessionStores() override { return owner_.sessionStores; }
  QStatusBar* GetStatusBar() override { return owner_.statusBar; }
  ProgressControls GetStatusBarProgress() override {
    return {owner_.statusPanel, owner_.statusLabel, owner_.statusBarProgress};
  }
  ProgressControls GetFloatProgress() override {
    return {owner_.floatPanel, owner_.floatLabel, owner_.floatBar};
  }
  void PostRevisionsRefresh() override { ++owner_.revisionRefreshes; }

 private:
  NotebookTestWindow& owner_;
};

// The core is made while the other members are not yet built, so its constructor may only keep the
// reference.
NotebookTestWindow::NotebookTestWindow()
    : core_(std::make_unique<NotebookMainCore>(*this)),
      form(core_->form.get()),
      session(core_->session),
      window(1, core_.get(), form, &dispatcher, [this]() -> CommandContainer* { return &window; }) {
  form->resize(600, 400);
  statusBar = new QStatusBar(form);
  statusBar->setGeometry(0, 376, 600, 24);
  // Made without a parent, since insertWidget gives it to the status bar.
  statusPanel = new QWidget;
  statusBar->insertWidget(0, statusPanel, 1);
  statusLabel = new QLabel(statusPanel);
  statusBarProgress = new QProgressBar(statusPanel);
  statusBarProgress->setTextVisible(false);
  statusBarProgress->setGeometry(0, 2, 200, 16);
  statusPanel->hide();
  floatPanel = new QWidget(form);
  floatPanel->resize(10, 24);
  floatLabel = new QLabel(floatPanel);
  floatLabel->move(4, 4);
  floatBar = new QProgressBar(floatPanel);
  floatBar->setTextVisible(false);
  floatBar->setGeometry(0, 4, 150, 16);
  floatPanel->hide();
  form->show();
  GetOpenCoreSessions()->AddListener(this);
  if (MainFormCollection* windows = GetMainFormCollection()) windows->Add(core_.get());
}

// Undoes both registrations before closing the views. The globals are checked for null because
// they may already be gone by then.
NotebookTestWindow::~NotebookTestWindow() {
  if (MainFormCollection* windows = GetMainFormCollection()) windows->Remove(core_.get());
  if (OpenCoreSessions* sessions = GetOpenCoreSessions()) sessions->RemoveListener(this);
  for (View* view : window.GetViews()) window.GetViewManager()->CloseView(view);
}

MainCore* NotebookTestWindow::Core() { return core_.get(); }

// The form pointer is only a copy of the one core_ owns, so it is cleared before the widget is
// deleted.
void NotebookTestWindow::CloseForm() {
  form = nullptr;
  core_->form.reset();
}

}  // namespace Kestrin
