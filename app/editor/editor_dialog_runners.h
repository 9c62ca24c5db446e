// The modal dialogs a rich editor adaptor runs for its table and symbol commands, handed to it
// by whoever makes it. An adaptor without them splits a cell into single cells, shows no table
// properties and picks a symbol through the program's picker dialog.
#pragma once

#include "editor/split_cells_dialog.h"
#include "editor/symbol_picker.h"
#include "editor/table_properties.h"
#include "editor/table_properties_dialog.h"

namespace Kestrin {

struct EditorDialogRunners {
  SplitCellsDialogRunner splitCells;
  TablePropertiesDialogRunner tableProperties;
  SymbolPickerRunner symbol;
};

// The program's own dialogs.
inline EditorDialogRunners ProgramEditorDialogRunners() {
  return {&RunSplitCellsDialog, &RunTablePropertiesDialog, {}};
}

}  // namespace Kestrin
