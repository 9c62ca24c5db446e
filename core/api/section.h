// A section: a named container of notes inside a section group, with its own colour, default
// perspective, default note template and three display options. Two fixed system sections exist
// in every notebook: "Deleted Notes" in Deleted Items and "Templates" in Templates.
#pragma once

#include <cstdint>

#include "api/attribute.h"
#include "api/entity.h"
#include "api/export.h"

namespace KestrinCore {

class String;
class Uuid;

// Getters hand out the section's own objects. Dates are whole seconds since 1970-01-01 UTC;
// SetTitle and SetColorCode also move "updated" to now, the other setters leave it. Setters
// that store an equal value stay silent. Implementations also provide HashCodeProvider and
// PropertyChangedEventListenerSetter.
class Section : public Entity {
 public:
  void Destroy() override = 0;
  ~Section() override = default;
  // A new section under a new random id in the group, with this one's title, dates, colour,
  // default ids and options; the caller owns it.
  virtual Section* CloneWithNewId(const Uuid& sectionGroupId) const = 0;
  virtual const Uuid& GetSectionGroupId() const = 0;
  virtual Origin GetOrigin() const = 0;
  virtual const String& GetTitle() const = 0;
  virtual void SetTitle(const String& title) = 0;
  virtual int64_t GetCreated() const = 0;
  virtual int64_t GetUpdated() const = 0;
  // 0 to 16; 16 is no colour.
  virtual int32_t GetColorCode() const = 0;
  virtual void SetColorCode(int32_t colorCode) = 0;
  // The null id when none.
  virtual const Uuid& GetDefaultPerspectiveId() const = 0;
  virtual void SetDefaultPerspectiveId(const Uuid& perspectiveId) = 0;
  virtual const Uuid& GetDefaultNoteTemplateId() const = 0;
  virtual void SetDefaultNoteTemplateId(const Uuid& templateId) = 0;
  virtual bool GetShowStateyIcons() const = 0;
  virtual void SetShowStateyIcons(bool show) = 0;
  virtual bool GetMultilineNoteTitles() const = 0;
  virtual void SetMultilineNoteTitles(bool multiline) = 0;
  // 1 lays the section's panes out horizontally.
  virtual int32_t GetNoteListOrientation() const = 0;
  virtual void SetNoteListOrientation(int32_t orientation) = 0;
};

}  // namespace KestrinCore

// The ids are the library's, never destroyed by callers.
extern "C" {

// A new user section in the group with a random id, colour 16 and the default options; the
// caller owns it until it is added to the section repository. Null when it could not be made.
KESTRIN_CORE_API KestrinCore::Section* CreateSection(const KestrinCore::Uuid& sectionGroupId,
                                                     const KestrinCore::String& title);
KESTRIN_CORE_API const KestrinCore::Uuid& GetDeletedNotesSectionId();
KESTRIN_CORE_API const KestrinCore::Uuid& GetTemplatesSectionId();
KESTRIN_CORE_API bool IsSystemSection(const KestrinCore::Uuid& id);
}
