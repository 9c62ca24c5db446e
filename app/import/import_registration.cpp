#include "import/import_registration.h"

#include "commands/application_commands.h"

#include "import/convert/clipboard_formats.h"
#include "import/importers/import_entries.h"
#include "import/legacy/legacy_topic_operation.h"
#include "import/legacy/legacy_topics_wizard.h"
#include "import/note_import_services.h"
#include "import/plugins/about_plugins_dialog.h"
#include "import/rich_doc_reader.h"
#include "sessions/core_session_impl.h"

namespace Kestrin {

void RegisterImport(ProgramRegistry& registry) {
  registry.AddStartUp(RegisterProgramClipboardFormats);
  RegisterImportModules(registry);
  RegisterLegacyImportModule(registry);
  // RTF, Word and the engine's own documents are read by the rich-text engine: the attachment
  // index its text, the notebooks' importers its documents.
  NotebookServiceMakers documents;
  documents.documentText = &ReadEngineDocumentText;
  documents.richDocuments = std::make_shared<RichDocReader>();
  registry.Add(std::move(documents));
  // "Application.Addons" and "Application.Dictionaries" open the add-ons dialog of this folder.
  ApplicationCommandParts commands;
  commands.addonsDialog = &ShowAddonsDialog;
  commands.pluginImports = &ListInstalledImportPlugins;
  // The older-topics wizard and the reader the open commands use for older files.
  // main's registry outlives the run; the wizard picks states with the choosers added to it.
  commands.legacyTopicsWizard = [&registry](AppFavorites& favorites, ShortcutManager* shortcuts) {
    return RunLegacyTopicsWizard(favorites, shortcuts, OptionsChoosersOf(registry));
  };
  commands.legacyTopicImporter = &ReadLegacyTopicIntoSection;
  registry.Add(std::move(commands));
  RegisterNoteImportServices(registry);
}

}  // namespace Kestrin
