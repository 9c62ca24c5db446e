/*
 * Builds the frame that shows a view and fits it into its main window in two stages: first the
 * controls, which need no view, then the panes, sizes and perspective, which read it.
 * MakeViewFrame joins the paths: it takes a frame built ahead for the same window, attaches the
 * view and runs the second stage, or makes a new frame and runs both. One static slot holds the
 * frame built ahead and is shared by the functions that prepare, take and discard it. The rest
 * turns file paths and addresses into what the web preview loads, and makes the current note's
 * link.
 */
#include "forms/view_frame_placement.h"

#include <QFileInfo>
#include <QLayout>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWebEngineView>

#include "api/section.h"
#include "api/section_repository.h"
#include "base/code_snippet_languages.h"
#include "base/file_names.h"
#include "base/url_utils.h"
#include "commands/main_window_role.h"
#include "commands/shared_main_core.h"
#include "commands/window_roles.h"
#include "editor/browser_utils.h"
#include "forms/view_frame.h"
#include "interop/core_links.h"
#include "panes/note_list_pane_view.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_value_texts.h"
#include "sessions/view.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "widgets/base_form.h"

namespace Kestrin {

std::unique_ptr<TViewFrame> CreateViewFrame(View& view, SharedMainCore* shared,
                                            MainCore* mainWindow) {
  return std::make_unique<TViewFrame>(shared, &view, mainWindow);
}

QWidget* GetViewParentControl(MainWindowRole* mainWindow) {
  QWidget* form = mainWindow != nullptr ? mainWindow->GetForm() : nullptr;
  if (form == nullptr) return nullptr;
  if (auto* panel = form->findChild<QWidget*>(QStringLiteral("ClientPanel"))) return panel;
  return form;
}

void SetUpNoteEditorBrowser(TViewFrame& frame) {
  // State 1 is reached whatever the wait gave, also when there is no NoteEditor child: the result
  // of the wait is not looked at.
  frame.SetNoteEditorState(0);
  // The view is made with the frame, so the wait is a bounded check only.
  if (auto* editor = frame.findChild<QWebEngineView*>(QStringLiteral("NoteEditor")))
    WaitForChromiumInitialized(editor, 1000);
  frame.SetNoteEditorState(1);
}

namespace {

// The frame built ahead for one main window; the window's view parent control owns it until a
// view takes it, so a window closed meanwhile takes it along.
struct PreparedFrame {
  MainCore* mainWindow = nullptr;
  // Turns null by itself when the parent control deletes the frame, so the slot does not point at
  // a dead widget after its window closes.
  QPointer<TViewFrame> frame;
};

PreparedFrame& Prepared() {
  static PreparedFrame prepared;
  return prepared;
}

// The frame built ahead for the window, now the caller's; null when there is none.
std::unique_ptr<TViewFrame> TakePreparedViewFrame(MainCore* mainWindow) {
  PreparedFrame& prepared = Prepared();
  if (prepared.frame == nullptr || prepared.mainWindow != mainWindow) return nullptr;
  std::unique_ptr<TViewFrame> frame(prepared.frame.data());
  // The frame keeps its parent and its place in the layout. Emptying the slot keeps a second view
  // from getting the same frame and DiscardPreparedViewFrame from deleting it while it is in use.
  prepared.frame.clear();
  return frame;
}

}  // namespace

void PlaceViewFrameControls(TViewFrame& frame, SharedMainCore* shared, QWidget* parent) {
  // 1.
  if (parent != nullptr) {
    // Qt hides a widget whose parent changes, so a frame stays out of sight from here until
    // CompleteViewFrame shows it.
    frame.setParent(parent);
    if (QLayout* layout = parent->layout()) layout->addWidget(&frame);
  }
  // 2.
  if (shared != nullptr && !shared->IsFirstFrameCreated()) {
    frame.GetOrCreateWebBrowser();
    shared->SetFirstFrameCreated();
  }
  // 3.
  SetUpNoteEditorBrowser(frame);
}

void PrepareViewFrameFor(MainCore* mainWindow) {
  PreparedFrame& prepared = Prepared();
  if (prepared.frame != nullptr && prepared.mainWindow == mainWindow) return;
  DiscardPreparedViewFrame();
  QWidget* parent = GetViewParentControl(RoleOf<MainWindowRole>(mainWindow));
  if (parent == nullptr) return;
  SharedMainCore* shared = GetSharedMainCore();
  // The view is null until AttachView, so nothing called from here may read it. That is why the
  // panes are left to CompleteViewFrame.
  auto frame = std::make_unique<TViewFrame>(shared, nullptr, mainWindow);
  // Hidden until a view takes it: the layout would otherwise show it on its own.
  frame->hide();
  PlaceViewFrameControls(*frame, shared, parent);
  prepared.mainWindow = mainWindow;
  // From here the parent control owns the frame, and the slot merely watches it.
  prepared.frame = frame.release();
}

void DiscardPreparedViewFrame() {
  PreparedFrame& prepared = Prepared();
  delete prepared.frame.data();
  prepared.frame.clear();
  prepared.mainWindow = nullptr;
}

void PlaceViewFrame(TViewFrame& frame, SharedMainCore* shared, QWidget* parent) {
  PlaceViewFrameControls(frame, shared, parent);
  CompleteViewFrame(frame, parent);
}

void CompleteViewFrame(TViewFrame& frame, QWidget* parent) {
  // 4.
  frame.CreatePanes();
  // 5.
  frame.show();
  // 6-7.
  View* view = frame.GetView();
  KestrinCore::EntityManager* manager = frame.GetEntityManager();
  // Without a manager or a stored section the icons are off and the list is on the left. The view
  // itself must be there by now.
  KestrinCore::Section* section =
      manager != nullptr ? manager->GetSectionRepository()->Find(view->GetSectionId()) : nullptr;
  const bool icons = section != nullptr && section->GetShowStateyIcons();
  for (NoteListKind kind : kNoteListKinds)
    if (NoteListPaneViewImpl* pane = frame.GetNoteListPaneView(kind)) pane->ShowNodeImages(icons);
  const int placement = section != nullptr ? section->GetNoteListOrientation() : kNoteListOnLeft;
  ApplyNoteListPlacement(frame, placement);
  // 8.
  const ScaleFactor scale(frame.GetScaleFactor());
  const int defaultSize = scale.Apply(kDefaultNoteListSize);
  ViewSession* session = view->GetViewSession();
  const int saved =
      scale.Apply(session != nullptr ? session->GetNoteListWidth() : kDefaultNoteListSize);
  QWidget* client = parent != nullptr ? parent : &frame;
  if (parent != nullptr) frame.resize(parent->size());
  if (placement == kNoteListOnTop) {
    frame.SetLeftMeasure(client->height() < saved ? defaultSize : saved);
  } else {
    const int perspectives = frame.PerspectivesWidth();
    // The perspectives panel lies inside the left part, so it counts in the test and is added to
    // either size. At scale 1, with 900 saved, a panel of 120 and a window of 1000, 1000 < 1020
    // gives 330 + 120 = 450. With the list on top the measure is a height, and the panel is left
    // out.
    frame.SetLeftMeasure((client->width() < saved + perspectives ? defaultSize : saved) +
                         perspectives);
  }
  // 9. The view has no frame yet while it makes this one, so the frame rebuilds for it.
  KestrinCore::Perspective* perspective = view->GetActivePerspective();
  if (perspective == nullptr) perspective = view->GetDefaultPerspective();
  if (perspective != nullptr) {
    view->SetActivePerspective(perspective);
    frame.RebuildForPerspective(*perspective);
  }
  // The note the view was on last, found again: the person goes back to writing in it.
  TreeList* tree = frame.GetActiveTreeList();
  TreeListNode* focused = tree != nullptr ? tree->GetFocusedNode() : nullptr;
  const bool backToNote = session != nullptr && focused != nullptr && IsNoteNode(focused) &&
                          UuidEquals(*GetNodeNoteId(focused), session->GetActiveNoteId());
  // The view takes this frame in once it is made.
  QTimer::singleShot(0, &frame, [opened = &frame, backToNote] {
    opened->SelectFocusedNoteWhenNoneSelected();
    if (backToNote) opened->FocusNoteTextOnceLoaded();
  });
}

bool IsNoteListOnTop(TViewFrame& frame) { return frame.GetLayout() == kNoteListOnTop; }

void ApplyNoteListPlacement(TViewFrame& frame, int placement) {
  const bool top = placement == kNoteListOnTop;
  // Placements compare as top or not top, so going from one left placement to another does
  // nothing.
  if (top == IsNoteListOnTop(frame)) return;
  auto* splitter = frame.findChild<QSplitter*>(QStringLiteral("Splitter"));
  if (splitter != nullptr) splitter->setOrientation(top ? Qt::Vertical : Qt::Horizontal);
}

int GetNoteListSize(TViewFrame& frame, int placement) {
  (void)placement;
  return ScaleFactor(frame.GetScaleFactor()).Revert(frame.NoteListSize());
}

void ShowInWebBrowser(TViewFrame& core, NoteDefaultAttachmentPaneView& pane,
                      const QString& address) {
  QWebEngineView* browser = core.GetOrCreateWebBrowser();
  core.ShowWebBrowser();
  // An address that is already the current one is not loaded again, so its page stays as it is.
  // The Reset variants clear the remembered address first to force a load.
  if (!core.IsWebAddress(address) && browser != nullptr) {
    core.NavigateWebBrowser(address.isEmpty() ? QStringLiteral("about:blank") : address);
    core.SetWebAddress(address);
  }
  pane.ShowPane();
}

void ResetAndShowInWebBrowser(TViewFrame& core, NoteDefaultAttachmentPaneView& pane,
                              const QString& address) {
  core.ResetWebAddress();
  ShowInWebBrowser(core, pane, address);
}

void ShowInPreview(TViewFrame& core, NoteDefaultAttachmentPaneView& pane, const QString& text) {
  QString address = text;
  if (!LooksLikeWebAddress(text) && QFileInfo::exists(text)) address = FilePathToUri(text);
  ShowInWebBrowser(core, pane, address);
}

void ResetAndShowInPreview(TViewFrame& core, NoteDefaultAttachmentPaneView& pane,
                           const QString& text) {
  core.ResetWebAddress();
  ShowInPreview(core, pane, text);
}

QString GetPreviewAddress(const QString& text, bool renderMarkdown) {
  const int separator = text.indexOf(QLatin1String("://"));
  const QString rest = separator >= 0 ? text.mid(separator + 3) : text;
  QString address = QStringLiteral("preview://") + rest;
  if (renderMarkdown && IsMarkdownFileName(text)) {
    QUrl url(address);
    if (!url.isValid()) return address;
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("render"), QStringLiteral("markdown"));
    url.setQuery(query);
    address = url.toString();
  }
  return address;
}

