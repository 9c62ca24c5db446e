/*
 * Runs one export session against a plug-in: look up its functions, begin, announce the user
 * columns, hand over a record per note, end. One document record serves the whole loop, refilled
 * for each note, with its buffers freed after each call. Progress and cancelling are handled
 * between documents, so a call into the plug-in is never interrupted from here.
 */
#include "export/plugin_export.h"

#include <QWidget>
#include <algorithm>

#include "base/ui_texts.h"
#include "commands/progress_indicators.h"
#include "export/plugin_document_export.h"
#include "import/plugins/plugin_contract.h"
#include "import/plugins/plugin_library.h"
#include "import/plugins/plugin_records.h"
#include "platform/tree_list.h"
#include "sessions/core_session.h"
#include "sessions/node_data.h"
#include "sessions/node_iterator.h"
#include "sessions/note_facade.h"

namespace Kestrin {

bool ExportWithPlugin(QWidget* parent, CoreSession& session, const TreeList* tree,
                      NodeIterator& notes, const PluginInformation& plugin,
                      const PluginExportProgressFactory& progressFactory, const QString& target) {
  const PluginLibrary library(plugin.FileName);
  auto begin = library.Find<KestrinBeginSessionFunction>("BeginExportSession");
  auto exportDocument = library.Find<KestrinExportDocumentFunction>("ExportDocument");
  auto end = library.Find<KestrinEndSessionFunction>("EndExportSession");
  // All three functions are looked up before the first call, so a library lacking one is turned
  // down before any session begins. ExportCustomColumn, looked up later, is optional.
  if (begin == nullptr || exportDocument == nullptr || end == nullptr) return false;

  const QByteArray path = target.toUtf8();
  const uintptr_t window = parent != nullptr ? static_cast<uintptr_t>(parent->winId()) : 0;
  if (begin(path.constData(), window, library.GetHandle()) != 1) return false;

  KestrinCore::EntityManager& manager = *session.GetEntityManager();
  if (auto exportColumn = library.Find<KestrinColumnFunction>("ExportCustomColumn");
      exportColumn && tree) {
    // The records live only as long as this loop, so the pointer given to the plug-in is good for
    // the duration of the call.
    for (KestrinPluginColumnInfo& column : MakeExportColumnRecords(*tree, manager))
      if (exportColumn(&column) != 1) return false;
  }

  const std::unique_ptr<CancelableProgressIndicator> progress =
      progressFactory ? progressFactory() : nullptr;
  const QString caption = LoadResString(Reconst::ExportingNotesHoldEscCaption);
  PluginDocumentRecord record;
  TreeListNode* first = notes.First();
  // Levels count from the first node, even if that node has no note and is skipped: nodes at
  // levels 2, 3 and 1 go out as 0, 1 and 0.
  const int firstLevel = first != nullptr ? first->GetLevel() : 0;
  for (TreeListNode* node = first; node != nullptr; node = notes.Next()) {
    const KestrinCore::Uuid* id = GetNodeNoteId(node);
    const NoteFacade note =
        id ? NoteFacade::FromNoteId(manager, *id) : NoteFacade(nullptr, nullptr);
    if (note.GetNote() == nullptr) continue;
    // A later branch above the first note's level goes out at the first note's level.
    FillPluginDocumentRecord(record, note, std::max(0, node->GetLevel() - firstLevel), plugin, tree,
                             session.GetFileName());
    const int32_t result = exportDocument(record.Get());
    // The buffers go once the call returns, whatever it answered, so a plug-in must copy what it
    // wants to keep.
    record.FreeBuffers();
    if (result != 1) return false;
    if (!progress) continue;
    progress->ShowProgress(caption, notes.GetProgress());
    if (progress->IsCancelled()) {
      progress->Hide();
      end();
      return false;
    }
  }
  if (progress) progress->Hide();
  end();
  return true;
}

}  // namespace Kestrin
