/*
 * Sends text loads through one process-wide function pointer; a replacement may call
 * LoadResStringFromModule for the plain text, but calling LoadResString would bring it back to
 * itself without end.
 */
#include "platform/res_string.h"

namespace Kestrin {
namespace {

LoadResStringFunction loadResStringFunc = &LoadResStringFromModule;

}  // namespace

LoadResStringFunction GetLoadResStringFunc() { return loadResStringFunc; }

void SetLoadResStringFunc(LoadResStringFunction loader) { loadResStringFunc = loader; }

QString LoadResStringFromModule(const ResStringRec& record) {
  if (!record.module || !record.module->lookUp) return QString();
  return record.module->lookUp(record.id);
}

QString LoadResString(const ResStringRec& record) {
  return loadResStringFunc ? loadResStringFunc(record) : LoadResStringFromModule(record);
}

}  // namespace Kestrin
