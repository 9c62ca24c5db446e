/*
 * Shows the selected note's attachments as a strip of boxes and turns clicks on them into
 * commands. Events from the view, window, application and notebook reach the presenter, which
 * reads the note again in Refresh and hands captions, ids and icons to the view. The view keeps
 * these in parallel lists, so the index of a box found under the mouse leads back to its resource
 * id. That id goes to the presenter, which stores it in the popup variables for the commands to
 * use.
 */
#include "panes/note_attachments_fragment.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/resource.h"
#include "api/system_attributes.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/formatting.h"
#include "base/scoped_update.h"
#include "commands/window_popup_vars.h"
#include "interop/core_strings.h"
#include "panes/attachment_list.h"
#include "sessions/core_lookups.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "widgets/file_type_icon.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

// The constructor and destructor both walk this array, so registrations stay paired. OnDomainEvent
// throws on a kind other than these two, so a kind added here needs a branch there.
const KestrinCore::DomainEventKind kStripKinds[] = {KestrinCore::DomainEventKind::NoteChanged,
                                                    KestrinCore::DomainEventKind::ResourceChanged};

// Entry i of captions_, icons_ and ids_ belongs to the same box, so the three must grow and be
// cleared together. The controls belong to the frame and may be destroyed earlier, hence the
// QPointers and null checks.
class NoteAttachmentsFragmentViewImpl final : public QObject, public NoteAttachmentsFragmentView {
 public:
  NoteAttachmentsFragmentViewImpl(QWidget* shape, TAttachmentList* list, QMenu* attachmentMenu,
                                  QMenu* freeAreaMenu, std::function<double()> scale)
      : shape_(shape),
        list_(list),
        attachmentMenu_(attachmentMenu),
        freeAreaMenu_(freeAreaMenu),
        scale_(std::move(scale)) {
    list_->SetReadOnly(true);
    // The listener is told the id before the menu opens, so the menu's commands find the clicked
    // attachment already recorded. The click counts as handled even when there is no menu to show.
    list_->onContextPopup = [this](const QPoint& global, bool& handled) {
      handled = true;
      const int index = IndexAt(list_->viewport()->mapFromGlobal(global));
      if (index >= 0) {
        if (listener_ != nullptr) listener_->OnAttachmentContextPopup(ids_[index].Get());
        if (attachmentMenu_ != nullptr) attachmentMenu_->popup(global);
      } else if (freeAreaMenu_ != nullptr) {
        freeAreaMenu_->popup(global);
      }
    };
    // In a scroll area the mouse events go to the viewport, not to the list widget itself.
    list_->viewport()->installEventFilter(this);
  }
  ~NoteAttachmentsFragmentViewImpl() override {
    if (list_ != nullptr) {
      // The callback captures this, so it must not outlive the object.
      list_->onContextPopup = {};
      list_->viewport()->removeEventFilter(this);
    }
  }

