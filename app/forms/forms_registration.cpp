#include "forms/forms_registration.h"

#include <QObject>

#include "forms/frame_messages.h"
#include "forms/program_choosers.h"
#include "forms/entity_dialogs_host_impl.h"
#include "forms/view_command_services_impl.h"
#include "forms/view_frame_placement.h"
#include "options/options_choosers.h"
#include "panes/note_list_commands.h"
#include "panes/note_moves.h"
#include "sessions/view.h"

namespace Kestrin {

namespace {

// The note lists' requests to a frame travel as the frame's own posted messages.
void PostFrameRequestMessage(ViewFrameCore& frame, FrameRequest request, std::vector<AutoUuid> noteIds) {
  auto* receiver = dynamic_cast<QObject*>(&frame);
  if (request == FrameRequest::ReloadNoteList) return PostFrameMessage(receiver, kMsgReloadNoteList);
  if (request == FrameRequest::FocusNote) {
    if (noteIds.empty()) return;
    return PostFrameMessage(receiver, kMsgFocusNote, std::make_unique<NoteIdPayload>(noteIds.front().Get()));
  }
  auto payload = std::make_unique<NoteIdsPayload>();
  payload->noteIds = std::move(noteIds);
  PostFrameMessage(receiver, kMsgSelectNotes, std::move(payload));
}

}  // namespace

void RegisterForms(ProgramRegistry& registry) {
  registry.AddStartUp(RegisterViewFrameFactory);
  registry.AddStartUp([] { SetFrameRequestPoster(PostFrameRequestMessage); });
  registry.AddStartUp(InstallViewCommandServices);
  registry.AddStartUp(InstallEntityDialogsHost);
  // The program's own font and shortcut dialogs in place of the desktop's.
  registry.AddStartUp([] {
    SetCharacterFormattingDialogRunner(RunNoteTitleFormattingDialog);
    SetOptionsChoosersFactory(CreateProgramChoosers);
  });
  registry.AddShutDown([] {
    SetCharacterFormattingDialogRunner({});
    SetOptionsChoosersFactory({});
  });
  registry.AddShutDown([] {
    SetFrameRequestPoster({});
    SetViewFrameFactory({});
  });
  registry.AddShutDown(RemoveViewCommandServices);
  registry.AddShutDown(RemoveEntityDialogsHost);
}

}  // namespace Kestrin
