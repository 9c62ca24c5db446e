#include "commands/notebook_compaction.h"

#include "api/database_file.h"
#include "api/entity_manager.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/progress_indicators.h"
#include "logging/logger.h"
#include "sessions/core_session.h"

namespace Kestrin {

KestrinCore::ErrorCode CompactOpenNotebook(CoreSession& session, ProgressIndicator& progress) {
  KestrinCore::Connection* connection = session.GetEntityManager()->GetConnection();
  KestrinCore::ErrorCode result = KestrinCore::ErrorCode::UnexpectedFailure;
  try {
    RunIndivisibleWork(progress,
                       FormatText(LoadResString(Reconst::CompactingNotebookStatus), {session.GetName()}),
                       [&] { result = CompactDatabaseFile(connection); });
  } catch (...) {
    LogCurrentException("Compacting the notebook failed", __FILE__, __LINE__);
    result = KestrinCore::ErrorCode::UnexpectedFailure;
  }
  return result;
}

}  // namespace Kestrin
