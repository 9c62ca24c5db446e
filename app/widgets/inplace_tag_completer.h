// The completion list of a tags value while it is edited in place (the attributes pane's Tags
// row, a criteria row of the Tags attribute). The popup itself belongs to the layer that owns
// the program's autocomplete popup; the editors' owners hand its factory to them.
// The editors ask the completer first for the keys its popup uses.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>

class QKeyEvent;
class QLineEdit;

namespace Kestrin {

class InplaceTagCompleter {
 public:
  virtual ~InplaceTagCompleter() = default;
  virtual bool IsPopupVisible() const = 0;
  // True when the popup used the key.
  virtual bool HandleKeyDown(QKeyEvent& event) = 0;
};

// chosen receives the tag the user picked; the editor outlives the completer.
using InplaceTagCompleterFactory = std::function<std::unique_ptr<InplaceTagCompleter>(
    QLineEdit& editor, const QStringList& items, std::function<void(const QString&)> chosen)>;

}  // namespace Kestrin
