// One hidden widget per process, the parent of invisible helper widgets that text conversion
// makes (the importers' rich-text controls). Made on first use; freed when the program's
// commands shut down.
#pragma once

class QWidget;

namespace Kestrin {

QWidget* GetDummyDialog();
void DestroyDummyDialog();

}  // namespace Kestrin
