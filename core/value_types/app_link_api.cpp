// The exported application-link functions. No exception leaves them: a link or text that
// cannot be made is null, a test that cannot run answers false.
#include "api/app_link.h"
#include "value_types/app_link_impl.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/text_utilities.h"

using namespace KestrinCore;

namespace {

bool LooksLike(const String& text, const char* key) {
  const std::string raw = AsStdString(text);
  return StartsText(kAppLinkScheme, SanitizeLink(raw)) &&
         (key == nullptr || raw.find(key) != std::string::npos);
}

}  // namespace

extern "C" {

AppLink* CreateAppLink(const String& fileName, const Uuid& noteId, const String& paragraphId,
                       const String& caption) {
  try {
    return new AppLinkImpl(fileName, NullUuid(), NullUuid(), noteId, paragraphId, caption);
  } catch (...) {
    return nullptr;
  }
}

AppLink* CreateInternalAppLink(const Uuid& noteId, const String& paragraphId,
                               const String& caption) {
  try {
    return new AppLinkImpl(StringImpl(), NullUuid(), NullUuid(), noteId, paragraphId, caption);
  } catch (...) {
    return nullptr;
  }
}

AppLink* CreateSectionAppLink(const String& fileName, const Uuid& sectionId,
                              const String& caption) {
  try {
    return new AppLinkImpl(fileName, sectionId, NullUuid(), NullUuid(), StringImpl(), caption);
  } catch (...) {
    return nullptr;
  }
}

AppLink* CreatePerspectiveAppLink(const String& fileName, const Uuid& sectionId,
                                  const Uuid& perspectiveId, const String& caption) {
  try {
    return new AppLinkImpl(fileName, sectionId, perspectiveId, NullUuid(), StringImpl(), caption);
  } catch (...) {
    return nullptr;
  }
}

AppLink* CreateTagAppLink(const String& fileName, const String& tag) {
  try {
    return new AppLinkImpl(fileName, tag);
  } catch (...) {
    return nullptr;
  }
}

AppLink* ParseAppLink(const String& text) {
  try {
    return new AppLinkImpl(text);
  } catch (...) {
    return nullptr;
  }
}

bool LooksLikeAppLink(const String& text) {
  try {
    return LooksLike(text, nullptr);
  } catch (...) {
    return false;
  }
}

bool LooksLikeNoteLink(const String& text) {
  try {
    return LooksLike(text, "note-id");
  } catch (...) {
    return false;
  }
}

bool LooksLikeSectionLink(const String& text) {
  try {
    return LooksLike(text, "section-id");
  } catch (...) {
    return false;
  }
}

bool IsNotebookOnlyLink(const AppLink& link) {
  try {
    return link.IsValid() && link.HasFileName() && !link.HasSectionId() && !link.HasNoteId() &&
           !link.HasTag();
  } catch (...) {
    return false;
  }
}

bool IsSectionOnlyLink(const AppLink& link) {
  try {
    return link.IsValid() && link.HasFileName() && link.HasSectionId() &&
           !link.HasPerspectiveId() && !link.HasNoteId();
  } catch (...) {
    return false;
  }
}

String* CreateNativePathFromAppLink(const AppLink& link) {
  try {
    return new StringImpl(NativePathOfFileName(AsStdString(link.GetFileName())));
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"
