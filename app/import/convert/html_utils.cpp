/*
 * Builds HTML as bytes whose sizes and offsets must be exact, and wraps the library's cleaner for
 * UTF-8 callers. The clipboard envelope is written with placeholders as wide as the final numbers,
 * which are filled in as the positions become known. Preview pages start with the text being cut
 * into blocks of estimated height. Stream functions then run the same writes twice through
 * Utf8Writer, first without memory to count the bytes and then into a buffer of that size.
 */
#include "import/convert/html_utils.h"

#include <QStringList>
#include <algorithm>
#include <cstring>

#include "api/text_conversions.h"
#include "base/file_utils.h"
#include "base/utf8.h"
#include "interop/core_conversions.h"
#include "markup/css_declarations.h"

namespace Kestrin {
namespace {

constexpr QStringView kNbsp = u"&nbsp;";

// The envelope's header: its placeholders are as long as the eight digits that replace them.
constexpr char kVersionLine[] = "Version:1.0\n";
constexpr char kStartHtmlField[] = "StartHTML:";
constexpr char kEndHtmlField[] = "EndHTML:";
constexpr char kStartFragmentField[] = "StartFragment:";
constexpr char kEndFragmentField[] = "EndFragment:";
// The four marks must differ from one another, because ReplaceMark replaces each occurrence of the
// one it is given.
constexpr char kStartHtmlMark[] = "---11---";
constexpr char kEndHtmlMark[] = "---22---";
constexpr char kStartFragmentMark[] = "---33---";
constexpr char kEndFragmentMark[] = "---44---";
constexpr char kPageStart[] = "<html><meta charset=\"UTF-8\"><body>";
constexpr char kPageWithHeadStart[] = "<html><head><meta charset=\"UTF-8\">";
constexpr char kHeadEnd[] = "</head><body>";
constexpr char kStartFragment[] = "<!--StartFragment-->";
constexpr char kEndFragment[] = "<!--EndFragment-->";
// Must begin with the same text as kEndFragment: the EndFragment offset is computed from that
// constant's length, but the bytes written come from this one.
constexpr char kPageEnd[] = "<!--EndFragment--></body></html>";
constexpr int kOffsetDigits = 8;

// Preview pages.
constexpr int kRowCharacters = 125;
constexpr int kRowHeight = 18;
constexpr int64_t kBlockSoftLimit = 65536;
constexpr int64_t kBlockHardLimit = 131072;
constexpr char kCodeBlockStart[] =
    "<pre class=\"language-none\" style=\"contain-intrinsic-height:auto %1px\">"
    "<code class=\"language-none\">";
constexpr char kCodeBlockEnd[] = "</code></pre>";

constexpr char16_t kReplacement = 0xFFFD;

// Zero padding keeps the text's length unchanged, so offsets measured before a replacement still
// hold after it. Eight digits reach 99,999,999.
void ReplaceMark(QByteArray& text, const char* mark, qsizetype value) {
  text.replace(mark, QByteArray::number(value).rightJustified(kOffsetDigits, '0'));
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The code points of a piece of UTF-16, written as UTF-8 (or their entities) through a writer.
template <class Emit>
void ForEachCodePoint(const char16_t* characters, int64_t count, Emit emit) {
  for (int64_t i = 0; i < count; ++i) {
    const char16_t c = characters[i];
    char32_t point = c;
    if (IsHighSurrogate(c)) {
      // A high surrogate at the end of the piece counts as unpaired even if its low half follows
      // in the string, so callers must not cut between the two.
      if (i + 1 < count && IsLowSurrogate(characters[i + 1])) {
        // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        point =
            0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (characters[i + 1] - 0xDC00);
        ++i;
      } else {
        point = kReplacement;
      }
    } else if (IsLowSurrogate(c)) {
      point = kReplacement;
    }
    // The original unit goes along so that the receiver can tell a character that stands for
    // itself from a combined pair or a replacement.
    emit(point, c);
  }
}

// The pointer is a view into the string's own data and holds only while the string lives
// unchanged.
const char16_t* Utf16Of(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.constData());
}

// Both passes of a preview page go through this, so counting and writing cannot disagree.
void WritePreview(Utf8Writer& writer, const QString& prefix, const QString& text,
                  const std::vector<HtmlPageTextBlock>& blocks, const QString& suffix) {
  // Prefix and suffix are markup and go out as they are; only the blocks' text is escaped.
  writer.WriteUtf16(Utf16Of(prefix), prefix.size());
  for (const HtmlPageTextBlock& block : blocks) {
    const QByteArray start = QString::fromLatin1(kCodeBlockStart).arg(block.height).toUtf8();
    writer.WriteBytes(start.constData());
    // A block that reaches past the text is cut to what is left: start 90 and length 20 in a text
    // of 100 write 10 characters. The start itself must lie within the text.
    const int64_t length = std::clamp<int64_t>(block.length, 0, text.size() - block.start);
    writer.WriteEscaped(Utf16Of(text) + block.start, length);
    writer.WriteBytes(kCodeBlockEnd);
  }
  writer.WriteUtf16(Utf16Of(suffix), suffix.size());
}

// The stream keeps ownership of the bytes, and the pointer handed back is good only as long as the
// stream. The resized bytes have no set content, so the caller has to fill them all.
std::unique_ptr<QBuffer> StreamOfSize(uint64_t size, QByteArray*& bytes) {
  auto stream = std::make_unique<QBuffer>();
  stream->buffer().resize(static_cast<qsizetype>(size));
  bytes = &stream->buffer();
  return stream;
}

}  // namespace

QByteArray CleanHtmlUtf8(const QByteArray& html, CleanHtmlPart part) {
  // Decoding and encoding again looks redundant, but it is what turns invalid UTF-8 into U+FFFD
  // before the library sees it.
  const CoreStringPtr input = ToCoreStringFromUtf8(QString::fromUtf8(html).toUtf8());
  // The number is passed straight through, so the values of CleanHtmlPart have to match the
  // library's enumeration.
  const CoreStringPtr cleaned(
      CleanHtml(*input, static_cast<KestrinCore::HtmlOutputPart>(static_cast<int>(part))));
  return cleaned ? ToUtf8String(*cleaned) : QByteArray();
}

QByteArray CleanHtmlUtf8KeepingTags(const QByteArray& html, CleanHtmlPart part,
                                    const QByteArray& emptyTags, const QByteArray& inlineTags,
                                    const QByteArray& blockTags) {
  // Only the HTML goes through the UTF-8 repair; the tag lists are handed over as given.
  const CoreStringPtr input = ToCoreStringFromUtf8(QString::fromUtf8(html).toUtf8());
  const CoreStringPtr empty = ToCoreStringFromUtf8(emptyTags);
  const CoreStringPtr inlines = ToCoreStringFromUtf8(inlineTags);
  const CoreStringPtr blocks = ToCoreStringFromUtf8(blockTags);
  const CoreStringPtr cleaned(
      CleanHtmlKeepingTags(*input, static_cast<KestrinCore::HtmlOutputPart>(static_cast<int>(part)),
                           *empty, *inlines, *blocks));
  return cleaned ? ToUtf8String(*cleaned) : QByteArray();
}

// Splits each declaration at its first colon, so later colons stay in the value. Names are
// compared exactly, case included. With "color: red; color: blue" the result is "blue", and a last
// declaration without a value leaves the result empty.
std::string CssDeclarationValue(std::string_view style, std::string_view name) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  const auto trimmed = [&](std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
  };
  std::string value;
  for (const std::string& declaration : KestrinCore::SplitCssDeclarations(style)) {
    const size_t colon = declaration.find(':');
    if (colon != std::string::npos &&
        trimmed(std::string_view(declaration).substr(0, colon)) == name)
      value = std::string(trimmed(std::string_view(declaration).substr(colon + 1)));
  }
  return value;
}

