#include "services/indexing_service.h"

#include "api/collections.h"
#include "api/entity_manager.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/resource.h"
#include "api/system_attributes.h"
#include "base/exceptions.h"
#include "base/ui_texts.h"
#include "interop/auto_uuid.h"
#include "platform/res_string.h"
#include "sessions/core_lookups.h"

namespace Kestrin {

using KestrinCore::DomainEventKind;

IndexingServiceImpl::IndexingServiceImpl(CoreSession* session, ProgressFactory progress)
    : session_(session), progress_(std::move(progress)) {
  if (KestrinCore::EntityManager* manager = session_->GetEntityManager()) {
    for (DomainEventKind kind : kIndexingEventKinds)
      manager->GetDomainEvents()->AddListener(kind, this);
  }
}

IndexingServiceImpl::~IndexingServiceImpl() {
  if (KestrinCore::EntityManager* manager = session_->GetEntityManager()) {
    for (DomainEventKind kind : kIndexingEventKinds)
      manager->GetDomainEvents()->RemoveListener(kind, this);
  }
}

void IndexingServiceImpl::OnDomainEvent(DomainEventKind kind,
                                        const KestrinCore::DomainEventArgs& args) {
  if (!enabled_) return;
  switch (kind) {
    case DomainEventKind::NoteAdded:
    case DomainEventKind::NoteChanged:
      IndexNote(args.GetEntityId(), true, true, false);
      break;
    case DomainEventKind::NoteAttachmentsChanged:
      IndexNote(args.GetEntityId(), false, true, true);
      break;
    case DomainEventKind::NoteContentChanged:
      IndexNote(args.GetEntityId(), true, false, false);
      break;
    case DomainEventKind::ResourceDataChanged:
      ReindexNotesOfResource(args.GetEntityId());
      break;
    case DomainEventKind::NoteRemoved:
    case DomainEventKind::ResourceAdded:
    case DomainEventKind::ResourceRemoved:
      break;
    default:
      throw InvalidArgumentException();
  }
}

void IndexingServiceImpl::IndexNote(const KestrinCore::Uuid& noteId, bool text, bool attachments,
                                    bool showProgress) {
  KestrinCore::EntityManager* manager = session_->GetEntityManager();
  KestrinCore::Note* note = manager->GetNoteRepository()->Find(noteId);
  if (note == nullptr) return;
  const KestrinCore::IndexOptions options{!attachments, !text};
  if (textsLater_) {
    manager->GetIndexService()->IndexNoteLater(note, &options);
    return;
  }
  std::unique_ptr<ProgressIndicator> indicator = showProgress && progress_ ? progress_() : nullptr;
  if (indicator) indicator->ShowText(LoadResString(Reconst::IndexingAttachmentsStatus));
  manager->GetIndexService()->IndexNote(note, &options);
}

void IndexingServiceImpl::ReindexNotesOfResource(const KestrinCore::Uuid& resourceId) {
  KestrinCore::EntityManager* manager = session_->GetEntityManager();
  std::vector<AutoUuid> noteIds;
  {
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Note*>> notes(
        manager->GetNoteRepository()->GetNotesReferencingResource(resourceId));
    for (int32_t i = 0; notes && i < notes->GetCount(); ++i)
      noteIds.emplace_back(notes->Get(i)->GetId());
  }
  KestrinCore::NoteService* service = manager->GetNoteService();
  for (const AutoUuid& id : noteIds) {
    KestrinCore::Note* note = manager->GetNoteRepository()->Find(id.Get());
    if (note == nullptr) continue;
    const KestrinCore::Resource* content =
        service->GetResource(note, GetSystemAttributeId(SystemAttributeIndex::kNoteContent));
    const bool isContent = content != nullptr && UuidEquals(content->GetId(), resourceId);
    const bool isAttachment = !isContent && service->IsResourceAttached(note, resourceId);
    const KestrinCore::IndexOptions options{!isAttachment, !isContent};
    if (textsLater_) {
      manager->GetIndexService()->IndexNoteLater(note, &options);
    } else {
      manager->GetIndexService()->IndexNote(note, &options);
    }
  }
}

}  // namespace Kestrin
