// A section's view for the dialogs' tests: a real notebook's section, its title and default
// perspective read from the notebook, an active perspective and the View commands a test puts;
// and the system attributes' ids by their index.
#pragma once

#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "api/system_attributes.h"
#include "base/command_bucket.h"
#include "info/goto/info_test_notebooks.h"
#include "interop/core_strings.h"
#include "sessions/view.h"

namespace Kestrin {

inline const KestrinCore::Uuid& System(int index) { return GetSystemAttributeId(index); }

// Title and default perspective are looked up through the entity manager at each call and not
// cached here; commands, canModify, templates and active are plain fields that a test sets
// directly.
class SectionTestView final : public View {
 public:
  // The session is only borrowed and must outlive the view, since the lookups go through it.
  SectionTestView(CoreSession* session, const KestrinCore::Uuid& sectionId)
      : session_(session), sectionId_(sectionId) {}

  bool Execute(const std::string& id, CommandArgs* args) override {
    return commands.Execute(id, args);
  }
  CommandState GetState(const std::string& id, CommandArgs* args) override {
    return commands.GetState(id, args);
  }
  Window* GetWindow() override { return nullptr; }
  bool CanModify() override { return canModify; }
  bool IsTemplatesSection() override { return templates; }
  // The one flag answers both questions, so a test cannot have a templates section outside the
  // system group, or the reverse.
  bool IsInSystemSectionGroup() const override { return templates; }
  int GetId() const override { return 1; }
  SessionId GetCoreSessionId() const override { return session_->GetId(); }
  CoreSession* GetCoreSession() override { return session_; }
  ViewSession* GetViewSession() override { return nullptr; }
  const KestrinCore::Uuid& GetSectionId() const override { return sectionId_.Get(); }
  QString GetTitle() override {
    // An id the repository does not find gives an empty title; the default perspective's id is
    // likewise empty then.
    KestrinCore::Section* section = Manager().GetSectionRepository()->Find(sectionId_.Get());
    return section != nullptr ? ToUnicodeString(section->GetTitle()) : QString();
  }
  AutoUuid GetDefaultPerspectiveId() override {
    KestrinCore::Section* section = Manager().GetSectionRepository()->Find(sectionId_.Get());
    return section != nullptr ? AutoUuid(section->GetDefaultPerspectiveId()) : AutoUuid();
  }
  AutoUuid GetActivePerspectiveId() override { return active; }
  KestrinCore::Perspective* GetDefaultPerspective() override {
    return Manager().GetPerspectiveRepository()->FindById(GetDefaultPerspectiveId().Get());
  }
  KestrinCore::Perspective* GetActivePerspective() override {
    // A null id means that no perspective is active and is answered without asking the repository.
    return active.Get().IsNull() ? nullptr
                                 : Manager().GetPerspectiveRepository()->FindById(active.Get());
  }
  void SetActivePerspective(KestrinCore::Perspective* perspective) override {
    // Only the id is kept, so GetActivePerspective looks the object up again. Null leaves the
    // present choice alone; to clear it, assign an empty id to active.
    if (perspective != nullptr) active = perspective->GetId();
  }
  bool IsCreatingFrame() const override { return false; }
  ViewFrameCore* GetFrameCore() override { return nullptr; }
  // The method returns a reference, so the empty id has to be a member that lives as long as the
  // view.
  const KestrinCore::Uuid& GetShownNoteId() const override { return none_.Get(); }
  QString ComposeCaption(bool) override { return QString(); }

  GenericCommandContainer commands;
  bool canModify = true;
  bool templates = false;
  AutoUuid active;

 private:
  KestrinCore::EntityManager& Manager() { return *session_->GetEntityManager(); }

  CoreSession* session_;
  AutoUuid sectionId_;
  AutoUuid none_;
};

}  // namespace Kestrin
