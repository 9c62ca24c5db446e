#include "views/view_command_services.h"

#include "startup/app.h"

namespace Kestrin {
namespace {

template <class T>
std::unique_ptr<T>& Slot() {
  static std::unique_ptr<T> slot;
  return slot;
}

ViewCommandMessageSink& MessageSink() {
  static ViewCommandMessageSink sink;
  return sink;
}

}  // namespace

void SetViewCommandMessageSink(ViewCommandMessageSink sink) { MessageSink() = std::move(sink); }

void ShowViewCommandMessage(const QString& text) {
  if (MessageSink())
    MessageSink()(text);
  else if (theApp != nullptr)
    theApp->ShowInformation(text);
}

void SetNoteListOperations(std::unique_ptr<NoteListOperations> operations) {
  Slot<NoteListOperations>() = std::move(operations);
}
NoteListOperations* GetNoteListOperations() { return Slot<NoteListOperations>().get(); }

void SetFileNoteInserter(std::unique_ptr<FileNoteInserter> inserter) {
  Slot<FileNoteInserter>() = std::move(inserter);
}
FileNoteInserter* GetFileNoteInserter() { return Slot<FileNoteInserter>().get(); }

void SetFrameWebAddress(std::unique_ptr<FrameWebAddress> address) {
  Slot<FrameWebAddress>() = std::move(address);
}
FrameWebAddress* GetFrameWebAddress() { return Slot<FrameWebAddress>().get(); }

void SetGoToAnythingDialogHost(std::unique_ptr<GoToAnythingDialogHost> host) {
  Slot<GoToAnythingDialogHost>() = std::move(host);
}
GoToAnythingDialogHost* GetGoToAnythingDialogHost() { return Slot<GoToAnythingDialogHost>().get(); }

void SetSectionPickerHost(std::unique_ptr<SectionPickerHost> host) {
  Slot<SectionPickerHost>() = std::move(host);
}
SectionPickerHost* GetSectionPickerHost() { return Slot<SectionPickerHost>().get(); }

void SetPerspectiveDialogsHost(std::unique_ptr<PerspectiveDialogsHost> host) {
  Slot<PerspectiveDialogsHost>() = std::move(host);
}
PerspectiveDialogsHost* GetPerspectiveDialogsHost() { return Slot<PerspectiveDialogsHost>().get(); }

void SetFindReplaceDialogHost(std::unique_ptr<FindReplaceDialogHost> host) {
  Slot<FindReplaceDialogHost>() = std::move(host);
}
FindReplaceDialogHost* GetFindReplaceDialogHost() { return Slot<FindReplaceDialogHost>().get(); }

void SetBacklinksPopupHost(std::unique_ptr<BacklinksPopupHost> host) {
  Slot<BacklinksPopupHost>() = std::move(host);
}
BacklinksPopupHost* GetBacklinksPopupHost() { return Slot<BacklinksPopupHost>().get(); }

void SetWordCountDialogHost(std::unique_ptr<WordCountDialogHost> host) {
  Slot<WordCountDialogHost>() = std::move(host);
}
WordCountDialogHost* GetWordCountDialogHost() { return Slot<WordCountDialogHost>().get(); }

void SetWebPageCapture(std::unique_ptr<WebPageCapture> capture) {
  Slot<WebPageCapture>() = std::move(capture);
}
WebPageCapture* GetWebPageCapture() { return Slot<WebPageCapture>().get(); }

void SetAttachmentFileOperations(std::unique_ptr<AttachmentFileOperations> operations) {
  Slot<AttachmentFileOperations>() = std::move(operations);
}
AttachmentFileOperations* GetAttachmentFileOperations() {
  return Slot<AttachmentFileOperations>().get();
}

void SetFramePreview(std::unique_ptr<FramePreview> preview) {
  Slot<FramePreview>() = std::move(preview);
}
FramePreview* GetFramePreview() { return Slot<FramePreview>().get(); }

void SetViewExportPrint(std::unique_ptr<ViewExportPrint> exportPrint) {
  Slot<ViewExportPrint>() = std::move(exportPrint);
}
ViewExportPrint* GetViewExportPrint() { return Slot<ViewExportPrint>().get(); }

void SetOrganizeFavoritesDialogHost(std::unique_ptr<OrganizeFavoritesDialogHost> host) {
  Slot<OrganizeFavoritesDialogHost>() = std::move(host);
}
OrganizeFavoritesDialogHost* GetOrganizeFavoritesDialogHost() {
  return Slot<OrganizeFavoritesDialogHost>().get();
}

}  // namespace Kestrin
