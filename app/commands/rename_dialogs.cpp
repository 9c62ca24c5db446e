#include "commands/rename_dialogs.h"

#include <QFileInfo>

#include "api/section_group_repository.h"
#include "api/section_repository.h"
#include "api/tag_service.h"
#include "base/file_names.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "commands/input_dialog.h"
#include "commands/name_dialog.h"
#include "commands/notebook_create.h"
#include "commands/notebook_open.h"
#include "commands/window.h"
#include "interop/core_strings.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

void ShowMessage(const QString& message) {
  if (theApp != nullptr) theApp->ShowInformation(message);
}

bool IsOpenNotebookFile(const QString& path) {
  const OpenCoreSessions* sessions = GetOpenCoreSessions();
  return sessions != nullptr && sessions->ContainsFileName(path);
}

// The same text in another letter case.
bool IsCaseOnlyChange(const QString& text, const QString& old) {
  return text.compare(old, Qt::CaseInsensitive) == 0 && text != old;
}

bool ShowNameDialog(QString& text, const ResStringRec& caption, bool warnOnRename,
                    TextValidator validator) {
  TNameDialog dialog(text);
  dialog.setWindowTitle(LoadResString(caption));
  dialog.WarnOnRename = warnOnRename;
  dialog.OnValidate = std::move(validator);
  if (dialog.exec() != kModalOk) return false;
  text = dialog.GetName();
  return true;
}

bool ShowInputDialog(QString& text, const QString& caption, TextValidator validator) {
  TInputDialog dialog(text);
  dialog.setWindowTitle(caption);
  dialog.OnValidate = std::move(validator);
  if (dialog.exec() != kModalOk) return false;
  text = NormalizeLineBreaks(dialog.GetText());
  return true;
}

QString SectionExistsMessage(const QString& title) {
  return FormatText(LoadResString(Reconst::ErrorSectionExists), {title}) + QStringLiteral("\r\r") +
         LoadResString(Reconst::TypeAnotherNameHint);
}

}  // namespace

QString MakeNotebookPath(const QString& folder, const QString& name) {
  return folder + u'/' + name + u'.' + NotebookExtension.toString();
}

bool ValidateNotebookFileName(const RenameNotebookFileNameEvents& events, const QString& name) {
  if (!IsValidFileName(name)) {
    ShowMessage(LoadResString(Reconst::ErrorIllegalFileCharacters));
    return false;
  }
  const QString path = MakeNotebookPath(events.folder, name);
  if (IsOpenNotebookFile(path)) {
    ShowMessage(LoadResString(Reconst::ErrorNotebookOpen));
    return false;
  }
  if (FileExists(path)) {
    ShowMessage(FormatText(LoadResString(Reconst::ErrorFileExistsNoReplace), {path}));
    return false;
  }
  return true;
}

bool ValidateSectionTitle(const RenameSectionTitleEvents& events, const QString& title) {
  if (IsCaseOnlyChange(title, events.oldTitle)) return true;
  if (!events.entityManager->GetSectionRepository()->IsTitleUnique(*ToCoreString(title),
                                                                   events.sectionGroupId.Get())) {
    ShowMessage(SectionExistsMessage(title));
    return false;
  }
  return true;
}

bool ValidateSectionGroupTitle(const RenameSectionGroupTitleEvents& events, const QString& title) {
  if (IsCaseOnlyChange(title, events.oldTitle)) return true;
  if (!events.entityManager->GetSectionGroupRepository()->IsTitleUnique(
          *ToCoreString(title), events.parentGroupId.Get())) {
    ShowMessage(SectionExistsMessage(title));
    return false;
  }
  return true;
}

bool ValidateNewTag(const NewTagEvents& events, const QString& name) {
  KestrinCore::TagService* tags = events.entityManager->GetTagService();
  QString lineage = name;
  if (!events.parentLineage.isEmpty()) {
    const KestrinCore::DestroyingPtr<KestrinCore::String> joined(
        tags->CombineLineages(*ToCoreString(events.parentLineage), *ToCoreString(name)));
    lineage = ToUnicodeString(joined.get());
  }
  if (tags->FindByLineage(*ToCoreString(lineage)) != nullptr) {
    ShowMessage(LoadResString(Reconst::ErrorTagAlreadyExists));
    return false;
  }
  return true;
}

bool ValidateTagRename(const RenameTagEvents& events, const QString& name) {
  if (IsCaseOnlyChange(name, events.oldName)) return true;
  if (IsTagLineage(*ToCoreString(name))) {
    ShowMessage(LoadResString(Reconst::ErrorTagContainsSlash));
    return false;
  }
  return true;
}

bool RenameNotebook(QString& path) {
  const RenameNotebookFileNameEvents events{QFileInfo(path).absolutePath()};
  QString name = GetFileTitle(path, false);
  if (!ShowNameDialog(name, Reconst::RenameNotebookDialogCaption, true,
                      [&events](const QString& text, const QString&) {
                        return ValidateNotebookFileName(events, text);
                      })) {
    return false;
  }
  path = MakeNotebookPath(events.folder, name);
  return true;
}

