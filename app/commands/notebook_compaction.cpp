#include "commands/notebook_compaction.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <vector>

#include "api/database_file.h"
#include "api/entity_manager.h"
#include "base/format_text.h"
#include "base/held_input_wait.h"
#include "base/ui_texts.h"
#include "commands/progress_indicators.h"
#include "logging/logger.h"
#include "sessions/core_session.h"

namespace Kestrin {
namespace {

// The windows' lists (the outline, the note lists, the panes) read the notebook as they paint
// and lay out their rows: a read from this thread would wait for the whole VACUUM. They keep the
// picture they have until the connection is back, and paint afresh then.
class ListDrawingHeld {
 public:
  ListDrawingHeld() {
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* view = qobject_cast<QAbstractItemView*>(widget);
      if (view == nullptr || !view->updatesEnabled() || view->window()->windowType() == Qt::Popup)
        continue;
      view->setUpdatesEnabled(false);
      held_.emplace_back(view);
    }
  }
  ~ListDrawingHeld() {
    for (const QPointer<QAbstractItemView>& view : held_)
      if (!view.isNull()) view->setUpdatesEnabled(true);
  }
  ListDrawingHeld(const ListDrawingHeld&) = delete;
  ListDrawingHeld& operator=(const ListDrawingHeld&) = delete;

 private:
  std::vector<QPointer<QAbstractItemView>> held_;
};

}  // namespace

KestrinCore::ErrorCode CompactOpenNotebook(CoreSession& session, ProgressIndicator& progress) {
  KestrinCore::Connection* connection = session.GetEntityManager()->GetConnection();
  KestrinCore::ErrorCode result = KestrinCore::ErrorCode::UnexpectedFailure;
  // What the program queued goes first (the lock renewal after the editor's save, say): once
  // the worker holds the connection, the UI thread's own use of it waits for the whole VACUUM.
  ProcessEventsHoldingInput();
  try {
    const ListDrawingHeld lists;
    RunIndivisibleWork(
        progress, FormatText(LoadResString(Reconst::CompactingNotebookStatus), {session.GetName()}),
        [&] { result = CompactDatabaseFile(connection); });
  } catch (...) {
    LogCurrentException("Compacting the notebook failed", __FILE__, __LINE__);
    result = KestrinCore::ErrorCode::UnexpectedFailure;
  }
  return result;
}

}  // namespace Kestrin