bool IsShownAsSource(const QString& address) {
  if (!IsFileUrl(address) && LooksLikeWebAddress(address)) return false;
  const QString path = FileUrlToPath(address);
  const QString extension = QFileInfo(path).suffix();
  const QString language = CodeSnippetLanguageByExtension(extension);
  if (language.isEmpty()) return false;
  const Options* options = GetOptions();
  const QString viewable = options != nullptr ? options->internalViewFileExtensions : QString();
  // HTML and SVG are told by language, but looked up in the list by their own extension. With
  // ".txt;.htm;" page.htm goes to the browser and page.html is shown as source, while .txt in the
  // list changes nothing for a text file.
  return !((language == u"html" || language == u"svg") && FileExtensionInList(path, viewable));
}

QString GetShownAddress(const QString& address) {
  if (!IsShownAsSource(address)) return address;
  const Options* options = GetOptions();
  return GetPreviewAddress(address, options == nullptr || options->autoRenderMarkdown);
}

AutoAppLink GetCurrentNoteAppLink(ViewFrameCore& core) {
  CoreSession* session = core.GetCoreSession();
  if (session == nullptr || !core.HasCurrentNote()) return AutoAppLink();
  NoteList* list = core.GetView()->GetActiveNoteList();
  if (list == nullptr) return AutoAppLink();
  const NoteFacade note =
      NoteFacade::FromNoteId(*session->GetEntityManager(), list->GetSelectedNoteId());
  return CreateNoteAppLink(note, session->GetFileName());
}

std::unique_ptr<ViewFrameCore> MakeViewFrame(View& view, MainCore* mainWindow) {
  QWidget* parent = GetViewParentControl(RoleOf<MainWindowRole>(mainWindow));
  std::unique_ptr<TViewFrame> frame = TakePreparedViewFrame(mainWindow);
  if (frame != nullptr) {
    // The view must be attached before the second stage reads it. The first stage ran when the
    // frame was prepared and is not repeated.
    frame->AttachView(&view);
    CompleteViewFrame(*frame, parent);
  } else {
    SharedMainCore* shared = GetSharedMainCore();
    frame = CreateViewFrame(view, shared, mainWindow);
    PlaceViewFrame(*frame, shared, parent);
  }
  return frame;
}

}  // namespace Kestrin
