/*
 * Decides what the attachment pane and the web preview below it show, by reading the selected note
 * and its template and turning them into a mode, display data and an open command. View, notebook
 * and option events end in Update, which picks the mode and either hides everything or runs
 * ShowContent. ShowContent draws the pane, then opens or closes the preview and leaves the shown
 * address with the frame. That address is the shared state: while it matches the current document,
 * ShowContent returns early, so code that needs a fresh load must reset it first.
 */
#include "panes/default_attachment_pane_presenter.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

#include "api/entity_manager.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/system_attributes.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/file_utils.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "base/url_utils.h"
#include "interop/core_links.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "settings/options.h"
#include "views/view_command_services.h"

namespace Kestrin {
namespace {

// The indexes are passed to GetSystemAttributeId, and the results are compared with the note's
// primary attribute in GetDisplayMode.
constexpr int kExternalContentIndex = 7;
constexpr int kUrlIndex = 30;
constexpr int kIconSize = 32;
constexpr int kHintDecimals = 1;
constexpr int kBytes = 0;
// The name the desktop knows no type for: its icon is the one of an unknown file.
const char* const kUnknownFileName = "bogus.unexisting-file-extension";

// A file URL is ruled out explicitly, so it is handled as a local document even where
// LooksLikeWebAddress accepts it.
bool IsWebUrl(const QString& url) { return LooksLikeWebAddress(url) && !IsFileUrl(url); }

// Built once on the first call. It also serves as the "no address" answer of GetPreviewAddress, so
// callers compare with it rather than with an empty string.
const QString& Blank() {
  static const QString blank = QString::fromLatin1(kBlankAddress);
  return blank;
}

}  // namespace

// Matches on the extension alone and does not read the file. In attachment mode the path is just a
// name with no file behind it, so matching by content would not work there.
QString GetFileTypeName(const QString& path) {
  return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).comment();
}

// Falls back to the generic file icon when the desktop has none for this path.
QIcon GetFileIcon(const QString& path) {
  QFileIconProvider provider;
  const QIcon icon = provider.icon(QFileInfo(path));
  return icon.isNull() ? provider.icon(QFileIconProvider::File) : icon;
}

QString PrefixWithExternalMark(const QString& text) { return QStringLiteral("\u29C9 ") + text; }

// Registers for events but draws no content: the pane is first filled by an event or by a call to
// Update. The view and the notebook's events, and the application's if given, must outlive this
// object, since the destructor calls them to unregister.
NoteDefaultAttachmentPanePresenter::NoteDefaultAttachmentPanePresenter(
    View* view, CoreSession* session, ViewFrameCore* frame, NoteDefaultAttachmentPaneView* pane,
    DefaultAttachmentPreview* preview, ApplicationEventDispatcherImpl* application)
    : accessor_(session),
      view_(view),
      frame_(frame),
      pane_(pane),
      preview_(preview),
      application_(application) {
  pane_->ApplyTheme();
  accessor_.GetDomainEvents()->AddListener(KestrinCore::DomainEventKind::NoteChanged, this);
  accessor_.GetDomainEvents()->AddListener(KestrinCore::DomainEventKind::ResourceDataChanged, this);
  view_->AddListener(this);
  if (application_ != nullptr) application_->AddListener(this);
}

NoteDefaultAttachmentPanePresenter::~NoteDefaultAttachmentPanePresenter() {
  if (application_ != nullptr) application_->RemoveListener(this);
  view_->RemoveListener(this);
  accessor_.GetDomainEvents()->RemoveListener(KestrinCore::DomainEventKind::ResourceDataChanged,
                                              this);
  accessor_.GetDomainEvents()->RemoveListener(KestrinCore::DomainEventKind::NoteChanged, this);
}

// Without a list or a current note the facade holds a null note, so callers test GetNote() before
// relying on it.
NoteFacade NoteDefaultAttachmentPanePresenter::GetCurrentNote() {
  KestrinCore::EntityManager* manager = accessor_.GetEntityManager();
  NoteList* list = view_->GetActiveNoteList();
  if (list == nullptr || !frame_->HasCurrentNote()) return NoteFacade(nullptr, manager);
  return NoteFacade::FromNoteId(*manager, list->GetSelectedNoteId());
}

