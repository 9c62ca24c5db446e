#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

namespace Kestrin {

// Runs a refresh that the focused control does not need once the keys typed into that control
// have rested, so that they never wait behind it; any other input (a click, a key elsewhere)
// runs it first, since it could act on what the refresh brings up to date.
class RefreshAfterTyping final : public QObject {
 public:
  // Owned by owner; gone once the refresh has run.
  static RefreshAfterTyping* Start(QObject* owner, std::function<void()> refresh,
                                   std::chrono::milliseconds rest);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  RefreshAfterTyping(QObject* owner, std::function<void()> refresh, std::chrono::milliseconds rest);
  void Run();

  std::function<void()> refresh_;
  QPointer<QWidget> focus_;
  QTimer rest_;
};

}  // namespace Kestrin
