/*
 * Runs the import of a legacy topic inside one transaction and turns its outcome into an
 * ImportResult. The importer works on local session objects; a false result abandons the
 * transaction, an exception becomes an error message, and the view receives its new session only
 * after a commit. The module and its registration wrap this function for the import command.
 */
#include "import/legacy/legacy_topic_operation.h"

#include <exception>

#include "base/command_ids.h"
#include "base/ui_texts.h"
#include "commands/import_modules.h"
#include "import/legacy/legacy_importer.h"
#include "platform/res_string.h"
#include "sessions/outline_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "sessions/view_session.h"

namespace Kestrin {
namespace {

constexpr int kLegacyTopicsModuleId = 2;

}  // namespace

ImportResult ImportLegacyTopicFile(FrameRole& context, const QString& path, LegacyImportUi& ui) {
  View* view = context.GetView();
  CoreSession* session = view->GetCoreSession();
  OutlineSession outlineSession;
  // A copy, so that a cancelled or failed import leaves the view's own session as it was.
  ViewSession viewSession = view->GetViewSession() ? *view->GetViewSession() : ViewSession();
  try {
    // Declared inside the try block, so it is already destroyed when the handler shows the error.
    // The commit is inside as well, so a std::exception from it also ends as kFailed.
    ScopedTransaction transaction(session);
    if (!ImportLegacyTopic(ui, path, session, context.GetSectionId(), &outlineSession, &viewSession,
                           [&context] { return context.NewImportProgress(); })) {
      transaction.Abandon();
      return ImportResult::kCancelled;
    }
    transaction.CommitWithUndo(CommandIds::Application::Import, QString());
  } catch (const std::exception&) {
    ui.ShowError(DescribeImportFailure(session->GetEntityManager()));
    return ImportResult::kFailed;
  }
  if (ViewSession* shown = view->GetViewSession()) *shown = viewSession;
  return ImportResult::kCommitted;
}

ImportModule LegacyTopicImportModule(LegacyImportUi& ui) {
  return {kLegacyTopicsModuleId, QStringLiteral("Kestrin 1-6.x Topics"),
          LoadResString(Reconst::ImportLegacyFileFilter),
          [&ui](ViewFrameCore& context, const QString& path) {
            return ImportLegacyTopicFile(context, path, ui);
          }};
}

void RegisterLegacyImportModule(ProgramRegistry& registry) {
  registry.Add(ImportModuleMaker{[] { return LegacyTopicImportModule(ProgramLegacyImportUi()); }});
}

}  // namespace Kestrin
