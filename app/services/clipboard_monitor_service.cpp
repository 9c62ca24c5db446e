#include "services/clipboard_monitor_service.h"

#include <QMimeData>
#include <exception>

#include "base/command_ids.h"
#include "base/file_locations.h"
#include "base/file_utils.h"
#include "logging/logger.h"
#include "panes/notes_clipboard.h"
#include "widgets/clipboard_formats.h"

namespace Kestrin {
namespace {

bool Offers(const QMimeData* data, ClipboardFormat format) {
  return data != nullptr && data->hasFormat(GetClipboardFormatName(format));
}

// A folder that cannot go now (a file still open elsewhere) goes with a later change; the cut
// and the auto paste of this change still run.
void DeleteClipboardResources() {
  try {
    DeleteFolderIfExists(GetClipboardResourcesFolder());
  } catch (const std::exception& error) {
    if (Logger* logger = GetLogger())
      logger->Warning(QStringLiteral("Cannot delete the clipboard resources folder: ") +
                          QString::fromUtf8(error.what()),
                      __FILE__, __LINE__);
  }
}

}  // namespace

ClipboardMonitorService::ClipboardMonitorService(ApplicationEventDispatcherImpl* events,
                                                 ApplicationSession* session,
                                                 CommandExecutor executeCommand,
                                                 const ServiceTimerFactory& timers)
    : events_(events),
      session_(session),
      executeCommand_(std::move(executeCommand)),
      timer_(timers(kAutoPasteDelayMs, [this] { OnTimer(); })) {
  if (events_ != nullptr) events_->AddListener(this);
}

ClipboardMonitorService::~ClipboardMonitorService() {
  if (events_ != nullptr) events_->RemoveListener(this);
  timer_->Stop();
}

void ClipboardMonitorService::OnClipboardChanged(const EventArgs&) {
  const QMimeData* data = CurrentClipboardData();
  if (!Offers(data, NotesCutClipboardFormat())) ClearCutNotes();
  if (!Offers(data, TextClipboardFormat())) DeleteClipboardResources();
  // Switching auto paste off later leaves an armed timer alone: that change still pastes.
  if (session_ != nullptr && session_->IsAutoPasteEnabled()) timer_->Restart();
}

void ClipboardMonitorService::OnTimer() {
  timer_->Stop();
  CommandArgs none;
  if (executeCommand_) executeCommand_(CommandIds::Application::QuickPaste, &none);
}

}  // namespace Kestrin
