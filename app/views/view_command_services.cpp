#include "views/view_command_services.h"

#include "base/program_registry.h"
#include "sessions/view.h"
#include "startup/app.h"

namespace Kestrin {

ViewCommandServices ViewCommandServicesOf(const ProgramRegistry& registry) {
  ViewCommandServices services;
  for (const ViewCommandServices& added : registry.Items<ViewCommandServices>()) {
    TakeWhereSet(services.messages, added.messages);
    TakeWhereSet(services.noteLists, added.noteLists);
    TakeWhereSet(services.fileNotes, added.fileNotes);
    TakeWhereSet(services.webAddress, added.webAddress);
    TakeWhereSet(services.goToAnything, added.goToAnything);
    TakeWhereSet(services.sectionPicker, added.sectionPicker);
    TakeWhereSet(services.perspectiveDialogs, added.perspectiveDialogs);
    TakeWhereSet(services.findReplace, added.findReplace);
    TakeWhereSet(services.backlinks, added.backlinks);
    TakeWhereSet(services.wordCount, added.wordCount);
    TakeWhereSet(services.webPageCapture, added.webPageCapture);
    TakeWhereSet(services.attachmentFiles, added.attachmentFiles);
    TakeWhereSet(services.framePreview, added.framePreview);
    TakeWhereSet(services.exportPrint, added.exportPrint);
    TakeWhereSet(services.organizeFavorites, added.organizeFavorites);
    TakeWhereSet(services.attributeDialogs, added.attributeDialogs);
    TakeWhereSet(services.tagCommands, added.tagCommands);
    TakeWhereSet(services.entityDialogs, added.entityDialogs);
    TakeWhereSet(services.noteExporter, added.noteExporter);
  }
  return services;
}

const ViewCommandServices& CommandServicesOf(const FrameRole* frame) {
  static const ViewCommandServices kNone;
  const ViewCommandServices* services = frame != nullptr ? frame->GetCommandServices() : nullptr;
  return services != nullptr ? *services : kNone;
}

void ShowViewCommandMessage(const FrameRole* frame, const QString& text) {
  if (const ViewCommandMessageSink& sink = CommandServicesOf(frame).messages)
    sink(text);
  else if (theApp != nullptr)
    theApp->ShowInformation(text);
}

void ShowViewCommandRefusal(const FrameRole* frame, const QString& text) {
  if (const ViewCommandMessageSink& sink = CommandServicesOf(frame).messages)
    sink(text);
  else
    ShowErrorAside(text);
}

}  // namespace Kestrin
