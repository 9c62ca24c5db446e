/*
 * Holds the notebook's values and reports changes to them through identity_.
 */
#include "sections/notebook_impl.h"

#include "sections/built_in_sections.h"

namespace KestrinCore {

NotebookImpl::NotebookImpl() : NotebookImpl(PocoUuid(), BuiltInSections::NoColor, NullUuid()) {}

NotebookImpl::NotebookImpl(const Uuid& id, uint32_t colorCode, const Uuid& defaultNoteTemplateId)
    : identity_(this, id),
      colorCode_(colorCode),
      defaultNoteTemplateId_(std::make_unique<PocoUuid>(defaultNoteTemplateId)) {}

void NotebookImpl::SetColorCode(uint32_t colorCode) {
  // Setting the present value reports nothing. A real change is stored before the notification, so
  // a listener already reads the new colour.
  if (colorCode == colorCode_) return;
  colorCode_ = colorCode;
  identity_.NotifyPropertyChanged();
}

void NotebookImpl::SetDefaultNoteTemplateId(const Uuid& templateId) {
  // Ids are compared by value, so an equal id in another object is no change.
  if (SameIds(templateId, *defaultNoteTemplateId_)) return;
  defaultNoteTemplateId_ = std::make_unique<PocoUuid>(templateId);
  identity_.NotifyPropertyChanged();
}

}  // namespace KestrinCore
