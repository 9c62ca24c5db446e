/*
 * Keeps one factory for the whole process and passes each request on to it; while none is set,
 * creation returns null, so callers must cope without a completer.
 */
#include "widgets/inplace_tag_completer.h"

namespace Kestrin {
namespace {

// Made on first use, so setting it during static initialization works too.
InplaceTagCompleterFactory& Factory() {
  static InplaceTagCompleterFactory factory;
  return factory;
}

}  // namespace

void SetInplaceTagCompleterFactory(InplaceTagCompleterFactory factory) {
  Factory() = std::move(factory);
}

std::unique_ptr<InplaceTagCompleter> CreateInplaceTagCompleter(
    QLineEdit& editor, const QStringList& items, std::function<void(const QString&)> chosen) {
  if (!Factory()) return nullptr;
  return Factory()(editor, items, std::move(chosen));
}

}  // namespace Kestrin
