/*
 * Adds a note to the view's list from a link, a text, HTML, a web page or a file, then fills it.
 * The creators go through Insert, which adds and selects a row and hands back its node and note;
 * without a note the creator stops there. Next the address is set, a stream imported, or an
 * archive or file attached. The clip creators finish by having the frame show the note and return
 * its id, while the file creator returns the node with a status. NoteListClipInserter forwards web
 * clips to these functions.
 */
#include "panes/note_creators.h"

#include <QBuffer>
#include <QFileInfo>
#include <QUrl>

#include "api/entity_manager.h"
#include "api/note.h"
#include "api/note_destination.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/outline_service.h"
#include "api/section.h"
#include "base/editor_adaptor.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "interop/resource_facade.h"
#include "panes/note_list_inserters.h"
#include "panes/note_moves.h"
#include "panes/note_navigation.h"
#include "platform/res_string.h"
#include "platform/tree_list.h"
#include "sessions/core_session.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_file_attach.h"
#include "sessions/note_file_import.h"
#include "sessions/note_file_kinds.h"
#include "sessions/note_importers.h"
#include "sessions/note_list.h"
#include "sessions/note_value_texts.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "views/view_command_services.h"

namespace Kestrin {
namespace {

constexpr int kLinkTemplate = 0;
constexpr int kDocumentTemplate = 1;
const QString kStoredContentName = QStringLiteral("Stored_content.mht");
const QString kFragmentName = QStringLiteral("Web_page_fragment_%1.mht");

// Counts UTF-16 units, not visible characters: a title of 300 letters keeps its first 255, and a
// shorter one passes unchanged.
QString CutTitle(const QString& title) { return title.left(kMaxCreatedTitleLength); }

// Null when the frame has no view. NotebookFile and ImportsOf build on this and answer with an
// empty name or a null pointer instead of failing.
CoreSession* SessionOf(ViewFrameCore& frame) {
  return frame.GetView() != nullptr ? frame.GetView()->GetCoreSession() : nullptr;
}

QString NotebookFile(ViewFrameCore& frame) {
  CoreSession* session = SessionOf(frame);
  return session != nullptr ? session->GetFileName() : QString();
}

NoteImportServices* ImportsOf(ViewFrameCore& frame) {
  CoreSession* session = SessionOf(frame);
  return session != nullptr ? session->GetNoteImportServices() : nullptr;
}

// Both members are set or neither is. The default is the failure value, which callers recognise by
// a null note.GetNote().
struct Inserted {
  TreeListNode* node = nullptr;
  NoteFacade note{nullptr, nullptr};
};

// The new note's row, selected, and its note.
Inserted Insert(ViewFrameCore& frame, const KestrinCore::Uuid& templateId, const QString& title,
                NodeInsertPosition position) {
  // Pending edits are committed before the insert, because the insert moves the selection to the
  // new row.
  frame.CommitPendingEdits();
  Inserted made;
  made.node =
      CreateNoteListInserter(&frame)->InsertAndSelect(templateId, CutTitle(title), position);
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  // Without a row or an entity manager an empty result goes back, so no caller sees a node that
  // lacks its note.
  if (made.node == nullptr || manager == nullptr) return Inserted{};
  made.note = NoteFacade::FromNoteId(*manager, *GetNodeNoteId(made.node));
  return made;
}

AutoUuid IdOf(const Inserted& made) {
  return made.note.GetNote() != nullptr ? AutoUuid(made.note.GetId()) : AutoUuid();
}

void AttachMht(const NoteFacade& note, const QString& name, const QString& mht,
               const QString& url) {
  // An empty archive means the capture gave nothing. The note then stays as it is, without an
  // attachment of zero bytes.
  if (mht.isEmpty()) return;
  QByteArray bytes = mht.toUtf8();
  // QBuffer reads directly from bytes and keeps no copy, so bytes must be declared first and stay
  // unchanged while the buffer is in use.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  AttachStream(note, name, buffer, url);
}

const Options* Settings() { return GetOptions(); }

}  // namespace

namespace NoteCreation {

// The template follows the download flag alone, not what could be fetched. With download set and a
// file address, the note is made from template 1, gets its address and has no attachment.
AutoUuid CreateUrlNote(ViewFrameCore& frame, const QString& title, const QString& url, bool asChild,
                       bool download) {
  const Inserted made =
      Insert(frame, GetSystemTemplateId(download ? kDocumentTemplate : kLinkTemplate), title,
             asChild ? NodeInsertPosition::LastChild : NodeInsertPosition::After);
  if (made.note.GetNote() == nullptr) return AutoUuid();
  made.note.SetUrl(url);
  // Only what a web address serves is fetched: a file address in a clip stays a link.
  WebPageCapture* capture = CommandServicesOf(&frame).webPageCapture.get();
  if (download && IsWebAddress(url) && capture != nullptr)
    AttachMht(made.note, kStoredContentName, QString::fromUtf8(capture->GetPageAsMht(url)), url);
  // Scheduled after the attachment is stored, so the text shown is that of the finished note.
  frame.ScheduleShowNoteText(kShowNoteTextNow);
  return IdOf(made);
}

AutoUuid CreateTextNote(ViewFrameCore& frame, const QString& title, const QString& text) {
  View* view = frame.GetView();
  const Inserted made =
      Insert(frame, view->GetNoteTemplateId().Get(), title, NodeInsertPosition::After);
  if (made.note.GetNote() == nullptr) return AutoUuid();
  // RTF is an 8-bit format that writes other characters as escapes, so one byte per character is
  // enough. Plain text goes out as UTF-8 to keep characters beyond Latin-1. The test looks at the
  // very first character: RTF after a leading blank is imported as plain text.
  QByteArray bytes = text.startsWith(QLatin1String("{\\rtf1")) ? text.toLatin1() : text.toUtf8();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  ImportStreamIntoNote(ImportsOf(frame), made.note, NotebookFile(frame), buffer);
  frame.CommitPendingEdits();
  frame.ScheduleShowNoteText(kShowNoteTextNow);
  return IdOf(made);
}

// The title is the first line with something in it, so "\n  Clip\nmore" becomes "Clip". Without
// import services or an importer the note still exists, with its title and, if wanted, the source
// link.
AutoUuid CreateHtmlClipNote(ViewFrameCore& frame, const QString& title, const QString& html,
                            const QString& baseUrl) {
  View* view = frame.GetView();
  const Inserted made = Insert(frame, view->GetNoteTemplateId().Get(), GetFirstNonBlankLine(title),
                               NodeInsertPosition::After);
  if (made.note.GetNote() == nullptr) return AutoUuid();
  const Options* options = Settings();
  if (NoteImportServices* services = ImportsOf(frame))
    if (std::unique_ptr<NoteTextImporter> importer =
            services->CreateTextImporter(made.note, baseUrl))
      importer->ImportClipboardHtmlText(html.toUtf8(), baseUrl,
                                        options == nullptr || options->importHtmlTitle);
  // Appended after the import, so the link ends up below the clip's own content. Missing options
  // count as switched on, here as for the HTML title above.
  if (options == nullptr || options->includeLinkToSource)
    AppendToNoteContent(made.note, MakeSourceLinkHtml(baseUrl));
  SelectNodeAndShowNote(made.node, frame);
  return IdOf(made);
}

AutoUuid CreateWebPageNote(ViewFrameCore& frame, const QString& title, const QString& url,
                           const QString& html) {
  const Inserted made =
      Insert(frame, GetSystemTemplateId(kDocumentTemplate), title, NodeInsertPosition::After);
  if (made.note.GetNote() == nullptr) return AutoUuid();
  if (WebPageCapture* capture = CommandServicesOf(&frame).webPageCapture.get()) {
    const QByteArray fragment = html.toUtf8();
    const QByteArray mht =
        fragment.isEmpty() ? capture->GetPageAsMht(url) : capture->HtmlToMht(fragment, url);
    // The note's own id replaces %1 in the name, so fragments attached to different notes have
    // different file names. Without a capture service the note is still made, with no attachment.
    AttachMht(made.note, kFragmentName.arg(made.note.GetIdString()), QString::fromUtf8(mht), url);
  }
  // The note has to be shown before the editor is fetched, since the source line below is typed
  // into whatever note the editor holds.
  SelectNodeAndShowNote(made.node, frame);
  if (RichEditorAdaptor* editor = frame.GetNoteEditorAdaptor())
    if (IsWebAddress(url)) editor->InsertSourceUrl(LoadResString(Reconst::SourceLinkPrefix), url);
  // The source line exists only as an edit in the editor until this commit.
  frame.CommitPendingEdits();
  return IdOf(made);
}

// Makes the note first and decides about the file afterwards: import it, then attach the original
// if that is needed, and take the note away again if attaching fails. The import's textTooBig and
// imagesSkipped are passed on in the result in each of these cases.
FileNoteResult CreateNoteFromFile(ViewFrameCore& frame, const QString& path, bool asChild) {
  FileNoteResult result;
  const QFileInfo info(path);
  // Tested before Insert, so a missing path or a folder leaves the list untouched. isFile is false
  // for both.
  if (!info.isFile()) {
    result.status = FileNoteResult::Status::kCannotOpen;
    return result;
  }
  const Options* options = Settings();
  // Decides the title: "report.v2.txt" stays whole with the extension and becomes "report.v2"
  // without it, as completeBaseName drops just the last suffix.
  const bool withExtension = options == nullptr || options->importFileExtension;
  const bool importWordFiles = options == nullptr || options->importWordFiles;
  View* view = frame.GetView();
  const Inserted made = Insert(frame, view->GetNoteTemplateId().Get(),
                               withExtension ? info.fileName() : info.completeBaseName(),
                               asChild ? NodeInsertPosition::LastChild : NodeInsertPosition::After);
  if (made.note.GetNote() == nullptr) return result;
  result.node = made.node;
  if (options == nullptr || options->autoAssignState)
    made.note.SetIcon(GetStateIconForExtension(QLatin1Char('.') + info.suffix().toLower()));
  FileImportResult imported;
  ResetPasteResult(imported);
  const NoteImportResult importResult =
      ImportFileIntoNote(ImportsOf(frame), made.note, NotebookFile(frame), path,
                         options == nullptr || options->importHtmlTitle, importWordFiles, imported);
  result.textTooBig = imported.textTooBig;
  result.imagesSkipped = imported.imagesSkipped;
  // Unlike the other options here, this one counts as off when there are no options. For an
  // ordinary file the original is then attached when the import failed or does not handle the
  // type; a text file that imported well is not attached. A shortcut that yielded no address
  // follows this ordinary rule too.
  const bool saveOriginal = options != nullptr && options->saveOriginal;
  // A shortcut has set the note's address and is not kept whole unless the original is wanted.
  const bool keepFile = made.note.HasUrl() && IsInternetShortcutFile(path)
                            ? saveOriginal
                            : importResult == NoteImportResult::kNotImportable ||
                                  importResult == NoteImportResult::kFailed || saveOriginal;
  if (!keepFile) {
    ApplyDefaultTemplate(made.note);
    return result;
  }
  const AttachStatus status = AttachFileToNote(made.note, path);
  ApplyDefaultTemplate(made.note);
  if (status == AttachStatus::kAttached) return result;
  // The note without its file is no use: it goes again, by its own id (never the selection,
  // whose deletion is permanent in the system sections): to the Trash from an ordinary section.
  if (KestrinCore::EntityManager* manager = frame.GetEntityManager())
    if (KestrinCore::Note* note = made.note.GetNote()) {
      KestrinCore::Outline* trash = manager->GetOutline(GetDeletedNotesSectionId());
      // Outside the system sections the note is moved under the Trash root as its last child. In a
      // system section, or when there is no Trash outline, it is removed outright.
      if (view->IsSystemSection() || trash == nullptr) {
        manager->GetNoteRepository()->Remove(note);
      } else {
        manager->GetOutlineService()->MoveNote(note, trash->GetRoot(),
                                               KestrinCore::NoteDestination::LastChild);
      }
    }
  // The list is refreshed after the note has left its outline, and the node is cleared because its
  // row may no longer exist.
  if (NoteList* list = view->GetActiveNoteList()) list->Refresh();
  result.node = nullptr;
  result.status = IsTooBigStatus(status) ? FileNoteResult::Status::kTooBig
                                         : FileNoteResult::Status::kCannotOpen;
  return result;
}

}  // namespace NoteCreation

AutoUuid NoteListClipInserter::InsertLinkNote(ViewFrameCore& frame, const QString& title,
                                              const QString& url, bool document) {
  return NoteCreation::CreateUrlNote(frame, title, url, false, document);
}

AutoUuid NoteListClipInserter::InsertTextNote(ViewFrameCore& frame, const QString& title,
                                              const QString& text) {
  return NoteCreation::CreateTextNote(frame, title, text);
}

AutoUuid NoteListClipInserter::InsertWebPageNote(ViewFrameCore& frame, const QString& title,
                                                 const QString& html, const QString& url) {
  // The two page methods take html and url in opposite order, and both are QString, so a swapped
  // pair would still compile. Here url becomes the base for relative references.
  return NoteCreation::CreateHtmlClipNote(frame, title, html, url);
}

AutoUuid NoteListClipInserter::InsertWebPageDocument(ViewFrameCore& frame, const QString& title,
                                                     const QString& url, const QString& html) {
  return NoteCreation::CreateWebPageNote(frame, title, url, html);
}

void NoteListClipInserter::AppendSourceLink(ViewFrameCore& frame, const QString& url) {
  // The link goes into the note the editor shows now. The save below runs even when there is no
  // editor or the address is not a web address.
  if (RichEditorAdaptor* editor = frame.GetNoteEditorAdaptor())
    if (IsWebAddress(url)) editor->InsertSourceUrl(LoadResString(Reconst::SourceLinkPrefix), url);
  frame.SaveNote();
}

}  // namespace Kestrin
