#include "editor/editor_registration.h"

#include "editor/chromium_web_browser.h"
#include "editor/external_message_pump.h"
#include "editor/note_editor_commands.h"
#include "editor/note_editor_pane_presenter.h"
#include "editor/note_editor_pane_view.h"
#include "editor/preview_scheme_handler.h"
#include "startup/engine_set_up.h"

namespace Kestrin {
void RegisterEditor(ProgramRegistry& registry) {
  registry.AddStartUp(StartExternalMessagePumpHandling);
  registry.AddStartUp([] { InstallPreviewSchemeHandler(GetBrowserProfile()); });
  registry.AddStartUp([] {
    StartFirstEditorPage(GetBrowserProfile(), AppPageUrlBase.toString(),
                         PutEditorPageWithoutSession(DefaultNoteEditorPageServices()));
  });
  // The web panel's profile, and the editor page made ahead, go before the engine does.
  registry.AddShutDown(ReleaseWebPanelProfile);
  registry.AddShutDown(ReleaseNextEditorPage);
}

}  // namespace Kestrin
