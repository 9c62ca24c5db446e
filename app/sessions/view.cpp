#include "sessions/view.h"

#include <QTimer>
#include <utility>

#include "api/core_values.h"
#include "api/uuid.h"
#include "platform/tree_list.h"
#include "sessions/note_list.h"

namespace Kestrin {

const KestrinCore::Uuid& ViewFrameCore::GetShownNoteId() { return *GetNullUuid(); }

void ViewFrameCore::PostRequest(FrameRequest request, std::vector<AutoUuid> noteIds) {
  QObject* receiver = GetParentForm();
  View* view = GetView();
  if (receiver == nullptr || view == nullptr) return;
  QTimer::singleShot(0, receiver, [view, request, ids = std::move(noteIds)] {
    NoteList* list = view->GetActiveNoteList();
    if (list == nullptr) return;
    if (request == FrameRequest::ReloadNoteList) return list->Refresh();
    if (ids.empty()) return;
    if (request == FrameRequest::FocusNote) return list->SelectNote(ids.front().Get());
    list->SelectNotes(ids);
  });
}

void ViewFrameCore::SetRowsExpanded(TreeList& tree, TreeListNode* node, bool expanded,
                                    bool wholeBranch) {
  if (node == nullptr) {
    if (expanded) {
      tree.FullExpand();
    } else {
      tree.FullCollapse();
    }
  } else if (expanded) {
    node->Expand(wholeBranch);
  } else {
    node->Collapse(wholeBranch);
  }
}

DesktopLauncher& LauncherOf(View* view) {
  ViewFrameCore* frame = view != nullptr ? view->GetFrameCore() : nullptr;
  return frame != nullptr ? frame->GetLauncher() : SystemDesktopLauncher();
}

}  // namespace Kestrin
