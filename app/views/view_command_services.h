// What the View commands need of the note lists, the dialogs and the editor side, which sit
// above this folder: each is a small interface that a folder above adds to the program's
// registry in a ViewCommandServices (below). All of it runs on the UI thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "api/uuid.h"
#include "interop/auto_uuid.h"
#include "platform/desktop_launcher.h"
#include "platform/shortcut.h"
#include "sessions/core_session.h"
#include "sessions/node_insert_position.h"
#include "views/print_range.h"

class QWidget;

namespace KestrinCore {
class Resource;
}

namespace Kestrin {

class SectionSession;
class TreeList;
class TreeListColumn;
class TreeListNode;
class AppFavorites;
class View;
class FrameRole;
class ViewFrameCore;
class ProgramRegistry;
class AttributeDialogsHost;
class TagCommandHost;
class EntityDialogsHost;
class NoteExporter;

// The note lists' own operations.
class NoteListOperations {
 public:
  virtual ~NoteListOperations() = default;
  // A new note from the template, titled (empty keeps the template's title), made through the
  // frame's note-list inserter at the position. With select its row becomes the only selected
  // and focused row, ready for editing its title. Null when no note was made.
  virtual TreeListNode* InsertNote(ViewFrameCore& frame, const KestrinCore::Uuid& templateId,
                                   const QString& title, NodeInsertPosition position,
                                   bool select) = 0;
  // Opens the in-place editor of the tree's focused cell with all its text selected; whether
  // the editor is open. Enter in it, which ends the editing with the text kept, runs afterEnter
  // when one is given, once the list took the text.
  virtual bool EditTitle(TreeList& tree, std::function<void()> afterEnter) = 0;
  // Finishes pending edits, finds the row again and makes it the only selected, focused and
  // shown row; null when its note is gone.
  virtual TreeListNode* RefreshAndReselectNode(TreeListNode* node, ViewFrameCore& frame) = 0;
  // Moves the row's note in the notebook and the row in the tree, relative to the reference
  // row, at Before, After, FirstChild or LastChild.
  virtual void MoveNodeNote(ViewFrameCore& frame, TreeListNode* node, TreeListNode* reference,
                            NodeInsertPosition position) = 0;
  // The column that shows the attribute; null when none does.
  virtual TreeListColumn* FindColumnForAttribute(TreeList& tree,
                                                 const KestrinCore::Uuid& attributeId) = 0;
  // The attribute a column shows; the null id for a column without one.
  virtual AutoUuid GetColumnAttributeId(const TreeListColumn& column) = 0;
  // The text the row's note shows in the column; empty without a note or an attribute.
  virtual QString GetColumnText(ViewFrameCore& frame, const TreeListColumn& column,
                                const TreeListNode& node) = 0;
  // The search of the find dialog over the note editor and, by scope, the following notes.
  virtual void FindInNote(ViewFrameCore& frame, const QString& text, bool wholeWords,
                          bool matchCase, int scopeIndex, bool downwards) = 0;
  // Notes made of the clipboard's content after the focused row, as a drop there makes them,
  // in one undo step; true when any was made.
  virtual bool PasteClipboardAsDrop(ViewFrameCore& frame) = 0;
};

// What inserting one file as a note gave.
struct FileNoteResult {
  // kTooLarge: not attached for the note's size limit.
  enum class Status { kInserted, kTooLarge, kTooLargeForNotebook, kLowMemory, kCannotOpen };
  Status status = Status::kInserted;
  bool textTooLarge = false;
  int imagesSkipped = 0;
  // The new note's row; null when none was made.
  TreeListNode* node = nullptr;
};

// Makes one note of a file, titled after it, after the selected note, from the template.
class FileNoteInserter {
 public:
  virtual ~FileNoteInserter() = default;
  virtual FileNoteResult InsertFileAsNote(ViewFrameCore& frame, const QString& path,
                                          const KestrinCore::Uuid& templateId) = 0;
};

// The web address bar of a frame's web preview.
class FrameWebAddress {
 public:
  virtual ~FrameWebAddress() = default;
  // The frame has its web browser and the bar holds text.
  virtual bool HasAddress(ViewFrameCore& frame) = 0;
  // The browser goes to the bar's address.
  virtual void Navigate(ViewFrameCore& frame) = 0;
};

// The five item kinds of the go-to dialog: notebooks, sections, notes, tags, perspectives.
using GoToFilters = std::array<bool, 5>;

// The go-to-anything dialog over a finder of the open notebooks.
class GoToAnythingDialogHost {
 public:
  virtual ~GoToAnythingDialogHost() = default;
  // Shows the dialog modally with the filters given; afterwards filters holds the dialog's
  // states. The focused result's app link when closed with OK, else empty.
  virtual QString Run(QWidget* owner, CoreSession& session, const KestrinCore::Uuid& sectionId,
                      GoToFilters& filters) = 0;
};

// One row of the section picker.
struct SectionPickerRow {
  QString title;
  int colorCode = 16;
  AutoUuid id;
};

// The section picker of "View.MoveCopyNote".
class SectionPickerHost {
 public:
  virtual ~SectionPickerHost() = default;
  static constexpr int kMove = 13;
  static constexpr int kCopy = 14;
  // Shows the sections with the selected one chosen; kMove, kCopy or anything else for cancel,
  // with chosen set to the section picked.
  virtual int Run(QWidget* owner, const std::vector<SectionPickerRow>& sections,
                  const KestrinCore::Uuid& selected, AutoUuid& chosen) = 0;
  // The move dialog of "View.MoveCopySection": kMove with chosen set, anything else for cancel.
  // A picker without it cancels.
  virtual int RunMoveSection(QWidget* /*owner*/, const std::vector<SectionPickerRow>& /*sections*/,
                             const KestrinCore::Uuid& /*selected*/, AutoUuid& /*chosen*/) {
    return 0;
  }
};

// The perspectives, columns and copy-perspective dialogs.
class PerspectiveDialogsHost {
 public:
  virtual ~PerspectiveDialogsHost() = default;
  // The perspectives of the view's section with the perspective of the id selected first; the
  // changes are written when it closes.
  virtual void RunPerspectives(QWidget* owner, View& view,
                               const KestrinCore::Uuid& perspectiveId) = 0;
  // The columns of the view's note list; true when closed with OK.
  virtual bool RunColumns(QWidget* owner, View& view, SectionSession& section, TreeList& tree) = 0;
  // Perspectives of the notebook's other user sections, in list order; none when cancelled.
  virtual std::vector<AutoUuid> ChoosePerspectivesToCopy(QWidget* owner, View& view) = 0;
};

// The main window's find and replace dialog.
class FindReplaceDialogHost {
 public:
  virtual ~FindReplaceDialogHost() = default;
  static constexpr int kFindPage = 0;
  static constexpr int kReplacePage = 1;
  struct FindState {
    QString text;
    bool wholeWords = false;
    bool matchCase = false;
    int scopeIndex = 0;
  };
  // Makes the window's dialog on first use, shows the page, not modally.
  virtual void Show(QWidget* window, int page) = 0;
  // False while the window has no dialog yet.
  virtual bool GetState(QWidget* window, FindState& state) = 0;
};

// The backlinks popup of a main window.
class BacklinksPopupHost {
 public:
  virtual ~BacklinksPopupHost() = default;
  virtual bool IsShown(QWidget* window) = 0;
  virtual void Close(QWidget* window) = 0;
  // Opens it below the frame's backlinks button, at its left edge.
  virtual void Open(QWidget* window, ViewFrameCore& frame) = 0;
};

// The word count dialog.
struct WordCountFigures {
  qint64 words = 0;
  qint64 characters = 0;
  qint64 charactersWithSpaces = 0;
  qint64 paragraphs = 0;
};
class WordCountDialogHost {
 public:
  virtual ~WordCountDialogHost() = default;
  // Modal; figures null keeps the dialog's designed zeros.
  virtual void Run(QWidget* owner, const WordCountFigures* figures) = 0;
};

// Turns a web page into one MHT document through the browser engine; installed by the layer of
// the web page downloader, so without it nothing is downloaded.
class WebPageCapture {
 public:
  virtual ~WebPageCapture() = default;
  // The page at the address. Empty when the capture failed or was cancelled.
  virtual QByteArray GetPageAsMht(const QString& url) = 0;
  // The HTML with its references read against the address. Empty on failure.
  virtual QByteArray HtmlToMht(const QByteArray& html, const QString& url) = 0;
};

// The attachment files of the view commands: the import layer's viewing, editing and save
// copies (installed from the frame folder).
class AttachmentFileOperations {
 public:
  virtual ~AttachmentFileOperations() = default;
  // The read-only viewing copy's path; empty when the user declined a file that runs something.
  virtual QString ExtractForViewing(KestrinCore::Resource& attachment) = 0;
  // True when the user stored the edited copy back; the launcher opens the copy.
  virtual bool Edit(KestrinCore::Resource& attachment, DesktopLauncher& launcher) = 0;
  // The save dialog in the folder used last.
  virtual void SaveAs(KestrinCore::Resource& attachment) = 0;
  // The path of the viewing copy, whether or not it was written.
  virtual QString GetTempFilePath(const KestrinCore::Resource& attachment) = 0;
  // The attachment's file name made harmless as one path component.
  virtual QString SafeFileName(const QString& name) = 0;
};

// The preview area of a frame's default attachment pane.
class FramePreview {
 public:
  virtual ~FramePreview() = default;
  // RTF and DOCX in the text previewer, anything else in the web preview; the pane is shown.
  virtual void ShowInPreview(ViewFrameCore& frame, const QString& path) = 0;
  // The same after the frame forgot the address it shows.
  virtual void ResetAndShowInPreview(ViewFrameCore& frame, const QString& path) = 0;
  virtual void ResetAndShowInWebBrowser(ViewFrameCore& frame, const QString& address) = 0;
  // False when the frame has no web preview; else its address goes to url.
  virtual bool GetWebBrowserUrl(ViewFrameCore& frame, QString& url) = 0;
};

// The export and print entry points of the export layer. Until the program installs them,
// "View.Export", "View.Print", "View.PrintNote" and "View.PrintPreview" stay disabled.
class ViewExportPrint {
 public:
  virtual ~ViewExportPrint() = default;
  // False while the program has no export dialog, which leaves "View.Export" disabled.
  virtual bool CanExport() const = 0;
  // The export dialog and the chosen export of the frame's view.
  virtual void Export(ViewFrameCore& frame) = 0;
  virtual void PrintView(ViewFrameCore& frame, PrintRange range) = 0;
  virtual void ShowPrintPreview(ViewFrameCore& frame, PrintRange range) = 0;
};

// The organise-favourites dialog; "View.OrganizeFavorites" is disabled until it is installed.
class OrganizeFavoritesDialogHost {
 public:
  virtual ~OrganizeFavoritesDialogHost() = default;
  static constexpr int kGo = 6;
  // Modal over the favourites, which it changes as the user edits; kGo with the focused row's
  // link in goLink when the user asked to open it.
  virtual int Run(QWidget* owner, AppFavorites& favorites, QString& goLink) = 0;
};

// The information boxes of the View commands and the frames' panes: the program's unless a sink
// is given.
using ViewCommandMessageSink = std::function<void(const QString& text)>;

// What the View commands and the frames' panes use of the layers above: the frames' folder,
// the perspectives, the export and a test each add the hosts they have to the program's
// registry, a later item's host in place of an earlier one's; a frame takes them from the
// registry it runs with (or from its test) and answers them through GetCommandServices.
// While one is missing the commands that need it are disabled (or, for the operations a
// command cannot do without, do nothing). Shared, because every frame of a run holds the same.
struct ViewCommandServices {
  ViewCommandMessageSink messages;
  std::shared_ptr<NoteListOperations> noteLists;
  std::shared_ptr<FileNoteInserter> fileNotes;
  std::shared_ptr<FrameWebAddress> webAddress;
  std::shared_ptr<GoToAnythingDialogHost> goToAnything;
  std::shared_ptr<SectionPickerHost> sectionPicker;
  std::shared_ptr<PerspectiveDialogsHost> perspectiveDialogs;
  std::shared_ptr<FindReplaceDialogHost> findReplace;
  std::shared_ptr<BacklinksPopupHost> backlinks;
  std::shared_ptr<WordCountDialogHost> wordCount;
  std::shared_ptr<WebPageCapture> webPageCapture;
  std::shared_ptr<AttachmentFileOperations> attachmentFiles;
  std::shared_ptr<FramePreview> framePreview;
  std::shared_ptr<ViewExportPrint> exportPrint;
  std::shared_ptr<OrganizeFavoritesDialogHost> organizeFavorites;
  // Declared with their commands (attribute_commands.h, tag_commands.h,
  // entity_dialog_services.h, note_exporter.h).
  std::shared_ptr<AttributeDialogsHost> attributeDialogs;
  std::shared_ptr<TagCommandHost> tagCommands;
  std::shared_ptr<EntityDialogsHost> entityDialogs;
  std::shared_ptr<NoteExporter> noteExporter;
};
ViewCommandServices ViewCommandServicesOf(const ProgramRegistry& registry);

// The frame's hosts; none (every host missing) for a null frame or one without them.
const ViewCommandServices& CommandServicesOf(const FrameRole* frame);

// The text in the frame's sink, else in the application's information box.
void ShowViewCommandMessage(const FrameRole* frame, const QString& text);
// A change the notebook's file refused: in the frame's sink, else told beside the person's work
// as every refusal is (ShowErrorAside), where it takes none of the keys typed next.
void ShowViewCommandRefusal(const FrameRole* frame, const QString& text);

}  // namespace Kestrin
