/*
 * Takes an export from the choice of a module to the written result: Run shows the chooser, stores
 * the choices in the options and hands over to the branch for a document file, a notebook, a web
 * site, TreePad or a plug-in. Branches that walk notes work from the chosen range, while the
 * notebook branch takes a section id that is null when no single section was chosen. Run returns
 * early on null options, so the branches use options_ unchecked. A notebook is built in a
 * temporary file under a transaction and then put in place of the target. The free functions at
 * the end supply the built-in modules, the entry points and the path helpers.
 */
#include "export/export_handler.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "api/core_values.h"
#include "api/export_service.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "base/app_analytics.h"
#include "base/file_names.h"
#include "base/file_utils.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/command_routing.h"
#include "commands/file_dialogs.h"
#include "commands/notebook_open.h"
#include "commands/progress_indicators.h"
#include "editor/rich_styles.h"
#include "export/export_dialogs.h"
#include "export/plugin_export.h"
#include "export/render/text_exporter.h"
#include "export/section_exporter.h"
#include "export/treepad_export.h"
#include "export/web_site_generator.h"
#include "import/plugins/plugin_host.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "platform/tree_list.h"
#include "sessions/core_session.h"
#include "sessions/node_iterator.h"
#include "sessions/open_core_sessions.h"
#include "sessions/scoped_transaction.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"
#include "widgets/app_update.h"
#include "widgets/launcher.h"
#include "widgets/shared_resources.h"
#include "widgets/widget_utils.h"

namespace Kestrin {
namespace {

// Values of BuiltInModuleId by which Run picks its branch. An entry with any other id is treated
// as a plug-in and looked up by its file name, so a new built-in module needs both a value here
// and a case there.
enum ExportModuleId : int {
  kDocumentFileModule = 12,
  kNotebookModule = 13,
  kWebSiteModule = 14,
  kTreePadModule = 15,
  kTreePadLiteModule = 16,
};

const QString kNotebookExtension = QStringLiteral(".knb");

// The default way to copy into a notebook, used when no NotebookExportStep was given. The result
// is a plain int so that WriteNotebook can test both ways alike; a missing service is reported as
// an error code.
int ServiceExport(KestrinCore::EntityManager& source, KestrinCore::EntityManager& target,
                  const KestrinCore::Uuid& sectionId, KestrinCore::ImportListener* listener) {
  KestrinCore::ExportService* service = source.GetExportService();
  if (service == nullptr) return static_cast<int>(KestrinCore::ErrorCode::UnexpectedFailure);
  return static_cast<int>(service->ExportToNotebook(&target, sectionId, listener));
}

// Every plug-in that exports, and every one without an import interface.
std::vector<ExtraExportModule> ListPluginExportModules() {
  std::vector<ExtraExportModule> modules;
  for (const PluginInformation& plugin : ListPlugins(0, -1)) {
    ExtraExportModule& module = modules.emplace_back();
    module.entry.caption = plugin.Name;
    module.entry.info = plugin;
    module.entry.kind = plugin.Kind;
    module.entry.fileExtension = plugin.FileExtension;
    module.entry.fileTypeDescription = plugin.FileTypeDescription;
    module.entry.hasConfigure = plugin.HasConfigure;
    // Captures the plug-in's data by value, because the function is called after the list being
    // looped over is gone. A view without a session makes it return false, which Run takes as
    // nothing written to open.
    module.run = [plugin](ViewFrameCore& owner, NodeIterator& notes, const QString& target) {
      View* view = owner.GetView();
      CoreSession* session = view != nullptr ? view->GetCoreSession() : nullptr;
      if (session == nullptr) return false;
      return ExportWithPlugin(owner.GetParentForm(), *session, owner.GetCurrentNoteTree(), notes,
                              plugin, &NewDefaultCancelableProgressIndicator, target);
    };
  }
  return modules;
}

// The kind decides what the chooser asks for: 1 shows the note range, 2 the choice of section. The
// plug-in fields stay at their defaults.
ModuleListEntry BuiltIn(const QString& caption, int id, int kind) {
  ModuleListEntry entry;
  entry.caption = caption;
  entry.info.BuiltInModuleId = id;
  entry.kind = kind;
  return entry;
}

// Lives for one export command. The owner, images and options are borrowed and have to outlive it;
// the images may be null.
class ExportHandlerImpl final : public ExportHandler {
 public:
  ExportHandlerImpl(ViewFrameCore& owner, const ImageList* images,
                    ExtraExportModulesSource extraModules, NotebookExportStep notebookStep)
      : owner_(owner),
        images_(images),
        extraModules_(std::move(extraModules)),
        notebookStep_(std::move(notebookStep)),
        options_(GetOptions()) {}

