// Application links: "kestrinapp:" texts that name a notebook file, a section, a perspective of
// a section, a note (optionally one paragraph of it) or a tag, with an optional caption. A link
// without a file name is internal: it names a place in the notebook that holds the text. File
// names are kept in Windows notation (backslashes), as stored links hold them.
#pragma once

#include <cstdint>

#include "api/destroyable.h"
#include "api/export.h"
#include "api/mixins.h"
#include "api/string.h"
#include "api/uuid.h"

namespace KestrinCore {

// Every getter returns a reference to the link's own object. The CloneWith... operations and
// CloneAsInternal give links built from parts: valid, without link text, and without a tag.
// Two links are equal when status, file name, ids, paragraph id, tag and caption are; the link
// text does not count. ToString of an invalid link is "kestrinapp:///".
class AppLink : public Cloneable<AppLink>,
                public Destroyable,
                public Equatable<AppLink>,
                public Stringable {
 public:
  void Destroy() override = 0;
  ~AppLink() override = default;
  // Without file name and tag.
  virtual AppLink* CloneAsInternal() const = 0;
  virtual AppLink* CloneWithFileName(const String& fileName) const = 0;
  virtual AppLink* CloneWithSectionId(const Uuid& sectionId) const = 0;
  virtual AppLink* CloneWithNoteId(const Uuid& noteId) const = 0;
  virtual AppLink* CloneWithParagraphId(const String& paragraphId) const = 0;
  virtual AppLink* CloneWithCaption(const String& caption) const = 0;
  virtual bool IsValid() const = 0;
  virtual bool IsPerspectiveLink() const = 0;
  virtual bool IsNoteLink() const = 0;
  virtual bool IsTagLink() const = 0;
  virtual bool IsInternal() const = 0;
  virtual bool HasFileName() const = 0;
  virtual bool HasSectionId() const = 0;
  virtual bool HasPerspectiveId() const = 0;
  virtual bool HasNoteId() const = 0;
  virtual bool HasParagraphId() const = 0;
  virtual bool HasTag() const = 0;
  virtual bool HasCaption() const = 0;
  // The cleaned-up text the link was parsed from; empty for a link built from parts.
  virtual const String& GetText() const = 0;
  // 1 valid, 0 invalid.
  virtual int32_t GetStatus() const = 0;
  virtual const String& GetFileName() const = 0;
  virtual const Uuid& GetSectionId() const = 0;
  virtual const Uuid& GetPerspectiveId() const = 0;
  virtual const Uuid& GetNoteId() const = 0;
  virtual const String& GetParagraphId() const = 0;
  virtual const String& GetTag() const = 0;
  virtual const String& GetCaption() const = 0;
};

}  // namespace KestrinCore

extern "C" {

// New links that the caller destroys; null only when one could not be made. File names may be
// given in Windows or in native notation ("/home/me/Book.knb"); both are kept in Windows
// notation. A null id or an empty text leaves that part out.
KESTRIN_CORE_API KestrinCore::AppLink* CreateAppLink(const KestrinCore::String& fileName,
                                                     const KestrinCore::Uuid& noteId,
                                                     const KestrinCore::String& paragraphId,
                                                     const KestrinCore::String& caption);
KESTRIN_CORE_API KestrinCore::AppLink* CreateInternalAppLink(const KestrinCore::Uuid& noteId,
                                                             const KestrinCore::String& paragraphId,
                                                             const KestrinCore::String& caption);
KESTRIN_CORE_API KestrinCore::AppLink* CreateSectionAppLink(const KestrinCore::String& fileName,
                                                            const KestrinCore::Uuid& sectionId,
                                                            const KestrinCore::String& caption);
KESTRIN_CORE_API KestrinCore::AppLink* CreatePerspectiveAppLink(
    const KestrinCore::String& fileName, const KestrinCore::Uuid& sectionId,
    const KestrinCore::Uuid& perspectiveId, const KestrinCore::String& caption);
KESTRIN_CORE_API KestrinCore::AppLink* CreateTagAppLink(const KestrinCore::String& fileName,
                                                        const KestrinCore::String& tag);
// Any text gives a link, invalid when it is no application link.
KESTRIN_CORE_API KestrinCore::AppLink* ParseAppLink(const KestrinCore::String& text);

// The cleaned-up text starts with "kestrinapp", in any case; the note and section tests also
// need "note-id" or "section-id" somewhere in the text.
KESTRIN_CORE_API bool LooksLikeAppLink(const KestrinCore::String& text);
KESTRIN_CORE_API bool LooksLikeNoteLink(const KestrinCore::String& text);
KESTRIN_CORE_API bool LooksLikeSectionLink(const KestrinCore::String& text);
// A valid link to a notebook file as a whole: no section, note or tag.
KESTRIN_CORE_API bool IsNotebookOnlyLink(const KestrinCore::AppLink& link);
// A valid link to a section of a notebook file: no perspective and no note.
KESTRIN_CORE_API bool IsSectionOnlyLink(const KestrinCore::AppLink& link);

// The link's file name as a path of this system: drive ("C:\...") and network ("\\server\...")
// names stay as they are, any other has its backslashes turned into slashes. A new String that
// the caller destroys; null only when it could not be made.
KESTRIN_CORE_API KestrinCore::String* CreateNativePathFromAppLink(const KestrinCore::AppLink& link);
}
