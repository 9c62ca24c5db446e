// Creates notes through an outline and gives them their default and template values.
#pragma once

#include "api/outline_builder.h"
#include "base/poco_uuid.h"

namespace KestrinCore {

// The outline is borrowed. Exceptions of the outline and of the note service pass; the result
// codes of the value steps are not looked at.
class OutlineBuilderImpl : public OutlineBuilder {
 public:
  OutlineBuilderImpl(Outline* outline, const Uuid& templateId)
      : outline_(outline), templateId_(templateId) {}

  void Destroy() override { delete this; }
  Outline* GetOutline() override { return outline_; }
  const Uuid& GetTemplateId() const override { return templateId_; }
  Note* AddBefore(Note* reference) override { return AddBefore(reference, templateId_); }
  Note* AddBefore(Note* reference, const Uuid& templateId) override;
  Note* AddAfter(Note* reference) override { return AddAfter(reference, templateId_); }
  Note* AddAfter(Note* reference, const Uuid& templateId) override;
  Note* AddTopLevelNote() override { return AddTopLevelNote(templateId_); }
  Note* AddTopLevelNote(const Uuid& templateId) override;
  Note* AddFirstChild(Note* parent) override { return AddFirstChild(parent, templateId_); }
  Note* AddFirstChild(Note* parent, const Uuid& templateId) override;
  Note* AddLastChild(Note* parent) override { return AddLastChild(parent, templateId_); }
  Note* AddLastChild(Note* parent, const Uuid& templateId) override;

 private:
  Note* Fill(Note* note, const Uuid& templateId);

  Outline* outline_;
  PocoUuid templateId_;
};

}  // namespace KestrinCore
