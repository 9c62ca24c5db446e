// The default attachment pane's preview: the web browser and the text previewer, each made the
// first time it is asked for, and what the web browser reports of its navigation.
#include "forms/view_frame.h"

#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "api/resource.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "base/ui_texts.h"
#include "base/url_utils.h"
#include "editor/browser_utils.h"
#include "editor/chromium_web_browser.h"
#include "editor/editor_dialog_runners.h"
#include "editor/preview_commands.h"
#include "editor/rich_styles.h"
#include "editor/rich_utils.h"
#include "editor/rich_view_edit_adaptor.h"
#include "forms/view_frame_placement.h"
#include "import/files/attachment_files.h"
#include "interop/core_links.h"
#include "panes/note_navigation.h"
#include "platform/res_string.h"
#include "sessions/note_facade.h"
#include "sessions/note_file_import.h"

namespace Kestrin {

// --- WebBrowserEventListener ---

namespace {

// The path a file or preview address names; empty for any other address.
QString AddressPath(const QString& address) {
  if (IsFileUrl(address)) return FileUrlToPath(address);
  const QUrl url(address);
  return url.scheme() == PreviewUrlScheme ? url.path(QUrl::FullyDecoded) : QString();
}

}  // namespace

KestrinCore::Resource* TViewFrame::GetStoredDocument() {
  KestrinCore::EntityManager* manager = GetEntityManager();
  // Null also stands for a frame with no notebook, no current note, or a note whose content is not
  // external. Callers take all of these as there being no stored document.
  if (manager == nullptr || !HasCurrentNote()) return nullptr;
  const NoteFacade note = NoteFacade::FromNoteId(*manager, GetCurrentNoteId().Get());
  return note.HasExternalContent() ? note.GetExternalContentResource() : nullptr;
}

// The stored document's copy shown directly, or as source through its preview address.
bool TViewFrame::IsStoredDocumentAddress(const QString& address) {
  KestrinCore::Resource* document = GetStoredDocument();
  const QString path = AddressPath(address);
  if (document == nullptr || path.isEmpty()) return false;
  const QString copy = AttachmentTempFilePath(*document);
  // A preview address counts when the copy is of a kind shown as source. For other kinds the file
  // address alone can match.
  if (!IsFileUrl(address) && !IsShownAsSource(FilePathToUri(copy))) return false;
  return ResolvedPath(path) == ResolvedPath(copy);
}

void TViewFrame::NavigateWebBrowser(const QString& address) {
  if (webPreview_ != nullptr) webPreview_->Navigate(address);
}

// Both parameters carry the answer back: the address may be replaced for the navigation under way,
// or that navigation cancelled and another one started.
void TViewFrame::BeforeNavigate(QString& address, bool& cancel) {
  cancel = false;
  // AddressChanged puts this text into the address bar in place of the copy's path, so here it is
  // turned back into the document's address. The navigation goes on with the new address and is
  // not cancelled.
  if (address == LoadResString(Reconst::WebAddressStoredContent)) {
    if (KestrinCore::Resource* document = GetStoredDocument())
      address = GetShownAddress(AttachmentTempFileUri(*document));
    return;
  }
  // Addresses already under the preview scheme pass. Without this the navigation started below,
  // coming through here again, would be cancelled and restarted without end.
  if (!IsShownAsSource(address) || UrlHasProtocol(address, PreviewUrlScheme.toString())) return;
  cancel = true;
  address = GetShownAddress(address);
  NavigateWebBrowser(address);
}

void TViewFrame::AddressChanged() {
  // The address bar is filled in just when the panes exist, so a change reported earlier is
  // dropped.
  if (!panesCreated_ || webBrowser_ == nullptr) return;
  const QString address = webBrowser_->url().toString();
  if (webAddressBar_->text() == address) return;
  const bool stored = IsStoredDocumentAddress(address);
  // The path of the stored document's copy is not for editing, so the bar is locked and shows a
  // fixed text. Any other address unlocks it again.
  webAddressBar_->setEnabled(!stored);
  webAddressBar_->setText(stored ? LoadResString(Reconst::WebAddressStoredContent) : address);
}

// The stored document's copy that the browser cannot show gets a page saying so, at its address.
void TViewFrame::LoadFailed(const QString& address) {
  if (!panesCreated_ || webBrowser_ == nullptr || webPreview_ == nullptr) return;
  NoteList* outline = GetOutlineNoteList();
  // The message is about one note's document, so it needs a single selected note and a file
  // address. Failures of ordinary web pages keep the browser's own display.
  if (outline == nullptr || !outline->IsSingleNoteSelected() || !IsFileUrl(address)) return;
  if (!IsStoredDocumentAddress(address)) return;
  static const QString style = QStringLiteral("color: #666; margin-left: 1em; margin-top: 1em;");
  // The texts are escaped because they go into HTML. Passing them to one arg() call fills the
  // places in a single pass, so a "%1" inside a text is not taken for a place to fill.
  const QString page =
      QStringLiteral("<div style=\"%1\"><p>%2</p><p>%3</p></div>")
          .arg(style, LoadResString(Reconst::ErrorCannotOpenAttachmentInternal).toHtmlEscaped(),
               LoadResString(Reconst::OpenInExternalBrowserInstruction).toHtmlEscaped());
  if (WebPanelPage* shown = webPreview_->Page()) shown->setHtml(page, QUrl(address));
}

void TViewFrame::BrowserClosed() { webBrowserState_ = 3; }

QWebEngineView* TViewFrame::GetOrCreateWebBrowser() {
  // The commands are registered below with a reference to webPreview_, so the browser is made once
  // and kept. BrowserClosed changes the state but leaves the pointers.
  if (webBrowser_ != nullptr) return webBrowser_;
  // The panel's own profile: web pages reach neither the editor's bridge nor the program's pages.
  webPreview_ = std::make_unique<ChromiumWebBrowser>(nullptr, this);
  webBrowser_ = webPreview_->View();
  webBrowser_->setObjectName(QStringLiteral("WebBrowser"));
  // The cast is unchecked: the preview panel's layout must be a QVBoxLayout. Stretch 1 gives the
  // browser the height the other rows leave.
  static_cast<QVBoxLayout*>(previewPanel_->layout())->addWidget(webBrowser_, 1);
  RegisterWebBrowserCommands(*webCommands_->GetBucket(), *webPreview_);
  webBrowserState_ = 0;
  return webBrowser_;
}

CommandContainer* TViewFrame::GetFocusedWebPreview() {
  // webBrowser_ and webPreview_ are set together, so a browser that is shown proves that
  // webPreview_ may be used here.
  return IsWebBrowserShown() && webPreview_->IsFocused() ? webCommands_.get() : nullptr;
}

bool TViewFrame::IsWebBrowserShown() { return webBrowser_ != nullptr && webBrowser_->isVisible(); }

void TViewFrame::ShowWebBrowser() {
  if (webBrowser_ == nullptr) return;
  webBrowser_->show();
  // The browser and the text previewer share the preview panel, so the one asked for last is
  // raised over the other. Unlike ShowTextPreviewer, this does not show the panel.
  webBrowser_->raise();
}

void TViewFrame::ShowNoteEditorDevTools() {
  if (noteEditor_ != nullptr && noteEditor_->page() != nullptr)
    ShowDevToolsWindow(*noteEditor_->page(), noteEditorDevTools_);
}

void TViewFrame::ShowWebPreviewDevTools() {
  if (webPreview_) webPreview_->ShowDevTools();
}

RichEdit* TViewFrame::GetOrCreateTextPreviewer() {
  if (textPreviewer_ != nullptr) return textPreviewer_;
  textPreviewer_ = CreateRichViewEditOnPanel(previewPanel_, StandardStyleSheet());
  textPreviewer_->setObjectName(QStringLiteral("TextPreviewer"));
  // The adaptor must exist before the commands are registered, as they are handed a reference to
  // it.
  textPreviewerAdaptor_ = std::make_unique<RichViewEditAdaptor>(textPreviewer_, false);
  textPreviewerAdaptor_->SetDialogRunners(ProgramEditorDialogRunners());
  RegisterTextPreviewerCommands(
      *textPreviewerCommands_->GetBucket(), *textPreviewerAdaptor_,
      [this](const QString& target) { OpenLinkTarget(*this, target, GetLauncher()); });
  // Qt emits customContextMenuRequested under this policy alone. The handler looks the menu up at
  // each request, so a window without that menu shows none.
  textPreviewer_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(textPreviewer_, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& at) {
                     QMenu* menu = FindWindowMenu(QStringLiteral("TextPreviewerPopupMenu"));
                     if (menu != nullptr && textPreviewer_ != nullptr)
                       menu->popup(textPreviewer_->viewport()->mapToGlobal(at));
                   });
  return textPreviewer_;
}

RichEditorAdaptor* TViewFrame::GetTextPreviewerAdaptor() { return textPreviewerAdaptor_.get(); }

void TViewFrame::ShowTextPreviewer() {
  if (textPreviewer_ == nullptr) return;
  textPreviewer_->show();
  textPreviewer_->raise();
  previewPanel_->show();
}

bool TViewFrame::IsTextPreviewerShown() {
  return textPreviewer_ != nullptr && textPreviewer_->isVisible() && previewPanel_->isVisible();
}

CommandContainer* TViewFrame::GetFocusedTextPreviewer() {
  return IsTextPreviewerFocused() ? textPreviewerCommands_.get() : nullptr;
}

QString TViewFrame::GetWebAddressText() { return webAddressBar_->text(); }

}  // namespace Kestrin
