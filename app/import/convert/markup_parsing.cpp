/*
 * Turns markup text into tinyxml2 documents in two ways. HTML goes through the white space
 * protection and then straight to the parser, while stored note markup is first read and rewritten
 * by the library and then takes the same path. The functions keep no state between calls; the
 * result is in the caller's document.
 */
#include "import/convert/markup_parsing.h"

#include "interop/core_conversions.h"

namespace Kestrin {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Copies tags and text runs by turns, changing only blank runs: "<b>a</b> <i>b</i>" becomes
// "<b>a</b>&#32;<i>b</i>".
QByteArray ProtectWhitespaceBetweenTags(const QByteArray& markup) {
  QByteArray result;
  result.reserve(markup.size() + markup.size() / 16);
  const qsizetype size = markup.size();
  qsizetype i = 0;
  while (i < size) {
    const char c = markup[i];
    if (c == '<') {
      // A tag, up to its ">" outside quotes.
      char quote = 0;
      // Quotes are tracked so that the ">" in title="a > b" does not end the tag and make the rest
      // of the value look like text.
      qsizetype end = i + 1;
      for (; end < size; ++end) {
        const char t = markup[end];
        if (quote) {
          if (t == quote) quote = 0;
        } else if (t == '"' || t == '\'') {
          quote = t;
        } else if (t == '>') {
          break;
        }
      }
      // A tag that never closes takes the rest of the markup and is copied unchanged.
      const qsizetype stop = end < size ? end + 1 : size;
      result.append(markup.constData() + i, stop - i);
      i = stop;
      continue;
    }
    qsizetype end = i;
    while (end < size && markup[end] != '<') ++end;
    bool blank = true;
    for (qsizetype k = i; k < end && blank; ++k) blank = IsBlank(markup[k]);
    // Blanks before the first tag or after the last one are copied as they are, since they
    // separate no two tags.
    if (blank && i > 0 && markup[i - 1] == '>' && end < size) {
      for (qsizetype k = i; k < end; ++k) {
        result.append("&#");
        result.append(QByteArray::number(static_cast<int>(markup[k])));
        result.append(';');
      }
    } else {
      result.append(markup.constData() + i, end - i);
    }
    i = end;
  }
  return result;
}

bool ParseMarkupDocument(tinyxml2::XMLDocument& document, const QByteArray& markup) {
  // The local copy may go at the end of the call, because tinyxml2 parses its own copy of the
  // text.
  const QByteArray protectedMarkup = ProtectWhitespaceBetweenTags(markup);
  return document.Parse(protectedMarkup.constData(), static_cast<size_t>(protectedMarkup.size())) ==
         tinyxml2::XML_SUCCESS;
}

QByteArray ReadNoteMarkupUtf8(const QByteArray& markup, KestrinCore::MarkupRepair repair) {
  const CoreStringPtr read(::ReadNoteMarkup(*ToCoreStringFromUtf8(markup), repair));
  return read ? ToUtf8String(*read) : QByteArray();
}

bool ReadNoteMarkupDocument(tinyxml2::XMLDocument& document, const QByteArray& markup,
                            KestrinCore::MarkupRepair repair) {
  // Cleared first so that the early return leaves no nodes of an earlier parse; the second Clear
  // removes what a failed parse left.
  document.Clear();
  const QByteArray read = ReadNoteMarkupUtf8(markup, repair);
  if (read.isEmpty()) return false;
  if (ParseMarkupDocument(document, read) && document.RootElement()) return true;
  document.Clear();
  return false;
}

}  // namespace Kestrin
