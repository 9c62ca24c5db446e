#include "value_types/app_link_impl.h"

#include <algorithm>
#include <string_view>

#include "base/text_utilities.h"

namespace KestrinCore {

namespace {

constexpr char kSectionIdKey[] = "section-id";
constexpr char kPerspectiveIdKey[] = "perspective-id";
constexpr char kNoteIdKey[] = "note-id";
constexpr char kParagraphIdKey[] = "paragraph-id";
constexpr char kTagKey[] = "tag";
constexpr char kCaptionKey[] = "caption";
constexpr char kInternalFileName[] = "";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Gives -1 for anything but a hex digit; callers test for that before they use the value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text,
// such as "%" by "%25", does not loop for ever. The searched text must not be empty.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Windows notation, as stored links hold file names: slashes become backslashes, and the
// "%20" that older link texts left in names becomes a blank.
std::string NormaliseFileName(std::string name) {
  ReplaceAll(name, "/", "\\");
  ReplaceAll(name, "%20", " ");
  return name;
}

// Every byte but the unreserved ones of RFC 3986 as "%XX".
std::string PercentEncode(std::string_view text) {
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would give a negative table index
    // below. With the cast, 0xC3 becomes "%C3".
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      encoded.push_back(c);
    } else {
      encoded.push_back('%');
      encoded.push_back(kHexDigits[byte >> 4]);
      encoded.push_back(kHexDigits[byte & 0xF]);
    }
  }
  return encoded;
}

// Sanitised texts hold no "%" without two hex digits, so every escape decodes.
std::string PercentDecode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // For "%2F" this gives 2 * 16 + 15 = 47, the slash. A percent sign without two hex digits is
    // copied as it stands.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      decoded.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      decoded.push_back(text[i]);
    }
  }
  return decoded;
}

// The path part: only what would end it or change it is escaped. "?" and "#" are escaped so
// that a name holding them is not cut into a query or a fragment.
std::string EncodeFilePath(std::string path) {
  // The percent sign goes first, or it would escape the escapes added below. "100% #1" becomes
  // "100%25 #1", then "100%25 %231" and at last "100%25%20%231".
  ReplaceAll(path, "%", "%25");
  ReplaceAll(path, "#", "%23");
  ReplaceAll(path, "?", "%3F");
  ReplaceAll(path, "\\", "/");
  ReplaceAll(path, " ", "%20");
  return path;
}

std::string DecodeQueryPart(std::string part) {
  // Plus signs turn into blanks before decoding, so that an escaped plus survives: "c%2Bd+e" gives
  // "c+d e".
  ReplaceAll(part, "+", " ");
  return PercentDecode(part);
}

bool StartsWithScheme(const std::string& text) { return StartsText(kAppLinkScheme, text); }

}  // namespace

std::string SanitizeLink(const std::string& text) {
  std::string link = TrimAsciiWhiteSpace(text);
  ReplaceAll(link, "&amp;", "&");

  std::string escaped;
  escaped.reserve(link.size());
  for (size_t i = 0; i < link.size(); ++i) {
    escaped.push_back(link[i]);
    // "50%zz" becomes "50%25zz", and a "%4" at the very end becomes "%254", as one digit is not
    // enough.
    const bool escape =
        i + 2 < link.size() && HexValue(link[i + 1]) >= 0 && HexValue(link[i + 2]) >= 0;
    if (link[i] == '%' && !escape) escaped += "25";
  }

  const std::string scheme = std::string(kAppLinkScheme) + ":";
  if (!StartsText(scheme + "///", escaped) && StartsText(scheme + "//", escaped)) {
    escaped.insert(scheme.size() + 2, "/");
  }
  return escaped;
}

String* SanitizeLink(const String& text) { return new StringImpl(SanitizeLink(AsStdString(text))); }

// Drive and network names keep their backslashes. Other names, relative ones included, get
// slashes.
std::string NativePathOfFileName(const std::string& fileName) {
  const bool drive =
      fileName.size() >= 2 && fileName[1] == ':' &&
      ((fileName[0] >= 'A' && fileName[0] <= 'Z') || (fileName[0] >= 'a' && fileName[0] <= 'z'));
  const bool network = fileName.rfind("\\\\", 0) == 0;
  if (drive || network) return fileName;
  std::string path = fileName;
  ReplaceAll(path, "\\", "/");
  return path;
}