// The primary attribute names the preferred kind of document, but the one the note really has
// wins. With External Content primary, a note with only a URL gives kLink, and one with content,
// or with neither, gives kAttachment. With URL primary, a note with only content gives
// kAttachment, and all others give kLink. Several selected notes give kNone.
int NoteDefaultAttachmentPanePresenter::GetDisplayMode() {
  NoteList* list = view_->GetActiveNoteList();
  if (list == nullptr || !list->IsSingleNoteSelected() || !frame_->HasCurrentNote())
    return DefaultAttachmentPaneMode::kNone;
  const NoteFacade note = GetCurrentNote();
  if (note.GetNote() == nullptr) return DefaultAttachmentPaneMode::kNone;
  // The template decides for the notes made from it; a note without one decides for itself. A
  // template id that finds no note gives kNone.
  const KestrinCore::Uuid& templateId = note.GetTemplateId();
  KestrinCore::Note* source =
      templateId.IsNull() ? note.GetNote()
                          : accessor_.GetEntityManager()->GetNoteRepository()->Find(templateId);
  if (source == nullptr) return DefaultAttachmentPaneMode::kNone;
  const KestrinCore::Uuid& primary = source->GetPrimaryAttributeId();
  const bool ext = UuidEquals(primary, GetSystemAttributeId(kExternalContentIndex));
  const bool url = UuidEquals(primary, GetSystemAttributeId(kUrlIndex));
  const bool hasContent = note.HasExternalContent();
  const bool hasUrl = note.HasUrl();
  if ((ext && (hasContent || !hasUrl)) || (url && !hasUrl && hasContent))
    return DefaultAttachmentPaneMode::kAttachment;
  return ext || url ? DefaultAttachmentPaneMode::kLink : DefaultAttachmentPaneMode::kNone;
}

void NoteDefaultAttachmentPanePresenter::Update() {
  const int mode = GetDisplayMode();
  if (mode == DefaultAttachmentPaneMode::kNone)
    HidePaneAndPreview();
  else
    ShowContent(mode);
}

void NoteDefaultAttachmentPanePresenter::HidePaneAndPreview() {
  pane_->HidePane();
  ClosePreview();
  // Without this, selecting the same document again would look as if it were still loaded, and
  // ShowContent would stop before filling the pane.
  frame_->ResetWebAddress();
}

// In the form the preview remembers what it shows: an existing local file as its file URL.
QString NoteDefaultAttachmentPanePresenter::GetPreviewAddress(const NoteFacade& note, int mode) {
  QString address;
  if (mode == DefaultAttachmentPaneMode::kAttachment) {
    KestrinCore::Resource* resource =
        note.HasExternalContent() ? note.GetExternalContentResource() : nullptr;
    AttachmentFileOperations* files = GetAttachmentFileOperations();
    // An attachment is known by the path of its viewing copy. Until that copy exists the plain
    // path is returned, and afterwards its file URL, so the answer can change between two calls
    // for the same note.
    address = resource != nullptr && files != nullptr ? files->GetTempFilePath(*resource) : Blank();
  } else {
    address = note.HasUrl() ? note.GetUrl() : Blank();
  }
  if (!LooksLikeWebAddress(address) && QFileInfo::exists(address)) return FilePathToUri(address);
  return address;
}

