// The exported application-link functions. No exception leaves them: a link or text that
// cannot be made is null, a test that cannot run answers false.
#include "api/app_link.h"
#include "base/boundary_guard.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/text_utilities.h"
#include "value_types/app_link_impl.h"

using namespace KestrinCore;

namespace {

// A quick test that does not parse. The scheme must open the sanitised text, but the key may stand
// anywhere in the raw text and is matched case-sensitively, so "kestrinapp: about note-id" counts
// as a note link though it holds no id. A null key asks for the scheme alone and must be tested
// before find().
bool LooksLike(const String& text, const char* key) {
  const std::string raw = AsStdString(text);
  return StartsText(kAppLinkScheme, SanitizeLink(raw)) &&
         (key == nullptr || raw.find(key) != std::string::npos);
}

}  // namespace

extern "C" {

AppLink* CreateAppLink(const String& fileName, const Uuid& noteId, const String& paragraphId,
                       const String& caption) {
  return Guard("CreateAppLink", nullptr, [&]() -> AppLink* {
    return new AppLinkImpl(fileName, NullUuid(), NullUuid(), noteId, paragraphId, caption);
  });
}

// The empty file name is what makes the link internal.
AppLink* CreateInternalAppLink(const Uuid& noteId, const String& paragraphId,
                               const String& caption) {
  return Guard("CreateInternalAppLink", nullptr, [&]() -> AppLink* {
    return new AppLinkImpl(StringImpl(), NullUuid(), NullUuid(), noteId, paragraphId, caption);
  });
}

AppLink* CreateSectionAppLink(const String& fileName, const Uuid& sectionId,
                              const String& caption) {
  return Guard("CreateSectionAppLink", nullptr, [&]() -> AppLink* {
    return new AppLinkImpl(fileName, sectionId, NullUuid(), NullUuid(), StringImpl(), caption);
  });
}

// With a null section id the perspective is still stored, but the text form then holds only the
// file name.
AppLink* CreatePerspectiveAppLink(const String& fileName, const Uuid& sectionId,
                                  const Uuid& perspectiveId, const String& caption) {
  return Guard("CreatePerspectiveAppLink", nullptr, [&]() -> AppLink* {
    return new AppLinkImpl(fileName, sectionId, perspectiveId, NullUuid(), StringImpl(), caption);
  });
}

AppLink* CreateTagAppLink(const String& fileName, const String& tag) {
  return Guard("CreateTagAppLink", nullptr,
               [&]() -> AppLink* { return new AppLinkImpl(fileName, tag); });
}

// Text that is no link still gives an object, so callers check IsValid() as well as null.
AppLink* ParseAppLink(const String& text) {
  return Guard("ParseAppLink", nullptr, [&]() -> AppLink* { return new AppLinkImpl(text); });
}

bool LooksLikeAppLink(const String& text) {
  return Guard("LooksLikeAppLink", false, [&]() -> bool { return LooksLike(text, nullptr); });
}

bool LooksLikeNoteLink(const String& text) {
  return Guard("LooksLikeNoteLink", false, [&]() -> bool { return LooksLike(text, "note-id"); });
}

bool LooksLikeSectionLink(const String& text) {
  return Guard("LooksLikeSectionLink", false,
               [&]() -> bool { return LooksLike(text, "section-id"); });
}

// Perspective, paragraph and caption are not looked at: without a section, note or tag they do not
// reach the text form either.
bool IsNotebookOnlyLink(const AppLink& link) {
  return Guard("IsNotebookOnlyLink", false, [&]() -> bool {
    return link.IsValid() && link.HasFileName() && !link.HasSectionId() && !link.HasNoteId() &&
           !link.HasTag();
  });
}

// A tag does not count against it; a perspective or a note does.
bool IsSectionOnlyLink(const AppLink& link) {
  return Guard("IsSectionOnlyLink", false, [&]() -> bool {
    return link.IsValid() && link.HasFileName() && link.HasSectionId() &&
           !link.HasPerspectiveId() && !link.HasNoteId();
  });
}

// Only the file name is used: a stored "\home\me\a.knb" gives "/home/me/a.knb", while "C:\a.knb"
// stays as it is.
String* CreateNativePathFromAppLink(const AppLink& link) {
  return Guard("CreateNativePathFromAppLink", nullptr, [&]() -> String* {
    return new StringImpl(NativePathOfFileName(AsStdString(link.GetFileName())));
  });
}

}  // extern "C"