AppLinkImpl::AppLinkImpl() = default;

AppLinkImpl::AppLinkImpl(const String& text) { Parse(AsStdString(text)); }

AppLinkImpl::AppLinkImpl(const std::string& text) { Parse(text); }

// The text stays empty here: GetText() only has content for parsed links and their plain clones.
AppLinkImpl::AppLinkImpl(const String& fileName, const Uuid& sectionId, const Uuid& perspectiveId,
                         const Uuid& noteId, const String& paragraphId, const String& tag,
                         const String& caption)
    : status_(1),
      fileName_(NormaliseFileName(AsStdString(fileName))),
      sectionId_(sectionId),
      perspectiveId_(perspectiveId),
      noteId_(noteId),
      paragraphId_(AsStdString(paragraphId)),
      tag_(AsStdString(tag)),
      caption_(AsStdString(caption)) {}

AppLinkImpl::AppLinkImpl(const String& fileName, const Uuid& sectionId, const Uuid& perspectiveId,
                         const Uuid& noteId, const String& paragraphId, const String& caption)
    : AppLinkImpl(fileName, sectionId, perspectiveId, noteId, paragraphId, StringImpl(), caption) {}

AppLinkImpl::AppLinkImpl(const String& fileName, const String& tag)
    : AppLinkImpl(fileName, NullUuid(), NullUuid(), NullUuid(), StringImpl(), tag, StringImpl()) {}

// Runs from the constructors, on members that still have their initial values. An early return
// therefore leaves status 0, null ids and empty parts, while the sanitised text is kept.
void AppLinkImpl::Parse(const std::string& raw) {
  const std::string text = SanitizeLink(raw);
  text_ = StringImpl(text);
  if (!StartsWithScheme(text)) return;

  // scheme ":" ["//" authority] path ["?" query] ["#" fragment]; the authority is not used.
  std::string_view rest(text);
  const size_t delimiter = rest.find_first_of(":/?#");
  if (delimiter != std::string_view::npos && rest[delimiter] == ':') {
    rest.remove_prefix(delimiter + 1);
    if (rest.empty()) return;
    if (rest.substr(0, 2) == "//") {
      rest.remove_prefix(2);
      // Without an end mark find_first_of gives npos, and removing more than the view holds is
      // undefined, hence the minimum.
      rest.remove_prefix(std::min(rest.find_first_of("/?#"), rest.size()));
    }
  }
  // The fragment is cut off first, so a "?" behind the "#" does not start a query.
  const std::string_view beforeFragment = rest.substr(0, rest.find('#'));
  const size_t question = beforeFragment.find('?');
  const std::string_view path = beforeFragment.substr(0, question);
  const std::string_view query =
      question == std::string_view::npos ? std::string_view() : beforeFragment.substr(question + 1);

  status_ = 1;
  std::string fileName = PercentDecode(path);
  // Just one slash goes, the one that separates the authority from the path. "/C:/x" becomes
  // "C:/x", and "//home/me" keeps the slash that makes it absolute.
  if (!fileName.empty() && fileName[0] == '/') fileName.erase(0, 1);
  fileName_ = StringImpl(NormaliseFileName(fileName));

  // One slot for each known key: the first occurrence wins, and it takes the slot even when its
  // value is no usable id. Unknown keys are skipped.
  bool seen[6] = {};
  size_t start = 0;
  // The last parameter sets start to size + 1, which ends the loop. A trailing "&" gives one more,
  // empty parameter, which matches no key.
  while (start <= query.size() && !query.empty()) {
    const size_t amp = std::min(query.find('&', start), query.size());
    const std::string_view parameter = query.substr(start, amp - start);
    start = amp + 1;
    const size_t equals = parameter.find('=');
    // Splitting comes before decoding, so an escaped "&" or "=" inside a value does not cut it.
    const std::string key = DecodeQueryPart(std::string(parameter.substr(0, equals)));
    const std::string value = equals == std::string_view::npos
                                  ? std::string()
                                  : DecodeQueryPart(std::string(parameter.substr(equals + 1)));
    auto takeId = [&](int slot, PocoUuid& field) {
      if (seen[slot]) return;
      seen[slot] = true;
      Uuid* id = CreateUuidFromStdString(value);
      field = PocoUuid(*id);
      id->Destroy();
    };
    auto takeText = [&](int slot, StringImpl& field) {
      if (seen[slot]) return;
      seen[slot] = true;
      field = StringImpl(value);
    };
    if (key == kSectionIdKey) {
      takeId(0, sectionId_);
    } else if (key == kPerspectiveIdKey) {
      takeId(1, perspectiveId_);
    } else if (key == kNoteIdKey) {
      takeId(2, noteId_);
    } else if (key == kParagraphIdKey) {
      takeText(3, paragraphId_);
    } else if (key == kTagKey) {
      takeText(4, tag_);
    } else if (key == kCaptionKey) {
      takeText(5, caption_);
    }
  }
}

