// String resources: a record names a text by its module and 16-bit identifier, and every load
// goes through one replaceable loader function, so a hook placed there sees every text.
#pragma once

#include <QString>
#include <cstdint>

namespace Kestrin {

// A module's string table: the text of an identifier, empty when it has none.
struct ResourceModule {
  QString (*lookUp)(uint16_t id);
};

struct ResStringRec {
  const ResourceModule* module;
  uint16_t id;
};

using LoadResStringFunction = QString (*)(const ResStringRec& record);

// The loader in use; at start the plain table look-up.
LoadResStringFunction GetLoadResStringFunc();
void SetLoadResStringFunc(LoadResStringFunction loader);
// The plain look-up, without any hook.
QString LoadResStringFromModule(const ResStringRec& record);

// Loads a text through the loader in use.
QString LoadResString(const ResStringRec& record);

}  // namespace Kestrin
