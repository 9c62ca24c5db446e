#include "widgets/app_update.h"

#include <QWidget>

namespace Kestrin {
namespace {

int depth = 0;

}  // namespace

void BeginAppUpdate() { ++depth; }

void EndAppUpdate() {
  if (depth != 0) --depth;
}

bool IsAppUpdating() { return depth != 0; }

int GetAppUpdateDepth() { return depth; }

ScopedAppUpdate::ScopedAppUpdate() : ScopedAppUpdate(nullptr) {}

ScopedAppUpdate::ScopedAppUpdate(QWidget* window) : window_(window) {
  BeginAppUpdate();
  if (window_) window_->setUpdatesEnabled(false);
}

ScopedAppUpdate::~ScopedAppUpdate() {
  if (window_) {
    window_->setUpdatesEnabled(true);
    window_->repaint();
  }
  EndAppUpdate();
}

}  // namespace Kestrin