// The kept text would no longer match the changed parts, so it is cleared. Status becomes 1 even
// when this link is invalid. The caller owns the copy.
AppLinkImpl* AppLinkImpl::PartsCopy() const {
  auto* copy = new AppLinkImpl(*this);
  copy->text_ = StringImpl();
  copy->status_ = 1;
  copy->tag_ = StringImpl();
  return copy;
}

AppLink* AppLinkImpl::CloneAsInternal() const {
  AppLinkImpl* copy = PartsCopy();
  copy->fileName_ = StringImpl(kInternalFileName);
  return copy;
}

AppLink* AppLinkImpl::CloneWithFileName(const String& fileName) const {
  AppLinkImpl* copy = PartsCopy();
  copy->fileName_ = StringImpl(NormaliseFileName(AsStdString(fileName)));
  return copy;
}

AppLink* AppLinkImpl::CloneWithSectionId(const Uuid& sectionId) const {
  AppLinkImpl* copy = PartsCopy();
  copy->sectionId_ = PocoUuid(sectionId);
  return copy;
}

AppLink* AppLinkImpl::CloneWithNoteId(const Uuid& noteId) const {
  AppLinkImpl* copy = PartsCopy();
  copy->noteId_ = PocoUuid(noteId);
  return copy;
}

AppLink* AppLinkImpl::CloneWithParagraphId(const String& paragraphId) const {
  AppLinkImpl* copy = PartsCopy();
  copy->paragraphId_ = StringImpl(AsStdString(paragraphId));
  return copy;
}

AppLink* AppLinkImpl::CloneWithCaption(const String& caption) const {
  AppLinkImpl* copy = PartsCopy();
  copy->caption_ = StringImpl(AsStdString(caption));
  return copy;
}

bool AppLinkImpl::IsPerspectiveLink() const {
  return IsValid() && HasSectionId() && HasPerspectiveId();
}

// The kept text is left out, so a parsed link equals one built from the same parts.
bool AppLinkImpl::Equals(const AppLink& other) const {
  return status_ == other.GetStatus() && fileName_.Equals(other.GetFileName()) &&
         sectionId_.Equals(other.GetSectionId()) &&
         perspectiveId_.Equals(other.GetPerspectiveId()) && noteId_.Equals(other.GetNoteId()) &&
         paragraphId_.Equals(other.GetParagraphId()) && tag_.Equals(other.GetTag()) &&
         caption_.Equals(other.GetCaption());
}

std::string AppLinkImpl::ToStdString() const {
  std::string text = std::string(kAppLinkScheme) + ":///";
  if (!IsValid()) return text;
  text += EncodeFilePath(fileName_.Text());
  // Perspective, paragraph and caption only qualify a section, note or tag; without one of these
  // the text ends after the path.
  if (!HasSectionId() && !HasNoteId() && !HasTag()) return text;

  // The first parameter written takes "?", the later ones "&", whichever parts are present.
  char separator = '?';
  auto add = [&](const char* key, const std::string& value) {
    text.push_back(separator);
    separator = '&';
    text += PercentEncode(key) + "=" + PercentEncode(value);
  };
  if (HasSectionId()) add(kSectionIdKey, sectionId_.ToStdString());
  if (HasPerspectiveId()) add(kPerspectiveIdKey, perspectiveId_.ToStdString());
  if (HasNoteId()) add(kNoteIdKey, noteId_.ToStdString());
  if (HasParagraphId()) add(kParagraphIdKey, paragraphId_.Text());
  if (HasTag()) add(kTagKey, tag_.Text());
  if (HasCaption()) add(kCaptionKey, caption_.Text());
  return text;
}

String* AppLinkImpl::ToString() const { return new StringImpl(ToStdString()); }

}  // namespace KestrinCore
