// Keeps a notebook's full-text index in step with its notes: a note added or changed is indexed
// again (text, attachments or both, as the change requires), and a changed resource re-indexes
// the notes that use it. Made by the notebook's core session; UI thread only, inside the
// library's event delivery.
#pragma once

#include "api/domain_events.h"
#include "sessions/core_session.h"

namespace Kestrin {

inline constexpr KestrinCore::DomainEventKind kIndexingEventKinds[] = {
    KestrinCore::DomainEventKind::NoteAdded,
    KestrinCore::DomainEventKind::NoteChanged,
    KestrinCore::DomainEventKind::NoteAttachmentsChanged,
    KestrinCore::DomainEventKind::NoteContentChanged,
    KestrinCore::DomainEventKind::ResourceAdded,
    KestrinCore::DomainEventKind::ResourceDataChanged};

class IndexingServiceImpl final : public IndexingService, public KestrinCore::DomainEventListener {
 public:
  IndexingServiceImpl(CoreSession* session, ProgressFactory progress);
  ~IndexingServiceImpl() override;
  IndexingServiceImpl(const IndexingServiceImpl&) = delete;
  IndexingServiceImpl& operator=(const IndexingServiceImpl&) = delete;

  // Disabled, every event is ignored.
  bool IsEnabled() const override { return enabled_; }
  void Enable() override { enabled_ = true; }
  void Disable() override { enabled_ = false; }
  void SetTextsIndexedLater(bool later) override { textsLater_ = later; }

  // InvalidArgumentException for a kind it does not handle.
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;

 private:
  void IndexNote(const KestrinCore::Uuid& noteId, bool text, bool attachments, bool showProgress);
  void ReindexNotesOfResource(const KestrinCore::Uuid& resourceId);

  CoreSession* session_;
  ProgressFactory progress_;
  bool enabled_ = true;
  bool textsLater_ = false;
};

}  // namespace Kestrin
