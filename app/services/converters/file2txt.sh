#!/bin/sh
# file2txt.sh DOCUMENT TEXT: the text of a spreadsheet (xlsx, xls) or a slide show (pptx).
case "$1" in
  *.[xX][lL][sS][xX]) exec xlsx2csv --all "$1" > "$2" ;;
  *.[xX][lL][sS]) exec xls2csv -d utf-8 "$1" > "$2" ;;
  *.[pP][pP][tT][xX])
    # The slides' paragraphs, one a line, with the XML entities undone.
    unzip -p "$1" 'ppt/slides/slide*.xml' |
      sed -e 's#</a:p>#\n#g' -e 's/<[^>]*>//g' -e 's/&lt;/</g' -e 's/&gt;/>/g' \
          -e 's/&quot;/"/g' -e "s/&apos;/'/g" -e 's/&amp;/\&/g' > "$2" ;;
  *) exit 1 ;;
esac