void NoteDefaultAttachmentPanePresenter::ShowContent(int mode) {
  pane_->ShowPane();
  const NoteFacade note = GetCurrentNote();
  const QString address = GetPreviewAddress(note, mode);
  // Skips the pane's text and icon as well as the preview. A blank address does not count as a
  // match, so a note with no content yet is drawn again each time.
  if (address != Blank() && frame_->IsWebAddress(address)) return;
  pane_->SetContent(
      BuildDisplayData(note, mode),
      GetFileIcon(GetDocumentPath(note, mode).isEmpty() ? QString::fromLatin1(kUnknownFileName)
                                                        : GetDocumentPath(note, mode))
          .pixmap(kIconSize));
  const Options* options = GetOptions();
  const bool autoOpenResource = options != nullptr && options->autoOpenResource;
  const bool autoOpenCode = options != nullptr && options->autoOpenCodeFiles;
  // With both options off, a preview left from an earlier document is closed before the new one is
  // considered.
  if (!autoOpenResource && !autoOpenCode) ClosePreview();
  const QString url = note.GetUrl();
  const bool web = IsWebUrl(url);
  if (mode == DefaultAttachmentPaneMode::kLink) {
    pane_->ShowBrowserMenu();
    const QString path = FileUrlToPath(url);
    // A web address opens at once only with autoOpenResource. A local path opens with that option
    // if it is internally viewable, or without it if ShouldOpenInternally accepts it.
    if ((autoOpenResource && (web || IsInternallyViewableFile(path))) || ShouldOpenInternally(path))
      Execute(CommandIds::View::OpenUrlInplace);
    else
      ClosePreview();
  } else {
    const QString name = note.GetExternalContentName();
    const bool hasContent = note.HasExternalContent();
    // The menu gets an empty name when the note has both content and a web URL, otherwise the
    // attachment's name.
    pane_->ShowAttachmentMenu(note.HasUrl() && hasContent && web ? QString() : name);
    if (ShouldOpenInternally(name))
      Execute(CommandIds::View::OpenDefaultAttachmentInplace);
    else
      ClosePreview();
  }
  // Asked again: the commands above let go of the loaded note, and opening the document wrote
  // its viewing copy, which changes the address's form.
  if (IsPreviewShown())
    frame_->SetWebAddress(GetPreviewAddress(GetCurrentNote(), mode));
  else
    frame_->ResetWebAddress();
}

// An attachment yields its stored name, a link its local path. A web address yields an empty
// string, which leads to the unknown-file icon, no hint and the "no attachment" caption.
QString NoteDefaultAttachmentPanePresenter::GetDocumentPath(const NoteFacade& note, int mode) {
  if (mode == DefaultAttachmentPaneMode::kAttachment)
    return note.HasExternalContent() ? note.GetExternalContentName() : QString();
  const QString url = note.GetUrl();
  if (mode == DefaultAttachmentPaneMode::kLink && !url.isEmpty() &&
      (IsFileUrl(url) || !LooksLikeWebAddress(url)))
    return FileUrlToPath(url);
  return QString();
}

