/*
 * Joins a line edit to an EditorAutoCompleter, so that tags are offered while the user types and
 * the chosen text goes to a callback. Key presses and releases arrive through an event filter on
 * the box, key-downs through HandleKeyDown from the owner.
 */
#include "panes/inplace_tag_completion.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "panes/editor_auto_completer.h"
#include "widgets/plain_editor_adaptors.h"

namespace Kestrin {
namespace {

// The box's typing reaches the completer through this filter; the navigation keys come from the
// owner, which asks first.
class PopupTagCompleter final : public QObject, public InplaceTagCompleter {
 public:
  PopupTagCompleter(QLineEdit& editor, const QStringList& items,
                    std::function<void(const QString&)> chosen)
      : editor_(&editor),
        completer_(
            std::make_unique<CustomEditAdaptor>(&editor), &editor, -editor.fontMetrics().height(),
            editor.window(),
            [chosen = std::move(chosen)](const QString& text, const QString&, int) {
              if (chosen) chosen(text);
            },
            QString()) {
    completer_.ShowItems(items);
    editor.installEventFilter(this);
  }
  // The filter is taken off while completer_ still exists, so no key can reach a destroyed
  // completer.
  ~PopupTagCompleter() override {
    if (editor_ != nullptr) editor_->removeEventFilter(this);
  }

  bool IsPopupVisible() const override { return completer_.IsPopupVisible(); }
  bool HandleKeyDown(QKeyEvent& event) override { return completer_.HandleKeyDown(event); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != editor_) return false;
    // A true result keeps the key from the line edit. Releases are passed on in either case.
    if (event->type() == QEvent::KeyPress)
      return completer_.HandleKeyPress(*static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::KeyRelease)
      completer_.HandleKeyUp(*static_cast<QKeyEvent*>(event));
    return false;
  }

 private:
  // Becomes null if the box is destroyed first, which the destructor relies on.
  QPointer<QLineEdit> editor_;
  EditorAutoCompleter completer_;
};

}  // namespace

std::unique_ptr<InplaceTagCompleter> CreatePopupTagCompleter(
    QLineEdit& editor, const QStringList& items, std::function<void(const QString&)> chosen) {
  return std::make_unique<PopupTagCompleter>(editor, items, std::move(chosen));
}

}  // namespace Kestrin
