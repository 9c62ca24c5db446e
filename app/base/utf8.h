// UTF-8 written by hand where text is built byte by byte (envelopes, JSON writers).
#pragma once

namespace Kestrin {

// Writes the code point (at most U+10FFFF, no surrogate) as UTF-8 into `out`, which holds four
// bytes; gives the number written.
int EncodeUtf8(char32_t point, char* out);

}  // namespace Kestrin
