/*
 * Supplies the working side of the View commands: note list operations, pickers and dialogs,
 * attachments, previews, web addresses, export and printing. MakeProgramViewCommandServices puts
 * one shared object per service into a ViewCommandServices value, and the commands reach the rest
 * of the program through it. The classes hold no data of their own; each call is given the frame,
 * window or session it works on and passes it to a free function or to a dialog built for that
 * call. Services that need the concrete frame cast ViewFrameCore to TViewFrame, and do nothing or
 * report false when the cast fails. The find dialog alone outlives a call, because its main window
 * keeps it.
 */
#include "forms/view_command_services_impl.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QUrl>
#include <QWebEngineView>
#include <memory>

#include "api/core_values.h"
#include "api/note_destination.h"
#include "api/outline_service.h"
#include "base/ui_texts.h"
#include "commands/shared_main_core.h"
#include "commands/window_panes.h"
#include "commands/window_view_host.h"
#include "editor/find_replace_dialog.h"
#include "editor/web_page_downloader.h"
#include "export/export_handler.h"
#include "export/printing.h"
#include "forms/attribute_dialogs_host_impl.h"
#include "forms/entity_dialogs_host_impl.h"
#include "forms/tag_command_host_impl.h"
#include "forms/view_frame.h"
#include "forms/view_frame_placement.h"
#include "import/files/attachment_files.h"
#include "info/goto/browse_for_section_dialog.h"
#include "info/goto/go_to_anything_dialog.h"
#include "info/goto/go_to_item_finder_impl.h"
#include "info/shortcuts/organize_favorites_dialog.h"
#include "mainwindow/main_window.h"
#include "panes/note_creators.h"
#include "panes/note_list_columns.h"
#include "panes/note_list_inserters.h"
#include "panes/note_navigation.h"
#include "panes/notes_paste.h"
#include "panes/tree_list_utilities.h"
#include "sessions/note_file_import.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "views/view_command_services.h"
#include "widgets/clipboard_formats.h"

namespace Kestrin {
namespace {

// Several methods here carry the name of the free function they call. The Kestrin:: prefix is
// needed there: without it the name would resolve to the member itself.
class NoteListOperationsImpl final : public NoteListOperations {
 public:
  TreeListNode* InsertNote(ViewFrameCore& frame, const KestrinCore::Uuid& templateId,
                           const QString& title, NodeInsertPosition position,
                           bool select) override {
    // The inserter is picked from the frame and lives for this one call. A frame that yields none
    // gets no note, and the caller sees null.
    std::unique_ptr<AbstractNoteListInserter> inserter = CreateNoteListInserter(&frame);
    if (inserter == nullptr) return nullptr;
    return select ? inserter->InsertAndSelect(templateId, title, position)
                  : inserter->Insert(templateId, title, position);
  }

  bool EditTitle(TreeList& tree, std::function<void()> afterEnter) override {
    // False means that no title editor opened; afterEnter is then dropped and never called.
    if (!ShowEditorSelectingAll(tree)) return false;
    TreeListView* view = tree.GetView();
    // Only a QLineEdit reports Enter through returnPressed. For another kind of editor the cast
    // gives null: the method still returns true, but afterEnter is not connected. The view is the
    // receiver, so a queued call still arrives after the line edit has been destroyed, and is
    // discarded if the view goes first.
    auto* line = qobject_cast<QLineEdit*>(view->GetEditor());
    // Queued behind the list's own commit of the title, so that the Enter is spent on the title
    // and the list does not take it as its own key once the editor is gone.
    if (line != nullptr && afterEnter)
      QObject::connect(line, &QLineEdit::returnPressed, view, std::move(afterEnter),
                       Qt::QueuedConnection);
    return true;
  }

  TreeListNode* RefreshAndReselectNode(TreeListNode* node, ViewFrameCore& frame) override {
    return Kestrin::RefreshAndReselectNode(node, frame);
  }

