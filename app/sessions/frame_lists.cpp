#include "sessions/frame_lists.h"

#include <QTimer>
#include <utility>

#include "platform/tree_list.h"
#include "sessions/note_list.h"
#include "sessions/view.h"

namespace Kestrin {

void FrameLists::PostRequest(FrameRequest request, std::vector<AutoUuid> noteIds) {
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

void FrameLists::SetRowsExpanded(TreeList& tree, TreeListNode* node, bool expanded,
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

}  // namespace Kestrin
