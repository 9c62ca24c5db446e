// What "View.Print" and "View.PrintPreview" print. The numbers are kept: the settings store the
// range used last and the command argument carries it.
#pragma once

namespace Kestrin {

enum class PrintRange : int {
  kAllNotes = 0,
  kSelectedBranches = 1,
  kSelectedNotes = 2,
  // The shown note's text, as the editor has it.
  kNoteText = 3,
  kNoteList = 5
};

}  // namespace Kestrin
