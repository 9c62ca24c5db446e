/*
 * Builds the widget on the first request and hands out that same one until it is destroyed; a
 * later request then builds a new one.
 */
#include "commands/dummy_dialog.h"

#include <QWidget>
#include <memory>

namespace Kestrin {
namespace {
constexpr QSize kDummySize(635, 300);
std::unique_ptr<QWidget> dummy;
}  // namespace

QWidget* GetDummyDialog() {
  if (!dummy) {
    dummy = std::make_unique<QWidget>();
    dummy->setObjectName(QStringLiteral("DummyDialog"));
    dummy->setAttribute(Qt::WA_DontShowOnScreen);
    dummy->resize(kDummySize);
  }
  return dummy.get();
}

void DestroyDummyDialog() { dummy.reset(); }

}  // namespace Kestrin
