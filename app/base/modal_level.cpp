#include "base/modal_level.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QVariant>

namespace Kestrin {
namespace {

// Counts the modal widget windows between their show and their hide (or their end). Base knows
// no widget class: a widget answers through its "modal" property, true for a window whose
// modality is not NonModal. Spontaneous show and hide (minimizing, restoring) change nothing.
class ModalWindowCounter : public QObject {
 public:
  explicit ModalWindowCounter(QObject* application) : QObject(application) {}

  int Count() const { return static_cast<int>(shown_.size()); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && !event->spontaneous() &&
        watched->isWidgetType()) {
      if (type == QEvent::Hide) {
        shown_.remove(watched);
      } else if (watched->property("modal").toBool() && !shown_.contains(watched)) {
        shown_.insert(watched);
        connect(watched, &QObject::destroyed, this, &ModalWindowCounter::Forget,
                Qt::UniqueConnection);
      }
    }
    return false;
  }

 private:
  void Forget(QObject* gone) { shown_.remove(gone); }

  QSet<QObject*> shown_;
};

QPointer<ModalWindowCounter> counter;

void InstallModalWindowCounter() {
  QCoreApplication* application = QCoreApplication::instance();
  counter = new ModalWindowCounter(application);
  application->installEventFilter(counter);
}

}  // namespace

// Runs when the application object is made, or at once when this library loads after it.
Q_COREAPP_STARTUP_FUNCTION(InstallModalWindowCounter)

int GetModalLevel() {
  if (QCoreApplication::instance() == nullptr || counter.isNull()) return 0;
  return counter->Count();
}

}  // namespace Kestrin