  // isHidden() tells whether the list itself was hidden. isVisible() would also be false while a
  // parent window isn't shown.
  bool IsVisible() const override { return list_ != nullptr && !list_->isHidden(); }
  void SetVisible(bool visible) override {
    if (list_ == nullptr) return;
    list_->setVisible(visible);
    if (shape_ != nullptr) shape_->setVisible(visible);
  }
  void SetEventListener(NoteAttachmentsFragmentViewEventListener* listener) override {
    listener_ = listener;
  }
  void Show() override { SetVisible(true); }
  void Hide() override { SetVisible(false); }
  // A flag and not a counter: with nested brackets the first EndUpdate would already end the
  // update.
  void BeginUpdate() override { updating_ = true; }
  void EndUpdate() override {
    updating_ = false;
    if (list_ == nullptr) return;
    list_->SetImages(icons_);
    list_->SetAttachments(captions_);
  }
  // Inside an update bracket the list keeps its old boxes until EndUpdate hands over the new ones.
  void Clear() override {
    captions_.clear();
    icons_.clear();
    ids_.clear();
    if (list_ != nullptr && !updating_) {
      list_->SetImages({});
      list_->SetAttachments({});
    }
  }
  void AddAttachment(const QString& caption, const KestrinCore::Uuid& resourceId,
                     const QPixmap& icon) override {
    icons_.push_back(icon);
    captions_ << caption;
    ids_.emplace_back(resourceId);
    // Outside a bracket each call hands over the whole strip: three additions pass lists of one,
    // two and three boxes.
    if (!updating_) EndUpdate();
  }
  void SetColor(Color color) override {
    if (list_ == nullptr) return;
    const QColor value = color.ToQColor();
    list_->SetColors(value, QColor(Qt::lightGray), QColor(0xF1, 0xF1, 0xF1),
                     QColor(0xCB, 0xCB, 0xCB), GetContrastingSkinTextColor(color).ToQColor());
  }
  int GetIconSize() const override {
    // A missing, zero or negative scale counts as 1. With the design size of 16, a scale of 1.25
    // gives 20 and 1.1 gives 17.6, rounded to 18.
    const double scale = scale_ ? scale_() : 1.0;
    return static_cast<int>(std::lround(kAttachmentIconSize * (scale > 0 ? scale : 1.0)));
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick && list_ != nullptr) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const int index = IndexAt(mouse->position().toPoint());
      if (index >= 0 && listener_ != nullptr) listener_->OnAttachmentDoubleClick(ids_[index].Get());
      // A double click on a box is consumed even without a listener; one on free space goes on to
      // the list.
      return index >= 0;
    }
    return false;
  }

 private:
  // The box under a viewport point, -1 for none.
  int IndexAt(const QPoint& viewportPoint) const {
    // Hit testing works in content coordinates: a point at y 30 in a viewport scrolled down by 100
    // is tested at y 130.
    const QPoint content = viewportPoint + QPoint(0, list_->verticalScrollBar()->value());
    const uint32_t info = list_->GetClickInfoAt(content.x(), content.y());
    if (info == kAttachmentNone) return -1;
    const int index = static_cast<int>(info & kTagHitIndexMask);
    // Between Clear and EndUpdate the list may still show boxes whose ids are gone, so the index
    // is checked against ids_.
    return index >= 0 && index < static_cast<int>(ids_.size()) ? index : -1;
  }

  QPointer<QWidget> shape_;
  QPointer<TAttachmentList> list_;
  QPointer<QMenu> attachmentMenu_;
  QPointer<QMenu> freeAreaMenu_;
  std::function<double()> scale_;
  // Not owned. The presenter sets it in its constructor and resets it to null in its destructor.
  NoteAttachmentsFragmentViewEventListener* listener_ = nullptr;
  bool updating_ = false;
  QStringList captions_;
  std::vector<QPixmap> icons_;
  std::vector<AutoUuid> ids_;
};

}  // namespace

std::unique_ptr<NoteAttachmentsFragmentView> CreateNoteAttachmentsFragmentView(
    QWidget* shape, TAttachmentList* list, QMenu* attachmentMenu, QMenu* freeAreaMenu,
    std::function<double()> scale) {
  return std::make_unique<NoteAttachmentsFragmentViewImpl>(shape, list, attachmentMenu,
                                                           freeAreaMenu, std::move(scale));
}

QString FormatAttachmentCaption(const QString& name, double sizeInBytes) {
  // The two-argument arg() replaces both places in one pass, so a file name that itself contains
  // "%2" stays as it is.
  return QStringLiteral("%1 (%2)").arg(name, FormatFileSize(sizeInBytes, 1, 0));
}

// The session, view and fragment must not be null and must outlive the presenter, whose destructor
// still uses them. Nothing is shown yet: the strip is first filled by an event or a call of
// Refresh.
NoteAttachmentsFragmentPresenter::NoteAttachmentsFragmentPresenter(
    CoreSession* session, View* view, WindowPopupVars* popupVars,
    NoteAttachmentsFragmentView* fragment, ApplicationEventDispatcherImpl* application,
    CommandExecutor executor)
    : accessor_(session),
      popupVars_(popupVars),
      view_(view),
      window_(view->GetWindow()),
      fragment_(fragment),
      application_(application),
      executor_(std::move(executor)) {
  fragment_->SetEventListener(this);
  for (KestrinCore::DomainEventKind kind : kStripKinds)
    accessor_.GetDomainEvents()->AddListener(kind, this);
  view_->AddListener(this);
  if (window_ != nullptr) window_->AddListener(this);
  if (application_ != nullptr) application_->AddListener(this);
}

NoteAttachmentsFragmentPresenter::~NoteAttachmentsFragmentPresenter() {
  if (application_ != nullptr) application_->RemoveListener(this);
  if (window_ != nullptr) window_->RemoveListener(this);
  view_->RemoveListener(this);
  for (KestrinCore::DomainEventKind kind : kStripKinds)
    accessor_.GetDomainEvents()->RemoveListener(kind, this);
  fragment_->SetEventListener(nullptr);
}

// The selected note's own background colour, or the skin's content colour when there is no list,
// no note or no background set.
Color NoteAttachmentsFragmentPresenter::NoteColor() {
  NoteList* list = view_->GetActiveNoteList();
  if (list != nullptr) {
    const NoteFacade note =
        NoteFacade::FromNoteId(*accessor_.GetEntityManager(), list->GetSelectedNoteId());
    if (note.GetNote() != nullptr && note.HasBackground())
      return GetPaletteColor(note.GetBackgroundColorCode(), false);
  }
  return GetSkinContentColor();
}

