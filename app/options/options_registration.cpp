/*
 * Fills the registry with one factory for each page class, so that a page object is built when its
 * factory is run with a context and not while the pages are being registered.
 */
#include "options/options_registration.h"

#include "options/advanced_options_page.h"
#include "options/attachment_options_page.h"
#include "options/auto_paste_options_page.h"
#include "options/display_options_page.h"
#include "options/editing_options_page.h"
#include "options/general_options_page.h"
#include "options/global_hotkeys_options_page.h"
#include "options/import_options_page.h"
#include "options/reminder_options_page.h"
#include "options/save_options_page.h"
#include "options/send_to_app_options_page.h"
#include "options/states_options_page.h"
#include "options/updates_options_page.h"

namespace Kestrin {
namespace {

template <class Page>
void AddPage(ProgramRegistry& registry) {
  registry.Add(OptionsPageFactory{[](OptionsPageContext& context) -> std::unique_ptr<OptionsPage> {
    return std::make_unique<Page>(context);
  }});
}

}  // namespace

// The order of these calls must match OptionsPageIndex, so a page that is added or moved needs the
// same change in both places. Two pairs differ in name: EditingOptionsPage stands at kEditorPage
// (5) and ReminderOptionsPage at kTasksPage (6).
void RegisterOptions(ProgramRegistry& registry) {
  AddPage<GeneralOptionsPage>(registry);
  AddPage<DisplayOptionsPage>(registry);
  AddPage<SaveOptionsPage>(registry);
  AddPage<GlobalHotkeysOptionsPage>(registry);
  AddPage<ImportOptionsPage>(registry);
  AddPage<EditingOptionsPage>(registry);
  AddPage<ReminderOptionsPage>(registry);
  AddPage<AttachmentOptionsPage>(registry);
  AddPage<SendToAppOptionsPage>(registry);
  AddPage<AutoPasteOptionsPage>(registry);
  AddPage<StatesOptionsPage>(registry);
  AddPage<UpdatesOptionsPage>(registry);
  AddPage<AdvancedOptionsPage>(registry);
}

}  // namespace Kestrin