  void MoveNodeNote(ViewFrameCore& frame, TreeListNode* node, TreeListNode* reference,
                    NodeInsertPosition position) override {
    KestrinCore::EntityManager* manager = frame.GetEntityManager();
    KestrinCore::Note* note = GetNodeNote(frame, node);
    KestrinCore::Note* target = GetNodeNote(frame, reference);
    // Everything is looked up before anything changes, so a row without a note leaves both the
    // notebook and the tree as they were.
    if (manager == nullptr || note == nullptr || target == nullptr) return;
    // The note moves in the notebook first and its row then makes the same move in the tree. Both
    // steps are needed: with the row alone, the old order would return as soon as the tree is
    // rebuilt from the notebook.
    manager->GetOutlineService()->MoveNote(note, target, ToOutlinePosition(position));
    MoveNode(*node->GetTreeList(), node, reference, position);
  }

  TreeListColumn* FindColumnForAttribute(TreeList& tree,
                                         const KestrinCore::Uuid& attributeId) override {
    return Kestrin::FindColumnForAttribute(tree, attributeId);
  }

  AutoUuid GetColumnAttributeId(const TreeListColumn& column) override {
    // The free function answers null for a column without an attribute. That becomes a default
    // AutoUuid here, so callers test the id and not a pointer.
    const KestrinCore::Uuid* id = Kestrin::GetColumnAttributeId(&column);
    return id != nullptr ? AutoUuid(*id) : AutoUuid();
  }

  QString GetColumnText(ViewFrameCore& frame, const TreeListColumn& column,
                        const TreeListNode& node) override {
    KestrinCore::EntityManager* manager = frame.GetEntityManager();
    // Without a notebook the answer is an empty string, which a caller cannot tell from a cell
    // that is empty.
    return manager != nullptr ? GetNodeColumnText(*manager, &column, &node) : QString();
  }

  void FindInNote(ViewFrameCore& frame, const QString& text, bool wholeWords, bool matchCase,
                  int scopeIndex, bool downwards) override {
    Kestrin::FindInNote(frame, text, wholeWords, matchCase, scopeIndex, downwards);
  }