// Appends the entity as text, so escaping has to be done before this call, or its ampersand would
// be escaped too. A count of zero or less returns the text unchanged.
QString AppendNbsp(const QString& text, int count) {
  QString result = text;
  for (int i = 0; i < count; ++i) result += kNbsp;
  return result;
}

QByteArray BuildClipboardHtml(const QByteArray& fragment, const QByteArray& head,
                              const QByteArray& sourceUrl) {
  QByteArray url = sourceUrl;
  // A line break left in the address would end its field and start a new header line.
  url.replace('\r', QByteArray()).replace('\n', QByteArray());
  QByteArray text;
  text += kVersionLine;
  text += QByteArray(kStartHtmlField) + kStartHtmlMark + '\n';
  text += QByteArray(kEndHtmlField) + kEndHtmlMark + '\n';
  text += QByteArray(kStartFragmentField) + kStartFragmentMark + '\n';
  text += QByteArray(kEndFragmentField) + kEndFragmentMark + '\n';
  text += QByteArray(kClipboardHtmlSourceUrlField) + url + '\n';
  // The marks already have their final width, so the current size is the header's length and thus
  // the page's offset.
  ReplaceMark(text, kStartHtmlMark, text.size());
  if (head.isEmpty()) {
    text += kPageStart;
  } else {
    text += kPageWithHeadStart;
    text += head;
    text += kHeadEnd;
  }
  ReplaceMark(text, kStartFragmentMark, text.size());
  text += kStartFragment;
  // Both end offsets are computed ahead from the fragment's size, so that the fragment is appended
  // after the last replacement and its content is never searched for marks.
  ReplaceMark(text, kEndFragmentMark,
              text.size() + fragment.size() + static_cast<qsizetype>(strlen(kEndFragment)));
  ReplaceMark(text, kEndHtmlMark,
              text.size() + fragment.size() + static_cast<qsizetype>(strlen(kPageEnd)));
  text += fragment;
  text += kPageEnd;
  return text;
}

QByteArray MakeHtmlLink(const QString& url, const QString& title) {
  // The form of arg with two values substitutes both in one pass, so a percent sequence in the
  // address, such as %20, is not taken for a place marker.
  const QString link =
      QStringLiteral("<a href=\"%1\">%2</a>").arg(EscapeHtml(url), EscapeHtml(title));
  return BuildClipboardHtml(link.toUtf8());
}

