/*
 * Builds section group entities and applies their edits. Both setters follow one path: compare,
 * store a fresh copy, then notify through the identity. A group fresh from a constructor has no
 * listener until one is set.
 */
#include "sections/section_group_impl.h"

#include "sections/built_in_sections.h"

namespace KestrinCore {

SectionGroupImpl::SectionGroupImpl(const Uuid& id, const Uuid& notebookId, const Uuid& parentId,
                                   Origin origin, const String& title,
                                   const Uuid& defaultNoteTemplateId)
    : identity_(this, id),
      notebookId_(std::make_unique<PocoUuid>(notebookId)),
      parentId_(std::make_unique<PocoUuid>(parentId)),
      origin_(origin),
      title_(std::make_unique<StringImpl>(title)),
      defaultNoteTemplateId_(std::make_unique<PocoUuid>(defaultNoteTemplateId)) {}

SectionGroupImpl::SectionGroupImpl(const Uuid& notebookId, const Uuid& parentId, Origin origin,
                                   const String& title)
    : SectionGroupImpl(PocoUuid(), notebookId, parentId, origin, title, NullUuid()) {}

// The copy keeps origin, title and default template but gets a random id. It has no listener and
// belongs to no repository yet, and child groups are not copied.
SectionGroup* SectionGroupImpl::CloneWithNewId(const Uuid& notebookId, const Uuid& parentId) const {
  return new SectionGroupImpl(PocoUuid(), notebookId, parentId, origin_, *title_,
                              *defaultNoteTemplateId_);
}

void SectionGroupImpl::SetTitle(const String& title) {
  if (title_->Equals(title)) return;
  title_ = std::make_unique<StringImpl>(title);
  // Comes after the assignment, so a listener that reads the group sees the new title.
  identity_.NotifyPropertyChanged();
}

void SectionGroupImpl::SetDefaultNoteTemplateId(const Uuid& templateId) {
  if (SameIds(templateId, *defaultNoteTemplateId_)) return;
  defaultNoteTemplateId_ = std::make_unique<PocoUuid>(templateId);
  identity_.NotifyPropertyChanged();
}

}  // namespace KestrinCore
