// A section entity and its three display options, stored together as the compact JSON text of
// the section row's options column ({"mt":false,"nlo":0,"ss":true} for the defaults).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "api/mixins.h"
#include "api/section.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "storage/entity_identity.h"

namespace KestrinCore {

struct SectionOptions {
  bool showStateyIcons = true;
  bool multilineNoteTitles = false;
  int32_t noteListOrientation = 0;
};

// The defaults for the empty text, JSON null, {} and []. "ss" and "mt" count only as JSON
// booleans; "nlo" as a JSON number, truncated toward zero and cut to its low 16 bits; a key that
// is missing or of another type keeps its default. Raises nlohmann::json's parse error for text
// that is not JSON and its type error for a document that is neither an object nor empty.
SectionOptions SectionOptionsFromJson(const std::string& text);
// Compact, keys sorted, non-ASCII characters as they are.
std::string SectionOptionsToJson(const Section& section);

class SectionImpl : public Section,
                    public HashCodeProvider,
                    public PropertyChangedEventListenerSetter {
 public:
  // Clones the ids and the title; no pending position, default options, no listener.
  SectionImpl(const Uuid& id, const Uuid& sectionGroupId, Origin origin, const String& title,
              int64_t created, int64_t updated, int32_t colorCode, const Uuid& defaultPerspectiveId,
              const Uuid& defaultNoteTemplateId);
  // A random id, colour 16, no default ids, created and updated now.
  SectionImpl(const Uuid& sectionGroupId, Origin origin, const String& title);
  SectionImpl(const SectionImpl&) = delete;
  SectionImpl& operator=(const SectionImpl&) = delete;

  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::Section; }
  const Uuid& GetId() const override { return identity_.GetId(); }
  Section* CloneWithNewId(const Uuid& sectionGroupId) const override;
  const Uuid& GetSectionGroupId() const override { return *sectionGroupId_; }
  Origin GetOrigin() const override { return origin_; }
  const String& GetTitle() const override { return *title_; }
  void SetTitle(const String& title) override;
  int64_t GetCreated() const override { return created_; }
  int64_t GetUpdated() const override { return updated_; }
  int32_t GetColorCode() const override { return colorCode_; }
  void SetColorCode(int32_t colorCode) override;
  const Uuid& GetDefaultPerspectiveId() const override { return *defaultPerspectiveId_; }
  void SetDefaultPerspectiveId(const Uuid& perspectiveId) override;
  const Uuid& GetDefaultNoteTemplateId() const override { return *defaultNoteTemplateId_; }
  void SetDefaultNoteTemplateId(const Uuid& templateId) override;
  bool GetShowStateyIcons() const override { return options_.showStateyIcons; }
  void SetShowStateyIcons(bool show) override;
  bool GetMultilineNoteTitles() const override { return options_.multilineNoteTitles; }
  void SetMultilineNoteTitles(bool multiline) override;
  int32_t GetNoteListOrientation() const override { return options_.noteListOrientation; }
  void SetNoteListOrientation(int32_t orientation) override;
  uint32_t GetHashCode() const override { return identity_.GetHashCode(); }
  void SetPropertyChangedEventListener(PropertyChangedEventListener* listener) override {
    identity_.SetListener(listener);
  }

  // The place in its group that the next insert or update of the row writes; 0 is none. Only
  // the section repository and service set it, only the mapper takes it.
  void SetPosition(uint32_t position);
  uint32_t TakePendingPosition();
  // Moves the section to another group; "updated" becomes now.
  void SetSectionGroupId(const Uuid& sectionGroupId);
  void SetOptions(const SectionOptions& options);
  // The randomizer gives a loaded section the id its row now has.
  void SetId(const Uuid& id) { identity_.SetId(id); }

 private:
  void Touch();

  EntityIdentity identity_;
  uint32_t pendingPosition_ = 0;
  std::unique_ptr<PocoUuid> sectionGroupId_;
  Origin origin_;
  std::unique_ptr<StringImpl> title_;
  int64_t created_;
  int64_t updated_;
  int32_t colorCode_;
  std::unique_ptr<PocoUuid> defaultPerspectiveId_;
  std::unique_ptr<PocoUuid> defaultNoteTemplateId_;
  SectionOptions options_;
};

}  // namespace KestrinCore
