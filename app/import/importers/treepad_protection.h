// The node texts of password-protected TreePad files. Each item (a node's text, the draft pad)
// is one text in the XXencode alphabet ("+-0-9A-Za-z", six bits per character, most significant
// first; other characters skipped). Decoded it is a 16-byte initialisation vector followed by
// Twofish-CBC blocks under a 256-bit key, the plain text padded as in PKCS #7. Our choices where
// the format leaves them open: the key is SHA-256 of the password bytes (legacy code page); a
// node's plain text is its title, a line break (LF, or CR LF) and its body. Files protected by
// TreePad itself may use another derivation and then do not open.
#pragma once

#include <QByteArray>

#include "import/importers/treepad_import.h"

namespace Kestrin {

// The six-bit decoding; leftover bits at the end are dropped.
QByteArray DecodeTreePadBase64(const QByteArray& text);
// Twofish-CBC with PKCS #7 padding under the key; false on a bad length or padding.
bool DecryptTreePadItem(const QByteArray& key, const QByteArray& encoded, QByteArray& plain);
// The 256-bit key of a password; empty for an empty password.
QByteArray MakeTreePadKey(const QByteArray& password);

// True when the password fits: every item that holds text decrypts with a valid padding (a
// random padding passes about one time in 256, so a single item proves little). Then titles,
// bodies and the draft pad are replaced; otherwise nothing changes.
bool DecryptTreePadNodes(TreePadNodes& nodes, QByteArray& draftPad, const QByteArray& password);

}  // namespace Kestrin