  bool PasteClipboardAsDrop(ViewFrameCore& frame) override {
    // An absent clipboard object and a paste that PasteMimeData turns down both come back as
    // false.
    const QMimeData* data = CurrentClipboardData();
    return data != nullptr && PasteMimeData(frame, *data);
  }
};

// A note made of a file by the note lists' creator, after the focused note.
class FileNoteInserterImpl final : public FileNoteInserter {
 public:
  // Two types named FileNoteResult meet here: the note creator's own and the one the commands
  // know. The method translates the first into the second, and the template id plays no part in
  // it.
  FileNoteResult InsertFileAsNote(ViewFrameCore& frame, const QString& path,
                                  const KestrinCore::Uuid& /*templateId*/) override {
    FileNoteResult result;
    // A file that does not open (gone, locked, no permission) stops the caller's run.
    QFile file(path);
    // isFile turns folders away before the open is tried. The open is only a trial for read
    // access; the file is closed again because the creator below is given the path and not this
    // handle.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
      result.status = FileNoteResult::Status::kCannotOpen;
      return result;
    }
    file.close();
    const NoteCreation::FileNoteResult made = NoteCreation::CreateNoteFromFile(frame, path, false);
    // The node and both flags are carried over whatever the status says. Only the two failures
    // below set a status; otherwise the result keeps the one it was constructed with.
    result.node = made.node;
    result.textTooLarge = made.textTooBig;
    result.imagesSkipped = made.imagesSkipped;
    if (made.status == NoteCreation::FileNoteResult::Status::kCannotOpen)
      result.status = FileNoteResult::Status::kCannotOpen;
    else if (made.status == NoteCreation::FileNoteResult::Status::kTooBig)
      result.status = FileNoteResult::Status::kTooLarge;
    return result;
  }
};

// Both methods trim the address, so one made of blanks counts as no address. Navigate checks the
// frame and the browser again but not for an empty text; HasAddress is what tells whether there is
// something to open.
class FrameWebAddressImpl final : public FrameWebAddress {
 public:
  bool HasAddress(ViewFrameCore& frame) override {
    auto* view = dynamic_cast<TViewFrame*>(&frame);
    return view != nullptr && view->GetWebBrowser() != nullptr &&
           !view->GetWebAddressText().trimmed().isEmpty();
  }
  void Navigate(ViewFrameCore& frame) override {
    auto* view = dynamic_cast<TViewFrame*>(&frame);
    if (view == nullptr || view->GetWebBrowser() == nullptr) return;
    view->NavigateWebBrowser(view->GetWebAddressText().trimmed());
  }
};

class GoToAnythingDialogHostImpl final : public GoToAnythingDialogHost {
 public:
  // The filters go in and come back out, with the item type as the index. An empty string means
  // cancelled, or that sessions or options do not exist yet; in that second case the filters are
  // left untouched.
  QString Run(QWidget* owner, CoreSession& session, const KestrinCore::Uuid& sectionId,
              GoToFilters& filters) override {
    OpenCoreSessions* sessions = GetOpenCoreSessions();
    Options* options = GetOptions();
    if (sessions == nullptr || options == nullptr) return QString();
    // Declared before the dialog that works with it, so the finder is still alive while the dialog
    // is being destroyed.
    GoToItemFinderImpl finder(*sessions, session, sectionId, options->recentGoToLinks);
    TGoToAnythingDialog dialog(owner, session, finder);
    for (int type = 0; type < static_cast<int>(filters.size()); ++type)
      dialog.SetItemTypeFilter(type, filters[type]);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Read back before the result is looked at, so a change to the filters is kept even when the
    // dialog is cancelled.
    for (int type = 0; type < static_cast<int>(filters.size()); ++type)
      filters[type] = dialog.IsItemTypeFiltered(type);
    return accepted ? dialog.GetFocusedItemText() : QString();
  }
};

class SectionPickerHostImpl final : public SectionPickerHost {
 public:
  // The two buttons end the dialog with kMove or kCopy, and that code is returned as it is. For
  // any other result chosen keeps the value the caller gave it.
  int Run(QWidget* owner, const std::vector<SectionPickerRow>& sections,
          const KestrinCore::Uuid& selected, AutoUuid& chosen) override {
    TBrowseForSectionDialog dialog(owner);
    dialog.setWindowTitle(LoadResString(Reconst::MoveCopyNotesDialogCaption));
    dialog.SetInstructions(LoadResString(Reconst::MoveCopyNotesDialogInstructions));
    dialog.SetDefaultButton(LoadResString(Reconst::MoveCopyNotesMoveButtonCaption), kMove);
    dialog.SetSecondaryButton(LoadResString(Reconst::MoveCopyNotesCopyButtonCaption), kCopy);
    dialog.SetPlacementKey(QStringLiteral("MoveCopyNotes"));
    for (const SectionPickerRow& section : sections)
      dialog.AddSection(section.title, section.colorCode, section.id.Get(), *GetNullUuid(), 0);
    // Comes after the loop, since the section to preselect has to be among the rows first.
    dialog.SelectEntity(selected);
    const int result = dialog.exec();
    // The id is taken while the dialog still exists; the selected entity is reached through it.
    if (result == kMove || result == kCopy) chosen = AutoUuid(dialog.GetSelectedEntity().GetId());
    return result;
  }
  // The same dialog without a second button, so kMove is the only result that sets chosen. Its
  // placement key differs from the one for notes, which keeps the two placements apart.
  int RunMoveSection(QWidget* owner, const std::vector<SectionPickerRow>& sections,
                     const KestrinCore::Uuid& selected, AutoUuid& chosen) override {
    TBrowseForSectionDialog dialog(owner);
    dialog.setWindowTitle(LoadResString(Reconst::MoveSectionDialogCaption));
    dialog.SetInstructions(LoadResString(Reconst::MoveSectionDialogInstructions));
    dialog.SetDefaultButton(LoadResString(Reconst::MoveSectionButtonCaption), kMove);
    dialog.SetPlacementKey(QStringLiteral("MoveCopySection"));
    for (const SectionPickerRow& section : sections)
      dialog.AddSection(section.title, section.colorCode, section.id.Get(), *GetNullUuid(), 0);
    dialog.SelectEntity(selected);
    const int result = dialog.exec();
    if (result == kMove) chosen = AutoUuid(dialog.GetSelectedEntity().GetId());
    return result;
  }
};

class AttachmentFileOperationsImpl final : public AttachmentFileOperations {
 public:
  QString ExtractForViewing(KestrinCore::Resource& attachment) override {
    return ExtractAttachmentForViewing(attachment);
  }
  // The launcher comes from the caller, so this class does not decide where the file is handed for
  // editing.
  bool Edit(KestrinCore::Resource& attachment, DesktopLauncher& launcher) override {
    return EditAttachment(attachment, launcher);
  }
  void SaveAs(KestrinCore::Resource& attachment) override { SaveAttachmentAs(attachment); }
  QString GetTempFilePath(const KestrinCore::Resource& attachment) override {
    return AttachmentTempFilePath(attachment);
  }
  QString SafeFileName(const QString& name) override { return SafeAttachmentFileName(name); }
};

// The three show methods do nothing for a frame that is not a TViewFrame. The real frame is passed
// twice because it fills both leading parameters of the free functions.
class FramePreviewImpl final : public FramePreview {
 public:
  void ShowInPreview(ViewFrameCore& frame, const QString& path) override {
    if (auto* real = dynamic_cast<TViewFrame*>(&frame)) Kestrin::ShowInPreview(*real, *real, path);
  }
  void ResetAndShowInPreview(ViewFrameCore& frame, const QString& path) override {
    if (auto* real = dynamic_cast<TViewFrame*>(&frame))
      Kestrin::ResetAndShowInPreview(*real, *real, path);
  }
  void ResetAndShowInWebBrowser(ViewFrameCore& frame, const QString& address) override {
    if (auto* real = dynamic_cast<TViewFrame*>(&frame))
      Kestrin::ResetAndShowInWebBrowser(*real, *real, address);
  }
  // False means there is no browser, and url is left alone. True with an empty url means the
  // browser exists but shows no address.
  bool GetWebBrowserUrl(ViewFrameCore& frame, QString& url) override {
    auto* real = dynamic_cast<TViewFrame*>(&frame);
    if (real == nullptr || real->GetWebBrowser() == nullptr) return false;
    const QUrl shown = real->GetWebBrowser()->url();
    url = shown.isEmpty() ? QString() : shown.toString();
    return true;
  }
};

// One find dialog per main window, made on first use as the window's child: the window closes
// and frees it, and it searches the window's active view.
class FindReplaceDialogHostImpl final : public FindReplaceDialogHost {
 public:
  void Show(QWidget* window, int page) override {
    if (TFindReplaceDialog* dialog = GetDialog(window, true)) dialog->ShowPage(page);
  }

