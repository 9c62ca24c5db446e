/*
 * Fills the caller's registry by passing it through the folders' registration functions in turn,
 * keeping no state and starting nothing, so the caller can still add its own items and set the run
 * before giving the registry to RunProgram.
 */
#include "program_registration.h"

#include "commands/commands_registration.h"
#include "editor/editor_registration.h"
#include "export/export_registration.h"
#include "forms/forms_registration.h"
#include "import/import_registration.h"
#include "info/attributes/attributes_registration.h"
#include "info/dialogs/dialogs_registration.h"
#include "info/panes/info_panes_registration.h"
#include "info/perspectives/perspectives_registration.h"
#include "info/search/search_pane_registration.h"
#include "mainwindow/mainwindow_registration.h"
#include "options/options_registration.h"
#include "panes/panes_registration.h"
#include "services/services_registration.h"
#include "sessions/sessions_registration.h"
#include "settings/settings_registration.h"
#include "views/views_registration.h"
#include "widgets/widgets_registration.h"

namespace Kestrin {

void RegisterProgram(ProgramRegistry& registry) {
  // A call's place here decides when its folder's steps run, so a new folder goes in at its
  // layer's place: widgets come up first and go down last.
  RegisterWidgets(registry);
  RegisterSettings(registry);
  RegisterOptions(registry);
  RegisterSessions(registry);
  RegisterCommands(registry);
  RegisterMainWindow(registry);
  RegisterViews(registry);
  RegisterPanes(registry);
  RegisterEditor(registry);
  RegisterInfoAttributes(registry);
  RegisterInfo(registry);
  RegisterInfoPerspectives(registry);
  RegisterInfoPanes(registry);
  RegisterInfoDialogs(registry);
  RegisterImport(registry);
  RegisterExport(registry);
  RegisterForms(registry);
  RegisterServices(registry);
}

}  // namespace Kestrin
