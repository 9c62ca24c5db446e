// The application link value and the text form it is written in and read from.
#pragma once

#include <cstdint>
#include <string>

#include "api/app_link.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"

namespace KestrinCore {

inline constexpr char kAppLinkScheme[] = "kestrinapp";

// The text trimmed of ASCII white space, "&amp;" turned into "&", every "%" that does not start
// a two-digit hexadecimal escape written as "%25", and "kestrinapp://" completed to three
// slashes.
std::string SanitizeLink(const std::string& text);
// A new String that the caller destroys.
String* SanitizeLink(const String& text);

// A file name of a link as a path of this system (see CreateNativePathFromAppLink).
std::string NativePathOfFileName(const std::string& fileName);

class AppLinkImpl : public AppLink {
 public:
  // Parses a text; never fails: a text that is no link gives an invalid link.
  explicit AppLinkImpl(const String& text);
  explicit AppLinkImpl(const std::string& text);
  // Links built from parts are valid; the file name is normalised to Windows notation.
  AppLinkImpl(const String& fileName, const Uuid& sectionId, const Uuid& perspectiveId,
              const Uuid& noteId, const String& paragraphId, const String& tag,
              const String& caption);
  AppLinkImpl(const String& fileName, const Uuid& sectionId, const Uuid& perspectiveId,
              const Uuid& noteId, const String& paragraphId, const String& caption);
  AppLinkImpl(const String& fileName, const String& tag);
  AppLinkImpl(const AppLinkImpl& other) = default;
  AppLinkImpl& operator=(const AppLinkImpl&) = delete;

  void Destroy() override { delete this; }
  AppLink* Clone() const override { return new AppLinkImpl(*this); }
  AppLink* CloneAsInternal() const override;
  AppLink* CloneWithFileName(const String& fileName) const override;
  AppLink* CloneWithSectionId(const Uuid& sectionId) const override;
  AppLink* CloneWithNoteId(const Uuid& noteId) const override;
  AppLink* CloneWithParagraphId(const String& paragraphId) const override;
  AppLink* CloneWithCaption(const String& caption) const override;
  bool IsValid() const override { return status_ != 0; }
  bool IsPerspectiveLink() const override;
  bool IsNoteLink() const override { return IsValid() && HasNoteId(); }
  bool IsTagLink() const override { return IsValid() && HasTag(); }
  bool IsInternal() const override { return fileName_.IsEmpty(); }
  bool HasFileName() const override { return !fileName_.IsEmpty(); }
  bool HasSectionId() const override { return !sectionId_.IsNull(); }
  bool HasPerspectiveId() const override { return !perspectiveId_.IsNull(); }
  bool HasNoteId() const override { return !noteId_.IsNull(); }
  bool HasParagraphId() const override { return !paragraphId_.IsEmpty(); }
  bool HasTag() const override { return !tag_.IsEmpty(); }
  bool HasCaption() const override { return !caption_.IsEmpty(); }
  const String& GetText() const override { return text_; }
  int32_t GetStatus() const override { return status_; }
  const String& GetFileName() const override { return fileName_; }
  const Uuid& GetSectionId() const override { return sectionId_; }
  const Uuid& GetPerspectiveId() const override { return perspectiveId_; }
  const Uuid& GetNoteId() const override { return noteId_; }
  const String& GetParagraphId() const override { return paragraphId_; }
  const String& GetTag() const override { return tag_; }
  const String& GetCaption() const override { return caption_; }
  bool Equals(const AppLink& other) const override;
  String* ToString() const override;
  std::string ToStdString() const;

 private:
  AppLinkImpl();
  void Parse(const std::string& text);
  // A copy of this link as built from parts, without its tag.
  AppLinkImpl* PartsCopy() const;

  StringImpl text_;
  int32_t status_ = 0;
  StringImpl fileName_;
  PocoUuid sectionId_{Poco::UUID::null()};
  PocoUuid perspectiveId_{Poco::UUID::null()};
  PocoUuid noteId_{Poco::UUID::null()};
  StringImpl paragraphId_;
  StringImpl tag_;
  StringImpl caption_;
};

}  // namespace KestrinCore
