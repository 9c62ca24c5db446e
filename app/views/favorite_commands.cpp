/*
 * Carries out the View commands for favourites, export, printing, a separate note window and a
 * note's address. A command looks up its services and selection afresh when it runs, because what
 * its enabled state was based on may have changed by then. Links to be added as favourites all
 * pass through AddFavoriteLink, which drops duplicates and saves the settings. Export and print
 * commit open edits or save the note before handing over to the export layer. The address commands
 * choose between the preview, this application and the desktop by what the note holds.
 */
#include "views/favorite_commands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "api/entity_manager.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/file_names.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "commands/app_link_navigation.h"
#include "commands/application_windows.h"
#include "commands/file_dialogs.h"
#include "commands/notebook_open.h"
#include "commands/window.h"
#include "commands/window_form.h"
#include "commands/window_popup_vars.h"
#include "commands/window_session.h"
#include "platform/desktop_launcher.h"
#include "platform/tree_list.h"
#include "sessions/app_link_utils.h"
#include "sessions/note_list.h"
#include "sessions/note_value_texts.h"
#include "settings/options.h"
#include "startup/app.h"
#include "views/note_exporter.h"
#include "views/view_command_services.h"
#include "widgets/launcher.h"

namespace Kestrin {
namespace ViewCommandImplementations {
namespace {

constexpr int kExternalFilesLocation = 3;
const char* const kExportDefaultExtension = "rtf";

bool HasNoteInSelection(NoteList* list) { return list != nullptr && list->HasSelectedNotes(); }

// The selected node must also be the focused one: with one node selected and the focus moved to
// another, this is false.
bool IsSingleFocusedSelection(TreeList* tree) {
  return tree != nullptr && tree->GetSelectionCount() == 1 &&
         tree->GetSelection(0) == tree->GetFocusedNode();
}

// The range of "View.Print" and "View.PrintPreview": the argument, else the editor's text in
// editor mode, else the range used last.
PrintRange GetPrintRange(CommandArgs* args, bool editorMode) {
  // The argument wins even in editor mode. Its number is cast as it stands, so the sender has to
  // pass a value of PrintRange.
  if (IntegerCommandArgs* range = AsIntegerCommandArgs(args); range != nullptr && !range->IsEmpty())
    return static_cast<PrintRange>(range->GetValue());
  if (editorMode) return PrintRange::kNoteText;
  const Options* options = GetOptions();
  return options != nullptr ? static_cast<PrintRange>(options->rangeNew) : PrintRange::kAllNotes;
}

}  // namespace

// --- Favourites ---

bool AddFavoriteNoteAbstractCommand::AddFavoriteLink(const QString& link) {
  // An empty link or missing options also give false. The settings are written once per link
  // really added: of three selected notes with two already present, one write follows.
  Options* options = GetOptions();
  if (options == nullptr || link.isEmpty()) return false;
  AppFavorites& favorites = options->GetFavorites();
  if (favorites.ContainsLink(link)) return false;
  favorites.Add(AppFavorite(link, ShortCut(), false));
  options->SaveSettingsJson();
  return true;
}

bool AddFavoriteNoteAbstractCommand::IsEnabled(CommandArgs*) {
  return HasNoteInSelection(GetActiveNoteList());
}

// A non-empty text argument replaces the selection altogether: a valid application link is added,
// and any other text adds nothing rather than falling back to the selected notes.
void AddFavoriteNoteAbstractCommand::DoExecute(CommandArgs* args) {
  if (StringCommandArgs* text = AsStringCommandArgs(args); text != nullptr && !text->IsEmpty()) {
    if (IsValidAppLink(text->GetValue())) AddFavoriteLink(text->GetValue());
    return;
  }
  NoteList* list = GetActiveNoteList();
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (list == nullptr || manager == nullptr) return;
  const QString file = GetNotebookFileName();
  // A favourite keeps the note's title as its caption: the menu shows it.
  for (const AutoUuid& id : list->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes)) {
    const NoteFacade note = NoteFacade::FromNoteId(*manager, id.Get());
    // An id whose note can't be found is passed over, and the remaining notes are still added.
    if (note.GetNote() == nullptr) continue;
    if (const AutoAppLink link = CreateNoteAppLink(note, file); link.Get() != nullptr)
      AddFavoriteLink(AppLinkToText(*link));
  }
}

// The caption is empty unless exactly one note is selected. The title is cut before its ampersands
// are escaped, so the limit counts the title's own characters and the cut can't split an escaped
// ampersand.
QString AddFavoriteCommand::GetCaption(CommandArgs*) {
  if (!HasSingleNoteSelected()) return QString();
  NoteList* list = GetActiveNoteList();
  const QString title = list != nullptr ? list->GetSelectedNoteTitle() : QString();
  return FormatText(LoadResString(Reconst::AddNoteToFavoritesCaption),
                    {EscapeAmpersands(TruncateText(title, kFavoriteCaptionTitleLength))});
}

bool AddFavoriteSectionCommand::IsEnabled(CommandArgs*) { return true; }

// Hidden only when the options are there and switch multiple sections off; without options the
// command stays visible.
bool AddFavoriteSectionCommand::IsVisible(CommandArgs*) {
  const Options* options = GetOptions();
  return options == nullptr || !options->GetDisableMultiSections();
}

// The result is ignored: a section that is already a favourite, or an empty link text, changes
// nothing and shows no message.
void AddFavoriteSectionCommand::DoExecute(CommandArgs*) {
  AddFavoriteNoteAbstractCommand::AddFavoriteLink(GetSectionLinkText());
}

bool AddFavoriteNotebookCommand::IsEnabled(CommandArgs*) { return true; }

void AddFavoriteNotebookCommand::DoExecute(CommandArgs*) {
  AddFavoriteNoteAbstractCommand::AddFavoriteLink(GetNotebookLinkText());
}

// The popup's index counts from 0, so with three favourites 0 to 2 enable the command and a
// negative index or 3 disables it. The const_cast only serves to reach the list for counting.
bool DeleteFavoriteCommand::IsEnabled(CommandArgs*) {
  WindowPopupVars* vars = GetPopupVars();
  const Options* options = GetOptions();
  return vars != nullptr && options != nullptr && vars->index >= 0 &&
         vars->index < const_cast<Options*>(options)->GetFavorites().GetCount();
}

void DeleteFavoriteCommand::DoExecute(CommandArgs*) {
  WindowPopupVars* vars = GetPopupVars();
  Options* options = GetOptions();
  if (vars == nullptr || options == nullptr) return;
  AppFavorites& favorites = options->GetFavorites();
  // Tested again here because the list may have become shorter since the menu was built.
  if (vars->index < 0 || vars->index >= favorites.GetCount()) return;
  favorites.RemoveAt(vars->index);
}

bool OrganizeFavoritesCommand::IsEnabled(CommandArgs*) {
  return GetOrganizeFavoritesDialogHost() != nullptr;
}

void OrganizeFavoritesCommand::DoExecute(CommandArgs*) {
  OrganizeFavoritesDialogHost* host = GetOrganizeFavoritesDialogHost();
  Options* options = GetOptions();
  if (host == nullptr || options == nullptr) return;
  QString goLink;
  QWidget* owner = GetFrameCore() != nullptr ? GetFrameCore()->GetParentForm() : nullptr;
  // The dialog is handed the options' own favourites list, and goLink is filled for the case that
  // the user wants to go to one of them.
  const int result = host->Run(owner, options->GetFavorites(), goLink);
  // Saved whatever the result, and before any navigation, so that changes to the list are kept
  // even when no link is opened or opening fails.
  options->SaveSettingsJson();
  if (result != OrganizeFavoritesDialogHost::kGo || goLink.isEmpty()) return;
  if (!OpenAppLinkInActiveWindow(UnescapeSpaces(goLink)))
    ShowViewCommandMessage(LoadResString(Reconst::ErrorCannotOpenFavorite));
}

// --- Export and print ---

bool ExportCommand::IsEnabled(CommandArgs*) {
  return GetViewExportPrint() != nullptr && GetViewExportPrint()->CanExport();
}

void ExportCommand::DoExecute(CommandArgs*) {
  // Values still being edited have to reach the notebook first, or the export would work on the
  // state before them.
  GetOwnerView()->CommitAllEdits();
  if (ViewExportPrint* exporter = GetViewExportPrint();
      exporter != nullptr && GetFrameCore() != nullptr)
    exporter->Export(*GetFrameCore());
}

QString& ExportNoteCommand::LastExportFolder() {
  static QString folder;
  return folder;
}

bool ExportNoteCommand::IsEnabled(CommandArgs*) {
  return GetNoteExporter() != nullptr && IsSingleFocusedSelection(GetActiveListControl());
}

// The command disappears from the menu instead of being shown disabled when no single focused note
// is selected or no exporter is installed.
bool ExportNoteCommand::IsVisible(CommandArgs* args) { return IsEnabled(args); }

// Runs in two halves around the save dialog: first the folder, id and title are collected, then
// everything that may have changed meanwhile is looked up again. Only the note's id and the chosen
// file name carry over.
void ExportNoteCommand::DoExecute(CommandArgs*) {
  NoteExporter* exporter = GetNoteExporter();
  FrameEditor* frame = GetFrameCore();
  if (exporter == nullptr || frame == nullptr) return;
  // A reference to the shared folder, so the assignments below last beyond this call. The default
  // location filled in here therefore stays even when the dialog is cancelled.
  QString& folder = LastExportFolder();
  if (folder.isEmpty())
    if (const Options* options = GetOptions())
      folder = options->GetResolvedFileLocation(kExternalFilesLocation);
  const AutoUuid noteId = GetSelectedNoteId();
  QString title;
  if (KestrinCore::EntityManager* manager = GetEntityManager())
    title = NoteFacade::FromNoteId(*manager, noteId.Get()).GetTitle();
  QFileDialog dialog(frame->GetParentForm());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The filters are needed as a list because the exporter receives the position of the chosen one.
  const QStringList filters =
      ConvertFileFilter(LoadResString(Reconst::SaveTextFileFilter)).split(QStringLiteral(";;"));
  dialog.setNameFilters(filters);
  // Filter numbers count from 1 and list positions from 0, so a filter numbered 2 would be at
  // position 1. When the list is too short, the dialog keeps its own first choice.
  if (filters.size() >= NoteExportFilter::kRtf)
    dialog.selectNameFilter(filters.at(NoteExportFilter::kRtf - 1));
  // Qt appends this to a name typed without an extension.
  dialog.setDefaultSuffix(QString::fromLatin1(kExportDefaultExtension));
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  // A title may contain characters that a file name can't, so they are taken out before it is
  // proposed.
  dialog.selectFile(RemoveInvalidFileNameChars(title));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString fileName = dialog.selectedFiles().first();
  // Back to numbers from 1: the first filter gives 1, and a filter not found in the list gives -1
  // + 1 = 0.
  const int filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  // The dialog ran the event loop: the frame may be gone, the note is found again.
  frame = GetFrameCore();
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (frame == nullptr || manager == nullptr) return;
  // Saves the editor's text before the note is read below, so that the exported file contains the
  // latest typing.
  frame->SaveNote();
  const NoteFacade note = NoteFacade::FromNoteId(*manager, noteId.Get());
  if (note.GetNote() == nullptr) return;
  exporter->ExportNote(note, GetNotebookFileName(), fileName, filterIndex);
  // Reached only after the exporter has returned, so a cancelled dialog or a vanished note doesn't
  // change the folder to the one chosen.
  folder = QFileInfo(fileName).absolutePath();
}

bool PrintCommand::IsEnabled(CommandArgs*) { return GetViewExportPrint() != nullptr; }

void PrintCommand::DoExecute(CommandArgs* args) {
  GetOwnerView()->CommitAllEdits();
  const PrintRange range = GetPrintRange(args, IsEditorModeEnabled());
  if (ViewExportPrint* printer = GetViewExportPrint();
      printer != nullptr && GetFrameCore() != nullptr)
    printer->PrintView(*GetFrameCore(), range);
}

bool PrintPreviewCommand::IsEnabled(CommandArgs*) { return GetViewExportPrint() != nullptr; }

void PrintPreviewCommand::DoExecute(CommandArgs* args) {
  GetOwnerView()->CommitAllEdits();
  // The same choice as in PrintCommand, so that preview and print cover the same range for the
  // same argument, mode and options.
  const PrintRange range = GetPrintRange(args, IsEditorModeEnabled());
  if (ViewExportPrint* printer = GetViewExportPrint();
      printer != nullptr && GetFrameCore() != nullptr)
    printer->ShowPrintPreview(*GetFrameCore(), range);
}

bool PrintNoteCommand::IsEnabled(CommandArgs*) {
  return GetViewExportPrint() != nullptr && HasNoteInSelection(GetActiveNoteList());
}

void PrintNoteCommand::DoExecute(CommandArgs*) {
  GetOwnerView()->CommitAllEdits();
  // The selection alone decides here: one note prints its text, several print as selected notes.
  // Neither the argument nor the range used last plays a part.
  const PrintRange range =
      HasSingleNoteSelected() ? PrintRange::kNoteText : PrintRange::kSelectedNotes;
  if (ViewExportPrint* printer = GetViewExportPrint();
      printer != nullptr && GetFrameCore() != nullptr)
    printer->PrintView(*GetFrameCore(), range);
}

// --- A note in a window of its own ---

bool OpenInNewWindowCommand::IsEnabled(CommandArgs*) {
  // Not offered in editor mode, which is the mode the other window is put into.
  return HasSingleNoteSelected() && !IsEditorModeEnabled();
}

// Brings forward a window that already edits the selected note, and makes a new one only when the
// search finds none. Running the command twice on a note thus needn't open a second window.
void OpenInNewWindowCommand::DoExecute(CommandArgs*) {
  View* view = GetOwnerView();
  const QString file = GetNotebookFileName();
  const AutoUuid noteId = GetSelectedNoteId();
  const AutoUuid notebookId = view->GetNotebookId();
  const AutoUuid sectionId(view->GetSectionId());
  Window* own = view->GetWindow();
  const int ownId = own != nullptr ? own->GetId() : 0;
  Window* found = nullptr;
  for (Window* window : GetAllWindows()) {
    if (window == nullptr || window->GetId() == ownId) continue;
    WindowSession* session = window->GetWindowSession();
    View* active = window->GetActiveView();
    // Only windows in editor mode are candidates; one that merely has the note selected in its
    // list is not reused.
    if (session == nullptr || !session->IsEditorModeEnabled() || active == nullptr) continue;
    if (!UuidEquals(active->GetNotebookId().Get(), notebookId.Get())) continue;
    NoteList* list = active->GetActiveNoteList();
    // The note must be that window's only selected and focused one. A window where it is one of
    // several selected notes is passed over.
    if (list == nullptr || !list->IsSingleFocusedNote() ||
        !UuidEquals(list->GetSelectedNoteId(), noteId.Get()))
      continue;
    found = window;
    break;
  }
  if (found == nullptr) {
    WindowForm* main = GetWindowForm();
    if (main == nullptr) return;
    found = main->CloneWindow();
    if (found == nullptr) return;
    // The notebook is shown before the mode is switched, so that the switch acts on a window that
    // has its content.
    if (!file.isEmpty()) ShowNotebookInWindow(file, sectionId.Get(), found);
    CommandArgs none;
    // This command toggles, so it relies on the new window not being in editor mode yet.
    found->Execute(CommandIds::Window::ToggleEditorMode, &none);
  }
  found->Show();
  found->BringToFront();
}

// --- The note's document or address ---

bool OpenUrlInplaceCommand::IsEnabled(CommandArgs*) {
  TreeList* tree = GetActiveListControl();
  FrameLists* frame = GetFrameCore();
  return GetFramePreview() != nullptr && tree != nullptr && tree->GetSelectionCount() == 1 &&
         frame != nullptr && frame->HasCurrentNote() && GetSelectedNoteFacade().HasUrl();
}

// External content comes before the address: a note with both shows its document. A note with
// neither gets a blank page.
void OpenUrlInplaceCommand::DoExecute(CommandArgs*) {
  FramePreview* preview = GetFramePreview();
  ViewFrameCore* frame = GetFrameCore();
  if (preview == nullptr || frame == nullptr) return;
  const NoteFacade note = GetSelectedNoteFacade();
  if (note.GetNote() == nullptr) return;
  if (note.HasExternalContent()) {
    QString path;
    KestrinCore::Resource* resource = note.GetExternalContentResource();
    if (AttachmentFileOperations* files = GetAttachmentFileOperations();
        files != nullptr && resource != nullptr)
      path = files->ExtractForViewing(*resource);
    // When no file could be extracted, a blank page replaces what the preview showed, so that an
    // earlier note's document isn't taken for this one's.
    preview->ResetAndShowInPreview(*frame, path.isEmpty() ? QStringLiteral("about:blank") : path);
    return;
  }
  if (note.HasUrl()) {
    preview->ResetAndShowInPreview(*frame, GetResolvedNoteUrl(note, GetNotebookFolder()));
    return;
  }
  preview->ResetAndShowInWebBrowser(*frame, QStringLiteral("about:blank"));
}

bool OpenUrlThirdPartyCommand::IsEnabled(CommandArgs*) { return HasSingleNoteSelected(); }

// Tries the targets in order: the default attachment when the preview reports an empty address,
// then an application link, then the desktop. A note without an address ends the command quietly.
void OpenUrlThirdPartyCommand::DoExecute(CommandArgs*) {
  QString shown;
  FramePreview* preview = GetFramePreview();
  // The empty text counts only when the preview could answer; if the call fails, the note's own
  // address is used.
  if (preview != nullptr && GetFrameCore() != nullptr &&
      preview->GetWebBrowserUrl(*GetFrameCore(), shown) && shown.isEmpty()) {
    CommandArgs none;
    GetOwnerView()->Execute(CommandIds::View::OpenDefaultAttachmentThirdParty, &none);
    return;
  }
  const NoteFacade note = GetSelectedNoteFacade();
  if (note.GetNote() == nullptr) return;
  const QString url = GetResolvedNoteUrl(note, GetNotebookFolder());
  if (url.trimmed().isEmpty()) return;
  // Must come before the scheme test, which would otherwise ask about application links and send
  // them to the desktop.
  if (IsValidAppLink(url)) {
    OpenAppLinkInActiveWindow(url);
    return;
  }
  // A note's address came from outside: only web and mail addresses go to the desktop unasked.
  const QString scheme = QUrl(url).scheme().toLower();
  // Any other scheme, such as file, asks first. So does text without a scheme, because an empty
  // scheme matches none of the three.
  const bool direct = scheme == u"http" || scheme == u"https" || scheme == u"mailto";
  if (!direct &&
      !GetLauncher().Confirm(FormatText(LoadResString(Reconst::OpenLinkTargetQuestion), {url})))
    return;
  OpenWithShell(url, GetLauncher());
}

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
