/*
 * Chooses what the message strip of a view says and answers its two buttons. The constructor
 * subscribes to the view, the window session, the domain events and the application, and a
 * notification that may change the message ends in UpdateMessage, which works out the state again
 * from the sessions and the view instead of tracking what changed. Clicks come back through the
 * strip's listener: the action is posted to the main form, while the way back activates a section
 * view directly. The strip, view and sessions are held as plain pointers, so they must outlive the
 * presenter.
 */
#include "views/view_message_presenter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include "api/core_values.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "base/exceptions.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "commands/window.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "mainwindow/private_events.h"
#include "platform/res_string.h"
#include "sessions/notebook_session.h"
#include "sessions/outline_session.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {

namespace {
// The date kind of the backup message: long date and short time.
constexpr int kBackupDateKind = 7;
}  // namespace

// The first group is greedy, so the cut falls at the last blank followed by a bracket: "My (old)
// notes (1).kbk" gives "My (old) notes". The closing bracket must end the name, and "(Only)" stays
// whole because no blank stands before it.
QString BackupNotebookName(const QString& fileName) {
  const QString base = QFileInfo(fileName).completeBaseName();
  static const QRegularExpression stamp(QStringLiteral("^(.*)( \\(.*\\))$"));
  const QRegularExpressionMatch match = stamp.match(base);
  return match.hasMatch() ? match.captured(1) : base;
}

ViewMessagePresenter::ViewMessagePresenter(ViewMessageView* strip, CoreSession* session,
                                           WindowSession* windowSession, View* view,
                                           ApplicationEventDispatcherImpl* application,
                                           QWidget* mainForm)
    : accessor_(session),
      strip_(strip),
      view_(view),
      windowSession_(windowSession),
      application_(application),
      mainForm_(mainForm) {
  if (application_ != nullptr) application_->AddListener(this);
  accessor_.GetDomainEvents()->AddListener(KestrinCore::DomainEventKind::SectionOrGroupChanged,
                                           this);
  if (windowSession_ != nullptr) windowSession_->AddListener(this);
  view_->AddListener(this);
  strip_->SetEventListener(this);
  // Comes last because it reads the members set above and gives the strip its first state without
  // waiting for an event.
  UpdateMessage();
}

// Undoes the constructor's subscriptions in reverse order and with the same null checks, so no
// source keeps a pointer to a destroyed presenter.
ViewMessagePresenter::~ViewMessagePresenter() {
  strip_->SetEventListener(nullptr);
  view_->RemoveListener(this);
  if (windowSession_ != nullptr) windowSession_->RemoveListener(this);
  accessor_.GetDomainEvents()->RemoveListener(KestrinCore::DomainEventKind::SectionOrGroupChanged,
                                              this);
  if (application_ != nullptr) application_->RemoveListener(this);
}

// The date is the file's modification time on disk, not something read from the notebook.
QString ViewMessagePresenter::BackupMessage() const {
  const QString file = accessor_.GetCoreSession()->GetFileName();
  const DateTime written = DateTime::FromQDateTime(QFileInfo(file).lastModified());
  return FormatText(LoadResString(Reconst::BackupNotebookMessage),
                    {BackupNotebookName(file), FormatDateTimeByKind(kBackupDateKind, written)});
}

// The order of the branches is their priority, and each one returns: the trash of a backup gets
// the backup message.
void ViewMessagePresenter::UpdateMessage() {
  if (accessor_.GetCoreSession()->IsBackup()) {
    strip_->ShowMessage(BackupMessage(), kBackupMessageColor);
    strip_->ShowActionButton(LoadResString(Reconst::RevertToBackupButtonCaption));
    strip_->SetVisible(true);
    return;
  }
  if (view_->IsInDeletedItemsSectionGroup()) {
    if (windowSession_ != nullptr && windowSession_->IsEditorModeEnabled()) {
      strip_->ShowMessage(LoadResString(Reconst::DeletedNoteMessage), GetSkinWarningColor());
      strip_->HideReturnButton();
      strip_->HideActionButton();
    } else {
      strip_->ShowMessage(LoadResString(Reconst::DeletedSectionMessage), GetSkinWarningColor());
      strip_->ShowReturnButton();
      strip_->ShowActionButton(LoadResString(Reconst::EmptyTrashButtonCaption));
    }
    strip_->SetVisible(true);
    // Must follow ShowActionButton, which enables the button again. In editor mode the button is
    // already hidden, so nothing visible changes.
    if (!view_->IsNotebookEditable()) strip_->DisableActionButton();
    return;
  }
  if (view_->IsTemplatesSection()) {
    strip_->ShowMessage(LoadResString(Reconst::TemplatesSectionMessage), GetSkinWarningColor());
    strip_->ShowReturnButton();
    strip_->HideActionButton();
    strip_->SetVisible(true);
    return;
  }
  // A note id can stay in the outline session while a list perspective is active, so both are
  // checked.
  OutlineSession* outline = view_->GetOutlineSession();
  if (view_->IsOutlinePerspectiveActive() && outline != nullptr && outline->HasNoteId()) {
    KestrinCore::Note* note = accessor_.GetNoteRepository()->Find(outline->GetNoteId());
    // A hoisted note that is gone leaves the band as it was.
    if (note == nullptr) return;
    strip_->ShowMessage(FormatText(LoadResString(Reconst::HoistedNoteListMessage),
                                   {ToUnicodeString(note->GetTitle())}),
                        kHoistMessageColor);
    strip_->HideReturnButton();
    strip_->ShowActionButton(LoadResString(Reconst::DehoistHint));
    strip_->SetVisible(true);
    return;
  }
  strip_->SetVisible(false);
}

// postEvent takes over the event and returns at once. The event carries the view's id, which
// cannot dangle if the view goes before delivery.
void ViewMessagePresenter::OnActionButtonClicked() {
  if (mainForm_ != nullptr)
    QCoreApplication::postEvent(
        mainForm_,
        new PrivateMessageEvent(ViewMessageActionEvent, static_cast<uint32_t>(view_->GetId())));
}

// Without a notebook session the null id is looked up; if no view matches, the active view stays.
void ViewMessagePresenter::OnReturnButtonClicked() {
  Window* window = view_->GetWindow();
  CoreSession* session = accessor_.GetCoreSession();
  if (window == nullptr || session == nullptr) return;
  const NotebookSession* notebook = session->GetNotebookSession();
  const KestrinCore::Uuid& remembered =
      notebook != nullptr ? notebook->GetActiveSectionId() : *GetNullUuid();
  if (View* target = window->FindSectionView(session, remembered)) window->ActivateView(target);
}

void ViewMessagePresenter::OnActivePerspectiveChanged(ActivePerspectiveChangeArgs&) {
  UpdateMessage();
}
void ViewMessagePresenter::OnHoistChanged(ViewEventArgs&) { UpdateMessage(); }
void ViewMessagePresenter::OnWindowSessionChanged(WindowSession&) { UpdateMessage(); }

void ViewMessagePresenter::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                         const KestrinCore::DomainEventArgs& args) {
  if (kind != KestrinCore::DomainEventKind::SectionOrGroupChanged) throw InvalidArgumentException();
  // The subscription covers the whole session, so changes of other sections are dropped here.
  if (UuidEquals(args.GetEntityId(), view_->GetSectionId())) UpdateMessage();
}

void ViewMessagePresenter::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  strip_->ApplyTheme();
}

}  // namespace Kestrin
