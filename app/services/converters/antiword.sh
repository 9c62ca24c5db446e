#!/bin/sh
# antiword.sh DOCUMENT TEXT: the text of a Word 97 document, as UTF-8, without line wrapping.
exec antiword -m UTF-8.txt -w 0 "$1" > "$2"
