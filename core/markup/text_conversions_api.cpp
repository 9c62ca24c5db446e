// The exported text conversions.
#include "api/text_conversions.h"
#include "base/boundary_guard.h"
#include "base/string_impl.h"
#include "markup/active_content.h"
#include "markup/css_identifier.h"
#include "markup/html_cleaner.h"
#include "markup/markdown.h"
#include "markup/nodus_reader.h"
#include "markup/text_extracter.h"
#include "markup/text_to_nodus_converter.h"

using namespace KestrinCore;

namespace {

// Borrows the characters of text without copying them, so the view must not outlive it. The length
// comes from GetSize, so a NUL inside the text does not cut it short.
std::string_view ViewOf(const String& text) {
  return std::string_view(text.c_str(), text.GetSize());
}

}  // namespace

extern "C" {

// Gives a new String that the caller owns. The qualified name inside picks the namespace's
// function and not this exported one of the same name.
String* CleanHtml(const String& html, HtmlOutputPart part) {
  return Guard("CleanHtml", nullptr, [&]() -> String* {
    return new StringImpl(KestrinCore::CleanHtml(ViewOf(html), part));
  });
}

String* CleanHtmlKeepingTags(const String& html, HtmlOutputPart part, const String& emptyTags,
                             const String& inlineTags, const String& blockTags) {
  return Guard("CleanHtmlKeepingTags", nullptr, [&]() -> String* {
    // The three tag lists are passed as views into the arguments, which live until the call has
    // ended.
    return new StringImpl(KestrinCore::CleanHtml(
        ViewOf(html), part, CleanerTags{ViewOf(emptyTags), ViewOf(inlineTags), ViewOf(blockTags)}));
  });
}

String* RemoveActiveMarkup(const String& markup) {
  return Guard("RemoveActiveMarkup", nullptr, [&]() -> String* {
    return new StringImpl(KestrinCore::RemoveActiveMarkup(ViewOf(markup)));
  });
}

String* RemoveActiveHtml(const String& html) {
  return Guard("RemoveActiveHtml", nullptr, [&]() -> String* {
    return new StringImpl(KestrinCore::RemoveActiveHtml(ViewOf(html)));
  });
}

bool IsActiveAddress(const String& address) {
  return Guard("IsActiveAddress", false,
               [&]() -> bool { return KestrinCore::IsActiveAddress(ViewOf(address)); });
}

String* ReadNoteMarkup(const String& markup, MarkupRepair repair) {
  return Guard("ReadNoteMarkup", nullptr, [&]() -> String* {
    // No value becomes null, which differs from an empty String: broken markup with repair refused
    // gives null, while empty markup gives an empty text.
    std::optional<std::string> read = PrintNodusAsRead(ViewOf(markup), repair);
    return read ? new StringImpl(std::move(*read)) : nullptr;
  });
}

String* ExtractTextFromHtml(const String& html, LineEnding ending) {
  return Guard("ExtractTextFromHtml", nullptr, [&]() -> String* {
    return new StringImpl(ExtractTextFromHtmlStdString(ViewOf(html), ending));
  });
}

String* ConvertTextToNodus(const String& text) {
  return Guard("ConvertTextToNodus", nullptr, [&]() -> String* {
    std::string markup = TextToNodusConverter().Convert(AsStdString(text));
    // The converter gives the inner markup alone, so "a\nb" arrives as two lines parted by a br
    // and gets one p around both. An empty text stays empty and does not become an empty
    // paragraph.
    if (!markup.empty()) markup = "<p>" + markup + "</p>";
    return new StringImpl(std::move(markup));
  });
}

String* CreateCssIdentifier(const String& text) {
  return Guard("CreateCssIdentifier", nullptr, [&]() -> String* {
    std::optional<std::string> identifier = KestrinCore::CreateCssIdentifier(ViewOf(text));
    // Null says that the text yields no identifier, as with an empty or blank text.
    return identifier ? new StringImpl(std::move(*identifier)) : nullptr;
  });
}

String* ConvertMarkdownToHtml(const String& markdown) {
  return Guard("ConvertMarkdownToHtml", nullptr, [&]() -> String* {
    // The result is HTML as the Markdown reader writes it; raw HTML in the source passes through
    // and is not filtered here.
    return new StringImpl(KestrinCore::ConvertMarkdownToHtml(ViewOf(markdown)));
  });
}
}
