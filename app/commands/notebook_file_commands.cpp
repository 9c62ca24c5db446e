/*
 * Turns the three file commands into opened notebooks. Each command refuses in editor mode first,
 * then settles the file names, and hands them to CreateAndOpenNotebook or OpenNotebookFiles, which
 * do the actual work. All questions about older topic files are put before OpenNotebookFiles
 * starts, because one destination is passed along for the whole batch. The two open commands each
 * hold their own importer and last folder, which live as long as the command object.
 */
#include "commands/notebook_file_commands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRadioButton>

#include "base/file_names.h"
#include "base/ui_texts.h"
#include "commands/application_commands.h"
#include "commands/file_dialogs.h"
#include "commands/modal_dialog.h"
#include "commands/name_dialog.h"
#include "commands/open_legacy_dialog.h"
#include "commands/rename_dialogs.h"
#include "commands/window_form.h"
#include "commands/window_roles.h"
#include "commands/window_view_host.h"
#include "settings/options.h"
#include "widgets/app_update.h"

namespace Kestrin {
namespace {

QWidget* ActiveClientPanel() {
  WindowForm* window = RoleOf<WindowForm>(GetActiveMainCore());
  return window == nullptr ? nullptr : window->GetClientPanel();
}

// False also when there is no active window, so callers treat "no window" and "window without a
// view" alike.
bool ActiveWindowShowsView() {
  WindowViewHost* window = RoleOf<WindowViewHost>(GetActiveMainCore());
  return window != nullptr && window->GetActiveViewFrame() != nullptr;
}

QString ResolvedFolder(int kind) {
  Options* options = GetOptions();
  return options == nullptr ? QString() : options->GetResolvedFileLocation(kind);
}

// The open dialog of one command, in its remembered folder; empty when cancelled.
QStringList ChooseFiles(QString& folder, const QString& title, const QString& filter) {
  QFileDialog dialog(GetActiveMainWindowForm(), title, folder);
  dialog.setObjectName(QStringLiteral("OpenNotebookDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilter(ConvertFileFilter(filter));
  // Returns before folder is written, so cancelling leaves the caller's remembered folder as it
  // was.
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  // folder refers to the command's own folder_, so choosing /a/x.knb makes the next dialog start
  // in /a.
  if (!files.isEmpty()) folder = QFileInfo(files.first()).absolutePath();
  return files;
}

class NewNotebookCommand : public ApplicationCommand {
 public:
  bool IsEnabled(CommandArgs*) override { return !IsAppUpdating(); }

 protected:
  void DoExecute(CommandArgs*) override {
    if (RefuseInEditorMode()) return;
    TNameDialog dialog{QString()};
    dialog.setWindowTitle(LoadResString(Reconst::NewNotebookDialogCaption));
    dialog.ShowTemplates = true;
    dialog.TemplatesFolder = ResolvedFolder(kTemplatesLocation);
    dialog.ShowBrowseButton = true;
    dialog.SetBrowseResult(kNameDialogBrowseResult);
    QString path;
    bool replaceExisting = false;
    // Runs while the dialog is open and writes both locals by reference. An empty path refuses the
    // name; after an accepted one, path and replaceExisting already hold what the creation below
    // needs.
    dialog.OnValidate = [&path, &replaceExisting](const QString& name, const QString&) {
      path = ValidateNewNotebookName(name, &replaceExisting);
      return !path.isEmpty();
    };
    const int result = dialog.exec();
    if (result == kModalOk) {
      CreateAndOpenNotebook(path, dialog.GetTemplateFile(), replaceExisting);
    } else if (result == kNameDialogBrowseResult) {
      // Browse ends the name dialog with its own result, so path is not used on this branch. The
      // chosen template is dropped too: an empty template name is passed on.
      const QString file = SelectNotebookFileToSave(LoadResString(Reconst::NotebookFileFilter),
                                                    QStringLiteral(".knb"), dialog.GetName());
      if (file.isEmpty()) return;
      // The save dialog asked before an existing file was chosen.
      CreateAndOpenNotebook(file, QString(), QFileInfo::exists(file));
    }
  }
};

class OpenNotebookCommand : public ApplicationCommand {
 public:
  explicit OpenNotebookCommand(LegacyTopicImporter importer) : importer_(std::move(importer)) {}
  bool IsEnabled(CommandArgs*) override { return !IsAppUpdating(); }

 protected:
  void DoExecute(CommandArgs* args) override {
    if (RefuseInEditorMode()) return;
    QStringList files;
    StringCommandArgs* path = AsStringCommandArgs(args);
    // A missing or empty path leads to the dialog. A given path leaves folder_ alone, so it does
    // not move where the next dialog starts.
    if (path != nullptr && !path->IsEmpty()) {
      files << path->GetValue();
    } else {
      // The options are asked only while folder_ is empty; once a choice was made, a changed
      // notebooks location no longer affects this command.
      if (folder_.isEmpty()) folder_ = ResolvedFolder(kNotebooksLocation);
      files = ChooseFiles(folder_, QString(), LoadResString(Reconst::OpenNotebookFileFilter));
      if (files.isEmpty()) return;
    }
    // Stands when no question is asked: a single older file with no view shown goes into a new
    // notebook.
    LegacyImportDestination destination = kImportIntoNewNotebook;
    if (NeedsLegacyImportQuestion(files, ActiveWindowShowsView())) {
      const std::optional<LegacyImportDestination> answer = AskLegacyImportDestination();
      if (!answer) return;
      destination = *answer;
    }
    // Begins only after the dialogs above have closed, and spans the opening of the whole batch.
    ScopedAppUpdate update(ActiveClientPanel());
    // The false is noRecent: notebooks newly opened here go into the recent files list.
    OpenNotebookFiles(files, destination, false, importer_);
  }

 private:
  LegacyTopicImporter importer_;
  QString folder_;
};

class OpenBackupCommand : public ApplicationCommand {
 public:
  explicit OpenBackupCommand(LegacyTopicImporter importer) : importer_(std::move(importer)) {}
  bool IsEnabled(CommandArgs*) override { return !IsAppUpdating(); }

 protected:
  void DoExecute(CommandArgs*) override {
    if (RefuseInEditorMode()) return;
    if (folder_.isEmpty()) folder_ = ResolvedFolder(kBackupFilesLocation);
    const QStringList files = ChooseFiles(folder_, LoadResString(Reconst::OpenBackupDialogCaption),
                                          LoadResString(Reconst::OpenBackupFileFilter));
    if (files.isEmpty()) return;
    ScopedAppUpdate update(ActiveClientPanel());
    // No question here: older topic files picked in this dialog go into new notebooks whatever the
    // window shows.
    OpenNotebookFiles(files, kImportIntoNewNotebook, false, importer_);
  }

 private:
  LegacyTopicImporter importer_;
  // Separate from the folder of OpenNotebookCommand, so picking a backup does not move where
  // notebooks are looked for.
  QString folder_;
};

}  // namespace

std::unique_ptr<Command> CreateNewNotebookCommand() {
  return std::make_unique<NewNotebookCommand>();
}
std::unique_ptr<Command> CreateOpenNotebookCommand(LegacyTopicImporter importer) {
  return std::make_unique<OpenNotebookCommand>(std::move(importer));
}
std::unique_ptr<Command> CreateOpenBackupCommand(LegacyTopicImporter importer) {
  return std::make_unique<OpenBackupCommand>(std::move(importer));
}

bool NeedsLegacyImportQuestion(const QStringList& fileNames, bool viewShown) {
  int legacy = 0;
  for (const QString& file : fileNames)
    if (IsLegacyFileName(file)) ++legacy;
  // With a view, even one file could go to the current notebook or a new one. Without a view, a
  // choice exists only from two files on, which may share a notebook or not: a.kio alone gives 1
  // >= 2, so no question.
  return viewShown ? legacy >= 1 : legacy >= 2;
}

std::optional<LegacyImportDestination> AskLegacyImportDestination() {
  // Read once, before the dialog, so that the choices offered and the handling of the answer rest
  // on the same state.
  const bool noView = !ActiveWindowShowsView();
  TOpenLegacyDialog dialog(GetActiveMainWindowForm(), noView);
  bool replaceExisting = false;
  dialog.nameCheck = [&replaceExisting](const QString& name) {
    return ValidateNewNotebookName(name, &replaceExisting);
  };
  if (dialog.exec() != kModalOk) return std::nullopt;
  const bool single = dialog.SingleNotebookEdit->isChecked();
  // Importing into the current notebook needs one to be open, so it is created here before the
  // answer is returned.
  if (noView && single) {
    ScopedAppUpdate update(GetActiveMainWindowForm());
    // A failed creation gives the same empty result as cancelling, and OpenNotebookCommand then
    // opens none of the chosen files.
    if (CreateAndOpenNotebook(dialog.notebookFile, QString(), replaceExisting).isEmpty())
      return std::nullopt;
  }
  return single ? kImportIntoCurrentNotebook : kImportIntoNewNotebook;
}

}  // namespace Kestrin
