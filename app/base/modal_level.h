// The application's modal level: the number of modal top-level windows shown at present. Every
// modal widget window counts (QDialog::exec, message boxes, file dialogs), seen by an event filter
// that the library installs on the application object as soon as it exists; without an
// application object the level is 0.
#pragma once

namespace Kestrin {

int GetModalLevel();

}  // namespace Kestrin