// 300 characters give 300 / 125 + 1 = 3 rows and an empty line gives 1. An exact multiple is
// rounded up as well: 125 give 2.
int EstimateWrappedRows(int64_t characters) {
  return static_cast<int>(characters / kRowCharacters + 1);
}

// The blocks adjoin, each starting where the one before ended, so the end of the last one tells
// how far the text was covered. An empty text gives no blocks.
std::vector<HtmlPageTextBlock> SplitTextIntoPageBlocks(const QString& text, int64_t maximumHeight) {
  std::vector<HtmlPageTextBlock> blocks;
  const char16_t* chars = Utf16Of(text);
  const int64_t size = text.size();
  int64_t total = 0;
  int64_t start = 0;
  while (start < size) {
    int64_t rows = 0;
    int64_t lineStart = start;
    int64_t i = start;
    while (i < size) {
      const int64_t taken = i - start;
      // Tested before a character is taken, so the index is still inside the text when the pair is
      // examined.
      if (taken >= kBlockHardLimit) {
        // The low half of a pair stays with its high half.
        if (taken == kBlockHardLimit && IsLowSurrogate(chars[i]) && IsHighSurrogate(chars[i - 1]))
          ++i;
        break;
      }
      const char16_t c = chars[i++];
      if (c == u'\n') {
        rows += EstimateWrappedRows(i - lineStart);
        lineStart = i;
        if (i - start >= kBlockSoftLimit) break;
      }
    }
    // Counts the rest of a line that ended without a line feed, at the end of the text or at the
    // hard limit.
    if (lineStart < i) rows += EstimateWrappedRows(i - lineStart);
    const int64_t height = rows * kRowHeight;
    if (total + height > maximumHeight) break;
    total += height;
    blocks.push_back({static_cast<int32_t>(start), static_cast<int32_t>(i - start),
                      static_cast<int32_t>(height)});
    start = i;
  }
  return blocks;
}

std::unique_ptr<QBuffer> ConcatUtf8ToStream(const QString& prefix, const QString& text,
                                            const QString& suffix) {
  // This pass and the writing pass below must make the same calls in the same order, or the
  // buffer's size will not fit.
  Utf8Writer counter;
  counter.WriteUtf16(Utf16Of(prefix), prefix.size());
  counter.WriteEscaped(Utf16Of(text), text.size());
  counter.WriteUtf16(Utf16Of(suffix), suffix.size());
  QByteArray* bytes = nullptr;
  auto stream = StreamOfSize(counter.GetByteCount(), bytes);
  Utf8Writer writer(bytes->data(), counter.GetByteCount());
  writer.WriteUtf16(Utf16Of(prefix), prefix.size());
  writer.WriteEscaped(Utf16Of(text), text.size());
  writer.WriteUtf16(Utf16Of(suffix), suffix.size());
  stream->open(QIODevice::ReadWrite);
  return stream;
}

std::unique_ptr<QBuffer> ConcatEscapedUtf8ToStream(const QString& prefix, const QString& text,
                                                   const std::vector<HtmlPageTextBlock>& blocks,
                                                   const QString& suffix) {
  Utf8Writer counter;
  WritePreview(counter, prefix, text, blocks, suffix);
  const uint64_t size = counter.GetByteCount();
  // Asked before the buffer is allocated; callers must expect null.
  if (!IsEnoughMemoryAvailable(size)) return nullptr;
  QByteArray* bytes = nullptr;
  auto stream = StreamOfSize(size, bytes);
  Utf8Writer writer(bytes->data(), size);
  WritePreview(writer, prefix, text, blocks, suffix);
  stream->open(QIODevice::ReadWrite);
  return stream;
}

void Utf8Writer::Put(const char* bytes, uint64_t length) {
  if (cursor_) {
    // The count goes on past the capacity, so a plain subtraction would wrap around. With capacity
    // 4 and 3 bytes written, a further 3 copy one byte and bring the count to 6.
    const uint64_t room = written_ < capacity_ ? capacity_ - written_ : 0;
    const uint64_t copied = std::min(room, length);
    memcpy(cursor_, bytes, copied);
    cursor_ += copied;
  }
  written_ += length;
}

void Utf8Writer::WriteUtf16(const char16_t* characters, int64_t count) {
  ForEachCodePoint(characters, count, [this](char32_t point, char16_t) {
    char utf8[4];
    Put(utf8, EncodeUtf8(point, utf8));
  });
}

void Utf8Writer::WriteBytes(const char* bytes) { Put(bytes, strlen(bytes)); }

void Utf8Writer::WriteEscaped(const char16_t* characters, int64_t count) {
  ForEachCodePoint(characters, count, [this](char32_t point, char16_t unit) {
    // False for a joined pair and for a replaced surrogate, so entities are looked up only for
    // units that stand for themselves.
    if (point == unit) {
      if (const auto entity = HtmlEntityFor(unit)) {
        const QByteArray latin = entity->toLatin1();
        Put(latin.constData(), latin.size());
        return;
      }
    }
    char utf8[4];
    Put(utf8, EncodeUtf8(point, utf8));
  });
}

}  // namespace Kestrin