bool RenameSection(QString& title, KestrinCore::EntityManager& manager,
                   KestrinCore::Section& section) {
  const RenameSectionTitleEvents events{&manager, AutoUuid(section.GetSectionGroupId()), title};
  QString text = title;
  if (!ShowNameDialog(text, Reconst::RenameSectionDialogCaption, false,
                      [&events](const QString& typed, const QString&) {
                        return ValidateSectionTitle(events, typed);
                      })) {
    return false;
  }
  title = NormalizeLineBreaks(text);
  return true;
}

bool RenameSectionGroup(QString& title, KestrinCore::EntityManager& manager,
                        KestrinCore::SectionGroup& group) {
  const RenameSectionGroupTitleEvents events{&manager, AutoUuid(group.GetParentId()), title};
  QString text = title;
  if (!ShowNameDialog(text, Reconst::RenameSectionGroupDialogCaption, false,
                      [&events](const QString& typed, const QString&) {
                        return ValidateSectionGroupTitle(events, typed);
                      })) {
    return false;
  }
  title = NormalizeLineBreaks(text);
  return true;
}

bool NewTag(QString& name, KestrinCore::EntityManager& manager) {
  const NewTagEvents events{&manager, QString(), QString()};
  return ShowInputDialog(
      name, LoadResString(Reconst::NewTagDialogCaption),
      [&events](const QString& typed, const QString&) { return ValidateNewTag(events, typed); });
}

bool NewNestedTag(QString& name, const QString& parentDisplayName, const QString& parentLineage,
                  KestrinCore::EntityManager& manager) {
  const NewTagEvents events{&manager, QString(), parentLineage};
  return ShowInputDialog(
      name, FormatText(LoadResString(Reconst::NewNestedTagDialogCaption), {parentDisplayName}),
      [&events](const QString& typed, const QString&) { return ValidateNewTag(events, typed); });
}

bool RenameTag(QString& name, KestrinCore::Tag& tag, KestrinCore::EntityManager&) {
  const RenameTagEvents events{&tag, AutoUuid(tag.GetId()), name};
  return ShowInputDialog(
      name, LoadResString(Reconst::RenameTagDialogCaption),
      [&events](const QString& typed, const QString&) { return ValidateTagRename(events, typed); });
}

QString ValidateNewNotebookName(const QString& name, bool* replaceExisting) {
  if (replaceExisting != nullptr) *replaceExisting = false;
  if (!IsValidFileName(name)) {
    ShowMessage(LoadResString(Reconst::ErrorIllegalFileCharacters));
    return QString();
  }
  const Options* options = GetOptions();
  const QString folder =
      options != nullptr ? options->GetResolvedFileLocation(kNotebooksLocation) : QString();
  // A name that already ends in the notebook extension keeps it; nothing else is cut off.
  const QString stem = IsNotebookFileName(name) ? QFileInfo(name).completeBaseName() : name;
  QString base = folder;
  while (base.endsWith(u'/')) base.chop(1);
  const QString path = MakeNotebookPath(base, stem);
  if (IsOpenNotebookFile(path)) {
    ShowMessage(LoadResString(Reconst::ErrorNotebookOpen));
    return QString();
  }
  if (FileExists(path)) {
    if (theApp == nullptr) return QString();
    TaskDialog dialog = theApp->CreateOkCancelDialog();
    dialog
        .SetMessage(FormatText(LoadResString(Reconst::ErrorNotebookExists), {path}) +
                    QStringLiteral("\r\r") + LoadResString(Reconst::OverwriteItQuestion))
        .SetOkCaption(LoadResString(Reconst::OverwriteButtonCaption))
        .SetCancelDefault(1);
    if (!dialog.Execute()) return QString();
    if (replaceExisting != nullptr) *replaceExisting = true;
  }
  return path;
}

QString CreateAndOpenNotebook(const QString& path, const QString& templateFileName,
                              bool replaceExisting) {
  if (replaceExisting && FileExists(path)) {
    // The old notebook stays until the new one is complete beside it.
    const QString building = MakeTemporarySiblingName(path);
    if (!CreateNotebookFromTemplate(building, templateFileName)) {
      ForceDeleteFile(building);
      return QString();
    }
    if (!ReplaceFileWith(building, path)) {
      ForceDeleteFile(building);
      ShowMessage(FormatText(LoadResString(Reconst::ErrorCannotOverwriteFileInUse), {path}));
      return QString();
    }
  }
  if (!OpenOrCreateNotebookFile(path, false, templateFileName)) return QString();
  Window* window = GetActiveWindow();
  View* view = window != nullptr ? window->GetActiveView() : nullptr;
  return view != nullptr && view->GetCoreSession() != nullptr
             ? view->GetCoreSession()->GetFileName()
             : QString();
}

}  // namespace Kestrin