  // Asking for the state must not create a dialog, hence the false. A window whose dialog was
  // never shown gives false, and state keeps its values.
  bool GetState(QWidget* window, FindState& state) override {
    const TFindReplaceDialog* dialog = GetDialog(window, false);
    if (dialog == nullptr) return false;
    state.text = dialog->GetSearchText();
    state.wholeWords = dialog->IsWholeWords();
    state.matchCase = dialog->IsMatchCase();
    state.scopeIndex = dialog->GetScope();
    return true;
  }

 private:
  static TFindReplaceDialog* GetDialog(QWidget* window, bool make) {
    auto* main = dynamic_cast<TMain*>(window);
    if (main == nullptr) return nullptr;
    if (auto* dialog =
            dynamic_cast<TFindReplaceDialog*>(main->As<WindowPanes>().FindFindReplaceDialog()))
      return dialog;
    if (!make) return nullptr;
    // The callback looks up the active frame anew at each call, so the dialog follows the user
    // from view to view. The QPointer turns null when the window is destroyed, and the callback
    // then answers null instead of reaching into a dead window.
    const QPointer<TMain> owner(main);
    auto* dialog = new TFindReplaceDialog(main, [owner]() -> ViewFrameCore* {
      return owner.isNull() ? nullptr : owner->As<WindowViewHost>().GetActiveViewFrame();
    });
    // Registers the dialog with the window. Without this the lookup above would miss it, and each
    // Show would build another one.
    main->SetFindReplaceDialog(dialog);
    return dialog;
  }
};

// Each call makes its own downloader. If none can be made the result is an empty byte array, so
// callers have to treat empty bytes as no page.
class WebPageCaptureImpl final : public WebPageCapture {
 public:
  QByteArray GetPageAsMht(const QString& url) override {
    std::unique_ptr<WebPageDownloader> downloader = CreateWebPageDownloader();
    return downloader != nullptr ? downloader->GetPageAsMht(url).toUtf8() : QByteArray();
  }
  QByteArray HtmlToMht(const QByteArray& html, const QString& url) override {
    std::unique_ptr<WebPageDownloader> downloader = CreateWebPageDownloader();
    return downloader != nullptr ? downloader->HtmlToMht(html, url).toUtf8() : QByteArray();
  }
};

// The export handler, printing and its preview through the program's print dialogs.
class ViewExportPrintImpl final : public ViewExportPrint {
 public:
  bool CanExport() const override { return true; }
  void Export(ViewFrameCore& frame) override { RunExportHandler(frame); }
  // Export works on the frame, while printing and its preview work on the view behind it, which
  // GetView supplies.
  void PrintView(ViewFrameCore& frame, PrintRange range) override {
    Kestrin::PrintView(frame.GetView(), range);
  }
  void ShowPrintPreview(ViewFrameCore& frame, PrintRange range) override {
    Kestrin::ShowPrintPreview(frame.GetView(), range);
  }
};

class OrganizeFavoritesDialogHostImpl final : public OrganizeFavoritesDialogHost {
 public:
  int Run(QWidget* owner, AppFavorites& favorites, QString& goLink) override {
    SharedMainCore* shared = GetSharedMainCore();
    ShortcutManager* shortcuts = shared != nullptr ? shared->GetShortcutManager() : nullptr;
    // Without the shared core or its shortcut manager no dialog opens and goLink stays as it was.
    // The 0 equals QDialog::Rejected.
    if (shortcuts == nullptr) return 0;
    return ShowOrganizeFavoritesDialog(owner, *shortcuts, favorites, goLink);
  }
};

}  // namespace

