#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KestrinCore {

enum class LinkDetection : int {
  // Web and mail addresses become links.
  DetectLinks = 0,
  // Any other value: the text is only escaped.
  NoLinkDetection = 1,
};

// Plain text made into markup text: characters escaped, line breaks as "<br/>", runs of
// blanks kept with non-breaking spaces (a tab counts four), control bytes dropped, and, with
// link detection, addresses turned into links. Bytes from 0x80 up pass unchanged.
class TextToNodusConverter {
 public:
  explicit TextToNodusConverter(LinkDetection detection = LinkDetection::DetectLinks)
      : detectLinks_(detection == LinkDetection::DetectLinks) {}

  std::string Convert(const std::string& text) const;

  struct Link {
    size_t start;
    size_t end;
  };
  // The addresses of the text in order of position. Only runs of address characters that hold
  // a marker ("://", "news:", "mailto:", "www.", "ftp.") are searched.
  static std::vector<Link> FindLinks(std::string_view text);

 private:
  bool detectLinks_;
};

// Escapes for markup text and for attribute values as the converter writes them.
void AppendEscapedText(std::string& out, std::string_view text);
void AppendEscapedAttribute(std::string& out, std::string_view text);

}  // namespace KestrinCore
