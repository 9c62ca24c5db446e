/*
 * Wraps the current string loader so that loaded texts pass through StripResStringContext.
 */
#include "base/localization_hook.h"

namespace Kestrin {
namespace {

constexpr QChar kContextSeparator(u'\u0004');

LoadResStringFunction previousLoader = nullptr;

}  // namespace

void InstallResStringHook() {
  const LoadResStringFunction current = GetLoadResStringFunc();
  // Keeping the hook as its own previous loader would make LoadResStringHook call itself without
  // end.
  if (!current || current == &LoadResStringHook) return;
  // Stored before the hook goes in, so its first call already finds the loader.
  previousLoader = current;
  SetLoadResStringFunc(&LoadResStringHook);
}

QString LoadResStringHook(const ResStringRec& record) {
  return StripResStringContext(previousLoader ? previousLoader(record)
                                              : LoadResStringFromModule(record));
}

QString StripResStringContext(const QString& text) {
  const qsizetype separator = text.indexOf(kContextSeparator);
  return separator < 0 ? text : text.mid(separator + 1);
}

}  // namespace Kestrin
