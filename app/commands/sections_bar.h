// The bar of views in multi-section mode, as the window commands and the view life-cycle service
// reach it: one tab per open view of the active view's section group. The panes layer makes one
// per main window.
#pragma once

namespace Kestrin {

class SectionsBarPresenter {
 public:
  virtual ~SectionsBarPresenter() = default;
  // Rebuilds the tabs.
  virtual void Refresh() = 0;
  // The tab before (after) the active one, wrapping round at the ends; nothing without an
  // active view.
  virtual void ActivatePreviousTab() = 0;
  virtual void ActivateNextTab() = 0;
};

}  // namespace Kestrin
