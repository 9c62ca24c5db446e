#include "sessions/view.h"

#include "api/core_values.h"
#include "api/uuid.h"
#include "platform/tree_list.h"

namespace Kestrin {

const KestrinCore::Uuid& ViewFrameCore::GetShownNoteId() { return *GetNullUuid(); }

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

}  // namespace Kestrin
