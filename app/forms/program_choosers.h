// The program's own choosers for the options dialog: the font dialog for the editor and tree
// fonts and the edit-shortcut dialog for keys; folders, files, colours, state images and
// messages stay the desktop's.
#pragma once

#include <memory>

#include "options/options_choosers.h"

namespace Kestrin {

// Over the desktop's choosers, which do what the program has no dialog of its own for.
std::unique_ptr<OptionsChoosers> CreateProgramChoosers(std::unique_ptr<OptionsChoosers> desktop);

// The font dialog for note titles, as the note list's formatting command runs it.
bool RunNoteTitleFormattingDialog(KestrinCore::CharacterFormatting& formatting);

}  // namespace Kestrin
