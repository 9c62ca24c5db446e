// Small HTML jobs shared by the importers, the exports and the editors: escaping, cleaning
// through the library, code snippets, the clipboard's HTML envelope (a header of byte offsets
// followed by the page) and preview pages of long plain texts written as UTF-8 streams.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/html_text.h"
#include "platform/color.h"

namespace Kestrin {

// What CleanHtmlUtf8 keeps of the cleaned page.
enum class CleanHtmlPart : int { Document = 0, Body = 1 };
// The library's cleaner over UTF-8 HTML; empty when cleaning fails. Invalid UTF-8 in the input
// is read as U+FFFD.
QByteArray CleanHtmlUtf8(const QByteArray& html, CleanHtmlPart part);
// The same, keeping the foreign elements named (comma-separated): empty, inline and block ones.
QByteArray CleanHtmlUtf8KeepingTags(const QByteArray& html, CleanHtmlPart part,
                                    const QByteArray& emptyTags, const QByteArray& inlineTags,
                                    const QByteArray& blockTags);

QString AppendNbsp(const QString& text, int count);

// The value of the named property in a style attribute's characters (its references decoded),
// trimmed; empty when the style does not set it. The last declaration of the name counts.
std::string CssDeclarationValue(std::string_view style, std::string_view name);

// The clipboard's HTML envelope around a UTF-8 fragment, with optional head content. Offsets are
// byte offsets written as eight digits; the fragment range runs from the start of
// "<!--StartFragment-->" to the end of "<!--EndFragment-->". The source address, when given,
// follows "SourceURL:" (line breaks in it are dropped) and the offsets count it.
QByteArray BuildClipboardHtml(const QByteArray& fragment, const QByteArray& head = {},
                              const QByteArray& sourceUrl = {});
// The envelope of one link. Address and title are escaped: other programs read this HTML.
QByteArray MakeHtmlLink(const QString& url, const QString& title);

// One block of a preview page: UTF-16 start and length, estimated height in pixels.
struct HtmlPageTextBlock {
  int32_t start = 0;
  int32_t length = 0;
  int32_t height = 0;
  bool operator==(const HtmlPageTextBlock&) const = default;
};

// Rows a line of that many characters (line feed included) wraps to.
int EstimateWrappedRows(int64_t characters);
// Cuts the text into blocks that each end after a line feed once they hold 65,536 characters,
// and never hold more than 131,072 (but for the low half of a surrogate pair). Stops before the
// block that would pass the height limit: the blocks' lengths then add up to less than the text.
std::vector<HtmlPageTextBlock> SplitTextIntoPageBlocks(const QString& text, int64_t maximumHeight);

// The prefix, the text escaped and the suffix, as a new UTF-8 stream at position 0.
std::unique_ptr<QBuffer> ConcatUtf8ToStream(const QString& prefix, const QString& text,
                                            const QString& suffix);
// The prefix, each block as an escaped code block carrying its height, and the suffix. Counted
// first and written into one allocation of exactly that size; null, with nothing allocated,
// when the memory test for the size fails.
std::unique_ptr<QBuffer> ConcatEscapedUtf8ToStream(const QString& prefix, const QString& text,
                                                   const std::vector<HtmlPageTextBlock>& blocks,
                                                   const QString& suffix);

// Writes UTF-16 as UTF-8 into memory it was given, or, made without memory, only counts the
// bytes. An unpaired surrogate is written as U+FFFD. Writing past the capacity is a caller's
// fault: the bytes beyond it are counted and not written.
class Utf8Writer {
 public:
  Utf8Writer() = default;
  Utf8Writer(char* memory, uint64_t capacity) : cursor_(memory), capacity_(capacity) {}

  void WriteUtf16(const char16_t* characters, int64_t count);
  void WriteBytes(const char* bytes);
  // As WriteUtf16, with the five HTML characters written as their entities.
  void WriteEscaped(const char16_t* characters, int64_t count);
  uint64_t GetByteCount() const { return written_; }

 private:
  void Put(const char* bytes, uint64_t length);

  char* cursor_ = nullptr;
  uint64_t capacity_ = 0;
  uint64_t written_ = 0;
};

}  // namespace Kestrin