// Shows the strip only after passing each check; every early exit hides it. Without a selection it
// is hidden with its old boxes still loaded, which does no harm as the next refresh that gets
// further clears them first.
void NoteAttachmentsFragmentPresenter::Refresh() {
  NoteList* list = view_->GetActiveNoteList();
  if (list == nullptr || !list->HasSelectedNotes()) {
    fragment_->Hide();
    return;
  }
  fragment_->Clear();
  const NoteFacade note =
      NoteFacade::FromNoteId(*accessor_.GetEntityManager(), list->GetSelectedNoteId());
  if (note.GetNote() == nullptr ||
      !note.ContainsValue(GetSystemAttributeId(SystemAttributeIndex::kAttachments))) {
    fragment_->Hide();
    return;
  }
  const std::vector<KestrinCore::Resource*> attachments = note.GetAttachments();
  if (attachments.empty()) {
    fragment_->Hide();
    return;
  }
  fragment_->SetColor(NoteColor());
  {
    // The inner block ends the update before Show(), so the strip appears with its boxes already
    // in place. The icon size is asked once, for all icons of this refresh.
    ScopedUpdate<NoteAttachmentsFragmentView> update(fragment_);
    const int size = fragment_->GetIconSize();
    for (KestrinCore::Resource* resource : attachments) {
      // The name with its extension, as the other attachment lists show it; the icon needs the
      // type.
      const QString name = ToUnicodeString(resource->GetFileName());
      fragment_->AddAttachment(FormatAttachmentCaption(name, resource->GetFileSize()),
                               resource->GetId(), GetFileTypeIcon(name, resource->IsLink(), size));
    }
  }
  fragment_->Show();
}

void NoteAttachmentsFragmentPresenter::OnAttachmentContextPopup(
    const KestrinCore::Uuid& resourceId) {
  if (popupVars_ != nullptr) popupVars_->SetAttachmentId(resourceId);
}

void NoteAttachmentsFragmentPresenter::OnAttachmentDoubleClick(
    const KestrinCore::Uuid& resourceId) {
  // The command gets no id in its arguments, so the attachment has to be recorded before the
  // executor runs. args lives only until this method returns.
  if (popupVars_ != nullptr) popupVars_->SetAttachmentId(resourceId);
  CommandArgs args;
  if (executor_) executor_(CommandIds::View::OpenAttachmentThirdParty, &args);
}

void NoteAttachmentsFragmentPresenter::OnActiveNoteChanged(ActiveNoteChangedArgs&) { Refresh(); }
void NoteAttachmentsFragmentPresenter::OnNoteSelectionChanged(ViewEventArgs&) { Refresh(); }
// The icons were made for the old scale, so a new one needs a full refresh and not just a repaint.
void NoteAttachmentsFragmentPresenter::OnDpiChanged(WindowEventArgs&) { Refresh(); }
// A theme change affects the colours alone, so the boxes and their icons are kept.
void NoteAttachmentsFragmentPresenter::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  fragment_->SetColor(NoteColor());
}

// Refreshes only for events that touch the selected note. A changed note is matched by its id; a
// changed resource counts when it is attached to the note or is its external content.
void NoteAttachmentsFragmentPresenter::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                                     const KestrinCore::DomainEventArgs& args) {
  NoteList* list = view_->GetActiveNoteList();
  const KestrinCore::Uuid* selected = list != nullptr ? &list->GetSelectedNoteId() : nullptr;
  if (kind == KestrinCore::DomainEventKind::NoteChanged) {
    if (selected != nullptr && !selected->IsNull() && UuidEquals(args.GetEntityId(), *selected))
      Refresh();
    return;
  }
  // Thrown before the selection is looked at, so a wrongly registered kind shows up even when no
  // note is selected.
  if (kind != KestrinCore::DomainEventKind::ResourceChanged) throw InvalidArgumentException();
  if (selected == nullptr || selected->IsNull()) return;
  KestrinCore::Note* note = accessor_.GetNoteRepository()->Find(*selected);
  // The selected id may no longer lead to a note, and the facade and service below need one.
  if (note == nullptr) return;
  const NoteFacade facade(note, accessor_.GetEntityManager());
  const KestrinCore::Resource* content = facade.GetExternalContentResource();
  if (accessor_.GetNoteService()->IsResourceAttached(note, args.GetEntityId()) ||
      (content != nullptr && UuidEquals(content->GetId(), args.GetEntityId())))
    Refresh();
}

}  // namespace Kestrin