// Each call builds a new set. Copies of the returned value share the same hosts, and a field can
// be replaced afterwards without touching the others. What is not assigned here, such as messages,
// keeps its default.
ViewCommandServices MakeProgramViewCommandServices() {
  ViewCommandServices services;
  services.noteLists = std::make_shared<NoteListOperationsImpl>();
  services.fileNotes = std::make_shared<FileNoteInserterImpl>();
  services.webAddress = std::make_shared<FrameWebAddressImpl>();
  services.goToAnything = std::make_shared<GoToAnythingDialogHostImpl>();
  services.sectionPicker = std::make_shared<SectionPickerHostImpl>();
  services.webPageCapture = std::make_shared<WebPageCaptureImpl>();
  services.findReplace = std::make_shared<FindReplaceDialogHostImpl>();
  services.attachmentFiles = std::make_shared<AttachmentFileOperationsImpl>();
  services.framePreview = std::make_shared<FramePreviewImpl>();
  services.exportPrint = std::make_shared<ViewExportPrintImpl>();
  services.organizeFavorites = std::make_shared<OrganizeFavoritesDialogHostImpl>();
  services.attributeDialogs = MakeAttributeDialogsHost();
  services.tagCommands = MakeTagCommandHost();
  services.entityDialogs = MakeEntityDialogsHost();
  return services;
}

}  // namespace Kestrin
