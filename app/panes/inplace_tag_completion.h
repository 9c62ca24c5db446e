// The completion of tags values edited in place (the attributes pane's Tags row, a criteria row
// of the Tags attribute) through the program's one completion popup: the tag at the caret is
// offered from the notebook's tags while the user types, Ctrl+Space lists them all, and the
// popup takes the navigation keys while it shows.
#pragma once

#include "widgets/inplace_tag_completer.h"

namespace Kestrin {

// The program's InplaceTagCompleterFactory.
std::unique_ptr<InplaceTagCompleter> CreatePopupTagCompleter(
    QLineEdit& editor, const QStringList& items, std::function<void(const QString&)> chosen);

}  // namespace Kestrin
