#!/bin/sh
# pdftotext.sh DOCUMENT TEXT: the text of a PDF file, as UTF-8.
exec pdftotext -enc UTF-8 -nopgbrk "$1" "$2"