  void Run() override;

 private:
  // Asked anew on each use and null when the frame has no view, so callers have to check it.
  CoreSession* Session() {
    View* view = owner_.GetView();
    return view != nullptr ? view->GetCoreSession() : nullptr;
  }
  QString GetExportName();
  QString GetNotebookName();
  QString ExternalFolder() const {
    return options_ != nullptr ? options_->GetResolvedFileLocation(kExternalFilesLocation)
                               : QString();
  }
  void ExportToFile(NodeIteratorKind range, bool openAfter);
  void ExportToNotebook(const KestrinCore::Uuid& sectionId);
  // False when the copy or its commit failed; the commit's cause is in the log.
  [[nodiscard]] bool WriteNotebook(const QString& file, const KestrinCore::Uuid& sectionId);
  void PublishWebSite(NodeIterator* notes, bool openAfter);

  ViewFrameCore& owner_;
  const ImageList* images_;
  ExtraExportModulesSource extraModules_;
  // May be empty, in which case ServiceExport does the copying.
  NotebookExportStep notebookStep_;
  Options* options_;
};

QString ExportHandlerImpl::GetNotebookName() {
  CoreSession* session = Session();
  return session != nullptr ? session->GetName() : QString();
}

// The name proposed for files and for the site title. With multiple sections disabled it is the
// notebook's name, otherwise the current section's title. It is empty when there is no entity
// manager, no current section or no such section, so callers must cope with an empty proposal.
QString ExportHandlerImpl::GetExportName() {
  if (options_ != nullptr && options_->GetDisableMultiSections()) return GetNotebookName();
  KestrinCore::EntityManager* manager = owner_.GetEntityManager();
  if (manager == nullptr || owner_.GetSectionId().IsNull()) return QString();
  const KestrinCore::Section* section =
      manager->GetSectionRepository()->Find(owner_.GetSectionId());
  return section != nullptr ? ToUnicodeString(section->GetTitle()) : QString();
}

void ExportHandlerImpl::Run() {
  if (options_ == nullptr) return;
  TImportExportListDialog chooser(owner_.GetParentForm());
  chooser.mode = TImportExportListDialog::kExportMode;
  chooser.optionsHandler = &ShowPluginOptions;
  // The stored index is forced into the box's three entries: a stored 7 selects 2, and -1 selects
  // 0.
  chooser.ExportRangeEdit->setCurrentIndex(std::clamp(options_->exportRangeNew, 0, 2));
  chooser.OpenOnFinishEdit->setChecked(options_->openAfterExport);
  chooser.ClearModules();
  for (const ModuleListEntry& module : GetBuiltInExportModules()) chooser.AddModule(module);
  // Kept until the end of Run: the selected entry carries no function of its own, so the plug-in
  // branch searches this list again for the one to call.
  std::vector<ExtraExportModule> extra;
  if (extraModules_) extra = extraModules_();
  for (const ExtraExportModule& module : extra) chooser.AddModule(module.entry);
  if (chooser.exec() != kModalOk) return;
  const std::optional<ModuleListEntry> module = chooser.GetSelectedModule();
  if (!module) return;

  const bool openAfter = chooser.OpenOnFinishEdit->isChecked();
  // A combo box reports -1 when nothing is selected; that becomes 0, so the cast below never sees
  // a negative value.
  const int rangeIndex = std::max(chooser.ExportRangeEdit->currentIndex(), 0);
  // Stored as soon as the chooser is accepted, so the choices are remembered even if the export
  // itself is cancelled or fails.
  options_->openAfterExport = openAfter;
  options_->exportRangeNew = rangeIndex;
  // The range box lists the walks in their own order.
  const auto range = static_cast<NodeIteratorKind>(rangeIndex);
  // Null when the current section was not chosen. Only the notebook branch uses this id; the other
  // branches work from the range or the iterator.
  const AutoUuid sectionId(chooser.ExportCurrentSectionRadio->isChecked() ? owner_.GetSectionId()
                                                                          : *::GetNullUuid());
  // May be null, which the plug-in branch checks before dereferencing it. The document-file branch
  // does not use this iterator and passes the range to its exporter instead.
  const std::unique_ptr<NodeIterator> notes =
      CreateNodeIterator(owner_.GetCurrentNoteTree(), range);

  switch (module->info.BuiltInModuleId) {
    case kDocumentFileModule:
      ExportToFile(range, openAfter);
      break;
    case kNotebookModule:
      ExportToNotebook(sectionId.Get());
      break;
    case kWebSiteModule:
      PublishWebSite(notes.get(), openAfter);
      break;
    case kTreePadModule:
    case kTreePadLiteModule:
      ExportToTreePad(Session(), notes.get(), module->info.BuiltInModuleId == kTreePadLiteModule,
                      &NewTurningProgressIndicator, openAfter, owner_.GetLauncher());
      break;
    default: {
      // Plug-ins are matched by file name, which tells apart two that share a caption.
      const auto found = std::find_if(extra.begin(), extra.end(), [&](const ExtraExportModule& m) {
        return m.entry.info.FileName == module->info.FileName;
      });
      if (found == extra.end() || !found->run || notes == nullptr) return;
      QString target;
      // A plug-in without a file extension gets no target dialog: it runs with an empty target,
      // and nothing is opened afterwards. Otherwise description and extension form the filter, for
      // example "XML files" and ".xml" give "XML files|*.xml", so the extension has to include its
      // dot.
      if (!module->fileExtension.isEmpty()) {
        target = SelectExportFile(
            module->fileTypeDescription + QStringLiteral("|*") + module->fileExtension,
            module->fileExtension, GetExportName());
        // A cancelled target dialog counts no export.
        if (target.isEmpty()) return;
      }
      // The written file opens only after a session that succeeded and when asked to.
      if (found->run(owner_, *notes, target) && !target.isEmpty() && openAfter)
        OpenWithShell(target, owner_.GetLauncher());
      break;
    }
  }
  AppAnalyticsEvent event(QStringLiteral("command"));
  AddExportAnalyticsAttributes(event, module->info);
  TrackAnalyticsEvent(event);
}

// Asks for the target, remembers its section choice and extension, then lets the extension decide
// the format. It ends quietly without a session, on cancel or when no exporter can be made.
void ExportHandlerImpl::ExportToFile(NodeIteratorKind range, bool openAfter) {
  CoreSession* session = Session();
  if (session == nullptr) return;
  TExportDialog dialog(owner_.GetParentForm(), &ExecuteAndTrackCommand);
  dialog.SetSection(options_->section);
  dialog.SetFileType(ExportFileTypeForExtension(options_->exportExt));
  const QString folder = ExternalFolder();
  dialog.SetInitialFolder(folder);
  const QString name = GetExportName();
  // A section title is free text, so it is proposed only if it can serve as a file name; otherwise
  // the field is left as the form set it up.
  if (IsValidFileName(name))
    dialog.FileEdit->setText(QDir(folder).filePath(name + options_->exportExt));
  if (dialog.exec() != kModalOk) return;
  options_->exportRangeNew = static_cast<int>(range);
  options_->section = dialog.GetSection();

  const QString target =
      ResolveExportFilePath(dialog.FileEdit->text(), folder, QStringLiteral(".rtf"));
  const QString suffix = QFileInfo(target).suffix();
  // Remembers the extension with its dot for the next proposal and starting file type.
  // "/ext/report.rtf" stores ".rtf"; "/else/plain" stores an empty string, which makes the next
  // dialog start with type 5.
  options_->exportExt = suffix.isEmpty() ? QString() : u'.' + suffix;
  // The typed path may name folders that do not exist yet, such as "sub/report.txt", so they are
  // made before writing.
  QDir().mkpath(QFileInfo(target).absolutePath());
  // Has to come before the exporter is created and run, so that edits still pending in the open
  // note are part of the export.
  owner_.SaveNote();

  // Only the .docx and .rtf formats are given page dimensions; the others get a null value.
  const bool paged = HasFileExtension(target, QStringLiteral("docx")) ||
                     HasFileExtension(target, QStringLiteral("rtf"));
  const KestrinCore::Nullable<DocumentDimensions> dimensions =
      paged ? KestrinCore::Nullable<DocumentDimensions>(GetDefaultDocumentDimensions())
            : KestrinCore::Nullable<DocumentDimensions>();
  const std::unique_ptr<SectionExporter> exporter = CreateSectionExporter(
      session, range, owner_.GetCurrentNoteTree(), StandardStyleSheet(), dimensions, images_,
      [] { return NewDefaultCancelableProgressIndicator(); });
  if (exporter == nullptr) return;
  bool saved = false;
  // The extension picks the writer, and a name with an unknown extension or none at all is saved
  // as text. A write failure is shown to the user and ends the export; other exceptions pass
  // through to the caller.
  try {
    if (HasFileExtension(target, QStringLiteral("docx")))
      saved = exporter->SaveDocx(target);
    else if (HasFileExtension(target, QStringLiteral("rtf")))
      saved = exporter->SaveRtf(target);
    else if (HasFileExtension(target, QStringLiteral("html")) ||
             HasFileExtension(target, QStringLiteral("htm")))
      saved = exporter->SaveHtml(target);
    else
      saved = exporter->SaveText(target);
  } catch (const FileWriteException& error) {
    if (theApp != nullptr) theApp->ShowError(error.Message());
    return;
  }
  if (saved && openAfter) OpenWithShell(target, owner_.GetLauncher());
}

// Refuses a target that is the exported notebook itself or is open in another session, since the
// finished copy replaces the target file.
void ExportHandlerImpl::ExportToNotebook(const KestrinCore::Uuid& sectionId) {
  CoreSession* session = Session();
  if (session == nullptr) return;
  const QString proposed = sectionId.IsNull() ? GetNotebookName() : GetExportName();
  const QString initial = IsValidFileName(proposed) ? proposed + options_->exportExt : QString();
  const QString file = SelectNotebookFileToSave(LoadResString(Reconst::NotebookFileFilter),
                                                kNotebookExtension, initial);
  if (file.isEmpty()) return;
  // Compares file identity and not just the path, so a link to the current notebook is recognised
  // too.
  if (NameSameFile(file, session->GetFileName())) {
    if (theApp != nullptr)
      theApp->ShowInformation(LoadResString(Reconst::ErrorExportNotebookToItself));
    return;
  }
  if (OpenCoreSessions* open = GetOpenCoreSessions();
      open != nullptr && open->ContainsFileName(file)) {
    if (theApp != nullptr) theApp->ShowInformation(LoadResString(Reconst::ErrorNotebookOpen));
    return;
  }
  // Written under a name of its own beside the target, which it replaces only once complete:
  // a failed export leaves the user's earlier file as it was.
  const QString written = MakeTemporarySiblingName(file);
  bool complete = false;
  try {
    // The database opened inside is a local of WriteNotebook and is released when it returns,
    // before the file is moved or deleted below.
    complete = WriteNotebook(written, sectionId);
  } catch (...) {
    // An exception must not leave the half-written temporary file behind; it is then passed on
    // unchanged.
    DeleteNotebookFile(written);
    throw;
  }
  // The file is moved only when the copy is complete. A failed copy and a failed replacement both
  // go on to the same clean-up and the same message.
  if (complete && ReplaceFileWith(written, file)) return;
  DeleteNotebookFile(written);
  if (theApp != nullptr) theApp->ShowError(LoadResString(Reconst::ErrorExportNotebookNotWritten));
}

// Creates the database at the given path and fills it in a single transaction, so a failed copy
// commits nothing.
bool ExportHandlerImpl::WriteNotebook(const QString& file, const KestrinCore::Uuid& sectionId) {
  KestrinCore::EntityManager* source = owner_.GetEntityManager();
  if (source == nullptr) return false;
  const ScreenCursorChanger hourglass(Qt::WaitCursor);
  const ScopedAppUpdate update(owner_.GetParentForm());
  CoreImportProgressIndicator progress;
  FallibleEntityManagerPtr opened = OpenNotebookDatabase(file);
  if (!opened || !opened->IsValid()) return false;
  KestrinCore::EntityManager* target = opened->GetValue();
  // Declared after the opened database so that it is destroyed first, while the entity manager it
  // works on still exists.
  ScopedTransaction transaction = ScopedTransaction::FromEntityManager(target);
  const int exported = notebookStep_ ? notebookStep_(*source, *target, sectionId, &progress)
                                     : ServiceExport(*source, *target, sectionId, &progress);
  // 1 is the only result that leads to a commit; any other value abandons the transaction and
  // reports failure.
  if (exported != 1) {
    transaction.Abandon();
    return false;
  }
  return transaction.TryCommit().IsWritten();
}

// Proposes a folder named after the export title inside the external files folder. The chosen
// customization is remembered by name, while the generator receives its folder, which is empty for
// "(None)".
void ExportHandlerImpl::PublishWebSite(NodeIterator* notes, bool openAfter) {
  TPublishWebSiteDialog dialog(owner_.GetParentForm(), options_->webSiteTemplate,
                               owner_.GetLauncher());
  const QString title = GetExportName();
  dialog.TitleEdit->setText(title);
  dialog.FolderEdit->setText(QDir(ExternalFolder()).filePath(title));
  if (dialog.exec() != kModalOk) return;
  options_->webSiteTemplate = dialog.GetCustomizationName();
  // Declared outside the block because the index file's path is needed after the update scope has
  // ended.
  std::unique_ptr<WebSiteGenerator> generator;
  {
    // Covers only the generation, so the scope has ended before the finished site is opened.
    const ScopedAppUpdate update;
    generator = CreateWebSiteGenerator(&owner_, notes, dialog.FolderEdit->text(),
                                       dialog.TitleEdit->text(), dialog.GetCustomizationFolder(),
                                       images_, &NewTurningProgressIndicator);
    if (generator == nullptr) return;
    try {
      generator->Generate();
    } catch (const FileWriteException& error) {
      if (theApp != nullptr) theApp->ShowError(error.Message());
      return;
    }
  }
  if (openAfter) OpenWithShell(generator->GetIndexFile(), owner_.GetLauncher());
}

}  // namespace

// The order here is the order of the chooser's rows. The notebook is the one module of kind 2,
// because it exports by section and not by a range of notes.
std::vector<ModuleListEntry> GetBuiltInExportModules() {
  return {BuiltIn(LoadResString(Reconst::ExportDocumentFileModuleCaption), kDocumentFileModule, 1),
          BuiltIn(LoadResString(Reconst::ExportToNotebook), kNotebookModule, 2),
          BuiltIn(LoadResString(Reconst::ExportWebSite), kWebSiteModule, 1),
          BuiltIn(LoadResString(Reconst::ExportTreePadPlusModuleCaption), kTreePadModule, 1),
          BuiltIn(LoadResString(Reconst::ExportTreePadLite), kTreePadLiteModule, 1)};
}

// Lets the caller supply the extra modules and the notebook copy step. Either may be empty: then
// no plug-ins are listed, or ServiceExport does the copying.
std::unique_ptr<ExportHandler> CreateExportHandler(ViewFrameCore& owner, const ImageList* images,
                                                   ExtraExportModulesSource extraModules,
                                                   NotebookExportStep notebookStep) {
  return std::make_unique<ExportHandlerImpl>(owner, images, std::move(extraModules),
                                             std::move(notebookStep));
}

// The program's way in, which adds the installed plug-ins to the built-in modules. The handler is
// a temporary that lives until Run returns, and it gets no images when the shared resources do not
// exist.
void RunExportHandler(ViewFrameCore& owner) {
  CreateExportHandler(owner,
                      SharedResources != nullptr ? &SharedResources->TreeEditorImages : nullptr,
                      &ListPluginExportModules)
      ->Run();
}

// Equal paths count as the same file even if nothing exists there. Otherwise both files must
// exist, as a path that cannot be examined has no identity and gives false.
bool NameSameFile(const QString& a, const QString& b) {
  if (SamePath(a, b)) return true;
  struct stat first {
  }, second{};
  // stat follows symbolic links, so a link is judged by the file it leads to.
  if (::stat(QFile::encodeName(a).constData(), &first) != 0) return false;
  if (::stat(QFile::encodeName(b).constData(), &second) != 0) return false;
  // Inode numbers are unique only within one file system, so the device has to match as well.
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Turns the typed name into the path to write. With folder "/ext" and default ".rtf", "report"
// becomes "/ext/report.rtf" and "sub/report.txt" becomes "/ext/sub/report.txt".
QString ResolveExportFilePath(const QString& name, const QString& folder,
                              const QString& defaultExtension) {
  // An absolute path is taken exactly as typed and gets no default extension: "/else/plain" stays
  // as it is.
  if (IsAbsolutePath(name)) return name;
  QString path = QDir(folder).filePath(name);
  // Whatever follows the last dot counts as an extension, so "v1.2" is left without the default
  // one.
  if (QFileInfo(path).suffix().isEmpty()) path += defaultExtension;
  return path;
}

}  // namespace Kestrin
