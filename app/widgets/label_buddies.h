// A label's "&" marks the letter that reaches its field; without a field Qt shows the "&" itself.
#pragma once

class QWidget;

namespace Kestrin {

// Gives each label of the form whose text has an "&" mnemonic and no buddy the field laid out
// after it: the next cell of its grid or form row, else the next field of its box layout (or
// the cell below it in a grid). A label with no such field is left as it is.
void AttachLabelBuddies(QWidget* form);

}  // namespace Kestrin
