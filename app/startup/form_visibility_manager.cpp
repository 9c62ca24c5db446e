/*
 * Minimises and restores the main window and takes the program's other windows along. Collect
 * notes the visible windows without an owner and every owner of a window; hiding then works
 * through these lists, and showing reads the same lists again. They are filled when the hide count
 * leaves 0 and cleared when it returns there. The entries are weak pointers, so a window deleted
 * in between is skipped.
 */
#include "startup/form_visibility_manager.h"

#include <QApplication>
#include <algorithm>

namespace Kestrin {
namespace {

// The window that owns a top-level window; null for a window without a parent.
QWidget* OwnerOf(const QWidget* window) {
  QWidget* parent = window->parentWidget();
  return parent != nullptr ? parent->window() : nullptr;
}

}  // namespace

FormVisibilityManager::FormVisibilityManager(QWidget& mainWindow) : mainWindow_(mainWindow) {}

void FormVisibilityManager::Minimize() {
  if (mainWindow_.isMinimized()) return;
  SetOtherWindowsVisible(false);
  reDisable_ = !mainWindow_.isEnabled();
  if (reDisable_) mainWindow_.setEnabled(true);
  mainWindow_.setWindowState(mainWindow_.windowState() | Qt::WindowMinimized);
}

void FormVisibilityManager::Restore() {
  if (!mainWindow_.isMinimized()) return;
  // Only the minimised bit is removed, so a maximised window comes back maximised.
  mainWindow_.setWindowState((mainWindow_.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  mainWindow_.show();
  mainWindow_.activateWindow();
  if (reDisable_ && mainWindow_.isEnabled()) {
    mainWindow_.setEnabled(false);
    reDisable_ = false;
  }
  if (mainWindow_.isMinimized() && !mainWindow_.isVisible()) {
    mainWindow_.setWindowState(Qt::WindowNoState);
    mainWindow_.show();
  }
  SetOtherWindowsVisible(true);
  // Comes last, since showing the other windows can move the keyboard focus.
  if (QWidget* focus = mainWindow_.focusWidget()) focus->setFocus();
}

void FormVisibilityManager::Collect() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isWindow()) continue;
    // A window the window manager does not manage, such as the tray icon's, is no form: hiding
    // it would take away the way back to the window.
    if (window->windowFlags().testFlag(Qt::BypassWindowManagerHint)) continue;
    QWidget* owner = OwnerOf(window);
    if (owner != nullptr) {
      // Each owner is entered once, so its index identifies it in hiddenPopups_.
      if (std::find(popupOwners_.begin(), popupOwners_.end(), owner) == popupOwners_.end())
        popupOwners_.emplace_back(owner);
      continue;
    }
    if (window != &mainWindow_ && window->isVisible()) hiddenWindows_.emplace_back(window);
  }
}

void FormVisibilityManager::SetOtherWindowsVisible(bool visible) {
  if (QApplication::instance() == nullptr) return;
  if (!visible) {
    if (hideCount_ == 0) {
      Collect();
      for (auto it = hiddenWindows_.rbegin(); it != hiddenWindows_.rend(); ++it) {
        if (*it) (*it)->hide();
      }
      for (size_t index = popupOwners_.size(); index-- > 0;) {
        if (!popupOwners_[index]) continue;
        for (QWidget* window : QApplication::topLevelWidgets()) {
          // Only visible windows are recorded; a dialog that was hidden already stays hidden on
          // restoring.
          if (window->isWindow() && window->isVisible() && OwnerOf(window) == popupOwners_[index]) {
            window->hide();
            hiddenPopups_.emplace_back(index, window);
          }
        }
      }
    }
    ++hideCount_;
    return;
  }
  // A surplus show request ends here, so the count does not fall below 0.
  if (hideCount_ <= 0) return;
  // After two hide requests the first show takes the count from 2 to 1 and shows nothing; the
  // second reaches 0 and goes on.
  if (--hideCount_ > 0) return;
  for (auto it = hiddenWindows_.rbegin(); it != hiddenWindows_.rend(); ++it) {
    if (*it) (*it)->show();
  }
  for (size_t index = popupOwners_.size(); index-- > 0;) {
    for (auto& [owner, window] : hiddenPopups_) {
      if (owner == index && window) window->show();
    }
  }
  hiddenWindows_.clear();
  popupOwners_.clear();
  hiddenPopups_.clear();
}

}  // namespace Kestrin