QString NoteDefaultAttachmentPanePresenter::GetDocumentName(const NoteFacade& note, int mode) {
  if (mode == DefaultAttachmentPaneMode::kAttachment) return GetDocumentPath(note, mode);
  const QString path = GetDocumentPath(note, mode);
  return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

// The size of an attachment comes from the note, that of a linked file from the disk.
QString NoteDefaultAttachmentPanePresenter::GetDocumentHint(const NoteFacade& note, int mode) {
  const QString path = GetDocumentPath(note, mode);
  if (path.isEmpty()) return QString();
  if (mode == DefaultAttachmentPaneMode::kAttachment)
    return FormatText(LoadResString(Reconst::DefaultAttachmentHint),
                      {path, GetFileTypeName(path),
                       FormatFileSize(note.GetExternalContentSize(), kHintDecimals, kBytes)});
  return FormatText(
      LoadResString(Reconst::DefaultLinkedAttachmentHint),
      {path, GetFileTypeName(path),
       FormatFileSize(static_cast<double>(GetFileSize(path)), kHintDecimals, kBytes)});
}

// The labels follow from mode and content. An attachment with content offers open, edit, save copy
// and delete; one without offers attach file and link file; a link offers only open.
DefaultAttachmentPaneDisplayData NoteDefaultAttachmentPanePresenter::BuildDisplayData(
    const NoteFacade& note, int mode) {
  DefaultAttachmentPaneDisplayData data;
  const bool attachment = mode == DefaultAttachmentPaneMode::kAttachment;
  const bool hasContent = note.GetNote() != nullptr && note.HasExternalContent();
  const QString path = GetDocumentPath(note, mode);
  data.nameRightOfPicture = true;
  data.pictureHint = GetDocumentHint(note, mode);
  const QString name = GetDocumentName(note, mode);
  data.documentName = name.isEmpty() ? LoadResString(Reconst::NoDefaultAttachmentCaption) : name;
  data.documentNameVisible = !data.documentName.isEmpty();
  data.documentNameHint = data.pictureHint;
  data.opensExternally = !IsInternallyViewableFile(path);
  const QString caption =
      LoadResString(attachment ? Reconst::ActivateAttachmentCaption : Reconst::ActivateLinkCaption);
  data.linkCaption = data.opensExternally ? PrefixWithExternalMark(caption) : caption;
  data.linkLabelVisible = mode == DefaultAttachmentPaneMode::kLink || (attachment && hasContent);
  data.editLabelVisible = attachment && hasContent;
  data.attachFileLabelVisible = attachment && !hasContent;
  data.linkFileLabelVisible = attachment && !hasContent;
  data.saveCopyLabelVisible = attachment && hasContent;
  data.deleteLabelVisible = attachment && hasContent;
  return data;
}

// A preview without a browser counts as not shown, so the browser is asked for before its
// visibility.
bool NoteDefaultAttachmentPanePresenter::IsPreviewShown() {
  return preview_ != nullptr && preview_->HasBrowser() && preview_->IsVisible();
}

// Navigating to the blank page makes the hidden browser leave the document. The check before it
// avoids loading the blank page again.
void NoteDefaultAttachmentPanePresenter::ClosePreview() {
  if (preview_ == nullptr || !preview_->HasBrowser()) return;
  preview_->Hide();
  if (preview_->GetUrl() != Blank()) preview_->Navigate(Blank());
}

// Used when the content may have changed under an unchanged address, where Update alone would
// return early. The viewing copy is deleted before the open command runs, so the old content is
// not shown again.
void NoteDefaultAttachmentPanePresenter::ReloadAttachmentPreview() {
  const NoteFacade note = GetCurrentNote();
  if (note.GetNote() == nullptr || !note.HasExternalContent()) return;
  KestrinCore::Resource* resource = note.GetExternalContentResource();
  const QString name = note.GetExternalContentName();
  if (AttachmentFileOperations* files = GetAttachmentFileOperations();
      files != nullptr && resource != nullptr)
    ForceDeleteFile(files->GetTempFilePath(*resource));
  // The remembered address belongs to the deleted copy; with it gone, the next Update fills the
  // pane again.
  frame_->ResetWebAddress();
  if (ShouldOpenInternally(name)) Execute(CommandIds::View::OpenDefaultAttachmentInplace);
}

// Runs the command through the view with empty arguments. It may release the loaded note, so a
// facade obtained earlier should not be used after it.
void NoteDefaultAttachmentPanePresenter::Execute(const std::string& id) {
  CommandArgs none;
  view_->Execute(id, &none);
}

void NoteDefaultAttachmentPanePresenter::OnActiveNoteChanged(ActiveNoteChangedArgs&) { Update(); }

void NoteDefaultAttachmentPanePresenter::OnActivePerspectiveChanged(ActivePerspectiveChangeArgs&) {
  Update();
}

void NoteDefaultAttachmentPanePresenter::OnNoteSelectionChanged(ViewEventArgs&) { Update(); }

// Update comes first so that the pane fits the note; the reload then covers content that changed
// while the address stayed the same.
void NoteDefaultAttachmentPanePresenter::OnViewRefreshed(ViewEventArgs&) {
  Update();
  ReloadAttachmentPreview();
}

// Changes to other notes and other resources are ignored. A further kind registered in the
// constructor needs its own case here, because the default throws.
void NoteDefaultAttachmentPanePresenter::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                                       const KestrinCore::DomainEventArgs& args) {
  switch (kind) {
    case KestrinCore::DomainEventKind::NoteChanged: {
      NoteList* list = view_->GetActiveNoteList();
      if (list != nullptr && UuidEquals(args.GetEntityId(), list->GetSelectedNoteId())) Update();
      return;
    }
    case KestrinCore::DomainEventKind::ResourceDataChanged: {
      const NoteFacade note = GetCurrentNote();
      KestrinCore::Resource* resource = note.GetNote() != nullptr && note.HasExternalContent()
                                            ? note.GetExternalContentResource()
                                            : nullptr;
      // The event carries the id of the resource, not of the note, so it is compared with the
      // current attachment's resource.
      if (resource != nullptr && UuidEquals(args.GetEntityId(), resource->GetId()))
        ReloadAttachmentPreview();
      return;
    }
    default:
      throw InvalidArgumentException();
  }
}

// The reset comes first: with the same document still remembered, Update would return before
// reading the new options.
void NoteDefaultAttachmentPanePresenter::OnOptionsChanged(const EventArgs&) {
  frame_->ResetWebAddress();
  Update();
}

// Only a visible preview is reloaded; a closed one has already been sent to the blank page.
void NoteDefaultAttachmentPanePresenter::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  pane_->ApplyTheme();
  if (IsPreviewShown()) preview_->Reload();
}

}  // namespace Kestrin
